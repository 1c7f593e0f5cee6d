/*
 * Builds the service-item editor into the lower panel's grid and adds a list print to the window's
 * actions. Plain text and integer fields, the tax-authority unit combo and the kind radio group
 * are all tied to record fields through binder(), so loading and saving go through the browse
 * controller. The VAT rate is chosen in a separate window through pickAfa. The form also sets
 * m_pickerWindow.
 */
#include "masterdata/ui/tszolgaltatasi_tetel_torzsform.h"
#include "browse/windownames.h"
#include "masterdata/szolgtetelbrowse.h"
#include "browse/ui/listprint.h"
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tovrin {

Tszolgaltatasi_tetel_torzsForm::Tszolgaltatasi_tetel_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new SzolgtetelBrowse(data), hooks, parent)
{
    m_pickerWindow = true;
    QGridLayout *g = editorGrid();
    addTextField(g, 0, 0, QStringLiteral("Név:"), QStringLiteral("nev"), 60, FieldKind::Text, 2);
    addTextField(g, 1, 0, QStringLiteral("Menny.e.:"), QStringLiteral("mee"), 10)->setMaximumWidth(90);
    DBComboBox_nav_code = new QComboBox(Panel_Also);
    DBComboBox_nav_code->setObjectName(QStringLiteral("DBComboBox_nav_code"));
    // The first entry has an empty caption and a null string value, so a record without a unit
    // code shows the blank entry. Every code from NavUnitCodes follows, with the code as both
    // caption and value.
    QList<QPair<QString, QVariant>> codes{{QString(), QVariant(QMetaType(QMetaType::QString))}};
    for (const QString &c : NavUnitCodes())
        codes << qMakePair(c, QVariant(c));
    binder().bind(DBComboBox_nav_code, QStringLiteral("nav_code"), codes);
    placeField(g, 1, 1, QStringLiteral("NAV Menny.e.:"), DBComboBox_nav_code);
    // The width limit goes on the lookup field's parent widget, not on the line edit itself.
    addLookupField(g, 2, 0, QStringLiteral("Áfa kulcs:"), QStringLiteral("afa_kulcs_szoveg"), QStringLiteral("ÁFA törzs"),
                   [this] { pickAfa(); })
        ->parentWidget()
        ->setMaximumWidth(110);
    addTextField(g, 2, 1, QStringLiteral("Besorolási szám:"), QStringLiteral("besorszam"), 20);

    auto *kinds = new QGroupBox(QStringLiteral(" Tétel típus "), Panel_Also);
    kinds->setObjectName(QStringLiteral("RadioGroup_tipus"));
    kinds->setToolTip(QStringLiteral("A támogatás jellegű tétel nem sora a számlának,\nhanem a fizetendő végösszegből vonandó le."));
    auto *kg = new QGridLayout(kinds);
    kg->setContentsMargins(6, 2, 6, 2);
    RadioGroup_tipus = new QButtonGroup(kinds);
    QList<QPair<QAbstractButton *, QVariant>> buttons;
    int i = 0;
    // The buttons fill two columns: kind i goes to row i / 2, column i % 2, so the third kind (i =
    // 2) lands on row 1, column 0. Each button is paired with its kind's value for the binder.
    for (const SzolgTetelTipus &k : SzolgTetelTipusok()) {
        auto *r = new QRadioButton(k.caption, kinds);
        RadioGroup_tipus->addButton(r);
        kg->addWidget(r, i / 2, i % 2);
        buttons << qMakePair(static_cast<QAbstractButton *>(r), QVariant(k.value));
        ++i;
    }
    binder().bind(RadioGroup_tipus, QStringLiteral("tipus"), buttons);
    // The kinds box spans grid rows 0 to 2 from column 4 across two columns, and the order box
    // sits under it on row 3.
    g->addWidget(kinds, 0, 4, 3, 2);

    auto *order = new QGroupBox(QStringLiteral("Sorrend:"), Panel_Also);
    auto *og = new QGridLayout(order);
    og->setContentsMargins(6, 2, 6, 2);
    addTextField(og, 0, 0, QStringLiteral("Számla:"), QStringLiteral("szamla_sorrend"), 0, FieldKind::Integer)->setMaximumWidth(60);
    addTextField(og, 0, 1, QStringLiteral("Táblázat:"), QStringLiteral("tablazat_sorrend"), 0, FieldKind::Integer)->setMaximumWidth(60);
    g->addWidget(order, 3, 4, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Nyomtat, &QAction::triggered, this, &Tszolgaltatasi_tetel_torzsForm::print);
}

// The cast holds because the constructor hands the base a SzolgtetelBrowse as its controller.
SzolgtetelBrowse *Tszolgaltatasi_tetel_torzsForm::items() const { return static_cast<SzolgtetelBrowse *>(controller()); }

void Tszolgaltatasi_tetel_torzsForm::pickAfa()
{
    // The key picked in the VAT rate window is passed to setAfa, and the lambda returns setAfa's
    // result to pickInto. "afa_kulcs_szoveg" is the field that shows the chosen rate.
    pickInto(WindowName::Afakulcs, QStringLiteral("afakulcs"), [this](int kod) { return items()->setAfa(kod); },
             QStringLiteral("afa_kulcs_szoveg"));
}

void Tszolgaltatasi_tetel_torzsForm::print()
{
    // The rows of the current page, as loaded.
    ListPrintDef printDef;
    printDef.title = QStringLiteral("Szolgáltatási tétel");
    printDef.subtitle = QStringLiteral("/ a Szolgáltatási tétel lista választott sorrendben készült /");
    printDef.columns = {{QStringLiteral("Név"), QStringLiteral("nev")},
                    {QStringLiteral("Besorolási szám"), QStringLiteral("besorszam")},
                    {QStringLiteral("ÁFA"), QStringLiteral("afa_kulcs_szoveg")},
                    {QStringLiteral("Mennyiségi e."), QStringLiteral("mee")},
                    {QStringLiteral("Besorolási szám"), QStringLiteral("besorszam")},
                    {QStringLiteral("Tétel típus"), QStringLiteral("tipus_szoveg")}};
    printDef.slot = 12;
    ListPrintJob job = BuildListPrint(*controller(), printDef);
    printJob(job);
}

} // namespace tovrin
