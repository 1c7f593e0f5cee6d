/*
 * Builds the receivables analysis window: a filter panel with the settlement year and month, an
 * optional partner and a list order, turned into a ReceivablesQuery by query(). run() takes that
 * query, saves its statement as a work file, and loads the rows between beginRun and endRun with
 * progress shown. It then totals the age buckets into a bar chart and prints the report. The
 * partner is held twice: its code in partnerKod and its name in the read-only Edit_Partner.
 * pickPartner and clearPartner change both together, whether started by F2, the "..." button or
 * Delete.
 */
#include "payments/ui/tkintlevoseg_elemzoform.h"
#include "core/ui/entermovesfocus.h"
#include "core/workdir.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include "payments/ui/paymentcharts.h"
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace tovrin {

Tkintlevoseg_elemzoForm::Tkintlevoseg_elemzoForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : PaymentListForm(data, hooks, QStringLiteral("Tkintlevoseg_elemzoForm"), QStringLiteral("Kintlévőség elemzés"), parent)
{
    QGridLayout *g = filterGrid();
    SpinEdit_Ev = new QSpinBox(this);
    SpinEdit_Ev->setObjectName(QStringLiteral("SpinEdit_Ev"));
    // showEvent puts the current year here, so that year must stay inside this range, because
    // QSpinBox clamps any value outside it.
    SpinEdit_Ev->setRange(2000, 2100);
    ComboBox_Ho = new QComboBox(this);
    ComboBox_Ho->setObjectName(QStringLiteral("ComboBox_Ho"));
    // Each item shows two digits ("03") and carries the month number (3) as data, which query
    // reads. Index = month - 1, which showEvent relies on.
    for (int m = 1; m <= 12; ++m)
        ComboBox_Ho->addItem(QString::number(m).rightJustified(2, QLatin1Char('0')), m);
    g->addWidget(new QLabel(QStringLiteral("Elszámolás hónapja:"), this), 0, 0);
    g->addWidget(SpinEdit_Ev, 0, 1);
    g->addWidget(ComboBox_Ho, 0, 2);

    auto *partner = new QWidget(this);
    auto *h = new QHBoxLayout(partner);
    h->setContentsMargins(0, 0, 0, 0);
    Edit_Partner = new QLineEdit(partner);
    Edit_Partner->setObjectName(QStringLiteral("Edit_Partner"));
    // Read-only, so the partner can change only through the lookup or be cleared with Delete. The
    // event filter installed next catches those keys.
    Edit_Partner->setReadOnly(true);
    Edit_Partner->setToolTip(QStringLiteral("F2: partner választás, Delete: törlés"));
    Edit_Partner->installEventFilter(this);
    Button_Partner = new QToolButton(partner);
    Button_Partner->setObjectName(QStringLiteral("Button_Partner"));
    Button_Partner->setText(QStringLiteral("..."));
    h->addWidget(Edit_Partner, 1);
    h->addWidget(Button_Partner);
    g->addWidget(new QLabel(QStringLiteral("Partner:"), this), 1, 0);
    g->addWidget(partner, 1, 1, 1, 2);
    connect(Button_Partner, &QToolButton::clicked, this, &Tkintlevoseg_elemzoForm::pickPartner);

    ComboBox_Sorrend = new QComboBox(this);
    ComboBox_Sorrend->setObjectName(QStringLiteral("ComboBox_Sorrend"));
    const QStringList orders = {QStringLiteral("ingatlan címe és házszáma"), QStringLiteral("partner név"), QStringLiteral("számlaszám"),
                                QStringLiteral("számla dátum"), QStringLiteral("teljesítés dátum"), QStringLiteral("szerződés kódja")};
    // Each order's data is its position in this list, cast to KintlevosegSorrend in query. The
    // list must therefore follow that enum's order.
    for (int i = 0; i < orders.size(); ++i)
        ComboBox_Sorrend->addItem(orders[i], i);
    g->addWidget(new QLabel(QStringLiteral(" Lista sorrendje "), this), 2, 0);
    g->addWidget(ComboBox_Sorrend, 2, 1, 1, 2);
    EnterMovesFocus(this);
}

// On every show the period resets to the current month and the order to partner name, overwriting
// earlier choices. The partner is kept.
void Tkintlevoseg_elemzoForm::showEvent(QShowEvent *event)
{
    PaymentListForm::showEvent(event);
    const QDate today = QDate::currentDate();
    SpinEdit_Ev->setValue(today.year());
    // Months 1..12 map to indexes 0..11, e.g. March (3) selects index 2.
    ComboBox_Ho->setCurrentIndex(today.month() - 1);
    ComboBox_Sorrend->setCurrentIndex(int(KintlevosegSorrend::PartnerNev));
}

bool Tkintlevoseg_elemzoForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the partner box are handled. F2 and Delete are consumed (return true) so
    // the line edit does not also act on them; everything else reaches the base class.
    if (watched == Edit_Partner && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_F2) {
            pickPartner();
            return true;
        }
        if (key == Qt::Key_Delete) {
            clearPartner();
            return true;
        }
    }
    return PaymentListForm::eventFilter(watched, event);
}

