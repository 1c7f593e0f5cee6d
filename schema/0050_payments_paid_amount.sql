-- The paid amount of a document follows its payments inside the transaction that changes
-- them, whoever writes befiz (the payment window, deposit usage, bank postings).
--
-- fizetve_frissit(number) recomputes one document: the document row is locked first, so the
-- sum is read after any other workstation's change of the same document has committed, and
-- a document without payments gets 0 rather than NULL (NULL would hide it from the open
-- document searches).
CREATE OR REPLACE FUNCTION fizetve_frissit(p_szam varchar) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_szam IS NULL OR p_szam = '-' THEN
        RETURN;
    END IF;
    PERFORM 1 FROM szamla WHERE szamla_bizonylatszam = p_szam ORDER BY kod FOR UPDATE;
    UPDATE szamla
       SET szamla_fizetve = COALESCE((SELECT SUM(e_bef) FROM befiz WHERE e_szamlasz = p_szam), 0)
     WHERE szamla_bizonylatszam = p_szam;
END $$;

-- The documents touched by one statement, refreshed once each, in a fixed order so two
-- writers never wait for each other crosswise.
CREATE OR REPLACE FUNCTION _befiz_fizetve_trigger() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    szam varchar;
BEGIN
    IF TG_OP = 'INSERT' THEN
        FOR szam IN SELECT DISTINCT e_szamlasz FROM befiz_new WHERE e_szamlasz IS NOT NULL ORDER BY 1 LOOP
            PERFORM fizetve_frissit(szam);
        END LOOP;
    ELSIF TG_OP = 'DELETE' THEN
        FOR szam IN SELECT DISTINCT e_szamlasz FROM befiz_old WHERE e_szamlasz IS NOT NULL ORDER BY 1 LOOP
            PERFORM fizetve_frissit(szam);
        END LOOP;
    ELSE
        FOR szam IN SELECT e_szamlasz FROM befiz_new WHERE e_szamlasz IS NOT NULL
                    UNION SELECT e_szamlasz FROM befiz_old WHERE e_szamlasz IS NOT NULL ORDER BY 1 LOOP
            PERFORM fizetve_frissit(szam);
        END LOOP;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER befiz_fizetve_ins AFTER INSERT ON befiz
    REFERENCING NEW TABLE AS befiz_new FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();
CREATE TRIGGER befiz_fizetve_upd AFTER UPDATE ON befiz
    REFERENCING OLD TABLE AS befiz_old NEW TABLE AS befiz_new FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();
CREATE TRIGGER befiz_fizetve_del AFTER DELETE ON befiz
    REFERENCING OLD TABLE AS befiz_old FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();

