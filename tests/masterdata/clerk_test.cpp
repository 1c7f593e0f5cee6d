// A clerk's day in the windows: a new partner, property and contract with an item are
// entered, found, edited and deleted; the windows pick keys from one another through the
// lookup protocol (answered here by a script).
#include "masterdata_fixture.h"
#include "typing.h"
#include "masterdata/munkatarsbrowse.h"
#include "masterdata/szerzodestetelbrowse.h"
#include "masterdata/ui/masterdatawindows.h"
#include "browse/ui/pagecontrol.h"
#include "masterdata/ui/tingatlan_torzsform.h"
#include "masterdata/ui/tmunkatarsform.h"
#include "masterdata/ui/tpartner_torzsform.h"
#include "masterdata/ui/tszerzodes_torzsform.h"
#include "masterdata/ui/tszolgaltatasi_tetel_torzsform.h"
#include "masterdata/ui/tesemeny_tablaform.h"
#include <QComboBox>
#include "reports/reportdatasource.h"
#include "reports/reportdefinition.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace tovrin;

namespace {

using test::TypeText;

// Fixture with one street and one service item. The hooks record every prompt and answer Yes to
// every question; lookups return the key the script put in picks for that window, or an empty
// string if there is none; print jobs record their slot, row count and title.
class ClerkWindows : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("insert into utcakod (t_nev, t_iszam, telepules) values ('Tisza Lajos krt.', '6720', 'Szeged')"));
        exec(QStringLiteral("insert into szolgtetel (nev, mee, afakulcs, tipus) values ('Lakásbérleti díj', 'm2', 5, '0')"));
        WindowHooks hooks;
        hooks.ask = [this](QWidget *, const QString &caption, const QString &text) {
            asked << caption + QLatin1Char('|') + text;
            return true;
        };
        hooks.tell = [this](QWidget *, const QString &caption, const QString &text) { told << caption + QLatin1Char('|') + text; };
        // Lookups answer with the key the script has put ready for that window.
        hooks.lookup = [this](QWidget *, const QString &formName, int) { return picks.value(formName); };
        hooks.printList = [this](QWidget *, ListPrintJob &job) {
            printedSlot = job.slot;
            printedRows = job.source->rowCount();
            printedTitle = job.report->title;
        };
        // All windows are built through MasterDataWindows with these hooks and no parent.
        windows = std::make_unique<MasterDataWindows>(*data, nullptr, hooks);
    }
    void TearDown() override
    {
        // The windows are released before the base tear-down.
        windows.reset();
        MasterDataTest::TearDown();
    }
    template <typename Form>
    Form *open(const QString &name)
    {
        // static_cast does not check the type, so name must be a window of type Form.
        auto *f = static_cast<Form *>(windows->form(name));
        // Lookup mode is switched off, so a window used earlier as a lookup opens for plain
        // maintenance.
        f->controller()->SelectMode = false;
        f->beginShowing();
        f->show();
        QApplication::processEvents();
        return f;
    }
    void type(QWidget *form, const QString &editName, const QString &text)
    {
        // A fatal assertion here ends only this helper, not the test, so the test goes on after a
        // missing editor.
        auto *e = form->findChild<QLineEdit *>(editName);
        ASSERT_TRUE(e) << editName.toStdString();
        e->setFocus();
        // selectAll makes the typed text replace what is in the box, for example "25" over "1".
        e->selectAll();
        TypeText(e, text);
    }
    QString one(const QString &sql) { return scalar(sql); }

    QStringList asked, told;
    QHash<QString, QString> picks;
    // Zero and -1 until a print hook runs, so a print that never happens cannot pass as an empty
    // list.
    int printedSlot = 0;
    int printedRows = -1;
    QString printedTitle;
    std::unique_ptr<MasterDataWindows> windows;
};

