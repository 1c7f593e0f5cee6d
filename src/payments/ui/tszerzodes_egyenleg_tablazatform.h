#pragma once
// "Szerződés egyenleg táblázat": the balance of every selected contract over a period, with
// the billed and paid amounts of the period per month in a chart.
#include "payments/ui/paymentlistform.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tovrin {

class DateBox;

class TSzerzodes_egyenleg_tablazatForm : public PaymentListForm {
    Q_OBJECT
public:
    TSzerzodes_egyenleg_tablazatForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);

    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QComboBox *ComboBox_Forma = nullptr;
    QRadioButton *RadioButton_Cim = nullptr;
    QRadioButton *RadioButton_Nev = nullptr;
    QCheckBox *CheckBox_Reszosszesites = nullptr;
    QCheckBox *CheckBox_CsakEgyenleg = nullptr;

    BalanceQuery query() const;
    void run() override;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace tovrin
