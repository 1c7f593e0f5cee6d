/*
 * Shows pre-invoices, invoices and, when they exist, second-kind documents on the tabs of one
 * paged list, whose statement registerStatement builds from the tab, the filters and the order.
 * The first tab has a fixed order and carries Számlázás, Módosítás and Törlés; the other tabs
 * allow Sztornó and ordering by column title. An invoicing run takes its parameters from the
 * TSzamlazasForm sheet and calls InvoicingService on this window's thread, pumping events from the
 * progress callback. While m_running is set, the guard is active and the list and actions are
 * disabled; Leállítás, Esc and the guard's callback set m_stop. After a run the numbered documents
 * may be printed, the second-kind tab may appear and the list reloads.
 */
#include "billing/ui/tszamla_listaform.h"
#include "core/ui/datebox.h"
#include "core/ui/sortmarker.h"
#include "billing/invoicing.h"
#include "billing/ui/billingui.h"
#include "billing/ui/billingwindows.h"
#include "browse/pagedquery.h"
#include "browse/ui/pagingbar.h"
#include "billing/ui/tszamlazasform.h"
#include "core/ui/entermovesfocus.h"
#include "core/ui/incrementalsearch.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "core/ui/theme.h"
#include "core/ui/waitcursor.h"
#include "core/workdir.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include "reports/ui/gridlayout.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Shown only on the first tab, whose order the column titles cannot change.
const QString kSortLabel = QStringLiteral("Az előszámlák fizetésmód + ingatlan sorrendben jelennek meg.");

} // namespace

