-- The company bank's BIC, printed into the instant-transfer QR code of the invoices.
ALTER TABLE vallalat ADD COLUMN IF NOT EXISTS va_bic varchar(11);
