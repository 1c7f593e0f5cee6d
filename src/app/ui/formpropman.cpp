/*
 * Main window of the shell. The constructor builds the menu tool bar and quick-button bar from
 * MainMenuItems, the MDI background with its right-hand overlay, and the status bar, then
 * registers in m_dispatch the items the shell serves itself. Menu actions and quick buttons both
 * go through runMenuItemChecked, which runs the registered handler or reports the item as not yet
 * available. Dialogs are created on first use and kept. Startup runs in a fixed order: the first
 * show logs the start and arms a short timer that opens the login; completeLogin then loads the
 * user's setup, quick buttons, theme and menu rights, and a first login that does not succeed ends
 * the program.
 */
#include "app/ui/formpropman.h"
#include "app/company.h"
#include "app/menudef.h"
#include "app/runprogram.h"
#include "app/signedupdate.h"
#include "app/users.h"
#include "app/version.h"
#include "app/ui/aboutbox.h"
#include "app/ui/alapform.h"
#include "app/ui/artwork.h"
#include "app/ui/bmform.h"
#include "app/ui/buttonpictures.h"
#include "app/ui/downloadform.h"
#include "app/ui/loginform.h"
#include "app/ui/loglistaform.h"
#include "app/ui/menumanagerform.h"
#include "app/ui/nyitform.h"
#include "app/ui/passwdform.h"
#include "app/ui/vallalatform.h"
#include "app/ui/verzioform.h"
#include "core/maintable.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "core/ui/theme.h"
#include "core/workdir.h"
#include "db/changelog.h"
#include "db/setup.h"
#include "db/tdmdata.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Pictures of the top-level items on the main tool bar.
QString topLevelIcon(const QString &name)
{
    // Names not in the table, such as any new top-level menu, fall back to the "folder" picture.
    static const QHash<QString, QString> icons = {
        {QStringLiteral("Fjl1"), QStringLiteral("system-file-manager")},
        {QStringLiteral("Trzsek2"), QStringLiteral("x-office-address-book")},
        {QStringLiteral("Forgalom1"), QStringLiteral("x-office-spreadsheet")},
        {QStringLiteral("Szmlanyilvntarts1"), QStringLiteral("accessories-calculator")},
        {QStringLiteral("Nyomtatvny1"), QStringLiteral("document-print")},
        {QStringLiteral("Segtsg1"), QStringLiteral("help-browser")},
    };
    return icons.value(name, QStringLiteral("folder"));
}

// Pictures of the items the shell itself serves (items without one get their quick-button picture).
QString itemIcon(const QString &name)
{
    // Unknown names give an empty string. buildMenu then leaves the action without an icon, and
    // LoadQuickButtons may later give it the picture of its quick button.
    static const QHash<QString, QString> icons = {
        {QStringLiteral("Alapadatok1"), QStringLiteral("preferences-system")},
        {QStringLiteral("vvlts1"), QStringLiteral("x-office-calendar")},
        {QStringLiteral("Mentestreszabsa1"), QStringLiteral("preferences-desktop")},
        {QStringLiteral("Gyorsindtgomboktestreszabsa1"), QStringLiteral("emblem-system")},
        {QStringLiteral("LogItem"), QStringLiteral("system-users")},
        {QStringLiteral("Jelsz1"), QStringLiteral("dialog-password")},
        {QStringLiteral("Kilps1"), QStringLiteral("application-exit")},
        {QStringLiteral("Verzilers1"), QStringLiteral("text-x-generic")},
        {QStringLiteral("Loglistzs1"), QStringLiteral("edit-find")},
        {QStringLiteral("Internetestvsegtsgkrseideiglenestvelrsbiztostsa1"), QStringLiteral("applications-internet")},
        {QStringLiteral("Programfrisstsinternetenkeresztl1"), QStringLiteral("system-software-update")},
        {QStringLiteral("Nvjegy1"), QStringLiteral("dialog-information")},
        {QStringLiteral("Segtsgaprogramhasznlathoz1"), QStringLiteral("help-browser")},
        {QStringLiteral("Vllalattrzs1"), QStringLiteral("network-server")},
    };
    return icons.value(name);
}

// The background: the picture stretched over the client area.
class BackgroundArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    void setPicture(const QPixmap &pm)
    {
        m_picture = pm;
        viewport()->update();
    }
    void setFill(const QColor &c)
    {
        m_fill = c;
        viewport()->update();
    }

protected:
    // A valid fill colour takes precedence over the picture. completeLogin sets a grey fill while
    // it loads, then clears it with an invalid QColor so the picture shows again. With neither
    // set, nothing is painted.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        if (m_fill.isValid())
            p.fillRect(viewport()->rect(), m_fill);
        else if (!m_picture.isNull())
            p.drawPixmap(viewport()->rect(), m_picture);
        Q_UNUSED(event);
    }

private:
    QPixmap m_picture;
    QColor m_fill;
};

// The static_cast is only valid because buildCentral creates m_mdi as a BackgroundArea.
BackgroundArea *area(QMdiArea *m) { return static_cast<BackgroundArea *>(m); }

} // namespace