TSzamla_listaForm::TSzamla_listaForm(BillingWindows &windows, QWidget *parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("Szamla_listaForm"));
    setWindowTitle(QStringLiteral("Bizonylatok kezelése"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_list = new PagedQuery(windows.data(), this);
    // The guard's callback only requests a stop; setRunning begins and ends the guard.
    m_guard = GuardRuns(this, windows.hooks(), [this] { requestStop(); });
    buildUi();
    InstallThemeOnShow(this, windows.data().session());
    resize(1150, 720);
}

TSzamla_listaForm::~TSzamla_listaForm() = default;

void TSzamla_listaForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    auto *bar = AddWindowToolBar(this, root);
    auto action = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        return AddWindowAction(this, bar, text, icon, key);
    };
    Szamlazas = action(QStringLiteral("Számlázás"), QStyle::SP_MediaPlay);
    Leallitas = action(QStringLiteral("Leállítás"), QStyle::SP_MediaStop);
    bar->addSeparator();
    Modositas = action(QStringLiteral("Módosítás"), QStyle::SP_FileDialogContentsView);
    Torles = action(QStringLiteral("Törlés"), QStyle::SP_TrashIcon);
    Sztorno = action(QStringLiteral("Sztornó"), QStyle::SP_DialogDiscardButton);
    BizonylatNezet = action(QStringLiteral("Bizonylat nézet"), QStyle::SP_FileIcon);
    Nyomtatas = action(QStringLiteral("Nyomtatás"), QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->addSeparator();
    Frissit = action(QStringLiteral("Frissit"), QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F12));
    OszlopKarbantartas = action(QStringLiteral("Táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    OszlopMentes = action(QStringLiteral("Táblázat oszlopbeállításainak mentése"), QStyle::SP_DialogApplyButton);
    bar->removeAction(OszlopKarbantartas);
    bar->removeAction(OszlopMentes);
    AddLayoutMenu(bar, {OszlopKarbantartas, OszlopMentes});
    bar->addSeparator();
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);
    // Leállítás stays hidden until invoiceRun shows it, and is hidden again when the run ends.
    Leallitas->setVisible(false);

    Tabs = new QTabBar(this);
    Tabs->setExpanding(false);
    root->addWidget(Tabs);

    // Filters.
    Panel_Szures = new QFrame(this);
    Panel_Szures->setObjectName(QStringLiteral("Panel_Szures"));
    Panel_Szures->setFrameShape(QFrame::StyledPanel);
    auto *fl = new QGridLayout(Panel_Szures);
    fl->setContentsMargins(6, 4, 6, 4);
    fl->setVerticalSpacing(3);
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), Panel_Szures);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), Panel_Szures);
    DateEdit1->setRangeEnd(DateEdit2);
    Edit_nev = new QLineEdit(Panel_Szures);
    Edit_szamlaszam = new QLineEdit(Panel_Szures);
    // At most 20 characters in the number filter; query() trims the text before use.
    Edit_szamlaszam->setMaxLength(20);
    fl->addWidget(new QLabel(QStringLiteral("Dátum:"), Panel_Szures), 0, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(DateEdit1);
    dates->addWidget(new QLabel(QStringLiteral("-"), Panel_Szures));
    dates->addWidget(DateEdit2);
    dates->addStretch(1);
    fl->addLayout(dates, 0, 1);
    fl->addWidget(new QLabel(QStringLiteral("Fizető neve:"), Panel_Szures), 1, 0);
    fl->addWidget(Edit_nev, 1, 1);
    fl->addWidget(new QLabel(QStringLiteral("Számlaszám:"), Panel_Szures), 2, 0);
    fl->addWidget(Edit_szamlaszam, 2, 1);
    SpeedButton5 = new QToolButton(Panel_Szures);
    SpeedButton5->setText(QStringLiteral("Szűrési feltételek törlése"));
    SpeedButton5->setToolTip(QStringLiteral("Szűrési feltételek törlése"));
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_LineEditClearButton));
    SpeedButton5->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fl->addWidget(SpeedButton5, 3, 1, Qt::AlignLeft);
    CheckListBox_Besorolas = new QListWidget(Panel_Szures);
    CheckListBox_Besorolas->setMaximumHeight(96);
    fl->addWidget(new QLabel(QStringLiteral("Besorolás:"), Panel_Szures), 0, 2, Qt::AlignTop);
    // The class list spans rows 0 to 3 of column 3, beside the date, name, number and clear rows.
    fl->addWidget(CheckListBox_Besorolas, 0, 3, 4, 1);
    auto *classButtons = new QVBoxLayout;
    auto classButton = [this, classButtons](const QString &text) {
        auto *b = new QToolButton(Panel_Szures);
        b->setText(text);
        b->setToolTip(text);
        classButtons->addWidget(b);
        return b;
    };
    SpeedButtonBe = classButton(QStringLiteral("Mindent kijelöl"));
    SpeedButtonKi = classButton(QStringLiteral("Mindent kiürít"));
    SpeedButtonRev = classButton(QStringLiteral("Kijelölés megfordítása"));
    classButtons->addStretch(1);
    fl->addLayout(classButtons, 0, 4, 4, 1);
    fl->setColumnStretch(1, 1);
    fl->setColumnStretch(3, 1);
    root->addWidget(Panel_Szures);

    auto *barRow = new QHBoxLayout;
    Label_sorrend = new QLabel(kSortLabel, this);
    Label_sorrend->setStyleSheet(QStringLiteral("color: #003c8f;"));
    barRow->addWidget(Label_sorrend);
    barRow->addStretch(1);
    Paging = new PagingBar(this);
    AttachPaging(*Paging, *m_list, m_windows.hooks());
    barRow->addWidget(Paging);
    root->addLayout(barRow);

    DBGridMAIN = new QTableView(this);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    DBGridMAIN->setModel(m_list->model());
    SetupGrid(DBGridMAIN);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    DBGridMAIN->installEventFilter(this);
    root->addWidget(DBGridMAIN, 1);
    Label_darab = new QLabel(this);
    root->addWidget(Label_darab);

    if (GridLayoutFile *file = m_windows.hooks().gridLayouts)
        m_layout = new GridLayoutController(*file, this, DBGridMAIN);
    // Runs whenever the header is reset: columns, then the 17 fixed widths, then any saved layout,
    // which overrides those widths.
    KeepHeaderAcrossResets(DBGridMAIN, [this] {
        ApplyColumns(DBGridMAIN, registerColumns());
        const QList<int> widths = {130, 90, 190, 230, 230, 170, 80, 80, 80, 80, 70, 80, 70, 80, 70, 110, 110};
        for (int i = 0; i < widths.size(); ++i)
            DBGridMAIN->setColumnWidth(i, widths[i]);
        if (m_layout)
            m_layout->load();
    });
    connect(m_list, &PagedQuery::loaded, this, &TSzamla_listaForm::listLoaded);

    // Enter in a filter refreshes; elsewhere it moves on.
    EnterMovesFocus(this, {Edit_nev, Edit_szamlaszam, DateEdit1, DateEdit2});
    // Enter in these widgets is consumed by eventFilter, which reloads the list from its first
    // page.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_nev, Edit_szamlaszam, DateEdit1, DateEdit2})
        w->installEventFilter(this);
    connect(Tabs, &QTabBar::currentChanged, this, &TSzamla_listaForm::tabChanged);
    connect(SpeedButtonBe, &QToolButton::clicked, this, [this] { SetAllTicked(CheckListBox_Besorolas, true); });
    connect(SpeedButtonKi, &QToolButton::clicked, this, [this] { SetAllTicked(CheckListBox_Besorolas, false); });
    connect(SpeedButtonRev, &QToolButton::clicked, this, [this] { InvertTicks(CheckListBox_Besorolas); });
    connect(SpeedButton5, &QToolButton::clicked, this, &TSzamla_listaForm::clearFilters);
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSzamla_listaForm::titleClicked);
    // During a run a double click does nothing; otherwise an unnumbered row (a pre-invoice) opens
    // for modification and a numbered one is shown as a document.
    connect(DBGridMAIN, &QTableView::doubleClicked, this, [this] {
        if (m_running)
            return;
        if (currentNumber().isEmpty())
            modify();
        else
            viewDocument();
    });
    // Bizonylat nézet depends on whether a row is current, so the actions are recomputed each time
    // the current row moves.
    connect(DBGridMAIN->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateActions(); });

    connect(Szamlazas, &QAction::triggered, this, &TSzamla_listaForm::invoiceRun);
    connect(Leallitas, &QAction::triggered, this, &TSzamla_listaForm::requestStop);
    connect(Modositas, &QAction::triggered, this, &TSzamla_listaForm::modify);
    connect(Torles, &QAction::triggered, this, &TSzamla_listaForm::deletePreInvoice);
    connect(Sztorno, &QAction::triggered, this, &TSzamla_listaForm::storno);
    connect(BizonylatNezet, &QAction::triggered, this, &TSzamla_listaForm::viewDocument);
    connect(Nyomtatas, &QAction::triggered, this, &TSzamla_listaForm::printList);
    connect(Frissit, &QAction::triggered, this, [this] { refresh(false); });
    ConnectLayoutActions(this, m_windows.hooks(), OszlopKarbantartas, OszlopMentes, [this] { return m_layout; });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
}

