/*
 * Builds the contract browser over a SzerzodesBrowse controller, with a second controller,
 * SzerzodesTetelBrowse, for the service items of the current contract. The filter panel holds a
 * code box, a period combo, an active-date filter and a class check list, all writing into the
 * contract controller. The editor is a three-tab PageControl: header, items and notes. The items
 * tab has its own grid, FieldBinder and buttons. Every path that starts editing an item first
 * stores a pending header change through doPost, and moving to another contract stores or drops
 * the pending item. m_items->szerzodesKod names the contract whose items are loaded, and -1 forces
 * a reload.
 */
#include "masterdata/ui/tszerzodes_torzsform.h"
#include "browse/windownames.h"
#include "core/ui/focuspage.h"
#include "core/ui/messages.h"
#include "db/tdmdata.h"
#include "core/gyakorisag.h"
#include "masterdata/szerzodesbrowse.h"
#include "masterdata/szerzodestetelbrowse.h"
#include "browse/ui/pagecontrol.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include "core/ui/datebox.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tovrin {

// contracts() casts controller() back to the SzerzodesBrowse created here.
Tszerzodes_torzsForm::Tszerzodes_torzsForm(TDMData &data, WindowHooks &hooks, QWidget *parent)
    : TBrowserForm(new SzerzodesBrowse(data), hooks, parent)
{
    resize(1040, 860);
    m_pickerWindow = true;
    // Partner and property are chosen through the "Partner:" box of the first page.
    m_focusBoxOf.insert(QStringLiteral("partnerkod"), QStringLiteral("partner_adatsor"));
    // Both the partner code and the property code map to the same partner_adatsor box.
    m_focusBoxOf.insert(QStringLiteral("ingatlankod"), QStringLiteral("partner_adatsor"));
    // The first load of a showing brings the current contract's items even when the cursor
    // stays on its row (showing the window again reads them afresh).
    connect(controller(), &BrowseController::listLoaded, this, [this] {
        // syncFilterControls sets szerzodesKod to -1, so only the first list load after a showing
        // reaches currentRowChanged through this handler.
        if (m_items->szerzodesKod == -1)
            currentRowChanged();
    });
    // The item controller must exist before buildFilters and buildItemsPage, which read it. It is
    // parented to the form.
    m_items = new SzerzodesTetelBrowse(data, this);
    // The filters are built after the item controller exists but before the page control.
    buildFilters();

    PageControl = new tovrin::PageControl(Panel_Also);
    auto *header = new QWidget(PageControl);
    auto *itemsPage = new QWidget(PageControl);
    auto *notes = new QWidget(PageControl);
    buildHeaderPage(header);
    buildItemsPage(itemsPage);
    buildNotesPage(notes);
    PageControl->addTab(header, QStringLiteral("Szerződés"));
    PageControl->addTab(itemsPage, QStringLiteral("Szolgáltatási tételek"));
    PageControl->addTab(notes, QStringLiteral("Megjegyzés"));
    editorArea()->addWidget(PageControl);
    // pageChanged hides the editor's own store button on the items tab.
    connect(PageControl, &QTabWidget::currentChanged, this, &Tszerzodes_torzsForm::pageChanged);

    Bizonylatok = addWindowAction(QStringLiteral("Bizonylatok"), QStyle::SP_FileDialogListView);
    Karton = addWindowAction(QStringLiteral("Karton"), QStyle::SP_FileDialogInfoView);
    Karton_nyitott = addWindowAction(QStringLiteral("Karton nyitott évre"), QStyle::SP_FileDialogInfoView);
    Nyomtat = addWindowAction(QStringLiteral("Nyomtatás"), QStyle::SP_FileDialogContentsView, QKeySequence(QStringLiteral("Ctrl+P")));
    NyomtatvanyKeszites = addWindowAction(QStringLiteral("Nyomtatvány készítés"), QStyle::SP_FileIcon);
    EsemenyTabla = addWindowAction(QStringLiteral("Események"), QStyle::SP_MessageBoxInformation);
    // The documents hook receives the contract code, the property's data line text and the payer
    // data line from the controller. With no current contract the action does nothing.
    connect(Bizonylatok, &QAction::triggered, this, [this] {
        const int kod = controller()->currentKod();
        if (kod == 0)
            return;
        if (this->hooks().documents)
            this->hooks().documents(this, kod, controller()->text(QStringLiteral("ingatlan_adatsor")), contracts()->fizetoAdatsor());
        else
            notYetAvailable(Bizonylatok->text());
    });
    connect(Karton, &QAction::triggered, this, [this] { showCard(false); });
    connect(Karton_nyitott, &QAction::triggered, this, [this] { showCard(true); });
    // The contract list needs no current row, so this action does not check kod.
    connect(Nyomtat, &QAction::triggered, this, [this] {
        if (this->hooks().contractList)
            this->hooks().contractList(this);
        else
            notYetAvailable(Nyomtat->text());
    });
    connect(NyomtatvanyKeszites, &QAction::triggered, this, [this] {
        const int kod = controller()->currentKod();
        if (kod == 0)
            return;
        if (this->hooks().produceTemplate)
            this->hooks().produceTemplate(this, kod);
        else
            notYetAvailable(NyomtatvanyKeszites->text());
    });
    connect(EsemenyTabla, &QAction::triggered, this, [this] {
        const int kod = controller()->currentKod();
        // A pending header edit is stored first. If that store fails, the events window is not
        // opened.
        if (kod == 0 || (controller()->editing() && !doPost()))
            return;
        if (this->hooks().contractEvents)
            this->hooks().contractEvents(this, kod);
        else
            notYetAvailable(EsemenyTabla->text());
    });
}