// The settings are read before any building, and m_rights receives a lambda so the connection is
// asked for only when rights are queried. m_terminate exits the event loop by default, but the
// member can be replaced. buildMenu runs BuildQuickButtonBar while m_quickButtons is still empty,
// so the quick bar starts empty.
TFormPropMan::TFormPropMan(Session &session, TDMData &data, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_data(data), m_rights([&data] { return data.ZConnection(); }),
      m_pictures(std::make_unique<ButtonPictures>())
{
    setObjectName(QStringLiteral("FormPropMan"));
    setProperty("tovrinMainWindow", true);
    setWindowTitle(ApplicationTitle());
    setWindowIcon(ButtonPictures::themeIcon(QStringLiteral("user-home")));
    m_settings = ReadTovrinSettings(m_session.programDir);
    m_terminate = [] { QCoreApplication::exit(0); };

    m_defaultBackground = DefaultBackground(QSize(1600, 1000));
    buildMenu();
    buildCentral();
    buildStatusBar();
    registerOwnItems();

    // Started by firstShow, so the login opens 100 ms after the window has first appeared rather
    // than before it is visible.
    m_startTimer.setSingleShot(true);
    m_startTimer.setInterval(100);
    connect(&m_startTimer, &QTimer::timeout, this, &TFormPropMan::startTimerFired);
    // The notice timer: first run after a second, then every 30 seconds.
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(1000);
    connect(&m_noticeTimer, &QTimer::timeout, this, &TFormPropMan::noticeTimerFired);
    // Unlike the start timer, this one runs from construction, so the first notice check may
    // happen even before the window is shown.
    m_noticeTimer.start();
    m_session.userId = QStringLiteral("-");
    resize(1280, 800);
}

TFormPropMan::~TFormPropMan() = default;

// ------------------------------------------------------------------ building

void TFormPropMan::buildMenu()
{
    m_toolBar = new QToolBar(QStringLiteral("Menü"), this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // Each parent must come before its children in MainMenuItems, because m_menus.value(d.parent)
    // has to find an already-built menu.
    for (const MenuItemDef &d : MainMenuItems()) {
        QAction *action = nullptr;
        if (IsSubmenu(d.name)) {
            auto *menu = new QMenu(d.caption, this);
            menu->setObjectName(d.name);
            menu->setToolTipsVisible(true);
            m_menus.insert(d.name, menu);
            action = menu->menuAction();
            // Top-level submenus become instant-popup tool buttons. The widget action on the bar
            // is named name + "_bar", which is how ApplyMenuVisibility finds it to hide it.
            if (d.parent.isEmpty()) {
                auto *button = new QToolButton(m_toolBar);
                button->setObjectName(QStringLiteral("ToolButton_") + d.name);
                button->setDefaultAction(action);
                button->setPopupMode(QToolButton::InstantPopup);
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                button->setMinimumSize(55, 54);
                button->setFocusPolicy(Qt::NoFocus);
                button->setMaximumHeight(54);
                action->setIcon(ButtonPictures::themeIcon(topLevelIcon(d.name)));
                m_toolBar->addWidget(button)->setObjectName(d.name + QStringLiteral("_bar"));
            } else {
                m_menus.value(d.parent)->addMenu(menu);
            }
        } else if (d.isSeparator()) {
            action = m_menus.value(d.parent)->addSeparator();
        } else {
            action = m_menus.value(d.parent)->addAction(d.caption);
            const QString name = d.name;
            connect(action, &QAction::triggered, this, [this, name] { runMenuItem(name); });
            // The action is also added to the main window with an application-wide context, so its
            // shortcut fires while the menu is closed.
            if (!d.shortcut.isEmpty()) {
                action->setShortcut(QKeySequence(d.shortcut));
                action->setShortcutContext(Qt::ApplicationShortcut);
                addAction(action);
            }
            if (const QString icon = itemIcon(d.name); !icon.isEmpty())
                action->setIcon(ButtonPictures::themeIcon(icon));
        }
        // Every entry (submenu, separator or item) is recorded in m_actions under its name.
        // isMenuItemAvailable and ApplyMenuVisibility look items up only there.
        action->setObjectName(d.name);
        m_actions.insert(d.name, action);
    }
    // The quick-button band sits under the menu bar.
    addToolBarBreak(Qt::TopToolBarArea);
    m_quickBar = new QToolBar(QStringLiteral("Gyorsindító gombok"), this);
    m_quickBar->setObjectName(QStringLiteral("ToolBar_gyors"));
    SetTag(m_quickBar, -1);   // transparent over the band: the theme does not paint it
    addToolBar(Qt::TopToolBarArea, m_quickBar);
    BuildQuickButtonBar();
}

void TFormPropMan::buildCentral()
{
    auto *central = new QWidget(this);
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    m_mdi = new BackgroundArea(central);
    m_mdi->setObjectName(QStringLiteral("Image_background"));
    SetTag(m_mdi, -1);
    grid->addWidget(m_mdi, 0, 0);

    // The database name, the notice board and the remote-help button lie on the background,
    // under any child window.
    auto *overlay = new QWidget(m_mdi->viewport());
    m_overlay = overlay;
    m_mdi->viewport()->installEventFilter(this);
    overlay->setObjectName(QStringLiteral("Panel_jobb"));
    SetTag(overlay, -1);
    auto *col = new QVBoxLayout(overlay);
    col->setContentsMargins(10, 8, 14, 10);
    col->setSpacing(6);
    m_dbLabel = new QLabel(overlay);
    m_dbLabel->setObjectName(QStringLiteral("Label_adatbazis"));
    m_dbLabel->setAlignment(Qt::AlignRight);
    QFont f = ThemeFont(14, true);
    m_dbLabel->setFont(f);
    SetTag(m_dbLabel, -1);
    m_dbLabel->setStyleSheet(QStringLiteral("color: #44505c;"));
    col->addWidget(m_dbLabel, 0, Qt::AlignRight);

    m_noticeBoard = new QFrame(overlay);
    m_noticeBoard->setObjectName(QStringLiteral("Panel_uzenettabla"));
    m_noticeBoard->setFrameShape(QFrame::StyledPanel);
    m_noticeBoard->setFixedWidth(330);
    auto *board = new QVBoxLayout(m_noticeBoard);
    board->setContentsMargins(8, 6, 8, 8);
    board->setSpacing(5);
    auto *title = new QLabel(QStringLiteral("Üzenet tábla"), m_noticeBoard);
    title->setObjectName(QStringLiteral("Label_uzenettabla"));
    title->setFont(ThemeFont(11, true));
    board->addWidget(title);
    m_noNotice = new QLabel(QStringLiteral("Nincs figyelmeztetés."), m_noticeBoard);
    m_noNotice->setObjectName(QStringLiteral("Label_nincs_uzenet"));
    board->addWidget(m_noNotice);
    // One hidden panel per notice kind. refreshNotices shows a panel only when its count is above
    // zero. Information gets the information picture and every other kind the warning picture.
    for (int i = 0; i < kNoticeCount; ++i) {
        const NoticeDef &def = NoticeDefs()[size_t(i)];
        auto *panel = new QFrame(m_noticeBoard);
        panel->setObjectName(def.panelName);
        auto *pl = new QHBoxLayout(panel);
        pl->setContentsMargins(2, 2, 2, 2);
        auto *button = new QPushButton(ButtonPictures::themeIcon(i == int(NoticeKind::Information) ? QStringLiteral("dialog-information")
                                                                                                   : QStringLiteral("dialog-warning")),
                                       def.caption, panel);
        button->setObjectName(QStringLiteral("Button_") + def.panelName);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 4px 6px; font-weight: bold; }"));
        const NoticeKind kind = def.kind;
        connect(button, &QPushButton::clicked, this, [this, kind] { noticeClicked(kind); });
        pl->addWidget(button);
        panel->setVisible(false);
        m_noticePanels[i] = panel;
        m_noticeButtons[i] = button;
        board->addWidget(panel);
    }
    col->addWidget(m_noticeBoard, 0, Qt::AlignRight);

    auto *panel1 = new QFrame(overlay);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *p1 = new QHBoxLayout(panel1);
    p1->setContentsMargins(4, 4, 4, 4);
    auto *help = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("applications-internet")),
                                 QStringLiteral("Távsegítség kérése"), panel1);
    help->setObjectName(QStringLiteral("Button_tavsegitseg"));
    help->setIconSize(QSize(24, 24));
    connect(help, &QPushButton::clicked, this, &TFormPropMan::remoteHelp);
    p1->addWidget(help);
    // The stretch pushes the remote-help panel to the bottom, below the notice board.
    col->addStretch(1);
    col->addWidget(panel1, 0, Qt::AlignRight);
    overlay->setFixedWidth(360);
    setCentralWidget(central);
    setBackground(m_defaultBackground);
}

