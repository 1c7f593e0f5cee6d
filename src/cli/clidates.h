#pragma once
#include <QDate>
#include <QString>

namespace tovrin::cli {

// "2024-04-05" or the short date form "2024.04.05."; an empty date when it is neither.
QDate parseDate(const QString &text);

} // namespace tovrin::cli
