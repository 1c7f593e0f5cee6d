-- The one-line description of a property from its own and its street's columns, so that a
-- list that already joins the property and its street describes every row within its own
-- statement (the planner inlines this function: no query per row). get_ingatlan_adatsor
-- looks the columns up by key and describes them with it, so both give the same text.
CREATE FUNCTION ingatlan_adatsor(p_telepules text, p_t_nev text, p_hazszam text, p_lepcsohaz text,
                                 p_emelet text, p_lakas text, p_hrsz text, p_with_hrsz boolean) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT concat_ws(' ',
               nullif(concat_ws(', ',
                          nullif(btrim(coalesce(p_telepules, '')), ''),
                          nullif(concat_ws(' ',
                                     nullif(btrim(coalesce(p_t_nev, '')), ''),
                                     _cim_resz(p_hazszam),
                                     _cim_resz(p_lepcsohaz, ' lph.'),
                                     -- A numbered floor reads "3. em."; a named one ("fszt.", "mfsz.") stands alone.
                                     CASE WHEN btrim(coalesce(p_emelet, '')) ~ '^([0-9]+|[IVXivx]+)\.?$'
                                          THEN rtrim(btrim(p_emelet), '.') || '. em.'
                                          ELSE nullif(btrim(coalesce(p_emelet, '')), '') END,
                                     -- A numbered door reads "5. ajtó"; "G4" or "üzlet" stands alone.
                                     CASE WHEN btrim(coalesce(p_lakas, '')) ~ '^[0-9]+\.?$'
                                          THEN rtrim(btrim(p_lakas), '.') || '. ajtó'
                                          ELSE nullif(btrim(coalesce(p_lakas, '')), '') END), '')), ''),
               CASE WHEN p_with_hrsz AND btrim(coalesce(p_hrsz, '')) <> ''
                    THEN '(hrsz. ' || btrim(p_hrsz) || ')' END)
$$;

CREATE OR REPLACE FUNCTION get_ingatlan_adatsor(p_kod integer, p_hrsz boolean) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT ingatlan_adatsor(u.telepules, u.t_nev, i.hazszam, i.lepcsohaz, i.emelet, i.lakas, i.hrsz, p_hrsz)
                       FROM ingatlan i
                       LEFT JOIN utcakod u ON u.kod = i.utcakod
                      WHERE i.kod = p_kod), '')
$$;
