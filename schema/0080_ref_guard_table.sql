-- The errors of the key guards name the table whose row holds the key, as the server's own
-- foreign keys do, so that the program tells them apart by code and table rather than by
-- message text.

CREATE OR REPLACE FUNCTION _ref_check() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    col text := TG_ARGV[0];
    parent text := TG_ARGV[1];
    -- 'strict' (the document tables): 0 is a missing key too, not "none".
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
                  TABLE = TG_TABLE_NAME,
                  DETAIL = format('Key (%s)=(%s) is not present in table "%s".', col, missing, parent);
    END IF;
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION _ref_restrict() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    child text := TG_ARGV[0];
    col text := TG_ARGV[1];
    used integer;
BEGIN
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
