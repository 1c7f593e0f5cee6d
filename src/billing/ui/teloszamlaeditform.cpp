/*
 * Edits a stored document that has no bizonylatszam, going through a PreInvoiceEditService made at
 * each call. open loads the header into m_header and m_saved (the last stored copy) and the lines
 * into m_items. One line at a time is edited in m_itemWork, tracked by m_itemState (Browse, Edit,
 * Insert) and m_itemRow. postItem stores a line to the database at once and then calls recompute,
 * which asks the service for totals; the header itself is stored only by post, while cancelAll
 * reverts it to m_saved. m_loading silences the signal handlers while the form fills its own
 * widgets, and updateActions enables the buttons from m_headerEditing and the line state.
 */
#include "billing/ui/teloszamlaeditform.h"
#include "core/maintable.h"
#include "browse/windownames.h"
#include "billing/ui/billingui.h"
#include "billing/ui/billingwindows.h"
#include "core/input.h"
#include "core/numbers.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Caption shared by every input-error message in this form.
const QString kInputError = QStringLiteral("Tétel felviteli hiba");

// Right-aligned framed label used for each of the five total fields.
QLabel *totalLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// Unrounded amounts keep their decimals on the screen.
QString flexAmount(double v) { return FlexAmountText(v); }

// The line grid; a toolbar click does not take the focus, so the cell being typed in is
// committed (or dropped) here before a line is stored (or cancelled).
class ItemGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Acts only while a cell editor is open; keep=true writes the typed text into the item
    // (emitting cellChanged) before closing, keep=false drops it.
    void finishEditor(bool keep)
    {
        if (state() != QAbstractItemView::EditingState)
            return;
        if (QWidget *editor = indexWidget(currentIndex())) {
            if (keep)
                commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

// The cast relies on DBCtrlGrid being created as an ItemGrid in buildUi.
void finishEditor(QTableWidget *grid, bool keep)
{
    static_cast<ItemGrid *>(grid)->finishEditor(keep);
}

} // namespace

TEloszamlaEditForm::TEloszamlaEditForm(BillingWindows &windows, QWidget *parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("EloszamlaEditForm"));
    setWindowTitle(QStringLiteral("Előszámla karbantartás"));
    // Adds a maximize button to the dialog's default title-bar buttons.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    buildUi();
    InstallThemeOnShow(this, windows.data().session());
    EnterMovesFocus(this, {DBCtrlGrid});
    resize(980, 720);
}

// Each call builds a fresh service from the current connection and user id, so no service outlives
// a login.
PreInvoiceEditService TEloszamlaEditForm::service() const
{
    // Made at each use: the window outlives logins (and is made before the connection).
    return PreInvoiceEditService(m_windows.data().ZConnection(), m_windows.data().session().userId);
}

TEloszamlaEditForm::~TEloszamlaEditForm() = default;

void TEloszamlaEditForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *bar = AddWindowToolBar(this, root);
    auto action = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        return AddWindowAction(this, bar, text, icon, key);
    };
    Ujtetel = action(QStringLiteral("Újtétel"), QStyle::SP_FileIcon, QKeySequence(Qt::Key_Insert));
    TetelTorles = action(QStringLiteral("Tétel törlés"), QStyle::SP_TrashIcon);
    Rogzites = action(QStringLiteral("Rögzítés"), QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    Visszavonas = action(QStringLiteral("Visszavonás"), QStyle::SP_ArrowBack);
    bar->addSeparator();
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);

    Label_masodbiz = new QLabel(this);
    Label_masodbiz->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    Label_masodbiz->setAlignment(Qt::AlignCenter);
    root->addWidget(Label_masodbiz);

    // Header.
    auto *head = new QGroupBox(QStringLiteral(" Bizonylat fej adatai "), this);
    auto *g = new QGridLayout(head);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // A maxLength of 0 or less leaves Qt's default limit in place.
    auto edit = [head](int maxLength) {
        auto *e = new QLineEdit(head);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        return e;
    };
    auto label = [head](const QString &text) { return new QLabel(text, head); };
    // Click-only focus keeps these fields out of the Tab order, since they are filled by pickers
    // or from other fields.
    auto readOnly = [head] {
        auto *e = new QLineEdit(head);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    Edit_nev = edit(60);
    Edit_adoszam = edit(13);
    Edit_iszam = edit(4);
    Edit_iszam->setMaximumWidth(60);
    Edit_telepules = edit(60);
    Edit_utca = edit(60);
    Edit_banksz = edit(50);
    Edit_fizmod = readOnly();
    Edit_penzint = readOnly();
    Edit_hatarnap = edit(5);
    // Together with the 5-character limit this allows whole day counts from 0 to 99999.
    Edit_hatarnap->setValidator(new QIntValidator(0, 99999, Edit_hatarnap));
    Edit_hatarnap->setMaximumWidth(70);
    Edit_tamogatas = edit(20);
    Edit_karterites = edit(20);
    Edit_ingatlan = readOnly();
    Edit_fizetocim = readOnly();
    Button_fizmod = new QToolButton(head);
    Button_fizmod->setText(QStringLiteral("..."));
    Button_fizmod->setToolTip(QStringLiteral("Fizetésmód választása"));
    Button_penzint = new QToolButton(head);
    Button_penzint->setText(QStringLiteral("..."));
    Button_penzint->setToolTip(QStringLiteral("Pénzintézet választása"));

    g->addWidget(label(QStringLiteral("Fizető neve:")), 0, 0);
    g->addWidget(Edit_nev, 0, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Adószám:")), 0, 4);
    g->addWidget(Edit_adoszam, 0, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Ir.szám, település:")), 1, 0);
    auto *townRow = new QHBoxLayout;
    townRow->addWidget(Edit_iszam);
    townRow->addWidget(Edit_telepules, 1);
    g->addLayout(townRow, 1, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Utca, házszám:")), 1, 4);
    g->addWidget(Edit_utca, 1, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Fizető címe:")), 2, 0);
    g->addWidget(Edit_fizetocim, 2, 1, 1, 6);
    g->addWidget(label(QStringLiteral("Fizetésmód:")), 3, 0);
    g->addWidget(Edit_fizmod, 3, 1, 1, 2);
    g->addWidget(Button_fizmod, 3, 3);
    g->addWidget(label(QStringLiteral("Pénzintézet:")), 3, 4);
    g->addWidget(Edit_penzint, 3, 5);
    g->addWidget(Button_penzint, 3, 6);
    g->addWidget(label(QStringLiteral("Bankszámlaszám:")), 4, 0);
    g->addWidget(Edit_banksz, 4, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Fizetési határidő:")), 4, 4);
    auto *termRow = new QHBoxLayout;
    termRow->addWidget(Edit_hatarnap);
    termRow->addWidget(new QLabel(QStringLiteral("/naptári nap"), head));
    termRow->addStretch(1);
    g->addLayout(termRow, 4, 5, 1, 2);
    g->addWidget(label(QStringLiteral("Támogatás összege (-)")), 5, 0);
    g->addWidget(Edit_tamogatas, 5, 1);
    g->addWidget(label(QStringLiteral("Kártérítés összege (-)")), 5, 2);
    g->addWidget(Edit_karterites, 5, 3);
    g->addWidget(label(QStringLiteral("Ingatlan:")), 6, 0);
    g->addWidget(Edit_ingatlan, 6, 1, 1, 6);
    Memo_megjegyzes = new QPlainTextEdit(head);
    Memo_melleklet = new QPlainTextEdit(head);
    // Tab moves to the next widget instead of inserting a tab character.
    for (QPlainTextEdit *m : {Memo_megjegyzes, Memo_melleklet}) {
        m->setTabChangesFocus(true);
        m->setFixedHeight(52);
    }
    g->addWidget(label(QStringLiteral("Megjegyzés:")), 7, 0, Qt::AlignTop);
    g->addWidget(Memo_megjegyzes, 7, 1, 1, 3);
    g->addWidget(label(QStringLiteral("Melléklet:")), 7, 4, Qt::AlignTop);
    g->addWidget(Memo_melleklet, 7, 5, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);
    root->addWidget(head);

    // Totals.
    auto *totals = new QHBoxLayout;
    Label_osszeg = totalLabel(this);
    Label_afa = totalLabel(this);
    Label_vegosszeg = totalLabel(this);
    Label_kerekites = totalLabel(this);
    Label_fizvegosszeg = totalLabel(this);
    QFont bold = Label_fizvegosszeg->font();
    bold.setBold(true);
    Label_fizvegosszeg->setFont(bold);
    Label_vegosszeg->setFont(bold);
    auto addTotal = [this, totals](const QString &caption, QLabel *value) {
        totals->addWidget(new QLabel(caption, this));
        totals->addWidget(value);
        totals->addSpacing(8);
    };
    addTotal(QStringLiteral("Nettó:"), Label_osszeg);
    addTotal(QStringLiteral("ÁFA:"), Label_afa);
    addTotal(QStringLiteral("Számla végösszege"), Label_vegosszeg);
    addTotal(QStringLiteral("Kerekítés:"), Label_kerekites);
    addTotal(QStringLiteral("Fizetendő végösszeg:"), Label_fizvegosszeg);
    totals->addStretch(1);
    root->addLayout(totals);

    // Items.
    auto *itemsBox = new QGroupBox(QStringLiteral(" Tételek "), this);
    auto *il = new QVBoxLayout(itemsBox);
    auto *nav = new QHBoxLayout;
    auto navButton = [itemsBox, nav](const QString &tip, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(itemsBox);
        b->setToolTip(tip);
        b->setIcon(itemsBox->style()->standardIcon(icon));
        nav->addWidget(b);
        return b;
    };
    Nav_insert = navButton(QStringLiteral("Új tétel"), QStyle::SP_FileDialogNewFolder);
    Nav_delete = navButton(QStringLiteral("Tétel törlése"), QStyle::SP_DialogDiscardButton);
    Nav_post = navButton(QStringLiteral("Tétel rögzítése"), QStyle::SP_DialogApplyButton);
    Nav_cancel = navButton(QStringLiteral("Tétel módosításának elvetése"), QStyle::SP_DialogCancelButton);
    nav->addWidget(new QLabel(QStringLiteral("  (a szolgáltatási tétel dupla kattintással választható)"), itemsBox));
    nav->addStretch(1);
    il->addLayout(nav);
    // Starts with no rows and seven columns, which the kCol constants index.
    DBCtrlGrid = new ItemGrid(0, 7, itemsBox);
    DBCtrlGrid->setHorizontalHeaderLabels({QStringLiteral("Szolgáltatási tétel"), QStringLiteral("Megnevezés"),
                                           QStringLiteral("Egységár"), QStringLiteral("Mennyiség"),
                                           QStringLiteral("Megjegyzés"), QStringLiteral("Mee"), QStringLiteral("Bruttó")});
    DBCtrlGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBCtrlGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, including typing or a single click, opens the cell editor.
    DBCtrlGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBCtrlGrid->verticalHeader()->hide();
    DBCtrlGrid->verticalHeader()->setDefaultSectionSize(22);
    const int widths[] = {190, 190, 100, 90, 200, 50, 100};
    for (int i = 0; i < 7; ++i)
        DBCtrlGrid->setColumnWidth(i, widths[i]);
    DBCtrlGrid->horizontalHeader()->setStretchLastSection(true);
    il->addWidget(DBCtrlGrid, 1);
    il->addWidget(new QLabel(QStringLiteral("A számítás levezetése:"), itemsBox));
    Memo_levezetes = new QPlainTextEdit(itemsBox);
    Memo_levezetes->setObjectName(QStringLiteral("Memo_levezetes"));
    Memo_levezetes->setReadOnly(true);
    Memo_levezetes->setMaximumHeight(150);
    il->addWidget(Memo_levezetes);
    root->addWidget(itemsBox, 1);

    // textEdited fires only on user typing, not on setText, so loading values does not mark the
    // header as edited.
    for (QLineEdit *e : {Edit_nev, Edit_adoszam, Edit_iszam, Edit_telepules, Edit_utca, Edit_banksz, Edit_hatarnap,
                         Edit_tamogatas, Edit_karterites})
        connect(e, &QLineEdit::textEdited, this, &TEloszamlaEditForm::headerEdited);
    // The payer address is rebuilt from its three parts on each keystroke, for example "1000",
    // "Town", "Main 1" giving "1000 Town, Main 1".
    for (QLineEdit *e : {Edit_iszam, Edit_telepules, Edit_utca})
        connect(e, &QLineEdit::textEdited, this, [this] {
            Edit_fizetocim->setText(Edit_iszam->text() + QLatin1Char(' ') + Edit_telepules->text() + QStringLiteral(", ")
                                    + Edit_utca->text());
        });
    // textChanged also fires on setPlainText, so the m_loading check in headerEdited is what keeps
    // showHeader from marking the header edited.
    for (QPlainTextEdit *m : {Memo_megjegyzes, Memo_melleklet})
        connect(m, &QPlainTextEdit::textChanged, this, &TEloszamlaEditForm::headerEdited);
    // The payable follows the subsidy and compensation as soon as they are typed in.
    for (QLineEdit *e : {Edit_tamogatas, Edit_karterites})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (!m_loading && e->isModified()) {
                e->setModified(false);
                recompute();
            }
        });
    connect(Button_fizmod, &QToolButton::clicked, this, &TEloszamlaEditForm::pickPaymentMethod);
    connect(Button_penzint, &QToolButton::clicked, this, &TEloszamlaEditForm::pickBank);
    connect(DBCtrlGrid, &QTableWidget::cellChanged, this, &TEloszamlaEditForm::itemCellChanged);
    // Moving off the line being edited stores it; the buttons and the explanation then follow the
    // new row.
    connect(DBCtrlGrid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow, int) {
                currentItemChanged(row, previousRow);
                updateActions();
                showExplanation();
            });
    // Only the service-item column opens the picker; other cells are edited in place.
    connect(DBCtrlGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column == kColSzolgTetel)
            pickServiceItem();
    });
    connect(Nav_insert, &QToolButton::clicked, this, &TEloszamlaEditForm::newItem);
    connect(Nav_delete, &QToolButton::clicked, this, &TEloszamlaEditForm::deleteItem);
    connect(Nav_post, &QToolButton::clicked, this, [this] { postItem(); });
    connect(Nav_cancel, &QToolButton::clicked, this, &TEloszamlaEditForm::cancelItem);
    connect(Ujtetel, &QAction::triggered, this, &TEloszamlaEditForm::newItem);
    connect(TetelTorles, &QAction::triggered, this, &TEloszamlaEditForm::deleteItem);
    connect(Rogzites, &QAction::triggered, this, [this] { post(); });
    connect(Visszavonas, &QAction::triggered, this, &TEloszamlaEditForm::cancelAll);
    connect(Kilepes, &QAction::triggered, this, &TEloszamlaEditForm::reject);
}

