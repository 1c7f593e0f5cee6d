/*
 * Builds the storno dialog for one document: a bold heading, the reason box, the two date boxes
 * and the two buttons. The caller fills it with prepare, runs it, and after an accepted run reads
 * reason, teljDatum and fizhatDatum. Rögzítés goes through the overridden accept, which keeps the
 * dialog open until the dates read, the reason is not blank and the clerk has said yes. All
 * messages and questions go through the replaceable tell and ask members.
 */
#include "billing/ui/tsztorno_dialogform.h"
#include "core/ui/datebox.h"
#include "core/ui/messages.h"
#include "core/input.h"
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
    DateEdit_Telj = new DateBox(QStringLiteral("Teljesítés dátuma"), this);
    DateEdit_Telj->setObjectName(QStringLiteral("DateEdit_Telj"));
    DateEdit_Fizhat = new DateBox(QStringLiteral("Fizetési határidő"), this);
    DateEdit_Fizhat->setObjectName(QStringLiteral("DateEdit_Fizhat"));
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
    // Rögzítés is routed through the overridden accept below, so every check runs before the
    // dialog can close; Kilépés rejects at once without any check.
    connect(Button_Rogzites, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    // The default hooks show ordinary message boxes; a caller may assign its own tell and ask
    // after construction, because accept only ever calls these members.
    tell = [](QWidget *parent, const QString &caption, const QString &text) { ShowMessage(parent, caption, text); };
    ask = [](QWidget *parent, const QString &caption, const QString &text) { return AskYesNo(parent, caption, text, false); };
}

void TSztorno_dialogForm::accept()
{
    // The dates are read before the storno is made: one that does not read is refused.
    if (Status dates = CheckDateBoxes(this); !dates) {
        // A date that does not read leaves the dialog open, so no storno is made with a bad date.
        tell(this, InputErrorCaption(), dates.error());
        return;
    }
    if (IsBlankInput(reason())) {
        tell(this, QStringLiteral("Tétel felviteli hiba"), QStringLiteral("A sztornózás indoka nem maradhat üresen!"));
        // The focus goes back to the empty reason so the clerk can type it straight away.
        Memo_Indok->setFocus();
        return;
    }
    // An empty documentName falls back to the bare number given to prepare, so the question always
    // names something.
    const QString name = documentName.isEmpty() ? m_number : documentName;
    if (!ask(this, DialogCaption(),
             QStringLiteral("Valóban sztornózza a(z) %1 számú bizonylatot?\nA sztornó bizonylat elkészül és kinyomtatásra kerül; "
                            "ez nem vonható vissza.")
                 .arg(name)))
        return;
    // Only here, after a yes, does the dialog close with Accepted; the early returns above leave
    // it open.
    QDialog::accept();
}

void TSztorno_dialogForm::prepare(const QString &number, const QDate &teljDatum, const QDate &fizhatDatum)
{
    m_number = number;
    Label_Cim->setText(QStringLiteral("A ") + number + QStringLiteral(" számú bizonylat sztornózását kezdte meg!"));
    Memo_Indok->clear();
    // An invalid date, such as a default-constructed QDate, presets today instead; the same holds
    // for the payment deadline below.
    DateEdit_Telj->setDate(teljDatum.isValid() ? teljDatum : QDate::currentDate());
    DateEdit_Fizhat->setDate(fizhatDatum.isValid() ? fizhatDatum : QDate::currentDate());
    Memo_Indok->setFocus();
}

QString TSztorno_dialogForm::reason() const { return Memo_Indok->toPlainText(); }
QDate TSztorno_dialogForm::teljDatum() const { return DateEdit_Telj->date(); }
QDate TSztorno_dialogForm::fizhatDatum() const { return DateEdit_Fizhat->date(); }

} // namespace tovrin
