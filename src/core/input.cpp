/*
 * Turns typed dates, numbers and key lists into values, and values back into display and edit
 * texts, without the locale. normalNumber rewrites every accepted number spelling into one
 * C-notation string, so ParseNumberInput, ParseIntegerInput and ParseKeyListInput accept the same
 * spellings and build their refusals through refusal. The output side rounds with RoundAmount,
 * groups with GroupThousands and writes a decimal comma.
 */
#include "core/input.h"
#include "core/numbers.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace tovrin {

namespace {

// refusal("Hibás szám: ", "Ár", " 12x ") gives Hibás szám: Ár ("12x"); with no field the quoted
// text follows directly.
QString refusal(const char *what, const QString &field, const QString &text)
{
    const QString typed = QStringLiteral("\"%1\"").arg(text.trimmed());
    if (field.isEmpty())
        return QString::fromUtf8(what) + typed;
    return QString::fromUtf8(what) + field + QStringLiteral(" (") + typed + QLatin1Char(')');
}

// An empty view counts as digits; wholeDigits judges empty groups by their size instead.
bool isDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

// The digits of a grouped whole part: groups of three after the first, which has one to
// three; a part without separators may have any number of digits.
std::optional<QString> wholeDigits(QStringView part, bool dotGroups)
{
    QStringList groups;
    QString current;
    for (QChar c : part) {
        // Each blank, and with dotGroups each dot, closes a group, so a doubled blank leaves an
        // empty group that the size check refuses.
        if (isBlank(c) || (dotGroups && c == QLatin1Char('.'))) {
            groups << current;
            current.clear();
        } else {
            current += c;
        }
    }
    groups << current;
    for (int i = 0; i < groups.size(); ++i) {
        const QString &g = groups[i];
        if (!isDigits(g))
            return std::nullopt;
        // A lone group may have any length, even zero (",5"); otherwise the first needs one to
        // three digits and each later one exactly three.
        if (groups.size() > 1 && (i == 0 ? (g.isEmpty() || g.size() > 3) : g.size() != 3))
            return std::nullopt;
    }
    return groups.join(QString());
}

// The number as "-1234.5" (C notation), or nothing when the text is not a number.
std::optional<QString> normalNumber(const QString &text)
{
    QString t = text.trimmed();
    QString sign;
    // U+2212 counts as a minus; only one sign is taken, so "--5" is refused below.
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QChar(0x2212))) {
        sign = QStringLiteral("-");
        t.remove(0, 1);
    } else if (!t.isEmpty() && t.front() == QLatin1Char('+')) {
        t.remove(0, 1);
    }
    if (t.isEmpty())
        return std::nullopt;

    QString whole = t;
    QString fraction;
    bool hasMark = false;
    bool dotGroups = false;
    const qsizetype commas = t.count(QLatin1Char(','));
    const qsizetype dots = t.count(QLatin1Char('.'));
    if (commas > 1)
        return std::nullopt;
    if (commas == 1) {
        const qsizetype at = t.indexOf(QLatin1Char(','));
        whole = t.left(at);
        fraction = t.mid(at + 1);
        hasMark = true;
        dotGroups = true;
    } else if (dots > 1) {
        dotGroups = true;
    } else if (dots == 1) {
        const qsizetype at = t.indexOf(QLatin1Char('.'));
        const QString before = t.left(at);
        const QString after = t.mid(at + 1);
        // A lone dot groups thousands only between one to three digits not starting with 0 and
        // exactly three: "12.000" is 12000, "0.500" and "1.5" stay decimal.
        const bool thousands = after.size() == 3 && isDigits(after) && !before.isEmpty() && before.size() <= 3
                               && isDigits(before) && before.front() != QLatin1Char('0');
        if (thousands) {
            dotGroups = true;
        } else {
            whole = before;
            fraction = after;
            hasMark = true;
        }
    }
    if (hasMark && (fraction.isEmpty() || !isDigits(fraction)))
        return std::nullopt;
    const auto digits = wholeDigits(whole, dotGroups);
    // An empty whole part is allowed only before a mark and becomes "0": ",25" gives "0.25".
    if (!digits || (digits->isEmpty() && !hasMark))
        return std::nullopt;
    QString out = sign + (digits->isEmpty() ? QStringLiteral("0") : *digits);
    if (hasMark)
        out += QLatin1Char('.') + fraction;
    return out;
}

} // namespace

