#include "payments/balancetable.h"
#include "db/query.h"
#include "db/resultview.h"
#include "payments/chargedamount.h"
#include "payments/keyarray.h"
#include <QSqlQuery>
#include <cmath>

namespace tovrin {

namespace {

// The values of the balance statements: the period, the charge rule's day, the classes.
QVariantMap params(const BalanceQuery &query)
{
    return {{QStringLiteral("tol"), query.tol},
            {QStringLiteral("ig"), query.ig},
            {kChargeRuleParam, kChargeRuleChange},
            {QStringLiteral("besorolasok"), ClassArray(query.besorolasok)}};
}

} // namespace

QString FormaText(SzerzodesForma forma)
{
    switch (forma) {
    case SzerzodesForma::Sima: return QStringLiteral("Sima szerződés (2014 előtt)");
    case SzerzodesForma::Kozjegyzoi: return QStringLiteral("Közjegyzői nyilatkozattal kötött szerződés");
    default: return QStringLiteral("Mindegyik");
    }
}

QString BalanceStatement(const BalanceQuery &query, bool codePointKeys)
{
    // Each document counts with its charged amount rounded to whole forints; numbered
    // documents before the period lower the opening balance, pre-invoices count only with
    // a performance date inside the period. Documents and payments are read in one pass:
    // each row is given its column where it is read (0 the opening balance: payments before
    // the period, and numbered documents before it as negative amounts; 1 pre-invoices; 2
    // documents of the period; 3 payments of the period), and one grouping sums the columns
    // per contract.
    const QString a = QStringLiteral("round(") + ChargedAmountSql() + QLatin1Char(')');
    const QString d = QStringLiteral("coalesce(szamla.szamla_teljdatum, DATE '1899-12-30')");
    const QString numbered = QStringLiteral("coalesce(szamla.szamla_bizonylatszam, '') <> ''");
    const bool byAddress = query.sorrend == EgyenlegSorrend::Cim;
    QStringList s;
    s << QStringLiteral("with u as (")
      << QStringLiteral("  select szamla.szamla_szerzodeskod as kod, CASE WHEN %1 AND %2 < :tol THEN -%3 ELSE %3 END as a,").arg(numbered, d, a)
      << QStringLiteral("         CASE WHEN %1 THEN CASE WHEN %2 < :tol THEN 0 ELSE 2 END WHEN %2 >= :tol THEN 1 END as c").arg(numbered, d)
      << QStringLiteral("    from szamla where %1 <= :ig").arg(d)
      << QStringLiteral("  union all")
      << QStringLiteral("  select befiz.e_szerzodeskod, round(befiz.e_bef), CASE WHEN befiz.e_dat < :tol THEN 0 ELSE 3 END")
      << QStringLiteral("    from befiz where befiz.e_dat <= :ig")
      << QStringLiteral("), g as (")
      << QStringLiteral("  select kod, coalesce(sum(a) filter (where c = 0), 0) as nyito,")
      << QStringLiteral("         coalesce(sum(a) filter (where c = 1), 0) as eloszamla, coalesce(sum(a) filter (where c = 2), 0) as szamla,")
      << QStringLiteral("         coalesce(sum(a) filter (where c = 3), 0) as fizetve")
      << QStringLiteral("    from u group by kod)")
      // The property's description is the one stored with it (kept by the database).
      << QStringLiteral("select szerzodes.kod, szerzodes.fizeto_neve, ingatlan.adatsor as ingatlan,")
      << QStringLiteral("       coalesce(utcakod.t_nev, '') || ' ' || coalesce(ingatlan.hazszam, '') as haz,")
      << QStringLiteral("       szerzodes.jogviszony_kezdete, szerzodes.jogviszony_vege, szerzodes.jogviszony_lejarta,")
      << QStringLiteral("       g.nyito, g.eloszamla, g.szamla, g.fizetve")
      << QStringLiteral("  from szerzodes")
      << QStringLiteral("  join g on g.kod = szerzodes.kod")
      << QStringLiteral("  join ingatlan on szerzodes.ingatlankod = ingatlan.kod");
    if (byAddress)
        // The few streets are put in order once (settlement, street name), so that sorting
        // the contracts compares a number instead of two texts; a street without either
        // text gets no rank and so sorts with the properties whose street is missing.
        s << QStringLiteral("  left join (select kod, telepules, t_nev, CASE WHEN telepules IS NULL AND t_nev IS NULL THEN NULL")
          << QStringLiteral("                    ELSE dense_rank() over (order by telepules, t_nev) END as sorszam from utcakod) utcakod")
          << QStringLiteral("         on utcakod.kod = ingatlan.utcakod");
    else
        s << QStringLiteral("  left join utcakod on utcakod.kod = ingatlan.utcakod");
    s << QStringLiteral("  where (szerzodes.ingatlan_besorolaskod = ANY(CAST(:besorolasok AS integer[])))")
      // A contract whose four sums are all 0 is left out (and its property is not described).
      << QStringLiteral("   and (g.nyito <> 0 or g.eloszamla <> 0 or g.szamla <> 0 or g.fizetve <> 0)");
    if (query.forma == SzerzodesForma::Sima)
        s << QStringLiteral("   and (szerzodes_forma = 0)");
    else if (query.forma == SzerzodesForma::Kozjegyzoi)
        s << QStringLiteral("   and (szerzodes_forma = 1)");
    // Where the database orders texts by code point, the same order is had byte by byte.
    const QString c = codePointKeys ? QStringLiteral(" COLLATE \"C\"") : QString();
    if (byAddress)
        s << QStringLiteral("  order by utcakod.sorszam, ingatlan.hazszam%1, ingatlan.lepcsohaz%1, ingatlan.emelet%1, ingatlan.lakas%1, szerzodes.kod")
                 .arg(c);
    else
        s << QStringLiteral("  order by Fizeto_Neve%1, szerzodes.kod").arg(c);
    return s.join(QLatin1Char('\n'));
}

Result<QList<BalanceRow>> LoadBalances(QSqlDatabase db, const BalanceQuery &query, const std::function<bool(int, int)> &progress)
{
    using R = Result<QList<BalanceRow>>;
    // Read whole (one row per contract): a streamed read would cost a result per row.
    QSqlQuery q(db);
    {
        const bool codePoint = db::ordersByCodePoint(db);
        const db::ScopedSetting planner(db, ForEveryContract());
        if (Status st = db::execNamed(q, BalanceStatement(query, codePoint), params(query)); !st)
            return R(st);
    }
    // Ten thousand contracts of eleven values each: read straight from libpq's text.
    const db::ResultView v(q);
    if (!v.valid())
        return R::failure(QStringLiteral("Az egyenlegek olvasása csak PostgreSQL kapcsolaton működik."));
    const int total = v.rows();
    QList<BalanceRow> rows;
    rows.reserve(total);
    for (int i = 0; i < total; ++i) {
        if (progress && (i % 200) == 0 && progress(i + 1, total))
            break;
        BalanceRow r;
        // The sums are whole forints (rounded in the statement).
        r.nyito = std::llround(v.real(i, 7));
        r.eloszamla = std::llround(v.real(i, 8));
        r.szamla = std::llround(v.real(i, 9));
        r.fizetve = std::llround(v.real(i, 10));
        r.egyenleg = r.nyito + r.fizetve - r.szamla;
        if (query.csakEgyenleggel && r.egyenleg == 0)
            continue;
        r.kod = v.integer(i, 0);
        r.fizetoNeve = v.text(i, 1);
        r.ingatlan = v.text(i, 2);
        r.haz = v.text(i, 3);
        r.kezdete = v.date(i, 4);
        r.vege = v.date(i, 5);
        r.lejarta = v.date(i, 6);
        rows << r;
    }
    return rows;
}

Result<QList<MonthTotal>> MonthlyTotals(QSqlDatabase db, const BalanceQuery &query)
{
    using R = Result<QList<MonthTotal>>;
    QString forma;
    if (query.forma == SzerzodesForma::Sima)
        forma = QStringLiteral(" and szerzodes.szerzodes_forma = 0");
    else if (query.forma == SzerzodesForma::Kozjegyzoi)
        forma = QStringLiteral(" and szerzodes.szerzodes_forma = 1");
    const QString chosen = QStringLiteral("select szerzodes.kod from szerzodes where szerzodes.ingatlan_besorolaskod = "
                                          "ANY(CAST(:besorolasok AS integer[]))") + forma;
    QSqlQuery q(db);
    const QString sql = QStringLiteral(
        "select m, sum(sz), sum(b) from ("
        "  select date_trunc('month', szamla.szamla_teljdatum)::date as m, round(%1) as sz, 0 as b from szamla"
        "   where coalesce(szamla.szamla_bizonylatszam, '') <> '' and szamla.szamla_teljdatum between :tol and :ig"
        "     and szamla.szamla_szerzodeskod in (%2)"
        "  union all"
        "  select date_trunc('month', befiz.e_dat)::date, 0, round(befiz.e_bef) from befiz"
        "   where befiz.e_dat between :tol and :ig and befiz.e_szerzodeskod in (%2)"
        ") t group by m order by m").arg(ChargedAmountSql(), chosen);
    if (Status st = db::execNamed(q, sql, params(query)); !st)
        return R(st);
    QList<MonthTotal> out;
    while (q.next())
        out << MonthTotal{q.value(0).toDate(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    return out;
}

QString BalanceFilterLine(const BalanceQuery &query)
{
    QString classes;
    for (const QString &n : query.besorolasNevek)
        classes += n + QStringLiteral("; ");
    return QStringLiteral("Dátum: ") + query.tol.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ")
           + query.ig.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral("  *  Besorolás: ") + classes
           + QStringLiteral("  *  Szerződéses forma: ") + FormaText(query.forma);
}

} // namespace tovrin
