#pragma once
// What clerks type into date and number boxes, and how amounts are shown to them. Every
// window, the billing windows and the command line read typed dates and numbers here, so
// one text means the same everywhere. Nothing here depends on the workstation's locale.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin {

// A text with nothing but blanks in it: the box was left empty.
bool IsBlankInput(const QString &text);

// A typed date: "2024.06.30", "2024.6.30.", "2024. 06. 30.", "20240630", "2024-06-30" (years
// 1900-2999). Anything else, a blank text included, is refused with "Hibás dátum: " and the
// field's name (and the text as typed).
Result<QDate> ParseDateInput(const QString &text, const QString &field = {});

// A typed number: an optional sign, the digits in groups of three separated by blanks
// (also non-breaking ones) or by ".", and "," or "." as the decimal mark ("1 500,5",
// "1.500,5", "12 000", "-3000", "0,25", "1.5"). A single "." followed by exactly three digits
// groups thousands ("12.000" is twelve thousand), as clerks write it. Anything else, a blank
// text included, is refused with "Hibás szám: " and the field's name.
Result<double> ParseNumberInput(const QString &text, const QString &field = {});
// The same for whole numbers; a fraction is refused.
Result<qint64> ParseIntegerInput(const QString &text, const QString &field = {});

// A list of keys ("1, 2", "1;2"): whole numbers separated by "," or ";". A blank text is an
// empty list; any part that is no whole number is refused with "Hibás szám: ".
Result<QList<int>> ParseKeyListInput(const QString &text, const QString &field = {});

// The date as the edit boxes show it: "2024.06.30"; empty for an empty date.
QString DateInputText(QDate date);

// An amount as the grids and labels show it: groups of three separated by a blank and a
// decimal comma ("125 000", with decimals "12 345,50").
QString AmountText(double value, int decimals = 0);
// An amount with as many decimals as it has, up to four: "1 501,5", "405,405", "1 270".
QString FlexAmountText(double value);
// A number as it is typed: decimal comma, no grouping, no trailing zeros ("1501,5", "-3000").
QString NumberEditText(double value);

} // namespace tovrin
