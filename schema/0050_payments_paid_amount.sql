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
    IF p_szam IS NOT NULL AND p_szam <> '-' THEN
        PERFORM _fizetve_frissit_many(ARRAY[p_szam]);
    END IF;
END $$;

-- The documents touched by one statement, refreshed together: their rows are locked first
-- (in key order, so two writers never wait for each other crosswise), then the sums are read.
CREATE OR REPLACE FUNCTION _fizetve_frissit_many(p_szamok varchar[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM 1 FROM szamla WHERE szamla_bizonylatszam = ANY(p_szamok) ORDER BY kod FOR UPDATE;
    UPDATE szamla
       SET szamla_fizetve = COALESCE(t.total, 0)
      FROM (SELECT n.szam, (SELECT SUM(b.e_bef) FROM befiz b WHERE b.e_szamlasz = n.szam) AS total
              FROM unnest(p_szamok) AS n(szam)) t
     WHERE szamla.szamla_bizonylatszam = t.szam;
END $$;

CREATE OR REPLACE FUNCTION _befiz_fizetve_trigger() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    szamok varchar[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT e_szamlasz) INTO szamok FROM befiz_new WHERE e_szamlasz IS NOT NULL AND e_szamlasz <> '-';
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT e_szamlasz) INTO szamok FROM befiz_old WHERE e_szamlasz IS NOT NULL AND e_szamlasz <> '-';
    ELSE
        SELECT array_agg(DISTINCT x) INTO szamok
          FROM (SELECT e_szamlasz AS x FROM befiz_new UNION SELECT e_szamlasz FROM befiz_old) u
         WHERE x IS NOT NULL AND x <> '-';
    END IF;
    IF szamok IS NOT NULL THEN
        PERFORM _fizetve_frissit_many(szamok);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER befiz_fizetve_ins AFTER INSERT ON befiz
    REFERENCING NEW TABLE AS befiz_new FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();
CREATE TRIGGER befiz_fizetve_upd AFTER UPDATE ON befiz
    REFERENCING OLD TABLE AS befiz_old NEW TABLE AS befiz_new FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();
CREATE TRIGGER befiz_fizetve_del AFTER DELETE ON befiz
    REFERENCING OLD TABLE AS befiz_old FOR EACH STATEMENT EXECUTE FUNCTION _befiz_fizetve_trigger();
