/*
 * Builds the fixed list of quick-button pictures. For each name in names(), themeIcon searches the
 * Adwaita folders found by themeRoots: every size in kSizes and, within a size, the contexts of
 * kContexts in order. A name with no file there gets a drawn rounded square instead. The
 * constructor fills kButtonPictureCount slots this way, numbering drawn ones by their index, and
 * icon() reads them back by index.
 */
#include "app/ui/buttonpictures.h"
#include "app/quickbuttons.h"
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

namespace tovrin {

namespace {

// Collects every Adwaita folder under the generic data locations, in the order QStandardPaths
// searches them. The fixed system path is added only when that search finds none. An empty result
// means no theme file can be found, so every picture is drawn.
QStringList themeRoots()
{
    QStringList roots;
    const QStringList found = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons/Adwaita"),
                                                        QStandardPaths::LocateDirectory);
    for (const QString &r : found)
        roots << r;
    if (roots.isEmpty() && QFileInfo::exists(QStringLiteral("/usr/share/icons/Adwaita")))
        roots << QStringLiteral("/usr/share/icons/Adwaita");
    return roots;
}

// Subfolders tried in this order inside each size folder. The first one holding the file wins for
// that size, so a name present in two contexts takes the earlier one.
const QStringList kContexts = {QStringLiteral("legacy"), QStringLiteral("actions"), QStringLiteral("apps"),
                               QStringLiteral("places"), QStringLiteral("devices"), QStringLiteral("mimetypes"),
                               QStringLiteral("status"), QStringLiteral("categories"), QStringLiteral("emblems")};
// Each size that is found adds one pixmap to the icon, so QIcon can pick the nearest size when
// painting.
const int kSizes[] = {16, 22, 24, 32, 48, 64, 96, 256};

// A drawn picture: a coloured rounded square with a short text.
QIcon drawn(const QString &text, int seed)
{
    // Six base colours. The seed picks one by its absolute value modulo 6: seed 8 gives the third
    // colour and seed -7 the second.
    static const QColor colors[] = {QColor(0x35, 0x84, 0xe4), QColor(0x2e, 0xc2, 0x7e), QColor(0xe6, 0x61, 0x00),
                                    QColor(0x91, 0x41, 0xac), QColor(0xc0, 0x1c, 0x28), QColor(0x98, 0x6a, 0x44)};
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = colors[qAbs(seed) % 6];
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, c.lighter(130));
    g.setColorAt(1, c.darker(120));
    p.setBrush(g);
    p.setPen(QPen(c.darker(150), 1.5));
    p.drawRoundedRect(QRectF(3.5, 3.5, 41, 41), 9, 9);
    QFont f(QStringLiteral("Liberation Sans"));
    // One- and two-character texts such as "7" or "42" get 20-pixel letters. Longer ones like
    // "100" drop to 13 pixels so they fit inside the 48-pixel square.
    f.setPixelSize(text.size() > 2 ? 13 : 20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, text);
    return QIcon(pm);
}

} // namespace

