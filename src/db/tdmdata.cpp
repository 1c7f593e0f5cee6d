/*
 * Owns the three named connections of the data module and the query helpers built on them. All
 * connection names start with a per-instance prefix: StartData opens _main, _nonauto and _behind
 * under it, the accessors look them up by name, and disconnectAll closes them. The helpers run
 * bound statements on a given connection or on the main one. The browser helpers rewrite a
 * SqlStatement's lines: CountStatement for a row count, SetDataRecLimit for paging. The static
 * overloads take the session values as arguments, so they can be used without an instance.
 */
#include "db/tdmdata.h"
#include "core/workdir.h"
#include "db/connection.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace tovrin {

namespace {

} // namespace

TDMData::TDMData(Session &session)
    : m_session(session), m_prefix(uniqueConnectionName(QStringLiteral("dmdata")))
{
}

TDMData::~TDMData() { disconnectAll(); }

DbSettings TDMData::settingsFrom(const TMainTable &c)
{
    return DbSettings{c.Host, c.Port, c.Database, c.User, c.Password};
}

bool TDMData::StartData() { return StartData(settingsFrom(m_session.config)); }

bool TDMData::StartData(const DbSettings &settings)
{
    // Earlier connections are closed first, so a second StartData, for example with new settings,
    // starts clean and m_connected stays false until every connection is up.
    disconnectAll();
    m_lastError.clear();
    // The main connection reads committed data (the reference guards of the code tables
    // hold only there); the clock and the background writes run serializable.
    auto main = openConnection(settings, m_prefix + QStringLiteral("_main"), Isolation::ReadCommitted);
    if (!main) {
        m_lastError = main.error();
        return false;
    }
    // A failure on either serializable connection closes those already opened, main included, so
    // the module is not left half-connected.
    for (const QString &suffix : {QStringLiteral("_nonauto"), QStringLiteral("_behind")}) {
        auto c = openConnection(settings, m_prefix + suffix, Isolation::Serializable);
        if (!c) {
            m_lastError = c.error();
            disconnectAll();
            return false;
        }
    }
    m_connected = true;
    return true;
}

bool TDMData::connected() const { return m_connected; }

void TDMData::disconnectAll()
{
    for (const QString &suffix : {QStringLiteral("_main"), QStringLiteral("_nonauto"), QStringLiteral("_behind")})
        closeConnection(m_prefix + suffix);
    m_connected = false;
}

// The second argument false returns the registered connection as it is, without trying to open it.
QSqlDatabase TDMData::ZConnection() const { return QSqlDatabase::database(m_prefix + QStringLiteral("_main"), false); }
QSqlDatabase TDMData::ZConnection_nonAutoCommit() const { return QSqlDatabase::database(m_prefix + QStringLiteral("_nonauto"), false); }
QSqlDatabase TDMData::ZConnection_behind() const { return QSqlDatabase::database(m_prefix + QStringLiteral("_behind"), false); }

// ---------------------------------------------------------------- generic helpers

Result<QString> TDMData::GetSQLResult(const QString &sql, const QVariantList &params, QSqlDatabase db) const
{
    // pick replaces a default-constructed, invalid db with the main connection.
    QSqlQuery q(pick(db));
    if (Status s = db::exec(q, sql, params); !s)
        return Result<QString>(s);
    // No row and a NULL first column both come back as an empty string; only the first column of
    // the first row is read.
    return q.next() ? q.value(0).toString() : QString();
}

Result<QStringList> TDMData::GetSQLResultList(const QString &sql, const QVariantList &params, QSqlDatabase db) const
{
    QSqlQuery q(pick(db));
    if (Status s = db::exec(q, sql, params, db::Rows::ForwardOnly); !s)
        return Result<QStringList>(s);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

Result<QSqlQuery> TDMData::GetSQLResultTable(const QString &sql, const QVariantList &params, QSqlDatabase db) const
{
    QSqlQuery q(pick(db));
    if (Status s = db::exec(q, sql, params); !s)
        return Result<QSqlQuery>(s);
    return q;
}

Status TDMData::ExecSQL(const QString &sql, const QVariantList &params, QSqlDatabase db) const
{
    (void)SaveSqlCopy(QStringLiteral("ExecSQL.SQL"), sql);
    QSqlQuery q(pick(db));
    return db::exec(q, sql, params);
}

SqlStatement TDMData::CountStatement(const SqlStatement &query)
{
    // Works on a copy that keeps every parameter. Example: "select a, b", "  , c", "  from t", "
    // where x = :x", "  order by a", "  LIMIT :_reclimit" become "select COUNT(*)", "", "  from
    // t", "  where x = :x", "", "". Lines are cleared, not removed, so the text keeps blank lines.
    SqlStatement count = query;
    if (count.lines.isEmpty())
        return count;
    count.lines[0] = QStringLiteral("select COUNT(*)");
    bool fromSeen = false;
    for (qsizetype i = 1; i < count.lines.size(); ++i) {
        const QString t = count.lines[i].trimmed();
        // The FROM line sets fromSeen before the test below, so that line is kept; matching is on
        // trimmed text and ignores case.
        if (!fromSeen && t.startsWith(QLatin1String("FROM"), Qt::CaseInsensitive))
            fromSeen = true;
        if (!fromSeen || t.startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive)
            || t.startsWith(QLatin1String("LIMIT"), Qt::CaseInsensitive))
            count.lines[i].clear();
    }
    return count;
}

