#include "billing/contractselection.h"
#include "db/query.h"
#include "billing/contractquery.h"
#include "core/workdir.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace tovrin {

namespace {
struct OrderColumn {
    const char *name;
    const char *expr;
};

// The grid columns and the expressions they sort by; only these reach the statement.
const OrderColumn kOrderColumns[] = {
    {"kod", "sz.kod"},
    {"fizeto_neve", "sz.fizeto_neve"},
    {"fizeto_iszam", "sz.fizeto_iszam"},
    {"fizeto_telepules", "sz.fizeto_telepules"},
    {"fizeto_utca", "sz.fizeto_utca"},
    {"fizeto_cime", "sz.fizeto_iszam || ' ' || sz.fizeto_telepules || ', ' || sz.fizeto_utca"},
    {"fizeto_neve_csekk", "sz.fizeto_neve_csekk"},
    {"cimzett_neve", "sz.cimzett_neve"},
    {"cimzett_iszam", "sz.cimzett_iszam"},
    {"cimzett_telepules", "sz.cimzett_telepules"},
    {"cimzett_utca", "sz.cimzett_utca"},
    {"jogviszony_kezdete", "sz.jogviszony_kezdete"},
    {"jogviszony_vege", "sz.jogviszony_vege"},
    {"jogviszony_lejarta", "sz.jogviszony_lejarta"},
    {"szamlaszam", "sz.szamlaszam"},
    {"fizetesihatarnap", "sz.fizetesihatarnap"},
    {"masodbiz", "sz.masodbiz"},
    {"ingatlan_besorolaskod", "sz.ingatlan_besorolaskod"},
    {"partnerkod", "sz.partnerkod"},
    {"ingatlankod", "sz.ingatlankod"},
    {"f_nev", "p.f_nev"},
    {"f_azon", "p.f_azon"},
    {"penzintezet", "b.penzintezet"},
    {"fizetesmod", "f.fizetesmod"},
    {"t_nev", "u.t_nev"},
    {"telepules", "u.telepules"},
    {"hazszam", "i.hazszam"},
};

const char *orderExpr(const QString &column)
{
    for (const OrderColumn &c : kOrderColumns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.expr;
    return "sz.fizeto_neve";
}

}

namespace contractquery {

const char *const kContractColumns =
    "select sz.kod, sz.fizeto_neve, sz.fizeto_iszam, sz.fizeto_telepules, sz.fizeto_utca,"
    " sz.fizeto_neve_csekk, sz.cimzett_neve, sz.cimzett_iszam, sz.cimzett_telepules, sz.cimzett_utca,"
    " sz.jogviszony_kezdete, sz.jogviszony_vege, sz.jogviszony_lejarta, sz.szamlaszam, sz.penzintezet,"
    " sz.fizetesmod, sz.partnerkod, sz.ingatlankod, sz.megjegyzes_szlara, sz.fizetesihatarnap,"
    " sz.masodbiz, sz.ingatlan_besorolaskod, i.utcakod, i.hazszam, p.f_nev, p.f_azon, p.tulaj_kod,"
    " b.penzintezet, f.fizetesmod, f.t_tipus1, u.t_nev, u.telepules";

const char *const kContractJoins =
    "  from szerzodes sz"
    "  join partner p on p.kod = sz.partnerkod"
    "  join ingatlan i on i.kod = sz.ingatlankod"
    "  join penzintezet b on b.kod = sz.penzintezet"
    "  join fizetesmodtorzs f on f.kod = sz.fizetesmod"
    "  join utcakod u on u.kod = i.utcakod";

QString selectionWhere(const ContractSelection &s, QVariantList &params)
{
    QString sql = QStringLiteral("  where sz.gyakorisag = ?");
    params << s.gyakorisag;
    if (s.besorolasok.isEmpty()) {
        sql += QStringLiteral("  and (sz.ingatlan_besorolaskod = 0)");
    } else {
        sql += QStringLiteral("  and sz.ingatlan_besorolaskod = any(?::int[])");
        params << intArrayLiteral(s.besorolasok);
    }
    sql += QStringLiteral("  and (sz.jogviszony_vege is null or sz.jogviszony_vege >= ?)");
    params << s.period.start;
    if (s.csakSzerzodes > 0) {
        sql += QStringLiteral("  and sz.kod = ?");
        params << s.csakSzerzodes;
    }
    return sql;
}

QString orderClause(const ContractSelection &s)
{
    return QLatin1String(orderExpr(s.rendezes)) + (s.csokkeno ? QStringLiteral(" desc") : QStringLiteral(" asc"))
        + QStringLiteral(", sz.kod");
}

Status prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &params) { return db::exec(q, sql, params, db::Rows::ForwardOnly); }

ContractData readContract(const QSqlQuery &q, bool withAdatsor)
{
    ContractData c;
    c.kod = q.value(0).toInt();
    c.fizetoNeve = q.value(1).toString();
    c.fizetoIszam = q.value(2).toString();
    c.fizetoTelepules = q.value(3).toString();
    c.fizetoUtca = q.value(4).toString();
    c.fizetoNeveCsekk = q.value(5).toString();
    c.cimzettNeve = q.value(6).toString();
    c.cimzettIszam = q.value(7).toString();
    c.cimzettTelepules = q.value(8).toString();
    c.cimzettUtca = q.value(9).toString();
    c.jogviszonyKezdete = q.value(10).toDate();
    c.jogviszonyVege = q.value(11).toDate();
    c.jogviszonyLejarta = q.value(12).toDate();
    c.szamlaszam = q.value(13).toString();
    c.penzintezet = q.value(14).toInt();
    c.fizetesmod = q.value(15).toInt();
    c.partnerKod = q.value(16).toInt();
    c.ingatlanKod = q.value(17).toInt();
    c.megjegyzesSzlara = q.value(18).toString();
    c.fizetesihatarnapNull = q.isNull(19);
    c.fizetesihatarnap = q.value(19).toInt();
    c.masodbiz = q.value(20).toString();
    c.besorolasKod = q.value(21).toInt();
    c.utcaKod = q.value(22).toInt();
    c.hazszam = q.value(23).toString();
    c.partnerNev = q.value(24).toString();
    c.partnerAzon = q.value(25).toString();
    c.partnerTulajKodSet = !q.isNull(26);
    c.partnerTulajKod = q.value(26).toInt();
    c.penzintezetNev = q.value(27).toString();
    c.fizetesmodNev = q.value(28).toString();
    c.fizetesmodTipus = q.value(29).toInt();
    c.utcaNev = q.value(30).toString();
    c.telepules = q.value(31).toString();
    if (withAdatsor)
        c.ingatlanAdatsor = q.value(32).toString();
    return c;
}

const char *const kItemColumns =
    "st.szerzodeskod, st.kod, coalesce(st.szolgtetelkod, 0), coalesce(st.tipus, ''),"
    " st.kezdete, st.vege, coalesce(st.mennyiseg, 0), coalesce(st.egysegar, 0),"
    " coalesce(st.szazalek, 0), s.nev, s.mee, s.besorszam, coalesce(s.tipus, ''),"
    " coalesce(s.afakulcs, 0), a.afa_kulcs";

const char *const kItemJoins =
    "  from szerzodestetel st"
    "  left join szolgtetel s on s.kod = st.szolgtetelkod"
    "  left join afa_kulcs a on a.kod = s.afakulcs";

ContractItem readItem(const QSqlQuery &q, int at)
{
    ContractItem it;
    it.kod = q.value(at + 1).toInt();
    it.szolgtetelKod = q.value(at + 2).toInt();
    it.sorrend = q.value(at + 3).toString();
    it.kezdete = q.value(at + 4).toDate();
    it.vege = q.value(at + 5).toDate();
    it.mennyiseg = q.value(at + 6).toDouble();
    it.egysegar = q.value(at + 7).toDouble();
    it.szazalek = q.value(at + 8).toDouble();
    it.nev = q.value(at + 9).toString();
    it.mee = q.value(at + 10).toString();
    it.besorszam = q.value(at + 11).toString();
    it.szolgTipus = q.value(at + 12).toString();
    it.afaKod = q.value(at + 13).toInt();
    it.afaKulcs = afaKulcsSzam(q.value(at + 14).toString());
    return it;
}

} // namespace contractquery

