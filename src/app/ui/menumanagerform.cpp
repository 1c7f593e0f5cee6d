/*
 * Lets an administrator set which menu items a chosen user sees. prepare fills the user combo from
 * the munkat table and starts a 100 ms single-shot timer that calls LoadStructure. LoadStructure
 * builds a MenuTree whose node states come from MenuRights, fillTree mirrors its nodes into the
 * QTreeWidget one item per node in the same order, and paintNode colours each item by state. The
 * tree's context menu toggles a node through MenuTree, and SaveStructure writes all states for the
 * loaded user behind a progress window. m_changed guards loading or closing over unsaved toggles,
 * and m_reapplyCurrent makes done refresh the main window's menus when the logged-in user's own
 * menu was saved.
 */
#include "app/ui/menumanagerform.h"
#include "app/ui/buttonpictures.h"
#include "app/ui/formpropman.h"
#include "app/users.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "core/ui/progressform.h"
#include "core/ui/taggedcontrols.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tovrin {

TMenuManagerForm::TMenuManagerForm(TFormPropMan &main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("MenuManagerForm"));
    setWindowTitle(QStringLiteral("Felhasználónkénti menü testreszabása"));
    setModal(true);
    auto *head = new QLabel(QStringLiteral("Felhasználónkénti menü testreszabása"), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);

    auto *top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel_Szures"));
    auto *topRow = new QHBoxLayout(top);
    topRow->addWidget(new QLabel(QStringLiteral("Felhasználó:"), top));
    m_users = new QComboBox(top);
    m_users->setMinimumWidth(260);
    SetTag(m_users, 10000);
    topRow->addWidget(m_users);
    m_load = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-open")), QStringLiteral("Struktúra betöltése"), top);
    m_save = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), QStringLiteral("Struktura elmentése"), top);
    SetTag(m_load, 10000);
    SetTag(m_save, 10000);
    topRow->addWidget(m_load);
    topRow->addWidget(m_save);
    topRow->addStretch(1);

    auto *treePanel = new QFrame(this);
    treePanel->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *treeCol = new QVBoxLayout(treePanel);
    m_userLabel = new QLabel(treePanel);
    m_userLabel->setFont(ThemeFont(10, true));
    m_treeWidget = new QTreeWidget(treePanel);
    m_treeWidget->setHeaderHidden(true);
    m_treeWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    SetTag(m_treeWidget, 10000);
    treeCol->addWidget(m_userLabel);
    treeCol->addWidget(m_treeWidget, 1);
    // The legend colours match those chosen in paintNode.
    auto *legend = new QLabel(QStringLiteral("<span style='color:black'>■ látható</span> &nbsp; "
                                             "<span style='color:#b0b0b0'>■ rejtett</span> &nbsp; "
                                             "<span style='color:red'>■ letiltva</span> &nbsp; "
                                             "<span style='color:blue'>■ mindig látható</span> &nbsp; "
                                             "(jobb egérgomb: elrejtés / megjelenítés)"),
                              treePanel);
    legend->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #a0a0a0; padding: 3px 6px; }"));
    SetTag(legend, -1);
    treeCol->addWidget(legend);

    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    // Captures buttons and row by reference, so it is usable only while the constructor runs.
    auto add = [&](const QString &icon, const QString &text) {
        auto *b = new QPushButton(ButtonPictures::themeIcon(icon), text, buttons);
        b->setAutoDefault(false);
        SetTag(b, 10000);
        row->addWidget(b);
        return b;
    };
    QPushButton *expandAll = add(QStringLiteral("go-down"), QStringLiteral("Mindet kinyit"));
    QPushButton *collapseAll = add(QStringLiteral("go-up"), QStringLiteral("Mindet becsuk"));
    QPushButton *expand = add(QStringLiteral("go-next"), QStringLiteral("Kinyit"));
    QPushButton *collapse = add(QStringLiteral("go-previous"), QStringLiteral("Becsuk"));
    row->addStretch(1);
    QPushButton *quit = add(QStringLiteral("application-exit"), QStringLiteral("Kilépés"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(top);
    layout->addWidget(treePanel, 1);
    layout->addWidget(buttons);
    resize(900, 700);

    // prepare starts the timer, so prepare returns before the first load; a manual load stops it,
    // so the structure is not loaded twice.
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(100);
    connect(&m_loadTimer, &QTimer::timeout, this, [this] { LoadStructure(); });
    connect(m_load, &QPushButton::clicked, this, [this] { LoadStructure(); });
    connect(m_save, &QPushButton::clicked, this, [this] { SaveStructure(); });
    // Choosing another user does not load anything; it only marks the load button as out of date.
    connect(m_users, &QComboBox::currentIndexChanged, this, &TMenuManagerForm::userChanged);
    connect(m_treeWidget, &QTreeWidget::customContextMenuRequested, this, &TMenuManagerForm::contextMenu);
    connect(expandAll, &QPushButton::clicked, m_treeWidget, &QTreeWidget::expandAll);
    connect(collapseAll, &QPushButton::clicked, m_treeWidget, &QTreeWidget::collapseAll);
    connect(expand, &QPushButton::clicked, this, [this] {
        if (auto *i = m_treeWidget->currentItem())
            m_treeWidget->expandItem(i);
    });
    connect(collapse, &QPushButton::clicked, this, [this] {
        if (auto *i = m_treeWidget->currentItem())
            m_treeWidget->collapseItem(i);
    });
    // Quitting goes through the reject override, so unsaved toggles trigger the question.
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TMenuManagerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_main.session());
    // The selection background is taken from the palette derived from the session's main colour.
    const QColor sel = SelectPalette(m_main.session().colorMain).color(4);
    m_treeWidget->setStyleSheet(QStringLiteral("QTreeWidget::item:selected { background: %1; }").arg(sel.name()));
}