void TSzamla_listaForm::prepareShow()
{
    // m_switching silences tabChanged while the tabs are rebuilt, so removing and adding tabs does
    // not reload each time; the single reload is the tabChanged call at the end.
    m_switching = true;
    while (Tabs->count() > 0)
        Tabs->removeTab(0);
    Tabs->addTab(QStringLiteral("Előszámlák"));
    Tabs->addTab(QStringLiteral("Számlák"));
    addSecondKindTab();
    Tabs->setCurrentIndex(0);
    m_switching = false;
    // The class list is filled before defaultFilters ticks every class in it.
    if (auto st = FillClassList(CheckListBox_Besorolas, m_windows.data().ZConnection()); !st)
        HookError(m_windows.hooks(), this, st.error());
    defaultFilters();
    // After the filters are reset, tabChanged reloads from the first page of the first tab.
    m_list->setLimitOff(false);
    tabChanged();
}

void TSzamla_listaForm::addSecondKindTab()
{
    // The tab is added at most once: when the count already exceeds the MasodBiz index, the third
    // tab exists.
    if (Tabs->count() > int(RegisterTab::MasodBiz))
        return;
    // The second kind's tab: when the setting names the kind, and also when documents of
    // that series exist without a name (they must stay listed, viewable and cancellable).
    const TMainTable &config = m_windows.data().session().config;
    bool second = !config.MasodBiz.trimmed().isEmpty();
    if (!second) {
        // Asks the database whether any numbered document of the second series exists; a failed
        // query is reported and counts as none.
        auto any = db::value(m_windows.data().ZConnection(),
                             QStringLiteral("select exists (select 1 from szamla where masodbiz = 'I'"
                                            " and szamla_bizonylatszam is not null)"));
        if (!any)
            HookError(m_windows.hooks(), this, any.error());
        second = any && any.value().toBool();
    }
    if (second) {
        // Keeps tabChanged silent while the tab is added, then restores the previous flag, since
        // prepareShow calls this while already switching.
        const bool switching = m_switching;
        m_switching = true;
        Tabs->addTab(SecondDocumentName(config));
        m_switching = switching;
    }
}