void TFormPropMan::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // Panels 0 and 1 are fixed at 196 and 96 pixels; the last one, with width 0, takes the
    // remaining space with stretch 1.
    const int widths[3] = {200, 100, 0};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_status[i]->setFrameShape(QFrame::NoFrame);
        if (widths[i] > 0)
            m_status[i]->setFixedWidth(widths[i] - 4);
        // The labels and the bar itself are filtered so that a left click anywhere on the bar
        // reaches statusBarClicked.
        m_status[i]->installEventFilter(this);
        bar->addWidget(m_status[i], widths[i] > 0 ? 0 : 1);
    }
    bar->installEventFilter(this);
    setStatusText(0, QStringLiteral("Felhasználó: -"));
}

void TFormPropMan::registerOwnItems()
{
    MenuDispatch &d = m_dispatch;
    d.set(QStringLiteral("Alapadatok1"), [this] {
        alapForm().load();
        alapForm().exec();
    });
    d.set(QStringLiteral("vvlts1"), [this] { yearChange(); });
    // prepare runs on every opening, so the dialog reflects the current state each time rather
    // than what it showed when first created.
    d.set(QStringLiteral("Mentestreszabsa1"), [this] {
        menuManagerForm().prepare();
        ShowFullSized(&menuManagerForm());
    });
    d.set(QStringLiteral("Gyorsindtgomboktestreszabsa1"), [this] {
        bmForm().prepare();
        ShowFullSized(&bmForm());
    });
    d.set(QStringLiteral("LogItem"), [this] { openLogin(); });
    d.set(QStringLiteral("Jelsz1"), [this] {
        if (passwdForm().prepare())
            passwdForm().exec();
    });
    d.set(QStringLiteral("Kilps1"), [this] { close(); });
    d.set(QStringLiteral("Vllalattrzs1"), [this] {
        vallalatForm().open();
        vallalatForm().exec();
    });
    d.set(QStringLiteral("Segtsgaprogramhasznlathoz1"), nullptr);   // no action
    d.set(QStringLiteral("nteszt1"), nullptr);                      // no action
    d.set(QStringLiteral("Verzilers1"), [this] { showVersionHistory(); });
    d.set(QStringLiteral("Loglistzs1"), [this] {
        // OpenChild calls this factory only when no log list window is open; otherwise it brings
        // the existing one forward.
        OpenChild(TLogListaForm::kName, [this]() -> QWidget * {
            auto *w = new TLogListaForm(dialogContext());
            w->open();
            return w;
        });
    });
    d.set(QStringLiteral("Internetestvsegtsgkrseideiglenestvelrsbiztostsa1"), [this] { remoteHelp(); });
    d.set(QStringLiteral("Programfrisstsinternetenkeresztl1"), [this] { programUpdate(); });
    d.set(QStringLiteral("Nvjegy1"), [this] { showAbout(); });
}