void TMenuManagerForm::prepare()
{
    // Blocking signals keeps userChanged from running on every item while the list is rebuilt;
    // each item shows "name (userid)" and carries the user id as data.
    const QSignalBlocker block(m_users);
    m_users->clear();
    QSqlQuery q(m_main.data().ZConnection());
    if (q.exec(QStringLiteral("select munkat_nev, munkat_userid\n  from munkat\n  where munkat_userid is not null\n  order by munkat_nev")))
        while (q.next())
            m_users->addItem(q.value(0).toString() + QStringLiteral(" (") + q.value(1).toString() + QLatin1Char(')'),
                             q.value(1).toString());
    // A logged-in user missing from the list gives findData -1, which leaves the selector with no
    // selection.
    m_users->setCurrentIndex(m_users->findData(m_main.session().userId));
    m_save->setEnabled(false);
    m_changed = false;
    m_reapplyCurrent = false;
    m_treeWidget->clear();
    m_items.clear();
    // An empty m_treeUser makes any chosen user count as out of date until the timed load runs.
    m_treeUser.clear();
    m_loadTimer.start();
}

QString TMenuManagerForm::chosenUser() const { return m_users->currentData().toString(); }

void TMenuManagerForm::selectUser(const QString &userId)
{
    m_users->setCurrentIndex(m_users->findData(userId));
}

void TMenuManagerForm::userChanged()
{
    // The load button shows that the tree belongs to another user until it is pressed.
    const bool stale = chosenUser() != m_treeUser;
    // Out of date means the selector differs from m_treeUser, for example right after prepare,
    // before the timed load.
    m_load->setIcon(ButtonPictures::themeIcon(stale ? QStringLiteral("view-refresh") : QStringLiteral("document-open")));
    m_load->setStyleSheet(stale ? QStringLiteral("font-weight: bold; color: #b00000;") : QString());
}