SzerzodesBrowse *Tszerzodes_torzsForm::contracts() const { return static_cast<SzerzodesBrowse *>(controller()); }

void Tszerzodes_torzsForm::buildFilters()
{
    SzerzodesBrowse *c = contracts();
    Edit_Kod = new QLineEdit(Panel_Szures);
    Edit_Kod->setObjectName(QStringLiteral("Edit_kod"));
    Edit_Kod->setMaximumWidth(90);
    addFilterWidget(new QLabel(QStringLiteral("Kód:"), Panel_Szures), Edit_Kod);
    // textEdited fires only on typing, not on the setText in syncFilterControls. The filter text
    // is only recorded here; Enter in this box runs the refresh (see keyExtras).
    connect(Edit_Kod, &QLineEdit::textEdited, this, [c](const QString &t) { c->setFilterText(SzerzodesBrowse::kKodFilter, t); });

    ComboBox_Idoszak = new QComboBox(Panel_Szures);
    ComboBox_Idoszak->setObjectName(QStringLiteral("ComboBox_Idoszak"));
    // The "Mind" entry, with data -1, comes first. So when findData in syncFilterControls misses,
    // qMax falls back to index 0, which is "Mind".
    ComboBox_Idoszak->addItem(QStringLiteral("Mind"), -1);
    for (const Gyakorisag &g : Gyakorisagok())
        ComboBox_Idoszak->addItem(g.szoveg, g.kod);
    addFilterWidget(new QLabel(QStringLiteral("Időszak:"), Panel_Szures), ComboBox_Idoszak);
    // As with the other filter combos, activated reacts only to the user's choice and marks a
    // refresh as pending.
    connect(ComboBox_Idoszak, &QComboBox::activated, this, [this, c](int i) {
        c->gyakorisag = ComboBox_Idoszak->itemData(i).toInt();
        markRefreshPending();
    });

    // Same pattern as the partner browser: the tick box and date box come back as a pair, and the
    // lambdas write aktivOnly and aktivDatum.
    std::tie(CheckBox_Aktiv, DateEdit_Aktiv) = addDateFilter(
        QStringLiteral("Csak aktív:"), [c](bool on) { c->aktivOnly = on; }, [c](const QDate &d) { c->aktivDatum = d; });

    // The class check list with its three buttons, right of the boxes.
    auto *classes = new QWidget(Panel_Szures);
    // The check list and its button row share one widget, which sits at filter grid column 8,
    // spanning rows 0 to 2.
    auto *cv = new QVBoxLayout(classes);
    cv->setContentsMargins(0, 0, 0, 0);
    cv->setSpacing(2);
    CheckListBox_Besorolas = new QListWidget(classes);
    CheckListBox_Besorolas->setObjectName(QStringLiteral("CheckListBox_Besorolas"));
    CheckListBox_Besorolas->setMaximumHeight(64);
    CheckListBox_Besorolas->setMinimumWidth(260);
    auto *cb = new QHBoxLayout;
    cb->setSpacing(2);
    auto *all = new QPushButton(QStringLiteral("Mindent kijelöl"), classes);
    auto *none = new QPushButton(QStringLiteral("Mindent kiürít"), classes);
    auto *invert = new QPushButton(QStringLiteral("Kijelölés megfordítása"), classes);
    for (QPushButton *b : {all, none, invert}) {
        b->setAutoDefault(false);
        cb->addWidget(b);
    }
    cv->addWidget(CheckListBox_Besorolas);
    cv->addLayout(cb);
    filterGrid()->addWidget(classes, 0, 8, 3, 1);
    // Each button changes the controller's tickedClasses and then redraws the list from it.
    // m_fillingClasses keeps that redraw from feeding back through classesChanged.
    connect(all, &QPushButton::clicked, this, [this, c] {
        c->tickAllClasses(true);
        fillClassList();
    });
    connect(none, &QPushButton::clicked, this, [this, c] {
        c->tickAllClasses(false);
        fillClassList();
    });
    connect(invert, &QPushButton::clicked, this, [this, c] {
        c->invertClasses();
        fillClassList();
    });
    connect(CheckListBox_Besorolas, &QListWidget::itemChanged, this, [this] { classesChanged(); });
}