// The position in this list is the picture number that icon() is asked for, since the constructor
// builds slot i from entry i. Inserting or reordering entries therefore changes which picture an
// existing number shows.
const QStringList &ButtonPictures::names()
{
    // 0..3 are the ones the default buttons use: 2 exit, 3 help.
    static const QStringList n = {
        QStringLiteral("document-new"), QStringLiteral("document-open"), QStringLiteral("application-exit"),
        QStringLiteral("help-browser"), QStringLiteral("accessories-calculator"), QStringLiteral("accessories-text-editor"),
        QStringLiteral("address-book-new"), QStringLiteral("appointment-new"), QStringLiteral("bookmark-new"),
        QStringLiteral("contact-new"), QStringLiteral("dialog-information"), QStringLiteral("dialog-password"),
        QStringLiteral("document-print"), QStringLiteral("document-print-preview"), QStringLiteral("document-properties"),
        QStringLiteral("document-save"), QStringLiteral("document-save-as"), QStringLiteral("document-send"),
        QStringLiteral("edit-copy"), QStringLiteral("edit-find"), QStringLiteral("edit-paste"), QStringLiteral("edit-delete"),
        QStringLiteral("emblem-documents"), QStringLiteral("emblem-downloads"), QStringLiteral("emblem-favorite"),
        QStringLiteral("emblem-important"), QStringLiteral("emblem-mail"), QStringLiteral("emblem-package"),
        QStringLiteral("emblem-system"), QStringLiteral("emblem-web"), QStringLiteral("folder-new"), QStringLiteral("go-home"),
        QStringLiteral("go-next"), QStringLiteral("go-previous"), QStringLiteral("go-up"), QStringLiteral("go-down"),
        QStringLiteral("insert-object"), QStringLiteral("list-add"), QStringLiteral("mail-message-new"),
        QStringLiteral("mail-send"), QStringLiteral("mail-read"), QStringLiteral("media-playback-start"),
        QStringLiteral("network-wired"), QStringLiteral("x-office-calendar"), QStringLiteral("x-office-document"),
        QStringLiteral("x-office-spreadsheet"), QStringLiteral("x-office-address-book"), QStringLiteral("preferences-system"),
        QStringLiteral("preferences-desktop"), QStringLiteral("system-users"), QStringLiteral("system-search"),
        QStringLiteral("system-run"), QStringLiteral("system-software-update"), QStringLiteral("software-update-available"),
        QStringLiteral("user-home"), QStringLiteral("user-desktop"), QStringLiteral("folder"), QStringLiteral("folder-documents"),
        QStringLiteral("folder-remote"), QStringLiteral("computer"), QStringLiteral("printer"), QStringLiteral("drive-harddisk"),
        QStringLiteral("network-server"), QStringLiteral("text-x-generic"), QStringLiteral("package-x-generic"),
        QStringLiteral("applications-office"), QStringLiteral("applications-system"), QStringLiteral("applications-utilities"),
        QStringLiteral("applications-internet"), QStringLiteral("applications-accessories"), QStringLiteral("security-high"),
        QStringLiteral("dialog-question"), QStringLiteral("dialog-warning"), QStringLiteral("edit-undo"),
        QStringLiteral("edit-redo"), QStringLiteral("edit-clear"), QStringLiteral("view-refresh"), QStringLiteral("starred"),
        QStringLiteral("system-file-manager"), QStringLiteral("mail-attachment"),
    };
    return n;
}

// Searches the roots one after another and stops at the first root that gave at least one size, so
// sizes are never mixed from two roots. With no file at all, the picture is drawn with
// fallbackText, or with the first two letters of the name upper-cased when that is empty
// ("help-browser" gives "HE"). The colour comes from the name's hash, so within a run the same
// name draws the same colour.
QIcon ButtonPictures::themeIcon(const QString &name, const QString &fallbackText)
{
    QIcon icon;
    bool any = false;
    for (const QString &root : themeRoots()) {
        for (int size : kSizes) {
            const QString dir = root + QStringLiteral("/%1x%1/").arg(size);
            for (const QString &ctx : kContexts) {
                const QString file = dir + ctx + QLatin1Char('/') + name + QStringLiteral(".png");
                if (QFileInfo::exists(file)) {
                    icon.addFile(file, QSize(size, size));
                    any = true;
                    break;
                }
            }
        }
        if (any)
            break;
    }
    if (any)
        return icon;
    const QString text = fallbackText.isEmpty() ? name.left(2).toUpper() : fallbackText;
    return drawn(text, int(qHash(name)));
}

// Fills exactly kButtonPictureCount slots. Indexes covered by names() use the theme, with the
// index as the drawn fallback text: a missing file at index 3 draws "3". Indexes past the end of
// names() are drawn with their number and coloured by the index itself.
ButtonPictures::ButtonPictures()
{
    const QStringList &n = names();
    for (int i = 0; i < kButtonPictureCount; ++i)
        m_icons << (i < n.size() ? themeIcon(n[i], QString::number(i)) : drawn(QString::number(i), i));
}

// An index outside 0..count()-1, negative included, gives a null icon rather than failing. A
// stored picture number that is out of range therefore shows no picture.
QIcon ButtonPictures::icon(int index) const
{
    if (index < 0 || index >= m_icons.size())
        return QIcon();
    return m_icons.at(index);
}

} // namespace tovrin
