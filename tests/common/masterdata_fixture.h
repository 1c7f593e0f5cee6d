#pragma once
// A migrated database with a connected data module and a logged-in clerk, for the browser
// tests.
#include "db_fixture.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include <memory>

namespace tovrin::test {

class MasterDataTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        session.userId = QStringLiteral("clerk");
        session.openYear = 2012;
        session.openYearStart = QDate(2012, 1, 1);
        session.dataRecLimit = 50;
        data = std::make_unique<TDMData>(session);
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
    }
    void TearDown() override
    {
        data.reset();
        DbTest::TearDown();
    }
    int count(const QString &sql) { return scalar(sql).toInt(); }
    // Change-log rows of an operation, oldest first, as "operation|description".
    QStringList logLines()
    {
        QStringList out;
        QSqlQuery q(db());
        q.exec(QStringLiteral("select muvelet, leiras from _masterlog order by kod"));
        while (q.next())
            out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return out;
    }

    Session session;
    std::unique_ptr<TDMData> data;
};

} // namespace tovrin::test
