-- The document tables (szamla, tetel, idoszak) are written a thousand rows per COPY by the
-- pre-invoice run. Their reference checks ran once per row (foreign keys) and so did the
-- text-cutting triggers; both now cost one statement's worth of work per COPY:
--   * every reference is checked once per statement over the statement's new rows (one join),
--     and a referenced master row still cannot be deleted (checked once per delete statement);
--   * removing a document still removes its items and months (once per delete statement);
--   * texts too long for their column are cut once per statement, for the rows that have one.
-- The documents' references never hold 0 for "none", so 0 is refused like any missing key.

-- The child-side check of 0003 learns a third argument, 'strict': 0 is then a missing key too.
CREATE OR REPLACE FUNCTION _ref_check() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    col text := TG_ARGV[0];
    parent text := TG_ARGV[1];
    zeroIsNone boolean := TG_NARGS < 3 OR TG_ARGV[2] <> 'strict';
    missing integer;
BEGIN
    -- Lock the parents the new rows name, so that a concurrent delete of one waits for us
    -- and then sees our rows.
    EXECUTE format('SELECT 1 FROM %1$I p WHERE p.kod IN (SELECT n.%2$I FROM _ref_new n) FOR KEY SHARE',
                   parent, col);
    EXECUTE format('SELECT n.%1$I FROM _ref_new n WHERE n.%1$I IS NOT NULL %3$s'
                   'AND NOT EXISTS (SELECT 1 FROM %2$I p WHERE p.kod = n.%1$I) LIMIT 1',
                   col, parent, CASE WHEN zeroIsNone THEN format('AND n.%I <> 0 ', col) ELSE '' END)
        INTO missing;
    IF missing IS NOT NULL THEN
        RAISE EXCEPTION 'insert or update on table "%" violates foreign key constraint "%_%_ref"',
                        TG_TABLE_NAME, TG_TABLE_NAME, col
            USING ERRCODE = 'foreign_key_violation',
                  DETAIL = format('Key (%s)=(%s) is not present in table "%s".', col, missing, parent);
    END IF;
    RETURN NULL;
END $$;

-- Replaces the foreign key of child.col with the per-statement checks: the new rows' keys
-- (insert, update) and the parent's deletes (refused while a child row names the key).
CREATE FUNCTION _doc_ref_install(child text, col text, parent text) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    fk text;
BEGIN
    SELECT c.conname INTO fk
      FROM pg_constraint c
     WHERE c.contype = 'f' AND c.conrelid = child::regclass
       AND c.conkey = ARRAY[(SELECT a.attnum FROM pg_attribute a
                              WHERE a.attrelid = child::regclass AND a.attname = col)];
    IF fk IS NOT NULL THEN
        EXECUTE format('ALTER TABLE %I DROP CONSTRAINT %I', child, fk);
    END IF;
    EXECUTE format('CREATE TRIGGER %1$I AFTER INSERT ON %2$I REFERENCING NEW TABLE AS _ref_new '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_check(%3$L, %4$L, ''strict'')',
                   child || '_' || col || '_ins', child, col, parent);
    EXECUTE format('CREATE TRIGGER %1$I AFTER UPDATE ON %2$I REFERENCING NEW TABLE AS _ref_new '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_check(%3$L, %4$L, ''strict'')',
                   child || '_' || col || '_upd', child, col, parent);
    IF parent <> 'szamla' THEN
        EXECUTE format('CREATE TRIGGER %1$I AFTER DELETE ON %2$I REFERENCING OLD TABLE AS _ref_old '
                       'FOR EACH STATEMENT EXECUTE FUNCTION _ref_restrict(%3$L, %4$L)',
                       parent || '_' || child || '_' || col || '_del', parent, child, col);
    END IF;
END $$;

SELECT _doc_ref_install('szamla', 'szamla_partnerkod', 'partner');
SELECT _doc_ref_install('szamla', 'szamla_szerzodeskod', 'szerzodes');
SELECT _doc_ref_install('szamla', 'szamla_ingatlankod', 'ingatlan');
SELECT _doc_ref_install('tetel', 'tetel_szamla_kod', 'szamla');
SELECT _doc_ref_install('tetel', 'tetel_szolgtetel', 'szolgtetel');
SELECT _doc_ref_install('idoszak', 'szerzodeskod', 'szerzodes');
SELECT _doc_ref_install('idoszak', 'szamla_kod', 'szamla');
DROP FUNCTION _doc_ref_install(text, text, text);

