/*
 * Builds the pre-invoice generation dialog for a billing period. The left side sets the frequency,
 * the period, the ticked property classes and the run options, and the right side lists the
 * contracts that PreInvoiceEngine::listContracts returns for those choices. A change of any choice
 * only marks the list stale through the refresh icon; refresh reloads it, and a generation run
 * refreshes first when the list is stale, so the run walks what the list shows. While a run is
 * going, setRunning locks the choices and actions, m_stop carries a stop request to the engine,
 * and the gauge and result label report progress and the summary. m_filling silences the list
 * signals while the code itself fills the lists.
 */
#include "billing/ui/teloszamlaform.h"
#include "browse/windownames.h"
#include "core/ui/sortmarker.h"
#include "billing/billingperiod.h"
#include "billing/ui/billingui.h"
#include "billing/ui/billingwindows.h"
#include "billing/ui/contractlistmodel.h"
#include "core/ui/incrementalsearch.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "core/ui/theme.h"
#include "core/ui/waitcursor.h"
#include "db/tdmdata.h"
#include "reports/ui/gridlayout.h"
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

namespace {

// Gives a four-digit year, then a two-digit month and day, each followed by a dot.
QString shortDate(const QDate &d) { return d.toString(QStringLiteral("yyyy.MM.dd.")); }

// Builds the one-line run summary from its parts. The deleted count, the skipped reasons, the
// gross total and the stop marker each appear only when they apply. For example, listed 10,
// processed 10, made 8 and two skips for one reason give the three counts, then "; kihagyva:
// <reason> (2)", then the gross total.
QString summaryText(const GenerationSummary &s)
{
    QString text = QStringLiteral("Listázott szerződés: %1, feldolgozva: %2, elkészült előszámla: %3")
                       .arg(s.listed)
                       .arg(s.processed)
                       .arg(s.made);
    if (s.deleted)
        text += QStringLiteral(", törölt előszámla: %1").arg(s.deleted);
    QStringList skipped;
    // Each skip reason is listed once with its count, in the map's key order.
    for (auto it = s.skipped.cbegin(); it != s.skipped.cend(); ++it)
        skipped << QStringLiteral("%1 (%2)").arg(skipReasonText(it.key())).arg(it.value());
    if (!skipped.isEmpty())
        text += QStringLiteral("; kihagyva: ") + skipped.join(QStringLiteral(", "));
    if (s.made)
        text += QStringLiteral("; bruttó összesen: %1 Ft").arg(AmountText(s.brutto));
    if (s.stopped)
        text += QStringLiteral(" — leállítva");
    return text;
}

} // namespace