void TSzamla_listaForm::defaultFilters()
{
    int year = m_windows.data().session().openYear;
    if (year <= 0)
        year = QDate::currentDate().year();
    DateEdit1->setDate(QDate(year, 1, 1));
    DateEdit2->setDate(QDate(year, 12, 31));
    Edit_nev->clear();
    Edit_szamlaszam->clear();
    SetAllTicked(CheckListBox_Besorolas, true);
    m_order = QStringLiteral("szamla_partnernev");
    m_descending = false;
}

RegisterTab TSzamla_listaForm::tab() const
{
    // An index outside 0 to 2, such as -1 when there are no tabs, is clamped into the enum's
    // range.
    return RegisterTab(qBound(0, Tabs->currentIndex(), 2));
}

void TSzamla_listaForm::setTab(RegisterTab t)
{
    // Changing the index emits currentChanged, so tabChanged reloads the list unless m_switching
    // is set.
    Tabs->setCurrentIndex(int(t));
}

void TSzamla_listaForm::tabChanged()
{
    if (m_switching)
        return;
    // The order note is visible only on the first tab, and the list reloads from its first page
    // for the new tab.
    Label_sorrend->setVisible(tab() == RegisterTab::Eloszamlak);
    refresh(true);
}

RegisterQuery TSzamla_listaForm::query() const
{
    RegisterQuery q;
    q.tab = tab();
    q.filter.datumTol = DateEdit1->date();
    q.filter.datumIg = DateEdit2->date();
    q.filter.fizetoNeve = Edit_nev->text();
    // Only the number filter is trimmed; the payer name is passed as typed.
    q.filter.bizonylatszam = Edit_szamlaszam->text().trimmed();
    q.filter.besorolasok = TickedClasses(CheckListBox_Besorolas);
    q.rendezes = m_order;
    q.csokkeno = m_descending;
    return q;
}

int TSzamla_listaForm::currentKod() const
{
    return m_list->keyAt(DBGridMAIN->currentIndex().row());
}

QString TSzamla_listaForm::currentNumber() const
{
    return m_list->value(DBGridMAIN->currentIndex().row(), QStringLiteral("szamla_bizonylatszam")).toString();
}

void TSzamla_listaForm::setCurrentKod(int kod)
{
    const int row = m_list->rowOfKey(kod);
    if (row >= 0) {
        // The current column is kept when moving to the row, or column 0 when there is none, and
        // the row is scrolled into view.
        DBGridMAIN->setCurrentIndex(m_list->model()->index(row, qMax(0, DBGridMAIN->currentIndex().column())));
        DBGridMAIN->scrollTo(DBGridMAIN->currentIndex());
    }
}

void TSzamla_listaForm::refresh(bool resetPage)
{
    // The list never runs on a date other than the one in the box.
    if (Status dates = CheckDateBoxes(Panel_Szures); !dates) {
        HookTell(m_windows.hooks(), this, InputErrorCaption(), dates.error());
        return;
    }
    // The current key is read before the reload, so setCurrentKod can return to the same document
    // if it is still on the loaded page.
    const int kod = currentKod();
    if (resetPage)
        m_list->resetPage();
    const SqlStatement s = registerStatement(query());
    m_list->setStatement(s);
    // WaitCursor lives only inside the lambda, so the cursor is restored before any error message
    // is shown.
    const Status st = [&] {
        WaitCursor wait;
        return m_list->load();
    }();
    if (!st) {
        HookError(m_windows.hooks(), this, st.error());
        return;
    }
    setCurrentKod(kod);
}

