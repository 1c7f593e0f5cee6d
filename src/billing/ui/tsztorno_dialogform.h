#pragma once
// "Bizonylat sztornózás": the reason and the two dates of a storno document.
#include <QDate>
#include <QDialog>
#include <functional>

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
    // "Rögzítés és a bizonylat sztornózása": refused while a date does not read; the reason is
    // required, then the clerk confirms. A refusal or a "no" keeps the dialog open.
    void accept() override;

    // The message and the Yes/No question of accept (the caller passes its hooks; by
    // default message boxes).
    std::function<void(QWidget *parent, const QString &caption, const QString &text)> tell;
    std::function<bool(QWidget *parent, const QString &caption, const QString &text)> ask;
    // The document as the confirmation names it (series and number).
    QString documentName;

    QLabel *Label_Cim = nullptr;
    QPlainTextEdit *Memo_Indok = nullptr;
    DateBox *DateEdit_Telj = nullptr;
    DateBox *DateEdit_Fizhat = nullptr;
    QPushButton *Button_Rogzites = nullptr;
    QPushButton *Button_Kilepes = nullptr;

private:
    QString m_number;
};

} // namespace tovrin
