/*
 * Builds the partner browser over a PartnerBrowse controller. The filter panel gets an
 * issuing-company combo and an active-contract date filter, the editor gets a two-tab page
 * control, the side area gets a contracts strip, and the window gets print and account-card
 * actions. The filter widgets write straight into the controller's fields (tulajKod, aktivOnly,
 * aktivDatum) and mark a refresh as pending. syncFilterControls copies those fields back into the
 * widgets and reloads the company list at each showing. currentRowChanged refills the strip from
 * PartnerContracts, and a valueChanged handler warns about a typed tax number.
 */
#include "masterdata/ui/tpartner_torzsform.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"
#include "masterdata/adoszamwarning.h"
#include "masterdata/partnerbrowse.h"
#include "masterdata/ui/contractstripwidget.h"
#include "browse/ui/listprint.h"
#include "browse/ui/pagecontrol.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include "core/ui/datebox.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tovrin {

// partners() casts controller() back to the PartnerBrowse created here.
Tpartner_torzsForm::Tpartner_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new PartnerBrowse(data), hooks, parent)
{
    resize(1120, 800);
    m_pickerWindow = true;
    PartnerBrowse *p = partners();

    // Filters beyond the name box.
    ComboBox_Kibocsato = new QComboBox(Panel_Szures);
    ComboBox_Kibocsato->setObjectName(QStringLiteral("ComboBox_Kibocsato"));
    ComboBox_Kibocsato->setMinimumWidth(220);
    ComboBox_Kibocsato->setToolTip(QStringLiteral("A Delete billentyűvel törölhető"));
    addFilterWidget(new QLabel(QStringLiteral("Kibocsátó:"), Panel_Szures), ComboBox_Kibocsato);
    // addDateFilter returns the tick box and the date box as a pair, and std::tie unpacks them
    // into the two members. The two lambdas copy the user's choices into the controller's
    // aktivOnly and aktivDatum.
    std::tie(CheckBox_Aktiv, DateEdit_Aktiv) = addDateFilter(
        QStringLiteral("Csak aktív szerződéssel rendelkezők:"), [p](bool on) { p->aktivOnly = on; },
        [p](const QDate &d) { p->aktivDatum = d; });
    // QComboBox::activated fires only on a user's choice, not on the setCurrentIndex in
    // syncFilterControls, so refilling the combo does not mark a refresh.
    connect(ComboBox_Kibocsato, &QComboBox::activated, this, [this, p](int i) {
        // Item data 0 belongs to the empty first entry, so choosing it sets tulajKod to 0, the
        // same value the Delete key sets.
        p->tulajKod = ComboBox_Kibocsato->itemData(i).toInt();
        markRefreshPending();
    });

    // Editor: personal data and the note.
    PageControl = new tovrin::PageControl(Panel_Also);
    auto *page = new QWidget(PageControl);
    auto *g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    addTextField(g, 0, 0, QStringLiteral("Név:"), QStringLiteral("f_nev"), 60);
    DBComboBox_tulaj = new QComboBox(page);
    DBComboBox_tulaj->setObjectName(QStringLiteral("DBComboBox_tulaj_kod"));
    placeField(g, 0, 1, QStringLiteral("Kibocsátó:"), DBComboBox_tulaj);
    addTextField(g, 1, 0, QStringLiteral("Anyja neve:"), QStringLiteral("f_anev"), 60);
    addTextField(g, 1, 1, QStringLiteral("Születési neve:"), QStringLiteral("f_lnev"), 60);
    addTextField(g, 2, 0, QStringLiteral("Született:"), QStringLiteral("f_szuldat"), 0, FieldKind::Date);
    addTextField(g, 2, 1, QStringLiteral("Születés helye:"), QStringLiteral("f_szulh"), 40);
    addTextField(g, 3, 0, QStringLiteral("Adószám:"), QStringLiteral("f_azon"), 20);
    addTextField(g, 3, 1, QStringLiteral("Cégj. száma:"), QStringLiteral("f_cegjegyzek"), 20);
    addTextField(g, 4, 0, QStringLiteral("Vállalkozói eng:"), QStringLiteral("f_engszam"), 20);
    addTextField(g, 4, 1, QStringLiteral("Ország:"), QStringLiteral("f_orszag"), 40);
    addTextField(g, 5, 0, QStringLiteral("Megye:"), QStringLiteral("f_megye"), 40);
    {
        auto *box = new QWidget(page);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        // The postcode and the town share one grid cell, so they are bound by hand instead of
        // through addTextField, which places one box per cell. The postcode takes up to 15
        // characters and the town up to 50.
        auto *irsz = new QLineEdit(box);
        irsz->setObjectName(QStringLiteral("DBEdit_f_irsz"));
        irsz->setMaximumWidth(55);
        irsz->setToolTip(QStringLiteral("Irányítószám"));
        auto *telepules = new QLineEdit(box);
        telepules->setObjectName(QStringLiteral("DBEdit_f_telepules"));
        binder().bind(irsz, QStringLiteral("f_irsz"), FieldKind::Text, 15);
        binder().bind(telepules, QStringLiteral("f_telepules"), FieldKind::Text, 50);
        row->addWidget(irsz);
        row->addWidget(telepules, 1);
        placeField(g, 5, 1, QStringLiteral("Település:"), box);
    }
    addTextField(g, 6, 0, QStringLiteral("Cím:"), QStringLiteral("f_cim"), 70);
    addTextField(g, 6, 1, QStringLiteral("Telefon:"), QStringLiteral("f_telefon"), 25);
    addTextField(g, 7, 0, QStringLiteral("Kapcsolattartó:"), QStringLiteral("f_kapcst"), 40);
    // The bank name is a lookup box whose button opens pickBank rather than accepting a typed
    // name.
    addLookupField(g, 7, 1, QStringLiteral("Pénzintézet:"), QStringLiteral("f_penzint_nev"), QStringLiteral("Pénzintézet törzs"),
                   [this] { pickBank(); });
    addTextField(g, 8, 0, QStringLiteral("Számlaszáma:"), QStringLiteral("f_szamlasz"), 26);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    PageControl->addTab(page, QStringLiteral("Személyes adatok"));
    auto *notePage = new QWidget(PageControl);
    auto *ng = new QGridLayout(notePage);
    addMemoField(ng, 0, 0, QString(), QStringLiteral("f_megjegyzes"));
    PageControl->addTab(notePage, QStringLiteral("Megjegyzés"));
    editorArea()->addWidget(PageControl);

    // The issuing companies of the editor's box.
    QList<QPair<QString, QVariant>> companies;
    // If the company query fails, valueOr gives an empty list, so the editor's combo starts with
    // no entries instead of stopping the constructor.
    for (const auto &c : p->companies().valueOr({}))
        companies << qMakePair(c.text, QVariant(c.kod));
    binder().bind(DBComboBox_tulaj, QStringLiteral("tulaj_kod"), companies);

    // The contracts of the current partner.
    auto *caption = new QLabel(QStringLiteral("Szerződések"), this);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    sideLayout()->addWidget(caption);
    Strip = new ContractStripWidget(this);
    sideLayout()->addWidget(Strip, 1);

    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    karton = addWindowAction(QStringLiteral("Teljes karton"), QStyle::SP_FileDialogListView);
    karton_nyitott = addWindowAction(QStringLiteral("Karton"), QStyle::SP_FileDialogInfoView);
    karton_nyitott->setToolTip(QStringLiteral("Karton a nyitott évre"));
    connect(Nyomtat, &QAction::triggered, this, &Tpartner_torzsForm::print);
    connect(karton, &QAction::triggered, this, [this] { showCard(false); });
    connect(karton_nyitott, &QAction::triggered, this, [this] { showCard(true); });

    // A typed tax number is checked at once; the warnings never stop the store.
    connect(p, &BrowseController::valueChanged, this, [this, p](const QString &field) {
        // valueChanged fires for every field, so anything other than the tax number is ignored
        // here.
        if (field != QLatin1String("f_azon"))
            return;
        // A warning is only shown. Nothing here refuses the value or blocks the store.
        if (const auto w = AdoszamWarning(p->text(QStringLiteral("f_azon"))))
            tell(w->caption, w->text);
    });
}

