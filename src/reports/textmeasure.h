#pragma once
// Text widths in layout units (1/96 inch), the same on every workstation and output device:
// measured on a fine off-screen device without hinting, so the layout does not depend on
// the screen. Needs a QGuiApplication (the command line runs one on the offscreen platform).
#include <QFont>
#include <QImage>
#include <QString>

namespace tovrin {

class TextMeasurer {
public:
    TextMeasurer();
    double width(const QString &text, const QFont &font) const;
    // Rounded up, as the column widths count whole units.
    int widthInt(const QString &text, const QFont &font) const;
    double lineHeight(const QFont &font) const;
    double ascent(const QFont &font) const;

    // The longest start (or, with fromEnd, end) of text that fits into width units.
    QString fit(const QString &text, const QFont &font, double width, bool fromEnd = false) const;

private:
    QImage m_device;
};

} // namespace tovrin
