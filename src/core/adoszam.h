#pragma once
// Hungarian tax number (adószám) check.
#include <QString>

namespace tovrin {

// Result codes of CheckAdoszam.
enum AdoszamCheck : int {
    AdoszamValid = 0,
    AdoszamBadForm = -1,      // not 11 characters, nor 13 in the form 12345678-1-12
    AdoszamNotNumber = -2,    // the 11 digit positions hold something other than digits
    AdoszamBadVatCode = -3,   // 9th digit not 1, 2, 4 or 5
    AdoszamBadCounty = -4,    // 10th-11th digits not 02..20, 22..44 or 51
    AdoszamBadCheckDigit = -5 // 8th digit does not match the weighted sum of the first seven
};

// 0 for a valid tax number, otherwise one of the negative codes above. The text is checked
// as entered: "12345676241" or "12345676-2-41".
int CheckAdoszam(const QString &text);

// A valid tax number in its written form "12345676-2-41" (a valid one typed without dashes
// gets them); any other text comes back unchanged.
QString AdoszamWithDashes(const QString &text);

} // namespace tovrin
