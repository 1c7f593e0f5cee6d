#pragma once
// "Kintlévőség elemzés": the open amounts of the contracts at the end of a month by age,
// with the age buckets' totals in a chart.
#include "payments/ui/paymentlistform.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace tovrin {

class Tkintlevoseg_elemzoForm : public PaymentListForm {
    Q_OBJECT
public:
    Tkintlevoseg_elemzoForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);

    QSpinBox *SpinEdit_Ev = nullptr;
    QComboBox *ComboBox_Ho = nullptr;
    QLineEdit *Edit_Partner = nullptr;
    QToolButton *Button_Partner = nullptr;
    QComboBox *ComboBox_Sorrend = nullptr;

    int partnerKod = 0;
    void pickPartner();
    void clearPartner();
    ReceivablesQuery query() const;
    void run() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tovrin
