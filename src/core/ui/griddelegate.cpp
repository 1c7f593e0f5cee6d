/*
 * Formats date and date-time cell values with fixed year.month.day patterns whatever the locale,
 * and passes every other type to the standard delegate.
 */
#include "core/ui/griddelegate.h"
#include <QDate>
#include <QDateTime>

namespace tovrin {

QString HungarianGridDelegate::displayText(const QVariant &value, const QLocale &locale) const
{
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy.MM.dd."));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy.MM.dd. H:mm:ss"));
    default:
        return QStyledItemDelegate::displayText(value, locale);
    }
}

} // namespace tovrin
