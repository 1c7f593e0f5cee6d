-- The description of a property as the lists show it (without the lot number) is kept with
-- the property, so that a list of every contract, such as the balance table, reads one text
-- per row instead of composing ten thousand of them each time. ingatlan_adatsor stays the one
-- definition of the text: the stored copy is written by it, in the statement that changes the
-- property or its street. A migration that changes ingatlan_adatsor rewrites the column too
-- (UPDATE ingatlan SET adatsor = NULL lets the row trigger describe every property again).
ALTER TABLE ingatlan ADD COLUMN adatsor text;

-- Every insert and update of a property describes it from its own and its street's columns;
-- whatever a writer put into the column is overwritten. The street row is read FOR SHARE: a
-- rename of the street on another workstation is waited for (and then read), and a rename
-- that comes later waits for this property and then describes it again.
CREATE FUNCTION _ingatlan_adatsor_sor() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_telepules text;
    v_t_nev text;
BEGIN
    IF NEW.utcakod IS NOT NULL THEN
        SELECT telepules, t_nev INTO v_telepules, v_t_nev FROM utcakod WHERE kod = NEW.utcakod FOR SHARE;
    END IF;
    NEW.adatsor := ingatlan_adatsor(v_telepules, v_t_nev, NEW.hazszam, NEW.lepcsohaz, NEW.emelet, NEW.lakas, NEW.hrsz, false);
    RETURN NEW;
END $$;

CREATE TRIGGER ingatlan_adatsor BEFORE INSERT OR UPDATE ON ingatlan
    FOR EACH ROW EXECUTE FUNCTION _ingatlan_adatsor_sor();

-- A street renamed (settlement or street name) describes its properties again, all of them in
-- one statement. A street cannot be deleted or re-keyed while a property refers to it (the
-- property's foreign key), so only updates need this.
CREATE FUNCTION _utcakod_adatsor() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE ingatlan SET adatsor = NULL   -- the row trigger above writes the new text
     WHERE utcakod IN (SELECT n.kod
                         FROM utcakod_new n
                         JOIN utcakod_old o ON o.kod = n.kod
                        WHERE o.telepules IS DISTINCT FROM n.telepules
                           OR o.t_nev IS DISTINCT FROM n.t_nev);
    RETURN NULL;
END $$;

CREATE TRIGGER utcakod_adatsor AFTER UPDATE ON utcakod
    REFERENCING OLD TABLE AS utcakod_old NEW TABLE AS utcakod_new
    FOR EACH STATEMENT EXECUTE FUNCTION _utcakod_adatsor();

UPDATE ingatlan SET adatsor = NULL;

-- Looking a property up by key reads the stored text when the lot number is not asked for
-- (the browsers and the document register call this once per row).
CREATE OR REPLACE FUNCTION get_ingatlan_adatsor(p_kod integer, p_hrsz boolean) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce((SELECT CASE WHEN p_hrsz
                                 THEN ingatlan_adatsor(u.telepules, u.t_nev, i.hazszam, i.lepcsohaz, i.emelet, i.lakas, i.hrsz, true)
                                 ELSE i.adatsor END
                       FROM ingatlan i
                       LEFT JOIN utcakod u ON u.kod = i.utcakod
                      WHERE i.kod = p_kod), '')
$$;