Result<int> TDMData::GetSQLRowCount(const SqlStatement &query) const
{
    const SqlStatement count = CountStatement(query);
    (void)SaveSqlCopy(QStringLiteral("DMData_GetSQLRowCount.sql"), count.text());
    QSqlQuery q(ZConnection());
    if (Status s = db::execNamed(q, count.text(), count.params); !s)
        return Result<int>(s);
    if (!q.next())
        return Result<int>(db::failureOf(q));
    return q.value(0).toInt();
}

QString TDMData::SetDataRecLimit(SqlStatement &query, int page, bool off) const
{
    return SetDataRecLimit(query, page, off, m_session.dataRecLimit);
}

QString TDMData::SetDataRecLimit(SqlStatement &query, int page, bool off, int limit)
{
    // The page clause is the last line that starts with "  LIMIT"; its numbers are bound.
    QString clause;
    // Both paging parameters are dropped first, so a statement switched to unlimited or to page 0
    // carries no stale value.
    query.params.remove(QStringLiteral("_reclimit"));
    query.params.remove(QStringLiteral("_recoffset"));
    if (!off) {
        query.params.insert(QStringLiteral("_reclimit"), limit);
        if (page == 0) {
            clause = QStringLiteral("  LIMIT :_reclimit");
        } else {
            clause = QStringLiteral("  LIMIT :_reclimit OFFSET :_recoffset");
            // The offset is computed in 64 bits: page 3 with limit 50 binds 150, and a large page
            // times a large limit does not overflow int.
            query.params.insert(QStringLiteral("_recoffset"), qint64(page) * limit);
        }
    }
    qsizetype at = -1;
    for (qsizetype i = query.lines.size() - 1; i > 0; --i)
        if (query.lines[i].left(7) == QLatin1String("  LIMIT")) { at = i; break; }
    // With the limit off the clause is empty: an existing LIMIT line is blanked, otherwise an
    // empty line is appended.
    if (at > 0)
        query.lines[at] = clause;
    else
        query.lines.append(clause);
    return RecLimitLabel(off, limit);
}

QString TDMData::RecLimitLabel(bool off, int limit)
{
    return off ? QStringLiteral("limit kikapcsolva.") : QStringLiteral("max. %1 tétel!").arg(limit);
}

Result<ServerDateTime> TDMData::GetDateTime() const
{
    // The clock is read inside an explicit transaction on the separate non-auto-commit connection,
    // leaving the main connection's state alone.
    QSqlDatabase db = ZConnection_nonAutoCommit();
    if (!db.transaction())
        return Result<ServerDateTime>(db::failureOf(db));
    QSqlQuery q(db);
    // One statement reads one instant; fractions of a second are dropped.
    const bool ok = q.exec(QStringLiteral("SELECT date_trunc('second', LOCALTIMESTAMP)")) && q.next();
    const QDateTime dt = ok ? q.value(0).toDateTime() : QDateTime();
    const Status err = ok ? Status::success() : db::failureOf(q);
    // The result set is finished and the transaction committed even after a failed read, so the
    // connection is not left inside an open transaction for the next call.
    q.finish();
    db.commit();
    if (!ok)
        return Result<ServerDateTime>(err);
    return ServerDateTime{dt.date(), dt.time(), dt};
}

void TDMData::StoreUserData(QSqlRecord &record, bool inserting) const
{
    StoreUserData(record, inserting, m_session.userId, QDateTime::currentDateTime());
}

void TDMData::StoreUserData(QSqlRecord &record, bool inserting, const QString &userId, const QDateTime &now)
{
    const QString p = inserting ? QStringLiteral("c_") : QStringLiteral("e_");
    // Without the userid column of the chosen prefix nothing is written, even when the date or
    // time columns exist.
    if (record.indexOf(p + QStringLiteral("userid")) < 0)
        return;
    record.setValue(p + QStringLiteral("userid"), userId);
    if (record.indexOf(p + QStringLiteral("date")) >= 0)
        record.setValue(p + QStringLiteral("date"), now.date());
    if (record.indexOf(p + QStringLiteral("time")) >= 0)
        record.setValue(p + QStringLiteral("time"), now.time().toString(QStringLiteral("H:mm:ss")));
}

UserMessage TDMData::DeleteError(const Status &failure)
{
    const QString caption = QStringLiteral("Törlés hiba");
    // A contract that still has items: the row that holds it is in szerzodestetel. The
    // server's code and the constraint's table say so in every language and version.
    if (failure.is(sqlstate::ForeignKeyViolation) && failure.table() == QLatin1String("szerzodestetel"))
        return {caption, QStringLiteral("A szerződés nem törölhető, amíg tételei vannak!")};
    if (failure.is(sqlstate::ForeignKeyViolation))
        return {caption, QStringLiteral("A törlés nem lehetséges, mert ez a tétel kapcsolódik egy másik tételhez.\r\r(")
                             + failure.error() + QLatin1Char(')')};
    // Anything else (no connection, a lock, a lost server) is not a row that others use:
    // the clerk is told the failure itself, not a reason it does not have.
    return {caption, QStringLiteral("A törlés nem sikerült.\r\r(") + failure.error() + QLatin1Char(')')};
}

} // namespace tovrin