void TSzamla_listaForm::listLoaded()
{
    // Diagnostic copy only, at every load (the paging buttons included).
    (void)SaveSqlCopy(QStringLiteral("Szamla_listaForm_SzamlaZQuery.sql"), statementCopy(m_list->lastStatement()));
    ApplyColumns(DBGridMAIN, registerColumns(), false);
    // When no row is current after a load, the first row becomes current in the payer name column,
    // or in column 0 when that column is missing.
    if (m_list->model()->rowCount() > 0 && !DBGridMAIN->currentIndex().isValid())
        DBGridMAIN->setCurrentIndex(m_list->model()->index(0, qMax(0, ModelColumn(m_list->model(), QStringLiteral("szamla_partnernev")))));
    const int col = orderColumnIndex();
    // On the first tab, column -1 hides the marker because the order is fixed; on the others it
    // marks m_order, ascending unless m_descending is set.
    ShowSortMarker(DBGridMAIN->horizontalHeader(), tab() != RegisterTab::Eloszamlak ? col : -1, !m_descending);
    Label_darab->setText(QStringLiteral("Tételek száma: %1").arg(m_list->rowCount()));
    updateActions();
}

int TSzamla_listaForm::orderColumnIndex() const
{
    return ModelColumn(m_list->model(), m_order);
}

void TSzamla_listaForm::clearFilters()
{
    // Clearing brings back the open-year dates, the empty texts, every class ticked and the payer
    // name order, then reloads from the first page.
    defaultFilters();
    refresh(true);
}

void TSzamla_listaForm::titleClicked(int column)
{
    // The first tab's order is fixed.
    if (m_running || tab() == RegisterTab::Eloszamlak)
        return;
    const QString field = m_list->model()->record().fieldName(column);
    if (field.isEmpty())
        return;
    // As in the search window: clicking the current order column flips the direction, another
    // column starts ascending; the list then goes back to its first page.
    if (field == m_order) {
        m_descending = !m_descending;
    } else {
        m_order = field;
        m_descending = false;
    }
    refresh(true);
}

void TSzamla_listaForm::updateActions()
{
    // Run state, tab and current row decide the actions: on the Számlák tab while idle and with a
    // row, only Számlázás, Módosítás and Törlés are off; during a run all of them are off.
    const bool idle = !m_running;
    const bool first = tab() == RegisterTab::Eloszamlak;
    const bool row = currentKod() > 0;
    Szamlazas->setEnabled(idle && first);
    Modositas->setEnabled(idle && first);
    Torles->setEnabled(idle && first);
    Sztorno->setEnabled(idle && !first);
    BizonylatNezet->setEnabled(idle && row);
    Nyomtatas->setEnabled(idle);
    Frissit->setEnabled(idle);
    OszlopKarbantartas->setEnabled(idle);
    OszlopMentes->setEnabled(idle);
    Kilepes->setEnabled(idle);
}

void TSzamla_listaForm::setRunning(bool on)
{
    // m_running is set first, so updateActions below and the handlers that test it see the new
    // state.
    m_running = on;
    if (on)
        m_guard->begin();
    else
        m_guard->end();
    // Tabs, filters, paging and grid are disabled during a run, so the list cannot change under
    // it; Leállítás is the one toolbar action left on.
    for (QWidget *w : std::initializer_list<QWidget *>{Tabs, Panel_Szures, Paging, DBGridMAIN})
        w->setEnabled(!on);
    updateActions();
}

void TSzamla_listaForm::requestStop()
{
    // Outside a run the request is dropped, so a stray stop cannot cancel the next run.
    if (m_running)
        m_stop = true;
}

