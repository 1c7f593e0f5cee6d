// Properties: the in-hand filter, the street columns and their order, the preset lookup and
// the clear-filters rule, and the refused store without a street.
#include "masterdata_fixture.h"
#include "masterdata/contractstrip.h"
#include "masterdata/ingatlanbrowse.h"

using namespace tovrin;

TEST(IngatlanSzoba, RoomsText)
{
    // Whole rooms alone give "N szoba"; a nonzero half-room count appends " + M félszoba".
    EXPECT_EQ(IngatlanBrowse::SzobaTeljes(2, 0), QStringLiteral("2 szoba"));
    EXPECT_EQ(IngatlanBrowse::SzobaTeljes(2, 1), QStringLiteral("2 + 1 félszoba"));
    // Null counts print as empty text, leaving only the leading space and the word.
    EXPECT_EQ(IngatlanBrowse::SzobaTeljes(QVariant(), QVariant()), QStringLiteral(" szoba"));
}

class IngatlanBrowseTest : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Three streets in three settlements and three properties; only property 2 (Béke tér,
        // Kecskemét) is sold, on 2012-03-01.
        exec(QStringLiteral("insert into utcakod (kod, t_nev, t_iszam, telepules) values "
                            "(1, 'Alma utca', '1011', 'Budapest'), (2, 'Béke tér', '6000', 'Kecskemét'), (3, 'Cser köz', '2000', 'Szentendre')"));
        exec(QStringLiteral("insert into komforttorzs (kod, komfort) values (1, 'Összkomfortos'), (2, 'Komfort nélküli')"));
        exec(QStringLiteral("insert into ingatlan (kod, utcakod, hazszam, lepcsohaz, emelet, lakas, hrsz, komfortkod, ertekesitve) values "
                            "(1, 1, '12', '', '', '', '', 1, null), (2, 2, '3', 'A', '1', '2', '111', 2, '2012-03-01'),"
                            " (3, 3, '5', '', '', '', '', 1, null)"));
        // Moving the sequence to 3 makes the next generated kod 4, so rows the browse inserts do
        // not collide with the explicit kods 1 to 3.
        exec(QStringLiteral("select setval(pg_get_serial_sequence('ingatlan', 'kod'), 3)"));
        browse = std::make_unique<IngatlanBrowse>(*data);
        browse->prepareShow();
        ASSERT_TRUE(browse->open().ok());
    }
    void TearDown() override
    {
        // The browse is released first, before the base class tears down the data it was opened
        // on.
        browse.reset();
        MasterDataTest::TearDown();
    }
    QStringList column(const char *field)
    {
        // Reads one field from every model row, in the current sort order, as text.
        QStringList out;
        for (int r = 0; r < browse->model()->rowCount(); ++r)
            out << browse->model()->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    std::unique_ptr<IngatlanBrowse> browse;
};

TEST_F(IngatlanBrowseTest, InHandDateAndStreetOrder)
{
    // Opens by settlement; the in-hand filter is on with today - 180 days (the sold one is out).
    EXPECT_EQ(browse->SortField, QStringLiteral("telepules"));
    // Kecskemét is missing because its property was sold in 2012, long before today minus 180
    // days.
    EXPECT_EQ(column("telepules"), (QStringList{QStringLiteral("Budapest"), QStringLiteral("Szentendre")}));

    struct Case { QDate date; bool listed; };
    // The sold row stays listed while aktivDatum is on or before its sale date, 2012-03-01, and
    // drops out from 2012-03-02; rows with no sale date are listed every time.
    for (const Case &c : {Case{{2012, 2, 28}, true}, Case{{2012, 3, 1}, true}, Case{{2012, 3, 2}, false}}) {
        browse->aktivDatum = c.date;
        ASSERT_TRUE(browse->refresh(true).ok());
        EXPECT_EQ(column("utca").contains(QStringLiteral("Béke tér")), c.listed) << c.date.toString().toStdString();
        EXPECT_EQ(browse->model()->rowCount(), c.listed ? 3 : 2) << "unsold properties always listed";
    }

    browse->aktivOnly = false;
    // With the in-hand filter off all three rows show; the first click on utca sorts ascending,
    // the second flips it to descending.
    ASSERT_TRUE(browse->titleClick(QStringLiteral("utca")).ok());
    EXPECT_EQ(column("utca"), (QStringList{QStringLiteral("Alma utca"), QStringLiteral("Béke tér"), QStringLiteral("Cser köz")}));
    ASSERT_TRUE(browse->titleClick(QStringLiteral("utca")).ok());
    EXPECT_EQ(column("utca"), (QStringList{QStringLiteral("Cser köz"), QStringLiteral("Béke tér"), QStringLiteral("Alma utca")}));
    // The joined columns komfort_nev and irsz follow the same row order: Cser köz, Béke tér, Alma
    // utca.
    EXPECT_EQ(column("komfort_nev"), (QStringList{QStringLiteral("Összkomfortos"), QStringLiteral("Komfort nélküli"), QStringLiteral("Összkomfortos")}));
    EXPECT_EQ(column("irsz"), (QStringList{QStringLiteral("2000"), QStringLiteral("6000"), QStringLiteral("1011")}));

    browse->setKomfortFilter(2);
    EXPECT_TRUE(browse->filterActive());
    // The list is reloaded so the comfort filter applies; only comfort grade 2, Béke tér, is left.
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(column("utca"), QStringList{QStringLiteral("Béke tér")});
    EXPECT_EQ(browse->printFilterText(), QStringLiteral("  *  komfort: Komfort nélküli"));
    browse->aktivOnly = true;
    browse->aktivDatum = QDate(2024, 6, 30);
    // Each active filter part is prefixed with "  *  "; the in-hand part appears only while
    // aktivOnly is true, with the date as yyyy.MM.dd. and a trailing dot.
    EXPECT_EQ(browse->printFilterText(), QStringLiteral("  *  komfort: Komfort nélküli  *  Csak aktív szerződéssel: 2024.06.30."));
    browse->aktivOnly = false;
}

