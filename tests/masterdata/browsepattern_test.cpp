// The browser pattern's rules, on the streets browser.
#include "masterdata_fixture.h"
#include "browse/browsecontroller.h"
#include "masterdata/referencedefs.h"
#include <QSqlQuery>

using namespace tovrin;

namespace {

// Fixture that gives each test a BrowseController over the street definition, built on the
// fixture's data once the base set-up has succeeded.
class StreetBrowse : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // Stops here if the base set-up failed fatally, so no controller is built on a database
        // that was never prepared.
        ASSERT_FALSE(HasFatalFailure());
        browse = std::make_unique<BrowseController>(*data, UtcaDef());
    }
    void TearDown() override
    {
        // Releases the controller before the base tear-down runs, so the controller is gone before
        // anything the base tears down.
        browse.reset();
        MasterDataTest::TearDown();
    }
    // 120 streets "Utca 001" .. "Utca 120".
    void add120()
    {
        // Zero-padding makes text order match numeric order: i = 7 gives name 'Utca 007' and
        // postal code '1007', so sorting by name lists 001 to 120 in sequence.
        exec(QStringLiteral("insert into utcakod (t_nev, t_iszam, telepules) "
                            "select 'Utca ' || lpad(i::text, 3, '0'), '1' || lpad(i::text, 3, '0'), 'Budapest' "
                            "from generate_series(1, 120) i"));
    }
    void show()
    {
        // prepareShow and then open, as a fresh showing does; calling show() a second time is how
        // the tests check that a new showing resets limit and sort.
        browse->prepareShow();
        const Status s = browse->open();
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }
    QStringList names()
    {
        QStringList out;
        // Reads only the rows the model holds now, which is the loaded page, not every matching
        // row.
        for (int r = 0; r < browse->model()->rowCount(); ++r)
            out << browse->model()->value(r, QStringLiteral("t_nev")).toString();
        return out;
    }
    std::unique_ptr<BrowseController> browse;
};

// 120 rows in pages of 50 give 3 pages: 50, 50 and then 20 rows, Utca 101 to Utca 120.
TEST_F(StreetBrowse, PagesOf50AndTheLimitSwitch)
{
    add120();
    show();
    EXPECT_FALSE(browse->rowCountKnown()) << "opening a full page does not count";
    EXPECT_EQ(browse->RowCount(), 120);
    EXPECT_EQ(browse->pageCount(), 3);
    EXPECT_EQ(names().size(), 50);
    EXPECT_EQ(names().first(), QStringLiteral("Utca 001"));
    EXPECT_FALSE(browse->canPrior());
    EXPECT_TRUE(browse->canNext());
    EXPECT_EQ(browse->limitLabel(), QStringLiteral("max. 50 tétel!"));

    // The last page is read in descending order, yet names() still runs from 101 to 120, so the
    // rows are shown ascending.
    ASSERT_TRUE(browse->lastPage().ok());
    EXPECT_EQ(browse->page(), 3);
    EXPECT_EQ(names().size(), 20);
    EXPECT_EQ(names().first(), QStringLiteral("Utca 101"));
    EXPECT_EQ(names().last(), QStringLiteral("Utca 120"));
    EXPECT_TRUE(browse->lastExecuted().text().contains(QStringLiteral("order by utcakod.t_nev DESC")))
        << "the last page is read from the other end";
    EXPECT_FALSE(browse->canNext());
    EXPECT_TRUE(browse->canPrior());

    // Back from page 3 to page 2 gives rows 51 to 100.
    ASSERT_TRUE(browse->priorPage().ok());
    EXPECT_EQ(names().first(), QStringLiteral("Utca 051"));
    EXPECT_EQ(names().last(), QStringLiteral("Utca 100"));
    EXPECT_TRUE(browse->canNext());
    ASSERT_TRUE(browse->nextPage().ok());
    // nextPage on the last page still reports success and leaves the page number at 3.
    ASSERT_TRUE(browse->nextPage().ok());   // already the last page: stays
    EXPECT_EQ(browse->page(), 3);
    ASSERT_TRUE(browse->firstPage().ok());
    EXPECT_EQ(names().first(), QStringLiteral("Utca 001"));

    // Limit off: every row on one page, until the next showing.
    ASSERT_TRUE(browse->setLimitOff(true).ok());
    // With the limit off, all 120 rows sit on one page, so pageCount drops to 1.
    EXPECT_EQ(names().size(), 120);
    EXPECT_EQ(browse->limitLabel(), QStringLiteral("limit kikapcsolva."));
    EXPECT_EQ(browse->pageCount(), 1);
    // A new showing switches the limit back on and returns to 50 rows.
    show();
    EXPECT_FALSE(browse->limitOff());
    EXPECT_EQ(names().size(), 50);
}