// Refuses documents that already have a bizonylatszam. Both the header and the lines must load
// before any state changes, so a failed load leaves the form as it was.
Status TEloszamlaEditForm::open(int szamlaKod)
{
    auto h = service().header(szamlaKod);
    if (!h)
        return h.status();
    if (!h.value().bizonylatszam.isEmpty())
        return Status::failure(QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\n"
                                              "Csak előszámla szerkeszthető!"));
    auto items = service().items(szamlaKod);
    if (!items)
        return items.status();
    m_header = m_saved = h.value();
    m_items = items.value();
    m_headerEditing = false;
    m_itemsChanged = false;
    m_itemState = ItemState::Browse;
    m_itemRow = -1;
    setWindowTitle(QStringLiteral("Előszámla karbantartás - ") + m_header.partnerNev);
    // The warning is visible only when masodbiz is "I"; its text is set in every case.
    Label_masodbiz->setVisible(m_header.masodbiz == QLatin1String("I"));
    Label_masodbiz->setText(QStringLiteral("Figyelem! Ez a bizonylat: ") + SecondDocumentName(m_windows.data().session().config));
    showHeader();
    showItems();
    updateActions();
    // The explanation is of the document as the run made it; a document that cannot be
    // explained still opens.
    auto why = explainDocument(m_windows.data().ZConnection(), szamlaKod);
    m_explanation.reset();
    if (why)
        m_explanation = why.value();
    showExplanation();
    return Status::success();
}

