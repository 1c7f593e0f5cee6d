/*
 * Formats numbers by Delphi-style format strings with a decimal comma and blank thousands groups,
 * formats dates by Delphi date codes, and gives the plain text of values. formatNumber splits the
 * format into sections and picks the zero, negative or positive one. applySection tokenizes that
 * section, rounds the absolute value through roundedDigits to the section's fraction places, trims
 * the optional digits, groups thousands, and writes the literals and the digits back in token
 * order.
 */
#include "reports/fieldformat.h"
#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace tovrin {

namespace {

// Every formatted number uses these marks: a comma before decimals and a blank between thousands.
constexpr QChar kDecimalMark = QLatin1Char(',');
constexpr QChar kGroupMark = QLatin1Char(' ');

// Splits a format into its ";" sections, respecting quoted text.
QStringList sections(const QString &format)
{
    QStringList out;
    QString cur;
    QChar quote;
    // Once a quote opens, characters are copied until the same quote character closes it, so a ";"
    // inside quotes stays in its section. An unclosed quote keeps the rest of the format in one
    // section.
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last section is always appended, so a format without ";" gives one section and "0;"
    // gives two, the second empty.
    out << cur;
    return out;
}

struct Token {
    // Digit0 is a digit always written, DigitHash a digit written when significant, Point the
    // first ".", and Literal copied text.
    enum Kind { Digit0, DigitHash, Point, Literal } kind;
    QString text;   // for literals
};

// Tokenises one section; "," marks are removed and reported through `grouping`.
QList<Token> tokenize(const QString &section, bool &grouping)
{
    QList<Token> out;
    grouping = false;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quoted run becomes one literal without its quotes. With no closing quote it takes
            // the rest of the section.
            const qsizetype end = section.indexOf(c, i + 1);
            const QString lit = section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out.append(Token{Token::Literal, lit});
            i = end < 0 ? section.size() : end;
        } else if (c == QLatin1Char('0')) {
            out.append(Token{Token::Digit0, {}});
        } else if (c == QLatin1Char('#')) {
            out.append(Token{Token::DigitHash, {}});
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
            out.append(Token{Token::Point, {}});
        } else if (c == QLatin1Char(',')) {
            if (!seenPoint)
                grouping = true;
        } else {
            out.append(Token{Token::Literal, QString(c)});
        }
    }
    // A blank between two digit places of the integer part is the Hungarian way of asking
    // for thousands groups ("# ##0"); it is not copied as text.
    QList<Token> cleaned;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const Token &t = out.at(i);
        const bool blank = t.kind == Token::Literal && t.text == QLatin1String(" ");
        // A blank is dropped only when it is neither the first nor the last token, lies before the
        // point and has digit places on both sides. For example, "# ##0" becomes #,#,#,0 with
        // grouping on.
        if (blank && i > 0 && i + 1 < out.size()) {
            const auto isDigit = [](const Token &x) { return x.kind == Token::Digit0 || x.kind == Token::DigitHash; };
            bool beforePoint = true;
            for (qsizetype j = 0; j < i; ++j)
                if (out.at(j).kind == Token::Point)
                    beforePoint = false;
            if (beforePoint && isDigit(out.at(i - 1)) && isDigit(out.at(i + 1))) {
                grouping = true;
                continue;
            }
        }
        cleaned.append(t);
    }
    return cleaned;
}

QString groupDigits(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A blank goes before each digit whose count of remaining digits is a multiple of three,
        // so "1234567" becomes "1 234 567".
        if (i > 0 && (n - i) % 3 == 0)
            out += kGroupMark;
        out += digits.at(i);
    }
    return out;
}

