#pragma once
// "NAV adóhatósági ellenőrzési adatszolgáltatás": the audit data export of the invoices of a
// date range or of an invoice-number range into the tax authority's XML file.
#include "taxauthority/auditexport.h"
#include "taxauthority/ui/taxauthorityhooks.h"
#include <QDialog>

class QAction;
class QLineEdit;
class QRadioButton;

namespace tovrin {

class DateBox;
class RunGuard;
class TProgress_Form;

class TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm : public QDialog {
    Q_OBJECT
public:
    TNAV_adohatosagi_ellenorzesi_adatszolgaltatas_ablakForm(TDMData &data, TaxAuthorityHooks hooks, QWidget *parent = nullptr);

    // The opening defaults (current month, the number range since 2016, date mode).
    void prepareShow();
    int execForm();

    QRadioButton *RadioButton_datum = nullptr;
    QRadioButton *RadioButton_szam = nullptr;
    DateBox *DateEdit1 = nullptr;
    DateBox *DateEdit2 = nullptr;
    QLineEdit *Edit_szam1 = nullptr;
    QLineEdit *Edit_szam2 = nullptr;
    QAction *Start = nullptr;
    QAction *Kilepes = nullptr;

    AuditSelection selection() const;
    // "Adatszolgáltatás elkészítése".
    void StartExecute();
    // Closing while the export runs says it cannot be interrupted.
    void reject() override;

private:
    TDMData &m_data;
    TaxAuthorityHooks m_hooks;
    TProgress_Form *m_progress = nullptr;
    RunGuard *m_guard = nullptr;
};

} // namespace tovrin