// For the current stored row, looks up the line's explanation by kod and szolgtetel and adds a
// note when the explained net differs from the stored osszeg, for example explained 1000 against
// stored 1200 gives a note with 1200. The header explanation always follows.
void TEloszamlaEditForm::showExplanation()
{
    if (!m_explanation) {
        Memo_levezetes->setPlainText(QStringLiteral("A bizonylat számítása nem mutatható be."));
        return;
    }
    QStringList text;
    const int row = DBCtrlGrid->currentRow();
    // A row that is being inserted lies beyond m_items, so only the header part is shown for it.
    if (row >= 0 && row < m_items.size()) {
        StoredLine line;
        line.kod = m_items[row].kod;
        line.szolgtetel = m_items[row].szolgtetel;
        if (const ItemExplanation *e = m_explanation->itemFor(line)) {
            text << explainItem(*m_explanation, *e);
            if (e->net != m_items[row].osszeg)
                text << QStringLiteral("A tételt azóta kézzel módosították: nettója most %1.").arg(AmountText(m_items[row].osszeg));
            text << QString();
        }
        else
            text << QStringLiteral("Ezt a tételt kézzel vették fel vagy módosították, nincs számított levezetése.") << QString();
    }
    text << explainHeader(*m_explanation);
    Memo_levezetes->setPlainText(text.join(QLatin1Char('\n')));
}

