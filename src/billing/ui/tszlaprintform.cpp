/*
 * Lists invoices by issue-date range and number range, and prints their original copies in one
 * run. refresh builds the statement through originalPrintStatement, loads every row into the model
 * and enables printing only when rows exist. printAll copies the kod of each listed row, feeds
 * them one by one to an InvoicePrintRun and lets events through between rows so that Megszakítás
 * can set m_stop. finish is called only if no add failed. setRunning ties the buttons and the
 * RunGuard to m_running, and reject closes only when the guard allows it.
 */
#include "billing/ui/tszlaprintform.h"
#include "core/ui/datebox.h"
#include "billing/invoiceprint.h"
#include "billing/invoiceprintrun.h"
#include "billing/ui/billingui.h"
#include "billing/ui/invoiceprintactions.h"
#include "core/dates.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "db/changelog.h"
#include "db/tdmdata.h"
#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace tovrin {

TszlaprintForm::TszlaprintForm(TDMData &data, const WindowHooks &hooks, QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(hooks)
{
    setObjectName(QStringLiteral("TszlaprintForm"));
    setWindowTitle(QStringLiteral("Számlák eredeti példányainak elkészítése"));
    // The guard receives a callback that sets m_stop, the same flag Megszakítás sets, so both
    // paths end a run at the next row.
    m_guard = GuardRuns(this, hooks, [this] { m_stop = true; });
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    const QDate today = QDate::currentDate();
    DateEdit_tol = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit_ig = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit_tol->setRangeEnd(DateEdit_ig);
    DateEdit_tol->setDate(StartOfMonth(today));
    DateEdit_ig->setDate(EndOfMonth(today));
    // 0 and 99999999 are the opening bounds of the number range, passed as text to the statement.
    Edit_szam1 = new QLineEdit(QStringLiteral("0"), this);
    Edit_szam2 = new QLineEdit(QStringLiteral("99999999"), this);
    auto *form1 = new QFormLayout;
    auto *d = new QHBoxLayout;
    d->addWidget(DateEdit_tol);
    d->addWidget(DateEdit_ig);
    form1->addRow(QStringLiteral("Számla kelte:"), d);
    auto *n = new QHBoxLayout;
    n->addWidget(Edit_szam1);
    n->addWidget(Edit_szam2);
    form1->addRow(QStringLiteral("Számlaszám:"), n);
    filters->addLayout(form1);
    layout->addLayout(filters);
    DBGrid = new QTableView(this);
    m_model = new QSqlQueryModel(this);
    DBGrid->setModel(m_model);
    SetupGrid(DBGrid);
    layout->addWidget(DBGrid);
    auto *buttons = new QHBoxLayout;
    Button_Frissites = new QPushButton(QStringLiteral("Frissítés"), this);
    Button_Nyomtatas = new QPushButton(QStringLiteral("Nyomtatás"), this);
    Button_Megszakitas = new QPushButton(QStringLiteral("Megszakítás"), this);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    for (QPushButton *b : {Button_Frissites, Button_Nyomtatas, Button_Megszakitas, Button_Kilepes}) {
        // Without an auto-default button, Enter in a filter box does not press Nyomtatás or
        // Kilépés; it only triggers the refresh wired below.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(Button_Frissites, &QPushButton::clicked, this, &TszlaprintForm::refresh);
    connect(Button_Nyomtatas, &QPushButton::clicked, this, &TszlaprintForm::printAll);
    connect(Button_Megszakitas, &QPushButton::clicked, this, &TszlaprintForm::stopOrClose);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    // Enter reloads the list, but not under a running print: the run walks the list.
    for (QLineEdit *e : {Edit_szam1, Edit_szam2})
        connect(e, &QLineEdit::returnPressed, this, [this] { if (!m_running) refresh(); });
    for (DateBox *e : {DateEdit_tol, DateEdit_ig})
        connect(e, &DateBox::committed, this, [this] { if (!m_running) refresh(); });

    resize(760, 460);
}

int TszlaprintForm::rowCount() const { return m_model->rowCount(); }

// The dates are read before a list or a run: one that does not read is refused, never
// taken as another day.
bool TszlaprintForm::datesRead()
{
    if (Status dates = CheckDateBoxes(this); !dates) {
        HookTell(m_hooks, this, InputErrorCaption(), dates.error());
        return false;
    }
    return true;
}

void TszlaprintForm::refresh()
{
    if (!datesRead())
        return;
    QSqlQuery q(m_data.ZConnection());
    originalPrintStatement(DateEdit_tol->date(), DateEdit_ig->date(), Edit_szam1->text(), Edit_szam2->text()).prepare(q);
    // A failed exec is reported, but the model is still given that query and the grid is rebuilt
    // from it.
    if (!q.exec())
        HookError(m_hooks, this, q.lastError().text());
    m_model->setQuery(std::move(q));
    // Every row is fetched so that rowCount is the full count: the print button's state and the
    // key list in printAll both index all rows.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    static const QList<DocumentColumn> kColumns = {
        {QStringLiteral("kod"), QStringLiteral("Kód"), true},
        {QStringLiteral("szamla_bizonylatszam"), QStringLiteral("Bizonylatszám"), true},
        {QStringLiteral("szamla_datum"), QStringLiteral("Számla kelte"), true},
        {QStringLiteral("szamla_teljdatum"), QStringLiteral("Teljesítés dátuma"), true},
        {QStringLiteral("szamla_fizhatdatum"), QStringLiteral("Fizetési határidő"), true},
        {QStringLiteral("szamla_partnerkod"), QStringLiteral("Partner kód"), true},
        {QStringLiteral("szamla_partnernev"), QStringLiteral("Partner neve"), true},
    };
    ApplyColumns(DBGrid, kColumns);
    DBGrid->resizeColumnsToContents();
    Button_Nyomtatas->setEnabled(m_model->rowCount() > 0);
}

void TszlaprintForm::setRunning(bool running)
{
    m_running = running;
    if (running)
        m_guard->begin();
    else
        m_guard->end();
    // Printing comes back only when there is something to print; Megszakítás stays enabled
    // throughout, because during a run it is the stop button.
    Button_Nyomtatas->setEnabled(!running && m_model->rowCount() > 0);
    Button_Frissites->setEnabled(!running);
    Button_Kilepes->setEnabled(!running);
}

void TszlaprintForm::printAll()
{
    // Because processEvents runs inside the loop, this check also refuses a second printAll
    // started while one is running.
    if (m_running || m_model->rowCount() == 0 || !datesRead())
        return;
    m_stop = false;
    setRunning(true);
    (void)AddLogItem(m_data, QStringLiteral("SZÁMLA NYOMTATÁS KEZDÉSE  "), QString());   // a note of the run; printing goes on without it
    InvoicePrintSettings settings = invoicePrintSettings(m_data);
    InvoicePrintRun run(m_data.ZConnection(), settings);
    run.setSubmitter(m_submitter);
    QList<int> keys;
    // Column 0 is kod. The keys are taken before the loop, and refresh is blocked while running,
    // so the row indexes used for the failure message stay valid.
    for (int r = 0; r < m_model->rowCount(); ++r)
        keys << m_model->index(r, 0).data().toInt();
    bool stopped = false;
    Status status;
    // A failed add makes status false, which ends the loop at that row.
    for (int i = 0; i < keys.size() && status; ++i) {
        DBGrid->selectRow(i);
        // Pending clicks are handled here, before row i is added; a stop after row i is selected
        // leaves rows 0 to i-1 prepared.
        QApplication::processEvents();
        if (m_stop) {
            stopped = true;
            break;
        }
        if (Status s = run.add(keys.at(i)); !s)
            status = Status::failure(QStringLiteral("A(z) %1 számú bizonylat nyomtatása nem sikerült: %2")
                                         .arg(m_model->index(i, 1).data().toString(), s.error()));
    }
    // What was prepared before a stop is printed; after a failure nothing is.
    if (status)
        status = run.finish();
    // The running state is cleared before any message, so the buttons are usable again while the
    // message is shown.
    setRunning(false);
    if (!status)
        HookError(m_hooks, this, status.error());
    else if (const QStringList notes = run.hctNotes().lines(); !notes.isEmpty())
        HookTell(m_hooks, this, DialogCaption(), notes.join(QLatin1Char('\n')));
    if (stopped) {
        HookTell(m_hooks, this, ApplicationTitle() + QStringLiteral(" dialog"), QStringLiteral("Felhasználói leállítás."));
        (void)AddLogItem(m_data, QStringLiteral("SZÁMLA NYOMTATÁS LEÁLLÍTÁS  "), QString());   // a note of the run, best effort
        // After a stop the list is reloaded from the current filters.
        refresh();
    }
}

void TszlaprintForm::reject()
{
    if (m_guard->mayClose())
        QDialog::reject();
}

void TszlaprintForm::stopOrClose()
{
    // During a run only the flag is set; the loop sees it after its next processEvents, and the
    // dialog stays open.
    if (m_running)
        m_stop = true;
    else
        reject();
}

} // namespace tovrin
