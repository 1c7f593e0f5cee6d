/*
 * Rounds, groups and leniently parses amounts, rounding on decimal digits rather than binary
 * fractions. toDecimal15 turns a double into 15 significant digits and the power of ten of the
 * first, snap15 and roundHalfEven work on those digits, and fromDigits parses the result back.
 * RoundAmount picks between half-even rounding to a number of decimals and cashRound, which rounds
 * to an end of 0 or 5.
 */
#include "core/numbers.h"
#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tovrin {

namespace {

bool allDigits(QStringView s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Pads on the left to width, then puts a blank before every third character from the right: "1234"
// at width 12 with "_" gives "___ ___ __1 234".
QString groupDigits(QStringView digits, QChar padding, qsizetype width)
{
    QString padded = digits.toString();
    if (padded.size() < width)
        padded.prepend(QString(width - padded.size(), padding));
    QString out;
    out.reserve(padded.size() + padded.size() / 3);
    const qsizetype n = padded.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += padded.at(i);
    }
    return out;
}

// The decimal a double stands for, at 15 significant digits: sign, the digits and the power
// of ten of the first digit. 15 digits always survive a round trip through a double.
struct Decimal15 {
    bool negative = false;
    QByteArray digits; // exactly 15
    int exponent = 0;
};

Decimal15 toDecimal15(double x)
{
    // to_chars, not printf: the digits must not depend on the locale's decimal separator.
    char buf[40] = {};
    // Precision 14 leaves one digit before the point and 14 after: 0.1 gives 1.00000000000000e-01,
    // digits 100000000000000, exponent -1.
    std::to_chars(buf, buf + sizeof buf - 1, x, std::chars_format::scientific, 14);
    Decimal15 d;
    const char *p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    if (*p == 'e')
        d.exponent = std::atoi(p + 1);
    return d;
}

double fromDigits(bool negative, const QByteArray &digits, int exponent)
{
    const QByteArray text = (negative ? QByteArray("-") : QByteArray()) + digits + 'e'
        + QByteArray::number(exponent);
    double v = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), v);
    return v == 0.0 ? 0.0 : v; // no negative zero
}

double snap15(double x)
{
    if (!std::isfinite(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    const Decimal15 d = toDecimal15(x);
    // The last digit is worth 10^(exponent-14): 0.1 + 0.2, held as 0.30000000000000004, becomes
    // 300000000000000e-15, the double nearest 0.3.
    return fromDigits(d.negative, d.digits, d.exponent - int(d.digits.size()) + 1);
}

double roundHalfEven(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0.0)
        return x == 0.0 ? 0.0 : x;
    // Above 400 decimals even the smallest doubles keep all 15 digits, and the cap keeps the sum
    // below from overflowing.
    decimals = std::min(decimals, 400);
    const Decimal15 d = toDecimal15(x);
    const int total = int(d.digits.size());
    // Digits kept: those worth at least 10^-decimals.
    const int keep = d.exponent + decimals + 1;
    if (keep >= total)
        return snap15(x);
    // 0.0004 at 2 decimals gives keep -1: below half the last place, so 0.
    if (keep < 0)
        return 0.0;

    QByteArray kept = d.digits.left(keep);
    const QByteArray rest = d.digits.mid(keep);
    const char first = rest.at(0);
    const bool restBeyondHalf = std::any_of(rest.begin() + 1, rest.end(), [](char c) { return c != '0'; });
    bool up = false;
    // 2.675, held as 2.67499999..., reads as 267500000000000, so at 2 decimals the rest is an
    // exact half and the odd 7 goes up to 2.68.
    if (first > '5' || (first == '5' && restBeyondHalf))
        up = true;
    else if (first == '5') // an exact half: to the even neighbour
        up = !kept.isEmpty() && ((kept.back() - '0') % 2 == 1);

    if (up) {
        int i = int(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
        // A carry through all nines adds a digit: 9.995 at 2 decimals gives 1000e-2, so 10; with
        // keep 0, 0.006 rounds up from nothing to 0.01.
        if (i < 0)
            kept.prepend('1');
    }
    if (kept.isEmpty())
        return 0.0;
    return fromDigits(d.negative, kept, -decimals);
}

double cashRound(double x)
{
    if (!std::isfinite(x))
        return x;
    x = snap15(x);
    const double base = std::trunc(x / 10) * 10;
    // The last digit with its fraction, taken by subtraction so that 1233 gives exactly 3.
    const double last = x - base;
    const double s = last > 0 ? 1.0 : -1.0;
    const double a = std::fabs(last);
    double r = base;
    // Ends below 2.5 fall to base, below 7.5 to 5, others to the next ten, mirrored for negatives:
    // 1237.5 gives 1240, -1232 gives -1230.
    if (a >= 7.5)
        r = base + 10 * s;
    else if (a >= 2.5)
        r = base + 5 * s;
    return r == 0.0 ? 0.0 : r;
}

} // namespace

QString GroupThousands(const QString &text)
{
    const QString t = text.trimmed();
    QStringView body(t);
    QString sign;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        sign = body.first(1).toString();
        body = body.sliced(1);
    }
    if (!allDigits(body))
        return text;
    return sign + groupDigits(body, QLatin1Char(' '), 0);
}

QString GroupPadded12(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.isEmpty() && !allDigits(t))
        return text;
    return groupDigits(t, QLatin1Char('_'), 12);
}

double SafeStrToFloat(const QString &text)
{
    // Only digits with at most one "," or "." are read; a sign, blank or any other text gives 0,
    // as does a text without digits.
    int marks = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.'))
            ++marks;
        else
            return 0.0;
    }
    if (digits == 0 || marks > 1)
        return 0.0;
    QString normal = text;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normal.startsWith(QLatin1Char('.')))
        normal.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = normal.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

double RoundAmount(int mode, double x)
{
    // The cash mode is tested before negatives are refused, so it applies whatever its value.
    if (mode == kCashRounding)
        return cashRound(x);
    if (mode < 0)
        return 0.0;
    return roundHalfEven(x, mode);
}

} // namespace tovrin