bool TMenuManagerForm::LoadStructure()
{
    m_loadTimer.stop();
    // The question is asked only with unsaved toggles; answering No returns false and leaves the
    // tree and m_changed as they were.
    if (m_changed
        && !AskYesNo(this, QStringLiteral("Folyamatban lévő tranzakció"),
                     QStringLiteral("Az másik munkatárs beállításainak betöltése a jelenlegi módosítások elvesztésével fog járni.\r"
                                    "Jóváhagyja a módosítások visszavonását?")))
        return false;
    // Tagged controls stay disabled while the rights are read, then are enabled again below.
    EnableTaggedControls(this, false);
    const QString user = chosenUser();
    m_userLabel->setText(user);
    MenuRights rights(m_main.data().ZConnection());
    QString error;
    // Called once per menu item: the exit and file items are always forced to MenuAlways, and an
    // item whose lookup fails shows as hidden; only the last error text is kept and shown after
    // loading.
    m_tree = MenuTree::build([&](const MenuItemDef &d) {
        const auto v = rights.GetMenuVisible(user, d.name);
        if (!v)
            error = v.error();
        if (d.name == kMenuExit || d.name == kMenuFile)
            return int(MenuAlways);
        return v ? v.value() : int(MenuHidden);
    });
    // The tree now belongs to this user even when some lookups failed.
    m_treeUser = user;
    m_changed = false;
    fillTree();
    EnableTaggedControls(this, true);
    m_save->setEnabled(false);
    // Resets the load button's look now that the selector and tree agree.
    userChanged();
    if (!error.isEmpty())
        ShowMessage(this, DialogCaption(), error, QMessageBox::Critical);
    return true;
}

void TMenuManagerForm::fillTree()
{
    m_treeWidget->clear();
    m_items.clear();
    const QList<MenuNode> &nodes = m_tree.nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        const MenuNode &n = nodes[i];
        // A node's parent must come earlier in nodes than the node itself, because its item is
        // taken from m_items by the parent's index; m_items therefore lines up with nodes index
        // for index.
        QTreeWidgetItem *item = n.parent < 0 ? new QTreeWidgetItem(m_treeWidget) : new QTreeWidgetItem(m_items[n.parent]);
        item->setText(0, PlainCaption(n.caption));
        // The node name is stored in the item so contextMenu can find the node again.
        item->setData(0, Qt::UserRole, n.name);
        m_items.append(item);
        paintNode(item, n.state);
    }
    m_treeWidget->expandAll();
}

void TMenuManagerForm::paintNode(QTreeWidgetItem *item, int state)
{
    // Any state other than always, disabled or hidden, MenuShown included, is drawn black.
    QColor c = Qt::black;
    if (state == MenuAlways)
        c = Qt::blue;
    else if (state == MenuDisabled)
        c = Qt::red;
    else if (state == MenuHidden)
        c = QColor(0xB0, 0xB0, 0xB0);
    item->setForeground(0, c);
}

void TMenuManagerForm::refreshColours()
{
    const QList<MenuNode> &nodes = m_tree.nodes();
    // Bounded by both lists, so a tree and item list of different sizes cannot be read past either
    // end.
    for (int i = 0; i < nodes.size() && i < m_items.size(); ++i)
        paintNode(m_items[i], nodes[i].state);
}

QString TMenuManagerForm::contextText(const QString &name) const { return m_tree.commandText(m_tree.indexOf(name)); }

void TMenuManagerForm::contextMenu(const QPoint &pos)
{
    QTreeWidgetItem *item = m_treeWidget->itemAt(pos);
    if (!item)
        return;
    // A right-click also makes the item current, so Expand and Collapse act on it.
    m_treeWidget->setCurrentItem(item);
    const QString name = item->data(0, Qt::UserRole).toString();
    const int index = m_tree.indexOf(name);
    QMenu menu(this);
    QAction *a = menu.addAction(m_tree.commandText(index));
    a->setCheckable(true);
    // The action is checked when the node is visible, whether shown or always.
    a->setChecked(m_tree.nodes()[index].state == MenuShown || m_tree.nodes()[index].state == MenuAlways);
    if (menu.exec(m_treeWidget->viewport()->mapToGlobal(pos)) == a)
        toggleItem(name);
}

