#include "billing/contractstream.h"
#include "billing/contractquery.h"
#include "db/query.h"
#include "db/resultview.h"
#include <QSqlQuery>

namespace tovrin {

namespace {

// Fixed names: one run at a time per connection, and a connection is one workstation's.
// (The counts spliced into FETCH are this file's own integers: a cursor's FETCH takes no
// bound value.)
const QString kKeyTable = QStringLiteral("tovrin_eloszamla_kulcsok");
const QString kContractCursor = QStringLiteral("tovrin_eloszamla_szerzodes");
const QString kItemCursor = QStringLiteral("tovrin_eloszamla_tetel");

// Each fetch is read whole, its values straight from libpq's text: a slice of two thousand
// contracts is some sixty thousand values, and a QVariant for each cost more than the fetch.
Status fetch(QSqlQuery &q, const QString &cursor, int n)
{
    if (Status s = db::exec(q, QStringLiteral("fetch forward %1 from %2").arg(qMax(n, 1)).arg(cursor)); !s)
        return s;
    if (!db::ResultView(q).valid())
        return Status::failure(QStringLiteral("A szerződések olvasása csak PostgreSQL kapcsolaton működik."));
    return Status::success();
}

Status missingColumn(const QString &name)
{
    return Status::failure(QStringLiteral("Hiányzó oszlop a szerződések lekérdezésében: ") + name);
}

} // namespace

ContractStream::ContractStream(QSqlDatabase db) : m_db(std::move(db)) {}

ContractStream::~ContractStream() { close(); }

void ContractStream::close()
{
    // Cursors left by an earlier run on this connection are closed too (the program opens no
    // others). Inside a failed transaction of the caller's nothing runs; its end closes them.
    QSqlQuery q(m_db);
    (void)db::exec(q, QStringLiteral("close all"));
    if (m_open)
        (void)db::exec(q, QStringLiteral("truncate ") + kKeyTable);
    m_open = false;
    m_pending.clear();
    m_itemsDone = false;
}

Result<int> ContractStream::open(const ContractSelection &selection)
{
    using namespace contractquery;
    close();
    auto missing = db::value(m_db, QStringLiteral("select to_regclass('pg_temp.%1') is null").arg(kKeyTable));
    if (!missing)
        return Result<int>(missing.status());
    QSqlQuery q(m_db);
    const QString prepare = missing.value().toBool()
        ? QStringLiteral("create temp table %1 (rn integer primary key, kod integer not null)").arg(kKeyTable)
        : QStringLiteral("truncate ") + kKeyTable;
    if (Status s = db::exec(q, prepare); !s)
        return Result<int>(s);
    m_open = true;
    QVariantList params;
    const QString insert = QStringLiteral("insert into %1 (rn, kod) select row_number() over (order by %2), sz.kod")
                               .arg(kKeyTable, orderClause(selection))
        + QLatin1String(kContractJoins) + selectionWhere(selection, params);
    if (Status s = db::exec(q, insert, params); !s)
        return Result<int>(s);
    const int count = q.numRowsAffected();
    // Both cursors are filled once, when they are declared (outside a transaction a cursor
    // that outlives it is read in full at once).
    const QString contracts = QStringLiteral("declare %1 no scroll cursor with hold for ").arg(kContractCursor)
        + QLatin1String(kContractColumns) + QStringLiteral(", k.rn") + QLatin1String(kContractJoins)
        + QStringLiteral("  join %1 k on k.kod = sz.kod order by k.rn").arg(kKeyTable);
    const QString items = QStringLiteral("declare %1 no scroll cursor with hold for select ").arg(kItemCursor)
        + QLatin1String(kItemColumns) + QStringLiteral(", k.rn") + QLatin1String(kItemJoins)
        + QStringLiteral("  join %1 k on k.kod = st.szerzodeskod order by k.rn, st.tipus, st.kod").arg(kKeyTable);
    for (const QString &sql : {QStringLiteral("analyze ") + kKeyTable, contracts, items})
        if (Status s = db::exec(q, sql); !s)
            return Result<int>(s);
    return count;
}

Status ContractStream::fetchItems(int n)
{
    QSqlQuery q(m_db);
    if (Status s = fetch(q, kItemCursor, n); !s)
        return s;
    const db::ResultView rows(q);
    const contractquery::ItemReader reader(rows);
    const int rn = rows.column("rn");
    if (!reader.missing().isEmpty() || rn < 0)
        return missingColumn(rn < 0 ? QStringLiteral("rn") : reader.missing());
    for (int r = 0; r < rows.rows(); ++r)
        m_pending.append(Pending{rows.integer(r, rn), reader.contract(r), reader.read(r)});
    if (rows.rows() == 0)
        m_itemsDone = true;
    return Status::success();
}

Result<ContractStream::Slice> ContractStream::next(int n)
{
    Slice slice;
    if (!m_open)
        return slice;
    int lastRn = 0;
    {
        QSqlQuery q(m_db);
        if (Status s = fetch(q, kContractCursor, n); !s)
            return Result<Slice>(s);
        const db::ResultView rows(q);
        const contractquery::ContractReader reader(rows);
        const int rn = rows.column("rn");
        if (!reader.missing().isEmpty() || rn < 0)
            return Result<Slice>(missingColumn(rn < 0 ? QStringLiteral("rn") : reader.missing()));
        slice.contracts.reserve(rows.rows());
        for (int r = 0; r < rows.rows(); ++r) {
            slice.contracts << reader.read(r);
            lastRn = rows.integer(r, rn);
        }
    }
    if (slice.contracts.isEmpty())
        return slice;
    // The items come in list order too; those of later contracts wait for their slice.
    slice.items.reserve(slice.contracts.size());
    for (;;) {
        while (!m_pending.isEmpty() && m_pending.first().rn <= lastRn) {
            Pending p = m_pending.takeFirst();
            slice.items[p.contract].append(std::move(p.item));
        }
        if (!m_pending.isEmpty() || m_itemsDone)
            break;
        if (Status s = fetchItems(qMax(5 * n, 500)); !s)
            return Result<Slice>(s);
    }
    return slice;
}

} // namespace tovrin