// Sort rules: a click on the column already sorted flips the direction, and a click on another
// column keeps the current direction.
TEST_F(StreetBrowse, TitleClicksFlipOnlyOnTheSameColumn)
{
    exec(QStringLiteral("insert into utcakod (t_nev, t_iszam) values ('Alma utca', '3000'), ('Béke tér', '1000'), ('Cédrus köz', '2000')"));
    show();
    EXPECT_EQ(browse->SortField, QStringLiteral("t_nev"));
    EXPECT_EQ(browse->SortDir, kSortAscending);
    EXPECT_EQ(names().first(), QStringLiteral("Alma utca"));

    ASSERT_TRUE(browse->titleClick(QStringLiteral("t_nev")).ok());
    EXPECT_EQ(browse->SortDir, kSortDescending);
    EXPECT_EQ(names().first(), QStringLiteral("Cédrus köz"));

    ASSERT_TRUE(browse->titleClick(QStringLiteral("t_iszam")).ok());
    EXPECT_EQ(browse->SortField, QStringLiteral("t_iszam"));
    EXPECT_EQ(browse->SortDir, kSortDescending);
    // t_iszam descending is 3000, 2000, 1000, which gives Alma, Cédrus, Béke.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Alma utca"), QStringLiteral("Cédrus köz"), QStringLiteral("Béke tér")}));
    // The key column kod is appended in the same direction, which gives rows with equal values a
    // fixed order.
    EXPECT_TRUE(browse->lastStatement().text().contains(QStringLiteral("order by utcakod.t_iszam DESC, utcakod.kod DESC")));

    // The next showing starts ascending on the first column again.
    show();
    EXPECT_EQ(browse->SortField, QStringLiteral("t_nev"));
    EXPECT_EQ(browse->SortDir, kSortAscending);
}

// The four streets cover a quote in a name, an empty postal code, a NULL postal code and a percent
// sign.
TEST_F(StreetBrowse, FiltersAreBoundDataAndAnEmptyBoxPutsNoCondition)
{
    exec(QStringLiteral("insert into utcakod (t_nev, t_iszam) values "
                        "('O''Brien utca', '1111'), ('Kossuth utca', ''), ('Petőfi tér', NULL), ('100% utca', '2222')"));
    show();
    // The postal-code box is empty: a street without a postal code ('' or NULL) is listed.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("100% utca"), QStringLiteral("Kossuth utca"), QStringLiteral("O'Brien utca"),
                                    QStringLiteral("Petőfi tér")}));

    struct Case { QString box, text; QStringList expected; };
    // "%utca" matches the three names that contain "utca" anywhere, so % acts as a wildcard here
    // and not as a literal character; the injection text matches nothing, and the "t_kod" box with
    // "22" finds only the row whose t_iszam is '2222'.
    const Case cases[] = {
        {QStringLiteral("t_nev"), QStringLiteral("o'b"), {QStringLiteral("O'Brien utca")}},
        {QStringLiteral("t_nev"), QStringLiteral("kos"), {QStringLiteral("Kossuth utca")}},
        {QStringLiteral("t_nev"), QStringLiteral("%utca"), {QStringLiteral("100% utca"), QStringLiteral("Kossuth utca"), QStringLiteral("O'Brien utca")}},
        {QStringLiteral("t_nev"), QStringLiteral("x'); delete from utcakod; --"), {}},
        {QStringLiteral("t_kod"), QStringLiteral("22"), {QStringLiteral("100% utca")}},
    };
    for (const Case &c : cases) {
        // Filters are cleared before each case, so only that case's box is set.
        browse->clearFilters();
        browse->setFilterText(c.box, c.text);
        EXPECT_TRUE(browse->filterActive());
        const Status s = browse->refresh(true);
        ASSERT_TRUE(s.ok()) << c.text.toStdString() << ": " << s.error().toStdString();
        EXPECT_EQ(names(), c.expected) << c.text.toStdString();
        // The typed text must never appear in the statement, which shows it was passed as a bound
        // value.
        EXPECT_FALSE(browse->lastStatement().text().contains(c.text)) << "the text is bound, never written";
    }
    // Still four rows, so the injection case deleted nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod")), 4);
    browse->clearFilters();
    // A box holding only "%" matches everything, so it does not count as an active filter.
    browse->setFilterText(QStringLiteral("t_nev"), QStringLiteral("%"));
    EXPECT_FALSE(browse->filterActive());
}

