#include "db/connection.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

namespace tovrin {

namespace {

QString levelName(Isolation isolation)
{
    switch (isolation) {
    case Isolation::ReadCommitted: return QStringLiteral("read committed");
    case Isolation::RepeatableRead: return QStringLiteral("repeatable read");
    case Isolation::Serializable: return QStringLiteral("serializable");
    }
    return QStringLiteral("read committed");
}

} // namespace

Result<QSqlDatabase> openConnection(const DbSettings &s, const QString &name, Isolation isolation)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    if (!s.password.isEmpty())
        db.setPassword(s.password);
    // Text goes both ways as UTF-8; the server converts for older clients.
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open()) {
        const QString err = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return Result<QSqlDatabase>::failure(err);
    }
    // The browsers' counts over large tables cross the JIT cost threshold, and compiling
    // costs far more than it saves for these short statements. Both settings for the session,
    // in one round trip.
    Status set;
    {
        QSqlQuery q(db);
        set = db::exec(q, QStringLiteral("select set_config('jit', 'off', false),"
                                         " set_config('default_transaction_isolation', ?, false)"),
                       {levelName(isolation)});
    }
    if (!set) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        return Result<QSqlDatabase>(set);
    }
    return db;
}

void closeConnection(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

DbSettings connectionSettings(const QSqlDatabase &db)
{
    return DbSettings{db.hostName(), db.port(), db.databaseName(), db.userName(), db.password()};
}

QString uniqueConnectionName(const QString &prefix)
{
    static std::atomic<int> counter{0};
    return prefix + QLatin1Char('_') + QString::number(++counter);
}

} // namespace tovrin
