-- The reference guards of the columns that store 0 for "none" (a contract's bank, payment
-- method and property class, a partner's bank, a payment's contract and method, a handover's
-- bank) stay triggers, since a foreign key would refuse the 0. They close the gaps a real key
-- does not have:
--   * They hold only under READ COMMITTED, where each check reads what is committed when it
--     runs, after the row locks it waited for. In an older snapshot (REPEATABLE READ,
--     SERIALIZABLE) a parent's delete would not see a child committed meanwhile, and a lock
--     that was taken but not used raises no serialization failure: both would commit and
--     leave an orphan. So they refuse to run there at all.
--   * A parent's key change is refused while a child names the old key (before, only a
--     delete was), and so is a TRUNCATE of the parent while any child names a key.

CREATE FUNCTION _ref_require_read_committed() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF current_setting('transaction_isolation') <> 'read committed' THEN
        RAISE EXCEPTION 'the references of this table are checked only under READ COMMITTED, not under %',
                        upper(current_setting('transaction_isolation'))
            USING ERRCODE = 'feature_not_supported',
                  HINT = 'Run the statement in a READ COMMITTED transaction.';
    END IF;
END $$;

-- Child side (insert, update), as 0081 made it, checking the isolation first.
CREATE OR REPLACE FUNCTION _ref_guard() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    col text := TG_ARGV[0];
    parent text := TG_ARGV[1];
    -- 'strict': 0 is a missing key too, not "none".
    zeroIsNone boolean := TG_NARGS < 3 OR TG_ARGV[2] <> 'strict';
    keys integer[];
    locked integer;
    missing integer;
BEGIN
    PERFORM _ref_require_read_committed();
    EXECUTE format('SELECT array_agg(DISTINCT n.%1$I) FROM _ref_new n WHERE n.%1$I IS NOT NULL %2$s',
                   col, CASE WHEN zeroIsNone THEN format('AND n.%I <> 0', col) ELSE '' END)
        INTO keys;
    IF keys IS NULL THEN
        RETURN NULL;
    END IF;
    -- Lock the parents the new rows name, so that a concurrent delete or key change of one
    -- waits for us and then sees our rows.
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

-- Parent side, once per delete statement, as 0080 made it, checking the isolation first.
CREATE OR REPLACE FUNCTION _ref_restrict() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    child text := TG_ARGV[0];
    col text := TG_ARGV[1];
    used integer;
BEGIN
    PERFORM _ref_require_read_committed();
    EXECUTE format('SELECT o.kod FROM _ref_old o '
                   'WHERE EXISTS (SELECT 1 FROM %1$I c WHERE c.%2$I = o.kod) LIMIT 1',
                   child, col)
        INTO used;
    IF used IS NOT NULL THEN
        RAISE EXCEPTION 'update or delete on table "%" violates foreign key constraint "%_%_ref" on table "%"',
                        TG_TABLE_NAME, child, col, child
            USING ERRCODE = 'foreign_key_violation',
                  TABLE = child,
                  DETAIL = format('Key (kod)=(%s) is still referenced from table "%s".', used, child);
    END IF;
    RETURN NULL;
END $$;

-- Parent side, for each row whose key changes. (The key change takes the row's strongest
-- lock, so it waits for a child's insert that locked the row, and then sees the child.)
CREATE FUNCTION _ref_restrict_key() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    child text := TG_ARGV[0];
    col text := TG_ARGV[1];
    used boolean;
BEGIN
    PERFORM _ref_require_read_committed();
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %1$I c WHERE c.%2$I = $1)', child, col)
        INTO used USING OLD.kod;
    IF used THEN
        RAISE EXCEPTION 'update or delete on table "%" violates foreign key constraint "%_%_ref" on table "%"',
                        TG_TABLE_NAME, child, col, child
            USING ERRCODE = 'foreign_key_violation',
                  TABLE = child,
                  DETAIL = format('Key (kod)=(%s) is still referenced from table "%s".', OLD.kod, child);
    END IF;
    RETURN NULL;
END $$;

-- Parent side, before a TRUNCATE (which takes the table's strongest lock first, so every
-- child insert that locked a parent row has ended by then). The error is the server's own
-- for a table a foreign key refers to.
CREATE FUNCTION _ref_restrict_truncate() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    child text := TG_ARGV[0];
    col text := TG_ARGV[1];
    used boolean;
BEGIN
    PERFORM _ref_require_read_committed();
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %1$I c WHERE c.%2$I IS NOT NULL AND c.%2$I <> 0)', child, col)
        INTO used;
    IF used THEN
        RAISE EXCEPTION 'cannot truncate a table referenced in a foreign key constraint'
            USING ERRCODE = 'feature_not_supported',
                  TABLE = child,
                  DETAIL = format('Table "%s" references "%s".', child, TG_TABLE_NAME);
    END IF;
    RETURN NULL;
END $$;

CREATE FUNCTION _ref_install_parent_checks(child text, col text, parent text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE TRIGGER %1$I AFTER UPDATE OF kod ON %2$I FOR EACH ROW '
                   'WHEN (OLD.kod IS DISTINCT FROM NEW.kod) EXECUTE FUNCTION _ref_restrict_key(%3$L, %4$L)',
                   parent || '_' || child || '_' || col || '_key', parent, child, col);
    EXECUTE format('CREATE TRIGGER %1$I BEFORE TRUNCATE ON %2$I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_restrict_truncate(%3$L, %4$L)',
                   parent || '_' || child || '_' || col || '_trunc', parent, child, col);
END $$;

SELECT _ref_install_parent_checks('partner', 'f_penzint', 'penzintezet');
SELECT _ref_install_parent_checks('szerzodes', 'penzintezet', 'penzintezet');
SELECT _ref_install_parent_checks('szerzodes', 'fizetesmod', 'fizetesmodtorzs');
SELECT _ref_install_parent_checks('szerzodes', 'ingatlan_besorolaskod', 'ingatlanbesorolastorzs');
SELECT _ref_install_parent_checks('befiz', 'e_szerzodeskod', 'szerzodes');
SELECT _ref_install_parent_checks('befiz', 'e_befmod', 'fizetesmodtorzs');
SELECT _ref_install_parent_checks('szamla_atadas_fej', 'penzint', 'penzintezet');

-- A guard installed later gets every check, child and parent side, on _ref_guard.
CREATE OR REPLACE FUNCTION _ref_install(child text, col text, parent text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('CREATE TRIGGER %1$I AFTER INSERT ON %2$I REFERENCING NEW TABLE AS _ref_new '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_guard(%3$L, %4$L)',
                   child || '_' || col || '_ins', child, col, parent);
    EXECUTE format('CREATE TRIGGER %1$I AFTER UPDATE ON %2$I REFERENCING NEW TABLE AS _ref_new '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_guard(%3$L, %4$L)',
                   child || '_' || col || '_upd', child, col, parent);
    EXECUTE format('CREATE TRIGGER %1$I AFTER DELETE ON %2$I REFERENCING OLD TABLE AS _ref_old '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_restrict(%3$L, %4$L)',
                   parent || '_' || child || '_' || col || '_del', parent, child, col);
    PERFORM _ref_install_parent_checks(child, col, parent);
END $$;
