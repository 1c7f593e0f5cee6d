// Contracts: the filters, the new contract's defaults, the payer and addressee rules, the
// delete refusal while items remain, and the items with their open-year filter and amount.
#include "masterdata_fixture.h"
#include "core/gyakorisag.h"
#include "masterdata/szerzodesbrowse.h"
#include "masterdata/szerzodestetelbrowse.h"

using namespace tovrin;

// Every test starts with two streets, three properties, two property classes and two partners.
class SzerzodesBrowseTest : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Streets 1 and 2 are in different settlements, so the settlement filter can match through
        // the property's street.
        exec(QStringLiteral("insert into utcakod (kod, t_nev, t_iszam, telepules) values (1, 'Fő utca', '1011', 'Budapest'), (2, 'Kert utca', '2000', 'Szeged')"));
        // Properties 1 and 2 share Fő utca with house numbers '12' and '12/A'; property 3 is on
        // Kert utca in Szeged. Property 1's 48.6 square metres later shows as 49.0 in the
        // contract.
        exec(QStringLiteral("insert into ingatlan (kod, utcakod, hazszam, lepcsohaz, emelet, lakas, hrsz, negyzetmeter) values "
                            "(1, 1, '12', '', '', '', '', 48.6), (2, 1, '12/A', '', '', '', '', 30), (3, 2, '5', '', '', '', '', 70)"));
        // Class 0, used by one contract in Filters, has no row here.
        exec(QStringLiteral("insert into ingatlanbesorolastorzs (kod, besorolasmod) values (1, 'Lakás'), (2, 'Üzlet')"));
        exec(QStringLiteral("insert into partner (kod, f_nev, f_irsz, f_telepules, f_cim) values "
                            "(1, 'Kiss Péter', '6720', 'Szeged', 'Tisza Lajos krt. 1.'), (2, 'Nagy Éva', '1011', 'Budapest', 'Fő utca 12.')"));
        // The explicit keys 1 and 2 leave the serial sequence untouched; setting it to 2 makes the
        // next generated partner key 3, so it cannot collide with them.
        exec(QStringLiteral("select setval(pg_get_serial_sequence('partner', 'kod'), 2)"));
        browse = std::make_unique<SzerzodesBrowse>(*data);
    }
    void TearDown() override
    {
        browse.reset();
        MasterDataTest::TearDown();
    }
    void show()
    {
        browse->prepareShow();
        const Status s = browse->open();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
    // Sorted, so the checks do not depend on the grid's order.
    QStringList payers()
    {
        QStringList out;
        for (int r = 0; r < browse->model()->rowCount(); ++r)
            out << browse->model()->value(r, QStringLiteral("fizeto_neve")).toString();
        out.sort();
        return out;
    }
    void reload()
    {
        const Status s = browse->refresh(true);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
    std::unique_ptr<SzerzodesBrowse> browse;
};

TEST_F(SzerzodesBrowseTest, Filters)
{
    // A and B are on properties 1 and 2 in Budapest, with frequency 0 and 4. C's property is on
    // the Szeged street but its payer's address is in Budapest. D is in Szeged on both counts, has
    // class 0, and its contract ended in 2000.
    exec(QStringLiteral("insert into szerzodes (partnerkod, ingatlankod, fizeto_neve, fizeto_telepules, fizeto_utca, gyakorisag, ingatlan_besorolaskod, jogviszony_vege) values "
                        "(2, 1, 'A tizenkettes', 'Budapest', 'Fő utca 12.', 0, 1, null),"
                        "(2, 2, 'B per A', 'Budapest', 'Fő utca 12/A', 4, 1, null),"
                        "(1, 3, 'C szegedi', 'Budapest', 'Kert utca 5.', 0, 2, null),"
                        "(1, 3, 'D lejárt', 'Szeged', 'Kert utca 5.', 0, 0, '2000-01-01')"));
    show();
    // By default the list is sorted by the payer's name and shows only active contracts.
    EXPECT_EQ(browse->SortField, QStringLiteral("fizeto_neve"));
    EXPECT_TRUE(browse->aktivOnly);
    // Every class ticked: the contract of class 0 and the ended one are out.
    EXPECT_EQ(payers(), (QStringList{QStringLiteral("A tizenkettes"), QStringLiteral("B per A"), QStringLiteral("C szegedi")}));

    // No class ticked lists every class.
    browse->tickAllClasses(false);
    browse->aktivOnly = false;
    reload();
    EXPECT_EQ(payers().size(), 4);
    // Ticking every class and then inverting unticks each one, which leaves the set empty.
    browse->tickAllClasses(true);
    browse->invertClasses();
    EXPECT_TRUE(browse->tickedClasses.isEmpty());
    // Only class 2 ticked: C is the only contract of that class.
    browse->tickedClasses = {2};
    reload();
    EXPECT_EQ(payers(), QStringList{QStringLiteral("C szegedi")});
    // Unticked again, so the cases below are not narrowed by class.
    browse->tickAllClasses(false);

    // A gyak of -1 sets no frequency filter. An empty box name means only the frequency narrows
    // the list. The house number must match whole but ignores case: "12" finds only A, while
    // "12/a" finds B. A settlement prefix matches either the property's street or the payer's
    // address. A non-numeric key finds nothing.
    struct Case { const char *box; const char *text; int gyak; QStringList expected; };
    const Case cases[] = {
        {"hazszam", "12", -1, {QStringLiteral("A tizenkettes")}},
        {"hazszam", "12/a", -1, {QStringLiteral("B per A")}},
        {"telepules", "Sze", -1, {QStringLiteral("C szegedi"), QStringLiteral("D lejárt")}},   // property's street or payer's address
        {"telepules", "Bud", -1, {QStringLiteral("A tizenkettes"), QStringLiteral("B per A"), QStringLiteral("C szegedi")}},
        {"nev", "kiss", -1, {QStringLiteral("C szegedi"), QStringLiteral("D lejárt")}},       // partner's name
        {"nev", "b per", -1, {QStringLiteral("B per A")}},                                     // payer's name
        {"kod", "abc", -1, {}},
        {"", "", 0, {QStringLiteral("A tizenkettes"), QStringLiteral("C szegedi"), QStringLiteral("D lejárt")}},
        {"", "", 4, {QStringLiteral("B per A")}},
    };
    // Few matches are found through the key queries, many along the order: same rows.
    for (int upTo : {3000, 0}) {
        // Above zero, matches are gathered through a key subquery; at zero they are found along
        // the sort order.
        browse->sortMatchesUpTo = upTo;
        for (const Case &c : cases) {
            // clearFilters empties only the settlement box, so every box is emptied here by hand.
            browse->clearFilters();
            for (const char *box : {"hazszam", "telepules", "nev", "kod"})
                browse->setFilterText(QString::fromLatin1(box), QString());
            if (*c.box)
                browse->setFilterText(QString::fromLatin1(c.box), QString::fromUtf8(c.text));
            browse->gyakorisag = c.gyak;
            reload();
            EXPECT_EQ(payers(), c.expected) << c.box << "=" << c.text << " gyak " << c.gyak << " up to " << upTo;
            // The key box is left out of the statement check; only the other boxes are expected to
            // use the subquery form.
            if (*c.box && QByteArray(c.box) != "kod") {
                EXPECT_EQ(browse->lastStatement().text().contains(QStringLiteral("szerzodes.kod in (select")), upTo > 0) << c.box;
            }
        }
    }
    // The serial key of B is read back rather than assumed.
    const int kod = scalar(QStringLiteral("select kod from szerzodes where fizeto_neve = 'B per A'")).toInt();
    // The last case left the frequency filter at 4; -1 switches it off so only the key narrows the
    // list.
    browse->gyakorisag = -1;
    browse->setFilterText(QStringLiteral("kod"), QString::number(kod));
    reload();
    EXPECT_EQ(payers(), QStringList{QStringLiteral("B per A")});
    EXPECT_EQ(GyakorisagSzoveg(6), QStringLiteral("Fél éves - előre"));

    // Clearing the filters empties only the settlement box.
    browse->setFilterText(QStringLiteral("telepules"), QStringLiteral("x"));
    browse->clearFilters();
    EXPECT_EQ(browse->filterText(QStringLiteral("telepules")), QString());
    EXPECT_EQ(browse->filterText(QStringLiteral("kod")), QString::number(kod));

    // Lookup: the cursor starts on the preset contract, the list is not narrowed; the
    // four values come back.
    browse->close();
    // Lookup mode with a preset key: unlike the partner browse, the list is not narrowed to that
    // key.
    browse->SelectMode = true;
    browse->PresetKod = kod;
    show();
    EXPECT_FALSE(browse->aktivOnly);
    EXPECT_EQ(browse->currentKod(), kod);
    // More than one row shows, so the preset only moves the cursor.
    EXPECT_GT(browse->model()->rowCount(), 1);
    // select() hands back the key, the partner key, the payer's name and the class key, all as
    // text.
    ASSERT_TRUE(browse->select());
    EXPECT_EQ(browse->SelectedKod, QString::number(kod));
    EXPECT_EQ(browse->SelectedPartnerKod, QStringLiteral("2"));
    EXPECT_EQ(browse->SelectedFizetoNeve, QStringLiteral("B per A"));
    EXPECT_EQ(browse->SelectedBesorolasKod, QStringLiteral("1"));
}

TEST_F(SzerzodesBrowseTest, NewContractDefaultsAndPayerRules)
{
    // Payment method 1 used ten times, 5 three times: 5 wins (15 > 10).
    exec(QStringLiteral("insert into szerzodes (fizetesmod, ingatlan_besorolaskod) select 1, 2 from generate_series(1, 10)"));
    exec(QStringLiteral("insert into szerzodes (fizetesmod, ingatlan_besorolaskod) select 5, 1 from generate_series(1, 3)"));
    // A contract with no payment method must not disturb the choice of default.
    exec(QStringLiteral("insert into szerzodes (fizetesmod) values (null)"));
    auto d = LoadNewContractDefaults(*data);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    EXPECT_EQ(d.value().fizetesmod, 5);
    EXPECT_EQ(d.value().penzintezet, 1) << "the bank named \"-\"";
    // Class 2 is the default: it is on ten contracts against three.
    EXPECT_EQ(d.value().besorolas, 2);

    show();
    // beginInsert fills in method 5 and its name, today as the start date, frequency 0 and
    // masodbiz "0".
    ASSERT_TRUE(browse->beginInsert().ok());
    EXPECT_EQ(browse->value(QStringLiteral("fizetesmod")).toInt(), 5);
    EXPECT_EQ(browse->text(QStringLiteral("fizetesmod_nev")), QStringLiteral("Pénzbeszedő (készpénz)"));
    EXPECT_EQ(browse->value(QStringLiteral("jogviszony_kezdete")).toDate(), QDate::currentDate());
    EXPECT_EQ(browse->value(QStringLiteral("gyakorisag")).toInt(), 0);
    EXPECT_EQ(browse->text(QStringLiteral("masodbiz")), QStringLiteral("0"));

    // The partner is the first required field checked.
    PostOutcome refused = browse->post();
    EXPECT_EQ(refused.message.text, QStringLiteral("A partner mező nem maradhat üresen!"));
    // The addressee's street is typed before a partner is chosen, to show that setPartner keeps a
    // field that already holds a value.
    browse->setValue(QStringLiteral("cimzett_utca"), QStringLiteral("Postafiók 12."));
    // setPartner(1) copies Kiss Péter into the payer, addressee and cheque name fields, and his
    // postal code into cimzett_iszam.
    ASSERT_TRUE(browse->setPartner(1));
    EXPECT_EQ(browse->text(QStringLiteral("fizeto_neve")), QStringLiteral("Kiss Péter"));
    EXPECT_EQ(browse->text(QStringLiteral("cimzett_neve")), QStringLiteral("Kiss Péter"));
    EXPECT_EQ(browse->text(QStringLiteral("fizeto_neve_csekk")), QStringLiteral("Kiss Péter"));
    EXPECT_EQ(browse->text(QStringLiteral("cimzett_iszam")), QStringLiteral("6720"));
    EXPECT_EQ(browse->text(QStringLiteral("cimzett_utca")), QStringLiteral("Postafiók 12.")) << "held a value: kept";
    // With a partner set, the next required field refused is the property.
    refused = browse->post();
    EXPECT_EQ(refused.message.text, QStringLiteral("Az ingatlan mező nem maradhat üresen!"));

    // A second partner overwrites the payer, never the addressee.
    ASSERT_TRUE(browse->setPartner(2));
    EXPECT_EQ(browse->text(QStringLiteral("fizeto_neve")), QStringLiteral("Nagy Éva"));
    EXPECT_EQ(browse->text(QStringLiteral("fizeto_telepules")), QStringLiteral("Budapest"));
    EXPECT_EQ(browse->text(QStringLiteral("cimzett_neve")), QStringLiteral("Kiss Péter"));
    EXPECT_EQ(browse->text(QStringLiteral("partner_f_cim")), QStringLiteral("Fő utca 12."));

    // Property 1's 48.6 square metres show as 49.0. The property line reads "settlement, street
    // house number".
    ASSERT_TRUE(browse->setProperty(1));
    EXPECT_DOUBLE_EQ(browse->value(QStringLiteral("berelt_negyzetmeter")).toDouble(), 49.0);
    EXPECT_EQ(browse->text(QStringLiteral("ingatlan_adatsor")), QStringLiteral("Budapest, Fő utca 12."));
    // The payment method, bank and class are set through their lookups so that the post passes.
    ASSERT_TRUE(browse->setPaymentMethod(2));
    ASSERT_TRUE(browse->setBank(1));
    ASSERT_TRUE(browse->setClass(1));
    PostOutcome ok = browse->post();
    ASSERT_TRUE(ok.ok) << ok.message.text.toStdString();
    // After the post, the cursor sits on the new row, so currentKod gives its generated key.
    const int kod = browse->currentKod();
    // The stored row holds partner 2, property 1, method 2, the addressee kept from the first
    // partner, masodbiz 0 and the fixture's user.
    EXPECT_EQ(scalar(QStringLiteral("select partnerkod || '/' || ingatlankod || '/' || fizetesmod || '/' || cimzett_neve || '/' || masodbiz || '/' || c_userid"
                                    " from szerzodes where kod = %1").arg(kod)),
              QStringLiteral("2/1/2/Kiss Péter/0/clerk"));
    // After the post, the derived texts are filled in: the payer's address as "postal code
    // settlement, street", the name of frequency 0, and the partner line as "name(settlement,
    // address)".
    EXPECT_EQ(browse->text(QStringLiteral("fizeto_cime")), QStringLiteral("1011 Budapest, Fő utca 12."));
    EXPECT_EQ(browse->text(QStringLiteral("gyakorisag_nev")), QStringLiteral("Havi - előre"));
    EXPECT_EQ(browse->text(QStringLiteral("partner_adatsor")), QStringLiteral("Nagy Éva(Budapest, Fő utca 12.)"));

    // A contract with items cannot go.
    exec(QStringLiteral("insert into szerzodestetel (szerzodeskod) values (%1)").arg(kod));
    // The active filter is switched off before the refresh so that locating the contract does not
    // depend on it.
    browse->aktivOnly = false;
    ASSERT_TRUE(browse->refresh(true).ok());
    ASSERT_TRUE(browse->locateKod(kod));
    // The refusal comes with the caption "Törlés hiba" and leaves the contract in place, as the
    // successful delete below shows.
    DeleteOutcome refusedDelete = browse->deleteCurrent();
    EXPECT_EQ(refusedDelete.kind, DeleteOutcome::Refused);
    EXPECT_EQ(refusedDelete.message.caption, QStringLiteral("Törlés hiba"));
    EXPECT_EQ(refusedDelete.message.text, QStringLiteral("A szerződés nem törölhető, amíg tételei vannak!"));
    exec(QStringLiteral("delete from szerzodestetel"));
    EXPECT_EQ(browse->deleteCurrent().kind, DeleteOutcome::Deleted);
    // Both the insert and the delete are logged with the partner key and property key, "2; 1".
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("SZERZŐDÉS TÖRZS|Új tétel rögzítve: 2; 1"),
                                       QStringLiteral("SZERZŐDÉS TÖRZS|Törölve: 2; 1")}));
}

