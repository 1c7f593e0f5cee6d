-- Database functions the lists and windows call in their own queries.

-- One part of an address: NULL when empty; a part that ends in a digit gets the ordinal
-- point of Hungarian addresses ("12." "3. em."); suffix follows when given.
CREATE FUNCTION _cim_resz(p_txt text, p_suffix text DEFAULT '') RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
        WHEN btrim(coalesce(p_txt, '')) = '' THEN NULL
        WHEN btrim(p_txt) ~ '[0-9]$' THEN btrim(p_txt) || '.' || p_suffix
        ELSE btrim(p_txt) || p_suffix
    END
$$;

-- The one-line description of a property: settlement, street, house number, staircase,
-- floor and door, e.g. "Budapest, Váci utca 12. B lph. 3. em. 5. ajtó"; with p_hrsz the
-- land registry number follows in brackets. An unknown key gives an empty text.
CREATE FUNCTION get_ingatlan_adatsor(p_kod integer, p_hrsz boolean) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    r record;
    emelet text;
    lakas text;
    line text;
BEGIN
    SELECT u.telepules, u.t_nev, i.hazszam, i.lepcsohaz, i.emelet, i.lakas, i.hrsz
      INTO r
      FROM ingatlan i
      LEFT JOIN utcakod u ON u.kod = i.utcakod
     WHERE i.kod = p_kod;
    IF NOT FOUND THEN
        RETURN '';
    END IF;
    -- A numbered floor reads "3. em."; a named one ("fszt.", "mfsz.") stands alone.
    emelet := btrim(coalesce(r.emelet, ''));
    IF emelet ~ '^([0-9]+|[IVXivx]+)\.?$' THEN
        emelet := rtrim(emelet, '.') || '. em.';
    ELSIF emelet = '' THEN
        emelet := NULL;
    END IF;
    -- A numbered door reads "5. ajtó"; "G4" or "üzlet" stands alone.
    lakas := btrim(coalesce(r.lakas, ''));
    IF lakas ~ '^[0-9]+\.?$' THEN
        lakas := rtrim(lakas, '.') || '. ajtó';
    ELSIF lakas = '' THEN
        lakas := NULL;
    END IF;
    line := concat_ws(' ',
                      nullif(btrim(coalesce(r.t_nev, '')), ''),
                      _cim_resz(r.hazszam),
                      _cim_resz(r.lepcsohaz, ' lph.'),
                      emelet,
                      lakas);
    line := concat_ws(', ', nullif(btrim(coalesce(r.telepules, '')), ''), nullif(line, ''));
    IF p_hrsz AND btrim(coalesce(r.hrsz, '')) <> '' THEN
        line := concat_ws(' ', nullif(line, ''), '(hrsz. ' || btrim(r.hrsz) || ')');
    END IF;
    RETURN coalesce(line, '');
END $$;

-- The one-line description of a partner: name, then postal code, settlement and address
-- in brackets, e.g. "Kovács János (1051 Budapest, Nádor utca 12.)". An unknown key gives
-- an empty text.
CREATE FUNCTION get_partner_adatsor(p_kod integer) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    r record;
    cim text;
BEGIN
    SELECT f_nev, f_irsz, f_telepules, f_cim INTO r FROM partner WHERE kod = p_kod;
    IF NOT FOUND THEN
        RETURN '';
    END IF;
    cim := concat_ws(' ',
                     nullif(btrim(coalesce(r.f_irsz, '')), ''),
                     nullif(concat_ws(', ', nullif(btrim(coalesce(r.f_telepules, '')), ''),
                                            nullif(btrim(coalesce(r.f_cim, '')), '')), ''));
    IF cim = '' THEN
        RETURN coalesce(btrim(r.f_nev), '');
    END IF;
    RETURN concat_ws(' ', nullif(btrim(coalesce(r.f_nev, '')), ''), '(' || cim || ')');
END $$;

-- The bank of an account number ("11773016-12345678" -> "OTP Bank"): the longest giro
-- code that begins its first eight digits; empty when none matches.
CREATE FUNCTION get_giro_bank(p_szamlaszam text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((
        SELECT g.bank_nev
          FROM giro g
         WHERE left(regexp_replace(coalesce(p_szamlaszam, ''), '[^0-9]', '', 'g'), 8)
               LIKE g.giro_kod || '%'
         ORDER BY length(g.giro_kod) DESC
         LIMIT 1), '')
$$;
