/*
 * Gives each database test a PostgreSQL database of its own, cloned from a shared template.
 * ensureTemplate builds the template at most once per process under an advisory lock, runs the
 * migrations on it and stamps their fingerprint into the database comment. A later run compares
 * that stamp and rebuilds the template when it differs. DbTest::SetUp copies the template under a
 * random name and opens a connection; TearDown closes the connection and drops the copy.
 * Statements on the server go through withAdmin, a short-lived connection to the postgres
 * database.
 */
#include "db_fixture.h"
#include "db/connection.h"
#include "db/migrator.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace tovrin::test {

namespace {
// One template name for every test binary that uses the same server, which is why building it
// needs the lock.
const QString kTemplate = QStringLiteral("tovrin_test_template");

// An unset or empty variable both give the fallback.
QString env(const char *name, const char *fallback = "")
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

// Runs fn on a short-lived connection to the server's maintenance database.
template <typename Fn>
void withAdmin(Fn fn)
{
    // A unique connection name keeps nested or repeated admin connections apart in Qt's connection
    // registry.
    const QString name = uniqueConnectionName(QStringLiteral("test_admin"));
    {
        auto db = openConnection(serverSettings(QStringLiteral("postgres")), name, Isolation::ReadCommitted);
        ASSERT_TRUE(db.ok()) << "No test server: run the tests through ./test.sh ("
                             << db.error().toStdString() << ")";
        // The inner block ends the handle's life before closeConnection runs, so no handle to the
        // connection is left in use.
        fn(db.value());
    }
    closeConnection(name);
}

// An ASSERT here only returns from run; callers find out through HasFatalFailure.
void run(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Fingerprint of the migrations this binary carries; the template database records it in
// its comment, so an edited migration rebuilds the template.
QString schemaFingerprint()
{
    // SHA-1 over each migration's SQL in order, so any edit, addition or reordering changes the
    // fingerprint. The Migrator is built on a default QSqlDatabase and only asked for its list.
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const Migration &m : Migrator(QSqlDatabase()).available())
        h.addData(m.sql.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// The template is made once per server; an advisory lock keeps parallel test binaries
// from building it twice. It is rebuilt when its schema is behind the migrations.
void ensureTemplate()
{
    // Cached per process; it is set only when no fatal failure happened, so a failed build is
    // tried again by the next test.
    static bool ready = false;
    if (ready)
        return;
    withAdmin([](QSqlDatabase &admin) {
        // The lock covers the check, the drop and the build, so a second binary waits and then
        // finds the finished template with the matching comment.
        run(admin, QStringLiteral("SELECT pg_advisory_lock(74210002)"));
        QSqlQuery q(admin);
        q.prepare(QStringLiteral("SELECT coalesce(shobj_description(oid, 'pg_database'), '') "
                                 "FROM pg_database WHERE datname = ?"));
        q.addBindValue(kTemplate);
        ASSERT_TRUE(q.exec());
        const QString fingerprint = schemaFingerprint();
        bool exists = q.next();
        // A template from other migrations is dropped with FORCE, even while other sessions are
        // connected to it, and made again.
        if (exists && q.value(0).toString() != fingerprint) {
            run(admin, QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(kTemplate));
            exists = false;
        }
        if (!exists) {
            run(admin, QStringLiteral("CREATE DATABASE \"%1\"").arg(kTemplate));
            const QString name = uniqueConnectionName(QStringLiteral("test_tpl"));
            // Declared outside the block so the result outlives the template connection, which
            // must be closed before the template can be copied.
            Result<int> applied = 0;
            {
                auto t = openConnection(serverSettings(kTemplate), name, Isolation::ReadCommitted);
                ASSERT_TRUE(t.ok()) << t.error().toStdString();
                applied = Migrator(t.value()).migrate();
            }
            closeConnection(name);
            ASSERT_TRUE(applied.ok()) << applied.error().toStdString();
            // The fingerprint is hex, safe to place in the statement.
            run(admin, QStringLiteral("COMMENT ON DATABASE \"%1\" IS '%2'").arg(kTemplate, fingerprint));
        }
        run(admin, QStringLiteral("SELECT pg_advisory_unlock(74210002)"));
    });
    ready = !::testing::Test::HasFatalFailure();
}
} // namespace

DbSettings serverSettings(const QString &database)
{
    DbSettings s;
    s.host = env("TOVRIN_TEST_PGHOST", "127.0.0.1");
    s.port = env("TOVRIN_TEST_PGPORT", "5432").toInt();
    s.user = env("TOVRIN_TEST_PGUSER", "postgres");
    s.database = database;
    return s;
}

QString createEmptyDatabase(const QString &prefix)
{
    // The prefix, an underscore and the first 12 hex digits of a random UUID make clashes between
    // parallel runs unlikely.
    const QString name = prefix + QLatin1Char('_')
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    withAdmin([&](QSqlDatabase &admin) { run(admin, QStringLiteral("CREATE DATABASE \"%1\"").arg(name)); });
    return name;
}

void dropDatabase(const QString &name)
{
    withAdmin([&](QSqlDatabase &admin) {
        // IF EXISTS makes dropping an already missing database no error; FORCE ends sessions still
        // connected to it.
        run(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
    });
}

void DbTest::SetUp()
{
    ensureTemplate();
    ASSERT_FALSE(HasFatalFailure());
    // "t_" plus 16 hex digits, one database per test.
    m_dbName = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    withAdmin([&](QSqlDatabase &admin) {
        // CREATE DATABASE ... TEMPLATE fails while anybody is connected to the template.
        run(admin, QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(m_dbName, kTemplate));
    });
    ASSERT_FALSE(HasFatalFailure());
    m_connName = uniqueConnectionName(QStringLiteral("test_main"));
    auto c = openConnection(settings(), m_connName, Isolation::ReadCommitted);
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
}

void DbTest::TearDown()
{
    // The names stay empty when SetUp stopped early, so TearDown only undoes what was made.
    if (!m_connName.isEmpty())
        closeConnection(m_connName);
    if (!m_dbName.isEmpty())
        dropDatabase(m_dbName);
}

// false: the registered connection is returned without being opened again.
QSqlDatabase DbTest::db() const { return QSqlDatabase::database(m_connName, false); }

void DbTest::exec(const QString &sql)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

QString DbTest::scalar(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    // No row gives an empty string, which a NULL value also gives.
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace tovrin::test
