/*
 * Shows the documents of one contract dated within a range, with the lines of the current document
 * below them, and offers delete, edit and view. prepare sets the contract key, the labels and the
 * default range, then refresh reloads the document grid while keeping the current document by key.
 * loadItems reloads the lines whenever the current row changes. Documents that carry a number are
 * refused for delete and edit, and viewing goes through the window hooks. Each grid gets its
 * column set, default widths and any saved layout again whenever its model resets.
 */
#include "billing/ui/tbizonylatokform.h"
#include "core/ui/datebox.h"
#include "billing/documentregister.h"
#include "billing/invoicing.h"
#include "billing/ui/billingui.h"
#include "billing/ui/billingwindows.h"
#include "core/ui/messages.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include "reports/ui/gridlayout.h"
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

const QString kNumbered = QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\n");

// Runs the statement on the given connection into the model and fetches every row, so row counts
// and record lookups cover the whole result; a failed prepare or exec clears the model and returns
// the driver's error text.
Status loadInto(QSqlQueryModel *model, const SqlStatement &s, QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!s.prepare(q) || !q.exec()) {
        model->clear();
        return Status::failure(q.lastError().text());
    }
    model->setQuery(std::move(q));
    while (model->canFetchMore())
        model->fetchMore();
    return Status::success();
}

} // namespace