// ------------------------------------------------------------------ lazy windows

template <typename T, typename... Args>
T &TFormPropMan::lazy(std::unique_ptr<T> &slot, Args &&...args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

TProgress_Form &TFormPropMan::progressForm() { return lazy(m_progress, this); }
TLoginForm &TFormPropMan::loginForm() { return lazy(m_login, *this); }
TPasswdForm &TFormPropMan::passwdForm() { return lazy(m_passwd, *this); }
TAboutBox &TFormPropMan::aboutBox() { return lazy(m_about, this); }
TVerzioForm &TFormPropMan::verzioForm() { return lazy(m_verzio, this); }
TForm_D &TFormPropMan::downloadForm() { return lazy(m_download, this); }
TVallalatForm &TFormPropMan::vallalatForm() { return lazy(m_vallalat, dialogContext()); }
TAlapForm &TFormPropMan::alapForm() { return lazy(m_alap, dialogContext()); }
TNyit_Form &TFormPropMan::nyitForm() { return lazy(m_nyit, dialogContext()); }
TElszamolasi_idoszakForm &TFormPropMan::elszamolasiIdoszakForm() { return lazy(m_elszIdoszak, dialogContext()); }
TMenuManagerForm &TFormPropMan::menuManagerForm() { return lazy(m_menuManager, *this); }
TBMForm &TFormPropMan::bmForm() { return lazy(m_bm, *this); }

// Must equal the number of step calls in preloadWindows (twelve), presumably so a caller can size
// a progress display.
int TFormPropMan::preloadWindowCount() { return 12; }

void TFormPropMan::preloadWindows(const std::function<void(const QString &)> &step)
{
    // The step callback may be empty; each window is created before its step is reported.
    auto s = [&](const QString &text) {
        if (step)
            step(text);
    };
    progressForm();
    s(QStringLiteral("Folyamatjelző"));
    loginForm();
    s(QStringLiteral("Bejelentkezés"));
    passwdForm();
    s(QStringLiteral("Jelszó módosítás"));
    aboutBox();
    s(QStringLiteral("Névjegy"));
    verzioForm();
    s(QStringLiteral("Verzió információ"));
    downloadForm();
    s(QStringLiteral("Letöltés"));
    vallalatForm();
    s(QStringLiteral("Vállalat törzs"));
    alapForm();
    s(QStringLiteral("Alap beállítások"));
    nyitForm();
    s(QStringLiteral("Év váltás"));
    elszamolasiIdoszakForm();
    s(QStringLiteral("Elszámolási időszak"));
    menuManagerForm();
    s(QStringLiteral("Menü testreszabása"));
    bmForm();
    s(QStringLiteral("Gyorsindító gombok"));
}

// ------------------------------------------------------------------ child windows

QWidget *TFormPropMan::findChildWindow(const QString &name) const
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub->widget();
    return nullptr;
}

QWidget *TFormPropMan::OpenChild(const QString &name, const std::function<QWidget *()> &create)
{
    // Windows are matched by the objectName that OpenChild itself gives them. An existing one is
    // activated and returned without calling create.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (sub->widget() && sub->widget()->objectName() == name) {
            m_mdi->setActiveSubWindow(sub);
            sub->raise();
            return sub->widget();
        }
    }
    // Updates stay off while the window is built. The null return path turns them back on as well,
    // so the main window never stays frozen.
    setUpdatesEnabled(false);
    QWidget *w = create();
    if (!w) {
        setUpdatesEnabled(true);
        return nullptr;
    }
    w->setObjectName(name);
    // Both the widget and its subwindow are deleted on close. The name then disappears from the
    // list, and the next call creates a fresh window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    // The window keeps its own size but never exceeds the viewport: 1000×900 in a 900×600 viewport
    // opens at 900×600.
    sub->resize(w->size().boundedTo(m_mdi->viewport()->size()));
    if (m_session.config.AllMaximalized == QLatin1String("Igen"))
        sub->showMaximized();
    else
        sub->show();
    setUpdatesEnabled(true);
    return w;
}

void TFormPropMan::CloseAllChildren()
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        sub->close();
}

// Gives the window the main window's geometry. A dialog runs modally and its exec result is
// returned; any other widget is shown and 0 is returned.
int TFormPropMan::ShowFullSized(QWidget *window)
{
    window->setGeometry(geometry());
    if (auto *dialog = qobject_cast<QDialog *>(window))
        return dialog->exec();
    window->show();
    return 0;
}