using namespace contractquery;

QStringList contractOrderColumns()
{
    QStringList out;
    for (const OrderColumn &c : kOrderColumns)
        out << QString::fromLatin1(c.name);
    return out;
}

QString statuszSzoveg(int allapot)
{
    switch (allapot) {
    case 1: return QStringLiteral("Előszámlázva");
    case 2: return QStringLiteral("Végszámlázva");
    default: return QString();
    }
}

QString intArrayLiteral(const QList<int> &keys)
{
    QString s;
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

Result<QList<ContractData>> listContracts(QSqlDatabase db, const ContractSelection &selection)
{
    QVariantList params;
    const QString sql = QLatin1String(kContractColumns)
        + QStringLiteral(", get_ingatlan_adatsor(sz.ingatlankod, false)") + QLatin1String(kContractJoins)
        + selectionWhere(selection, params) + QStringLiteral("  order by ") + orderClause(selection);
    // Diagnostic copy only; a work folder that cannot be written does not stop the list.
    (void)SaveSqlCopy(QStringLiteral("EloszamlaForm_SzerzodesZQuery.sql"), sql);
    QSqlQuery q(db);
    if (!prepareAndRun(q, sql, params))
        return Result<QList<ContractData>>::failure(q.lastError().text());
    QList<ContractData> rows;
    while (q.next())
        rows << readContract(q, true);
    q.finish();
    QList<int> keys;
    keys.reserve(rows.size());
    for (const ContractData &c : rows)
        keys << c.kod;
    auto biz = bizInfoOf(db, keys, selection.period);
    if (!biz)
        return Result<QList<ContractData>>::failure(biz.error());
    for (ContractData &c : rows)
        c.biz = biz.value().value(c.kod);
    return rows;
}

Result<QHash<int, ContractData>> loadContracts(QSqlDatabase db, const QList<int> &keys, bool withAdatsor)
{
    QHash<int, ContractData> out;
    if (keys.isEmpty())
        return out;
    QString sql = QLatin1String(kContractColumns);
    if (withAdatsor)
        sql += QStringLiteral(", get_ingatlan_adatsor(sz.ingatlankod, false)");
    sql += QLatin1String(kContractJoins) + QStringLiteral("  where sz.kod = any(?::int[])");
    QSqlQuery q(db);
    if (!prepareAndRun(q, sql, {intArrayLiteral(keys)}))
        return Result<QHash<int, ContractData>>::failure(q.lastError().text());
    out.reserve(keys.size());
    while (q.next()) {
        ContractData c = readContract(q, withAdatsor);
        out.insert(c.kod, std::move(c));
    }
    return out;
}

Result<QHash<int, TBizInfo>> bizInfoOf(QSqlDatabase db, const QList<int> &contracts, const BillingPeriod &period,
                                       QHash<int, QList<int>> *preInvoices)
{
    QHash<int, TBizInfo> out;
    if (contracts.isEmpty() || !period.start.isValid() || !period.end.isValid())
        return out;
    const int from = period.start.year() * 12 + period.start.month();
    const int to = period.end.year() * 12 + period.end.month();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select i.szerzodeskod, s.kod, coalesce(s.szamla_bizonylatszam, '')"
                                  "  from idoszak i join szamla s on s.kod = i.szamla_kod"
                                  " where i.szerzodeskod = any(?::int[]) and i.ev * 12 + i.ho between ? and ?"
                                  " order by i.szerzodeskod, i.ev, i.ho")))
        return Result<QHash<int, TBizInfo>>::failure(q.lastError().text());
    // Large lists go in slices, so that no statement carries an unbounded key list.
    constexpr qsizetype kSlice = 5000;
    for (qsizetype at = 0; at < contracts.size(); at += kSlice) {
        q.addBindValue(intArrayLiteral(contracts.mid(at, kSlice)));
        q.addBindValue(from);
        q.addBindValue(to);
        if (!q.exec())
            return Result<QHash<int, TBizInfo>>::failure(q.lastError().text());
        while (q.next()) {
            const int contract = q.value(0).toInt();
            const int kod = q.value(1).toInt();
            const QString szam = q.value(2).toString();
            TBizInfo &b = out[contract];
            if (preInvoices && szam.isEmpty()) {
                QList<int> &mine = (*preInvoices)[contract];
                if (!mine.contains(kod))
                    mine << kod;
            }
            // Months come in order: the last one decides, but a numbered one is never
            // overridden by a later pre-invoice.
            if (!szam.isEmpty())
                b = TBizInfo{szam, kod, 2};
            else if (b.allapot != 2)
                b = TBizInfo{QString(), kod, 1};
        }
    }
    return out;
}

} // namespace tovrin