-- A removed document takes its items and months with it, whatever order the deletes run in.
CREATE FUNCTION _szamla_cascade() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM tetel t USING _ref_old o WHERE t.tetel_szamla_kod = o.kod;
    DELETE FROM idoszak i USING _ref_old o WHERE i.szamla_kod = o.kod;
    RETURN NULL;
END $$;
CREATE TRIGGER szamla_cascade_del AFTER DELETE ON szamla REFERENCING OLD TABLE AS _ref_old
    FOR EACH STATEMENT EXECUTE FUNCTION _szamla_cascade();

-- Cutting texts to their columns. A BEFORE ROW trigger on insert would make every COPY insert
-- row by row (the server batches a COPY only into a table without one), so a new row is cut
-- once per statement instead: the rows with a too long text are updated in place, and the
-- update's own row trigger cuts them. Updates keep their row trigger, for too long rows only.
CREATE FUNCTION _szamla_too_long(r szamla) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce(length(r.szamla_bizonylatszam) > 20 OR length(r.szamla_fizmodnev) > 60
        OR length(r.szamla_partnernev) > 60 OR length(r.szamla_partneriszam) > 4
        OR length(r.szamla_partnertelepules) > 60 OR length(r.szamla_partnerutca) > 60
        OR length(r.szamla_partneradoszam) > 13 OR length(r.szamla_sztornobizonylat) > 20
        OR length(r.szamla_partnerbanksz) > 50 OR length(r.szamla_imported) > 1
        OR length(r.szamla_ingatlan_hazszam) > 10 OR length(r.szamla_ingatlan_telepules) > 40
        OR length(r.masodbiz) > 1 OR length(r.szamla_cimzett_neve) > 60
        OR length(r.szamla_cimzett_iszam) > 15 OR length(r.szamla_cimzett_telepules) > 40
        OR length(r.szamla_cimzett_utca) > 60 OR length(r.szamla_partnernev_csekk) > 60
        OR length(r.c_userid) > 30 OR length(r.c_time) > 15
        OR length(r.m_userid) > 30 OR length(r.m_time) > 15, false)
$$;

CREATE FUNCTION _tetel_too_long(r tetel) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce(length(r.tetel_bizonylatszam) > 20 OR length(r.tetel_nev) > 100
        OR length(r.tetel_tetelazon) > 15 OR length(r.tetel_meenev) > 3
        OR length(r.tetel_datum1) > 13 OR length(r.tetel_datum2) > 13
        OR length(r.c_userid) > 30 OR length(r.c_time) > 15
        OR length(r.m_userid) > 30 OR length(r.m_time) > 15, false)
$$;

-- After an insert statement: the new rows with a too long text go through the update trigger.
CREATE FUNCTION _cut_new_rows() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_TABLE_NAME = 'szamla' THEN
        UPDATE szamla s SET kod = s.kod FROM _cut_new n WHERE s.kod = n.kod AND _szamla_too_long(n);
    ELSE
        UPDATE tetel t SET kod = t.kod FROM _cut_new n WHERE t.kod = n.kod AND _tetel_too_long(n);
    END IF;
    RETURN NULL;
END $$;

DROP TRIGGER szamla_cut ON szamla;
CREATE TRIGGER szamla_cut BEFORE UPDATE ON szamla FOR EACH ROW
    WHEN (_szamla_too_long(NEW)) EXECUTE FUNCTION _szamla_cut();
CREATE TRIGGER szamla_cut_ins AFTER INSERT ON szamla REFERENCING NEW TABLE AS _cut_new
    FOR EACH STATEMENT EXECUTE FUNCTION _cut_new_rows();

DROP TRIGGER tetel_cut ON tetel;
CREATE TRIGGER tetel_cut BEFORE UPDATE ON tetel FOR EACH ROW
    WHEN (_tetel_too_long(NEW)) EXECUTE FUNCTION _tetel_cut();
CREATE TRIGGER tetel_cut_ins AFTER INSERT ON tetel REFERENCING NEW TABLE AS _cut_new
    FOR EACH STATEMENT EXECUTE FUNCTION _cut_new_rows();
