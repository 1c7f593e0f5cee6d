#pragma once
// "Csekk létrehozása, nyomdai feladás létrehozása": the cheque submission of a date range
// for the print shop. Made once; the date range and its kind stay between openings, the
// payment method starts empty at every opening.
#include "browse/ui/windowhooks.h"
#include <QDialog>
#include <atomic>
#include <functional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tovrin {

class DateBox;
class RunGuard;
class TDMData;
struct ChequeRun;

class TCsekkNyomtatasForm : public QDialog {
    Q_OBJECT
public:
    TCsekkNyomtatasForm(TDMData &data, const WindowHooks &hooks, QWidget *parent = nullptr);

    // Asks for the file name (empty: cancelled); by default a save dialog.
    void setFileNameAsker(std::function<QString(QWidget *)> asker) { m_askFileName = std::move(asker); }

    // Every opening: the payment method back to none.
    void prepare();
    // "Nyomdai feladás létrehozása".
    void produce();
    void setPaymentMethod(int kod);
    int paymentMethod() const { return m_fizmod; }
    RunGuard *runGuard() const { return m_guard; }
    // The closing message of a run.
    static QString chequeRunText(const ChequeRun &run);
    // Closing during a run asks first (the guard).
    void reject() override;

    DateBox *DateEdit_tol = nullptr;
    DateBox *DateEdit_ig = nullptr;
    QRadioButton *RadioButton_Kelte = nullptr;
    QRadioButton *RadioButton_Telj = nullptr;
    QLineEdit *Edit_Fizmod = nullptr;
    QToolButton *Button_Fizmod = nullptr;
    QPushButton *Button_Feladas = nullptr;
    QPushButton *Button_Kilepes = nullptr;
    QProgressBar *ProgressBar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choosePaymentMethod();

    TDMData &m_data;
    const WindowHooks &m_hooks;
    std::function<QString(QWidget *)> m_askFileName;
    int m_fizmod = 0;
    RunGuard *m_guard = nullptr;
    std::atomic_bool m_stop{false};
};

} // namespace tovrin
