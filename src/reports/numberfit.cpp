/*
 * Shrinks a number's font in half-point steps until the text fits, else gives the marker.
 */
#include "reports/numberfit.h"
#include <algorithm>

namespace tovrin {

FittedNumber fitNumber(const TextMeasurer &measure, const QString &text, const QFont &font, double width)
{
    if (measure.width(text, font) <= width)
        return {text, font};
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    const double smallest = std::max(4.0, size * 0.6);
    QFont smaller = font;
    // The 1e-9 keeps the last step, e.g. 6.0 for 10 pt, from being lost to rounding.
    for (double s = size - 0.5; s >= smallest - 1e-9; s -= 0.5) {
        smaller.setPointSizeF(s);
        if (measure.width(text, smaller) <= width)
            return {text, smaller};
    }
    return {kNumberDoesNotFit, font};
}

} // namespace tovrin
