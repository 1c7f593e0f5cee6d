#pragma once
// Text of field values as the lists print them: display formats in the Delphi notation the
// report definitions use ("# ##0", "#,##0.00", "0.0 %", "yyyy.mm.dd"), Hungarian separators
// (decimal comma, blank between thousands) and the plain text of a value.
#include <QString>
#include <QVariant>

namespace tovrin {

// A number by a display format. "0" is a digit always written, "#" a digit written when
// significant, the first "." the decimal mark, a "," anywhere in the integer part (or a blank
// between digit places) groups thousands; text in quotes and other characters are copied.
// Up to three sections "positive;negative;zero"; without a negative section a minus sign is
// put in front. Halves round away from zero. An empty format gives plainNumberText.
QString formatNumber(double value, const QString &format);

// A date or date-time by a Delphi date format (yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s;
// "mm" right after an hour is minutes).
QString formatDateTime(const QDateTime &value, const QString &format);

// The number with up to 15 significant digits and a decimal comma ("1234,5", "-0,25").
QString plainNumberText(double value);

// A value as its field's plain text: numbers as above, dates "yyyy.MM.dd.", date-times
// "yyyy.MM.dd. hh:mm:ss", booleans "True"/"False", null as empty text.
QString plainText(const QVariant &value);

} // namespace tovrin