void Tszerzodes_torzsForm::fillClassList()
{
    SzerzodesBrowse *c = contracts();
    // Building items and setting their check states emits itemChanged. The flag makes
    // classesChanged ignore those signals, so a half-built list never overwrites tickedClasses.
    m_fillingClasses = true;
    CheckListBox_Besorolas->clear();
    for (const auto &cls : c->classes) {
        auto *item = new QListWidgetItem(cls.second, CheckListBox_Besorolas);
        item->setData(Qt::UserRole, cls.first);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Each class is a pair of code and text. It is ticked when its code is in tickedClasses,
        // and the code is kept under Qt::UserRole for classesChanged.
        item->setCheckState(c->tickedClasses.contains(cls.first) ? Qt::Checked : Qt::Unchecked);
    }
    m_fillingClasses = false;
}

void Tszerzodes_torzsForm::classesChanged()
{
    if (m_fillingClasses)
        return;
    // The set is rebuilt from every row's check state, not patched. With classes 2 and 5 ticked,
    // tickedClasses becomes {2, 5}.
    QSet<int> ticked;
    for (int i = 0; i < CheckListBox_Besorolas->count(); ++i)
        if (CheckListBox_Besorolas->item(i)->checkState() == Qt::Checked)
            ticked.insert(CheckListBox_Besorolas->item(i)->data(Qt::UserRole).toInt());
    contracts()->tickedClasses = ticked;
    markRefreshPending();
}

