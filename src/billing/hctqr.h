#pragma once
// The instant-transfer QR code of the Hungarian central bank's standard (HCT) printed on
// invoices and cheque sheets: the tenant's banking app reads payee, account, amount and the
// invoice number from it.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin {

// The IBAN of a Hungarian giro account number ("11773016-11111111[-00000000]"): "HU", the
// ISO 7064 mod 97-10 check digits and the 24 digits. Empty when it is not 16 or 24 digits.
QString ibanFromGiro(const QString &giro);

// The BIC as the code carries it: 11 characters, an 8-character one padded with "XXX" (the
// bank's head office).
QString hctBic(const QString &bic);

struct HctPayment {
    QString bic;             // 8 or 11 characters
    QString name;            // cut to 70 characters
    QString iban;
    qint64 amount = 0;       // forint
    QDate dueDate;           // valid until its end of day, Budapest time
    QString invoiceNumber;
    QString payerId;         // the partner's code
};

// The payload of the central bank's layout: 17 fields (identifier, version, character set,
// BIC, payee, IBAN, amount, validity, purpose, remittance text, shop, device, invoice, payer,
// the payee's internal transaction id, loyalty id, NAV check code), each followed by LF,
// UTF-8. Empty when it would exceed 345 bytes.
QByteArray hctPayload(const HctPayment &payment);

// The modules of the code (error correction M, version 13 at most), row by row; empty
// when the payload does not fit.
QList<QList<bool>> qrModules(const QByteArray &payload);

} // namespace tovrin
