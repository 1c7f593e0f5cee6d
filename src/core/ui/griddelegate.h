#pragma once
// Cell texts of the program's grids in the Hungarian forms: dates as "2012.03.01.", date and
// time as "2012.03.01. 9:05:07"; other values as they come.
#include <QStyledItemDelegate>

namespace tovrin {

class HungarianGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};

} // namespace tovrin
