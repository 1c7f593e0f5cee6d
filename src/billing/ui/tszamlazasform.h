#pragma once
// "Számla készítés adatlapja": the dates, remark and switches of one invoicing run. Its
// button "Indulhat a számlázás" asks before the sheet is accepted; leaving the sheet any
// other way ends the run with nothing done.
#include "billing/invoicing.h"
#include "browse/ui/windowhooks.h"
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tovrin {

class DateBox;

class TSzamlazasForm : public QDialog {
    Q_OBJECT
public:
    TSzamlazasForm(const WindowHooks &hooks, QWidget *parent = nullptr);

    // Puts every control to its opening value (today as the issue date, the 15th of this
    // month as the fixed performance and due dates, no remark, printing on) and ticks
    // group invoicing.
    void prepare(const QDate &today = QDate::currentDate());

    // The sheet's values.
    InvoicingParams params() const;
    bool print() const;
    bool group() const;

    DateBox *DateEdit_kelte = nullptr;
    QRadioButton *RadioButton_Teljdat1 = nullptr;
    DateBox *DateEdit_teljdat = nullptr;
    QRadioButton *RadioButton_Teljdat2 = nullptr;
    QRadioButton *RadioButton_Fizhat1 = nullptr;
    DateBox *DateEdit_Fizhat = nullptr;
    QRadioButton *RadioButton_Fizhat2 = nullptr;
    QPlainTextEdit *Memo_Megjegyzes = nullptr;
    QCheckBox *CheckBox_Print = nullptr;
    QCheckBox *CheckBox_group = nullptr;
    QPushButton *Button_Indul = nullptr;
    QPushButton *Button_Kilepes = nullptr;

    // "Indulhat a számlázás": the question, then the sheet closes accepted on Yes.
    void startClicked();

private:
    void modeChanged();

    const WindowHooks &m_hooks;
};

} // namespace tovrin