void TEloszamlaEditForm::showHeader()
{
    // Setting the memos emits textChanged; m_loading stops that from marking the header edited.
    m_loading = true;
    const PreInvoiceHeader &h = m_header;
    Edit_nev->setText(h.partnerNev);
    Edit_iszam->setText(h.partnerIszam);
    Edit_telepules->setText(h.partnerTelepules);
    Edit_utca->setText(h.partnerUtca);
    Edit_adoszam->setText(h.partnerAdoszam);
    Edit_banksz->setText(h.partnerBanksz);
    Edit_fizmod->setText(h.fizmodNev);
    Edit_penzint->setText(h.penzintNev);
    // A null term shows an empty box, which commitHeaderFields reads back as null.
    Edit_hatarnap->setText(h.fizetesihatarnap.isNull() ? QString() : QString::number(h.fizetesihatarnap.toInt()));
    Edit_tamogatas->setText(FlexAmountText(h.tamogatas));   // grouped as the grids show it
    Edit_karterites->setText(FlexAmountText(h.karterites));
    Edit_ingatlan->setText(h.ingatlanAdatsor);
    Edit_fizetocim->setText(h.fizetoCime());
    Memo_megjegyzes->setPlainText(h.megjegyzes);
    Memo_melleklet->setPlainText(h.melleklet);
    // Clears the modified flag of every line edit, so the editingFinished handlers do not
    // recompute for values just loaded.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setModified(false);
    m_loading = false;
    showTotals();
}

void TEloszamlaEditForm::showTotals()
{
    Label_osszeg->setText(flexAmount(m_header.osszeg));
    Label_afa->setText(flexAmount(m_header.afa));
    Label_vegosszeg->setText(flexAmount(m_header.brutto));
    Label_kerekites->setText(flexAmount(m_header.kerekites));
    Label_fizvegosszeg->setText(flexAmount(m_header.fizetendo));
}

void TEloszamlaEditForm::showItemRow(int row, const PreInvoiceItem &it)
{
    // Saves and restores the previous flag, so a call from inside another loading section does not
    // end that section early.
    const bool was = m_loading;
    m_loading = true;
    // Read-only cells get a grey background; number cells are right-aligned.
    auto cell = [this, row](int column, const QString &text, bool editable, bool number) {
        auto *c = new QTableWidgetItem(text);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable)
            f |= Qt::ItemIsEditable;
        c->setFlags(f);
        if (number)
            c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editable)
            c->setBackground(QColor(0xf0, 0xf0, 0xf0));
        DBCtrlGrid->setItem(row, column, c);
    };
    cell(kColSzolgTetel, it.szolgtetelNev, false, false);
    cell(kColNev, it.nev, false, false);
    cell(kColEgysegar, NumberEditText(it.egysegar), true, true);
    cell(kColMennyiseg, NumberEditText(it.mennyiseg), true, true);
    cell(kColMegjegyzes, it.megjegyzes, true, false);
    cell(kColMee, it.meeNev, true, false);
    // A line not yet stored (kod 0) shows no gross amount.
    cell(kColBrutto, it.kod ? flexAmount(it.brutto()) : QString(), false, true);
    m_loading = was;
}

void TEloszamlaEditForm::showItems()
{
    m_loading = true;
    // The current row is kept, clamped to the new size, for example row 5 with only 5 lines left
    // becomes row 4; with no lines no cell is selected.
    const int current = qMax(0, DBCtrlGrid->currentRow());
    DBCtrlGrid->setRowCount(int(m_items.size()));
    for (int i = 0; i < m_items.size(); ++i)
        showItemRow(i, m_items[i]);
    if (!m_items.isEmpty())
        DBCtrlGrid->setCurrentCell(qMin(current, int(m_items.size()) - 1), kColEgysegar);
    m_loading = false;
}

int TEloszamlaEditForm::currentItemRow() const
{
    return DBCtrlGrid->currentRow();
}

void TEloszamlaEditForm::headerEdited()
{
    if (m_loading)
        return;
    m_headerEditing = true;
    updateActions();
}