// ------------------------------------------------------------------ menu

bool TFormPropMan::isMenuItemAvailable(const QString &name) const
{
    // Walks from the item up through its parents. Every level needs an action that is both visible
    // and enabled, so an item under a hidden submenu counts as unavailable. For an unknown name
    // the loop never runs, and the final check returns false.
    for (const MenuItemDef *d = FindMenuItem(name); d; d = d->parent.isEmpty() ? nullptr : FindMenuItem(d->parent)) {
        const QAction *a = m_actions.value(d->name);
        if (!a || !a->isVisible() || !a->isEnabled())
            return false;
    }
    return FindMenuItem(name) != nullptr;
}

void TFormPropMan::runMenuItem(const QString &name)
{
    runMenuItemChecked(name, false);
}

// Returns false only when availability was asked for and is missing. An item with no handler still
// counts as handled: the user is told it is not yet available.
bool TFormPropMan::runMenuItemChecked(const QString &name, bool onlyWhenAvailable)
{
    if (onlyWhenAvailable && !isMenuItemAvailable(name))
        return false;
    if (m_dispatch.run(name))
        return true;
    const MenuItemDef *d = FindMenuItem(name);
    ShowNotYetAvailable(this, d ? d->caption : name);
    return true;
}

// The progress bar advances once per top-level item. m_rights.reset drops earlier answers, so
// rights are read again for the current user. Entries whose plain caption is empty are not queried
// and keep their current state.
bool TFormPropMan::ApplyMenuVisibility()
{
    TProgress_Form &progress = progressForm();
    const QList<const MenuItemDef *> top = MenuChildren(QString());
    progress.Label_Fejresz()->setText(QStringLiteral("Menüstruktúra betöltése folyamatban ..."));
    progress.DuckInit(int(top.size()));
    progress.show();
    m_rights.reset();
    int step = 0;
    bool failed = false;
    QHash<QString, bool> visible;
    for (const MenuItemDef &d : MainMenuItems()) {
        if (PlainCaption(d.caption).isEmpty())
            continue;
        if (d.parent.isEmpty())
            progress.DuckRepaint(++step);
        const auto v = m_rights.GetMenuVisible(m_session.userId, d.name);
        // The first failed query aborts the loop before any action is touched, so the menus keep
        // their previous visibility.
        if (!v) {
            failed = true;
            break;
        }
        // An item is shown when its right is 0 or more. The file menu and the exit item are always
        // shown, so the user can always leave the program.
        visible.insert(d.name, v.value() >= 0 || d.name == kMenuFile || d.name == kMenuExit);
    }
    if (failed) {
        progress.hide();
        ShowMessage(this, DialogCaption(), QStringLiteral("Menü betöltés megszakadt!"), QMessageBox::Warning);
        return false;
    }
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        if (QAction *a = m_actions.value(it.key())) {
            a->setVisible(it.value());
            a->setEnabled(it.value());
        }
        if (QAction *barAction = m_toolBar->findChild<QAction *>(it.key() + QStringLiteral("_bar")))
            barAction->setVisible(it.value());
    }
    progress.hide();
    // Quick buttons follow the rights of their items.
    BuildQuickButtonBar();
    return true;
}

// ------------------------------------------------------------------ quick buttons

void TFormPropMan::LoadQuickButtons()
{
    // When loading fails, the default buttons are used and the menu actions keep their pictures.
    // Otherwise ResolveQuickButtons is given a test of which item names have actions, and each
    // bound action gets its button's picture.
    const auto rows = LoadQuickButtonRows(m_data.ZConnection(), m_session.userId);
    if (!rows) {
        ShowMessage(this, DialogCaption(), QStringLiteral("Gyorsindító gombok betöltése megszakadt!"), QMessageBox::Warning);
        m_quickButtons = DefaultQuickButtons();
        return;
    }
    m_quickButtons = ResolveQuickButtons(rows.value(), [this](const QString &item) { return m_actions.contains(item); });
    for (const QuickButton &b : std::as_const(m_quickButtons))
        if (!b.menuItem.isEmpty())
            if (QAction *a = m_actions.value(b.menuItem))
                a->setIcon(m_pictures->icon(b.iconno));
}

void TFormPropMan::BuildQuickButtonBar()
{
    // The bar is cleared and rebuilt from m_quickButtons on every call, so this method can be
    // called repeatedly.
    m_quickBar->clear();
    m_quickBar->setMovable(false);
    m_quickBar->setFloatable(false);
    m_quickBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_quickBar->setIconSize(QSize(32, 32));
    m_quickBar->setMinimumHeight(69);
    m_quickBar->setMaximumHeight(69);
    for (const QuickButton &b : std::as_const(m_quickButtons)) {
        // A separator is drawn as a 5-pixel gap followed by a bar separator.
        if (b.isSeparator()) {
            auto *gap = new QWidget(m_quickBar);
            gap->setFixedWidth(5);
            m_quickBar->addWidget(gap);
            m_quickBar->addSeparator();
            continue;
        }
        auto *button = new QToolButton(m_quickBar);
        button->setFocusPolicy(Qt::NoFocus);
        button->setText(b.caption);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(64);
        button->setAutoRaise(true);
        if (!b.menuItem.isEmpty()) {
            button->setObjectName(QStringLiteral("QuickButton_") + b.menuItem);
            button->setIcon(m_pictures->icon(b.iconno));
            if (const MenuItemDef *d = FindMenuItem(b.menuItem))
                button->setToolTip(PlainCaption(d->caption));
            // Before login every bound button is enabled. After login a button is enabled only
            // while its item is available.
            button->setEnabled(!m_loggedIn || isMenuItemAvailable(b.menuItem));
            const QString item = b.menuItem;
            // Availability is checked again at click time, so a button whose item was hidden since
            // the bar was built does nothing.
            connect(button, &QToolButton::clicked, this, [this, item] { runMenuItemChecked(item, true); });
        }
        m_quickBar->addWidget(button);
    }
}

