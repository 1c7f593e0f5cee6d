#pragma once
// "Előszámla készítés": the clerk picks a billing frequency and a period, ticks the property
// classes and refreshes the contract list, which shows each contract's state in the period;
// the run makes the pre-invoices of the listed contracts. The run goes on the window's own
// thread and lets events through between contracts, so that the window paints and
// "Leállítás" is heard; the window refuses to close while it runs.
#include "billing/contractselection.h"
#include "billing/preinvoiceengine.h"
#include <QDialog>
#include <QIcon>
#include <atomic>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QTableView;
class QToolButton;

namespace tovrin {

class BillingWindows;
class ContractListModel;
class GridLayoutController;
class RunGuard;

class TEloszamlaForm : public QDialog {
    Q_OBJECT
public:
    void reject() override;
    TEloszamlaForm(BillingWindows &windows, QWidget *parent = nullptr);
    ~TEloszamlaForm() override;

    // What a showing does (classes all ticked, the period list of the frequency, the list).
    void prepareShow();

    QGroupBox *RadioGroup_elszidoszak = nullptr;
    QList<QRadioButton *> radios;
    QListWidget *ListBox_idoszak = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *RxCheckListBox_Besorolas = nullptr;
    QToolButton *SpeedButtonBe = nullptr;
    QToolButton *SpeedButtonKi = nullptr;
    QToolButton *SpeedButtonRev = nullptr;
    QTableView *DBGridMAIN = nullptr;
    QCheckBox *CheckBox_onlyone = nullptr;
    QCheckBox *CheckBox_Szlajel = nullptr;
    QCheckBox *CheckBox_eloszamla_felul = nullptr;
    QCheckBox *CheckBox_Torles = nullptr;
    QProgressBar *Gauge = nullptr;
    QLabel *Label_eredmeny = nullptr;

    QAction *Eloszamla = nullptr;
    QAction *Leallitas = nullptr;
    QAction *Frissit = nullptr;
    QAction *Karbantartas = nullptr;
    QAction *Bizonylat = nullptr;
    QAction *Szerzodes = nullptr;
    QAction *Nyomtatas = nullptr;
    QAction *OszlopKarbantartas = nullptr;
    QAction *OszlopMentes = nullptr;
    QAction *Kilepes = nullptr;

    ContractListModel *contracts() const { return m_model; }
    // The frequency code of the chosen radio button, the resolved period, the ticked classes.
    int gyakorisag() const;
    const BillingPeriod &period() const { return m_period; }
    QList<int> besorolasok() const;
    bool refreshDue() const { return m_refreshDue; }
    bool running() const { return m_running; }
    RunGuard *runGuard() const { return m_guard; }
    const GenerationSummary &lastSummary() const { return m_summary; }
    int currentContractKod() const;
    void setCurrentContract(int kod);
    QString orderColumn() const { return m_order; }
    bool orderDescending() const { return m_descending; }

    // The actions, as the buttons run them.
    void setFrequency(int radioIndex);
    void selectPeriod(const QString &label);
    void refresh();                    // "Frissit"
    void Eloszamla_Keszites();         // "Előszámla készítés"
    void requestStop();                // "Leállítás"
    void maintain();                   // "Karbantartás"
    void showDocument();               // "Bizonylat"
    void showContract();               // "Szerződés"
    void printList();                  // "Nyomtatás"
    void titleClicked(int column);

    // Tests replace the run's engine batch (contracts written together).
    void setBatchSize(int n) { m_batch = n; }
    // Called after each contract of a run has been counted (tests press "Leállítás" here).
    std::function<void(int done, int total)> onProgress;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void rebuildPeriods();
    void periodChanged();
    void markRefreshDue();
    void setRunning(bool on);
    void felulToggled(bool on);
    void updateActions();
    ContractSelection selection() const;

    BillingWindows &m_windows;
    ContractListModel *m_model = nullptr;
    GridLayoutController *m_layout = nullptr;
    QButtonGroup *m_radioGroup = nullptr;
    BillingPeriod m_period;
    QString m_order = QStringLiteral("fizeto_neve");
    bool m_descending = false;
    bool m_refreshDue = false;
    bool m_running = false;
    RunGuard *m_guard = nullptr;
    bool m_filling = false;
    std::atomic_bool m_stop{false};
    int m_batch = 200;
    GenerationSummary m_summary;
    QIcon m_refreshIcon;
    QIcon m_refreshDueIcon;
};

} // namespace tovrin
