/*
 * Validates a Hungarian tax number and reformats a valid one with dashes. CheckAdoszam first
 * reduces either accepted form to eleven characters, then checks digits, VAT code, county and
 * check digit in that order and returns the first failure. AdoszamWithDashes relies on that check,
 * so only a valid, undashed number is rewritten.
 */
#include "core/adoszam.h"

namespace tovrin {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

int CheckAdoszam(const QString &text)
{
    QString digits;
    if (text.size() == 11) {
        digits = text;
    } else if (text.size() == 13 && text.at(8) == QLatin1Char('-') && text.at(10) == QLatin1Char('-')) {
        // "12345676-2-41" becomes "12345676241": the first eight characters, the one between the
        // dashes and the two after the second dash.
        digits = text.left(8) + text.at(9) + text.mid(11, 2);
    } else {
        return AdoszamBadForm;
    }

    for (QChar c : digits)
        if (!isDigit(c))
            return AdoszamNotNumber;

    auto digitAt = [&digits](int i) { return digits.at(i).unicode() - '0'; };

    const int vat = digitAt(8);
    if (vat != 1 && vat != 2 && vat != 4 && vat != 5)
        return AdoszamBadVatCode;

    const int county = digitAt(9) * 10 + digitAt(10);
    if (!((county >= 2 && county <= 20) || (county >= 22 && county <= 44) || county == 51))
        return AdoszamBadCounty;

    static constexpr int kWeights[7] = {9, 7, 3, 1, 9, 7, 3};
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += digitAt(i) * kWeights[i];
    // Example: 1234567 weighted 9,7,3,1,9,7,3 gives 9+14+9+4+45+42+21 = 144; (10 - 4) % 10 = 6, so
    // the eighth digit must be 6. The outer % 10 turns a sum ending in 0 into check digit 0, not
    // 10.
    if (digitAt(7) != (10 - sum % 10) % 10)
        return AdoszamBadCheckDigit;
    return AdoszamValid;
}

QString AdoszamWithDashes(const QString &text)
{
    // A valid number that already has dashes (13 characters) fails the size test and comes back as
    // it is.
    if (text.size() != 11 || CheckAdoszam(text) != AdoszamValid)
        return text;
    return text.left(8) + QLatin1Char('-') + text.at(8) + QLatin1Char('-') + text.mid(9, 2);
}

} // namespace tovrin