// Every field is parsed before any is written into m_header, so a refused value leaves the header
// unchanged and puts the focus on the offending box.
bool TEloszamlaEditForm::commitHeaderFields()
{
    PreInvoiceHeader &h = m_header;
    // A blank amount box is 0; anything else must read as a number.
    auto amount = [this](QLineEdit *edit, const QString &field, double &value) {
        if (IsBlankInput(edit->text())) {
            value = 0;
            return true;
        }
        const auto n = ParseNumberInput(edit->text(), field);
        if (!n) {
            HookTell(m_windows.hooks(), this, kInputError, n.error());
            edit->setFocus();
            return false;
        }
        value = n.value();
        return true;
    };
    double tamogatas = 0, karterites = 0;
    if (!amount(Edit_tamogatas, QStringLiteral("Támogatás összege"), tamogatas)
        || !amount(Edit_karterites, QStringLiteral("Kártérítés összege"), karterites))
        return false;
    QVariant term;
    if (!IsBlankInput(Edit_hatarnap->text())) {
        const auto days = ParseIntegerInput(Edit_hatarnap->text(), QStringLiteral("Fizetési határnap"));
        if (!days) {
            HookTell(m_windows.hooks(), this, kInputError, days.error());
            Edit_hatarnap->setFocus();
            return false;
        }
        term = int(days.value());
    }
    h.partnerNev = Edit_nev->text();
    h.partnerIszam = Edit_iszam->text();
    h.partnerTelepules = Edit_telepules->text();
    h.partnerUtca = Edit_utca->text();
    h.partnerAdoszam = Edit_adoszam->text();
    h.partnerBanksz = Edit_banksz->text();
    h.megjegyzes = Memo_megjegyzes->toPlainText();
    h.melleklet = Memo_melleklet->toPlainText();
    h.fizetesihatarnap = term;
    // The subsidy is a deduction: a positive entry is shown as the negative it is taken as.
    h.tamogatas = subsidyDeduction(tamogatas);
    if (h.tamogatas != tamogatas)
        Edit_tamogatas->setText(FlexAmountText(h.tamogatas));
    h.karterites = karterites;
    return true;
}

// Totals depend on the header amounts and the stored lines; after fresh totals the header is
// unsaved, so m_headerEditing is set.
void TEloszamlaEditForm::recompute()
{
    if (!commitHeaderFields())
        return;
    auto t = service().totals(m_header);
    if (!t) {
        HookError(m_windows.hooks(), this, t.error());
        return;
    }
    m_header.setTotals(t.value());
    showTotals();
    m_headerEditing = true;
    updateActions();
}

// The first change on a row in Browse starts an Edit of that row from its stored copy; changes on
// other rows during an edit are ignored.
void TEloszamlaEditForm::itemCellChanged(int row, int column)
{
    if (m_loading)
        return;
    if (m_itemState == ItemState::Browse) {
        if (row < 0 || row >= m_items.size())
            return;
        m_itemState = ItemState::Edit;
        m_itemRow = row;
        m_itemWork = m_items[row];
    } else if (row != m_itemRow) {
        return;
    }
    const QString text = DBCtrlGrid->item(row, column) ? DBCtrlGrid->item(row, column)->text() : QString();
    switch (column) {
    case kColEgysegar:
    case kColMennyiseg: {
        // A blank cell counts as 0; an unreadable value is reported and the row is redrawn from
        // m_itemWork, discarding the text.
        const auto v = IsBlankInput(text) ? Result<double>(0.0)
                                          : ParseNumberInput(text, column == kColEgysegar ? QStringLiteral("Egységár")
                                                                                          : QStringLiteral("Mennyiség"));
        if (!v) {
            HookTell(m_windows.hooks(), this, kInputError, v.error());
            showItemRow(row, m_itemWork);
            break;
        }
        (column == kColEgysegar ? m_itemWork.egysegar : m_itemWork.mennyiseg) = v.value();
        break;
    }
    case kColMegjegyzes:
        m_itemWork.megjegyzes = text;
        break;
    case kColMee:
        // The unit is kept to three characters, for example "abcd" becomes "abc", and the cell is
        // redrawn to show the shortened value.
        m_itemWork.meeNev = text.left(3);
        if (text.size() > 3)
            showItemRow(row, m_itemWork);
        break;
    default:
        break;
    }
    updateActions();
    // A value committed while the cursor was already leaving the line: the line is left, so
    // it is stored, once the grid has finished its own work.
    if (row != DBCtrlGrid->currentRow())
        QTimer::singleShot(0, this, [this, row] {
            if (m_itemState != ItemState::Browse && m_itemRow == row && DBCtrlGrid->currentRow() != row)
                currentItemChanged(DBCtrlGrid->currentRow(), row);
        });
}

void TEloszamlaEditForm::currentItemChanged(int row, int previousRow)
{
    // Reacts only when the cursor leaves the line being edited for another row.
    if (m_loading || m_itemState == ItemState::Browse || previousRow != m_itemRow || row == m_itemRow)
        return;
    // Leaving a changed line stores it; a refused line keeps the cursor.
    if (!postItem()) {
        const bool was = m_loading;
        m_loading = true;
        // Done under m_loading so that moving the cursor back does not set off this handler again.
        DBCtrlGrid->setCurrentCell(m_itemRow, kColEgysegar);
        m_loading = was;
    }
}

