/*
 * Builds and runs the invoicing sheet, which holds an issue date, a performance date and a due
 * date (each either fixed or left to a second rule), a remark, and the print and group switches.
 * The constructor lays out the controls, wires every radio button to modeChanged and ends by
 * calling prepare for the opening values. params reads the sheet back, filling the performance and
 * due dates only when their fixed option is chosen. startClicked checks the date boxes and asks a
 * question, so the dialog is accepted only after HookAsk returns true.
 */
#include "billing/ui/tszamlazasform.h"
#include "billing/ui/billingui.h"
#include "core/ui/datebox.h"
#include "core/ui/messages.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tovrin {

TSzamlazasForm::TSzamlazasForm(const WindowHooks &hooks, QWidget *parent) : QDialog(parent), m_hooks(hooks)
{
    setObjectName(QStringLiteral("SzamlazasForm"));
    setWindowTitle(QStringLiteral("Számla készítés adatlapja"));
    auto *root = new QVBoxLayout(this);

    auto *kelte = new QHBoxLayout;
    kelte->addWidget(new QLabel(QStringLiteral("Számla kelte:"), this));
    DateEdit_kelte = new DateBox(QStringLiteral("Számla kelte"), this);
    kelte->addWidget(DateEdit_kelte);
    kelte->addStretch(1);
    root->addLayout(kelte);

    auto *telj = new QGroupBox(QStringLiteral(" Teljesítés dátuma "), this);
    auto *tl = new QGridLayout(telj);
    RadioButton_Teljdat1 = new QRadioButton(QStringLiteral("Fix dátum:"), telj);
    DateEdit_teljdat = new DateBox(QStringLiteral("Teljesítés dátuma"), telj);
    RadioButton_Teljdat2 = new QRadioButton(QStringLiteral("Az időszak utolsó napja (Folyamatos számlázás)"), telj);
    tl->addWidget(RadioButton_Teljdat1, 0, 0);
    tl->addWidget(DateEdit_teljdat, 0, 1);
    tl->addWidget(RadioButton_Teljdat2, 1, 0, 1, 2);
    tl->setColumnStretch(2, 1);
    // A group per pair keeps the two performance options exclusive of each other and apart from
    // the two due-date options.
    auto *teljGroup = new QButtonGroup(telj);
    teljGroup->addButton(RadioButton_Teljdat1);
    teljGroup->addButton(RadioButton_Teljdat2);
    root->addWidget(telj);

    auto *fiz = new QGroupBox(QStringLiteral(" Fizetési határidő "), this);
    auto *fl = new QGridLayout(fiz);
    RadioButton_Fizhat1 = new QRadioButton(QStringLiteral("Fix dátum:"), fiz);
    DateEdit_Fizhat = new DateBox(QStringLiteral("Fizetési határidő"), fiz);
    RadioButton_Fizhat2 = new QRadioButton(
        QStringLiteral("A szerződésben .. az előszámlán feltüntetett fizetési határnap szerint"), fiz);
    fl->addWidget(RadioButton_Fizhat1, 0, 0);
    fl->addWidget(DateEdit_Fizhat, 0, 1);
    fl->addWidget(RadioButton_Fizhat2, 1, 0, 1, 2);
    fl->setColumnStretch(2, 1);
    auto *fizGroup = new QButtonGroup(fiz);
    fizGroup->addButton(RadioButton_Fizhat1);
    fizGroup->addButton(RadioButton_Fizhat2);
    root->addWidget(fiz);

    root->addWidget(new QLabel(QStringLiteral("Megjegyzés:"), this));
    Memo_Megjegyzes = new QPlainTextEdit(this);
    Memo_Megjegyzes->setTabChangesFocus(true);
    Memo_Megjegyzes->setFixedHeight(70);
    root->addWidget(Memo_Megjegyzes);

    auto *checks = new QHBoxLayout;
    CheckBox_Print = new QCheckBox(QStringLiteral("Nyomtatás"), this);
    CheckBox_group = new QCheckBox(QStringLiteral("Csoportos számlázás"), this);
    checks->addWidget(CheckBox_Print);
    checks->addWidget(CheckBox_group);
    checks->addStretch(1);
    root->addLayout(checks);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_Indul = new QPushButton(QStringLiteral("Indulhat a számlázás"), this);
    Button_Indul->setDefault(true);
    Button_Kilepes = new QPushButton(QStringLiteral("Kilépés"), this);
    buttons->addWidget(Button_Indul);
    buttons->addWidget(Button_Kilepes);
    root->addLayout(buttons);

    // toggled fires on both the button being unticked and the one being ticked, so the enabled
    // state of the date boxes follows every change, including those made by prepare.
    for (QRadioButton *r : {RadioButton_Teljdat1, RadioButton_Teljdat2, RadioButton_Fizhat1, RadioButton_Fizhat2})
        connect(r, &QRadioButton::toggled, this, &TSzamlazasForm::modeChanged);
    // The chosen fixed date's box takes the focus.
    connect(RadioButton_Teljdat1, &QRadioButton::clicked, this, [this] { DateEdit_teljdat->setFocus(); });
    connect(RadioButton_Fizhat1, &QRadioButton::clicked, this, [this] { DateEdit_Fizhat->setFocus(); });
    connect(Button_Indul, &QPushButton::clicked, this, &TSzamlazasForm::startClicked);
    connect(Button_Kilepes, &QPushButton::clicked, this, &QDialog::reject);
    // With no argument prepare takes the current date, so a freshly built sheet opens with the
    // same values as one prepared again later.
    prepare();
}

