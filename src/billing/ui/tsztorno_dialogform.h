#pragma once
// "Bizonylat sztornózás": the reason and the two dates of a storno document.
#include <QDate>
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tovrin {

class DateBox;

class TSztorno_dialogForm : public QDialog {
    Q_OBJECT
public:
    explicit TSztorno_dialogForm(QWidget *parent = nullptr);

    // The invoice's number in the heading, the reason emptied and focused, the dates preset.
    void prepare(const QString &number, const QDate &teljDatum, const QDate &fizhatDatum);

    QString reason() const;
    QDate teljDatum() const;
    QDate fizhatDatum() const;
    // "Rögzítés": refused while a date does not read.
    void accept() override;

    QLabel *Label_Cim = nullptr;
    QPlainTextEdit *Memo_Indok = nullptr;
    DateBox *DateEdit_Telj = nullptr;
    DateBox *DateEdit_Fizhat = nullptr;
    QPushButton *Button_Rogzites = nullptr;
    QPushButton *Button_Kilepes = nullptr;
};

} // namespace tovrin
