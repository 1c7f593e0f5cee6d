/*
 * Lists the documents that pendingArchive returns, and on start hands their codes, the print
 * settings and the connection settings to archiveInvoices on one std::thread. The worker writes
 * only the atomic m_done, the atomic m_stop it reads, m_outcome and the atomic m_workerDone. A 100
 * ms timer on the window's thread copies m_done into the progress bar and calls finished once
 * m_workerDone is set. finished joins and drops the thread, reports the outcome, reloads the list
 * and ends the run guard, so running() is true from start until finished. The stop button, the
 * guard's callback and the destructor all stop a run through m_stop.
 */
#include "billing/ui/tszamla_archivalas_pdfform.h"
#include "billing/ui/billingui.h"
#include "billing/ui/invoiceprintactions.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "db/tdmdata.h"
#include <QHBoxLayout>
#include <QSqlDatabase>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

Tszamla_archivalas_pdfForm::Tszamla_archivalas_pdfForm(TDMData &data, const WindowHooks &hooks, QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(hooks)
{
    setObjectName(QStringLiteral("Tszamla_archivalas_pdfForm"));
    setWindowTitle(QStringLiteral("Számla archiválás"));
    // The guard is begun in start and ended in finished; its callback sends a stop request to a
    // running archive through m_stop.
    m_guard = GuardRuns(this, hooks, [this] { requestStop(); });
    auto *layout = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Button_Visszaallit = new QToolButton(this);
    Button_Visszaallit->setToolTip(QStringLiteral("Minden bizonylat archiválatlanná tétele"));
    Button_Visszaallit->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    head->addStretch();
    head->addWidget(Button_Visszaallit);
    layout->addLayout(head);
    // start reads the document codes back as text from column 0, so the key must stay the first
    // column.
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("Kód"), QStringLiteral("Bizonylatszám"), QStringLiteral("Melléklet")});
    DBGrid = new QTableView(this);
    DBGrid->setModel(m_model);
    SetupGrid(DBGrid);
    layout->addWidget(DBGrid);
    ProgressBar = new QProgressBar(this);
    layout->addWidget(ProgressBar);
    auto *buttons = new QHBoxLayout;
    Button_Archival = new QPushButton(QStringLiteral("Számlák archiválása"), this);
    Button_Leallit = new QPushButton(QStringLiteral("Exportálás leállítása"), this);
    Button_Frissit = new QPushButton(QStringLiteral("Frissít"), this);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    // With auto-default off, Enter in the dialog does not press one of these buttons, so it cannot
    // start an archive by accident.
    for (QPushButton *b : {Button_Archival, Button_Leallit, Button_Frissit, Button_Kilepes}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // Progress reaches the widgets only through this timer, so every widget update stays on the
    // window's thread.
    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Tszamla_archivalas_pdfForm::poll);
    connect(Button_Archival, &QPushButton::clicked, this, &Tszamla_archivalas_pdfForm::start);
    connect(Button_Leallit, &QPushButton::clicked, this, &Tszamla_archivalas_pdfForm::requestStop);
    connect(Button_Frissit, &QPushButton::clicked, this, &Tszamla_archivalas_pdfForm::refresh);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    // setIdle disables this button during a run, so a reset only happens while idle; the list is
    // reloaded whether or not the reset failed.
    connect(Button_Visszaallit, &QToolButton::clicked, this, [this] {
        if (Status s = resetArchived(m_data.ZConnection()); !s)
            HookError(m_hooks, this, s.error());
        refresh();
    });
    setIdle(true);
    resize(560, 420);
}

Tszamla_archivalas_pdfForm::~Tszamla_archivalas_pdfForm()
{
    // The flag is raised before the join so a running worker ends early instead of finishing every
    // document; the thread uses this object's members, so it must be joined before they are
    // destroyed.
    m_stop = true;
    if (m_worker && m_worker->joinable())
        m_worker->join();
}

int Tszamla_archivalas_pdfForm::rowCount() const { return m_model->rowCount(); }

void Tszamla_archivalas_pdfForm::setIdle(bool idle)
{
    // Starting also needs at least one listed row, so after a reload that finds nothing the start
    // button stays off; during a run the stop button is the only one enabled.
    Button_Archival->setEnabled(idle && m_model->rowCount() > 0);
    Button_Leallit->setEnabled(!idle);
    Button_Frissit->setEnabled(idle);
    Button_Visszaallit->setEnabled(idle);
}