TEloszamlaForm::TEloszamlaForm(BillingWindows &windows, QWidget *parent) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("EloszamlaForm"));
    setWindowTitle(QStringLiteral("Előszámla készítés"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The guard gets requestStop so that it can ask a running generation to stop; setRunning calls
    // begin and end on it, and reject asks mayClose.
    m_guard = GuardRuns(this, m_windows.hooks(), [this] { requestStop(); });
    buildUi();
    InstallThemeOnShow(this, m_windows.data().session());
    resize(1100, 700);
}

TEloszamlaForm::~TEloszamlaForm() = default;

void TEloszamlaForm::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    auto *bar = AddWindowToolBar(this, root);
    auto action = [this, bar](const QString &text, QStyle::StandardPixmap icon, const QKeySequence &key = {}) {
        return AddWindowAction(this, bar, text, icon, key);
    };
    Eloszamla = action(QStringLiteral("Előszámla készítés"), QStyle::SP_MediaPlay);
    Leallitas = action(QStringLiteral("Leállítás"), QStyle::SP_MediaStop);
    bar->addSeparator();
    Frissit = action(QStringLiteral("Frissit"), QStyle::SP_BrowserReload, QKeySequence(Qt::Key_F12));
    // Keeps the plain icon so that refresh can put it back after markRefreshDue swaps in the
    // pending variant.
    m_refreshIcon = Frissit->icon();
    m_refreshDueIcon = PendingIcon(m_refreshIcon);
    Karbantartas = action(QStringLiteral("Karbantartás"), QStyle::SP_FileDialogContentsView);
    Bizonylat = action(QStringLiteral("Bizonylat"), QStyle::SP_FileIcon);
    Szerzodes = action(QStringLiteral("Szerződés"), QStyle::SP_FileDialogInfoView);
    Nyomtatas = action(QStringLiteral("Nyomtatás"), QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->addSeparator();
    OszlopKarbantartas = action(QStringLiteral("Táblázat oszlopainak karbantartása"), QStyle::SP_FileDialogDetailedView);
    OszlopMentes = action(QStringLiteral("Táblázat oszlopbeállításainak mentése"), QStyle::SP_DialogApplyButton);
    // The two column actions are taken back off the bar and offered only through the layout menu.
    bar->removeAction(OszlopKarbantartas);
    bar->removeAction(OszlopMentes);
    AddLayoutMenu(bar, {OszlopKarbantartas, OszlopMentes});
    bar->addSeparator();
    Kilepes = action(QStringLiteral("Kilépés"), QStyle::SP_DialogCloseButton);

    auto *split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);

    // Left: the choices of the run.
    auto *side = new QWidget(split);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 4, 0);
    RadioGroup_elszidoszak = new QGroupBox(QStringLiteral(" Elszámolási időszak "), side);
    auto *radioLayout = new QVBoxLayout(RadioGroup_elszidoszak);
    radioLayout->setSpacing(1);
    m_radioGroup = new QButtonGroup(this);
    // The button ids are indexes into Gyakorisagok(), which gyakorisag() turns into a frequency
    // code; the first choice starts checked.
    const QList<Gyakorisag> choices = Gyakorisagok();
    for (int i = 0; i < choices.size(); ++i) {
        auto *r = new QRadioButton(choices[i].szoveg, RadioGroup_elszidoszak);
        radioLayout->addWidget(r);
        m_radioGroup->addButton(r, i);
        radios << r;
    }
    radios.value(0)->setChecked(true);
    sideLayout->addWidget(RadioGroup_elszidoszak);

    ListBox_idoszak = new QListWidget(side);
    ListBox_idoszak->setMinimumHeight(120);
    sideLayout->addWidget(ListBox_idoszak, 1);
    Label1 = new QLabel(side);
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    sideLayout->addWidget(Label1);

    auto *classBox = new QGroupBox(QStringLiteral(" Ingatlan besorolás "), side);
    auto *classLayout = new QVBoxLayout(classBox);
    RxCheckListBox_Besorolas = new QListWidget(classBox);
    RxCheckListBox_Besorolas->setMinimumHeight(90);
    classLayout->addWidget(RxCheckListBox_Besorolas, 1);
    auto *classButtons = new QHBoxLayout;
    auto classButton = [classBox, classButtons](const QString &text) {
        auto *b = new QToolButton(classBox);
        b->setText(text);
        b->setToolTip(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        classButtons->addWidget(b);
        return b;
    };
    SpeedButtonBe = classButton(QStringLiteral("Mindet kijelöl"));
    SpeedButtonKi = classButton(QStringLiteral("Mindet kiürít"));
    SpeedButtonRev = classButton(QStringLiteral("Kijelölés megfordítása"));
    classLayout->addLayout(classButtons);
    sideLayout->addWidget(classBox, 1);

    CheckBox_onlyone = new QCheckBox(QStringLiteral("Csak a kijelöltből készüljön előszámla"), side);
    CheckBox_Szlajel = new QCheckBox(QStringLiteral("Tárgy időszak számláinak jelzése"), side);
    CheckBox_eloszamla_felul = new QCheckBox(QStringLiteral("Már létező előszámla felülírása"), side);
    CheckBox_Torles = new QCheckBox(QStringLiteral("Létező előszámla törlése"), side);
    for (QCheckBox *c : {CheckBox_onlyone, CheckBox_Szlajel, CheckBox_eloszamla_felul, CheckBox_Torles})
        sideLayout->addWidget(c);
    Gauge = new QProgressBar(side);
    // A 1..1 range with value 1 is the idle state; Eloszamla_Keszites widens it for a run and
    // resets it afterwards.
    Gauge->setRange(1, 1);
    Gauge->setValue(1);
    Gauge->setTextVisible(false);
    sideLayout->addWidget(Gauge);
    split->addWidget(side);

    // Right: the contracts.
    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    DBGridMAIN = new QTableView(right);
    DBGridMAIN->setObjectName(QStringLiteral("DBGridMAIN"));
    m_model = new ContractListModel(this);
    DBGridMAIN->setModel(m_model);
    SetupGrid(DBGridMAIN);
    DBGridMAIN->horizontalHeader()->setSortIndicatorShown(true);
    const QStringList fields = ContractListModel::fields();
    // Widths go to the first nine columns by position.
    const QList<int> widths = {90, 80, 180, 230, 230, 160, 110, 110, 150};
    for (int i = 0; i < widths.size(); ++i)
        DBGridMAIN->setColumnWidth(i, widths[i]);
    // Keys typed on the grid go to eventFilter for the incremental search.
    DBGridMAIN->installEventFilter(this);
    rightLayout->addWidget(DBGridMAIN, 1);
    Label_eredmeny = new QLabel(right);
    Label_eredmeny->setWordWrap(true);
    rightLayout->addWidget(Label_eredmeny);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({260, 840});

    // The layout controller exists only when the hooks give a grid layout file; otherwise m_layout
    // stays null, and ConnectLayoutActions reads it through the lambda.
    if (GridLayoutFile *file = m_windows.hooks().gridLayouts)
        m_layout = new GridLayoutController(*file, this, DBGridMAIN);

    connect(m_radioGroup, &QButtonGroup::idClicked, this, [this](int id) { setFrequency(id); });
    // Rows set by rebuildPeriods arrive while m_filling is set and are ignored here;
    // rebuildPeriods calls periodChanged itself once the list is filled.
    connect(ListBox_idoszak, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            periodChanged();
    });
    // Ticks changed by FillClassList are ignored; ticks changed by the user or by the three
    // buttons mark the list stale.
    connect(RxCheckListBox_Besorolas, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            markRefreshDue();
    });
    connect(SpeedButtonBe, &QToolButton::clicked, this, [this] { SetAllTicked(RxCheckListBox_Besorolas, true); });
    connect(SpeedButtonKi, &QToolButton::clicked, this, [this] { SetAllTicked(RxCheckListBox_Besorolas, false); });
    connect(SpeedButtonRev, &QToolButton::clicked, this, [this] { InvertTicks(RxCheckListBox_Besorolas); });
    connect(CheckBox_eloszamla_felul, &QCheckBox::toggled, this, &TEloszamlaForm::felulToggled);
    connect(DBGridMAIN->horizontalHeader(), &QHeaderView::sectionClicked, this, &TEloszamlaForm::titleClicked);
    // A double click on a contract narrows the next run to that contract.
    connect(DBGridMAIN, &QTableView::doubleClicked, this, [this] { CheckBox_onlyone->setChecked(true); });
    connect(DBGridMAIN->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { updateActions(); });

    connect(Eloszamla, &QAction::triggered, this, &TEloszamlaForm::Eloszamla_Keszites);
    connect(Leallitas, &QAction::triggered, this, &TEloszamlaForm::requestStop);
    connect(Frissit, &QAction::triggered, this, &TEloszamlaForm::refresh);
    connect(Karbantartas, &QAction::triggered, this, &TEloszamlaForm::maintain);
    connect(Bizonylat, &QAction::triggered, this, &TEloszamlaForm::showDocument);
    connect(Szerzodes, &QAction::triggered, this, &TEloszamlaForm::showContract);
    connect(Nyomtatas, &QAction::triggered, this, &TEloszamlaForm::printList);
    ConnectLayoutActions(this, m_windows.hooks(), OszlopKarbantartas, OszlopMentes, [this] { return m_layout; });
    connect(Kilepes, &QAction::triggered, this, &QDialog::close);
    Leallitas->setEnabled(false);
}