TEST(SzerzodesKarton, Periods)
{
    // A null start date gives 1990-01-01. Otherwise the start date is kept, and the range always
    // ends on 31 December of the given year.
    EXPECT_EQ(SzerzodesBrowse::KartonRange(QDate(), 2012), qMakePair(QDate(1990, 1, 1), QDate(2012, 12, 31)));
    EXPECT_EQ(SzerzodesBrowse::KartonRange(QDate(2008, 5, 1), 2012), qMakePair(QDate(2008, 5, 1), QDate(2012, 12, 31)));
    // The open-year range starts on 1 January of that year when the start date is earlier, and at
    // the start date when it falls inside the year.
    EXPECT_EQ(SzerzodesBrowse::KartonNyitottRange(QDate(2008, 5, 1), 2012), qMakePair(QDate(2012, 1, 1), QDate(2012, 12, 31)));
    EXPECT_EQ(SzerzodesBrowse::KartonNyitottRange(QDate(2012, 5, 1), 2012), qMakePair(QDate(2012, 5, 1), QDate(2012, 12, 31)));
}

TEST_F(SzerzodesBrowseTest, ItemsOfTheOpenYear)
{
    // Contract 9 is given an explicit key so the items can refer to it.
    exec(QStringLiteral("insert into szerzodes (kod, partnerkod, ingatlankod) values (9, 1, 1)"));
    // Service item 1 is of kind '0' and item 2 of kind '1', with the unit '%'.
    exec(QStringLiteral("insert into szolgtetel (kod, nev, mee, afakulcs, tipus) values (1, 'Lakbér', 'hó', 1, '0'), (2, 'Kedvezmény', '%', 1, '1')"));
    // The items' amounts are 1 to 4. Item 1 ended in 2011, item 2 starts in 2013, item 3 is open
    // at both ends, and item 4 covers only 2012-12-31.
    exec(QStringLiteral("insert into szerzodestetel (szerzodeskod, szolgtetelkod, kezdete, vege, osszeg) values "
                        "(9, 1, null, '2011-12-31', 1), (9, 1, '2013-01-01', null, 2), (9, 1, null, null, 3), (9, 1, '2012-12-31', '2012-12-31', 4)"));
    SzerzodesTetelBrowse items(*data);
    // setContract loads the contract's items with other years hidden, so only items 3 and 4 touch
    // the open year.
    ASSERT_TRUE(items.setContract(9).ok());
    QStringList shown;
    for (int r = 0; r < items.model()->rowCount(); ++r)
        shown << items.model()->value(r, QStringLiteral("osszeg")).toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("3"), QStringLiteral("4")})) << "open year 2012";
    // Showing every year brings back all four items.
    items.hideOtherYears = false;
    ASSERT_TRUE(items.refresh(false).ok());
    EXPECT_EQ(items.model()->rowCount(), 4);

    // A new item starts on the first day of the current month, with szazalek 0 and no kind until a
    // service item is chosen.
    ASSERT_TRUE(items.beginInsert().ok());
    EXPECT_EQ(items.value(QStringLiteral("kezdete")).toDate(), QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    EXPECT_EQ(items.value(QStringLiteral("szazalek")).toDouble(), 0.0);
    EXPECT_EQ(items.text(QStringLiteral("tipus")), QString());
    // setSzolgtetel copies the service item's kind and unit into the new item.
    ASSERT_TRUE(items.setSzolgtetel(2));
    EXPECT_EQ(items.text(QStringLiteral("tipus")), QStringLiteral("1")) << "the service item's kind";
    EXPECT_EQ(items.text(QStringLiteral("mee")), QStringLiteral("%"));
    items.setValue(QStringLiteral("mennyiseg"), QStringLiteral("2"));
    // The unit price is typed with a decimal comma. The amount is 2 × 1500.5 = 3001.
    items.setValue(QStringLiteral("egysegar"), QStringLiteral("1500,5"));
    ASSERT_TRUE(items.post().ok);
    EXPECT_EQ(scalar(QStringLiteral("select osszeg || '/' || tipus || '/' || szerzodeskod from szerzodestetel where szolgtetelkod = 2")),
              QStringLiteral("3001/1/9"));
    // 3001 + 27 % VAT (810.27) = 3001 + 810
    EXPECT_EQ(items.value(QStringLiteral("brutto")).toLongLong(), 3811);
    EXPECT_TRUE(logLines().isEmpty()) << "items are not logged";
}
