-- The document tables (szamla, tetel, idoszak) get their foreign keys back, with the
-- cascades of a removed document. The per-statement checks that stood in for them (0030)
-- were weaker under concurrency: a check runs in the snapshot of its own transaction, so a
-- parent deleted under REPEATABLE READ while another connection inserted a child let both
-- commit, and a parent's key change or a TRUNCATE of the document table went unchecked. The
-- server's own keys see rows committed after the snapshot and lock what they check; nothing
-- the program does needs the weaker form. (COPY still inserts in batches: the keys' checks
-- are AFTER ROW triggers, which do not stop it from batching.)
--
-- The texts too long for their column are still cut once per insert statement (0030): that
-- is kept as it is.

-- The child-side checks of the document tables ...
DROP TRIGGER szamla_szamla_partnerkod_ins ON szamla;
DROP TRIGGER szamla_szamla_partnerkod_upd ON szamla;
DROP TRIGGER szamla_szamla_szerzodeskod_ins ON szamla;
DROP TRIGGER szamla_szamla_szerzodeskod_upd ON szamla;
DROP TRIGGER szamla_szamla_ingatlankod_ins ON szamla;
DROP TRIGGER szamla_szamla_ingatlankod_upd ON szamla;
DROP TRIGGER tetel_tetel_szamla_kod_ins ON tetel;
DROP TRIGGER tetel_tetel_szamla_kod_upd ON tetel;
DROP TRIGGER tetel_tetel_szolgtetel_ins ON tetel;
DROP TRIGGER tetel_tetel_szolgtetel_upd ON tetel;
DROP TRIGGER idoszak_szerzodeskod_ins ON idoszak;
DROP TRIGGER idoszak_szerzodeskod_upd ON idoszak;
DROP TRIGGER idoszak_szamla_kod_ins ON idoszak;
DROP TRIGGER idoszak_szamla_kod_upd ON idoszak;
-- ... their parents' delete checks ...
DROP TRIGGER partner_szamla_szamla_partnerkod_del ON partner;
DROP TRIGGER szerzodes_szamla_szamla_szerzodeskod_del ON szerzodes;
DROP TRIGGER ingatlan_szamla_szamla_ingatlankod_del ON ingatlan;
DROP TRIGGER szolgtetel_tetel_tetel_szolgtetel_del ON szolgtetel;
DROP TRIGGER szerzodes_idoszak_szerzodeskod_del ON szerzodes;
-- ... and the cascade of a removed document.
DROP TRIGGER szamla_cascade_del ON szamla;
DROP FUNCTION _szamla_cascade();

-- Items and months whose document is gone are what the cascade should have removed (a
-- document deleted under REPEATABLE READ while an item was added); a month left behind
-- would also keep its contract from ever being billed for it again.
DELETE FROM tetel t
 WHERE t.tetel_szamla_kod IS NOT NULL AND NOT EXISTS (SELECT 1 FROM szamla s WHERE s.kod = t.tetel_szamla_kod);
DELETE FROM idoszak i
 WHERE i.szamla_kod IS NOT NULL AND NOT EXISTS (SELECT 1 FROM szamla s WHERE s.kod = i.szamla_kod);

-- The keys as the tables were made with them (and under the names the server gave them).
ALTER TABLE szamla
    ADD CONSTRAINT szamla_szamla_partnerkod_fkey FOREIGN KEY (szamla_partnerkod) REFERENCES partner (kod),
    ADD CONSTRAINT szamla_szamla_szerzodeskod_fkey FOREIGN KEY (szamla_szerzodeskod) REFERENCES szerzodes (kod),
    ADD CONSTRAINT szamla_szamla_ingatlankod_fkey FOREIGN KEY (szamla_ingatlankod) REFERENCES ingatlan (kod);
ALTER TABLE tetel
    ADD CONSTRAINT tetel_tetel_szamla_kod_fkey FOREIGN KEY (tetel_szamla_kod) REFERENCES szamla (kod) ON DELETE CASCADE,
    ADD CONSTRAINT tetel_tetel_szolgtetel_fkey FOREIGN KEY (tetel_szolgtetel) REFERENCES szolgtetel (kod);
ALTER TABLE idoszak
    ADD CONSTRAINT idoszak_szerzodeskod_fkey FOREIGN KEY (szerzodeskod) REFERENCES szerzodes (kod),
    ADD CONSTRAINT idoszak_szamla_kod_fkey FOREIGN KEY (szamla_kod) REFERENCES szamla (kod) ON DELETE CASCADE;
