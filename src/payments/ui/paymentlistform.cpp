/*
 * Base dialog for the payment reports. It builds the caption, the tool bar, the filter grid, the
 * classification list and the chart view. It calls the subclass's run() only after the date boxes
 * pass CheckDateBoxes. Subclasses wrap their work in beginRun() and endRun(), poll progress() for
 * the stop flag that Megszakítás or the run guard raises, and finish with showChart() and print().
 * The chart kept by showChart() is added to the summary of the printed report. Whether the window
 * may close during a run is left to the run guard.
 */
#include "payments/ui/paymentlistform.h"
#include "core/ui/datebox.h"
#include "browse/ui/runguardhooks.h"
#include "core/ui/messages.h"
#include "core/ui/runguard.h"
#include "core/ui/progressform.h"
#include "core/ui/theme.h"
#include "db/tdmdata.h"
#include <QAction>
#include <algorithm>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSqlQuery>
#include <QToolBar>
#include <QVBoxLayout>

namespace tovrin {

PaymentListForm::PaymentListForm(TDMData &data, WindowHooks &hooks, const QString &formName, const QString &caption,
                                 QWidget *parent)
    : QDialog(parent), m_data(data), m_hooks(hooks), m_filters(new QGridLayout)
{
    setObjectName(formName);
    setWindowTitle(caption);
    resize(980, 560);
    // The guard's callback only raises m_stop; the running subclass sees it at its next progress()
    // call.
    m_guard = GuardRuns(this, hooks, [this] { m_stop = true; });
    auto *v = new QVBoxLayout(this);
    auto *head = new QLabel(caption, this);
    head->setObjectName(QStringLiteral("PanelFej"));
    v->addWidget(head);
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Nyomtatas = bar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Nyomtatás"));
    Megszakitas = bar->addAction(style()->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Megszakítás"));
    Kilepes = bar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kilépés"));
    Megszakitas->setEnabled(false);
    v->addWidget(bar);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addLayout(m_filters);
    CheckListBox_Besorolas = new QListWidget(this);
    CheckListBox_Besorolas->setObjectName(QStringLiteral("CheckListBox_Besorolas"));
    left->addWidget(new QLabel(QStringLiteral("Besorolás:"), this));
    left->addWidget(CheckListBox_Besorolas, 1);
    body->addLayout(left, 2);
    Chart = new QChartView(this);
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setMinimumWidth(380);
    body->addWidget(Chart, 3);
    v->addLayout(body, 1);

    connect(Nyomtatas, &QAction::triggered, this, [this] {
        // Ignores a press while a run is underway; beginRun also disables the button then.
        if (m_running)
            return;
        // The period is read before the run: a date that does not read, or a range that
        // ends before it starts, is refused rather than run as something else.
        if (Status dates = CheckDateBoxes(this); !dates) {
            tell(InputErrorCaption(), dates.error());
            return;
        }
        run();
    });
    connect(Megszakitas, &QAction::triggered, this, [this] { m_stop = true; });
    connect(Kilepes, &QAction::triggered, this, &QDialog::reject);
}

void PaymentListForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyTheme(this, m_data.session());
    // Refilled at every showing, so every item is ticked again and classifications added in the
    // meantime appear.
    fillClasses();
}

void PaymentListForm::fillClasses()
{
    CheckListBox_Besorolas->clear();
    QSqlQuery q(m_data.ZConnection());
    q.exec(QStringLiteral("select kod, besorolasmod from ingatlanbesorolastorzs order by besorolasmod"));
    while (q.next()) {
        auto *item = new QListWidgetItem(q.value(1).toString(), CheckListBox_Besorolas);
        // The classification code is stored under Qt::UserRole, where checkedClasses reads it
        // back.
        item->setData(Qt::UserRole, q.value(0).toInt());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Codes come out in list order, and names, when given, is appended in step, so out[i] and the i-th
// appended name belong together.
QList<int> PaymentListForm::checkedClasses(QList<QString> *names) const
{
    QList<int> out;
    for (int i = 0; i < CheckListBox_Besorolas->count(); ++i) {
        const QListWidgetItem *item = CheckListBox_Besorolas->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        out << item->data(Qt::UserRole).toInt();
        if (names)
            *names << item->text();
    }
    return out;
}

void PaymentListForm::reject()
{
    // During a run the clerk chooses: stop it, or keep the window.
    if (m_guard->mayClose())
        QDialog::reject();
}

bool PaymentListForm::progress(const QString &text, int done, int total)
{
    if (m_progress) {
        m_progress->Label_Fejresz()->setText(text);
        // The bar is sized on the first call of a step that gives a total with done at 0; later
        // calls only move it.
        if (total > 0 && done == 0)
            m_progress->DuckInit(total);
        m_progress->DuckRepaint(done);
    }
    // Returns the flag even when there is no progress window, so a stop still reaches the caller.
    return m_stop;
}

void PaymentListForm::beginRun()
{
    m_running = true;
    m_stop = false;
    m_guard->begin();
    // Clearing the chart means a run that shows no chart does not print the previous run's chart.
    m_chart = BarChart();
    Nyomtatas->setEnabled(false);
    Kilepes->setEnabled(false);
    Megszakitas->setEnabled(true);
    m_progress = new TProgress_Form(this);
    m_progress->show();
}

void PaymentListForm::endRun()
{
    // Set to null so progress() calls after the run no longer touch the deleted window.
    delete m_progress;
    m_progress = nullptr;
    m_running = false;
    Nyomtatas->setEnabled(true);
    Kilepes->setEnabled(true);
    Megszakitas->setEnabled(false);
    m_guard->end();
}

void PaymentListForm::showChart(const BarChart &chart)
{
    m_chart = chart;
    ShowBarChart(Chart, chart.title, chart.categories, chart.series, m_data.session().colorMain);
}

void PaymentListForm::print(PaymentReport report)
{
    if (!m_chart.isEmpty() && report.report) {
        // The chart goes below the totals, as wide as the page allows and 75 mm high.
        const QSizeF size(std::min(report.report->page.printableWidthUnits(), mmToUnits(270)), mmToUnits(75));
        report.report->summary.elements << PictureElement(BarChartPicture(m_chart, m_data.session().colorMain, size), size.height());
    }
    // Stored before the empty check, so lastReport() holds even an empty report.
    m_last = report;
    // The chart is already attached by now, but an empty list is only announced and never printed.
    if (report.rows->rowCount() == 0) {
        tell(kEmptyListCaption, kEmptyListText);
        return;
    }
    if (!m_hooks.printList) {
        ShowNotYetAvailable(this, Nyomtatas->text());
        return;
    }
    ListPrintJob job{report.report, report.rows, report.slot};
    m_hooks.printList(this, job);
}

void PaymentListForm::tell(const QString &caption, const QString &text)
{
    if (m_hooks.tell)
        m_hooks.tell(this, caption, text);
    else
        ShowMessage(this, caption, text);
}

QString PaymentListForm::company() const { return m_data.GetTulajdonosAdatsor().valueOr(QString()); }

} // namespace tovrin
