#include "billing/contractstream.h"
#include "billing/contractquery.h"
#include "db/pghandle.h"
#include "db/resultview.h"
#include <libpq-fe.h>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tovrin {

namespace {

// Fixed names: one run at a time per connection, and a connection is one workstation's.
const char *kKeyTable = "tovrin_eloszamla_kulcsok";
const char *kContractCursor = "tovrin_eloszamla_szerzodes";
const char *kItemCursor = "tovrin_eloszamla_tetel";

QString name(const char *n) { return QString::fromLatin1(n); }

// The batches are read from the libpq result itself, which only a QPSQL connection has.
const QString kNeedsPostgres = QStringLiteral("A szerződések olvasása csak PostgreSQL kapcsolaton működik.");

} // namespace

ContractStream::ContractStream(QSqlDatabase db) : m_db(std::move(db)) {}

ContractStream::~ContractStream() { close(); }

void ContractStream::close()
{
    QSqlQuery q(m_db);
    // Cursors left by an earlier run on this connection are closed too.
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("select name from pg_cursors where name in ('%1', '%2')").arg(name(kContractCursor), name(kItemCursor)))) {
        QStringList open;
        while (q.next())
            open << q.value(0).toString();
        q.finish();
        for (const QString &c : open)
            q.exec(c == name(kContractCursor) ? QStringLiteral("close ") + name(kContractCursor)
                                              : QStringLiteral("close ") + name(kItemCursor));
    }
    if (m_open)
        q.exec(QStringLiteral("truncate ") + name(kKeyTable));
    m_open = false;
    m_pending.clear();
    m_itemsDone = false;
}

Result<int> ContractStream::open(const ContractSelection &selection)
{
    using namespace contractquery;
    close();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select to_regclass('pg_temp.%1') is null").arg(name(kKeyTable))) || !q.next())
        return Result<int>::failure(q.lastError().text());
    const bool missing = q.value(0).toBool();
    q.finish();
    if ((missing && !q.exec(QStringLiteral("create temp table %1 (rn integer primary key, kod integer not null)").arg(name(kKeyTable))))
        || !q.exec(QStringLiteral("truncate ") + name(kKeyTable)))
        return Result<int>::failure(q.lastError().text());
    m_open = true;
    QVariantList params;
    const QString insert = QStringLiteral("insert into %1 (rn, kod) select row_number() over (order by %2), sz.kod")
                               .arg(name(kKeyTable), orderClause(selection))
        + QLatin1String(kContractJoins) + selectionWhere(selection, params);
    QSqlQuery ins(m_db);
    if (!prepareAndRun(ins, insert, params))
        return Result<int>::failure(ins.lastError().text());
    const int count = ins.numRowsAffected();
    ins.finish();
    // Both cursors are filled once, when they are declared.
    const QString contracts = QStringLiteral("declare %1 no scroll cursor with hold for ").arg(name(kContractCursor))
        + QLatin1String(kContractColumns) + QStringLiteral(", k.rn") + QLatin1String(kContractJoins)
        + QStringLiteral("  join %1 k on k.kod = sz.kod order by k.rn").arg(name(kKeyTable));
    const QString items = QStringLiteral("declare %1 no scroll cursor with hold for select ").arg(name(kItemCursor))
        + QLatin1String(kItemColumns) + QStringLiteral(", k.rn") + QLatin1String(kItemJoins)
        + QStringLiteral("  join %1 k on k.kod = st.szerzodeskod order by k.rn, st.tipus, st.kod").arg(name(kKeyTable));
    if (!q.exec(QStringLiteral("analyze ") + name(kKeyTable)) || !q.exec(contracts) || !q.exec(items))
        return Result<int>::failure(q.lastError().text());
    return count;
}

Result<ContractStream::Slice> ContractStream::next(int n)
{
    Slice slice;
    if (!m_open)
        return slice;
    // Each fetch is read whole and its values straight from libpq's text: a batch of a
    // thousand contracts is some thirty thousand values, and a QVariant for each of them cost
    // more than the fetch itself. The contracts and the items that follow them are asked for
    // in one go, so that the server reads the items while the contracts are being read here.
    // (The counts are this function's own integers, not data.)
    PGconn *conn = db::pgConnection(m_db);
    if (!conn)
        return Result<Slice>::failure(kNeedsPostgres);
    const QByteArray fetchItems = QStringLiteral("fetch forward %1 from %2").arg(qMax(5 * n, 500)).arg(name(kItemCursor)).toLatin1();
    QByteArray sql = QStringLiteral("fetch forward %1 from %2").arg(qMax(n, 1)).arg(name(kContractCursor)).toLatin1();
    if (!m_itemsDone)
        sql += "; " + fetchItems;
    if (!PQsendQuery(conn, sql.constData()))
        return Result<Slice>::failure(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    // Every result of the statements is taken, whatever happens, before the connection is
    // used again; the first failure is what the caller hears.
    QString failure;
    int lastRn = 0;
    bool first = true;
    while (PGresult *r = PQgetResult(conn)) {
        if (failure.isEmpty() && PQresultStatus(r) != PGRES_TUPLES_OK)
            failure = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        if (failure.isEmpty()) {
            const db::ResultView rows(r);
            if (first) {
                slice.contracts.reserve(rows.rows());
                for (int row = 0; row < rows.rows(); ++row) {
                    slice.contracts << contractquery::readContract(rows, row, false);
                    lastRn = rows.integer(row, 32);
                }
            } else {
                takeItems(rows);
            }
        }
        first = false;
        PQclear(r);
    }
    if (!failure.isEmpty())
        return Result<Slice>::failure(failure);
    if (slice.contracts.isEmpty())
        return slice;
    slice.items.reserve(slice.contracts.size());
    while (true) {
        while (!m_pending.isEmpty() && m_pending.first().rn <= lastRn) {
            Pending p = m_pending.takeFirst();
            slice.items[p.contract].append(std::move(p.item));
        }
        if (!m_pending.isEmpty() || m_itemsDone)
            break;
        QSqlQuery q(m_db);
        q.setForwardOnly(false);
        if (!q.exec(QString::fromLatin1(fetchItems)))
            return Result<Slice>::failure(q.lastError().text());
        const db::ResultView rows(q);
        if (!rows.valid())
            return Result<Slice>::failure(kNeedsPostgres);
        takeItems(rows);
    }
    return slice;
}

void ContractStream::takeItems(const db::ResultView &rows)
{
    for (int r = 0; r < rows.rows(); ++r)
        m_pending.append(Pending{rows.integer(r, 15), rows.integer(r, 0), contractquery::readItem(rows, r, 0)});
    if (rows.rows() == 0)
        m_itemsDone = true;
}

} // namespace tovrin