void Tszerzodes_torzsForm::buildHeaderPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // The last argument, 3, lets the partner and property lookups span three of the grid's field
    // columns.
    addLookupField(g, 0, 0, QStringLiteral("Partner:"), QStringLiteral("partner_adatsor"), QStringLiteral("Partner törzs"),
                   [this] { pickPartner(); }, 3);
    addLookupField(g, 1, 0, QStringLiteral("Ingatlan:"), QStringLiteral("ingatlan_adatsor"), QStringLiteral("Ingatlan törzs"),
                   [this] { pickProperty(); }, 3);
    addTextField(g, 2, 0, QStringLiteral("Fizető neve:"), QStringLiteral("fizeto_neve"), 60)->setToolTip(QStringLiteral("fizető neve"));
    addTextField(g, 2, 1, QStringLiteral("Csekken:"), QStringLiteral("fizeto_neve_csekk"), 60, FieldKind::Text, 2)
        ->setToolTip(QStringLiteral("fizető neve csekk-re"));

    // Builds one row of three boxes bound to the given postcode, town and street fields. The hints
    // list must hold three tooltips, in the same order as the fields.
    auto address = [this, page](const char *iszam, const char *telepules, const char *utca, const QStringList &hints) {
        auto *box = new QWidget(page);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        int i = 0;
        for (const char *f : {iszam, telepules, utca}) {
            auto *e = new QLineEdit(box);
            e->setObjectName(QStringLiteral("DBEdit_") + QString::fromLatin1(f));
            e->setToolTip(hints[i]);
            // The position sets the length limit: 15 for the postcode, 40 for the town and 60 for
            // the street.
            binder().bind(e, QString::fromLatin1(f), FieldKind::Text, i == 0 ? 15 : (i == 1 ? 40 : 60));
            if (i == 0)
                e->setMaximumWidth(55);
            // Stretch factors 0, 1 and 2 keep the postcode at its capped width and give the street
            // twice the town's share of spare room.
            h->addWidget(e, i == 2 ? 2 : (i == 1 ? 1 : 0));
            ++i;
        }
        return box;
    };
    placeField(g, 3, 0, QStringLiteral("Fizető címe:"),
               address("fizeto_iszam", "fizeto_telepules", "fizeto_utca",
                       {QStringLiteral("fizető címe (irányítószám)"), QStringLiteral("fizető címe (település neve)"),
                        QStringLiteral("fizető címe (közterület neve és száma)")}),
               3);
    addTextField(g, 4, 0, QStringLiteral("Címzett neve:"), QStringLiteral("cimzett_neve"), 60, FieldKind::Text, 3)
        ->setToolTip(QStringLiteral("postai címzett neve"));
    placeField(g, 5, 0, QStringLiteral("Címzett címe:"),
               address("cimzett_iszam", "cimzett_telepules", "cimzett_utca",
                       {QStringLiteral("postai címzés (irányítószám)"), QStringLiteral("postai címzés (település neve)"),
                        QStringLiteral("postai címzés (közterület neve és száma)")}),
               3);
    addLookupField(g, 6, 0, QStringLiteral("Pénzintézet:"), QStringLiteral("f_penzint_nev"), QStringLiteral("Pénzintézet törzs"),
                   [this] { pickBank(); });
    addTextField(g, 6, 1, QStringLiteral("Számlaszám:"), QStringLiteral("szamlaszam"), 26, FieldKind::Text, 2);
    addLookupField(g, 7, 0, QStringLiteral("Fizetésmód:"), QStringLiteral("fizetesmod_nev"), QStringLiteral("Fizetésmód törzs"),
                   [this] { pickPaymentMethod(); });
    addLookupField(g, 7, 1, QStringLiteral("Besorolás:"), QStringLiteral("ingatlan_besorolas"), QStringLiteral("Ingatlan besorolás törzs"),
                   [this] { pickClass(); }, 2);
    {
        auto *box = new QWidget(page);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        auto *from = new QLineEdit(box);
        from->setObjectName(QStringLiteral("DBEdit_jogviszony_kezdete"));
        auto *to = new QLineEdit(box);
        to->setObjectName(QStringLiteral("DBEdit_jogviszony_vege"));
        binder().bind(from, QStringLiteral("jogviszony_kezdete"), FieldKind::Date);
        binder().bind(to, QStringLiteral("jogviszony_vege"), FieldKind::Date);
        from->setMaximumWidth(90);
        to->setMaximumWidth(90);
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("-"), box));
        h->addWidget(to);
        h->addStretch(1);
        placeField(g, 8, 0, QStringLiteral("Jogviszony:"), box);
    }
    addTextField(g, 8, 1, QStringLiteral("Lejárta:"), QStringLiteral("jogviszony_lejarta"), 0, FieldKind::Date);
    // The period combo uses the same Gyakorisagok list as the filter, but without the "Mind"
    // entry, so a contract always gets a real period.
    auto *gyak = new QComboBox(page);
    gyak->setObjectName(QStringLiteral("DBComboBox_gyakorisag"));
    QList<QPair<QString, QVariant>> freq;
    for (const Gyakorisag &f : Gyakorisagok())
        freq << qMakePair(f.szoveg, QVariant(f.kod));
    binder().bind(gyak, QStringLiteral("gyakorisag"), freq);
    placeField(g, 8, 2, QStringLiteral("Időszak:"), gyak);
    addTextField(g, 9, 0, QStringLiteral("Bérelt m²:"), QStringLiteral("berelt_negyzetmeter"), 0, FieldKind::Float)->setMaximumWidth(90);
    addTextField(g, 9, 1, QStringLiteral("Fizh:"), QStringLiteral("fizetesihatarnap"), 0, FieldKind::Integer)
        ->setToolTip(QStringLiteral("Fizetési határidő naptári napban"));
    auto *forma = new QComboBox(page);
    forma->setObjectName(QStringLiteral("DBComboBox_szerzodes_forma"));
    // The contract form is stored as 0 for normal and 1 for a notarial declaration.
    binder().bind(forma, QStringLiteral("szerzodes_forma"),
                  {{QStringLiteral("Normál"), 0}, {QStringLiteral("Közjegyzői nyilatkozattal"), 1}});
    placeField(g, 9, 2, QStringLiteral("Szerződéses forma:"), forma);
    {
        auto *box = new QWidget(page);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(3);
        auto *amount = new QLineEdit(box);
        amount->setObjectName(QStringLiteral("DBEdit_kaucio_osszege"));
        amount->setToolTip(QStringLiteral("Kaució összege forintban"));
        amount->setAlignment(Qt::AlignRight);
        auto *date = new QLineEdit(box);
        date->setObjectName(QStringLiteral("DBEdit_kaucio_datuma"));
        date->setToolTip(QStringLiteral("Kaució átvételének dátuma"));
        binder().bind(amount, QStringLiteral("kaucio_osszege"), FieldKind::Float);
        binder().bind(date, QStringLiteral("kaucio_datuma"), FieldKind::Date);
        amount->setMaximumWidth(90);
        date->setMaximumWidth(90);
        h->addWidget(amount);
        h->addWidget(date);
        h->addStretch(1);
        placeField(g, 10, 0, QStringLiteral("Kaució:"), box);
    }
    DBCheckBox_masodbiz = new QCheckBox(page);
    DBCheckBox_masodbiz->setObjectName(QStringLiteral("DBCheckBox_masodbiz"));
    // The second-document box is stored as "I" or "N". Its caption and visibility are set in
    // syncFilterControls.
    binder().bind(DBCheckBox_masodbiz, QStringLiteral("masodbiz"), QStringLiteral("I"), QStringLiteral("N"));
    g->addWidget(DBCheckBox_masodbiz, 10, 3);
    // Three field columns, each a label and a box, so only the box columns 1, 3 and 5 stretch.
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
}