void TEloszamlaEditForm::newItem()
{
    if (m_itemState != ItemState::Browse)
        return;
    m_itemState = ItemState::Insert;
    m_itemWork = PreInvoiceItem{};
    // The new row sits at index m_items.size() and enters m_items only once postItem stores it.
    m_itemRow = int(m_items.size());
    m_loading = true;
    DBCtrlGrid->setRowCount(m_itemRow + 1);
    showItemRow(m_itemRow, m_itemWork);
    DBCtrlGrid->setCurrentCell(m_itemRow, kColSzolgTetel);
    m_loading = false;
    DBCtrlGrid->setFocus();
    updateActions();
}

// Returns true when no line is pending. A line needs a chosen service item; once stored it
// replaces or is appended to m_items and the totals are recomputed.
bool TEloszamlaEditForm::postItem()
{
    // The value being typed reaches the line first.
    finishEditor(DBCtrlGrid, true);
    if (m_itemState == ItemState::Browse)
        return true;
    if (m_itemWork.szolgtetel <= 0) {
        HookTell(m_windows.hooks(), this, kInputError, QStringLiteral("A tétel szolgáltatási tétele nincs kiválasztva!"));
        return false;
    }
    auto stored = service().storeItem(m_header.kod, m_itemWork);
    if (!stored) {
        HookError(m_windows.hooks(), this, stored.error());
        return false;
    }
    if (m_itemState == ItemState::Insert)
        m_items.append(stored.value());
    else
        m_items[m_itemRow] = stored.value();
    const int row = m_itemRow;
    m_itemState = ItemState::Browse;
    // Cleared before showItemRow, so no cellChanged from the redraw can be taken as a new edit.
    m_itemRow = -1;
    showItemRow(row, stored.value());
    m_itemsChanged = true;
    recompute();
    updateActions();
    return true;
}

void TEloszamlaEditForm::cancelItem()
{
    // The typed text is discarded; an inserted row is dropped by shrinking the grid back to
    // m_items.size(), and an edited row is redrawn from its stored copy.
    finishEditor(DBCtrlGrid, false);
    if (m_itemState == ItemState::Browse)
        return;
    m_loading = true;
    if (m_itemState == ItemState::Insert)
        DBCtrlGrid->setRowCount(int(m_items.size()));
    else
        showItemRow(m_itemRow, m_items[m_itemRow]);
    m_loading = false;
    m_itemState = ItemState::Browse;
    m_itemRow = -1;
    updateActions();
}

void TEloszamlaEditForm::deleteItem()
{
    if (m_itemState != ItemState::Browse)
        return;
    const int row = DBCtrlGrid->currentRow();
    // Only stored lines (kod above 0) can be deleted; the deletion reaches the database at once.
    if (row < 0 || row >= m_items.size() || m_items[row].kod <= 0)
        return;
    if (auto st = service().deleteItem(m_header.kod, m_items[row].kod); !st) {
        HookError(m_windows.hooks(), this, st.error());
        return;
    }
    m_items.removeAt(row);
    showItems();
    m_itemsChanged = true;
    recompute();
}

void TEloszamlaEditForm::pickServiceItem()
{
    const int row = DBCtrlGrid->currentRow();
    if (row < 0)
        return;
    if (!m_windows.hooks().lookup) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Szolgáltatási tétel választása"));
        return;
    }
    // While a line is being edited, picking on another row is ignored.
    if (m_itemState != ItemState::Browse && row != m_itemRow)
        return;
    // value() gives a default item for an out-of-range row; in Edit or Insert the working copy is
    // the base.
    const PreInvoiceItem base = m_itemState == ItemState::Browse ? m_items.value(row) : m_itemWork;
    const QString chosen = m_windows.hooks().lookup(this, WindowName::SzolgaltatasiTetel, base.szolgtetel);
    if (chosen.isEmpty())
        return;
    auto picked = service().chooseServiceItem(base, chosen.toInt());
    if (!picked) {
        HookError(m_windows.hooks(), this, picked.error());
        return;
    }
    // Choosing a service item starts an Edit of a browsed row; the line is stored only by
    // postItem.
    if (m_itemState == ItemState::Browse) {
        m_itemState = ItemState::Edit;
        m_itemRow = row;
    }
    m_itemWork = picked.value();
    showItemRow(m_itemRow, m_itemWork);
    updateActions();
}

