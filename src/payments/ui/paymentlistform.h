#pragma once
// What the balance table and the receivables analysis windows share: the classification
// check list (all ticked at every showing), the tool bar with "Nyomtatás", "Megszakítás" and
// "Kilépés", the progress window, the stop request, the empty-list message, the print
// panel hand-over and a bar chart beside the filters that follows the colour theme.
#include "browse/ui/windowhooks.h"
#include "payments/paymentreports.h"
#include "payments/ui/paymentcharts.h"
#include <QDialog>

class QAction;
class QChartView;
class QGridLayout;
class QLabel;
class QListWidget;

namespace tovrin {

class RunGuard;
class TDMData;
class TProgress_Form;

class PaymentListForm : public QDialog {
    Q_OBJECT
public:
    PaymentListForm(TDMData &data, WindowHooks &hooks, const QString &formName, const QString &caption, QWidget *parent);

    QListWidget *CheckListBox_Besorolas = nullptr;
    QAction *Nyomtatas = nullptr;
    QAction *Megszakitas = nullptr;
    QAction *Kilepes = nullptr;
    QChartView *Chart = nullptr;

    bool running() const { return m_running; }
    RunGuard *runGuard() const { return m_guard; }
    // The ticked classifications and their names.
    QList<int> checkedClasses(QList<QString> *names = nullptr) const;
    // The last report handed to the print panel (tests read its rows).
    const PaymentReport &lastReport() const { return m_last; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    // Computes and prints; the subclass builds its report with progress() between steps.
    virtual void run() = 0;
    QGridLayout *filterGrid() const { return m_filters; }
    TDMData &data() const { return m_data; }
    WindowHooks &hooks() const { return m_hooks; }
    // Shows the step text; true when the clerk has asked to stop.
    bool progress(const QString &text, int done = 0, int total = 0);
    void beginRun();
    void endRun();
    // Shows the chart beside the filters; the next printed report carries it in its summary.
    void showChart(const BarChart &chart);
    // Hands the report to the print panel, or says the list is empty.
    void print(PaymentReport report);
    void tell(const QString &caption, const QString &text);
    QString company() const;

private:
    void fillClasses();

    TDMData &m_data;
    WindowHooks &m_hooks;
    QGridLayout *m_filters;
    TProgress_Form *m_progress = nullptr;
    RunGuard *m_guard = nullptr;
    bool m_running = false;
    bool m_stop = false;
    PaymentReport m_last;
    BarChart m_chart;
};

} // namespace tovrin