void Tszerzodes_torzsForm::buildItemsPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    DBGridTetel = new QTableView(page);
    DBGridTetel->setObjectName(QStringLiteral("DBGridTetel"));
    // The grid shows the item controller's model, and its column widths come from that
    // controller's column definitions.
    DBGridTetel->setModel(m_items->model());
    DBGridTetel->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridTetel->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only; items are edited through the boxes below it, which m_itemBinder
    // binds.
    DBGridTetel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridTetel->verticalHeader()->setDefaultSectionSize(19);
    DBGridTetel->verticalHeader()->hide();
    DBGridTetel->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < m_items->def().columns.size(); ++i)
        DBGridTetel->setColumnWidth(i, m_items->def().columns[i].width);
    DBGridTetel->setMinimumHeight(90);
    v->addWidget(DBGridTetel, 1);

    // A separate binder keeps item commits and refusals apart from the header binder.
    m_itemBinder = new FieldBinder(m_items, this);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);
    // Display boxes take focus only by click, so Tab skips them. Number kinds are right-aligned.
    auto field = [this, page, g](int row, int col, const QString &label, const QString &f, FieldKind kind, bool display = false) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QStringLiteral("DBEditTetel_") + f);
        if (display) {
            m_itemBinder->bindDisplay(e, f, kind);
            e->setFocusPolicy(Qt::ClickFocus);
        } else {
            m_itemBinder->bind(e, f, kind);
        }
        if (kind == FieldKind::Float || kind == FieldKind::Integer)
            e->setAlignment(Qt::AlignRight);
        placeField(g, row, col, label, e);
        return e;
    };
    QLineEdit *name = field(0, 0, QStringLiteral("Tétel megnevezése"), QStringLiteral("szolgtetel"), FieldKind::Text, true);
    name->setToolTip(QStringLiteral("Dupla kattintással választható a szolgáltatási tétel törzsből"));
    // The event filter and the serviceItemBox property mark this box for eventFilter, where a
    // double click opens the service-item picker.
    name->installEventFilter(this);
    name->setProperty("serviceItemBox", true);
    field(0, 1, QStringLiteral("Hatály kezdete"), QStringLiteral("kezdete"), FieldKind::Date);
    field(0, 2, QStringLiteral("Hatály vége"), QStringLiteral("vege"), FieldKind::Date);
    field(1, 0, QStringLiteral("Mennyiség"), QStringLiteral("mennyiseg"), FieldKind::Float);
    field(1, 1, QStringLiteral("Me.e."), QStringLiteral("mee"), FieldKind::Text, true);
    field(1, 2, QStringLiteral("Egységár"), QStringLiteral("egysegar"), FieldKind::Float);
    field(2, 0, QStringLiteral("Százalék %"), QStringLiteral("szazalek"), FieldKind::Float);
    field(2, 1, QStringLiteral("Összeg"), QStringLiteral("brutto"), FieldKind::Integer, true);
    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    v->addLayout(g);

    auto *buttons = new QHBoxLayout;
    CheckBox_NemTargyevi = new QCheckBox(QStringLiteral("Nem tárgyévi sorok elrejtése"), page);
    CheckBox_NemTargyevi->setToolTip(QStringLiteral("A nyitott évhez nem kapcsolódó\n(már hatály vesztett sorok elrejtése)."));
    buttons->addWidget(CheckBox_NemTargyevi);
    buttons->addStretch(1);
    Button_UjTetel = new QPushButton(QStringLiteral("Új tétel"), page);
    Button_TorolTetel = new QPushButton(QStringLiteral("Tétel törlés"), page);
    Button_RogzitTetel = new QPushButton(QStringLiteral("Tétel rögzítés"), page);
    Button_MegseTetel = new QPushButton(QStringLiteral("Mégsem"), page);
    for (QPushButton *b : {Button_UjTetel, Button_TorolTetel, Button_RogzitTetel, Button_MegseTetel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(Button_UjTetel, &QPushButton::clicked, this, &Tszerzodes_torzsForm::newItem);
    connect(Button_TorolTetel, &QPushButton::clicked, this, &Tszerzodes_torzsForm::deleteItem);
    connect(Button_RogzitTetel, &QPushButton::clicked, this, &Tszerzodes_torzsForm::postItem);
    connect(Button_MegseTetel, &QPushButton::clicked, this, &Tszerzodes_torzsForm::cancelItem);
    // A pending item must be stored before the list is reloaded. If it cannot be, the setting
    // stays as it was and nothing is reloaded.
    connect(CheckBox_NemTargyevi, &QCheckBox::clicked, this, [this](bool on) {
        if (m_items->editing() && !postItem())
            return;
        m_items->hideOtherYears = on;
        reportStatus(m_items->refresh(false));
    });
    // m_syncingItems stops this handler from reacting to selections it makes itself. If the
    // pending item will not store, the grid's selection is put back on the controller's row.
    connect(DBGridTetel->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &idx) {
        if (m_syncingItems || idx.row() == m_items->currentRow())
            return;
        if (m_items->editing() && !postItem()) {
            m_syncingItems = true;
            DBGridTetel->selectRow(m_items->currentRow());
            m_syncingItems = false;
            return;
        }
        m_items->setCurrentRow(idx.row());
    });
    // Mirrors the item controller into the grid and the buttons. Store and cancel are enabled only
    // while editing; delete is enabled only when a stored item, with a non-zero code, is current.
    auto syncItemRow = [this] {
        m_syncingItems = true;
        if (m_items->currentRow() >= 0)
            DBGridTetel->selectRow(m_items->currentRow());
        m_syncingItems = false;
        const bool editing = m_items->editing();
        Button_RogzitTetel->setEnabled(editing);
        Button_MegseTetel->setEnabled(editing);
        Button_TorolTetel->setEnabled(m_items->currentKod() != 0);
    };
    // The same sync runs after a load, a move and a state change, so the buttons always follow the
    // item controller.
    connect(m_items, &BrowseController::listLoaded, this, syncItemRow);
    connect(m_items, &BrowseController::currentChanged, this, syncItemRow);
    connect(m_items, &BrowseController::stateChanged, this, syncItemRow);
    // An item is edited only after the header's pending change is stored.
    connect(m_items, &BrowseController::stateChanged, this, [this] {
        // If an item enters editing while the header has a change that fails to store, the item
        // edit is cancelled at once.
        if (m_items->editing() && controller()->editing() && !doPost())
            m_items->cancel();
    });
    // Typing into an item stores a pending change of the header before the item's edit
    // starts, so that the store cannot reload the item under the clerk's keystrokes.
    m_itemBinder->setBeforeEdit([this] { return !controller()->editing() || doPost(); });
    // A refused value is reported and its box is focused, switching to its tab if needed.
    connect(m_itemBinder, &FieldBinder::inputRefused, this, [this](const QString &message, QWidget *box) {
        tell(kCaptionInputError, message);
        FocusOnItsPage(box);
    });
    // An empty reason means the refusal was already reported, so nothing more is shown.
    connect(m_itemBinder, &FieldBinder::editRefused, this, [this](const QString &reason) {
        if (!reason.isEmpty())
            tell(kCaptionInputError, reason);
    });
}

