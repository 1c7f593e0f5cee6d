/*
 * Tests TDMData::AddNewBizszam, which hands out eight-digit document numbers per series and
 * records them in szszb. Numbers count separately per series and continue after the highest one
 * taken. A number taken inside a transaction that rolls back is handed out again. Two connections
 * taking numbers at once get distinct numbers with no gaps.
 */
#include "db_fixture.h"
#include "two_connections.h"
#include "db/connection.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

class NumberRegister : public test::DbTest {};

TEST_F(NumberRegister, CountsPerSeriesAndSkipsTakenNumbers)
{
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000001"));
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("BIZ")).value(), QStringLiteral("00000001"));
    exec(QStringLiteral("insert into szszb (szszb_bizonylattipus, szszb_bizonylatszam) values ('SZL', '00000041')"));
    // A number entered by hand moves the SZL series on to 42, while BIZ carries on at 2.
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000042"));
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("BIZ")).value(), QStringLiteral("00000002"));
}

TEST_F(NumberRegister, RolledBackStoreGivesTheNumberBack)
{
    {
        // Left without commit, the transaction rolls back when the scope ends, and the next call
        // gets 00000001 again.
        ScopedTransaction tx(db());
        EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000001"));
        // no commit: the store failed
    }
    ScopedTransaction tx(db());
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000001"));
    ASSERT_TRUE(tx.commit().ok());
}

TEST_F(NumberRegister, TwoWorkstationsRacingGetDistinctConsecutiveNumbers)
{
    constexpr int kPerThread = 500;
    QList<QStringList> got(2);
    // Each worker runs on its own connection and returns an empty string on success or the first
    // error.
    const QStringList errors = test::RunOnOwnConnections(settings(), 2, [&](int i, QSqlDatabase db) -> QString {
        for (int n = 0; n < kPerThread; ++n) {
            ScopedTransaction tx(db);
            auto num = TDMData::AddNewBizszam(db, QStringLiteral("SZL"));
            if (!num)
                return num.error();
            // Every fifth store fails and rolls back: its number must come round again.
            if (n % 5 == 4)
                continue;
            if (auto st = tx.commit(); !st)
                return st.error();
            got[i] << num.value();
        }
        return QString();
    });
    ASSERT_TRUE(errors.join(QString()).isEmpty()) << test::WorkerErrors(errors);

    const QStringList all = got[0] + got[1];
    const QSet<QString> distinct(all.begin(), all.end());
    ASSERT_EQ(distinct.size(), all.size());
    // 2 · 500 tries, less every fifth rolled back: 800 committed numbers.
    ASSERT_EQ(all.size(), 2 * kPerThread * 4 / 5);
    // Every number from 1 to 800 is present, so the rolled-back numbers were reused and no gap
    // remains.
    for (int n = 1; n <= all.size(); ++n)
        EXPECT_TRUE(distinct.contains(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')))) << n;
    // szszb holds exactly one row per committed number.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")).toInt(), all.size());
}
