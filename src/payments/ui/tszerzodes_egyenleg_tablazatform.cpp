/*
 * Builds the contract balance window: a filter panel with the period, contract form, list order
 * and two options, turned into a BalanceQuery by query(). run() saves the statement as a work
 * file, then loads the per-contract balances and the monthly billed and paid totals between
 * beginRun and endRun. The totals become a bar chart and the balances a printed report. Only a
 * failed balance load ends the run; a failed monthly load just leaves out the chart.
 */
#include "payments/ui/tszerzodes_egyenleg_tablazatform.h"
#include "core/ui/datebox.h"
#include "core/ui/entermovesfocus.h"
#include "core/workdir.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include "payments/ui/paymentcharts.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tovrin {

TSzerzodes_egyenleg_tablazatForm::TSzerzodes_egyenleg_tablazatForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : PaymentListForm(data, hooks, QStringLiteral("TSzerzodes_egyenleg_tablazatForm"), QStringLiteral("Szerződés egyenleg táblázat"),
                      parent)
{
    QGridLayout *g = filterGrid();
    DateEdit1 = new DateBox(QStringLiteral("Kezdő dátum"), this);
    DateEdit2 = new DateBox(QStringLiteral("Záró dátum"), this);
    DateEdit1->setRangeEnd(DateEdit2);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    g->addWidget(new QLabel(QStringLiteral("Dátum:"), this), 0, 0);
    g->addWidget(DateEdit1, 0, 1);
    g->addWidget(DateEdit2, 0, 2);
    ComboBox_Forma = new QComboBox(this);
    ComboBox_Forma->setObjectName(QStringLiteral("ComboBox_Forma"));
    // Each item carries its SzerzodesForma value as data, which query casts back, so the order of
    // items here does not matter.
    for (SzerzodesForma f : {SzerzodesForma::Mindegyik, SzerzodesForma::Sima, SzerzodesForma::Kozjegyzoi})
        ComboBox_Forma->addItem(FormaText(f), int(f));
    g->addWidget(new QLabel(QStringLiteral("Szerződéses forma:"), this), 1, 0);
    g->addWidget(ComboBox_Forma, 1, 1, 1, 2);
    auto *order = new QGroupBox(QStringLiteral(" Lista sorrendje "), this);
    auto *ov = new QVBoxLayout(order);
    RadioButton_Cim = new QRadioButton(QStringLiteral("ingatlan címe és házszáma"), order);
    RadioButton_Nev = new QRadioButton(QStringLiteral("fizető neve"), order);
    RadioButton_Cim->setChecked(true);
    ov->addWidget(RadioButton_Cim);
    ov->addWidget(RadioButton_Nev);
    g->addWidget(order, 2, 0, 1, 3);
    CheckBox_Reszosszesites = new QCheckBox(QStringLiteral("Házankénti részösszesítés bekapcsolva"), this);
    CheckBox_CsakEgyenleg = new QCheckBox(QStringLiteral("Csak egyenleggel rendelkezők listázása"), this);
    g->addWidget(CheckBox_Reszosszesites, 3, 0, 1, 3);
    g->addWidget(CheckBox_CsakEgyenleg, 4, 0, 1, 3);
    // Per-house subtotals only make sense in address order.
    connect(RadioButton_Cim, &QRadioButton::toggled, CheckBox_Reszosszesites, &QCheckBox::setEnabled);
    EnterMovesFocus(this);
}

void TSzerzodes_egyenleg_tablazatForm::showEvent(QShowEvent *event)
{
    PaymentListForm::showEvent(event);
    // The default period is the session's open year when it is set (> 0), otherwise the current
    // year, from its first to its last day.
    const int year = data().session().openYear > 0 ? data().session().openYear : QDate::currentDate().year();
    DateEdit1->setDate(QDate(year, 1, 1));
    DateEdit2->setDate(QDate(year, 12, 31));
}

BalanceQuery TSzerzodes_egyenleg_tablazatForm::query() const
{
    BalanceQuery q;
    q.tol = DateEdit1->date();
    q.ig = DateEdit2->date();
    q.besorolasok = checkedClasses(&q.besorolasNevek);
    q.forma = SzerzodesForma(ComboBox_Forma->currentData().toInt());
    // Only two orders exist, so anything but address order means payer name.
    q.sorrend = RadioButton_Cim->isChecked() ? EgyenlegSorrend::Cim : EgyenlegSorrend::FizetoNeve;
    q.csakEgyenleggel = CheckBox_CsakEgyenleg->isChecked();
    return q;
}

void TSzerzodes_egyenleg_tablazatForm::run()
{
    const BalanceQuery q = query();
    // Diagnostic copy of the statement, best effort.
    (void)SaveWorkFile(QStringLiteral("Szerzodes_egyenleg_tablazatForm_Query_Szerzodes.sql"), BalanceStatement(q, db::ordersByCodePoint(data().ZConnection())).toUtf8());
    beginRun();
    // Shown once before the load, so the text appears before the first row count arrives.
    progress(kBalanceProgressText);
    auto rows = LoadBalances(data().ZConnection(), q, [this](int done, int total) { return progress(kBalanceProgressText, done, total); });
    // Runs even when the balance load has failed; its result is then unused.
    auto months = MonthlyTotals(data().ZConnection(), q);
    endRun();
    if (!rows) {
        tell(QString(), rows.error());
        return;
    }
    if (months) {
        QStringList labels;
        ChartSeries billed{QStringLiteral("Számla"), {}}, paid{QStringLiteral("Fizetve"), {}};
        for (const MonthTotal &m : months.value()) {
            // Each month becomes a "yyyy.MM" label, with its billed and paid amounts at the same
            // position in the two series.
            labels << m.honap.toString(QStringLiteral("yyyy.MM"));
            billed.values << double(m.szamla);
            paid.values << double(m.fizetve);
        }
        showChart(BarChart{QStringLiteral("Számlázott és befizetett összegek havonta"), labels, {billed, paid}});
    }
    // Per-house subtotals are printed only when the option is both enabled and ticked.
    print(BalanceReport(q, rows.value(), CheckBox_Reszosszesites->isEnabled() && CheckBox_Reszosszesites->isChecked(), company()));
}

} // namespace tovrin
