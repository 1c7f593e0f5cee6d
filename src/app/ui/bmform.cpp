/*
 * Two dialogs edit the quick-launch buttons. TBMForm works on a copy of the button list. prepare
 * loads the list and builds a tree of the available main-menu items. The middle buttons insert a
 * button or separator after the selected row, delete a row, or edit a button through
 * TButtonManager_DialogForm. Mentes stores the list for the user, then reloads and rebuilds the
 * button bar and accepts. Every edit marks the form changed, which enables saving and disables
 * Kilépés, and reject asks before dropping changes.
 */
#include "app/ui/bmform.h"
#include "app/menudef.h"
#include "app/menurights.h"
#include "app/ui/buttonpictures.h"
#include "app/ui/formpropman.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace tovrin {

namespace {
// This text stands for a separator in the button list.
const QString kSeparatorText = QStringLiteral("-----------");
}

TButtonManager_DialogForm::TButtonManager_DialogForm(const ButtonPictures &pictures, QWidget *parent)
    : QDialog(parent), m_icons(pictures)
{
    setObjectName(QStringLiteral("ButtonManager_DialogForm"));
    setWindowTitle(QStringLiteral("Gomb tulajdonság ablak"));
    setModal(true);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("PanelFej"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setMinimumHeight(40);
    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *grid = new QGridLayout(body);
    m_text = new QLineEdit(body);
    m_text->setMaxLength(30);
    m_preview = new QToolButton(body);
    m_preview->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_preview->setIconSize(QSize(32, 32));
    m_preview->setMinimumSize(70, 60);
    m_pictures = new QListWidget(body);
    m_pictures->setViewMode(QListView::IconMode);
    m_pictures->setIconSize(QSize(32, 32));
    m_pictures->setGridSize(QSize(56, 56));
    m_pictures->setResizeMode(QListView::Adjust);
    m_pictures->setMovement(QListView::Static);
    // Row i shows picture i with the label i, so the current row is a picture index.
    for (int i = 0; i < pictures.count(); ++i)
        m_pictures->addItem(new QListWidgetItem(pictures.icon(i), QString::number(i)));
    grid->addWidget(new QLabel(QStringLiteral("Felirat:"), body), 0, 0);
    grid->addWidget(m_text, 0, 1);
    grid->addWidget(m_preview, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kép (dupla kattintással választható):"), body), 1, 0, 1, 2);
    grid->addWidget(m_pictures, 2, 0, 1, 3);
    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    auto *ok = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), QStringLiteral("Rögzít"), buttons);
    auto *cancel = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("process-stop")), QStringLiteral("Megszakít"), buttons);
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addWidget(body, 1);
    layout->addWidget(buttons);
    resize(560, 520);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The preview caption follows the text as it is typed.
    connect(m_text, &QLineEdit::textChanged, m_preview, &QToolButton::setText);
    // A double click selects the picture and shows it in the preview. picture() reads the current
    // row, which a single click also moves.
    connect(m_pictures, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_pictures->setCurrentItem(item);
        m_preview->setIcon(item->icon());
    });
}

void TButtonManager_DialogForm::setup(const QString &heading, const QString &text, int picture)
{
    m_heading->setText(heading);
    m_text->setText(text);
    m_preview->setText(text);
    m_preview->setIcon(m_icons.icon(picture));
    // A picture index outside the list leaves no current row, so picture() then gives -1.
    m_pictures->setCurrentRow(picture);
    m_pictures->scrollToItem(m_pictures->currentItem());
}

QString TButtonManager_DialogForm::text() const { return m_text->text(); }
int TButtonManager_DialogForm::picture() const { return m_pictures->currentRow(); }