void TEloszamlaForm::prepareShow()
{
    // The class list is filled with signals silenced, so the fill does not mark the list stale; a
    // fill error is reported and the setup carries on.
    m_filling = true;
    if (auto st = FillClassList(RxCheckListBox_Besorolas, m_windows.data().ZConnection()); !st)
        HookError(m_windows.hooks(), this, st.error());
    m_filling = false;
    // The list starts ordered by payer name, ascending.
    m_order = QStringLiteral("fizeto_neve");
    m_descending = false;
    // Same rule as felulToggled: deleting can be chosen by hand only while overwriting is off.
    CheckBox_Torles->setEnabled(!CheckBox_eloszamla_felul->isChecked());
    rebuildPeriods();
    // refresh clears the stale mark that rebuildPeriods left behind.
    refresh();
}

int TEloszamlaForm::gyakorisag() const
{
    // checkedId is -1 when no button is checked; qMax falls back to the first choice.
    return GyakorisagKodja(qMax(0, m_radioGroup->checkedId()));
}

QList<int> TEloszamlaForm::besorolasok() const
{
    return TickedClasses(RxCheckListBox_Besorolas);
}

void TEloszamlaForm::setFrequency(int radioIndex)
{
    if (QAbstractButton *b = m_radioGroup->button(radioIndex))
        b->setChecked(true);
    rebuildPeriods();
    markRefreshDue();
}

