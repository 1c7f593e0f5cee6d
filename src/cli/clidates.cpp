/*
 * Tries the ISO pattern first and falls back to the dotted form only when that gives an invalid
 * date.
 */
#include "cli/clidates.h"

namespace tovrin::cli {

QDate parseDate(const QString &text)
{
    QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(text, QStringLiteral("yyyy.MM.dd."));
    return d;
}

} // namespace tovrin::cli
