#pragma once
// Hungarian giro account numbers (pénzforgalmi jelzőszám): two or three blocks of eight
// digits ("11773016-12345676" or "11773016-12345676-00000000"), each block closed by its own
// check digit.
#include <QString>

namespace tovrin {

// The digits of a giro number written with or without "-" or blanks between them; empty
// when anything else appears or the count is not 16 or 24.
QString GiroDigits(const QString &text);

// Whether every block of eight digits passes its check: the digits weighted 9, 7, 3, 1, 9,
// 7, 3, 1 add up to a multiple of ten.
bool CheckGiroszam(const QString &text);

} // namespace tovrin