PartnerBrowse *Tpartner_torzsForm::partners() const { return static_cast<PartnerBrowse *>(controller()); }

void Tpartner_torzsForm::syncFilterControls()
{
    PartnerBrowse *p = partners();
    // The filter combo is rebuilt from scratch at each showing, so a company deleted meanwhile
    // disappears from it.
    ComboBox_Kibocsato->clear();
    // The empty first entry, with data 0, is how the user clears the company filter.
    ComboBox_Kibocsato->addItem(QString(), 0);
    // Read at every showing: a company may have been added since.
    QList<QPair<QString, QVariant>> companies;
    for (const auto &c : p->companies().valueOr({})) {
        ComboBox_Kibocsato->addItem(c.text, c.kod);
        companies << qMakePair(c.text, QVariant(c.kod));
    }
    // The editor's combo gets the same list in the same pass, so both combos offer the same
    // companies.
    binder().setItems(DBComboBox_tulaj, companies);
    // findData returns -1 when tulajKod matches no company, and qMax turns that into 0, the empty
    // entry. For example, a stored tulajKod of 5 whose company is gone gives -1 and shows the
    // empty entry.
    ComboBox_Kibocsato->setCurrentIndex(qMax(0, ComboBox_Kibocsato->findData(p->tulajKod)));
    CheckBox_Aktiv->setChecked(p->aktivOnly);
    // A date that was never set is invalid, and then the date box keeps whatever it shows.
    if (p->aktivDatum.isValid())
        DateEdit_Aktiv->setDate(p->aktivDatum);
    // Each showing opens the editor on its first tab.
    PageControl->setCurrentIndex(0);
}

