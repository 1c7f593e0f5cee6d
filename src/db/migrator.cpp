/*
 * Finds numbered SQL files in a directory, compares them with the versions a PostgreSQL database
 * has recorded, and applies each missing one. available() reads and sorts the files.
 * currentVersion() and checkCompatible() read the recorded versions and refuse a database that is
 * ahead of the newest file. migrate() runs that check, creates the version table if needed, then
 * applies each unrecorded step in its own transaction under an advisory lock, recording it in that
 * same transaction. A failing step is rolled back and ends the run; earlier steps stay committed.
 */
#include "db/migrator.h"
#include "db/query.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace tovrin {

namespace {
const char *kVersionTable =
    "CREATE TABLE IF NOT EXISTS _schema_version ("
    " version integer PRIMARY KEY,"
    " name text NOT NULL,"
    " applied_at timestamptz NOT NULL DEFAULT now())";
}

Migrator::Migrator(QSqlDatabase db, QString directory) : m_db(std::move(db)), m_dir(std::move(directory)) {}

QList<Migration> Migrator::available() const
{
    // Only names like "0007_add_index.sql" match, giving version 7 and name "add_index". Files
    // that do not match or cannot be opened are skipped without an error.
    static const QRegularExpression re(QStringLiteral("^(\\d+)_(.+)\\.sql$"));
    QList<Migration> list;
    // QDir::Name sorts as text, so "10_a.sql" would come before "9_b.sql". The numeric sort below
    // restores the version order.
    const QStringList files = QDir(m_dir).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const auto m = re.match(file);
        if (!m.hasMatch())
            continue;
        QFile f(m_dir + QLatin1Char('/') + file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        list.append({m.captured(1).toInt(), m.captured(2), QString::fromUtf8(f.readAll())});
    }
    // Two files with the same number are both kept, and their relative order is not fixed. In
    // migrate() the second one is then skipped by the in-transaction check, because the first is
    // already recorded.
    std::sort(list.begin(), list.end(), [](const Migration &a, const Migration &b) { return a.version < b.version; });
    return list;
}

int Migrator::latestVersion() const
{
    const auto list = available();
    // Returns 0 when the directory holds no usable file.
    return list.isEmpty() ? 0 : list.last().version;
}

Result<int> Migrator::currentVersion() const
{
    QSqlQuery q(m_db);
    // to_regclass yields NULL for a missing table, so a database that never ran a migration
    // reports version 0 instead of failing.
    if (!q.exec(QStringLiteral("SELECT to_regclass('_schema_version') IS NOT NULL")) || !q.next())
        return Result<int>(db::failureOf(q));
    if (!q.value(0).toBool())
        return 0;
    if (!q.exec(QStringLiteral("SELECT coalesce(max(version), 0) FROM _schema_version")) || !q.next())
        return Result<int>(db::failureOf(q));
    return q.value(0).toInt();
}

Status Migrator::checkCompatible() const
{
    const auto cur = currentVersion();
    if (!cur)
        return cur.status();
    // Only a newer database is refused; an older one passes and is brought up to date by
    // migrate().
    if (cur.value() > latestVersion())
        return Status::failure(QStringLiteral(
            "Az adatbázis szerkezete (%1. verzió) újabb, mint amit ez a program ismer (%2. verzió). "
            "Kérem, frissítse a programot!").arg(cur.value()).arg(latestVersion()));
    return Status::success();
}

Result<int> Migrator::migrate()
{
    if (auto st = checkCompatible(); !st)
        return Result<int>::failure(st.error());
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('_schema_version') IS NOT NULL")) || !q.next())
        return Result<int>(db::failureOf(q));
    if (!q.value(0).toBool() && !q.exec(QString::fromLatin1(kVersionTable)))
        return Result<int>(db::failureOf(q));
    // Every step the database has not recorded is applied, in order, also one numbered below
    // the newest recorded (steps are numbered in ranges and may land out of order).
    QSet<int> recorded;
    if (!q.exec(QStringLiteral("SELECT version FROM _schema_version")))
        return Result<int>(db::failureOf(q));
    while (q.next())
        recorded.insert(q.value(0).toInt());
    int applied = 0;
    for (const Migration &m : available()) {
        if (recorded.contains(m.version))
            continue;
        if (!m_db.transaction())
            return Result<int>(db::failureOf(m_db));
        QSqlQuery step(m_db);
        QString err;   // the text of the statement that failed
        // Serialise concurrent upgrades from several workstations.
        bool ok = step.exec(QStringLiteral("SELECT pg_advisory_xact_lock(74210001)"));
        if (!ok)
            err = step.lastError().text();
        // The recorded set was read before the lock was taken. Repeating the check while the lock
        // is held catches a step that another workstation committed in between.
        QSqlQuery check(m_db);
        if (ok) {
            check.prepare(QStringLiteral("SELECT 1 FROM _schema_version WHERE version = ?"));
            check.addBindValue(m.version);
            ok = check.exec();
            if (!ok)
                err = check.lastError().text();
            else if (check.next()) {   // another workstation got here first
                m_db.commit();
                continue;
            }
        }
        // The step runs only after both the lock and the check succeeded, and err keeps the text
        // of whichever statement failed first.
        if (ok && !(ok = step.exec(m.sql)))
            err = step.lastError().text();
        if (ok) {
            QSqlQuery rec(m_db);
            rec.prepare(QStringLiteral("INSERT INTO _schema_version(version, name) VALUES (?, ?)"));
            rec.addBindValue(m.version);
            rec.addBindValue(m.name);
            if (!(ok = rec.exec()))
                err = rec.lastError().text();
        }
        if (!ok) {
            // Rolling back discards the step, its record and the transaction-scoped lock. The
            // message pads the version to four digits, for example "0012_name".
            m_db.rollback();
            return Result<int>::failure(QStringLiteral("A(z) %1_%2 séma lépés hibás: %3")
                                            .arg(m.version, 4, 10, QLatin1Char('0')).arg(m.name, err));
        }
        if (!m_db.commit())
            return Result<int>(db::failureOf(m_db));
        // Counts only steps this run committed; steps found already recorded under the lock are
        // not counted.
        ++applied;
    }
    return applied;
}

} // namespace tovrin
