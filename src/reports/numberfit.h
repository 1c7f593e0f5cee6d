#pragma once
// A number is never printed cut: losing its leading digits or its minus sign would print a
// different amount. It is printed whole, in a smaller font when it must, or as "###".
#include "reports/textmeasure.h"
#include <QFont>
#include <QString>

namespace tovrin {

inline const QString kNumberDoesNotFit = QStringLiteral("###");

struct FittedNumber {
    QString text;
    QFont font;
};

// The number in its font when it fits into width; else in the largest smaller font (down to
// 60 % of the size, at least 4 points) in which it fits; else "###".
FittedNumber fitNumber(const TextMeasurer &measure, const QString &text, const QFont &font, double width);

} // namespace tovrin
