/*
 * Runs statements and turns their failures into Status values that carry the driver's code plus
 * the table and constraint libpq reports. exec binds values in list order, execNamed binds every
 * placeholder it finds in the text, and value() builds on exec. The other helpers ask libpq or the
 * server about collation, transaction and connection state. ScopedSetting reads its settings,
 * changes them with set_config and writes the values it read back when it is destroyed.
 */
#include "db/query.h"
#include "db/pghandle.h"
#include <QRegularExpression>
#include <QSqlError>
#include <libpq-fe.h>

namespace tovrin::db {

namespace {

QString messageOf(const QSqlError &e)
{
    const QString text = e.text().trimmed();
    // An empty driver text falls back to a fixed message, so a failure never carries an empty one.
    return text.isEmpty() ? QStringLiteral("Adatbázis hiba.") : text;
}

} // namespace

Status failureOf(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    QString table, constraint;
    // Only a QPSQL query has a libpq result; without one, table and constraint stay empty.
    if (const PGresult *r = pgResult(q)) {
        if (const char *t = PQresultErrorField(r, PG_DIAG_TABLE_NAME))
            table = QString::fromUtf8(t);
        if (const char *c = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME))
            constraint = QString::fromUtf8(c);
    }
    return Status::failure(messageOf(e), e.nativeErrorCode(), table, constraint);
}

Status failureOf(const QSqlDatabase &db)
{
    const QSqlError e = db.lastError();
    return Status::failure(messageOf(e), e.nativeErrorCode());
}

void bindNamed(QSqlQuery &q, const QString &sql, const QVariantMap &params)
{
    // The lookbehind keeps the second colon of a cast from starting a name: in "a = :id and
    // b::text" only :id is bound, and a name used twice is bound twice with the same value.
    static const QRegularExpression placeholder(QStringLiteral("(?<!:):([A-Za-z_][A-Za-z0-9_]*)"));
    auto it = placeholder.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        q.bindValue(QLatin1Char(':') + name, params.value(name));
    }
}

Status exec(QSqlQuery &q, const QString &sql, const QVariantList &params, Rows rows)
{
    q.setForwardOnly(rows == Rows::ForwardOnly);
    // Without values there is nothing to bind: the statement runs as it is, in one round trip
    // (the driver prepares through SQL's PREPARE, which takes no cursor, TRUNCATE or DDL).
    if (params.isEmpty())
        return q.exec(sql) ? Status::success() : failureOf(q);
    if (!q.prepare(sql))
        return failureOf(q);
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        return failureOf(q);
    return Status::success();
}

Status execNamed(QSqlQuery &q, const QString &sql, const QVariantMap &params, Rows rows)
{
    q.setForwardOnly(rows == Rows::ForwardOnly);
    if (!q.prepare(sql))
        return failureOf(q);
    bindNamed(q, sql, params);
    if (!q.exec())
        return failureOf(q);
    return Status::success();
}

Result<QVariant> value(QSqlDatabase db, const QString &sql, const QVariantList &params, const QVariant &none)
{
    QSqlQuery q(db);
    if (Status s = exec(q, sql, params); !s)
        return Result<QVariant>(s);
    // A failed statement comes back as its Status, and an empty result gives none, e.g. false for
    // ordersByCodePoint.
    return q.next() ? q.value(0) : none;
}

bool ordersByCodePoint(QSqlDatabase db)
{
    // datlocprovider is read through jsonb so that a server without the column (before
    // PostgreSQL 15, always the C library) answers too; 'i' (ICU) orders by its own rules.
    const auto r = value(db, QStringLiteral("SELECT coalesce(to_jsonb(d)->>'datlocprovider', 'c') = 'c'"
                                            "   AND datcollate IN ('C', 'POSIX', 'C.UTF-8', 'C.utf8')"
                                            "  FROM pg_database d WHERE datname = current_database()"),
                         {}, false);
    return r.ok() && r.value().toBool();
}

bool inTransaction(const QSqlDatabase &db)
{
    PGconn *c = pgConnection(db);
    if (!c)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(c);
    // INERROR (a failed transaction still waiting for its end) and ACTIVE (a command running)
    // count as open; IDLE and UNKNOWN do not.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool connectionLost(const QSqlDatabase &db)
{
    PGconn *c = pgConnection(db);
    // A database without a libpq handle also reads as lost.
    return !c || PQstatus(c) == CONNECTION_BAD;
}

QString keyArray(const QList<int> &keys)
{
    QString s;
    // An empty list gives "{}", an empty array; keys 5 and -7 give "{5,-7}".
    s.reserve(keys.size() * 8 + 2);
    s += QLatin1Char('{');
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QString::number(keys[i]);
    }
    s += QLatin1Char('}');
    return s;
}

namespace {

// "select set_config(?, ?, false), ..." for n settings: one statement each way.
QString setConfigs(qsizetype n)
{
    QStringList calls;
    for (qsizetype i = 0; i < n; ++i)
        calls << QStringLiteral("set_config(?, ?, false)");
    return QStringLiteral("select ") + calls.join(QStringLiteral(", "));
}

} // namespace

ScopedSetting::ScopedSetting(QSqlDatabase db, const QList<QPair<QString, QString>> &settings) : m_db(std::move(db))
{
    // Session-wide (not SET LOCAL), so that they hold outside a transaction too; the destructor
    // puts the earlier values back.
    QStringList reads;
    // sets puts each name next to its value, matching the two placeholders of each set_config
    // call.
    QVariantList names, sets;
    for (const auto &[name, value] : settings) {
        reads << QStringLiteral("current_setting(?)");
        names << name;
        sets << name << value;
    }
    QSqlQuery q(m_db);
    // With no settings or a failed read nothing is changed and m_previous stays empty, so the
    // destructor does nothing.
    if (settings.isEmpty() || !db::exec(q, QStringLiteral("select ") + reads.join(QStringLiteral(", ")), names) || !q.next())
        return;
    QList<QPair<QString, QString>> previous;
    for (int i = 0; i < settings.size(); ++i)
        previous << qMakePair(settings[i].first, q.value(i).toString());
    // Releases the read's result before q runs the next statement.
    q.finish();
    // The earlier values are kept only when the change succeeded, so a failed change is never
    // undone.
    if (db::exec(q, setConfigs(settings.size()), sets))
        m_previous = previous;
}

ScopedSetting::~ScopedSetting()
{
    if (m_previous.isEmpty())
        return;
    QVariantList sets;
    for (const auto &[name, value] : m_previous)
        sets << name << value;
    // A destructor cannot report a failure, so the Status of the restore is dropped.
    QSqlQuery q(m_db);
    (void)db::exec(q, setConfigs(m_previous.size()), sets);
}

} // namespace tovrin::db