void Tszerzodes_torzsForm::buildNotesPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    // Read-only display of the contract, partner and property codes.
    auto *k = addDisplayField(g, 0, 0, QStringLiteral("Kód:"), QStringLiteral("kod"), FieldKind::Kod8);
    k->setToolTip(QStringLiteral("Szerződés kód"));
    addDisplayField(g, 0, 1, QStringLiteral("Partner:"), QStringLiteral("partnerkod"))->setToolTip(QStringLiteral("Partner kód"));
    addDisplayField(g, 0, 2, QStringLiteral("Ingatlan:"), QStringLiteral("ingatlankod"))->setToolTip(QStringLiteral("Ingatlan kód"));
    auto *l1 = new QLabel(QStringLiteral("Bizonylaton feltüntetésre kerül!"), page);
    g->addWidget(l1, 1, 0, 1, 6);
    auto *m1 = new QPlainTextEdit(page);
    m1->setObjectName(QStringLiteral("DBMemo_megjegyzes_szlara"));
    m1->setTabChangesFocus(true);
    // The first note is the one printed on documents; the second is internal.
    binder().bind(m1, QStringLiteral("megjegyzes_szlara"));
    g->addWidget(m1, 2, 0, 1, 6);
    auto *l2 = new QLabel(QStringLiteral("Belső megjegyzés, nem kerül bizonylatra."), page);
    g->addWidget(l2, 3, 0, 1, 6);
    auto *m2 = new QPlainTextEdit(page);
    m2->setObjectName(QStringLiteral("DBMemo_megjegyzes"));
    m2->setTabChangesFocus(true);
    binder().bind(m2, QStringLiteral("megjegyzes"));
    g->addWidget(m2, 4, 0, 1, 6);
}

