#include "db_fixture.h"
#include "db/query.h"
#include "db/transaction.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

class Transaction : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("create table t (n integer primary key)"));
    }
    Status insert(ScopedTransaction &tx, int n)
    {
        return db::exec(tx.query(), QStringLiteral("insert into t (n) values (?)"), {n});
    }
    QString rows() { return scalar(QStringLiteral("select coalesce(string_agg(n::text, ',' order by n), '') from t")); }
};

// A service that opens its own transaction inside its caller's must not commit the caller's
// work with its own commit, and its rollback undoes only its own rows.
TEST_F(Transaction, InnerOneIsASavepointOfTheCaller)
{
    struct Case { bool innerCommits; bool outerCommits; const char *rows; };
    const Case cases[] = {
        {true, false, ""},      // the caller gives up: the inner commit kept nothing
        {true, true, "1,2"},
        {false, true, "1"},     // the inner work alone is undone
        {false, false, ""},
    };
    for (const Case &c : cases) {
        exec(QStringLiteral("delete from t"));
        {
            ScopedTransaction outer(db());
            ASSERT_TRUE(outer.active());
            EXPECT_FALSE(outer.nested());
            ASSERT_TRUE(insert(outer, 1).ok());
            {
                ScopedTransaction inner(db());
                ASSERT_TRUE(inner.active()) << inner.startError().toStdString();
                EXPECT_TRUE(inner.nested());
                ASSERT_TRUE(insert(inner, 2).ok());
                if (c.innerCommits) {
                    ASSERT_TRUE(inner.commit().ok());
                }
            }
            EXPECT_TRUE(db::inTransaction(db()));   // the caller's transaction is still open
            if (c.outerCommits) {
                ASSERT_TRUE(outer.commit().ok());
            }
        }
        EXPECT_FALSE(db::inTransaction(db()));
        EXPECT_EQ(rows(), QString::fromLatin1(c.rows)) << c.innerCommits << c.outerCommits;
    }
}

// A failed statement inside the inner part leaves the caller able to go on and commit.
TEST_F(Transaction, FailureInsideTheInnerPartLeavesTheCallerUsable)
{
    ScopedTransaction outer(db());
    ASSERT_TRUE(insert(outer, 1).ok());
    {
        ScopedTransaction inner(db());
        const Status clash = insert(inner, 1);
        ASSERT_FALSE(clash.ok());
        EXPECT_TRUE(clash.is(sqlstate::UniqueViolation));
        EXPECT_EQ(clash.table(), QStringLiteral("t"));
        EXPECT_FALSE(inner.commit().ok());   // nothing of it can be kept
    }
    ASSERT_TRUE(insert(outer, 3).ok());
    ASSERT_TRUE(outer.commit().ok());
    EXPECT_EQ(rows(), QStringLiteral("1,3"));
}

TEST_F(Transaction, RollsBackUnlessCommitted)
{
    {
        ScopedTransaction tx(db());
        ASSERT_TRUE(insert(tx, 5).ok());
    }
    EXPECT_EQ(rows(), QString());
    EXPECT_FALSE(db::inTransaction(db()));
}

// A setting changed for a scope is put back as it was, also after a failed statement and when
// the scope ends inside a transaction the caller goes on with.
TEST_F(Transaction, ScopedSettingIsPutBackAsItWas)
{
    exec(QStringLiteral("set enable_nestloop = off"));
    exec(QStringLiteral("set enable_hashjoin = on"));
    {
        const db::ScopedSetting s(db(), {{QStringLiteral("enable_hashjoin"), QStringLiteral("off")},
                                         {QStringLiteral("enable_nestloop"), QStringLiteral("on")}});
        EXPECT_EQ(scalar(QStringLiteral("show enable_hashjoin")), QStringLiteral("off"));
        EXPECT_EQ(scalar(QStringLiteral("show enable_nestloop")), QStringLiteral("on"));
        QSqlQuery failing(db());
        EXPECT_FALSE(failing.exec(QStringLiteral("select * from no_such_table")));
    }
    EXPECT_EQ(scalar(QStringLiteral("show enable_hashjoin")), QStringLiteral("on"));
    EXPECT_EQ(scalar(QStringLiteral("show enable_nestloop")), QStringLiteral("off"));

    ASSERT_TRUE(db().transaction());
    {
        const db::ScopedSetting s(db(), {{QStringLiteral("enable_nestloop"), QStringLiteral("on")}});
        EXPECT_EQ(scalar(QStringLiteral("show enable_nestloop")), QStringLiteral("on"));
    }
    EXPECT_EQ(scalar(QStringLiteral("show enable_nestloop")), QStringLiteral("off"));
    ASSERT_TRUE(db().commit());
    EXPECT_EQ(scalar(QStringLiteral("show enable_nestloop")), QStringLiteral("off"));
}
