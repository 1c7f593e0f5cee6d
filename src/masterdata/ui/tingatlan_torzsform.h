#pragma once
// "Ingatlan törzs": the property browser with seven address filters, the comfort and
// in-hand filters, the contracts strip, the street and comfort lookups and the list print.
#include "browse/ui/tbrowserform.h"

class QCheckBox;
class QToolButton;

namespace tovrin {

class IngatlanBrowse;
class ContractStripWidget;

class Tingatlan_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tingatlan_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    IngatlanBrowse *properties() const;

    QLineEdit *Edit_Komfort = nullptr;
    QToolButton *Button_Komfort = nullptr;
    QCheckBox *CheckBox_Aktiv = nullptr;
    DateBox *DateEdit_Aktiv = nullptr;
    ContractStripWidget *Strip = nullptr;
    QAction *Nyomtat = nullptr;

    void pickKomfortFilter();
    void pickStreet();
    void pickKomfort();
    void print();

protected:
    void syncFilterControls() override;
    void currentRowChanged() override;
    bool keyExtras(QKeyEvent *event) override;
};

} // namespace tovrin