void Tszerzodes_torzsForm::syncFilterControls()
{
    SzerzodesBrowse *c = contracts();
    Edit_Kod->setText(c->filterText(SzerzodesBrowse::kKodFilter));
    ComboBox_Idoszak->setCurrentIndex(qMax(0, ComboBox_Idoszak->findData(c->gyakorisag)));
    CheckBox_Aktiv->setChecked(c->aktivOnly);
    if (c->aktivDatum.isValid())
        DateEdit_Aktiv->setDate(c->aktivDatum);
    fillClassList();
    PageControl->setCurrentIndex(0);
    // The MasodBiz setting drives the box: an empty value hides it, and any other value becomes
    // its caption.
    const QString second = c->data().session().config.MasodBiz;
    DBCheckBox_masodbiz->setVisible(!second.isEmpty());
    DBCheckBox_masodbiz->setText(second);
    // Each showing turns hiding other years back on, both in the box and in the item controller.
    CheckBox_NemTargyevi->setChecked(true);
    m_items->hideOtherYears = true;
    // Showing the window again reads the items afresh (another workstation may have
    // changed them meanwhile).
    if (m_items->editing())
        m_items->cancel();
    // -1 never equals a real contract code, so the next load or row change reloads the items.
    m_items->szerzodesKod = -1;
}

int Tszerzodes_torzsForm::contractKodForItems() const
{
    // A contract being inserted has no stored code yet, so 0 is given and the items are left
    // unloaded.
    return controller()->state() == EditState::Insert ? 0 : controller()->currentKod();
}

void Tszerzodes_torzsForm::currentRowChanged()
{
    // Moving to another row first tries to store the pending item. If that fails, the item edit is
    // dropped, so nothing blocks the move.
    if (m_items->editing() && !postItem())
        m_items->cancel();
    const int kod = contractKodForItems();
    // The items are reloaded only for a different contract or a closed controller. Staying on an
    // open contract 12 reloads nothing.
    if (kod != m_items->szerzodesKod || !m_items->isOpen())
        reportStatus(m_items->setContract(kod));
    // The card, document, template and event actions need a stored contract, so they are disabled
    // on an empty row and during insert.
    const bool any = controller()->currentKod() != 0 && controller()->state() != EditState::Insert;
    for (QAction *a : {Bizonylatok, Karton, Karton_nyitott, NyomtatvanyKeszites, EsemenyTabla})
        a->setEnabled(any);
}

// Index 1 is the items tab, the second one added in the constructor. The store button is looked up
// by its object name.
void Tszerzodes_torzsForm::pageChanged(int index)
{
    // The editor's "Rögzítés" saves the header; the items page has its own buttons.
    if (auto *b = Panel_Also->findChild<QPushButton *>(QStringLiteral("ButtonRogzites")))
        b->setVisible(index != 1);
}

bool Tszerzodes_torzsForm::keyExtras(QKeyEvent *event)
{
    // Enter in the code box refreshes the list; Enter in the hrsz filter box only moves focus;
    // Escape while an item is being edited cancels that item.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Edit_Kod->hasFocus()) {
        doRefresh();
        return true;
    }
    // filterEdit can return null, so the pointer is checked before hasFocus.
    if (enter && filterEdit(QStringLiteral("hrsz")) && filterEdit(QStringLiteral("hrsz"))->hasFocus()) {
        focusNextChild();
        return true;
    }
    if (event->key() == Qt::Key_Escape && m_items->editing()) {
        cancelItem();
        return true;
    }
    return false;
}

bool Tszerzodes_torzsForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only boxes tagged with serviceItemBox react to the double click. The event is consumed so
    // that the box does not also get it.
    if (event->type() == QEvent::MouseButtonDblClick && watched->property("serviceItemBox").toBool()) {
        pickServiceItem();
        return true;
    }
    return TBrowserForm::eventFilter(watched, event);
}

// Reporting a pending item as pending lets the base form treat it like a pending header edit;
// cancelExtras drops it.
bool Tszerzodes_torzsForm::pendingExtras() const { return m_items->editing(); }
void Tszerzodes_torzsForm::cancelExtras() { m_items->cancel(); }

void Tszerzodes_torzsForm::showCard(bool openYear)
{
    const int kod = controller()->currentKod();
    if (kod == 0)
        return;
    const int year = controller()->data().session().openYear;
    // The card range is derived from the contract's start date and the open year by KartonRange or
    // KartonNyitottRange. The partner code and the contract code are both passed to the hook.
    const QDate start = controller()->value(QStringLiteral("jogviszony_kezdete")).toDate();
    const auto range = openYear ? SzerzodesBrowse::KartonNyitottRange(start, year) : SzerzodesBrowse::KartonRange(start, year);
    if (hooks().accountCard)
        hooks().accountCard(this, controller()->value(QStringLiteral("partnerkod")).toInt(), kod, range.first, range.second);
    else
        notYetAvailable(openYear ? Karton_nyitott->text() : Karton->text());
}