TBMForm::TBMForm(TFormPropMan &main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("BMForm"));
    setWindowTitle(QStringLiteral("Gyorsindító gombok testreszabása ..."));
    setModal(true);
    auto *head = new QLabel(QStringLiteral("Gyorsindító gombok testreszabása ..."), this);
    head->setObjectName(QStringLiteral("PanelFej"));
    head->setAlignment(Qt::AlignCenter);
    head->setMinimumHeight(44);

    auto *body = new QFrame(this);
    body->setObjectName(QStringLiteral("Panel_hatter1"));
    auto *cols = new QHBoxLayout(body);
    auto *left = new QVBoxLayout();
    left->addWidget(new QLabel(QStringLiteral("Gombok:"), body));
    m_list = new QListWidget(body);
    m_list->setIconSize(QSize(24, 24));
    left->addWidget(m_list, 1);
    auto *middle = new QVBoxLayout();
    middle->addStretch(1);
    auto add = [&](const QString &icon, const QString &text) {
        auto *b = new QPushButton(ButtonPictures::themeIcon(icon), text, body);
        b->setAutoDefault(false);
        middle->addWidget(b);
        return b;
    };
    QPushButton *newButton = add(QStringLiteral("go-previous"), QStringLiteral("Új gomb beszúrása"));
    QPushButton *newLine = add(QStringLiteral("list-add"), QStringLiteral("Új vonal beszúrása"));
    QPushButton *remove = add(QStringLiteral("edit-delete"), QStringLiteral("Gomb vagy vonal törlése"));
    QPushButton *props = add(QStringLiteral("document-properties"), QStringLiteral("Tulajdonságok"));
    middle->addStretch(1);
    auto *right = new QVBoxLayout();
    right->addWidget(new QLabel(QStringLiteral("Menüpontok:"), body));
    m_tree = new QTreeWidget(body);
    m_tree->setHeaderHidden(true);
    right->addWidget(m_tree, 1);
    cols->addLayout(left, 1);
    cols->addLayout(middle);
    cols->addLayout(right, 1);

    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("PanelGomb"));
    auto *row = new QHBoxLayout(buttons);
    row->addStretch(1);
    m_save = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("document-save")), QStringLiteral("Gombok elmentése"), buttons);
    m_quit = new QPushButton(ButtonPictures::themeIcon(QStringLiteral("application-exit")), QStringLiteral("Kilépés"), buttons);
    for (QPushButton *b : {m_save, m_quit}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(body, 1);
    layout->addWidget(buttons);
    resize(900, 640);

    // One edit dialog is created here and reused by every properties call.
    m_dialog = new TButtonManager_DialogForm(m_main.buttonPictures(), this);
    connect(newButton, &QPushButton::clicked, this, &TBMForm::addButtonClicked);
    connect(newLine, &QPushButton::clicked, this, &TBMForm::addSeparator);
    connect(remove, &QPushButton::clicked, this, &TBMForm::removeSelected);
    connect(props, &QPushButton::clicked, this, &TBMForm::properties);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TBMForm::properties);
    // The lambda drops the bool that Mentes returns, since clicked cannot carry it.
    connect(m_save, &QPushButton::clicked, this, [this] { Mentes(); });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
}

void TBMForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_main.session());
}

void TBMForm::prepare()
{
    // Edits touch only this copy until Mentes stores it.
    m_buttons = m_main.quickButtons();
    m_changed = false;
    m_save->setEnabled(false);
    m_quit->setEnabled(true);
    refreshList(-1);

    m_tree->clear();
    QHash<QString, QTreeWidgetItem *> items;
    // Parents are looked up among the items already built, so a child is skipped when its parent
    // was skipped or comes later. This drops whole unavailable submenus.
    for (const MenuItemDef &d : MainMenuItems()) {
        if (d.isSeparator() || PlainCaption(d.caption).isEmpty() || !m_main.isMenuItemAvailable(d.name))
            continue;
        QTreeWidgetItem *parent = d.parent.isEmpty() ? nullptr : items.value(d.parent);
        if (!d.parent.isEmpty() && !parent)
            continue;
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, PlainCaption(d.caption));
        item->setData(0, Qt::UserRole, d.name);
        // The exit and customize items are listed but marked disabled in red, and addButtonFor
        // refuses them.
        const bool disabled = d.name == kMenuExit || d.name == kMenuCustomize;
        item->setData(0, Qt::UserRole + 1, disabled ? int(MenuDisabled) : int(MenuShown));
        if (disabled)
            item->setForeground(0, Qt::red);
        if (QAction *a = m_main.menuAction(d.name); a && !a->icon().isNull())
            item->setIcon(0, a->icon());
        items.insert(d.name, item);
    }
    m_tree->expandAll();
}

void TBMForm::refreshList(int select)
{
    m_list->clear();
    for (const QuickButton &b : std::as_const(m_buttons)) {
        // Separators show kSeparatorText; buttons show their picture and caption, with the menu
        // caption as tooltip.
        auto *item = b.isSeparator() ? new QListWidgetItem(kSeparatorText)
                                     : new QListWidgetItem(m_main.buttonPictures().icon(b.iconno), b.caption);
        if (!b.menuItem.isEmpty())
            if (const MenuItemDef *d = FindMenuItem(b.menuItem))
                item->setToolTip(PlainCaption(d->caption));
        m_list->addItem(item);
    }
    // A select of -1, or a row out of range, leaves no row selected.
    if (select >= 0 && select < m_list->count())
        m_list->setCurrentRow(select);
}

void TBMForm::markChanged()
{
    m_changed = true;
    m_save->setEnabled(true);
    m_quit->setEnabled(false);
}

int TBMForm::selectedButton() const { return m_list->currentRow(); }
void TBMForm::setSelectedButton(int row) { m_list->setCurrentRow(row); }