void TSzamla_listaForm::invoiceRun()
{
    // Only from the first tab, and only when no run is active.
    if (m_running || tab() != RegisterTab::Eloszamlak)
        return;
    WindowHooks &hooks = m_windows.hooks();
    // Run mode starts before the sheet opens, so the list stays locked while the sheet is shown; a
    // cancelled sheet ends run mode with nothing invoiced.
    m_stop = false;
    setRunning(true);
    TSzamlazasForm *sheet = m_windows.szamlazas();
    sheet->prepare();
    if (sheet->exec() != QDialog::Accepted) {
        setRunning(false);
        return;
    }
    // The sheet's choices are read once, before the keys are collected and the run starts.
    const InvoicingParams params = sheet->params();
    const bool group = sheet->group();
    const bool print = sheet->print();

    // Group invoicing covers every pre-invoice the filters select, in the tab's order,
    // whatever page the list shows; without it, the current row. A document numbered
    // meanwhile is skipped by the run itself.
    QList<int> keys;
    if (group) {
        auto all = preInvoiceKeys(m_windows.data().ZConnection(), query().filter);
        if (!all) {
            setRunning(false);
            HookError(hooks, this, all.error());
            return;
        }
        keys = all.value();
    } else {
        // Without group invoicing a key is taken only when the current row has no number yet;
        // otherwise keys stays empty.
        const int row = DBGridMAIN->currentIndex().row();
        const int numberCol = ModelColumn(m_list->model(), QStringLiteral("szamla_bizonylatszam"));
        if (row >= 0 && m_list->model()->record(row).value(numberCol).toString().isEmpty())
            keys << m_list->keyAt(row);
    }

    Leallitas->setVisible(true);
    Leallitas->setEnabled(true);
    // A copy count of zero or less in the settings falls back to 3.
    int copies = m_windows.data().session().config.Copy;
    if (copies <= 0)
        copies = 3;
    // The notice is given only when there is something to invoice; the run then goes on without
    // printing.
    if (print && !hooks.printInvoices && !keys.isEmpty())
        HookTell(hooks, this, ApplicationTitle(),
                 QStringLiteral("A számlák nyomtatása ebben a változatban még nem érhető el; "
                                "a számlák nyomtatás nélkül készülnek el."));

    // The pump runs after each document is counted, so the window repaints and a click on
    // Leállítás reaches requestStop while invoice() is still working.
    EventPump pump;
    InvoicingControl control;
    control.stop = &m_stop;
    control.progress = [this, &pump](int done, int total) {
        if (onProgress)
            onProgress(done, total);
        pump(true);
    };
    InvoicingService service(m_windows.data());
    // Group runs write m_batch documents at a time, and qMax keeps a zero or negative m_batch at
    // 1; a single-document run always uses 1.
    service.setBatchSize(group ? qMax(1, m_batch) : 1);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto result = service.invoice(keys, params, control);
    QApplication::restoreOverrideCursor();
    // A failed call gives its error directly; a completed call may still carry an error in its
    // value, and stopped is read only from a completed call.
    const QString error = result ? result.value().error : result.error();
    const bool stopped = result && result.value().stopped;

    Leallitas->setVisible(false);
    // The flag is cleared before leaving run mode, so a stop pressed near the end cannot reach the
    // next run.
    m_stop = false;
    setRunning(false);
    // The numbered invoices are printed together: one job per paper tray, not one per copy.
    if (print && hooks.printInvoices && result && !result.value().numbered.isEmpty()) {
        // The keys are passed in the order the run numbered them.
        QList<int> numbered;
        for (const InvoicedDocument &d : result.value().numbered)
            numbered << d.kod;
        hooks.printInvoices(this, numbered, copies);
    }
    // The run may have numbered the first documents of the second kind.
    addSecondKindTab();
    // The last numbered key is taken before the reload; a numbered document leaves the pre-invoice
    // tab, so when it is not found the first row becomes current.
    const int last = result && !result.value().numbered.isEmpty() ? result.value().numbered.last().kod : 0;
    // The reload keeps the current page.
    refresh(false);
    if (last > 0 && m_list->rowOfKey(last) < 0 && m_list->model()->rowCount() > 0)
        DBGridMAIN->setCurrentIndex(m_list->model()->index(0, 0));
    // Pre-invoices without items are named whenever the run met any; the closing message of
    // a finished group run gives the count.
    const QString itemless = result ? itemlessReport(result.value().withoutItems) : QString();
    // An error message also carries the itemless list; a completed, unstopped group run reports
    // the count, so 12 numbered documents give "12 bizonylat kapott számlaszámot."; otherwise only
    // the itemless notes are shown.
    if (!error.isEmpty()) {
        HookError(hooks, this, itemless.isEmpty() ? error : error + QStringLiteral("\n\n") + itemless);
    } else if (group && !stopped) {
        QString text = QStringLiteral("Számlázási folyamat végetért.\n%1 bizonylat kapott számlaszámot.")
                           .arg(result.value().numbered.size());
        if (!itemless.isEmpty())
            text += QStringLiteral("\n\n") + itemless;
        HookTell(hooks, this, ApplicationTitle(), text);
    } else if (!itemless.isEmpty()) {
        HookTell(hooks, this, ApplicationTitle(), itemless);
    }
}