// ------------------------------------------------------------------ showing, timers

void TFormPropMan::showEvent(QShowEvent *event)
{
    // firstShow runs only on the first show; later hide and show cycles skip it.
    QMainWindow::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        firstShow();
    }
}

void TFormPropMan::firstShow()
{
    (void)AddLogItem(m_data, QStringLiteral("PROGRAM INDÍTÁS"), QStringLiteral("Tovrin 2006 V") + GetVersionText());
    applyToolBarColor();
    // The quick buttons are normally still empty here, because they are loaded only at login. The
    // defaults fill the bar until then.
    if (m_quickButtons.isEmpty()) {
        m_quickButtons = DefaultQuickButtons();
        BuildQuickButtonBar();
    }
    setWindowTitle(QStringLiteral("Tovrin 2006 V") + GetVersionText());
    setStatusText(1, QStringLiteral(" ÉV: ") + QString::number(m_session.openYear));
    m_startTimer.start();
}

void TFormPropMan::applyToolBarColor()
{
    // A ColorBack of 0 means not set, and the built-in colour is used. The value is read as BGR by
    // ColorFromBgr.
    const QColor back = ColorFromBgr(m_session.config.ColorBack ? m_session.config.ColorBack : 13429503);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { background: %1; border: none; }"
                                            "QToolBar#ToolBar1 QToolButton { padding: 1px 4px; }"
                                            "QToolBar#ToolBar1 QToolButton::menu-indicator { image: none; width: 0px; }")
                                 .arg(back.name()));
}

void TFormPropMan::startTimerFired()
{
    m_startTimer.stop();
    // The year start is always 1 January of the open year, e.g. 2024 gives 2024-01-01.
    m_session.openYearStart = QDate(m_session.openYear, 1, 1);
    m_dbLabel->setText(m_session.config.Database);
    // Company defaults are applied only when a connection exists, and their result is ignored. The
    // login opens either way.
    if (m_data.connected())
        (void)ApplyCompanyDefaults(m_data.ZConnection(), QDate::currentDate().year(), m_settings.defaultSubmitterCode);
    openLogin();
}

// The interval tells the first firing from later ones. At 1 s it refreshes notices, reads the
// slide list and shows slide 0. Each 30 s firing after that first advances the slide and then
// refreshes. With slides a, b and c, a shows at 1 s, b at 31 s, c at 61 s, and a again at 91 s.
void TFormPropMan::noticeTimerFired()
{
    m_noticeTimer.stop();
    if (m_noticeTimer.interval() == 30000)
        nextSlide();
    refreshNotices();
    if (m_noticeTimer.interval() == 1000) {
        m_slides.clear();
        const QDir dir(slideFolder());
        // The order the file system gives; the name filter ignores letter case.
        m_slides = dir.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::NoSort);
        m_slideIndex = 0;
        nextSlide();
    }
    m_noticeTimer.setInterval(30000);
    m_noticeTimer.start();
}

QString TFormPropMan::slideFolder() const { return m_session.programDir + QStringLiteral("images/slide/"); }

// Does nothing when the list is empty. A file that has vanished resets the index to 0 without
// showing anything. A file that fails to load is skipped, but the index still advances, wrapping
// modulo the list size.
void TFormPropMan::nextSlide()
{
    if (m_slides.isEmpty() || m_slideIndex < 0 || m_slideIndex >= m_slides.size())
        return;
    const QString path = slideFolder() + m_slides.at(m_slideIndex);
    if (!QFileInfo::exists(path)) {
        m_slideIndex = 0;
        return;
    }
    QPixmap pm;
    if (pm.load(path))
        setBackground(pm);
    m_slideIndex = (m_slideIndex + 1) % int(m_slides.size());
}

void TFormPropMan::setBackground(const QPixmap &pm)
{
    m_background = pm;
    area(m_mdi)->setPicture(pm);
}

// When a count is unavailable, that panel keeps its previous state. isHidden is used rather than
// isVisible because isVisible is false for every panel while the window itself is not yet shown.
void TFormPropMan::refreshNotices()
{
    bool any = false;
    for (int i = 0; i < kNoticeCount; ++i) {
        const std::optional<int> n = CountNotice(m_data, NoticeKind(i));
        if (n)
            m_noticePanels[i]->setVisible(*n > 0);
        any = any || !m_noticePanels[i]->isHidden();
    }
    m_noNotice->setVisible(!any);
}

bool TFormPropMan::noticeVisible(NoticeKind kind) const { return !m_noticePanels[int(kind)]->isHidden(); }
QPushButton *TFormPropMan::noticeButton(NoticeKind kind) const { return m_noticeButtons[int(kind)]; }