void TEloszamlaForm::rebuildPeriods()
{
    // The period labels and the preselected row are computed for the current frequency as of
    // today.
    const IdoszakLista list = IdoszakListaja(gyakorisag(), QDate::currentDate());
    m_filling = true;
    ListBox_idoszak->clear();
    ListBox_idoszak->addItems(list.labels);
    ListBox_idoszak->setCurrentRow(list.current);
    m_filling = false;
    if (QListWidgetItem *it = ListBox_idoszak->currentItem())
        ListBox_idoszak->scrollToItem(it, QAbstractItemView::PositionAtCenter);
    // Called explicitly because the row change above was silenced by m_filling.
    periodChanged();
}

void TEloszamlaForm::selectPeriod(const QString &label)
{
    // Only an exact label match is selected; otherwise the current period stays. The row change
    // reaches periodChanged through the list signal.
    const auto found = ListBox_idoszak->findItems(label, Qt::MatchExactly);
    if (!found.isEmpty())
        ListBox_idoszak->setCurrentItem(found.first());
}

void TEloszamlaForm::periodChanged()
{
    const QListWidgetItem *item = ListBox_idoszak->currentItem();
    // With no current row, or a label that does not resolve, m_period becomes a default
    // BillingPeriod whose start is invalid; refresh and generation then return at once and the
    // date label is cleared.
    auto resolved = item ? IdoszakFeloldasa(gyakorisag(), item->text()) : Result<BillingPeriod>::failure(QString());
    m_period = resolved ? resolved.value() : BillingPeriod{};
    Label1->setText(resolved ? shortDate(m_period.start) + QStringLiteral(" - ") + shortDate(m_period.end) : QString());
    markRefreshDue();
}

void TEloszamlaForm::markRefreshDue()
{
    // Only flags the list; nothing is reloaded until refresh runs.
    m_refreshDue = true;
    Frissit->setIcon(m_refreshDueIcon);
    Frissit->setToolTip(QStringLiteral("Frissit: a lista nem a beállított feltételeket mutatja"));
}

ContractSelection TEloszamlaForm::selection() const
{
    ContractSelection s;
    s.gyakorisag = gyakorisag();
    s.period = m_period;
    s.besorolasok = besorolasok();
    s.rendezes = m_order;
    s.csokkeno = m_descending;
    return s;
}

int TEloszamlaForm::currentContractKod() const
{
    const ContractData *c = m_model->contract(DBGridMAIN->currentIndex().row());
    // 0 stands for no current contract.
    return c ? c->kod : 0;
}

