#include "masterdata/ui/tingatlan_torzsform.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"
#include "masterdata/ingatlanbrowse.h"
#include "masterdata/ui/contractstripwidget.h"
#include "browse/ui/listprint.h"
#include <QAction>
#include <QCheckBox>
#include "core/ui/datebox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin {

// Builds the property window over an IngatlanBrowse: a comfort-grade filter and an active-on-date
// filter above the list, an editor whose street and comfort are chosen from their own windows, a
// side strip with the current property's contracts, and a list print. The filter widgets write
// straight into the controller's fields, and syncFilterControls copies those fields back into the
// widgets. Each row change rebuilds the contract strip from the database.
Tingatlan_torzsForm::Tingatlan_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new IngatlanBrowse(data), hooks, parent)
{
    resize(1120, 760);
    IngatlanBrowse *p = properties();
    // The street is chosen through the "Utca:" box.
    m_focusBoxOf.insert(QStringLiteral("utcakod"), QStringLiteral("utca"));

    // Comfort-grade filter: chosen with the comfort browser, emptied with Delete.
    auto *komfort = new QWidget(Panel_Szures);
    auto *kh = new QHBoxLayout(komfort);
    kh->setContentsMargins(0, 0, 0, 0);
    kh->setSpacing(2);
    Edit_Komfort = new QLineEdit(komfort);
    Edit_Komfort->setObjectName(QStringLiteral("Edit_Komfort"));
    // Read-only, so the text comes only from the comfort browser, by the button or F2, or is
    // emptied by Delete; see keyExtras.
    Edit_Komfort->setReadOnly(true);
    Edit_Komfort->setToolTip(QStringLiteral("F2: választás a komfort törzsből, Delete: törlés"));
    Button_Komfort = new QToolButton(komfort);
    Button_Komfort->setText(QStringLiteral("..."));
    Button_Komfort->setToolTip(QStringLiteral("Komfort törzs"));
    kh->addWidget(Edit_Komfort, 1);
    kh->addWidget(Button_Komfort);
    addFilterWidget(new QLabel(QStringLiteral("Komfort:"), Panel_Szures), komfort);
    connect(Button_Komfort, &QToolButton::clicked, this, &Tingatlan_torzsForm::pickKomfortFilter);

    // The returned checkbox and date box are kept for syncFilterControls; their callbacks set
    // aktivOnly and aktivDatum on the controller.
    std::tie(CheckBox_Aktiv, DateEdit_Aktiv) = addDateFilter(
        QStringLiteral("Csak aktív:"), [p](bool on) { p->aktivOnly = on; }, [p](const QDate &d) { p->aktivDatum = d; });

    // Editor.
    QGridLayout *g = editorGrid();
    addLookupField(g, 0, 0, QStringLiteral("Utca:"), QStringLiteral("utca"), QStringLiteral("Utca törzs"), [this] { pickStreet(); });
    addDisplayField(g, 0, 1, QStringLiteral("Irsz.:"), QStringLiteral("irsz"));
    addDisplayField(g, 0, 2, QStringLiteral("Település:"), QStringLiteral("telepules"), FieldKind::Text, 2);
    addTextField(g, 1, 0, QStringLiteral("Házszám:"), QStringLiteral("hazszam"), 10);
    addTextField(g, 1, 1, QStringLiteral("Lépcsőház:"), QStringLiteral("lepcsohaz"), 10);
    addTextField(g, 1, 2, QStringLiteral("Emelet:"), QStringLiteral("emelet"), 10);
    addTextField(g, 1, 3, QStringLiteral("Lakás:"), QStringLiteral("lakas"), 10);
    addTextField(g, 2, 0, QStringLiteral("HRSZ:"), QStringLiteral("hrsz"), 15);
    addTextField(g, 2, 1, QStringLiteral("Alapterület:"), QStringLiteral("negyzetmeter"), 0, FieldKind::Float);
    addTextField(g, 2, 2, QStringLiteral("szoba +"), QStringLiteral("szoba"), 0, FieldKind::Integer);
    addTextField(g, 2, 3, QStringLiteral("félszoba"), QStringLiteral("felszoba"), 0, FieldKind::Integer);
    addLookupField(g, 3, 0, QStringLiteral("Komfort:"), QStringLiteral("komfort_nev"), QStringLiteral("Komfort törzs"),
                   [this] { pickKomfort(); });
    addTextField(g, 3, 1, QStringLiteral("Birtokba kerülés:"), QStringLiteral("uzembehelyezve"), 0, FieldKind::Date);
    addTextField(g, 3, 2, QStringLiteral("Értékesítés:"), QStringLiteral("ertekesitve"), 0, FieldKind::Date);
    addMemoField(g, 4, 0, QStringLiteral("Megjegyzés:"), QStringLiteral("megjegyzes"), 4)->setMaximumHeight(46);
    // With four columns of fields, the odd grid columns 1, 3, 5 and 7 take the extra width.
    for (int c : {1, 3, 5, 7})
        g->setColumnStretch(c, 1);

    auto *caption = new QLabel(QStringLiteral("Szerződések"), this);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    sideLayout()->addWidget(caption);
    Strip = new ContractStripWidget(this);
    // Stretch factor 1 gives the strip the side area's remaining height below its caption.
    sideLayout()->addWidget(Strip, 1);

    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    connect(Nyomtat, &QAction::triggered, this, &Tingatlan_torzsForm::print);
}