bool IsBlankInput(const QString &text) { return text.trimmed().isEmpty(); }

Result<QDate> ParseDateInput(const QString &text, const QString &field)
{
    static const QRegularExpression dotted(QStringLiteral("^(\\d{4})\\.\\s*(\\d{1,2})\\.\\s*(\\d{1,2})\\.?$"));
    static const QRegularExpression dashed(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    const QString t = text.trimmed();
    // The patterns cannot match the same text, so the first match decides; an impossible day or
    // month or a year outside 1900-2999 is refused.
    for (const QRegularExpression *re : {&dotted, &dashed, &compact}) {
        const QRegularExpressionMatch m = re->match(t);
        if (!m.hasMatch())
            continue;
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid() && d.year() >= 1900 && d.year() <= 2999)
            return d;
        break;
    }
    return Result<QDate>::failure(refusal("Hibás dátum: ", field, text));
}

Result<double> ParseNumberInput(const QString &text, const QString &field)
{
    if (const auto n = normalNumber(text)) {
        bool ok = false;
        const double v = n->toDouble(&ok);   // QString::toDouble reads the C notation only
        if (ok && std::isfinite(v))
            return v == 0 ? 0.0 : v;
    }
    return Result<double>::failure(refusal("Hibás szám: ", field, text));
}

Result<qint64> ParseIntegerInput(const QString &text, const QString &field)
{
    // Only a typed fraction leaves a "." in the normal form, so "12.000" passes as 12000 while
    // "1,0" is refused.
    if (const auto n = normalNumber(text); n && !n->contains(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 v = n->toLongLong(&ok);
        if (ok)
            return v;
    }
    return Result<qint64>::failure(refusal("Hibás szám: ", field, text));
}

Result<QList<int>> ParseKeyListInput(const QString &text, const QString &field)
{
    QList<int> keys;
    if (IsBlankInput(text))
        return keys;
    static const QRegularExpression separator(QStringLiteral("[,;]"));
    // A comma here always separates keys; an empty part, as in "1,,2", fails as a number and
    // refuses the whole list.
    for (const QString &part : text.split(separator)) {
        auto key = ParseIntegerInput(part.trimmed(), field);
        if (!key || key.value() < std::numeric_limits<int>::min() || key.value() > std::numeric_limits<int>::max())
            return Result<QList<int>>::failure(refusal("Hibás szám: ", field, part.trimmed()));
        keys << int(key.value());
    }
    return keys;
}

QString DateInputText(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

QString AmountText(double value, int decimals)
{
    // decimals is also RoundAmount's mode: 12345.5 with 2 prints "12345.50" and becomes "12
    // 345,50".
    double r = RoundAmount(decimals, value);
    if (r == 0)
        r = 0;   // no "-0"
    QString text = QString::number(r, 'f', decimals);
    QString frac;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        frac = QLatin1Char(',') + text.mid(dot + 1);
        text.truncate(dot);
    }
    return GroupThousands(text) + frac;
}

QString FlexAmountText(double value)
{
    const double r = RoundAmount(4, value);
    int decimals = 0;
    // Stops at the fewest decimals that leave r unchanged: 405.405 changes at 0 to 2 decimals but
    // not at 3.
    while (decimals < 4 && RoundAmount(decimals, r) != r)
        ++decimals;
    return AmountText(r, decimals);
}

QString NumberEditText(double value)
{
    // 1501.5 prints as "1501.500000", loses its trailing zeros and point, and ends as "1501,5".
    QString text = QString::number(RoundAmount(6, value), 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace tovrin