void TEloszamlaForm::setCurrentContract(int kod)
{
    // An unknown key leaves the cursor where it is; otherwise the current column is kept.
    const int row = m_model->rowOfKey(kod);
    if (row < 0)
        return;
    DBGridMAIN->setCurrentIndex(m_model->index(row, qMax(0, DBGridMAIN->currentIndex().column())));
    DBGridMAIN->scrollTo(DBGridMAIN->currentIndex());
}

void TEloszamlaForm::refresh()
{
    // With no valid period the stale mark stays set.
    if (!m_period.start.isValid())
        return;
    // The current contract is taken before reloading so that the cursor can return to it by key.
    const int kod = currentContractKod();
    auto rows = [&] {
        WaitCursor wait;
        return PreInvoiceEngine(m_windows.data()).listContracts(selection());
    }();
    // On a failed list the old rows and the stale mark stay as they were.
    if (!rows) {
        HookError(m_windows.hooks(), this, rows.error());
        return;
    }
    // The header state is saved and restored around the model reset so that column widths and
    // positions survive the reload.
    const QByteArray header = DBGridMAIN->horizontalHeader()->saveState();
    m_model->setContracts(rows.value());
    const int sortColumn = ContractListModel::columnOf(m_order);
    // Columns that sortedHere accepts are sorted in the model; for the others the rows keep the
    // order listContracts gave from the rendezes and csokkeno fields of the selection.
    if (ContractListModel::sortedHere(sortColumn))
        m_model->sortRows(sortColumn, m_descending);
    DBGridMAIN->horizontalHeader()->restoreState(header);
    ShowSortMarker(DBGridMAIN->horizontalHeader(), sortColumn, !m_descending);
    if (m_model->rowCount() > 0) {
        const int row = m_model->rowOfKey(kod);
        // Falls back to the first row when the previous contract is no longer listed.
        DBGridMAIN->setCurrentIndex(m_model->index(row >= 0 ? row : 0, 0));
        DBGridMAIN->scrollTo(DBGridMAIN->currentIndex());
    }
    m_refreshDue = false;
    Frissit->setIcon(m_refreshIcon);
    Frissit->setToolTip(QStringLiteral("Frissit (F12)"));
    updateActions();
}

void TEloszamlaForm::titleClicked(int column)
{
    // Sorting is ignored during a run and on columns that ContractListModel::sortable rejects.
    if (m_running || !ContractListModel::sortable(column))
        return;
    const QString field = ContractListModel::fields().value(column);
    // A second click on the sort column flips the direction, and a click on another column sorts
    // it ascending. The field names are compared without regard to case.
    if (field.compare(m_order, Qt::CaseInsensitive) == 0) {
        m_descending = !m_descending;
    } else {
        m_order = field;
        m_descending = false;
    }
    refresh();
}

void TEloszamlaForm::felulToggled(bool on)
{
    // Overwriting needs the old pre-invoice gone first.
    CheckBox_Torles->setChecked(on);
    // During a run the delete box stays disabled whatever the overwrite box does.
    CheckBox_Torles->setEnabled(!on && !m_running);
}

void TEloszamlaForm::updateActions()
{
    const bool idle = !m_running;
    // Maintenance, the document view and the contract view need a contract under the cursor.
    const bool row = m_model->contract(DBGridMAIN->currentIndex().row()) != nullptr;
    // While running, only Stop is available, so the window cannot be closed or the list changed
    // under the engine.
    Eloszamla->setEnabled(idle);
    Leallitas->setEnabled(m_running);
    Frissit->setEnabled(idle);
    Karbantartas->setEnabled(idle && row);
    Bizonylat->setEnabled(idle && row);
    Szerzodes->setEnabled(idle && row);
    Nyomtatas->setEnabled(idle);
    OszlopKarbantartas->setEnabled(idle);
    OszlopMentes->setEnabled(idle);
    Kilepes->setEnabled(idle);
}