TEST_F(StreetBrowse, LookupWithPresetShowsOneRowUntilFiltersAreCleared)
{
    add120();
    // The key is read back because the serial key of Utca 077 is not known in advance.
    const int kod = scalar(QStringLiteral("select kod from utcakod where t_nev = 'Utca 077'")).toInt();
    browse->SelectMode = true;
    browse->PresetKod = kod;
    show();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Utca 077")});
    EXPECT_TRUE(browse->presetRestricted());
    EXPECT_EQ(browse->currentKod(), kod);

    // Clearing the filters also zeroes PresetKod, so the refresh lists all 120 rows again in pages
    // of 50.
    browse->clearFilters();
    EXPECT_EQ(browse->PresetKod, 0);
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(browse->RowCount(), 120);
    EXPECT_EQ(names().size(), 50);
    EXPECT_FALSE(browse->presetRestricted());

    // After the choice, SelectedKod is the decimal string of the current row's key.
    browse->setCurrentRow(3);
    EXPECT_TRUE(browse->select());
    EXPECT_EQ(browse->SelectedKod, QString::number(browse->currentKod()));
    // close() ends lookup mode, after which select() refuses.
    browse->close();
    EXPECT_FALSE(browse->SelectMode);
    EXPECT_FALSE(browse->select()) << "outside lookup mode nothing is chosen";
}

TEST_F(StreetBrowse, InsertEditDeleteStampAndLog)
{
    show();
    // Delete from an empty list: nothing happens, nothing is logged.
    EXPECT_EQ(browse->deleteCurrent().kind, DeleteOutcome::Nothing);
    EXPECT_TRUE(logLines().isEmpty());

    ASSERT_TRUE(browse->beginInsert().ok());
    EXPECT_EQ(browse->state(), EditState::Insert);
    browse->setValue(QStringLiteral("t_iszam"), QStringLiteral("1051"));
    // Posting without a name is refused: the state stays Insert, nothing is stored, and focusField
    // names the empty field.
    PostOutcome refused = browse->post();
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message.caption, QStringLiteral("Tétel felviteli hiba"));
    EXPECT_EQ(refused.message.text, QStringLiteral("A utcanév mező nem maradhat üresen!"));
    EXPECT_EQ(refused.focusField, QStringLiteral("t_nev"));
    EXPECT_EQ(browse->state(), EditState::Insert);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod")), 0);

    browse->setValue(QStringLiteral("t_nev"), QStringLiteral("Nádor utca"));
    PostOutcome ok = browse->post();
    ASSERT_TRUE(ok.ok) << ok.message.text.toStdString();
    EXPECT_TRUE(ok.stored);
    EXPECT_EQ(browse->state(), EditState::Browse);
    EXPECT_EQ(browse->RowCount(), 1);
    const int kod = browse->currentKod();
    EXPECT_GT(kod, 0);
    // On insert the creator and today's date are stamped and the editor stays NULL; each
    // comparison is turned into the text 'true' by the concatenation.
    EXPECT_EQ(scalar(QStringLiteral("select c_userid || '/' || (c_date = current_date) || '/' || (e_userid is null) from utcakod")),
              QStringLiteral("clerk/true/true"));

    // Typing into a field starts editing the current row.
    EXPECT_TRUE(browse->setValue(QStringLiteral("telepules"), QStringLiteral("Budapest")));
    EXPECT_EQ(browse->state(), EditState::Edit);
    browse->cancel();
    EXPECT_EQ(browse->text(QStringLiteral("telepules")), QString());
    EXPECT_TRUE(browse->setValue(QStringLiteral("telepules"), QStringLiteral("Budapest")));
    ASSERT_TRUE(browse->post().ok);
    // Saving an edit stamps e_userid.
    EXPECT_EQ(scalar(QStringLiteral("select telepules || '/' || e_userid from utcakod")), QStringLiteral("Budapest/clerk"));
    EXPECT_EQ(browse->text(QStringLiteral("telepules")), QStringLiteral("Budapest"));

    // A street that a property uses cannot go.
    exec(QStringLiteral("insert into ingatlan (utcakod, hazszam) values (%1, '1')").arg(kod));
    DeleteOutcome refusedDelete = browse->deleteCurrent();
    EXPECT_EQ(refusedDelete.kind, DeleteOutcome::Refused);
    EXPECT_EQ(refusedDelete.message.caption, QStringLiteral("Törlés hiba"));
    EXPECT_TRUE(refusedDelete.message.text.startsWith(QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.\r\r(")));
    EXPECT_EQ(browse->model()->rowCount(), 1);

    exec(QStringLiteral("delete from ingatlan"));
    EXPECT_EQ(browse->deleteCurrent().kind, DeleteOutcome::Deleted);
    EXPECT_EQ(browse->model()->rowCount(), 0);
    EXPECT_EQ(browse->RowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from utcakod")), 0);

    // One log line for each stored change, in order: insert, modify, delete, each ending with the
    // name and the postal code.
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("ISZÁM|Új tétel rögzítve: Nádor utca; 1051"),
                                       QStringLiteral("ISZÁM|Módosítás rögzítve: Nádor utca; 1051"),
                                       QStringLiteral("PARTNER|Törölve: Nádor utca; 1051")}));
}

} // namespace