int TBMForm::treeState(const QString &menuItem) const
{
    // Every tree node is searched for the menu name, and -1 means the name is not in the tree.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == menuItem)
            return (*it)->data(0, Qt::UserRole + 1).toInt();
    return -1;
}

TBMForm::AddResult TBMForm::addButtonFor(const QString &menuItem)
{
    QTreeWidgetItem *node = nullptr;
    // The loop does not stop at the first match, so if a name appears twice, the last node wins.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == menuItem)
            node = *it;
    if (!node)
        return AddResult::NoSelection;
    // A node with children is a submenu, which cannot start anything.
    if (node->childCount() > 0) {
        ShowMessage(this, QStringLiteral("Gomb hozzáadás hiba"), QStringLiteral("Menü nem, csak menüpont kapcsolható gombhoz!"),
                    QMessageBox::Warning);
        return AddResult::NotLeaf;
    }
    if (node->data(0, Qt::UserRole + 1).toInt() == MenuDisabled) {
        ShowMessage(this, QStringLiteral("Gomb hozzáadás hiba"), QStringLiteral("Letiltott menüpont nem kapcsolható gombhoz!"),
                    QMessageBox::Warning);
        return AddResult::Disabled;
    }
    // The new button goes after the selected row, or at the end when none is selected: with three
    // buttons and row 1 selected it lands at 2, with none at 3.
    const int at = selectedButton() < 0 ? int(m_buttons.size()) : selectedButton() + 1;
    m_buttons.insert(at, QuickButton{NewButtonCaption(node->text(0)), RandomButtonPicture(), menuItem});
    refreshList(at);
    markChanged();
    return AddResult::Added;
}

void TBMForm::addButtonClicked()
{
    if (QTreeWidgetItem *node = m_tree->currentItem())
        addButtonFor(node->data(0, Qt::UserRole).toString());
}

void TBMForm::addSeparator()
{
    const int at = selectedButton() < 0 ? int(m_buttons.size()) : selectedButton() + 1;
    // A separator has caption "|", picture 0 and no menu item, and it goes in at the same place a
    // new button would.
    m_buttons.insert(at, QuickButton{QStringLiteral("|"), 0, QString()});
    refreshList(at);
    markChanged();
}

void TBMForm::removeSelected()
{
    const int at = selectedButton();
    if (at < 0 || at >= m_buttons.size())
        return;
    m_buttons.removeAt(at);
    // The selection moves to the row that took the removed one's place, or to the new last row.
    // Removing the only entry gives -1, so nothing is selected.
    refreshList(qMin(at, int(m_buttons.size()) - 1));
    markChanged();
}

void TBMForm::properties()
{
    const int at = selectedButton();
    if (at < 0 || at >= m_buttons.size())
        return;
    QuickButton &b = m_buttons[at];
    // Only real buttons have a caption and picture to edit.
    if (b.isSeparator()) {
        ShowMessage(this, QStringLiteral("Tulajdonság módosítás"), QStringLiteral("Csak a gombok tulajdonsága módosítható! "));
        return;
    }
    const MenuItemDef *d = b.menuItem.isEmpty() ? nullptr : FindMenuItem(b.menuItem);
    m_dialog->setup(d ? PlainCaption(d->caption) : QStringLiteral("-"), b.caption, b.iconno);
    ApplyTheme(m_dialog, m_main.session());
    if (m_dialog->exec() != QDialog::Accepted)
        return;
    b.caption = m_dialog->text();
    // A picture of -1 (no row current) keeps the button's old picture.
    if (m_dialog->picture() >= 0)
        b.iconno = m_dialog->picture();
    refreshList(at);
    markChanged();
}

bool TBMForm::Mentes()
{
    // On failure the form stays open with the edits kept, so the user can retry or leave.
    const Status s = SaveQuickButtons(m_main.data().ZConnection(), m_main.session().userId, m_buttons);
    if (!s) {
        ShowMessage(this, DialogCaption(), QStringLiteral("A gyorsindító gombok mentése nem sikerült!"), QMessageBox::Critical);
        return false;
    }
    // The bar is rebuilt from the stored buttons and the main window is themed again, so the new
    // buttons get the current style.
    m_main.LoadQuickButtons();
    m_main.BuildQuickButtonBar();
    ApplyTheme(&m_main, m_main.session());
    m_changed = false;
    QDialog::accept();
    return true;
}

void TBMForm::reject()
{
    // The question comes only after an edit; answering no keeps the dialog open. Escape also
    // arrives here through QDialog::reject.
    if (m_changed
        && !AskYesNo(this, QStringLiteral("Folyamatban lévő tranzakció"),
                     QStringLiteral("Az ablak bezárása a jelenlegi módosítások elvesztésével fog járni.\r"
                                    "Jóváhagyja a módosítások visszavonását?")))
        return;
    m_changed = false;
    QDialog::reject();
}

} // namespace tovrin