void TEloszamlaEditForm::pickPaymentMethod()
{
    if (!m_windows.hooks().lookup) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Fizetésmód választása"));
        return;
    }
    const QString chosen = m_windows.hooks().lookup(this, WindowName::Fizetesmod, m_header.fizmodKod);
    if (chosen.isEmpty())
        return;
    // The name is fetched before the code is changed, so a failed lookup leaves the header as it
    // was.
    auto name = service().fizetesmodNev(chosen.toInt());
    if (!name) {
        HookError(m_windows.hooks(), this, name.error());
        return;
    }
    m_header.fizmodKod = chosen.toInt();
    m_header.fizmodNev = name.value();
    Edit_fizmod->setText(name.value());
    // Cash rounding depends on the method.
    recompute();
}

void TEloszamlaEditForm::pickBank()
{
    if (!m_windows.hooks().lookup) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Pénzintézet választása"));
        return;
    }
    const QString chosen = m_windows.hooks().lookup(this, WindowName::Penzintezet, m_header.partnerPenzint);
    if (chosen.isEmpty())
        return;
    auto name = service().penzintezetNev(chosen.toInt());
    if (!name) {
        HookError(m_windows.hooks(), this, name.error());
        return;
    }
    m_header.partnerPenzint = chosen.toInt();
    m_header.penzintNev = name.value();
    Edit_penzint->setText(name.value());
    // A bank change marks the header edited but needs no recompute.
    m_headerEditing = true;
    updateActions();
}

// Stores the pending line, then checks the header fields; the header is written only when it was
// edited, and m_saved then becomes the stored copy.
bool TEloszamlaEditForm::post()
{
    if (!postItem())
        return false;
    if (!commitHeaderFields())
        return false;
    if (!m_headerEditing)
        return true;
    if (auto st = service().storeHeader(m_header); !st) {
        HookError(m_windows.hooks(), this, st.error());
        return false;
    }
    m_saved = m_header;
    m_headerEditing = false;
    m_itemsChanged = false;
    updateActions();
    return true;
}

// Drops the pending line and the header edits. Lines already stored stay, so when any changed the
// totals are recomputed from m_saved and stored on their own.
void TEloszamlaEditForm::cancelAll()
{
    cancelItem();
    m_header = m_saved;
    if (m_itemsChanged) {
        // The lines are stored already: the stored totals must follow them, whatever else
        // of the header is dropped.
        auto t = service().totals(m_saved);
        if (t) {
            PreInvoiceHeader totals = m_saved;
            totals.setTotals(t.value());
            if (auto st = service().storeHeader(totals); st)
                m_header = m_saved = totals;
            else
                HookError(m_windows.hooks(), this, st.error());
        } else {
            HookError(m_windows.hooks(), this, t.error());
        }
    }
    m_itemsChanged = false;
    m_headerEditing = false;
    showHeader();
    updateActions();
}

// Toolbar new and delete wait until header edits are stored, while the grid's own insert button
// ignores them; store and undo are enabled only when something is pending.
void TEloszamlaEditForm::updateActions()
{
    const bool itemBusy = m_itemState != ItemState::Browse;
    const int row = DBCtrlGrid->currentRow();
    const bool storedRow = row >= 0 && row < m_items.size() && m_items[row].kod > 0;
    Ujtetel->setEnabled(!m_headerEditing && !itemBusy);
    TetelTorles->setEnabled(!m_headerEditing && !itemBusy && storedRow);
    Rogzites->setEnabled(m_headerEditing || itemBusy);
    Visszavonas->setEnabled(m_headerEditing || itemBusy);
    Nav_insert->setEnabled(!itemBusy);
    Nav_delete->setEnabled(!itemBusy && storedRow);
    Nav_post->setEnabled(itemBusy);
    Nav_cancel->setEnabled(itemBusy);
}

// Returns true at once when nothing is pending; otherwise asks, and a yes discards everything
// through cancelAll.
bool TEloszamlaEditForm::closeGuard()
{
    if (!m_headerEditing && m_itemState == ItemState::Browse)
        return true;
    if (!HookAsk(m_windows.hooks(), this, QStringLiteral("Folyamatban lévő tranzakció"),
                 QStringLiteral("Az ablak bezárása a jelenlegi tranzakció megszakításával fog járni.\r"
                                "Jóváhagyja a tranzakció megszakítását?")))
        return false;
    cancelAll();
    return true;
}

// A refused close is ignored, so the window stays open with its edits.
void TEloszamlaEditForm::closeEvent(QCloseEvent *event)
{
    if (!closeGuard()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and the Kilepes action pass through the same guard as the close button.
void TEloszamlaEditForm::reject()
{
    if (closeGuard())
        QDialog::reject();
}

} // namespace tovrin
