-- Operation names of the change log are up to 40 characters: "SZÁMLA NYOMTATÁS KEZDÉSE" and
-- its stop entry are longer than 20 and were stored cut. The event list's view names the
-- column, so it is made again around the change.
DROP VIEW masterlog;
ALTER TABLE _masterlog ALTER COLUMN muvelet TYPE varchar(40);
CREATE VIEW masterlog AS
    SELECT kod, datum, ido, felhasznalo, muvelet, leiras FROM _masterlog;