void TEloszamlaForm::setRunning(bool on)
{
    m_running = on;
    // The guard is told when a run starts and ends, so that closing can be guarded during the run.
    if (on)
        m_guard->begin();
    else
        m_guard->end();
    for (QWidget *w : std::initializer_list<QWidget *>{DBGridMAIN, RadioGroup_elszidoszak, ListBox_idoszak,
                                                       RxCheckListBox_Besorolas, SpeedButtonBe, SpeedButtonKi,
                                                       SpeedButtonRev, CheckBox_onlyone, CheckBox_Szlajel,
                                                       CheckBox_eloszamla_felul})
        w->setEnabled(!on);
    // The delete box follows the same rule as in felulToggled, and it is also disabled during the
    // run.
    CheckBox_Torles->setEnabled(!on && !CheckBox_eloszamla_felul->isChecked());
    updateActions();
}

void TEloszamlaForm::requestStop()
{
    // Only sets the flag; the engine reads it through control.stop.
    if (m_running)
        m_stop = true;
}

void TEloszamlaForm::Eloszamla_Keszites()
{
    if (m_running)
        return;
    // The contract the clerk picked, taken before the list is reopened: the refresh falls back
    // to the first row when the picked one is no longer listed.
    const bool onlyOne = CheckBox_onlyone->isChecked();
    const int current = currentContractKod();
    // An only-one run with no contract under the cursor does nothing, and no message is shown.
    if (onlyOne && current == 0)
        return;
    // The run walks what the list shows: changed choices are listed first.
    if (m_refreshDue)
        refresh();
    // A failed refresh can leave the period invalid, and then nothing runs.
    if (!m_period.start.isValid())
        return;
    if (onlyOne && m_model->rowOfKey(current) < 0) {
        HookTell(m_windows.hooks(), this, QStringLiteral("Előszámla készítés hiba"),
                 QStringLiteral("A kijelölt szerződés a frissített listában már nem szerepel, ezért nem készült előszámla. "
                                "Válassza ki újra a szerződést!"));
        return;
    }

    WindowHooks &hooks = m_windows.hooks();
    ContractSelection sel = selection();
    if (onlyOne)
        sel.csakSzerzodes = current;
    GenerationOptions options;
    // Overwriting deletes through the delete box: after a run it is unticked, and a second
    // overwrite needs the overwrite box ticked again.
    options.torles = CheckBox_Torles->isChecked();
    // Overwriting counts only together with deleting. Example: after one overwrite run the delete
    // box is unticked and disabled, so a second run with the overwrite box still ticked gets
    // torles false and felulIras false.
    options.felulIras = CheckBox_eloszamla_felul->isChecked() && options.torles;
    options.szamlaJelzes = CheckBox_Szlajel->isChecked();
    options.today = QDate::currentDate();
    options.userId = m_windows.data().session().userId;

    m_stop = false;
    setRunning(true);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The first maximum is 1 for an only-one run, otherwise the listed row count (at least 1); the
    // progress callback then replaces it with the engine's total.
    Gauge->setRange(1, qMax(1, onlyOne ? 1 : m_model->rowCount()));
    Gauge->setValue(1);
    Gauge->setFormat(QString());
    Gauge->setTextVisible(true);
    Label_eredmeny->setText(QStringLiteral("Előszámla készítés folyamatban..."));
    EventPump pump;
    // The pump runs once before the engine starts and again from each progress callback.
    pump(true);

    GenerationControl control;
    control.stop = &m_stop;
    control.progress = [this, &pump](int done, int total) {
        Gauge->setMaximum(qMax(1, total));
        // qBound keeps the value inside the range, so a done count of 0 shows as 1 and a zero
        // total still gives a range of 1..1.
        Gauge->setValue(qBound(1, done, qMax(1, total)));
        Gauge->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
        // onProgress is an optional outside listener; it gets the same counts as the gauge.
        if (onProgress)
            onProgress(done, total);
        pump();
    };
    control.notice = [this, &hooks](const QString &caption, const QString &text) {
        // The busy cursor is dropped while the message is shown and set again afterwards, so the
        // run keeps the busy cursor.
        QApplication::restoreOverrideCursor();
        HookTell(hooks, this, caption, text);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    };
    PreInvoiceEngine engine(m_windows.data());
    engine.setBatchSize(m_batch);
    auto result = engine.run(sel, options, control);
    // A failed run leaves an empty summary and takes the error text; a successful one can still
    // report failures through failureText.
    m_summary = result ? result.value() : GenerationSummary{};
    const QString error = result ? m_summary.failureText() : result.error();

    // Restore: the delete box is unticked after every run, the overwrite box keeps its tick.
    QApplication::restoreOverrideCursor();
    m_stop = false;
    setRunning(false);
    CheckBox_Torles->setChecked(false);
    CheckBox_Torles->setEnabled(!CheckBox_eloszamla_felul->isChecked());
    // The list is reloaded to show the new documents. A whole run then puts the cursor on the
    // first row, and an only-one run keeps the picked contract through refresh's key lookup.
    refresh();
    if (!onlyOne && m_model->rowCount() > 0)
        DBGridMAIN->setCurrentIndex(m_model->index(0, 0));
    // Puts the gauge back to its idle look; the summary stays in the result label.
    Gauge->setValue(Gauge->minimum());
    Gauge->setTextVisible(false);
    Label_eredmeny->setText(summaryText(m_summary));

    // A failed run says so and never shows the closing message of a finished one.
    if (!error.isEmpty())
        HookTell(hooks, this, QStringLiteral("Előszámla készítés hiba"), error);
    else
        HookTell(hooks, this, ApplicationTitle(), QStringLiteral("Előszámla készítési folyamat vége."));
}