void TSzamla_listaForm::modify()
{
    if (m_running || tab() != RegisterTab::Eloszamlak)
        return;
    const int kod = currentKod();
    // Only a row with a key and without a number is a pre-invoice that can be edited or deleted.
    if (kod <= 0 || !currentNumber().isEmpty())
        return;
    m_windows.editPreInvoice(this, kod);
    // The list reloads on the same page after the editor returns, whatever it did.
    refresh(false);
}

void TSzamla_listaForm::deletePreInvoice()
{
    if (m_running || tab() != RegisterTab::Eloszamlak)
        return;
    const int kod = currentKod();
    if (kod <= 0 || !currentNumber().isEmpty())
        return;
    // Deletion asks first; a "no" leaves the list as it is.
    if (!HookAsk(m_windows.hooks(), this, DialogCaption(), QStringLiteral("Törölhető a kijelölt tétel?")))
        return;
    // A failed delete is explained through DeleteFailureText, and the list reloads either way.
    if (auto st = InvoicingService(m_windows.data()).deletePreInvoice(kod); !st)
        HookTell(m_windows.hooks(), this, QStringLiteral("Törlés hiba"), DeleteFailureText(st.error()));
    refresh(false);
}

void TSzamla_listaForm::storno()
{
    // Sztornó works only on numbered documents, so it is refused on the first tab.
    if (m_running || tab() == RegisterTab::Eloszamlak)
        return;
    const int kod = currentKod();
    if (kod <= 0)
        return;
    // Sztornó is an optional hook; without it the user is told that the function is not available.
    if (!m_windows.hooks().storno) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Sztornó"));
        return;
    }
    m_windows.hooks().storno(this, kod);
    refresh(false);
}

void TSzamla_listaForm::viewDocument()
{
    const int kod = currentKod();
    if (kod <= 0)
        return;
    if (m_windows.hooks().viewDocument)
        m_windows.hooks().viewDocument(this, kod);
    else
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Bizonylat nézet"));
}

void TSzamla_listaForm::printList()
{
    if (!m_windows.hooks().invoiceList) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Nyomtatás"));
        return;
    }
    // The printed list uses the same date check as the grid, but passes only the tab kind, the
    // dates and the ticked classes, not the name or number filters.
    if (Status dates = CheckDateBoxes(Panel_Szures); !dates) {
        HookTell(m_windows.hooks(), this, InputErrorCaption(), dates.error());
        return;
    }
    InvoiceListPreset p;
    // Each tab maps to the list kind of the same name; an index past Számlák gives MasodBiz.
    p.kind = tab() == RegisterTab::Eloszamlak ? InvoiceListPreset::Eloszamlak
           : tab() == RegisterTab::Szamlak    ? InvoiceListPreset::Szamlak
                                              : InvoiceListPreset::MasodBiz;
    p.tol = DateEdit1->date();
    p.ig = DateEdit2->date();
    p.besorolasok = TickedClasses(CheckListBox_Besorolas);
    m_windows.hooks().invoiceList(this, p);
}

void TSzamla_listaForm::reject()
{
    // Esc during a run is the stop request.
    if (m_running) {
        // Only m_stop is set; the window stays open and the run ends when the service next reads
        // the flag.
        requestStop();
        return;
    }
    QDialog::reject();
}

bool TSzamla_listaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == Edit_nev || watched == Edit_szamlaszam || watched == DateEdit1 || watched == DateEdit2)) {
            refresh(true);
            return true;
        }
        // During a run typing in the grid is not captured; otherwise printable keys without Ctrl
        // or Alt drive an incremental search.
        if (watched == DBGridMAIN && !m_running && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && IsIncrementalSearchKey(key->text())) {
            // On the first tab the search uses the payer name column, since that tab's order is
            // fixed; elsewhere it uses the order column, or column 0 when that is missing.
            const int col = tab() == RegisterTab::Eloszamlak ? ModelColumn(m_list->model(), QStringLiteral("szamla_partnernev"))
                                                             : orderColumnIndex();
            IncrementalSearchLocate(key->text(), this, DBGridMAIN, qMax(0, col));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tovrin
