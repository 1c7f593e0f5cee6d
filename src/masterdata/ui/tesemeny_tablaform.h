#pragma once
// "Események": the events of one contract, with the event's document opened in the office
// suite ("Dokumentum <F9>").
#include "browse/ui/tbrowserform.h"

class QComboBox;

namespace tovrin {

class EsemenyBrowse;

class Tesemeny_tablaForm : public TBrowserForm {
    Q_OBJECT
public:
    Tesemeny_tablaForm(TDMData &data, WindowHooks &hooks, QWidget *parent = nullptr);
    EsemenyBrowse *events() const;

    // Shows the events of a contract (modal).
    int showFor(int szerzodesKod);

    QAction *Dokumentum = nullptr;
    // "Esemény:": typed, or chosen from the events written before.
    QComboBox *DBComboBox_mesem = nullptr;
    // Writes the document to the work folder, opens it in the office suite and stores it
    // back when it was changed.
    void editDocument();

protected:
    void currentRowChanged() override;
    void syncFilterControls() override;
};

} // namespace tovrin
