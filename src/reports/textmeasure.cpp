/*
 * Measures text on a one-pixel off-screen image whose resolution is ten times the layout
 * resolution. Every result is divided by ten, so widths, heights and truncation come out in layout
 * units whatever the screen.
 */
#include "reports/textmeasure.h"
#include "reports/reportdefinition.h"
#include <QFontMetricsF>
#include <cmath>

namespace tovrin {

namespace {
// Measuring at ten times the layout resolution keeps rounding out of the widths.
constexpr double kOversample = 10.0;
}

TextMeasurer::TextMeasurer() : m_device(1, 1, QImage::Format_ARGB32)
{
    // Dots per metre are dots per inch divided by 0.0254 metres per inch; at 96 units per inch
    // that is 960 / 0.0254, rounded to 37795.
    const int dpm = int(std::lround(kLayoutDpi * kOversample / 0.0254));
    m_device.setDotsPerMeterX(dpm);
    m_device.setDotsPerMeterY(dpm);
}

double TextMeasurer::width(const QString &text, const QFont &font) const
{
    if (text.isEmpty())
        return 0;
    return QFontMetricsF(font, &m_device).horizontalAdvance(text) / kOversample;
}

int TextMeasurer::widthInt(const QString &text, const QFont &font) const
{
    // The small tolerance stops a width that is whole apart from floating-point noise from
    // rounding up: 12.0000004 gives 12, while 12.3 gives 13.
    return int(std::ceil(width(text, font) - 1e-6));
}

double TextMeasurer::lineHeight(const QFont &font) const
{
    return QFontMetricsF(font, &m_device).height() / kOversample;
}

double TextMeasurer::ascent(const QFont &font) const
{
    return QFontMetricsF(font, &m_device).ascent() / kOversample;
}

QString TextMeasurer::fit(const QString &text, const QFont &font, double available, bool fromEnd) const
{
    if (width(text, font) <= available)
        return text;
    qsizetype lo = 0, hi = text.size();
    // Largest n with width(part of n characters) <= available.
    while (lo < hi) {
        // Rounding mid up keeps lo moving when lo and hi differ by one, so the loop always ends;
        // when not even one character fits, lo stays 0 and the result is empty.
        const qsizetype mid = (lo + hi + 1) / 2;
        const QString part = fromEnd ? text.right(mid) : text.left(mid);
        if (width(part, font) <= available)
            lo = mid;
        else
            hi = mid - 1;
    }
    return fromEnd ? text.right(lo) : text.left(lo);
}

} // namespace tovrin