void Tpartner_torzsForm::currentRowChanged()
{
    // While a new partner is being inserted, kod is forced to 0 even if a row is current, because
    // the new partner has no stored contracts yet.
    const int kod = controller()->editing() && controller()->state() == EditState::Insert ? 0 : controller()->currentKod();
    // Kod 0 empties the strip, and a failed contract query also leaves it empty through valueOr.
    Strip->setItems(kod == 0 ? QList<ContractStripItem>() : PartnerContracts(controller()->data(), kod).valueOr({}));
}

bool Tpartner_torzsForm::keyExtras(QKeyEvent *event)
{
    // Delete clears the company filter only while its combo has focus; the combo's tooltip tells
    // the user about this.
    if (event->key() == Qt::Key_Delete && ComboBox_Kibocsato->hasFocus()) {
        ComboBox_Kibocsato->setCurrentIndex(0);
        partners()->tulajKod = 0;
        markRefreshPending();
        // Returning true consumes the key; returning false below lets the base form handle every
        // other key.
        return true;
    }
    return false;
}

void Tpartner_torzsForm::pickBank()
{
    // pickInto is given the key field f_penzint, the controller's setter for the chosen code and
    // the name field f_penzint_nev shown in the lookup box.
    pickInto(WindowName::Penzintezet, QStringLiteral("f_penzint"), [this](int kod) { return partners()->setBank(kod); },
             QStringLiteral("f_penzint_nev"));
}

void Tpartner_torzsForm::print()
{
    PartnerBrowse *p = partners();
    ListPrintDef printDef;
    printDef.title = QStringLiteral("Partner törzs");
    printDef.subtitle = QStringLiteral("/ az partner törzs lista választott kulcs sorrendben készült /");
    // The controller's printFilterText goes onto the printout, so the printed list shows which
    // filters produced it.
    printDef.filter = p->printFilterText();
    printDef.companyText = QStringLiteral("xxxxxxxxxxxxxxxxxx");
    printDef.columns = {{QStringLiteral("Név"), QStringLiteral("f_nev")},
                    {QStringLiteral("Település"), QStringLiteral("f_telepules")},
                    {QStringLiteral("Cím"), QStringLiteral("f_cim")},
                    {QStringLiteral("Irányítószám"), QStringLiteral("f_irsz")},
                    {QStringLiteral("Telefon"), QStringLiteral("f_telefon")},
                    {QStringLiteral("Kapcsolattartó"), QStringLiteral("f_kapcst")},
                    {QStringLiteral("Vállalkozói eng."), QStringLiteral("f_engszam")},
                    {QStringLiteral("Cégj. száma"), QStringLiteral("f_cegjegyzek")},
                    {QStringLiteral("Számlaszáma"), QStringLiteral("f_szamlasz")},
                    {QStringLiteral("Adóazonosító"), QStringLiteral("f_azon")}};
    printDef.slot = 8;
    // Unlike the user list, this print goes through printWholeList.
    printWholeList(printDef);
}

void Tpartner_torzsForm::showCard(bool openYearOnly)
{
    // With no current partner there is nothing to show a card for.
    const int kod = controller()->currentKod();
    if (kod == 0)
        return;
    // The card always ends on 31 December of the session's open year.
    const int year = controller()->data().session().openYear;
    // The open-year card starts on 1 January of the open year, and the full card starts at the
    // fixed 1990-01-01.
    const QDate from = openYearOnly ? QDate(year, 1, 1) : QDate(1990, 1, 1);
    // If no account-card hook is installed, the user is told the action is not yet available,
    // named by the action's own text.
    if (hooks().accountCard)
        hooks().accountCard(this, kod, 0, from, QDate(year, 12, 31));
    else
        notYetAvailable(openYearOnly ? karton_nyitott->text() : karton->text());
}

} // namespace tovrin
