#include "db_fixture.h"
#include "db/connection.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

using namespace tovrin;

class NumberRegister : public test::DbTest {};

TEST_F(NumberRegister, CountsPerSeriesAndSkipsTakenNumbers)
{
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000001"));
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("BIZ")).value(), QStringLiteral("00000001"));
    exec(QStringLiteral("insert into szszb (szszb_bizonylattipus, szszb_bizonylatszam) values ('SZL', '00000041')"));
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("SZL")).value(), QStringLiteral("00000042"));
    EXPECT_EQ(TDMData::AddNewBizszam(db(), QStringLiteral("BIZ")).value(), QStringLiteral("00000002"));
}

TEST_F(NumberRegister, RolledBackStoreGivesTheNumberBack)
{
    {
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
    QList<QString> errors(2);
    auto worker = [&](int i) {
        const QString name = uniqueConnectionName(QStringLiteral("race"));
        {
            auto c = openConnection(settings(), name);
            if (!c) { errors[i] = c.error(); return; }
            for (int n = 0; n < kPerThread; ++n) {
                ScopedTransaction tx(c.value());
                auto num = TDMData::AddNewBizszam(c.value(), QStringLiteral("SZL"));
                if (!num) { errors[i] = num.error(); return; }
                // Every fifth store fails and rolls back: its number must come round again.
                if (n % 5 == 4)
                    continue;
                if (auto st = tx.commit(); !st) { errors[i] = st.error(); return; }
                got[i] << num.value();
            }
        }
        closeConnection(name);
    };
    QThread *a = QThread::create(worker, 0);
    QThread *b = QThread::create(worker, 1);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();

    const QStringList all = got[0] + got[1];
    const QSet<QString> distinct(all.begin(), all.end());
    ASSERT_EQ(distinct.size(), all.size());
    ASSERT_EQ(all.size(), 2 * kPerThread * 4 / 5);
    for (int n = 1; n <= all.size(); ++n)
        EXPECT_TRUE(distinct.contains(QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')))) << n;
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from szszb")).toInt(), all.size());
}