void Tszamla_archivalas_pdfForm::refresh()
{
    // The rows are cleared first, so a failed query leaves an empty list rather than stale rows,
    // and setIdle then turns the start button off.
    m_model->removeRows(0, m_model->rowCount());
    auto list = pendingArchive(m_data.ZConnection());
    if (!list) {
        HookError(m_hooks, this, list.error());
    } else {
        for (const ArchiveEntry &e : list.value())
            m_model->appendRow({new QStandardItem(QString::number(e.kod)), new QStandardItem(e.bizonylatszam),
                                new QStandardItem(e.melleklet)});
    }
    // Button states follow running(), so a reload never re-enables them while a worker exists.
    setIdle(!running());
}

void Tszamla_archivalas_pdfForm::start()
{
    // A second start while a worker exists is ignored, and so is a start on an empty list.
    if (running() || m_model->rowCount() == 0)
        return;
    QList<int> keys;
    for (int r = 0; r < m_model->rowCount(); ++r)
        keys << m_model->item(r, 0)->text().toInt();
    const InvoicePrintSettings settings = invoicePrintSettings(m_data);
    // As the command line: without a folder the files would land wherever the program runs.
    if (settings.pdfDirectory.trimmed().isEmpty()) {
        HookTell(m_hooks, this, DialogCaption(), kNoPdfFolderMessage);
        return;
    }
    // The connection parameters are read here on the window's thread and captured by value, so the
    // worker does not use m_data.
    const DbSettings server = connectionSettings(m_data.ZConnection());
    // All three shared values are reset before the thread starts, so poll cannot see the count or
    // the done flag of an earlier run.
    m_stop = false;
    m_done = 0;
    m_workerDone = false;
    // The bar counts documents: 40 listed rows give a range of 0 to 40, which m_done fills.
    ProgressBar->setRange(0, int(keys.size()));
    ProgressBar->setValue(0);
    setIdle(false);
    m_guard->begin();
    m_worker = std::make_unique<std::thread>([this, keys, settings, server] {
        ArchiveControl control;
        control.stop = &m_stop;
        // max keeps at least one worker, whatever idealThreadCount reports.
        control.workers = std::max(1, QThread::idealThreadCount());
        // The callback runs off the window's thread and only stores into the atomic; poll moves
        // the value onto the bar.
        control.progress = [this](int done, int) { m_done = done; };
        m_outcome = archiveInvoices(server, settings, keys, control);
        // The flag is set only after m_outcome is written, and finished also joins the thread
        // before it reads m_outcome.
        m_workerDone = true;
    });
    m_timer->start();
}

void Tszamla_archivalas_pdfForm::poll()
{
    ProgressBar->setValue(m_done);
    if (m_workerDone)
        finished();
}

// Blocks the window's thread until the worker returns, then finishes the same way poll would; when
// no run exists it does nothing.
void Tszamla_archivalas_pdfForm::waitForEnd()
{
    if (m_worker && m_worker->joinable())
        m_worker->join();
    if (m_worker)
        finished();
}

void Tszamla_archivalas_pdfForm::finished()
{
    // The timer stops first, so poll cannot call finished again while one of the messages below is
    // showing.
    m_timer->stop();
    if (m_worker && m_worker->joinable())
        m_worker->join();
    m_worker.reset();
    ProgressBar->setValue(m_done);
    // An error takes precedence over the notes, and the stop notice appears only when there was no
    // error.
    if (!m_outcome.error.isEmpty())
        HookError(m_hooks, this, m_outcome.error);
    else if (const QStringList notes = m_outcome.hctNotes.lines(); !notes.isEmpty())
        HookTell(m_hooks, this, DialogCaption(), notes.join(QLatin1Char('\n')));
    if (m_outcome.error.isEmpty() && m_outcome.stopped)
        HookTell(m_hooks, this, ApplicationTitle() + QStringLiteral(" dialog"), QStringLiteral("Felhasználói leállítás."));
    // m_worker has been reset above, so refresh and setIdle see the window as idle again.
    refresh();
    setIdle(true);
    m_guard->end();
}

void Tszamla_archivalas_pdfForm::reject()
{
    // Esc and Kilépés both end up here; while a run exists the guard's mayClose decides whether
    // the window may close.
    if (m_guard->mayClose())
        QDialog::reject();
}

} // namespace tovrin
