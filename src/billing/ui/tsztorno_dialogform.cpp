#include "billing/ui/tsztorno_dialogform.h"
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tovrin {

TSztorno_dialogForm::TSztorno_dialogForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TSztorno_dialogForm"));
    setWindowTitle(QStringLiteral("Bizonylat sztornózás"));
    auto *layout = new QVBoxLayout(this);
    Label_Cim = new QLabel(this);
    QFont bold = Label_Cim->font();
    bold.setBold(true);
    Label_Cim->setFont(bold);
    layout->addWidget(Label_Cim);
    layout->addWidget(new QLabel(QStringLiteral("Sztornózás indoka, leírása:"), this));
    Memo_Indok = new QPlainTextEdit(this);
    Memo_Indok->setObjectName(QStringLiteral("Memo_Indok"));
    layout->addWidget(Memo_Indok);
    auto *form = new QFormLayout;
    const auto dateEdit = [this](const char *name) {
        auto *e = new QDateEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        return e;
    };
    DateEdit_Telj = dateEdit("DateEdit_Telj");
    DateEdit_Fizhat = dateEdit("DateEdit_Fizhat");
    form->addRow(QStringLiteral("Teljesítés dátuma:"), DateEdit_Telj);
    form->addRow(QStringLiteral("Fizetési határidő:"), DateEdit_Fizhat);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    Button_Rogzites = new QPushButton(QStringLiteral("Rögzítés és a bizonylat sztornózása"), this);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    buttons->addWidget(Button_Rogzites);
    buttons->addStretch();
    buttons->addWidget(Button_Kilepes);
    layout->addLayout(buttons);
    connect(Button_Rogzites, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
}

void TSztorno_dialogForm::prepare(const QString &number, const QDate &teljDatum, const QDate &fizhatDatum)
{
    Label_Cim->setText(QStringLiteral("A ") + number + QStringLiteral(" számú bizonylat sztornózását kezdte meg!"));
    Memo_Indok->clear();
    DateEdit_Telj->setDate(teljDatum.isValid() ? teljDatum : QDate::currentDate());
    DateEdit_Fizhat->setDate(fizhatDatum.isValid() ? fizhatDatum : QDate::currentDate());
    Memo_Indok->setFocus();
}

QString TSztorno_dialogForm::reason() const { return Memo_Indok->toPlainText(); }
QDate TSztorno_dialogForm::teljDatum() const { return DateEdit_Telj->date(); }
QDate TSztorno_dialogForm::fizhatDatum() const { return DateEdit_Fizhat->date(); }

} // namespace tovrin
