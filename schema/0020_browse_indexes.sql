-- Indexes of the master-data browsers. Every list is read a page at a time in the order of
-- one grid column with the key as tie-breaker, so each sortable column has an index on
-- (column, kod) that serves both directions and lets a page stop after its rows. Filter
-- boxes match case-insensitive prefixes: upper(column) with text_pattern_ops serves
-- "upper(column) like 'ABC%'" in any collation.

-- Partners: the grid's columns, and the active-contract test per partner.
CREATE INDEX partner_f_nev_kod_idx ON partner (f_nev, kod);
CREATE INDEX partner_f_irsz_kod_idx ON partner (f_irsz, kod);
CREATE INDEX partner_f_telepules_kod_idx ON partner (f_telepules, kod);
CREATE INDEX partner_f_cim_kod_idx ON partner (f_cim, kod);
CREATE INDEX partner_f_azon_kod_idx ON partner (f_azon, kod);
CREATE INDEX partner_f_telefon_kod_idx ON partner (f_telefon, kod);
CREATE INDEX szerzodes_partnerkod_vege_idx ON szerzodes (partnerkod, jogviszony_vege);

-- Properties: their own columns; the street and comfort columns are ordered through the
-- street's and the grade's rows (street order, street key, property key).
CREATE INDEX ingatlan_hazszam_kod_idx ON ingatlan (hazszam, kod);
CREATE INDEX ingatlan_lepcsohaz_kod_idx ON ingatlan (lepcsohaz, kod);
CREATE INDEX ingatlan_emelet_kod_idx ON ingatlan (emelet, kod);
CREATE INDEX ingatlan_lakas_kod_idx ON ingatlan (lakas, kod);
CREATE INDEX ingatlan_hrsz_kod_idx ON ingatlan (hrsz, kod);
CREATE INDEX ingatlan_negyzetmeter_kod_idx ON ingatlan (negyzetmeter, kod);
CREATE INDEX ingatlan_utcakod_kod_idx ON ingatlan (utcakod, kod);
CREATE INDEX ingatlan_komfortkod_kod_idx ON ingatlan (komfortkod, kod);
CREATE INDEX ingatlan_hrsz_upper_idx ON ingatlan (upper(hrsz) text_pattern_ops);
CREATE INDEX ingatlan_hazszam_upper_idx ON ingatlan (upper(hazszam) text_pattern_ops);
CREATE INDEX ingatlan_lepcsohaz_upper_idx ON ingatlan (upper(lepcsohaz) text_pattern_ops);
CREATE INDEX ingatlan_emelet_upper_idx ON ingatlan (upper(emelet) text_pattern_ops);
CREATE INDEX ingatlan_lakas_upper_idx ON ingatlan (upper(lakas) text_pattern_ops);
CREATE INDEX utcakod_t_nev_kod_idx ON utcakod (t_nev, kod);
CREATE INDEX utcakod_t_iszam_kod_idx ON utcakod (t_iszam, kod);
CREATE INDEX utcakod_telepules_kod_idx ON utcakod (telepules, kod);
CREATE INDEX utcakod_t_nev_upper_idx ON utcakod (upper(t_nev) text_pattern_ops);
CREATE INDEX utcakod_telepules_upper_idx ON utcakod (upper(telepules) text_pattern_ops);
CREATE INDEX komforttorzs_komfort_kod_idx ON komforttorzs (komfort, kod);

-- Contracts: the grid's columns and the payer's address filters.
CREATE INDEX szerzodes_fizeto_neve_kod_idx ON szerzodes (fizeto_neve, kod);
CREATE INDEX szerzodes_fizeto_iszam_kod_idx ON szerzodes (fizeto_iszam, kod);
CREATE INDEX szerzodes_fizeto_telepules_kod_idx ON szerzodes (fizeto_telepules, kod);
CREATE INDEX szerzodes_fizeto_utca_kod_idx ON szerzodes (fizeto_utca, kod);
CREATE INDEX szerzodes_berelt_negyzetmeter_kod_idx ON szerzodes (berelt_negyzetmeter, kod);
CREATE INDEX szerzodes_fizeto_telepules_upper_idx ON szerzodes (upper(fizeto_telepules) text_pattern_ops);
CREATE INDEX szerzodes_fizeto_utca_upper_idx ON szerzodes (upper(fizeto_utca) text_pattern_ops);

-- Contract items of one contract in key order.
CREATE INDEX szerzodestetel_szerzodeskod_kod_idx ON szerzodestetel (szerzodeskod, kod);