// The cast holds because the constructor hands the base an IngatlanBrowse.
IngatlanBrowse *Tingatlan_torzsForm::properties() const { return static_cast<IngatlanBrowse *>(controller()); }

void Tingatlan_torzsForm::syncFilterControls()
{
    IngatlanBrowse *p = properties();
    CheckBox_Aktiv->setChecked(p->aktivOnly);
    // An unset date leaves the date box showing whatever it held before.
    if (p->aktivDatum.isValid())
        DateEdit_Aktiv->setDate(p->aktivDatum);
    Edit_Komfort->setText(p->komfortNev);
}

void Tingatlan_torzsForm::currentRowChanged()
{
    // A row being inserted has no key yet, so it gets key 0 and an empty strip; a failed contract
    // query also gives an empty strip.
    const int kod = controller()->state() == EditState::Insert ? 0 : controller()->currentKod();
    Strip->setItems(kod == 0 ? QList<ContractStripItem>() : PropertyContracts(controller()->data(), kod).valueOr({}));
}

bool Tingatlan_torzsForm::keyExtras(QKeyEvent *event)
{
    // Keys are taken only while the comfort filter box has focus; returning true marks F2 or
    // Delete as handled, and false leaves the key to the default handling.
    if (!Edit_Komfort->hasFocus())
        return false;
    if (event->key() == Qt::Key_F2) {
        pickKomfortFilter();
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete passes 0 to setKomfortFilter and empties the box, as the tooltip's clearing
        // describes.
        properties()->setKomfortFilter(0);
        Edit_Komfort->clear();
        return true;
    }
    return false;
}

void Tingatlan_torzsForm::pickKomfortFilter()
{
    // The comfort browser opens on the current filter's code; an empty result means nothing was
    // chosen, and the filter stays as it was.
    const QString kod = pick(WindowName::Komfort, properties()->komfortKod);
    if (kod.isEmpty())
        return;
    properties()->setKomfortFilter(kod.toInt());
    // The box shows the name the controller holds after it takes the new code.
    Edit_Komfort->setText(properties()->komfortNev);
    Edit_Komfort->setFocus();
}

void Tingatlan_torzsForm::pickStreet()
{
    // The key chosen in the street window goes to setStreet through pickInto, with utcakod as the
    // field concerned.
    pickInto(WindowName::Utca, QStringLiteral("utcakod"), [this](int kod) { return properties()->setStreet(kod); },
             QStringLiteral("komfort_nev"));
}

void Tingatlan_torzsForm::pickKomfort()
{
    // Same path for comfort, with komfortkod and setKomfort.
    pickInto(WindowName::Komfort, QStringLiteral("komfortkod"), [this](int kod) { return properties()->setKomfort(kod); },
             QStringLiteral("komfort_nev"));
}

void Tingatlan_torzsForm::print()
{
    IngatlanBrowse *p = properties();
    ListPrintDef printDef;
    printDef.title = QStringLiteral("Ingatlan törzs");
    printDef.subtitle = QStringLiteral("/ az ingatlan törzs lista választott kulcs sorrendben készült /");
    // The controller supplies a text of the active filters, so the printout states what it is
    // limited to.
    printDef.filter = p->printFilterText();
    printDef.companyText = QStringLiteral("xxxxxxxxxxxxxxxxxx");
    // Alapterület is printed with a number format; the other columns print as they stand.
    printDef.columns = {{QStringLiteral("Utca"), QStringLiteral("utca")},
                    {QStringLiteral("Házszám"), QStringLiteral("hazszam")},
                    {QStringLiteral("Lépcsőház"), QStringLiteral("lepcsohaz")},
                    {QStringLiteral("Emelet"), QStringLiteral("emelet")},
                    {QStringLiteral("Lakás"), QStringLiteral("lakas")},
                    {QStringLiteral("HRSZ"), QStringLiteral("hrsz")},
                    {QStringLiteral("Alapterület"), QStringLiteral("negyzetmeter"), QStringLiteral("# ##0.00")},
                    {QStringLiteral("Komfort"), QStringLiteral("komfort_nev")},
                    {QStringLiteral("Szoba"), QStringLiteral("szoba_teljes")}};
    printDef.slot = 4;
    printWholeList(printDef);
}

} // namespace tovrin