void TMenuManagerForm::toggleItem(const QString &name)
{
    // Refused toggles show a warning and leave m_changed, the save button and the colours
    // untouched.
    switch (m_tree.toggle(m_tree.indexOf(name))) {
    case MenuTree::Toggle::RefusedDisabled:
        ShowMessage(this, MenuTree::kRefusedTitle, MenuTree::kRefusedDisabled, QMessageBox::Warning);
        return;
    case MenuTree::Toggle::RefusedAlways:
        ShowMessage(this, MenuTree::kRefusedTitle, MenuTree::kRefusedAlways, QMessageBox::Warning);
        return;
    default:
        break;
    }
    m_changed = true;
    m_save->setEnabled(true);
    // Only colours are repainted; a toggle may change other nodes as well, and the items stay in
    // place.
    refreshColours();
}

bool TMenuManagerForm::SaveStructure()
{
    // Saves for the loaded user, not the selector's, so changing the selector without loading does
    // not redirect the save.
    const QString user = m_treeUser;
    const auto info = GetUserInfo(m_main.data().ZConnection(), user);
    if (!info) {
        ShowMessage(this, DialogCaption(), info.error(), QMessageBox::Warning);
        return false;
    }
    // For a superuser the toggles are dropped: m_changed is cleared first so LoadStructure asks no
    // question, then it reloads for the user in the selector.
    if (info.value().found && info.value().munkat_superuser == 1) {
        ShowMessage(this, QStringLiteral("Információ az adminisztrátor jogosultságról"),
                    QStringLiteral("Adminisztrátor jogosultsággal együtt jár az összes menüpont használati engedélye,\r"
                                   "így egyik menüpont sem tiltható le az andminisztrátor elől."));
        m_changed = false;
        LoadStructure();
        return false;
    }
    TProgress_Form &progress = m_main.progressForm();
    progress.Label_Fejresz()->setText(QStringLiteral("A mentés folyamatban..."));
    // The save is a single call, so the progress window moves only from zero to the node count.
    progress.DuckInit(int(m_tree.nodes().size()));
    progress.show();
    progress.DuckRepaint(0);
    const Status s = m_main.menuRights().SaveMenuStructure(user, m_tree.states());
    progress.DuckRepaint(int(m_tree.nodes().size()));
    progress.hide();
    if (!s) {
        ShowMessage(this, DialogCaption(), QStringLiteral("A menü mentése nem sikerült!"), QMessageBox::Critical);
        return false;
    }
    m_changed = false;
    m_save->setEnabled(false);
    // The logged-in user's menu is reapplied only when the dialog closes, in done.
    if (user == m_main.session().userId)
        m_reapplyCurrent = true;
    return true;
}

void TMenuManagerForm::reject()
{
    // Unsaved toggles need a Yes before closing; No keeps the dialog open.
    if (m_changed
        && !AskYesNo(this, QStringLiteral("Folyamatban lévő tranzakció"),
                     QStringLiteral("Az ablak bezárása a jelenlegi módosítások elvesztésével fog járni.\r"
                                    "Jóváhagyja a módosítások visszavonását?")))
        return;
    QDialog::reject();
}

void TMenuManagerForm::done(int r)
{
    // Stopping the timer keeps a pending load from running after the dialog has closed.
    m_loadTimer.stop();
    m_changed = false;
    QDialog::done(r);
    // Applied after QDialog::done, so the main window updates its menus once the dialog is closed.
    if (m_reapplyCurrent) {
        m_reapplyCurrent = false;
        m_main.ApplyMenuVisibility();
    }
}

} // namespace tovrin
