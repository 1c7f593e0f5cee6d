-- The per-statement key guard reads its parents through their key index. It collected the
-- parents with a join on the statement's new rows, which the planner answers by reading the
-- whole parent table (the new rows' count is a guess), once to lock and once more to look for a
-- missing key: a pre-invoice run paid two full reads of szerzodes, partner, ingatlan and szamla
-- for every slice it wrote, more the larger the data. Now the distinct keys are gathered first,
-- the parents are locked by key, and a key is missing exactly when fewer parents were locked
-- than keys were named (kod is the parent's primary key). Only then is the missing key looked
-- up, for the message. Same errors, same locks.
-- The guard is a function of its own, _ref_guard, and every trigger of _ref_check moves to it.

CREATE FUNCTION _ref_guard() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    col text := TG_ARGV[0];
    parent text := TG_ARGV[1];
    -- 'strict' (the document tables): 0 is a missing key too, not "none".
    zeroIsNone boolean := TG_NARGS < 3 OR TG_ARGV[2] <> 'strict';
    keys integer[];
    locked integer;
    missing integer;
BEGIN
    EXECUTE format('SELECT array_agg(DISTINCT n.%1$I) FROM _ref_new n WHERE n.%1$I IS NOT NULL %2$s',
                   col, CASE WHEN zeroIsNone THEN format('AND n.%I <> 0', col) ELSE '' END)
        INTO keys;
    IF keys IS NULL THEN
        RETURN NULL;
    END IF;
    -- Lock the parents the new rows name, so that a concurrent delete of one waits for us
    -- and then sees our rows.
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %I p WHERE p.kod = ANY($1) FOR KEY SHARE) l', parent)
        INTO locked USING keys;
    IF locked < cardinality(keys) THEN
        EXECUTE format('SELECT k FROM unnest($1) k WHERE NOT EXISTS (SELECT 1 FROM %I p WHERE p.kod = k) LIMIT 1',
                       parent)
            INTO missing USING keys;
        RAISE EXCEPTION 'insert or update on table "%" violates foreign key constraint "%_%_ref"',
                        TG_TABLE_NAME, TG_TABLE_NAME, col
            USING ERRCODE = 'foreign_key_violation',
                  TABLE = TG_TABLE_NAME,
                  DETAIL = format('Key (%s)=(%s) is not present in table "%s".', col, missing, parent);
    END IF;
    RETURN NULL;
END $$;

DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT tg.tgname, tg.tgrelid::regclass AS rel, pg_get_triggerdef(tg.oid) AS def
               FROM pg_trigger tg
              WHERE tg.tgfoid = '_ref_check()'::regprocedure AND NOT tg.tgisinternal
    LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', t.tgname, t.rel);
        EXECUTE replace(t.def, 'EXECUTE FUNCTION _ref_check(', 'EXECUTE FUNCTION _ref_guard(');
    END LOOP;
END $$;

-- Every guard now runs on _ref_guard; the row-scanning check is gone.
DROP FUNCTION _ref_check();