TBizonylatokForm::TBizonylatokForm(BillingWindows &windows, QWidget *parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("BizonylatokForm"));
    setWindowTitle(QStringLiteral("Bizonylatok"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // Both models exist before buildUi, which attaches them to the grids.
    m_documents = new QSqlQueryModel(this);
    m_items = new QSqlQueryModel(this);
    buildUi();
    InstallThemeOnShow(this, windows.data().session());
    resize(1050, 680);
}

TBizonylatokForm::~TBizonylatokForm() = default;

void TBizonylatokForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *bar = AddWindowToolBar(this, root);
    auto action = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        return AddWindowAction(this, nullptr, text, icon, key);
    };
    EloszamlaTorles = action(QStringLiteral("Előszámla törlés"), QStyle::SP_TrashIcon);
    Karbantartas = action(QStringLiteral("Karbantartás"), QStyle::SP_FileDialogContentsView);
    BizonylatMegjelenites = action(QStringLiteral("Bizonylat megjelenítés"), QStyle::SP_FileIcon);
    Frissit = action(QStringLiteral("Frissit"), QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F12));
    OszlopKarbantartas = action(QStringLiteral("Táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    OszlopMentes = action(QStringLiteral("Táblázat oszlopbeállításainak mentése"), QStyle::SP_DialogSaveButton);
    TetelOszlopKarbantartas = action(QStringLiteral("Tétel táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    TetelOszlopMentes = action(QStringLiteral("Tétel táblázat oszlopbeállításainak mentése"), QStyle::SP_DialogSaveButton);
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
    // The first four actions go onto the toolbar in this order, the four layout actions into the
    // layout menu, and Kilepes after the last separator.
    for (QAction *a : {EloszamlaTorles, Karbantartas, BizonylatMegjelenites, Frissit})
        bar->addAction(a);
    bar->addSeparator();
    AddLayoutMenu(bar, {OszlopKarbantartas, OszlopMentes, TetelOszlopKarbantartas, TetelOszlopMentes});
    bar->addSeparator();
    bar->addAction(Kilepes);

    auto *head = new QVBoxLayout;
    Label_ingatlan = new QLabel(this);
    Label_fizeto = new QLabel(this);
    QFont bold = Label_ingatlan->font();
    bold.setBold(true);
    Label_ingatlan->setFont(bold);
    head->addWidget(Label_ingatlan);
    head->addWidget(Label_fizeto);
    root->addLayout(head);
    auto *dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Dátum:"), this));
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit1->setRangeEnd(DateEdit2);
    dates->addWidget(DateEdit1);
    dates->addWidget(new QLabel(QStringLiteral("-"), this));
    dates->addWidget(DateEdit2);
    dates->addStretch(1);
    root->addLayout(dates);

    auto *split = new QSplitter(Qt::Vertical, this);
    DBGridSzamla = new QTableView(split);
    DBGridSzamla->setObjectName(QStringLiteral("DBGridSzamla"));
    DBGridSzamla->setModel(m_documents);
    SetupGrid(DBGridSzamla);
    DBGridTetel = new QTableView(split);
    DBGridTetel->setObjectName(QStringLiteral("DBGridTetel"));
    DBGridTetel->setModel(m_items);
    SetupGrid(DBGridTetel);
    split->addWidget(DBGridSzamla);
    split->addWidget(DBGridTetel);
    split->setSizes({380, 220});
    root->addWidget(split, 1);

    // Without a layout file in the hooks, both controllers stay null and the layout actions report
    // themselves as not available.
    if (GridLayoutFile *file = m_windows.hooks().gridLayouts) {
        m_layout = new GridLayoutController(*file, this, DBGridSzamla);
        m_itemLayout = new GridLayoutController(*file, this, DBGridTetel);
    }
    // Runs when a model reset rebuilds the header: the column set is applied, default widths are
    // set by position, then any saved layout is loaded over them, so saved widths win.
    KeepHeaderAcrossResets(DBGridSzamla, [this] {
        ApplyColumns(DBGridSzamla, contractDocumentColumns());
        const QList<int> widths = {50, 90, 170, 80, 80, 70, 85, 80, 80, 80, 180, 230, 100, 230};
        for (int i = 0; i < widths.size(); ++i)
            DBGridSzamla->setColumnWidth(i, widths[i]);
        if (m_layout)
            m_layout->load();
    });
    KeepHeaderAcrossResets(DBGridTetel, [this] {
        ApplyColumns(DBGridTetel, documentItemColumns());
        const QList<int> widths = {220, 80, 80, 50, 90, 90, 80, 90, 200};
        for (int i = 0; i < widths.size(); ++i)
            DBGridTetel->setColumnWidth(i, widths[i]);
        if (m_itemLayout)
            m_itemLayout->load();
    });

    // Commits while m_preparing is set are ignored, so setting both default dates in prepare
    // starts no load per date; prepare refreshes once afterwards.
    for (DateBox *d : {DateEdit1, DateEdit2})
        connect(d, &DateBox::committed, this, [this] {
            if (!m_preparing)
                refresh();
        });
    // Each change of the current document row reloads the lines for the new current document.
    connect(DBGridSzamla->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TBizonylatokForm::loadItems);
    connect(DBGridSzamla, &QTableView::doubleClicked, this, &TBizonylatokForm::viewDocument);
    connect(EloszamlaTorles, &QAction::triggered, this, &TBizonylatokForm::deletePreInvoice);
    connect(Karbantartas, &QAction::triggered, this, &TBizonylatokForm::maintain);
    connect(BizonylatMegjelenites, &QAction::triggered, this, &TBizonylatokForm::viewDocument);
    connect(Frissit, &QAction::triggered, this, &TBizonylatokForm::refresh);
    // The controller is passed by address and read when the action fires; a null one reports the
    // action as not available, otherwise save or edit runs.
    auto layoutAction = [this](QAction *a, GridLayoutController *const *controller, bool save) {
        connect(a, &QAction::triggered, this, [this, a, controller, save] {
            if (!*controller) {
                HookNotAvailable(m_windows.hooks(), this, a->text());
                return;
            }
            if (save)
                (*controller)->save();
            else
                (*controller)->edit();
        });
    };
    layoutAction(OszlopKarbantartas, &m_layout, false);
    layoutAction(OszlopMentes, &m_layout, true);
    layoutAction(TetelOszlopKarbantartas, &m_itemLayout, false);
    layoutAction(TetelOszlopMentes, &m_itemLayout, true);
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
}

void TBizonylatokForm::prepare(int szerzodesKod, const QString &ingatlan, const QString &fizeto)
{
    m_szerzodes = szerzodesKod;
    Label_ingatlan->setText(ingatlan);
    Label_fizeto->setText(fizeto);
    m_preparing = true;
    const QDate today = QDate::currentDate();
    DateEdit1->setDate(QDate(today.year(), 1, 1));
    DateEdit2->setDate(today);
    m_preparing = false;
    refresh();
    // refresh has already made row 0 current when nothing was; this moves the cursor to the number
    // column of the first row.
    if (m_documents->rowCount() > 0)
        DBGridSzamla->setCurrentIndex(m_documents->index(0, ModelColumn(m_documents, QStringLiteral("szamla_bizonylatszam"))));
}

int TBizonylatokForm::currentKod() const
{
    const int row = DBGridSzamla->currentIndex().row();
    // No current row gives 0, which delete, edit and view treat as nothing selected.
    return row >= 0 ? m_documents->record(row).value(QStringLiteral("kod")).toInt() : 0;
}

QString TBizonylatokForm::currentNumber() const
{
    const int row = DBGridSzamla->currentIndex().row();
    // Empty both when there is no current row and when the document has no number; delete and edit
    // read empty as a pre-invoice.
    return row >= 0 ? m_documents->record(row).value(QStringLiteral("szamla_bizonylatszam")).toString() : QString();
}

void TBizonylatokForm::setCurrentKod(int kod)
{
    // The first row with the key becomes current, in the grid's current column or column 0 when
    // there is none; an absent key leaves the current index as the reload left it.
    for (int r = 0; r < m_documents->rowCount(); ++r)
        if (m_documents->record(r).value(QStringLiteral("kod")).toInt() == kod) {
            DBGridSzamla->setCurrentIndex(m_documents->index(r, qMax(0, DBGridSzamla->currentIndex().column())));
            return;
        }
}

void TBizonylatokForm::refresh()
{
    // An invalid date range stops here with the message, and both grids keep their old rows.
    if (Status dates = CheckDateBoxes(this); !dates) {
        HookTell(m_windows.hooks(), this, InputErrorCaption(), dates.error());
        return;
    }
    // Read before the reload, since the model reset loses the current index; it is restored by key
    // afterwards.
    const int kod = currentKod();
    const Status st = loadInto(m_documents, contractDocumentsStatement(m_szerzodes, DateEdit1->date(), DateEdit2->date()),
                               m_windows.data().ZConnection());
    // A load error is reported, but the column setup, selection and line reload still run on the
    // cleared model.
    if (!st)
        HookError(m_windows.hooks(), this, st.error());
    ApplyColumns(DBGridSzamla, contractDocumentColumns(), false);
    setCurrentKod(kod);
    // When the previous document is gone, the first row becomes current; an empty list leaves no
    // current row, and the lines then load for key 0.
    if (!DBGridSzamla->currentIndex().isValid() && m_documents->rowCount() > 0)
        DBGridSzamla->setCurrentIndex(m_documents->index(0, 0));
    loadItems();
}

void TBizonylatokForm::loadItems()
{
    const Status st = loadInto(m_items, documentItemsStatement(currentKod()), m_windows.data().ZConnection());
    if (!st)
        HookError(m_windows.hooks(), this, st.error());
    ApplyColumns(DBGridTetel, documentItemColumns(), false);
}

void TBizonylatokForm::deletePreInvoice()
{
    const int kod = currentKod();
    if (kod <= 0)
        return;
    // A number marks an issued invoice: only documents with an empty number may be deleted or
    // edited here.
    if (!currentNumber().isEmpty()) {
        HookTell(m_windows.hooks(), this, DialogCaption(), kNumbered + QStringLiteral("Csak előszámla törölhető!"));
        return;
    }
    if (!HookAsk(m_windows.hooks(), this, DialogCaption(), QStringLiteral("Törölhető a kijelölt tétel?")))
        return;
    // A failed delete is shown with its reason; the list reloads either way.
    if (auto st = InvoicingService(m_windows.data()).deletePreInvoice(kod); !st)
        HookTell(m_windows.hooks(), this, QStringLiteral("Törlés hiba"), DeleteFailureText(st.error()));
    refresh();
}

void TBizonylatokForm::maintain()
{
    const int kod = currentKod();
    if (kod <= 0)
        return;
    if (!currentNumber().isEmpty()) {
        HookTell(m_windows.hooks(), this, DialogCaption(), kNumbered + QStringLiteral("Csak előszámla szerkeszthető!"));
        return;
    }
    // After the editor, the list reloads with the current document kept by its key.
    m_windows.editPreInvoice(this, kod);
    refresh();
}

void TBizonylatokForm::viewDocument()
{
    const int kod = currentKod();
    if (kod <= 0)
        return;
    // Viewing needs the hook set by the wiring; without it the user is told that the action is not
    // available.
    if (m_windows.hooks().viewDocument)
        m_windows.hooks().viewDocument(this, kod);
    else
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Bizonylat megjelenítés"));
}

} // namespace tovrin