void Tszerzodes_torzsForm::pickPartner()
{
    // Each pick method passes pickInto the code field to fill, the controller setter that applies
    // the chosen code and the lookup box to show.
    pickInto(WindowName::Partner, QStringLiteral("partnerkod"), [this](int k) { return contracts()->setPartner(k); },
             QStringLiteral("partner_adatsor"));
}

void Tszerzodes_torzsForm::pickProperty()
{
    pickInto(WindowName::Ingatlan, QStringLiteral("ingatlankod"), [this](int k) { return contracts()->setProperty(k); },
             QStringLiteral("ingatlan_adatsor"));
}

void Tszerzodes_torzsForm::pickClass()
{
    pickInto(WindowName::Ingatlanbesorolas, QStringLiteral("ingatlan_besorolaskod"),
             [this](int k) { return contracts()->setClass(k); }, QStringLiteral("ingatlan_besorolas"));
}

void Tszerzodes_torzsForm::pickBank()
{
    pickInto(WindowName::Penzintezet, QStringLiteral("penzintezet"), [this](int k) { return contracts()->setBank(k); },
             QStringLiteral("f_penzint_nev"));
}

void Tszerzodes_torzsForm::pickPaymentMethod()
{
    pickInto(WindowName::Fizetesmod, QStringLiteral("fizetesmod"), [this](int k) { return contracts()->setPaymentMethod(k); },
             QStringLiteral("fizetesmod_nev"));
}

void Tszerzodes_torzsForm::pickServiceItem()
{
    // Outside an edit, picking needs a stored current item. Any pending header change is stored
    // first, and then the item edit is begun.
    if (!m_items->editing()) {
        if (m_items->currentKod() == 0)
            return;
        // Editing an item stores a pending change of the header first.
        if (controller()->editing() && !doPost())
            return;
        const Status s = m_items->beginEdit();
        if (!s)
            return;
    }
    // The picker is opened with the item's current service-item code. An empty result means
    // nothing was chosen, and the item is left as it is.
    const QString kod = pick(WindowName::SzolgaltatasiTetel, m_items->value(QStringLiteral("szolgtetelkod")).toInt());
    if (!kod.isEmpty())
        m_items->setSzolgtetel(kod.toInt());
}

void Tszerzodes_torzsForm::newItem()
{
    // The steps run in a fixed order: store the header, require a stored contract, point the items
    // at it, store any pending item, start the insert.
    if (controller()->editing() && !doPost())
        return;
    if (contractKodForItems() == 0)
        return;
    // The item controller may still hold another contract's items, for example after a new
    // contract was just stored.
    if (m_items->szerzodesKod != contractKodForItems())
        reportStatus(m_items->setContract(contractKodForItems()));
    if (m_items->editing() && !postItem())
        return;
    const Status s = m_items->beginInsert();
    if (!s)
        return;
    // Focus goes to the start-date box of the new item, on its own tab.
    FocusOnItsPage(m_itemBinder->widgetFor(QStringLiteral("kezdete")));
}

void Tszerzodes_torzsForm::deleteItem()
{
    // Deleting an unsaved new item just cancels it, without asking.
    if (m_items->state() == EditState::Insert) {
        cancelItem();
        return;
    }
    if (m_items->currentKod() == 0 || !ask(DialogCaption(), kAskDelete))
        return;
    const DeleteOutcome out = m_items->deleteCurrent();
    // The controller's message, if any, is shown whatever the outcome.
    if (!out.message.text.isEmpty())
        tell(out.message.caption, out.message.text);
}

bool Tszerzodes_torzsForm::postItem()
{
    // Typed text is committed into the item controller first. A refused value stops the store, and
    // the binder has already reported it.
    if (!m_itemBinder->commit())
        return false;
    // When nothing is being edited after the commit, there is nothing to store, and that counts as
    // success.
    if (!m_items->editing())
        return true;
    // The header is stored before the item, so a failed header store also fails this item store.
    if (controller()->editing() && !doPost())
        return false;
    const PostOutcome out = m_items->post();
    // A message without its own caption gets the window's dialog caption.
    if (!out.ok)
        tell(out.message.caption.isEmpty() ? DialogCaption() : out.message.caption, out.message.text);
    return out.ok;
}

// Cancelling goes straight to the item controller. The binder is not committed, so any typed text
// is dropped.
void Tszerzodes_torzsForm::cancelItem() { m_items->cancel(); }

} // namespace tovrin