void TEloszamlaForm::maintain()
{
    const ContractData *c = m_model->contract(DBGridMAIN->currentIndex().row());
    if (!c)
        return;
    // Only documents in state 1, which the message calls finished pre-invoices, are opened for
    // editing.
    if (c->biz.allapot != 1) {
        HookTell(m_windows.hooks(), this, QStringLiteral("Előszámla karbantartási hiba"),
                 QStringLiteral("Csak a már elkészült előszámák karbantarthatóak!"));
        return;
    }
    m_windows.editPreInvoice(this, c->biz.kod);
}

void TEloszamlaForm::showDocument()
{
    const ContractData *c = m_model->contract(DBGridMAIN->currentIndex().row());
    // A contract with no document (kod not positive) does nothing.
    if (!c || c->biz.kod <= 0)
        return;
    // Without the hook the user is told the view is not available.
    if (m_windows.hooks().viewDocument)
        m_windows.hooks().viewDocument(this, c->biz.kod);
    else
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Bizonylat"));
}

void TEloszamlaForm::showContract()
{
    const int kod = currentContractKod();
    if (kod <= 0)
        return;
    // The contract window is opened through the lookup hook when it exists.
    if (m_windows.hooks().lookup)
        m_windows.hooks().lookup(this, WindowName::Szerzodes, kod);
    else
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Szerződés"));
}

void TEloszamlaForm::printList()
{
    if (!m_windows.hooks().invoiceList) {
        HookNotAvailable(m_windows.hooks(), this, QStringLiteral("Nyomtatás"));
        return;
    }
    // The list preset carries the current period and the ticked classes.
    InvoiceListPreset p;
    p.kind = InvoiceListPreset::Eloszamlak;
    p.tol = m_period.start;
    p.ig = m_period.end;
    p.besorolasok = besorolasok();
    m_windows.hooks().invoiceList(this, p);
}

void TEloszamlaForm::reject()
{
    // Esc, like the close button, asks during a run (the guard).
    if (m_guard->mayClose())
        QDialog::reject();
}

bool TEloszamlaForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are filtered only while idle; during a run they go to the grid as usual.
    if (watched == DBGridMAIN && event->type() == QEvent::KeyPress && !m_running) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt combinations pass through to shortcuts such as Ctrl+P.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (IsIncrementalSearchKey(key->text())) {
            // The search runs in the sort column, or in column 0 when the sort field is not a
            // listed column; a key used for searching is consumed.
            IncrementalSearchLocate(key->text(), this, DBGridMAIN, qMax(0, ContractListModel::columnOf(m_order)));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tovrin
