/*
 * Builds a fixed-width direct-debit file: a header record, one data record per item whose rounded
 * amount is not zero, and a closing record with counts and totals. Each record is converted to
 * Windows-1250 and ended with CR LF. The field helpers turn text into one character per code
 * point, then cut and pad it; numbers are written unsigned and zero-padded. The transaction code
 * comes from the signs of the amounts and decides both the header and the code of each data
 * record. Along with the bytes, the result carries the totals that DebitSavedMessage reports and a
 * flag for a sender code that is not three characters long.
 */
#include "banking/debitfile.h"
#include "core/encoding.h"
#include "core/numbers.h"
#include "core/text.h"
#include <cmath>

namespace tovrin {

namespace {

// Text as the fixed positions need it: one character per byte of the file. Decomposed
// accents are composed first (so "Ő" typed as O + accent is still one letter), a character
// outside the basic plane becomes "?", and a control character (a line break pasted into a
// name) becomes a space, so that no text can end a record early or shift the positions.
QString FieldText(const QString &text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QString out;
    out.reserve(composed.size());
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const QChar c = composed.at(i);
        // A surrogate pair is one character outside the basic plane, so it yields a single "?" and
        // the output keeps one character per code point.
        if (c.isHighSurrogate() && i + 1 < composed.size() && composed.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('?');
            ++i;
        } else if (c.isSurrogate()) {
            // A lone surrogate half also becomes "?".
            out += QLatin1Char('?');
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0)) {
            // C0 controls, DEL and the C1 range 0x80 to 0x9f all become spaces.
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

// Left-aligned, filled with spaces and cut at the width.
QString Text(const QString &text, int width)
{
    return FieldText(text).left(width).leftJustified(width, QLatin1Char(' '));
}

QString Spaces(int width) { return QString(width, QLatin1Char(' ')); }

// The decimal digits right-aligned with leading zeros; a longer number keeps its last digits.
QString Digits(qint64 value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    // For example, 42 at width 7 gives "0000042", and 123456789 gives "3456789". The sign is
    // always dropped.
    return RightStr(digits, width).rightJustified(width, QLatin1Char('0'));
}

QString Ymd(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString WithoutDashes(const QString &account) { return ReplaceAll(account, QStringLiteral("-"), QString()); }

QString Header(const QString &code, const DebitSender &s, const QDate &created, const QDate &due)
{
    return code + Text(s.feladoKod, 16) + Ymd(created) + QStringLiteral("01") + Spaces(10)
           + QStringLiteral("00000000") + Ymd(due) + QStringLiteral("00000000") + Spaces(26)
           + Text(WithoutDashes(s.bankszamla), 24) + Text(s.pintKod, 3) + Text(s.nev, 32) + Spaces(28);
}

QString DataRecord(const QString &recordCode, int sequence, qint64 amount, const DebitItem &item)
{
    // The name and the street share one 32-character field, with accents removed.
    const QString name = StripAccents(FieldText(item.partnerNev + QLatin1Char(' ') + item.partnerUtca));
    return recordCode + Digits(sequence, 7) + Digits(amount, 14) + QStringLiteral("000") + QStringLiteral("HUF ")
           + Spaces(9) + Digits(item.partnerKod, 8) + Spaces(12) + Text(WithoutDashes(item.bankszamla), 24)
           + Text(name, 32) + Spaces(8) + QStringLiteral("0") + QStringLiteral("00") + Spaces(49);
}

QString Closing(const DebitSender &s, const QDate &created, const DebitTotals &t)
{
    return QStringLiteral("88888") + Text(s.feladoKod, 16) + Ymd(created) + QStringLiteral("01") + Spaces(10)
           + QStringLiteral("00000000") + Digits(t.terheltDb, 7) + Digits(t.terheltOsszeg, 14) + QStringLiteral("000")
           + Digits(t.jovairtDb, 7) + Digits(t.jovairtOsszeg, 14) + QStringLiteral("000") + Spaces(81);
}

} // namespace

QString DebitFileName(const QString &masodBiz)
{
    // "ÉRTESÍTŐ" gives the KTS name; every other value, including an empty one, gives the LBR
    // name.
    return masodBiz == QStringLiteral("ÉRTESÍTŐ") ? QStringLiteral("CSOPBESZ-KTS.178")
                                                   : QStringLiteral("CSOPBESZ-LBR.178");
}

// The gross is passed through RoundAmount with 0 as its first argument, then llround turns it into
// the whole amount that every count, total and record uses.
qint64 DebitAmount(double brutto) { return qint64(std::llround(RoundAmount(0, brutto))); }

QString DebitTransactionCode(const QList<DebitItem> &items)
{
    bool credit = false;
    bool debit = false;
    for (const DebitItem &item : items) {
        const qint64 amount = DebitAmount(item.brutto);
        credit = credit || amount < 0;
        debit = debit || amount > 0;
    }
    // Only positive amounts give 80102, only negative ones 80101, and both signs 80103. No items,
    // or all items zero, give an empty code.
    if (credit && debit)
        return QStringLiteral("80103");
    if (debit)
        return QStringLiteral("80102");
    if (credit)
        return QStringLiteral("80101");
    return QString();
}

Result<DebitFile> BuildDebitFile(const DebitSender &sender, const QList<DebitItem> &items, const QDate &created,
                                 const QDate &due)
{
    if (Status s = requireCodePage(CodePage::Windows1250); !s)
        return Result<DebitFile>(s);
    DebitFile file;
    file.tranzakcioKod = DebitTransactionCode(items);
    // An empty code means there is no nonzero item, so the build fails before any record is made.
    if (file.tranzakcioKod.isEmpty())
        return Result<DebitFile>::failure(
            QStringLiteral("A feladásban nincs nullától eltérő összegű tétel, ezért nem készíthető belőle banki fájl."));
    if (!due.isValid())
        return Result<DebitFile>::failure(QStringLiteral("Az esedékesség napja hiányzik."));
    // A sender code of another length is still written, cut or padded to three characters, but it
    // is flagged.
    file.pintKodHibas = sender.pintKod.size() != 3;

    QStringList records;
    records << Header(file.tranzakcioKod, sender, created, due);
    const bool mixed = file.tranzakcioKod == QStringLiteral("80103");
    int sequence = 0;
    for (const DebitItem &item : items) {
        const qint64 amount = DebitAmount(item.brutto);
        // Zero items are skipped, so the sequence numbers run 1, 2, 3 and so on over the written
        // records only.
        if (amount == 0)
            continue;
        const qint64 absolute = amount < 0 ? -amount : amount;
        if (amount > 0) {
            ++file.totals.terheltDb;
            file.totals.terheltOsszeg += absolute;
        } else {
            ++file.totals.jovairtDb;
            file.totals.jovairtOsszeg += absolute;
        }
        // When the signs are not mixed, every record is 88000. When they are mixed, credits are
        // 88100 and debits 88200. The amount itself is always written unsigned.
        const QString code = !mixed ? QStringLiteral("88000") : amount < 0 ? QStringLiteral("88100") : QStringLiteral("88200");
        records << DataRecord(code, ++sequence, absolute, item);
    }
    records << Closing(sender, created, file.totals);

    for (const QString &record : records) {
        QByteArray bytes = toWindows1250(record);
        // One byte per character is what keeps the positions; anything else is a fault here.
        if (bytes.size() != kDebitRecordLength)
            return Result<DebitFile>::failure(QStringLiteral("Belső hiba: a banki rekord hossza %1 karakter.").arg(bytes.size()));
        // Every record, the closing one included, ends with CR LF. A record of the wrong length
        // fails the whole file, not just that record.
        file.bytes += bytes;
        file.bytes += "\r\n";
    }
    return file;
}

QString DebitSavedMessage(const DebitTotals &t)
{
    return QStringLiteral("A mentésifolyamat sikeresen lezárult!\n\nElkészült fájl adatai:\n\n")
           + QStringLiteral("TERHELT: %1 db %2,- Ft\n\n").arg(t.terheltDb).arg(GroupThousands(QString::number(t.terheltOsszeg)))
           + QStringLiteral("JÓVÁÍRT: %1 db %2,- Ft").arg(t.jovairtDb).arg(GroupThousands(QString::number(t.jovairtOsszeg)));
}

} // namespace tovrin
