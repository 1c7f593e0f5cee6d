// Paging of a browser while other workstations add and delete rows of its list.
#include "masterdata_fixture.h"
#include "browse/browsecontroller.h"
#include "streets.h"
#include <QSqlQuery>
#include <memory>

using namespace tovrin;

namespace {

using test::streets;

// The data module's fixture; its clerk's record limit is 50.
class Paging : public test::MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        browse = std::make_unique<BrowseController>(*data, streets());
        // 300 streets "Utca 001" .. "Utca 300": six pages.
        exec(QStringLiteral("insert into utcakod (t_nev) select 'Utca ' || lpad(i::text, 3, '0')"
                            " from generate_series(1, 300) i"));
        browse->prepareShow();
        ASSERT_TRUE(browse->open().ok());
    }
    void TearDown() override
    {
        browse.reset();
        MasterDataTest::TearDown();
    }
    // The names on the page shown, as one line (readable in a failure message).
    std::string shown() const
    {
        QStringList out;
        for (int r = 0; r < browse->model()->rowCount(); ++r)
            out << browse->model()->value(r, QStringLiteral("t_nev")).toString();
        return out.join(QStringLiteral(", ")).toStdString();
    }
    // What page n (1-based) holds now, read through this test's own connection.
    std::string pageNow(int n)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("select t_nev from utcakod order by t_nev, kod limit 50 offset :o"));
        q.bindValue(QStringLiteral(":o"), (n - 1) * 50);
        EXPECT_TRUE(q.exec());
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out.join(QStringLiteral(", ")).toStdString();
    }

    std::unique_ptr<BrowseController> browse;
};

// The clerk is on the last page; another workstation (the test's own connection) adds or
// deletes streets; the clerk then pages towards the front.
TEST_F(Paging, PagesReadFromTheEndFollowRowsOtherWorkstationsChanged)
{
    struct Case {
        const char *what;
        const char *change;
    } cases[] = {
        {"rows added in front", "insert into utcakod (t_nev) select 'Köz ' || i from generate_series(1, 10) i"},
        {"rows added at the end", "insert into utcakod (t_nev) select 'Zug ' || i from generate_series(1, 10) i"},
        {"rows deleted in front", "delete from utcakod where t_nev < 'Utca 011'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("delete from utcakod"));
        exec(QStringLiteral("insert into utcakod (t_nev) select 'Utca ' || lpad(i::text, 3, '0')"
                            " from generate_series(1, 300) i"));
        browse->prepareShow();
        ASSERT_TRUE(browse->open().ok());
        ASSERT_TRUE(browse->lastPage().ok());
        ASSERT_EQ(browse->page(), 6);

        exec(QString::fromUtf8(c.change));
        ASSERT_TRUE(browse->priorPage().ok());
        EXPECT_EQ(browse->page(), 5);
        EXPECT_EQ(shown(), pageNow(5));
        ASSERT_TRUE(browse->nextPage().ok());
        EXPECT_EQ(shown(), pageNow(6));
        ASSERT_TRUE(browse->lastPage().ok());
        const int pages = (scalar(QStringLiteral("select count(*) from utcakod")).toInt() + 49) / 50;
        EXPECT_EQ(browse->page(), pages);
        EXPECT_EQ(shown(), pageNow(pages));
        EXPECT_FALSE(browse->canNext());
    }
}

// Every row deleted behind the clerk's back except the first page: paging to the end shows
// what is left instead of an empty page.
TEST_F(Paging, APageBeyondTheEndShowsTheLastOne)
{
    ASSERT_TRUE(browse->lastPage().ok());
    ASSERT_TRUE(browse->priorPage().ok());
    ASSERT_EQ(browse->page(), 5);
    exec(QStringLiteral("delete from utcakod where t_nev > 'Utca 070'"));
    ASSERT_TRUE(browse->nextPage().ok());
    EXPECT_EQ(browse->page(), 2);
    EXPECT_EQ(shown(), pageNow(2));
    EXPECT_FALSE(browse->canNext());
}

// A reload that empties the list (another workstation deleted the rows, or the filters
// leave none) tells the window that no row is current any more.
TEST_F(Paging, AReloadThatEmptiesTheListLeavesNoRowCurrent)
{
    ASSERT_NE(browse->currentKod(), 0);
    int told = 0;
    QObject::connect(browse.get(), &BrowseController::currentChanged, [&told] { ++told; });
    exec(QStringLiteral("delete from utcakod"));
    ASSERT_TRUE(browse->refresh(true).ok());
    EXPECT_EQ(browse->model()->rowCount(), 0);
    EXPECT_EQ(browse->currentKod(), 0);
    EXPECT_GE(told, 1);
}

} // namespace
