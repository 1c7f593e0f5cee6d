/*
 * Gives the charged-amount rule twice, once in C++ and once as SQL text, plus the planner settings
 * used while every contract is summed. The two forms must keep the same rule, or the table and
 * card totals will disagree.
 */
#include "payments/chargedamount.h"

namespace tovrin {

double ChargedAmount(const QDate &teljDatum, double brutto, double osszeg, double afa, double karterites, double kerekites)
{
    if (PerformanceDate(teljDatum) < kChargeRuleChange)
        return brutto;
    return osszeg + afa + karterites + kerekites;
}

QString ChargedAmountSql()
{
    return QStringLiteral(
        "(CASE WHEN coalesce(szamla.szamla_teljdatum, DATE '1899-12-30') < CAST(:charge_rule_change AS date) "
        "THEN coalesce(szamla.szamla_brutto, 0) "
        "ELSE coalesce(szamla.szamla_osszeg, 0) + coalesce(szamla.szamla_afa, 0) + coalesce(szamla.szamla_karterites, 0) "
        "+ coalesce(szamla.szamla_kerekites, 0) END)");
}

QList<QPair<QString, QString>> ForEveryContract()
{
    return {{QStringLiteral("enable_nestloop"), QStringLiteral("off")}, {QStringLiteral("enable_sort"), QStringLiteral("off")}};
}

} // namespace tovrin
