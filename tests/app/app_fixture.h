#pragma once
// A migrated database, a session whose program folder is a temporary folder, and a data
// module connected to the database.
#include "core/password.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "db_fixture.h"
#include <QTemporaryDir>
#include <memory>

namespace tovrin::test {

class AppTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_dir.isValid());
        session.programDir = m_dir.path() + QLatin1Char('/');
        session.config.NyitottEv = 2012;
        session.config.Database = QStringLiteral("Teszt_adatbazis");
        session.applyConfig();
        data = std::make_unique<TDMData>(session);
        ASSERT_TRUE(data->StartData(settings())) << data->lastError().toStdString();
    }
    void TearDown() override
    {
        data.reset();
        DbTest::TearDown();
    }

    // A user with a hashed password; superuser 1 for an administrator.
    void addUser(const QString &userId, const QString &password, int superuser = 0)
    {
        const auto hash = HashPassword(password);
        ASSERT_TRUE(hash.ok());
        exec(QStringLiteral("INSERT INTO munkat (munkat_nev, munkat_userid, munkat_passwd, munkat_superuser) "
                            "VALUES ('%1 neve', '%1', '%2', %3)")
                 .arg(userId, hash.value())
                 .arg(superuser));
    }

    QString programDir() const { return session.programDir; }

    Session session;
    std::unique_ptr<TDMData> data;

private:
    QTemporaryDir m_dir;
};

} // namespace tovrin::test