void Tkintlevoseg_elemzoForm::pickPartner()
{
    // Without a lookup hook the button and F2 do nothing. The hook receives the current code, and
    // an empty answer leaves the partner unchanged.
    if (!hooks().lookup)
        return;
    const QString kod = hooks().lookup(this, QStringLiteral("Tpartner_torzsForm"), partnerKod);
    if (kod.isEmpty())
        return;
    // A non-numeric code becomes 0, the same value clearPartner uses.
    partnerKod = kod.toInt();
    // If the query yields no name, the box stays empty while the code is already set.
    Edit_Partner->setText(data().GetSQLResult(QStringLiteral("select f_nev from partner where kod = ?"), {partnerKod}).valueOr(QString()));
}

void Tkintlevoseg_elemzoForm::clearPartner()
{
    partnerKod = 0;
    Edit_Partner->clear();
}

ReceivablesQuery Tkintlevoseg_elemzoForm::query() const
{
    ReceivablesQuery q;
    q.ev = SpinEdit_Ev->value();
    q.ho = ComboBox_Ho->currentData().toInt();
    q.partnerKod = partnerKod;
    q.partnerNev = Edit_Partner->text();
    // checkedClasses returns the checked classes and fills their names through the pointer.
    q.besorolasok = checkedClasses(&q.besorolasNevek);
    q.sorrend = KintlevosegSorrend(ComboBox_Sorrend->currentData().toInt());
    return q;
}

void Tkintlevoseg_elemzoForm::run()
{
    const ReceivablesQuery q = query();
    // Diagnostic copy of the statement, best effort: the analysis runs without it.
    (void)SaveWorkFile(QStringLiteral("kintlevoseg_elemzoForm_ZQuery_Szamla.sql"), ReceivablesStatement(q, db::ordersByCodePoint(data().ZConnection())).toUtf8());
    // The callback hands each progress text to progress() and returns its answer to the loader.
    beginRun();
    auto res = LoadReceivables(data().ZConnection(), q, [this](const QString &text) { return progress(text); });
    endRun();
    // A failed load shows its error. A stopped load ends silently with neither chart nor print.
    if (!res) {
        tell(QString(), res.error());
        return;
    }
    if (res.value().stopped)
        return;
    // The age buckets' totals: what is owed, shown as positive amounts.
    ChartSeries owed{QStringLiteral("Tartozás"), {}};
    // The rows hold owed amounts as negatives, so each bucket's sum starts at 0 and subtracts
    // them, e.g. -1000 and -500 in one bucket give 1500.
    for (int i = 0; i < kBucketCount; ++i) {
        double sum = 0;
        for (const ReceivablesRow &r : res.value().rows)
            sum -= r.honap[size_t(i)];
        owed.values << sum;
    }
    showChart(BarChart{QStringLiteral("Kintlévőség kor szerint"), BucketCaptions(), {owed}});
    print(ReceivablesReport(q, res.value().rows, company()));
}

} // namespace tovrin
