// Document numbers: gapless 8-digit series per document type in table szszb.
#include "db/tdmdata.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

Result<QString> TDMData::AddNewBizszam(QSqlDatabase db, const QString &tipus)
{
    // The candidate is the last number + 1. A number that another workstation holds in an
    // open transaction makes this insert wait for it; once that one commits, ON CONFLICT
    // skips it (no error, so the caller's transaction stays usable) and the next round
    // reads the new last number. If the other one rolls back, the number is ours.
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral(
            "insert into szszb (szszb_bizonylattipus, szszb_bizonylatszam)"
            " select ?, lpad((coalesce(max(szszb_bizonylatszam)::bigint, 0) + 1)::text, 8, '0')"
            "   from szszb where szszb_bizonylattipus = ?"
            " on conflict (szszb_bizonylattipus, szszb_bizonylatszam) do nothing"
            " returning szszb_bizonylatszam")))
        return Result<QString>(db::failureOf(q));
    // Under serializable isolation the same snapshot would give the same candidate forever.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        q.addBindValue(tipus);
        q.addBindValue(tipus);
        if (!q.exec())
            return Result<QString>(db::failureOf(q));
        if (q.next())
            return q.value(0).toString();
    }
    return Result<QString>::failure(QStringLiteral("Nem sikerült új bizonylatszámot kiosztani (%1).").arg(tipus));
}

} // namespace tovrin
