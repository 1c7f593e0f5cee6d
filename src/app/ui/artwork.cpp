/*
 * Paints the program's pictures with QPainter at the requested size. The main-window background is
 * a pale vertical gradient with a radial glow, a row of houses, and the product name with a
 * subtitle. The about picture is a dark diagonal gradient with houses and the name. Both use
 * drawSkyline, which measures everything in units of one fortieth of the rectangle's width, so the
 * houses scale with the picture.
 */
#include "app/ui/artwork.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tovrin {

namespace {

// A row of houses along the bottom edge.
void drawSkyline(QPainter &p, const QRectF &r, const QColor &fill)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const qreal base = r.bottom();
    // The block table spans x from 0 to 40 units (last block 36 + 4), so the houses fill the
    // width: 420 pixels gives a unit of 10.5.
    const qreal unit = r.width() / 40.0;
    struct B { qreal x, w, h; bool roof; };
    const B blocks[] = {{0, 4, 6, false},  {4.5, 3, 9, true},  {8, 5, 12, false}, {13.5, 3.5, 7, true},
                        {17.5, 6, 15, false}, {24, 3, 8, true}, {27.5, 4.5, 11, false}, {32.5, 3, 6, true},
                        {36, 4, 9.5, false}};
    for (const B &b : blocks) {
        // Each body stands on the bottom edge, b.h units tall.
        const QRectF body(r.left() + b.x * unit, base - b.h * unit, b.w * unit, b.h * unit);
        p.drawRect(body);
        if (b.roof) {
            QPainterPath roof;
            // A roof overhangs the body by 0.4 unit on each side and peaks 2.2 units above its
            // top, centred.
            roof.moveTo(body.left() - unit * 0.4, body.top());
            roof.lineTo(body.center().x(), body.top() - unit * 2.2);
            roof.lineTo(body.right() + unit * 0.4, body.top());
            roof.closeSubpath();
            p.drawPath(roof);
        }
    }
    // windows
    p.setBrush(QColor(255, 255, 255, 60));
    for (const B &b : blocks) {
        // Window rows start one unit below a body's top, come every 1.6 units and stop 1.5 units
        // above the ground. Columns come every 1.2 units, from 0.5 unit inside the left side to
        // 0.8 unit short of the right. Each window is 0.55 by 0.8 units.
        for (qreal y = base - b.h * unit + unit; y < base - unit * 1.5; y += unit * 1.6)
            for (qreal x = r.left() + b.x * unit + unit * 0.5; x < r.left() + (b.x + b.w) * unit - unit * 0.8; x += unit * 1.2)
                p.drawRect(QRectF(x, y, unit * 0.55, unit * 0.8));
    }
    p.restore();
}

} // namespace

QPixmap DefaultBackground(const QSize &size)
{
    // An empty size falls back to 1600 by 1000.
    QPixmap pm(size.isEmpty() ? QSize(1600, 1000) : size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(pm.size()));
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    sky.setColorAt(0.65, QColor(0xdc, 0xe3, 0xea));
    sky.setColorAt(1, QColor(0xc4, 0xcf, 0xd9));
    p.fillRect(r, sky);
    QRadialGradient glow(QPointF(r.width() * 0.25, r.height() * 0.3), r.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(r, glow);
    drawSkyline(p, QRectF(r.left(), r.top(), r.width(), r.height()), QColor(0x9a, 0xa9, 0xb8, 110));
    QFont f(QStringLiteral("Liberation Sans"));
    // The name's size is a ninth of the height with a floor of 28 pixels: 1000 high gives 111.
    f.setPixelSize(int(qMax<qreal>(28, r.height() / 9)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x7d, 0x8c, 0x9b, 140));
    // Both texts are right- and bottom-aligned in shrunken rectangles: the name's baseline area
    // ends 32% above the bottom, the subtitle's 28%, so the subtitle sits under the name.
    p.drawText(r.adjusted(0, 0, -r.width() * 0.04, -r.height() * 0.32), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Tovrin"));
    f.setPixelSize(int(qMax<qreal>(12, r.height() / 40)));
    f.setBold(false);
    p.setFont(f);
    p.drawText(r.adjusted(0, 0, -r.width() * 0.045, -r.height() * 0.28), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("ingatlan-bérbeadás számlázás"));
    return pm;
}

QPixmap AboutPicture(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0x1c, 0x3d, 0x5a));
    g.setColorAt(1, QColor(0x3a, 0x7c, 0xa5));
    p.fillRect(r, g);
    drawSkyline(p, r, QColor(255, 255, 255, 45));
    QFont f(QStringLiteral("Liberation Sans"));
    // The name is a quarter of the picture's height: 170 high gives 42 pixels.
    f.setPixelSize(int(r.height() / 4));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r.adjusted(r.width() * 0.06, r.height() * 0.08, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Tovrin"));
    return pm;
}

} // namespace tovrin