// Overdue shows its message directly. Other kinds open the log filtered for the current time when
// an opener is set, and otherwise show their details, or the error that fetching them returned, in
// a message box.
void TFormPropMan::noticeClicked(NoticeKind kind)
{
    if (kind == NoticeKind::Overdue) {
        const auto msg = OverdueInvoicesMessage(m_data);
        ShowMessage(this, QString(), msg ? msg.value() : msg.error());
        return;
    }
    if (m_navLogOpener) {
        m_navLogOpener(NavLogFilterFor(kind, QDateTime::currentDateTime()));
        return;
    }
    const auto details = NoticeDetails(m_data, kind);
    ShowMessage(this, QStringLiteral("NAV kommunikációs napló"), details ? details.value() : details.error());
}

// ------------------------------------------------------------------ login

void TFormPropMan::openLogin()
{
    // m_loggedIn can only become true through completeLogin, which is expected to run while the
    // modal login is open. When it is still false afterwards the program ends. After one success
    // it stays true, so a later cancelled login keeps the program running.
    TLoginForm &login = loginForm();
    login.prepareForShow();
    login.exec();
    if (!m_loggedIn) {
        terminateProgram();
        return;
    }
    if (QAction *a = m_actions.value(QStringLiteral("LogItem")))
        a->setText(m_loggedIn ? QStringLiteral("Bejelentkezés - más névvel") : QStringLiteral("Bejelentkezés"));
}

// The flag is set before the callback runs, so it is already true during whatever the callback
// triggers.
void TFormPropMan::terminateProgram()
{
    m_terminating = true;
    if (m_terminate)
        m_terminate();
}

void TFormPropMan::completeLogin(const TUserInfo &user, const QString &typedName)
{
    m_loggedIn = true;
    m_session.userId = typedName;
    m_session.userKod = user.kod;
    m_session.superUser = user.munkat_superuser == 1;

    // The grey fill is repainted at once because the loading below runs without returning to the
    // event loop.
    area(m_mdi)->setFill(ColorFromBgr(0xC9C9C9));
    m_mdi->viewport()->repaint();

    const auto setup = LoadUserSetup(m_data.ZConnection(), typedName);
    if (setup) {
        m_session.colorMain = setup.value().colorMain;
        m_session.dataRecLimit = setup.value().datareclimit;
    } else {
        m_session.colorMain = 1;
        ShowMessage(this, DialogCaption(), setup.error(), QMessageBox::Critical);
    }
    setStatusText(0, QStringLiteral("Felhasználó: ") + typedName);
    // The hooks run before the quick buttons and menu rights are loaded.
    for (const auto &hook : m_loginHooks)
        hook();
    // Order matters: buttons are loaded and shown first, then ApplyMenuVisibility sets the rights
    // and rebuilds the bar to match them.
    LoadQuickButtons();
    BuildQuickButtonBar();
    ApplyTheme(this, m_session);
    ApplyMenuVisibility();
    area(m_mdi)->setFill(QColor());
}

// ------------------------------------------------------------------ status bar

QString TFormPropMan::statusText(int panel) const
{
    return (panel >= 0 && panel < 3) ? m_status[panel]->text() : QString();
}

void TFormPropMan::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < 3)
        m_status[panel]->setText(text);
}

// x is in status-bar coordinates. Below 200 reopens the login, between 200 and 300 (exclusive)
// runs the year change, and from 300 up nothing happens.
void TFormPropMan::statusBarClicked(int x)
{
    if (x < 200)
        openLogin();
    else if (x > 200 && x < 300)
        yearChange();
}

