/*
 * Builds the HCT payment QR code: a giro account becomes an IBAN, the BIC is padded to 11
 * characters, the payment fields are joined into a payload within the size limit, and qrModules
 * encodes it with libqrencode as rows of dark and light modules.
 */
#include "billing/hctqr.h"
#include "core/giroszam.h"
#include <QTimeZone>
#include <qrencode.h>

namespace tovrin {

QString ibanFromGiro(const QString &giro)
{
    // An unusable account gives no digits and so an empty IBAN.
    QString digits = GiroDigits(giro);
    if (digits.isEmpty())
        return {};
    // A 16-digit account is padded with eight zeros to the full 24 digits.
    if (digits.size() == 16)
        digits += QStringLiteral("00000000");
    // Country code moved behind the account, letters as numbers (H = 17, U = 30), "00".
    const QString numeric = digits + QStringLiteral("173000");
    // The remainder is taken one digit at a time, so the 30-digit number never has to fit into an
    // integer.
    int rest = 0;
    for (const QChar c : numeric)
        rest = (rest * 10 + c.digitValue()) % 97;
    // The check is 98 minus the remainder, and arg pads it to two digits, so a remainder of 96
    // gives "02".
    const int check = 98 - rest;
    return QStringLiteral("HU%1%2").arg(check, 2, 10, QLatin1Char('0')).arg(digits);
}

QString hctBic(const QString &bic)
{
    const QString t = bic.trimmed().toUpper();
    return t.size() == 8 ? t + QStringLiteral("XXX") : t;
}

QByteArray hctPayload(const HctPayment &p)
{
    // The code stays valid until the last second of the due day, Budapest time.
    const QDateTime end(p.dueDate, QTime(23, 59, 59), QTimeZone(QByteArrayLiteral("Europe/Budapest")));
    // The offset is written in whole hours: +1 in winter and +2 in summer.
    const int offsetHours = end.offsetFromUtc() / 3600;
    // An invalid due date leaves the validity field empty instead of writing an invalid date.
    const QString validity = p.dueDate.isValid()
        ? end.toString(QStringLiteral("yyyyMMddHHmmss")) + (offsetHours >= 0 ? u'+' : u'-') + QString::number(std::abs(offsetHours))
        : QString();
    // The amount is written as "HUF" followed by whole forints, such as "HUF12500", and the
    // invoice number fills both the remittance field and the invoice field.
    const QStringList fields{
        QStringLiteral("HCT"), QStringLiteral("001"), QStringLiteral("1"), hctBic(p.bic), p.name.left(70), p.iban,
        QStringLiteral("HUF") + QString::number(p.amount), validity, QStringLiteral("RENT"), p.invoiceNumber,
        QString(), QString(), p.invoiceNumber, p.payerId, QString(), QString(), QString()};
    QByteArray out;
    for (const QString &f : fields) {
        // A line break inside a field would shift every field after it.
        QString clean = f;
        clean.replace(u'\n', u' ').replace(u'\r', u' ');
        out += clean.toUtf8() + '\n';
    }
    // The limit counts the UTF-8 bytes including every LF, so accented names use more of it than
    // their number of characters.
    return out.size() <= 345 ? out : QByteArray();
}

QList<QList<bool>> qrModules(const QByteArray &payload)
{
    if (payload.isEmpty())
        return {};
    // Version 0 lets the library choose the smallest version that holds the data in 8-bit mode at
    // level M.
    QRcode *code = QRcode_encodeData(int(payload.size()), reinterpret_cast<const unsigned char *>(payload.constData()), 0, QR_ECLEVEL_M);
    if (!code)
        return {};
    QList<QList<bool>> rows;
    // A symbol above version 13 gives no rows, but it is still freed below.
    if (code->version <= 13) {
        for (int y = 0; y < code->width; ++y) {
            QList<bool> row;
            for (int x = 0; x < code->width; ++x)
                row << bool(code->data[y * code->width + x] & 1);
            rows << row;
        }
    }
    QRcode_free(code);
    return rows;
}

} // namespace tovrin
