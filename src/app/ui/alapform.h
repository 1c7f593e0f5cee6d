#pragma once
// The basic settings of the workstation ("Alap beállítások").
#include "app/ui/dialogcontext.h"
#include "app/basicsettings.h"
#include <QDialog>
#include <QHash>

class QComboBox;
class QListWidget;
class QLineEdit;
class QSpinBox;
class QGridLayout;

namespace tovrin {


class TAlapForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlapForm(const DialogContext &context);

    // Fills the controls from the configuration (what showing does).
    void load();
    // The values in the controls.
    BasicSettings values() const;
    void setValues(const BasicSettings &v);
    // "Beállítások mentése": stores, logs the changed settings, writes the file, closes.
    void Mentes();

    QSpinBox *copyBox() const { return m_copy; }
    QComboBox *invPrinterBox() const { return m_invPrinter; }
    QComboBox *printerBox() const { return m_printer; }
    QComboBox *fizmodBox() const { return m_fizmod; }
    // The payment methods whose invoices carry the pay-by-phone code, ticked.
    QListWidget *qrFizmodList() const { return m_qrFizmod; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *folderRow(QGridLayout *grid, int row, const QString &label);

    DialogContext m_main;
    QComboBox *m_printer;
    QComboBox *m_onteszt;
    QSpinBox *m_copy;
    QComboBox *m_invPrinter;
    QComboBox *m_szlaidosz;
    QSpinBox *m_x;
    QSpinBox *m_y;
    QSpinBox *m_bin1;
    QSpinBox *m_bin2;
    QComboBox *m_keyWait;
    QComboBox *m_ingatlan;
    QComboBox *m_fizmod;
    QLineEdit *m_penzintExp;
    QLineEdit *m_penzint;
    QLineEdit *m_felhki;
    QLineEdit *m_pdf;
    QLineEdit *m_csekkExp;
    QLineEdit *m_csekk;
    QLineEdit *m_masodBiz;
    QListWidget *m_qrFizmod;
};

} // namespace tovrin