void TSzamlazasForm::prepare(const QDate &today)
{
    // Always the 15th of the current month and year, whether today falls before or after it; for
    // example, any day of a month gives the 15th of that same month.
    const QDate fifteenth(today.year(), today.month(), 15);
    DateEdit_kelte->setDate(today);
    RadioButton_Teljdat1->setChecked(true);
    DateEdit_teljdat->setDate(fifteenth);
    RadioButton_Fizhat1->setChecked(true);
    DateEdit_Fizhat->setDate(fifteenth);
    Memo_Megjegyzes->clear();
    CheckBox_Print->setChecked(true);
    CheckBox_group->setChecked(true);
    // Called explicitly because setChecked on a button that is already checked emits no toggled
    // signal, so on a repeated prepare the boxes would otherwise keep their old enabled state.
    modeChanged();
    DateEdit_kelte->setFocus();
}

void TSzamlazasForm::modeChanged()
{
    DateEdit_teljdat->setEnabled(RadioButton_Teljdat1->isChecked());
    DateEdit_Fizhat->setEnabled(RadioButton_Fizhat1->isChecked());
}

InvoicingParams TSzamlazasForm::params() const
{
    InvoicingParams p;
    p.kelte = DateEdit_kelte->date();
    // When the period-end option is chosen, teljesites keeps whatever value InvoicingParams starts
    // with; the same holds for fizHatarido below.
    if (RadioButton_Teljdat1->isChecked())
        p.teljesites = DateEdit_teljdat->date();
    if (RadioButton_Fizhat1->isChecked())
        p.fizHatarido = DateEdit_Fizhat->date();
    p.megjegyzes = Memo_Megjegyzes->toPlainText();
    return p;
}

bool TSzamlazasForm::print() const { return CheckBox_Print->isChecked(); }
bool TSzamlazasForm::group() const { return CheckBox_group->isChecked(); }

void TSzamlazasForm::startClicked()
{
    // The dates are read before anything starts: a date that does not read is refused,
    // never invoiced as another day. The box of a date not in use is not asked.
    if (Status dates = CheckDateBoxes(this); !dates) {
        // The sheet stays open after the message, so the user can correct the date and press the
        // button again.
        HookTell(m_hooks, this, InputErrorCaption(), dates.error());
        return;
    }
    if (HookAsk(m_hooks, this, QStringLiteral("Számlázás"), QStringLiteral("Indulhat a számla létrehozás?")))
        accept();
}

} // namespace tovrin