bool TFormPropMan::eventFilter(QObject *watched, QEvent *event)
{
    // The overlay keeps its width and is placed flush right at full height: a 1000-pixel viewport
    // puts it at x = 999 - 360 + 1 = 640. lower() keeps it beneath subwindows.
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize && m_overlay) {
        const QRect r = m_mdi->viewport()->rect();
        m_overlay->setGeometry(r.right() - m_overlay->width() + 1, 0, m_overlay->width(), r.height());
        m_overlay->lower();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Only left releases on the bar or its direct children count. The point is mapped into bar
        // coordinates, and the event is consumed.
        if (me->button() == Qt::LeftButton && w && (w == statusBar() || w->parentWidget() == statusBar())) {
            const QPoint p = w->mapTo(statusBar(), me->position().toPoint());
            statusBarClicked(p.x());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------------ year change

void TFormPropMan::yearChange()
{
    TNyit_Form &f = nyitForm();
    f.load();
    // Nothing changes unless the dialog is accepted. The new year is read from m_session.openYear,
    // so the dialog must have set it. Open child windows are closed before the status and the year
    // start are updated.
    if (f.exec() != QDialog::Accepted)
        return;
    CloseAllChildren();
    setStatusText(1, QStringLiteral(" ÉV: ") + QString::number(m_session.openYear));
    m_session.openYearStart = QDate(m_session.openYear, 1, 1);
}

// ------------------------------------------------------------------ help menu

void TFormPropMan::showVersionHistory()
{
    TVerzioForm &f = verzioForm();
    QString error;
    // The history is read from verzio.rtf in the program folder. A load failure shows the reported
    // error, and the window is not shown.
    if (!f.load(m_session.programDir + QStringLiteral("verzio.rtf"), &error)) {
        ShowMessage(this, DialogCaption(), error, QMessageBox::Critical);
        return;
    }
    ApplyTheme(&f, m_session);
    f.show();
    f.raise();
    f.activateWindow();
}

void TFormPropMan::showAbout()
{
    TAboutBox &box = aboutBox();
    box.setSplashMode(false);
    box.adjustSize();
    // Sizes the box to its contents first, then centres it on the main window.
    box.move(geometry().center() - box.rect().center());
    box.show();
    box.raise();
    box.activateWindow();
}

void TFormPropMan::programUpdate()
{
    if (!AskYesNo(this, QStringLiteral("Frissítés letöltés"),
                  QStringLiteral("A program interneten keresztül közvetlenül frissíthető!\r"
                                 "A frissítés során a Tovrin program az adatok megtartása mellett kerül lecserélésre.")))
        return;
    (void)AddLogItem(m_data, QStringLiteral("FRISSÍTÉS"),
               QStringLiteral("UserID: ") + m_session.userId + QStringLiteral(" Frissítés előtti verzió: V") + GetVersionText());
    // Downloads the updater with its signature and verifies it against the configured public key.
    // The result stage picks what happens next: the first three stages report and return, so the
    // program keeps running.
    const SignedProgramOutcome outcome = fetchVerifyAndStart(
        QStringLiteral("Frissítő program letöltése"),
        {QUrl(m_settings.updateUrl), QUrl(m_settings.effectiveUpdateSignatureUrl()), m_settings.updatePublicKey,
         m_session.programDir + QStringLiteral("updater"), m_session.programDir});
    switch (outcome.stage) {
    case SignedProgramOutcome::AddressRefused:
        ShowMessage(this, QStringLiteral("Frissítés letöltés"),
                    QStringLiteral("A frissítés címe nincs beállítva vagy nem biztonságos (https) cím.\r"
                                   "(kesk_szamla.ini [Tovrin] UpdateUrl)"),
                    QMessageBox::Warning);
        return;
    case SignedProgramOutcome::DownloadFailed:
        // A failed download leaves the program as it was.
        ShowMessage(this, QStringLiteral("Frissítés letöltés"),
                    QStringLiteral("A frissítés letöltése nem sikerült.\r") + outcome.error, QMessageBox::Warning);
        return;
    case SignedProgramOutcome::NotVerified:
        ShowMessage(this, QStringLiteral("Frissítés letöltés"),
                    QStringLiteral("A letöltött frissítő program nem indítható, ezért törölve lett.\r") + outcome.error,
                    QMessageBox::Warning);
        return;
    // When the verified updater could not be started, the program beeps three times and still
    // ends, just as after a successful start.
    case SignedProgramOutcome::StartFailed:
        for (int i = 0; i < 3; ++i)
            QApplication::beep();
        break;
    case SignedProgramOutcome::Started:
        break;
    }
    terminateProgram();
}

SignedProgramOutcome TFormPropMan::fetchVerifyAndStart(const QString &title, const SignedProgramRequest &request)
{
    TForm_D *d = nullptr;
    // The download window appears only when a download is actually attempted, and the same window
    // serves every URL fetched. It is hidden once the whole request finishes.
    const SignedProgramOutcome outcome = FetchVerifyAndStart(request, [&](const QUrl &url) {
        if (!d) {
            d = &downloadForm();
            d->setWindowTitle(title);
            d->show();
        }
        return d->Download(url);
    });
    if (d)
        d->hide();
    return outcome;
}

void TFormPropMan::remoteHelp()
{
    // A configured command is tried first; a result of 0 or more counts as started. Only when no
    // command is set, or it fails, is the helper downloaded, verified and started from the work
    // folder.
    if (!m_settings.remoteHelpCommand.isEmpty()
        && RunProgram(m_settings.remoteHelpCommand, false, m_session.programDir) >= 0)
        return;
    const SignedProgramOutcome outcome = fetchVerifyAndStart(
        QStringLiteral("Távsegítő program letöltése"),
        {QUrl(m_settings.remoteHelpUrl), QUrl(m_settings.effectiveRemoteHelpSignatureUrl()), m_settings.updatePublicKey,
         GetWorkDir() + QStringLiteral("tavsegito"), GetWorkDir()});
    if (!outcome.ok()) {
        for (int i = 0; i < 3; ++i)
            QApplication::beep();
        QString text = QStringLiteral("Az indítás nem sikerült.\rLépjen kapcsolatba a rendszergazdájával!");
        // An address that is not set says nothing more, as before.
        if (outcome.stage != SignedProgramOutcome::AddressRefused && outcome.stage != SignedProgramOutcome::StartFailed
            && !outcome.error.isEmpty())
            text += QStringLiteral("\r\r") + outcome.error;
        ShowMessage(this, DialogCaption(), text, QMessageBox::Warning);
    }
}

// ------------------------------------------------------------------ closing, size

void TFormPropMan::closeEvent(QCloseEvent *event)
{
    (void)WriteIniSettings(m_session.config, m_session.programDir);
    // The ini settings are written before the child windows are closed. The close is always
    // accepted.
    CloseAllChildren();
    event->accept();
    QMainWindow::closeEvent(event);
}

void TFormPropMan::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_picker = ComputePickerGeometry(width(), height());
}

} // namespace tovrin
