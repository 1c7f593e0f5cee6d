-- The company's postal code in a field of its own: the audit export and the printed
-- invoices took it from the front of the town field, which the window labelled only "Város:".
ALTER TABLE vallalat ADD COLUMN IF NOT EXISTS va_iranyitoszam varchar(4);

-- "1051 Budapest" in the town field: the postal code moves out of it.
UPDATE vallalat
   SET va_iranyitoszam = substr(btrim(va_varos), 1, 4),
       va_varos = btrim(substr(btrim(va_varos), 5))
 WHERE coalesce(va_iranyitoszam, '') = ''
   AND btrim(va_varos) ~ '^[0-9]{4}( |$)';

-- The whole address typed into the address field ("1052 Budapest, Váci utca 12.") while the
-- town field holds the same town (or nothing): postal code and town move out of it, so the
-- printed address does not name them twice.
UPDATE vallalat
   SET va_iranyitoszam = substring(btrim(va_cim) from '^([0-9]{4}) '),
       va_varos = btrim(substring(btrim(va_cim) from '^[0-9]{4} ([^,]+),')),
       va_cim = btrim(substring(btrim(va_cim) from '^[0-9]{4} [^,]+,(.*)$'))
 WHERE btrim(va_cim) ~ '^[0-9]{4} [^,]+,.*[^ ,]'
   AND (coalesce(btrim(va_varos), '') = ''
        OR btrim(va_varos) = btrim(substring(btrim(va_cim) from '^[0-9]{4} ([^,]+),')))
   AND (coalesce(va_iranyitoszam, '') = ''
        OR va_iranyitoszam = substring(btrim(va_cim) from '^([0-9]{4}) '));

-- A Hungarian postal code is four digits (empty while not known).
ALTER TABLE vallalat ADD CONSTRAINT vallalat_iranyitoszam_negy_szamjegy
    CHECK (va_iranyitoszam IS NULL OR va_iranyitoszam ~ '^([0-9]{4})?$');
