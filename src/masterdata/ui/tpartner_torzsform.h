#pragma once
// "Partner törzs": the partner browser with the issuing-company and active-contract
// filters, the contracts strip, the bank lookup, the tax-number warnings, the list print
// and the account-card actions.
#include "browse/ui/tbrowserform.h"

class QCheckBox;
class QComboBox;

namespace tovrin {

class PageControl;
class PartnerBrowse;
class ContractStripWidget;

class Tpartner_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tpartner_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    PartnerBrowse *partners() const;

    QComboBox *ComboBox_Kibocsato = nullptr;
    QCheckBox *CheckBox_Aktiv = nullptr;
    DateBox *DateEdit_Aktiv = nullptr;
    QComboBox *DBComboBox_tulaj = nullptr;
    tovrin::PageControl *PageControl = nullptr;
    ContractStripWidget *Strip = nullptr;
    QAction *Nyomtat = nullptr;
    QAction *karton = nullptr;
    QAction *karton_nyitott = nullptr;

    void pickBank();
    void print();
    void showCard(bool openYearOnly);

protected:
    void syncFilterControls() override;
    void currentRowChanged() override;
    bool keyExtras(QKeyEvent *event) override;
};

} // namespace tovrin
