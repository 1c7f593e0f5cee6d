/*
 * Reads the contract strips of a partner or a property. Both queries go through one helper that
 * binds a single key and turns each result row into a ContractStripItem. Only the heading column
 * and the order differ between the two.
 */
#include "masterdata/contractstrip.h"
#include "db/tdmdata.h"
#include <QSqlQuery>

namespace tovrin {

namespace {

QString dateText(const QDate &d)
{
    // Invalid dates and those in year 1900 or earlier show as nothing: 1900-01-01 gives an empty
    // string, and 2012-01-01 gives "2012.01.01".
    return d.isValid() && d.year() > 1900 ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString();
}

Result<QList<ContractStripItem>> strip(const TDMData &data, const QString &sql, int key)
{
    auto q = data.GetSQLResultTable(sql, {key});
    if (!q)
        return Result<QList<ContractStripItem> >(q.status());
    QList<ContractStripItem> out;
    // Columns are read by position (key, heading, start, expiry, end), in the order both selects
    // list them.
    while (q.value().next()) {
        const QSqlQuery &r = q.value();
        out << ContractStripItem{r.value(0).toInt(), r.value(1).toString(), r.value(2).toDate(), r.value(3).toDate(),
                                 r.value(4).toDate()};
    }
    return out;
}

} // namespace

QString ContractStripItem::datesText() const
{
    return dateText(kezdete) + QStringLiteral(" - ") + dateText(vege);
}

Result<QList<ContractStripItem>> PartnerContracts(const TDMData &data, int partnerKod)
{
    // "nulls first" puts contracts without an end date at the top of the partner's strip.
    return strip(data,
                 QStringLiteral("select szerzodes.kod, get_ingatlan_adatsor(szerzodes.ingatlankod, false),"
                                " szerzodes.jogviszony_kezdete, szerzodes.jogviszony_lejarta, szerzodes.jogviszony_vege"
                                "  from szerzodes"
                                "  where szerzodes.partnerkod = ?"
                                "  order by szerzodes.jogviszony_vege desc nulls first, szerzodes.kod"),
                 partnerKod);
}

Result<QList<ContractStripItem>> PropertyContracts(const TDMData &data, int ingatlanKod)
{
    return strip(data,
                 QStringLiteral("select szerzodes.kod, szerzodes.fizeto_neve,"
                                " szerzodes.jogviszony_kezdete, szerzodes.jogviszony_lejarta, szerzodes.jogviszony_vege"
                                "  from szerzodes"
                                "  where szerzodes.ingatlankod = ?"
                                "  order by szerzodes.jogviszony_kezdete, szerzodes.kod"),
                 ingatlanKod);
}

} // namespace tovrin
