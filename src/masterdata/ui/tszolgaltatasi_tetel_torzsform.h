#pragma once
// "Szolgáltatási tétel": the service-item browser with the kinds, the tax authority's unit
// codes, the VAT lookup and the list print.
#include "browse/ui/tbrowserform.h"

class QButtonGroup;
class QComboBox;

namespace tovrin {

class SzolgtetelBrowse;

class Tszolgaltatasi_tetel_torzsForm : public TBrowserForm {
    Q_OBJECT
public:
    Tszolgaltatasi_tetel_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    SzolgtetelBrowse *items() const;

    QComboBox *DBComboBox_nav_code = nullptr;
    QButtonGroup *RadioGroup_tipus = nullptr;
    QAction *Nyomtat = nullptr;

    void pickAfa();
    void print();
};

} // namespace tovrin