TEST_F(ClerkWindows, PartnerPropertyContractWithAnItem)
{
    // Partner: entered with a mistyped tax number (warned, stored all the same), then found.
    auto *partners = open<Tpartner_torzsForm>(QStringLiteral("Tpartner_torzsForm"));
    partners->Ujtetel->trigger();
    type(partners, QStringLiteral("DBEdit_f_nev"), QStringLiteral("Szabó Ilona"));
    type(partners, QStringLiteral("DBEdit_f_irsz"), QStringLiteral("6720"));
    type(partners, QStringLiteral("DBEdit_f_telepules"), QStringLiteral("Szeged"));
    // A tax number that fails the check is warned about yet stored; if the state is not Browse,
    // the recorded messages are printed.
    type(partners, QStringLiteral("DBEdit_f_azon"), QStringLiteral("12345674-2-41"));
    partners->Rogzites->trigger();
    ASSERT_EQ(partners->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Adószám hiba|") + QStringLiteral(
        "A megadott adószám hibás, a magyarországi adószám ellenőrzési metódus szerint!\rA mező értéke ettől függetlenül rögzítésre kerülthet\regy ismételt rögzítgomb megnyomásával.")));
    const QString partnerKod = one(QStringLiteral("select kod from partner where f_nev = 'Szabó Ilona'"));
    EXPECT_EQ(one(QStringLiteral("select f_azon || '/' || tulaj_kod from partner where kod = %1").arg(partnerKod)), QStringLiteral("12345674-2-41/3"));
    partners->setFilterPanelOpen(true);
    auto *nameBox = partners->filterEdit(QStringLiteral("nev"));
    nameBox->setFocus();
    // Name filter "szab" with Enter; the active checkbox is then clicked and the list refreshed,
    // so the partner with no contract is listed.
    QTest::keyClicks(nameBox, QStringLiteral("szab"));
    QTest::keyClick(nameBox, Qt::Key_Return);
    partners->CheckBox_Aktiv->click();   // no contract yet: the active filter would hide her
    partners->doRefresh();
    EXPECT_EQ(partners->DBGridMAIN->model()->rowCount(), 1);
    partners->DBGridMAIN->setFocus();
    // Enter in the grid starts editing the found row.
    QTest::keyClick(partners->DBGridMAIN, Qt::Key_Return);   // edit the found row
    type(partners, QStringLiteral("DBEdit_f_telefon"), QStringLiteral("+36 62 123 456"));
    partners->Rogzites->trigger();
    EXPECT_EQ(one(QStringLiteral("select f_telefon from partner where kod = %1").arg(partnerKod)), QStringLiteral("+36 62 123 456"));
    partners->done(0);

    // Property: the street comes from the street browser.
    auto *properties = open<Tingatlan_torzsForm>(QStringLiteral("Tingatlan_torzsForm"));
    properties->Ujtetel->trigger();
    type(properties, QStringLiteral("DBEdit_hazszam"), QStringLiteral("5"));
    // The decimal comma is accepted: "48,4" is stored as 48.4.
    type(properties, QStringLiteral("DBEdit_negyzetmeter"), QStringLiteral("48,4"));
    properties->Rogzites->trigger();
    EXPECT_EQ(told.last(), QStringLiteral("Tétel felviteli hiba|A utca név mező nem maradhat üresen!"));
    // The pick is put ready before the street button is clicked, because the lookup hook reads
    // picks when it is called.
    picks.insert(QStringLiteral("Tutca_torzsForm"), one(QStringLiteral("select kod from utcakod")));
    properties->findChild<QToolButton *>(QStringLiteral("Button_utca"))->click();
    EXPECT_EQ(properties->findChild<QLineEdit *>(QStringLiteral("DBText_utca"))->text(), QStringLiteral("Tisza Lajos krt."));
    properties->Rogzites->trigger();
    ASSERT_EQ(properties->controller()->state(), EditState::Browse);
    const QString propertyKod = one(QStringLiteral("select kod from ingatlan where hazszam = '5'"));
    EXPECT_EQ(one(QStringLiteral("select negyzetmeter from ingatlan where kod = %1").arg(propertyKod)), QStringLiteral("48.4"));
    properties->done(0);

    // Contract: partner and property from their browsers; the payer follows the partner.
    auto *contracts = open<Tszerzodes_torzsForm>(QStringLiteral("Tszerzodes_torzsForm"));
    contracts->Ujtetel->trigger();
    // Both keys are put ready before picking; the payer's name and city are then expected to be
    // filled in from the partner.
    picks.insert(QStringLiteral("Tpartner_torzsForm"), partnerKod);
    picks.insert(QStringLiteral("Tingatlan_torzsForm"), propertyKod);
    contracts->pickPartner();
    contracts->pickProperty();
    EXPECT_EQ(contracts->findChild<QLineEdit *>(QStringLiteral("DBEdit_fizeto_neve"))->text(), QStringLiteral("Szabó Ilona"));
    EXPECT_EQ(contracts->findChild<QLineEdit *>(QStringLiteral("DBEdit_cimzett_telepules"))->text(), QStringLiteral("Szeged"));
    // The rented area is expected as "48", from the property's 48.4.
    EXPECT_EQ(contracts->findChild<QLineEdit *>(QStringLiteral("DBEdit_berelt_negyzetmeter"))->text(), QStringLiteral("48"));
    contracts->Rogzites->trigger();
    ASSERT_EQ(contracts->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    const QString contractKod = one(QStringLiteral("select kod from szerzodes where partnerkod = %1").arg(partnerKod));
    ASSERT_FALSE(contractKod.isEmpty());

    // An item: the service item is picked, quantity and price typed, the amount computed.
    contracts->PageControl->setCurrentIndex(1);
    contracts->Button_UjTetel->click();
    ASSERT_EQ(contracts->items()->state(), EditState::Insert);
    picks.insert(QStringLiteral("Tszolgaltatasi_tetel_torzsForm"), one(QStringLiteral("select kod from szolgtetel")));
    // Quantity 48 times unit price 1500.5 gives an amount of 72024, and the item's tipus is
    // expected to be 0.
    contracts->pickServiceItem();
    type(contracts, QStringLiteral("DBEditTetel_mennyiseg"), QStringLiteral("48"));
    type(contracts, QStringLiteral("DBEditTetel_egysegar"), QStringLiteral("1500,5"));
    contracts->Button_RogzitTetel->click();
    ASSERT_EQ(contracts->items()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(one(QStringLiteral("select osszeg || '/' || tipus from szerzodestetel where szerzodeskod = %1").arg(contractKod)),
              QStringLiteral("72024/0"));
    EXPECT_EQ(contracts->DBGridTetel->model()->rowCount(), 1);

    // Found by the payer's name; the contract cannot go while it has the item.
    contracts->setFilterPanelOpen(true);
    // The contract list is filtered by the payer's name.
    auto *nev = contracts->filterEdit(QStringLiteral("nev"));
    nev->setFocus();
    TypeText(nev, QStringLiteral("Szabó"));
    QTest::keyClick(nev, Qt::Key_Return);
    ASSERT_EQ(contracts->DBGridMAIN->model()->rowCount(), 1);
    contracts->DBGridMAIN->setFocus();
    // Delete on a contract that still has an item is refused with a message.
    QTest::keyClick(contracts->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(told.last(), QStringLiteral("Törlés hiba|A szerződés nem törölhető, amíg tételei vannak!"));
    // Once the item is removed, the same Delete goes through, because the ask hook answers Yes.
    contracts->Button_TorolTetel->click();
    EXPECT_EQ(contracts->DBGridTetel->model()->rowCount(), 0);
    QTest::keyClick(contracts->DBGridMAIN, Qt::Key_Delete);
    EXPECT_EQ(count(QStringLiteral("select count(*) from szerzodes")), 0);
    contracts->done(0);

    // Then the property and the partner.
    properties = open<Tingatlan_torzsForm>(QStringLiteral("Tingatlan_torzsForm"));
    // The row is located by key before Torles, so the delete acts on that property.
    ASSERT_TRUE(properties->controller()->locateKod(propertyKod.toInt()));
    properties->Torles->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ingatlan")), 0);
    properties->done(0);
    partners = open<Tpartner_torzsForm>(QStringLiteral("Tpartner_torzsForm"));
    // The active checkbox is clicked again, so the partner without a contract is listed.
    partners->CheckBox_Aktiv->click();
    partners->doRefresh();
    ASSERT_TRUE(partners->controller()->locateKod(partnerKod.toInt()));
    partners->Torles->trigger();
    EXPECT_EQ(count(QStringLiteral("select count(*) from partner")), 0);

    // The log starts with the partner's insert and ends with its delete; the contract's delete
    // line gives the partner and property keys.
    const QStringList log = logLines();
    EXPECT_EQ(log.first(), QStringLiteral("PARTNER TÖRZS|Új tétel rögzítve: Szabó Ilona; Szeged"));
    EXPECT_TRUE(log.contains(QStringLiteral("INGATLAN TÖRZS|Új tétel rögzítve: Tisza Lajos krt.; 5")));
    EXPECT_TRUE(log.contains(QStringLiteral("SZERZŐDÉS TÖRZS|Törölve: %1; %2").arg(partnerKod, propertyKod)));
    EXPECT_EQ(log.last(), QStringLiteral("PARTNER TÖRZS|Törölve: Szabó Ilona; Szeged"));
}

// Mistyped dates and numbers are refused and stay in their boxes; a property without a house
// number stays findable; typing into an item while the header has an unsaved change keeps
// every keystroke; focus lands on the right page; Esc does not close the window.
TEST_F(ClerkWindows, MistypedInputHeaderUnsavedAndAPropertyWithoutHouseNumber)
{
    // Assumes the named editor exists, since the findChild result is used directly.
    auto text = [](QWidget *form, const char *name) { return form->findChild<QLineEdit *>(QString::fromLatin1(name))->text(); };
    auto *properties = open<Tingatlan_torzsForm>(QStringLiteral("Tingatlan_torzsForm"));
    properties->Ujtetel->trigger();
    EXPECT_EQ(properties->focusWidget(), properties->findChild<QLineEdit *>(QStringLiteral("DBText_utca")))
        << "the street box takes the focus, not the grid";
    picks.insert(QStringLiteral("Tutca_torzsForm"), one(QStringLiteral("select kod from utcakod")));
    properties->findChild<QToolButton *>(QStringLiteral("Button_utca"))->click();
    // Two decimal commas are refused; the typed text stays, the row stays in Insert, and nothing
    // is stored.
    type(properties, QStringLiteral("DBEdit_negyzetmeter"), QStringLiteral("48,4,4"));
    properties->Rogzites->trigger();
    EXPECT_EQ(told.last(), QStringLiteral("Tétel felviteli hiba|Hibás szám: Alapterület (\"48,4,4\")"));
    EXPECT_EQ(text(properties, "DBEdit_negyzetmeter"), QStringLiteral("48,4,4")) << "the typed text stays";
    EXPECT_EQ(properties->controller()->state(), EditState::Insert);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ingatlan")), 0);
    // A dot as thousands separator and a comma for decimals: "1.048,5" gives 1048.5. The house
    // number is never typed and is expected to be stored as an empty string, not NULL, so the
    // result ends in "/".
    type(properties, QStringLiteral("DBEdit_negyzetmeter"), QStringLiteral("1.048,5"));
    properties->Rogzites->trigger();
    ASSERT_EQ(properties->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(one(QStringLiteral("select negyzetmeter || '/' || coalesce(hazszam, 'null') from ingatlan")), QStringLiteral("1048.5/"));
    // When not being edited, the amount is shown with a space between thousands: 1048.5 is shown
    // as "1 048,5".
    EXPECT_EQ(text(properties, "DBEdit_negyzetmeter"), QStringLiteral("1 048,5")) << "amounts are grouped when not edited";
    properties->doRefresh();
    EXPECT_EQ(properties->DBGridMAIN->model()->rowCount(), 1);
    properties->done(0);
    // The contract window's property lookup lists it too.
    properties->controller()->SelectMode = true;
    properties->beginShowing();
    EXPECT_EQ(properties->DBGridMAIN->model()->rowCount(), 1);
    properties->done(0);
    // After the house number is set to NULL, the row is still listed at the next showing.
    exec(QStringLiteral("update ingatlan set hazszam = null"));   // rows from before "" was the default
    properties = open<Tingatlan_torzsForm>(QStringLiteral("Tingatlan_torzsForm"));
    EXPECT_EQ(properties->DBGridMAIN->model()->rowCount(), 1);
    properties->done(0);

    // A contract: "Újtétel" from the notes page brings the header page and its "Partner:" box.
    exec(QStringLiteral("insert into partner (f_nev, f_irsz, f_telepules, f_cim) values ('Kiss Anna', '6720', 'Szeged', 'Fő u. 1.')"));
    auto *contracts = open<Tszerzodes_torzsForm>(QStringLiteral("Tszerzodes_torzsForm"));
    // Újtétel pressed on page 2 switches to page 0 and puts the focus on the partner box.
    contracts->PageControl->setCurrentIndex(2);
    contracts->Ujtetel->trigger();
    EXPECT_EQ(contracts->PageControl->currentIndex(), 0);
    EXPECT_EQ(contracts->focusWidget(), contracts->findChild<QLineEdit *>(QStringLiteral("DBText_partner_adatsor")));
    contracts->PageControl->setCurrentIndex(2);
    // Storing from page 2 without a partner is refused and switches to page 0, where that field
    // is.
    contracts->Rogzites->trigger();
    EXPECT_EQ(told.last(), QStringLiteral("Tétel felviteli hiba|A partner mező nem maradhat üresen!"));
    EXPECT_EQ(contracts->PageControl->currentIndex(), 0) << "a refusal shows the field's page";
    picks.insert(QStringLiteral("Tpartner_torzsForm"), one(QStringLiteral("select kod from partner")));
    picks.insert(QStringLiteral("Tingatlan_torzsForm"), one(QStringLiteral("select kod from ingatlan")));
    contracts->pickPartner();
    contracts->pickProperty();
    contracts->Rogzites->trigger();
    ASSERT_EQ(contracts->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    const QString contractKod = one(QStringLiteral("select kod from szerzodes"));

    // An item with a date that does not exist: refused, the text stays, nothing stored.
    contracts->PageControl->setCurrentIndex(1);
    contracts->Button_UjTetel->click();
    picks.insert(QStringLiteral("Tszolgaltatasi_tetel_torzsForm"), one(QStringLiteral("select kod from szolgtetel")));
    contracts->pickServiceItem();
    type(contracts, QStringLiteral("DBEditTetel_mennyiseg"), QStringLiteral("1"));
    type(contracts, QStringLiteral("DBEditTetel_egysegar"), QStringLiteral("12.000"));
    // 2012 had no 30 February, so the date is refused and the text stays in its box.
    type(contracts, QStringLiteral("DBEditTetel_vege"), QStringLiteral("2012.02.30"));
    contracts->Button_RogzitTetel->click();
    EXPECT_EQ(told.last(), QStringLiteral("Tétel felviteli hiba|Hibás dátum: Hatály vége (\"2012.02.30\")"));
    EXPECT_EQ(text(contracts, "DBEditTetel_vege"), QStringLiteral("2012.02.30"));
    EXPECT_EQ(contracts->items()->state(), EditState::Insert);
    EXPECT_EQ(count(QStringLiteral("select count(*) from szerzodestetel")), 0);
    // A one-digit month is accepted and stored as 2012-03-31; "12.000" is read as 12000 and shown
    // as "12 000".
    type(contracts, QStringLiteral("DBEditTetel_vege"), QStringLiteral("2012.3.31"));
    contracts->Button_RogzitTetel->click();
    ASSERT_EQ(contracts->items()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(one(QStringLiteral("select vege || '/' || egysegar || '/' || mennyiseg from szerzodestetel")),
              QStringLiteral("2012-03-31/12000/1"));
    EXPECT_EQ(text(contracts, "DBEditTetel_egysegar"), QStringLiteral("12 000"));

    // The header changed and not saved; "25" typed over the item's "1" stores 25.
    contracts->PageControl->setCurrentIndex(0);
    // The header is changed and not saved; the quantity typed over the item gives 25 × 12000 =
    // 300000, and storing the item saves the header change too, so nothing is left being edited.
    type(contracts, QStringLiteral("DBEdit_fizeto_neve"), QStringLiteral("Kiss Anna és Társa"));
    contracts->PageControl->setCurrentIndex(1);
    type(contracts, QStringLiteral("DBEditTetel_mennyiseg"), QStringLiteral("25"));
    EXPECT_EQ(text(contracts, "DBEditTetel_mennyiseg"), QStringLiteral("25"));
    contracts->Button_RogzitTetel->click();
    EXPECT_EQ(one(QStringLiteral("select mennyiseg || '/' || osszeg from szerzodestetel")), QStringLiteral("25/300000"));
    EXPECT_EQ(one(QStringLiteral("select fizeto_neve from szerzodes")), QStringLiteral("Kiss Anna és Társa"));
    EXPECT_FALSE(contracts->controller()->editing());

    // Esc with nothing pending leaves the window open.
    contracts->DBGridMAIN->setFocus();
    // Esc with nothing pending is expected to keep the window open.
    QTest::keyClick(contracts->DBGridMAIN, Qt::Key_Escape);
    EXPECT_TRUE(contracts->isVisible());
    contracts->done(0);

    // Shown again, the contract's items are read afresh (changed meanwhile elsewhere).
    exec(QStringLiteral("update szerzodestetel set mennyiseg = 2, kezdete = '2012-01-01' where szerzodeskod = %1").arg(contractKod));
    contracts = open<Tszerzodes_torzsForm>(QStringLiteral("Tszerzodes_torzsForm"));
    ASSERT_EQ(contracts->DBGridTetel->model()->rowCount(), 1);
    EXPECT_EQ(contracts->items()->value(QStringLiteral("mennyiseg")).toDouble(), 2.0);
    contracts->done(0);

    // A company added meanwhile is offered by the partner's "Kibocsátó:" at the next showing.
    auto *partners = open<Tpartner_torzsForm>(QStringLiteral("Tpartner_torzsForm"));
    // The company list is counted, a company is added, and at the next showing the list has one
    // more entry.
    const int companies = partners->DBComboBox_tulaj->count();
    partners->done(0);
    exec(QStringLiteral("insert into vallalat (va_nev) values ('Második Kft.')"));
    partners = open<Tpartner_torzsForm>(QStringLiteral("Tpartner_torzsForm"));
    EXPECT_EQ(partners->DBComboBox_tulaj->count(), companies + 1);
    // A valid tax number typed without dashes is stored in its written form.
    QTest::keyClick(partners->DBGridMAIN, Qt::Key_Return);
    type(partners, QStringLiteral("DBEdit_f_azon"), QStringLiteral("12345676241"));
    partners->Rogzites->trigger();
    EXPECT_EQ(one(QStringLiteral("select f_azon from partner")), QStringLiteral("12345676-2-41"));
    partners->done(0);
}

TEST_F(ClerkWindows, PartnerListPrintsEveryMatchServiceItemsTheirPage)
{
    // 60 partners are shown in pages of 50; the print hands over all 60 filtered rows in slot 8,
    // and afterwards the window is back to one page with the limit on.
    exec(QStringLiteral("insert into partner (f_nev) select 'Partner ' || i from generate_series(1, 60) i"));
    auto *partners = open<Tpartner_torzsForm>(QStringLiteral("Tpartner_torzsForm"));
    partners->CheckBox_Aktiv->click();
    partners->doRefresh();
    EXPECT_EQ(partners->DBGridMAIN->model()->rowCount(), 50);
    partners->Nyomtat->trigger();
    EXPECT_EQ(printedSlot, 8);
    EXPECT_EQ(printedRows, 60) << "the whole filtered list";
    EXPECT_EQ(printedTitle, QStringLiteral("Partner törzs"));
    EXPECT_EQ(partners->DBGridMAIN->model()->rowCount(), 50) << "one page again afterwards";
    EXPECT_FALSE(partners->controller()->limitOff());
    partners->done(0);

    // 61 service items (60 plus the one from set-up), yet slot 12 prints only the 50 rows on the
    // current page.
    exec(QStringLiteral("insert into szolgtetel (nev) select 'Tétel ' || i from generate_series(1, 60) i"));
    auto *items = open<Tszolgaltatasi_tetel_torzsForm>(QStringLiteral("Tszolgaltatasi_tetel_torzsForm"));
    items->Nyomtat->trigger();
    EXPECT_EQ(printedSlot, 12);
    EXPECT_EQ(printedRows, 50) << "the current page only";
}

TEST_F(ClerkWindows, UserWindowForAnOrdinaryUser)
{
    // The ordinary user has the insert (i) and edit (e) rights and no delete right; the session is
    // set before the window is opened.
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    exec(QStringLiteral("insert into _setup (userid, torzs_jog_munkatars_i, torzs_jog_munkatars_e) values ('bela', 1, 1)"));
    session.userId = QStringLiteral("bela");
    session.superUser = false;
    auto *users = open<TMunkatarsForm>(QStringLiteral("TMunkatarsForm"));
    EXPECT_FALSE(users->DBCheckBox_superuser->isEnabled()) << "only administrators grant administrator rights";
    EXPECT_FALSE(users->DBEdit_userid->isEnabled()) << "a stored login name stays";
    users->Ujtetel->trigger();
    EXPECT_TRUE(users->DBEdit_userid->isEnabled());
    type(users, QStringLiteral("DBEdit_munkat_nev"), QStringLiteral("Új Kolléga"));
    type(users, QStringLiteral("DBEdit_munkat_userid"), QStringLiteral("uj"));
    type(users, QStringLiteral("DBEdit_uj_jelszo"), QStringLiteral("Titkos-1"));
    EXPECT_EQ(users->Edit_jelszo->echoMode(), QLineEdit::Password);
    users->Rogzites->trigger();
    ASSERT_EQ(users->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    // The new password is stored as an Argon2id hash string, and the password box stays empty
    // after saving.
    EXPECT_TRUE(one(QStringLiteral("select munkat_passwd from munkat where munkat_userid = 'uj'")).startsWith(QStringLiteral("$argon2id$")));
    EXPECT_EQ(users->Edit_jelszo->text(), QString()) << "the stored password is never shown";
    // Once a row is stored, its login box is disabled again.
    EXPECT_FALSE(users->DBEdit_userid->isEnabled());
    // No delete right: the row stays, the user is told.
    users->Torles->trigger();
    // Without the delete right, the delete is refused with a message and the row remains.
    EXPECT_EQ(told.last(), QStringLiteral("Tétel felviteli hiba|Nincs jogosultsága munkatárs törléséhez!"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from munkat where munkat_userid = 'uj'")), 1);
}

TEST_F(ClerkWindows, AdministratorGrantsRightsOverTheUserList)
{
    exec(QStringLiteral("insert into munkat (munkat_nev, munkat_userid, munkat_passwd) values ('Kovács Béla', 'bela', 'x')"));
    // For the administrator, the rights boxes of another user's row are enabled.
    session.userId = QStringLiteral("admin");
    session.superUser = true;
    auto *users = open<TMunkatarsForm>(QStringLiteral("TMunkatarsForm"));
    ASSERT_TRUE(users->controller()->locateKod(one(QStringLiteral("select kod from munkat where munkat_userid = 'bela'")).toInt()));
    // Processes queued events, so the boxes show the located row before they are clicked.
    QApplication::processEvents();
    for (const char *name : {"DBCheckBox_torzs_jog_munkatars_i", "DBCheckBox_torzs_jog_munkatars_d"}) {
        auto *box = users->findChild<QCheckBox *>(QString::fromLatin1(name));
        ASSERT_TRUE(box) << name;
        EXPECT_TRUE(box->isEnabled()) << name;
        box->click();
    }
    users->Rogzites->trigger();
    ASSERT_EQ(users->controller()->state(), EditState::Browse) << told.join(QLatin1Char('\n')).toStdString();
    // Clicking the insert and delete boxes and saving gives i = 1, e = 0, d = 1, which
    // concatenates to "101".
    EXPECT_EQ(one(QStringLiteral("select concat(torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d)"
                                 " from _setup where userid = 'bela'")),
              QStringLiteral("101"));
}

} // namespace
