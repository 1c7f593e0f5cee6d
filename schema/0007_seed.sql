-- Rows every database needs. Keys that the program names directly are fixed here, and each
-- identity continues past them.

-- Users: kod 0 is the system's own row (never listed, cannot log in: no login name); the
-- administrator has no password yet, it is set with the command line ("user add").
INSERT INTO munkat (kod, munkat_kod, munkat_nev, munkat_userid, munkat_passwd, munkat_superuser)
VALUES (0, 0, 'Rendszer', NULL, NULL, 0),
       (1, 1, 'Rendszergazda', 'admin', NULL, 1);
ALTER TABLE munkat ALTER COLUMN kod RESTART WITH 2;

-- The company record. New partners default to issuing company 3, so the one company row
-- carries that key. nyitva and otp_felad_kod stay empty: the program fills them.
INSERT INTO vallalat (kod, va_nev, va_varos, va_cim, va_osztaly, va_vallcim)
VALUES (3, 'Vállalat neve', '', '', '', '');
ALTER TABLE vallalat ALTER COLUMN kod RESTART WITH 4;

-- "-" is the bank of contracts that have none; a contract is billed only when its bank
-- row exists.
INSERT INTO penzintezet (kod, penzintezet) VALUES (1, '-');
ALTER TABLE penzintezet ALTER COLUMN kod RESTART WITH 2;

-- Payment methods. 3 is the method of paid postal cheques and 14 the default method of
-- incoming deposits; t_tipus1 = 1 marks cash (5-forint rounding).
INSERT INTO fizetesmodtorzs (kod, fizetesmod, t_tipus1) VALUES
    (1, 'Készpénz', 1),
    (2, 'Átutalás', 0),
    (3, 'Postai csekk', 0),
    (4, 'Csoportos beszedés', 0),
    (5, 'Pénzbeszedő (készpénz)', 1),
    (14, 'Érkező letét', 0);
ALTER TABLE fizetesmodtorzs ALTER COLUMN kod RESTART WITH 15;

-- VAT rates in force; "AM" is the exempt rate (counts as 0 %).
INSERT INTO afa_kulcs (kod, afa_kulcs, afa_neve, afa_idneve) VALUES
    (1, '27', '27%-os ÁFA', '27%'),
    (2, '18', '18%-os ÁFA', '18%'),
    (3, '5', '5%-os ÁFA', '5%'),
    (4, '0', '0%-os ÁFA', '0%'),
    (5, 'AM', 'Tárgyi adómentes', 'AAM');
ALTER TABLE afa_kulcs ALTER COLUMN kod RESTART WITH 6;

-- Bank codes: the first three digits of an account number.
INSERT INTO giro (giro_kod, bank_nev) VALUES
    ('100', 'Magyar Államkincstár'),
    ('101', 'MBH Bank (Budapest Bank)'),
    ('103', 'MBH Bank (MKB Bank)'),
    ('104', 'K&H Bank'),
    ('107', 'CIB Bank'),
    ('109', 'UniCredit Bank'),
    ('116', 'Erste Bank'),
    ('117', 'OTP Bank'),
    ('120', 'Raiffeisen Bank');
