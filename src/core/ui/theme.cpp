/*
 * Holds the four fixed palettes and recolours a window by walking all of its descendant widgets
 * once, choosing a palette slot and a font for each widget by its kind or object name. ApplyTheme
 * resolves the palette and styles the main tool bar when asked. It then themes each child that a
 * negative tag or a nested window does not exclude, and finally paints the window itself with slot
 * 0. ThemeOnShow runs ApplyTheme again on each Show event of its parent and reads the colour
 * setting from the session at that moment.
 */
#include "core/ui/theme.h"
#include "core/session.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

namespace tovrin {

namespace {

// The table is indexed by theme number minus one; SelectPalette depends on this order and on there
// being exactly four entries.
const ThemePalette kPalettes[4] = {
    {1, QStringLiteral("KEK"), {16504238, 11761664, 16777215, 15515517, 16352840, 16352840, 255, 15515517}},
    {2, QStringLiteral("LILA"), {15113143, 15928419, 16777215, 12028568, 10310513, 14644613, 255, 14329274}},
    {3, QStringLiteral("NARANCS"), {6993407, 4227327, 16777215, 5085670, 2841582, 4821464, 255, 5537246}},
    {4, QStringLiteral("ZOLD"), {12058551, 32768, 16777215, 8898984, 3248975, 4303187, 255, 9035948}},
};

// Keeps the hourglass up while a window is recoloured.
struct WaitCursor {
    // Qt stacks override cursors, so each restore undoes exactly the matching set.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Without autoFillBackground, a child widget does not paint its Window role and the colour would
// not show.
void fillBackground(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Base is the role of the editable or item area of edits and views, not the surrounding
// background.
void setBase(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

// Only the family changes; the size and weight stay as they are.
void setFamily(QWidget *w)
{
    QFont f = w->font();
    f.setFamily(ThemeFontFamily());
    w->setFont(f);
}

// Forces 8 pt and overwrites boldness, so a caller that wants to keep bold must pass the current
// value, as the label branch does.
void setFont8(QWidget *w, bool bold = false)
{
    QFont f = w->font();
    f.setFamily(ThemeFontFamily());
    f.setPointSize(8);
    f.setBold(bold);
    w->setFont(f);
}

// A missing property converts to false.
bool isRequired(const QWidget *w) { return w->property("required").toBool(); }

// Table views get both headers and tree views get their single header; other views get none. Both
// the Button and Window roles take slot 3.
void themeHeaders(QAbstractItemView *view, const ThemePalette &pal, bool boldTitles)
{
    QList<QHeaderView *> headers;
    if (auto *t = qobject_cast<QTableView *>(view))
        headers << t->horizontalHeader() << t->verticalHeader();
    else if (auto *tr = qobject_cast<QTreeView *>(view))
        headers << tr->header();
    for (QHeaderView *h : headers) {
        QPalette p = h->palette();
        p.setColor(QPalette::Button, pal.color(3));
        p.setColor(QPalette::Window, pal.color(3));
        h->setPalette(p);
        setFont8(h, boldTitles);
    }
}

// The class name must match exactly, so a QFrame subclass does not count here. A bare QWidget
// counts only when its object name starts with Panel.
bool isPanel(const QWidget *w)
{
    if (qobject_cast<const QGroupBox *>(w))
        return true;
    if (w->property("panel").toBool())
        return true;
    const char *cls = w->metaObject()->className();
    return qstrcmp(cls, "QFrame") == 0 || (qstrcmp(cls, "QWidget") == 0 && w->objectName().startsWith(QLatin1String("Panel")));
}

// Unknown panel names get slot 3. For example, Panel_hatter2 matches the prefix and gets slot 0,
// while PanelGomb2 is not an exact match and falls back to 3.
void themePanel(QWidget *window, QWidget *w, const ThemePalette &pal)
{
    const QString name = w->objectName();
    int slot = 3;
    if (name == QLatin1String("PanelGomb") || name.startsWith(QLatin1String("Panel_hatter")))
        slot = 0;
    else if (name == QLatin1String("DBNavPanel"))
        slot = 4;
    else if (name == QLatin1String("Panel_SzuresSav"))
        slot = 5;
    else if (name == QLatin1String("Panel_Szures"))
        slot = 7;
    fillBackground(w, pal.color(slot));
    setFamily(w);
}

// Whether w belongs to a window of its own below root (a dialog parented to root): that
// window themes itself when shown, and its header panel must not retitle root.
bool insideOtherWindow(const QWidget *w, const QWidget *root)
{
    // The walk stops at root, so root being a window does not count; a dialog parented to root is
    // a window of its own and makes the result true.
    for (const QWidget *p = w; p && p != root; p = p->parentWidget())
        if (p->isWindow())
            return true;
    return false;
}

// The header panel shows the window's title in large type.
void themeHeaderPanel(QWidget *window, QWidget *w, const ThemePalette &pal)
{
    fillBackground(w, pal.color(0));
    QFont f = w->font();
    f.setFamily(ThemeFontFamily());
    f.setPointSize(16);
    w->setFont(f);
    // Only a QLabel with text retitles the window; a PanelFej of another class leaves the title
    // unchanged.
    if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
        window->setWindowTitle(label->text());
    // The header is forced visible even if it was hidden.
    w->setVisible(true);
}

void themeMainWindow(QWidget *window, const ThemePalette &pal)
{
    // Only the tool bar named ToolBar1 gets the gradient stylesheet, with %1 and %2 replaced by
    // the #rrggbb names of slots 0 and 1.
    if (auto *bar = window->findChild<QToolBar *>(QStringLiteral("ToolBar1"))) {
        bar->setStyleSheet(QStringLiteral(
            "QToolBar#ToolBar1 { border: none; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 %1, stop:1 %2); }"
            "QToolBar#ToolBar1 QToolButton { color: black; border: 1px solid transparent; border-radius: 3px; padding: 1px 4px; }"
            "QToolBar#ToolBar1 QToolButton::menu-indicator { image: none; width: 0px; }"
            "QToolBar#ToolBar1 QToolButton:hover { background: %1; border-color: %2; }"
            "QToolBar#ToolBar1 QToolButton:pressed { background: %2; color: white; }")
                               .arg(pal.color(0).name(), pal.color(1).name()));
    }
}

} // namespace

// std::array::at throws std::out_of_range for a slot outside 0..7.
QColor ThemePalette::color(int slot) const { return ColorFromBgr(colors.at(static_cast<size_t>(slot))); }

QColor ColorFromBgr(int bgr)
{
    // The low byte is red, the next byte green and the third byte blue. For example, 0x0000FF
    // gives red 255, green 0, blue 0, and 0xFF0000 gives pure blue. The top byte is ignored.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

const ThemePalette &SelectPalette(int number)
{
    // For example, 0 or 7 yields theme 1.
    if (number < 1 || number > 4)
        number = 1;
    return kPalettes[number - 1];
}

std::optional<ThemePalette> SelectPalette(const QString &name)
{
    // Returns a copy, while the numbered overload returns a reference into the table.
    for (const ThemePalette &p : kPalettes)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}

QColor RequiredFieldColor() { return ColorFromBgr(0xFFFFC4); }

QString ThemeFontFamily() { return QStringLiteral("Liberation Sans"); }

QFont ThemeFont(int pointSize, bool bold)
{
    QFont f(ThemeFontFamily(), pointSize);
    f.setBold(bold);
    return f;
}

void ApplyTheme(QWidget *window, const Session &session) { ApplyTheme(window, session.colorMain); }

void ApplyTheme(QWidget *window, int colorMain)
{
    if (!window)
        return;
    const ThemePalette &pal = SelectPalette(colorMain);
    WaitCursor wait;
    // The flag is read once per call, so setting it later takes effect only on the next
    // ApplyTheme.
    const bool mainWindow = window->property("tovrinMainWindow").toBool();
    if (mainWindow)
        themeMainWindow(window, pal);

    // The list is taken up front and includes every descendant, including those inside nested
    // windows, which the next check skips.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // An untagged widget reads as 0 and is themed; only negative tags are excluded.
        if (TagOf(w) < 0 || insideOtherWindow(w, window))
            continue;
        // Branch order matters: the name check comes first, so a PanelFej of any class is themed
        // as the header. Each widget then takes only the first branch whose type matches.
        if (w->objectName() == QLatin1String("PanelFej")) {
            themeHeaderPanel(window, w, pal);
        } else if (auto *sb = qobject_cast<QStatusBar *>(w)) {
            fillBackground(sb, pal.color(3));
            setFamily(sb);
        } else if (auto *tb = qobject_cast<QToolBar *>(w)) {
            // On the main window, ToolBar1 keeps its stylesheet gradient instead of a flat fill.
            if (!(mainWindow && tb->objectName() == QLatin1String("ToolBar1")))
                fillBackground(tb, pal.color(4));
        } else if (auto *tv = qobject_cast<QTableView *>(w)) {
            setBase(tv, pal.color(2));
            setFont8(tv);
            themeHeaders(tv, pal, true);
        } else if (auto *tr = qobject_cast<QTreeView *>(w)) {
            setBase(tr, pal.color(2));
            themeHeaders(tr, pal, true);
        } else if (auto *lv = qobject_cast<QListView *>(w)) {
            setBase(lv, pal.color(2));
            setFont8(lv);
        } else if (auto *gv = qobject_cast<QGraphicsView *>(w)) {
            gv->setBackgroundBrush(pal.color(2));
        } else if (auto *mdi = qobject_cast<QMdiArea *>(w)) {
            mdi->setBackground(pal.color(1));
        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
                   || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QTextEdit *>(w)
                   || qobject_cast<QPlainTextEdit *>(w)) {
            // An edit whose required flag is false keeps whatever Base colour it already has.
            if (isRequired(w))
                setBase(w, RequiredFieldColor());
            setFont8(w);
        } else if (qobject_cast<QLabel *>(w)) {
            // Labels move to 8 pt but keep their own boldness.
            setFont8(w, w->font().bold());
        } else if (qobject_cast<QAbstractButton *>(w)) {
            setFamily(w);
        } else if (qobject_cast<QHeaderView *>(w)) {
            // themed with its view
        } else if (isPanel(w)) {
            themePanel(window, w, pal);
        }
    }
    // The window itself is painted last, with slot 0.
    fillBackground(window, pal.color(0));
}

namespace {
class ThemeOnShow : public QObject {
public:
    // Parented to the window, so it is deleted with it. It keeps a reference to the session rather
    // than a copy of the colour, which is how a changed setting is picked up.
    ThemeOnShow(QWidget *window, const Session &session) : QObject(window), m_session(session) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only Show events of the parent apply. Returning false lets every event continue to the
        // window.
        if (event->type() == QEvent::Show && watched == parent())
            ApplyTheme(static_cast<QWidget *>(watched), m_session.colorMain);
        return false;
    }
private:
    const Session &m_session;
};
} // namespace

void InstallThemeOnShow(QWidget *window, const Session &session)
{
    // Each call adds another filter, so each showing themes the window once per installed filter.
    window->installEventFilter(new ThemeOnShow(window, session));
}

// A null widget or a missing property yields 0.
int TagOf(const QWidget *w) { return w ? w->property("tag").toInt() : 0; }
void SetTag(QWidget *w, int tag) { w->setProperty("tag", tag); }
void SetRequired(QWidget *w, bool required) { w->setProperty("required", required); }

} // namespace tovrin
