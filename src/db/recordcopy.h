#pragma once
// Copying the values of one record into another, as the storno and the copy windows do.
#include <QSqlRecord>

namespace tovrin {

// Copies every field of source that target also has (names compared without regard to case):
// - "kod" is never copied; the target's "kod" is made optional, the database assigns it;
// - floating-point fields other than "tetel_egysegar" and "tetel_afakulcs" get source × factor
//   (an empty value stays empty, 0 stays 0);
// - every other field, dates and times included, gets the source value.
// A field is written only when the new value differs from the target's.
void CopyRecordFields(const QSqlRecord &source, QSqlRecord &target, double factor);

} // namespace tovrin
