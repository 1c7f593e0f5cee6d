-- The errors of the key guards name the table whose row holds the key, as the server's own
-- foreign keys do, so that the program tells them apart by code and table rather than by
-- message text.

-- The check of the new rows' keys is replaced as a whole by _ref_guard (0081), which names
-- the table too; here the parent side learns it.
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