// round(a * 10^places) as a digit string, halves away from zero, taken from the value's
// 15-significant-digit decimal form so binary noise does not move a tie (2.675 -> 268).
QString roundedDigits(double a, int places)
{
    if (a == 0)
        return QStringLiteral("0");
    // Fourteen decimals in exponent form give 15 significant digits. The mantissa below drops the
    // point, and intLen is the number of digits before the decimal point (exponent -2 gives -1).
    const QString e = QString::number(a, 'e', 14);               // "2.67500000000000e+00"
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString mantissa = e.left(1) + e.mid(2, ePos - 2);      // 15 digits
    const int intLen = e.mid(ePos + 1).toInt() + 1;
    // Worked example with 2.675 and 2 places: intLen is 1 and keep is 3, so n is "267". The next
    // mantissa digit is '5', which rounds n up to "268".
    const int keep = intLen + places;
    // With keep below zero the value is too small to reach half of the last place. For example,
    // 0.001 at 1 place gives intLen -2 and keep -1, so the result is "0".
    if (keep < 0)
        return QStringLiteral("0");
    // With keep at zero only the first significant digit decides: 0.05 at 1 place has keep 0 and
    // first digit '5', so the result is "1", that is 0.1.
    if (keep == 0)
        return mantissa.at(0) >= QLatin1Char('5') ? QStringLiteral("1") : QStringLiteral("0");
    QString n = mantissa.left(keep);
    // Large values or many places can need more digits than the 15 of the mantissa; zeros fill the
    // gap.
    while (n.size() < keep)
        n += QLatin1Char('0');
    if (keep < mantissa.size() && mantissa.at(keep) >= QLatin1Char('5')) {
        // The carry runs from the right. For example, "999" becomes "000", then a leading 1 makes
        // "1000".
        qsizetype i = n.size() - 1;
        for (; i >= 0; --i) {
            if (n.at(i) == QLatin1Char('9')) {
                n[i] = QLatin1Char('0');
            } else {
                n[i] = QChar(n.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            n.prepend(QLatin1Char('1'));
    }
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

// Formats |value| by one section (no sign handling).
QString applySection(double value, const QString &section)
{
    bool grouping = false;
    const QList<Token> tokens = tokenize(section, grouping);

    // The first and last digit places and the first point decide which tokens belong to the
    // integer part.
    qsizetype firstDigit = -1, lastDigit = -1, point = -1;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto k = tokens.at(i).kind;
        if (k == Token::Digit0 || k == Token::DigitHash) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        } else if (k == Token::Point && point < 0) {
            point = i;
        }
    }
    // A section without digit places ignores the value. For example, a zero section of "-" prints
    // just "-".
    if (firstDigit < 0) {
        // No digit place at all: the section is plain text.
        QString out;
        for (const Token &t : tokens)
            if (t.kind == Token::Literal)
                out += t.text;
        return out;
    }

    // intZeros counts the "0" places before the point. fracPlaces counts every place after it, and
    // fracZeros is the position of the last "0" there, so "0.0#" gives fracPlaces 2 and fracZeros
    // 1.
    int intZeros = 0, fracZeros = 0, fracPlaces = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto k = tokens.at(i).kind;
        const bool isDigit = k == Token::Digit0 || k == Token::DigitHash;
        if (!isDigit)
            continue;
        if (point < 0 || i < point) {
            if (k == Token::Digit0)
                ++intZeros;
        } else {
            ++fracPlaces;
            if (k == Token::Digit0)
                fracZeros = fracPlaces;
        }
    }

    QString digits = roundedDigits(std::fabs(value), fracPlaces);
    // The zero padding leaves at least one integer digit. For example, 0.05 at 2 places gives "5",
    // which becomes "005": integer "0", fraction "05".
    while (digits.size() <= fracPlaces)
        digits.prepend(QLatin1Char('0'));
    QString intDigits = digits.left(digits.size() - fracPlaces);
    QString fracDigits = digits.right(fracPlaces);
    // Trailing optional decimals go away.
    while (fracDigits.size() > fracZeros && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // Leading zeros of the integer part beyond the "0" places go away.
    while (intDigits.size() > intZeros && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    while (intDigits.size() < intZeros)
        intDigits.prepend(QLatin1Char('0'));
    QString intText = grouping ? groupDigits(intDigits) : intDigits;

    QString out;
    bool intWritten = false;
    // The literals are written in place. The whole integer text is written once, at the first
    // integer digit place or at the point, whichever comes first; every other digit token writes
    // nothing.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens.at(i);
        // Without a point, every token up to the last digit place counts as part of the integer.
        const bool inInt = point < 0 ? i <= lastDigit : i < point;
        if (t.kind == Token::Literal) {
            // Literals between digit places of the integer part are written before the number.
            out += t.text;
            continue;
        }
        if (t.kind == Token::Point) {
            // The point and the fraction appear only when fraction digits remain, so "0.##" prints
            // 3 as "3".
            if (!fracDigits.isEmpty()) {
                if (!intWritten) {
                    out += intText;
                    intWritten = true;
                }
                out += kDecimalMark;
                out += fracDigits;
            }
            continue;
        }
        if (inInt && !intWritten) {
            out += intText;
            intWritten = true;
        }
    }
    // This covers sections whose digit places all lie after the point when the fraction trims to
    // nothing; the integer then goes in front of everything.
    if (!intWritten)
        out.prepend(intText);
    return out;
}

} // namespace

QString plainNumberText(double value)
{
    // NaN and infinity print as empty text.
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // Worked examples of the exponent rewrite: "1e+20" becomes "1E20" and "1.5e-07" becomes
    // "1,5E-7". A minus sign is kept only on a negative exponent, and leading zeros are stripped.
    if (e >= 0) {
        // "1e+20" -> "1E20", "1.5e-07" -> "1,5E-7"
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(QLatin1Char('-'));
        exp.remove(0, (exp.startsWith(QLatin1Char('+')) || neg) ? 1 : 0);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QStringLiteral("E") + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    s.replace(QLatin1Char('.'), kDecimalMark);
    return s;
}

QString formatNumber(double value, const QString &format)
{
    if (format.isEmpty())
        return plainNumberText(value);
    const QStringList secs = sections(format);
    // The zero and negative sections apply only when they exist and are non-empty; otherwise the
    // first section formats every value.
    if (value == 0 && secs.size() >= 3 && !secs.at(2).isEmpty())
        return applySection(0, secs.at(2));
    // applySection formats the absolute value, so a negative section must carry its own sign text.
    if (value < 0 && secs.size() >= 2 && !secs.at(1).isEmpty())
        return applySection(value, secs.at(1));
    QString text = applySection(value, secs.at(0));
    // The minus sign is added only when a non-zero digit shows, so -0.004 with "0.00" prints
    // "0,00".
    if (value < 0) {
        // Only a minus when something non-zero is shown.
        bool nonZero = false;
        for (QChar c : text)
            if (c.isDigit() && c != QLatin1Char('0'))
                nonZero = true;
        if (nonZero)
            text.prepend(QLatin1Char('-'));
    }
    return text;
}

QString formatDateTime(const QDateTime &value, const QString &format)
{
    if (!value.isValid())
        return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false;
    // A run of the same letter, compared without regard to case, is read as one code. Four or more
    // y's give the full year; shorter runs give two digits.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        const auto pad = [](int v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')); };
        // Quoted text is copied without its quotes. An unclosed quote copies the rest of the
        // format.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(format.at(i), i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('y')) {
            out += run >= 4 ? pad(d.year(), 4) : pad(d.year() % 100, 2);
            afterHour = false;
        } else if (c == QLatin1Char('m')) {
            if (afterHour)
                out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            else
                out += run >= 2 ? pad(d.month(), 2) : QString::number(d.month());
            afterHour = false;
        } else if (c == QLatin1Char('d')) {
            out += run >= 2 ? pad(d.day(), 2) : QString::number(d.day());
            afterHour = false;
        } else if (c == QLatin1Char('h')) {
            out += run >= 2 ? pad(t.hour(), 2) : QString::number(t.hour());
            afterHour = true;
        } else if (c == QLatin1Char('n')) {
            out += run >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            afterHour = false;
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            afterHour = false;
        } else {
            // Characters that are not codes are copied as they stand, a whole run at a time.
            out += format.mid(i, run);
            i += run;
            continue;
        }
        i += run;
    }
    return out;
}

QString plainText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // Doubles and floats go through plainNumberText for the decimal comma. Other types, integers
    // included, use QVariant::toString, so integers print without grouping.
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainNumberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy.MM.dd. hh:mm:ss"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace tovrin
