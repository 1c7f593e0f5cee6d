/*
 * Builds the seven reference-table windows. Each is a TBrowserForm over a plain BrowseController
 * made from its table definition, with the editor fields laid on the shared editor grid. Only the
 * VAT-rate window goes beyond this, with its own key behaviour and a list print.
 */
#include "masterdata/ui/referenceforms.h"
#include "masterdata/referencedefs.h"
#include "browse/ui/listprint.h"
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QToolBar>

namespace tovrin {

Tutca_torzsForm::Tutca_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, UtcaDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Utcanév:"), QStringLiteral("t_nev"), 20);
    // addTextField returns the edit box, so its width can be capped in the same statement.
    addTextField(0, 1, QStringLiteral("Irányítószám:"), QStringLiteral("t_iszam"), 15)->setMaximumWidth(80);
    addTextField(1, 0, QStringLiteral("Település:"), QStringLiteral("telepules"), 50);
    // Stretch on grid columns 1 and 3 makes those columns take the extra width when the window
    // widens.
    editorGrid()->setColumnStretch(1, 1);
    editorGrid()->setColumnStretch(3, 1);
}

// Same pattern as the street window, with settlement and postal code on one row.
Tiranyitoszam_torzsForm::Tiranyitoszam_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, HelyDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Település:"), QStringLiteral("hely_nev"), 60);
    addTextField(0, 1, QStringLiteral("Irányítószám:"), QStringLiteral("hely_iszam"), 9)->setMaximumWidth(80);
    editorGrid()->setColumnStretch(1, 1);
    editorGrid()->setColumnStretch(3, 1);
}

Tkomfort_torzsForm::Tkomfort_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, KomfortDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Komfort:"), QStringLiteral("komfort"), 50);
    // The unit price is edited as a floating-point number.
    addTextField(1, 0, QStringLiteral("Lakás bérl.díj egységár:"), QStringLiteral("egysegar"), 0, FieldKind::Float)->setMaximumWidth(120);
    editorGrid()->setColumnStretch(1, 1);
}

Tpenzintezet_torzsForm::Tpenzintezet_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, PenzintezetDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Pénzintézet:"), QStringLiteral("penzintezet"), 50);
    editorGrid()->setColumnStretch(1, 1);
}

Tfizetesmod_torzsForm::Tfizetesmod_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, FizetesmodDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Fizetésmód:"), QStringLiteral("fizetesmod"), 50);
    // The checkbox is not made by a field helper: it is put on the lower panel's grid and bound to
    // t_tipus1 directly.
    auto *cash = new QCheckBox(QStringLiteral("készpénzes fizetésmód"), Panel_Also);
    cash->setObjectName(QStringLiteral("DBCheckBox_t_tipus1"));
    editorGrid()->addWidget(cash, 1, 1);
    binder().bind(cash, QStringLiteral("t_tipus1"), 1, 0);
    editorGrid()->setColumnStretch(1, 1);
}

Tingatlanbesorolas_torzsForm::Tingatlanbesorolas_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, IngatlanBesorolasDef()), hooks, parent)
{
    addTextField(0, 0, QStringLiteral("Besorolás mód:"), QStringLiteral("besorolasmod"), 50);
    editorGrid()->setColumnStretch(1, 1);
}

Tafakulcs_torzsForm::Tafakulcs_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new BrowseController(data, AfaKulcsDef()), hooks, parent)
{
    m_enterAlwaysTabs = true;
    m_editorClosedInLookup = true;
    addTextField(0, 0, QStringLiteral("ÁFA kulcs:"), QStringLiteral("afa_kulcs"), 2)->setMaximumWidth(60);
    addTextField(1, 0, QStringLiteral("Leírás:"), QStringLiteral("afa_neve"), 30);
    editorGrid()->setColumnStretch(1, 1);
    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Nyomtat, &QAction::triggered, this, &Tafakulcs_torzsForm::print);
}

void Tafakulcs_torzsForm::print()
{
    // The print lists the rows the controller holds in two columns, under the title and a company
    // line; BuildListPrint makes the job and printJob sends it on.
    ListPrintDef printDef;
    printDef.title = QStringLiteral("ÁFA törzs");
    printDef.subtitle = QStringLiteral("/ a lista ABC sorrendben készült /");
    printDef.company = true;
    printDef.columns = {{QStringLiteral("ÁFA kulcs %"), QStringLiteral("afa_kulcs")}, {QStringLiteral("Leírás"), QStringLiteral("afa_neve")}};
    printDef.slot = 3;
    ListPrintJob job = BuildListPrint(*controller(), printDef);
    printJob(job);
}

} // namespace tovrin
