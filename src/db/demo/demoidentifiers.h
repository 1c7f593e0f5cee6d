#pragma once
// Valid Hungarian identifiers for the demo data: tax numbers and giro bank account numbers.
#include "db/demo/demorandom.h"
#include <QString>

namespace tovrin::demo {

// Check digit of a tax number's first seven digits (weights 9, 7, 3, 1, 9, 7, 3).
int taxCheckDigit(const QString &sevenDigits);

// "12345676-2-42": seven random digits starting with firstDigit, the check digit, the VAT
// code and the two-digit county code.
QString makeTaxNumber(DemoRandom &rnd, int firstDigit, int vatCode, int county);

// Digit that completes a giro block: the weighted sum (9, 7, 3, 1 repeating) of the block
// and the digit is a multiple of 10.
int giroCheckDigit(const QString &digits);

// "11773016-12345678" (16 digits) or "11773016-12345678-00000000" (24 digits) with the
// given three-digit bank code, a random branch and valid check digits.
QString makeGiroAccount(DemoRandom &rnd, const QString &bankCode, bool long24);

} // namespace tovrin::demo
