#pragma once
// Number text and money rounding.
#include <QString>

namespace tovrin {

// Rounding mode of RoundAmount for cash documents: to 0 or 5 on the last digit.
inline constexpr int kCashRounding = -50;

// "1234567" -> "1 234 567". A leading sign stays in front of the first group; a text that is
// not a plain (signed) digit string, e.g. one with a decimal mark, comes back unchanged.
QString GroupThousands(const QString &text);

// A digit string of up to 12 digits in 12 positions, missing leading digits as "_":
// "1234" -> "___ ___ __1 234". Longer digit strings are grouped without padding; a text with
// anything but digits comes back unchanged.
QString GroupPadded12(const QString &text);

// The number in a text of digits with at most one decimal mark ("," or "."); 0 for an empty
// text, any other character (a sign included), several marks or no digit at all.
double SafeStrToFloat(const QString &text);

// mode >= 0: x rounded to `mode` decimals, halves to the even neighbour;
// mode == kCashRounding: cash rounding (last digit 1-2 -> 0, 3-7 -> 5, 8-9 -> next ten, mirrored
// for negative amounts); any other negative mode: 0.
// The value is taken as the decimal it stands for at 15 significant digits, so binary noise
// does not move ties (2.675 -> 2.68, 2.5000000000000004 -> 2, 1232.4999999999998 -> 1235).
double RoundAmount(int mode, double x);

} // namespace tovrin
