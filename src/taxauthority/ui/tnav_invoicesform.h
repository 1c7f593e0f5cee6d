#pragma once
// "NAV kommunikációs napló": the transactions of the online invoice reporting on the
// browser pattern, with the exchanged XML documents, the invoice, hiding a failed
// transaction (so that the invoice is sent again) and the printed list.
#include "browse/ui/tbrowserform.h"
#include "taxauthority/navlog.h"
#include "taxauthority/ui/taxauthorityhooks.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tovrin {

class Tnav_invoicesForm : public TBrowserForm {
    Q_OBJECT
public:
    Tnav_invoicesForm(TDMData &data, WindowHooks &hooks, TaxAuthorityHooks extra, QWidget *parent = nullptr);
    NavLogBrowse *log() const;

    // Opens with the given filters (the notices' presets), or with the defaults.
    int showWith(const NavLogSelection &filter);
    int showDefault() { return showWith(NavLogSelection::defaults()); }

    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QLineEdit *Edit_kereses = nullptr;
    QRadioButton *RadioButton_mind = nullptr;
    QRadioButton *RadioButton_hibas = nullptr;
    QRadioButton *RadioButton_rendben = nullptr;
    QRadioButton *RadioButton_uton = nullptr;
    QRadioButton *RadioButton_toroltek_igen = nullptr;
    QRadioButton *RadioButton_toroltek_nem = nullptr;
    QCheckBox *CheckBox_csak_kerdeses_sorok = nullptr;
    QAction *FoBizonylat = nullptr;
    QAction *Nyomtatas = nullptr;
    QAction *Kuldemeny = nullptr;
    QAction *Nyugta = nullptr;
    QAction *Valasz = nullptr;
    QAction *Elrejtes = nullptr;

    // Hidden rows are drawn struck through.
    bool rowStruckOut(int row) const;
    void showDocument(NavDocument which);
    void hideTransaction();
    void showInvoice();
    void printList();

protected:
    void syncFilterControls() override;
    void currentRowChanged() override;
    QWidget *firstFilterBox() const override;
    // Enter in the search box or a date reloads the list.
    bool keyExtras(QKeyEvent *event) override;

private:
    void readFilterControls();

    TaxAuthorityHooks m_extra;
    bool m_syncingFilters = false;
};

} // namespace tovrin