TEST_F(IngatlanBrowseTest, PresetLookupAndClearingKeepsOtherBoxes)
{
    // The browse is closed first so that the select mode, preset and filter boxes set next are
    // used by prepareShow and open.
    browse->close();
    browse->SelectMode = true;
    browse->PresetKod = 2;
    browse->setFilterText(QStringLiteral("hazszam"), QStringLiteral("1"));
    browse->setFilterText(QStringLiteral("telepules"), QStringLiteral("Bud"));
    browse->prepareShow();
    ASSERT_TRUE(browse->open().ok());
    // In select mode with a preset, the in-hand filter is switched off.
    EXPECT_FALSE(browse->aktivOnly);
    // Preset 2 has house number 3 in Kecskemét, so the boxes "1" and "Bud" still exclude it: the
    // preset does not override the boxes.
    EXPECT_EQ(browse->model()->rowCount(), 0) << "the preset row does not match the kept boxes";

    browse->setFilterText(QStringLiteral("hazszam"), QString());
    ASSERT_TRUE(browse->refresh(true).ok());
    // With only the settlement box left, "Bud" still shuts out property 2.
    EXPECT_EQ(browse->model()->rowCount(), 0);
    browse->setFilterText(QStringLiteral("hazszam"), QStringLiteral("3"));
    // clearFilters drops the preset and empties the settlement box, but the house-number box typed
    // just before keeps its "3".
    browse->clearFilters();
    EXPECT_EQ(browse->PresetKod, 0);
    EXPECT_EQ(browse->filterText(QStringLiteral("telepules")), QString());
    EXPECT_EQ(browse->filterText(QStringLiteral("hazszam")), QStringLiteral("3"));
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(column("utca"), QStringList{QStringLiteral("Béke tér")});

    browse->setFilterText(QStringLiteral("hazszam"), QString());
    browse->PresetKod = 2;
    ASSERT_TRUE(browse->refresh(true).ok());
    // With no boxes set, the preset alone narrows the list to kod 2, and presetRestricted reports
    // it.
    EXPECT_EQ(column("kod"), QStringList{QStringLiteral("2")});
    EXPECT_TRUE(browse->presetRestricted());
}

TEST_F(IngatlanBrowseTest, StoreNeedsAStreetAndLogsStreetAndNumber)
{
    ASSERT_TRUE(browse->beginInsert().ok());
    EXPECT_EQ(browse->text(QStringLiteral("lepcsohaz")), QString());
    // On insert, text fields start as empty strings rather than null.
    EXPECT_FALSE(browse->value(QStringLiteral("lepcsohaz")).isNull()) << "empty text, not null";
    browse->setValue(QStringLiteral("hazszam"), QStringLiteral("7"));
    // The area is typed with a decimal comma; the check below shows it stored as 54.5.
    browse->setValue(QStringLiteral("negyzetmeter"), QStringLiteral("54,5"));
    PostOutcome refused = browse->post();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.text, QStringLiteral("A utca név mező nem maradhat üresen!"));
    // The refusal names the street field, and focusField points at utcakod so the form can put the
    // cursor there.
    EXPECT_EQ(refused.focusField, QStringLiteral("utcakod"));

    ASSERT_TRUE(browse->setStreet(2));
    // setStreet looks up street 2 and fills both the street name and the postal code from it.
    EXPECT_EQ(browse->text(QStringLiteral("utca")), QStringLiteral("Béke tér"));
    EXPECT_EQ(browse->text(QStringLiteral("irsz")), QStringLiteral("6000"));
    ASSERT_TRUE(browse->setKomfort(1));
    ASSERT_TRUE(browse->post().ok);
    EXPECT_EQ(scalar(QStringLiteral("select utcakod || '/' || negyzetmeter || '/' || komfortkod || '/' || lakas || '|' from ingatlan where hazszam = '7'")),
              QStringLiteral("2/54.5/1/|"));
    // The log line carries the street name and the house number.
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("INGATLAN TÖRZS|Új tétel rögzítve: Béke tér; 7")});

    // Both contracts of property 1 are inserted newest first.
    exec(QStringLiteral("insert into szerzodes (ingatlankod, fizeto_neve, jogviszony_kezdete) values (1, 'Második', '2011-01-01'), (1, 'Első', '2009-01-01')"));
    auto strip = PropertyContracts(*data, 1);
    ASSERT_TRUE(strip.ok());
    ASSERT_EQ(strip.value().size(), 2);
    // PropertyContracts lists them by start date, earliest first, headed by fizeto_neve.
    EXPECT_EQ(strip.value()[0].heading, QStringLiteral("Első"));
}
