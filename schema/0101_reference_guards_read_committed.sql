-- The reference guards of the columns that store 0 for "none" (a contract's bank, payment
-- method and property class, a partner's bank, a payment's contract and method, a handover's
-- bank) stay triggers, since a foreign key would refuse the 0. They close the gaps a real key
-- does not have:
--   * They hold only under READ COMMITTED, where each check reads what is committed when it
--     runs, after the row locks it waited for. In an older snapshot (REPEATABLE READ,
--     SERIALIZABLE) a parent's delete would not see a child committed meanwhile, and a lock
--     that was taken but not used raises no serialization failure: both would commit and
--     leave an orphan. So a statement they would check is refused there before it runs.
--   * A parent's key change is refused while a child names the old key (before, only a
--     delete was), and so is a TRUNCATE of the parent while any child names a key.
-- A guard installed later calls _ref_install (0003) and then _ref_install_checks below.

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

CREATE FUNCTION _ref_read_committed_only() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM _ref_require_read_committed();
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

CREATE FUNCTION _ref_install_checks(child text, col text, parent text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    -- Once per table: the child's writes and the parent's deletes are refused outside READ
    -- COMMITTED before they run.
    EXECUTE format('CREATE OR REPLACE TRIGGER %1$I BEFORE INSERT OR UPDATE ON %2$I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_read_committed_only()',
                   child || '_ref_writes_read_committed', child);
    EXECUTE format('CREATE OR REPLACE TRIGGER %1$I BEFORE DELETE ON %2$I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_read_committed_only()',
                   parent || '_ref_deletes_read_committed', parent);
    EXECUTE format('CREATE TRIGGER %1$I AFTER UPDATE OF kod ON %2$I FOR EACH ROW '
                   'WHEN (OLD.kod IS DISTINCT FROM NEW.kod) EXECUTE FUNCTION _ref_restrict_key(%3$L, %4$L)',
                   parent || '_' || child || '_' || col || '_key', parent, child, col);
    EXECUTE format('CREATE TRIGGER %1$I BEFORE TRUNCATE ON %2$I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION _ref_restrict_truncate(%3$L, %4$L)',
                   parent || '_' || child || '_' || col || '_trunc', parent, child, col);
END $$;

SELECT _ref_install_checks('partner', 'f_penzint', 'penzintezet');
SELECT _ref_install_checks('szerzodes', 'penzintezet', 'penzintezet');
SELECT _ref_install_checks('szerzodes', 'fizetesmod', 'fizetesmodtorzs');
SELECT _ref_install_checks('szerzodes', 'ingatlan_besorolaskod', 'ingatlanbesorolastorzs');
SELECT _ref_install_checks('befiz', 'e_szerzodeskod', 'szerzodes');
SELECT _ref_install_checks('befiz', 'e_befmod', 'fizetesmodtorzs');
SELECT _ref_install_checks('szamla_atadas_fej', 'penzint', 'penzintezet');
