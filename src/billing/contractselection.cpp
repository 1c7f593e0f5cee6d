#include "billing/contractselection.h"
#include "db/query.h"
#include "billing/contractquery.h"
#include "db/resultview.h"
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
        params << db::keyArray(s.besorolasok);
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

namespace {

// One row of a result, read through QSqlQuery (a streamed read) or straight from libpq's
// text (a whole batch); the contract and item readers are written once over either.
struct QueryRow {
    const QSqlQuery &q;
    QString text(int c) const { return q.value(c).toString(); }
    int integer(int c) const { return q.value(c).toInt(); }
    double real(int c) const { return q.value(c).toDouble(); }
    QDate date(int c) const { return q.value(c).toDate(); }
    bool isNull(int c) const { return q.isNull(c); }
};

struct ViewRow {
    const db::ResultView &v;
    int row;
    QString text(int c) const { return v.text(row, c); }
    int integer(int c) const { return v.integer(row, c); }
    double real(int c) const { return v.real(row, c); }
    QDate date(int c) const { return v.date(row, c); }
    bool isNull(int c) const { return v.isNull(row, c); }
};

template <class Row>
ContractData readContractFrom(const Row &q, bool withAdatsor)
{
    ContractData c;
    c.kod = q.integer(0);
    c.fizetoNeve = q.text(1);
    c.fizetoIszam = q.text(2);
    c.fizetoTelepules = q.text(3);
    c.fizetoUtca = q.text(4);
    c.fizetoNeveCsekk = q.text(5);
    c.cimzettNeve = q.text(6);
    c.cimzettIszam = q.text(7);
    c.cimzettTelepules = q.text(8);
    c.cimzettUtca = q.text(9);
    c.jogviszonyKezdete = q.date(10);
    c.jogviszonyVege = q.date(11);
    c.jogviszonyLejarta = q.date(12);
    c.szamlaszam = q.text(13);
    c.penzintezet = q.integer(14);
    c.fizetesmod = q.integer(15);
    c.partnerKod = q.integer(16);
    c.ingatlanKod = q.integer(17);
    c.megjegyzesSzlara = q.text(18);
    c.fizetesihatarnapNull = q.isNull(19);
    c.fizetesihatarnap = q.integer(19);
    c.masodbiz = q.text(20);
    c.besorolasKod = q.integer(21);
    c.utcaKod = q.integer(22);
    c.hazszam = q.text(23);
    c.partnerNev = q.text(24);
    c.partnerAzon = q.text(25);
    c.partnerTulajKodSet = !q.isNull(26);
    c.partnerTulajKod = q.integer(26);
    c.penzintezetNev = q.text(27);
    c.fizetesmodNev = q.text(28);
    c.fizetesmodTipus = q.integer(29);
    c.utcaNev = q.text(30);
    c.telepules = q.text(31);
    if (withAdatsor)
        c.ingatlanAdatsor = q.text(32);
    return c;
}

} // namespace

ContractData readContract(const QSqlQuery &q, bool withAdatsor) { return readContractFrom(QueryRow{q}, withAdatsor); }

ContractData readContract(const db::ResultView &v, int row, bool withAdatsor)
{
    return readContractFrom(ViewRow{v, row}, withAdatsor);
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

namespace {

template <class Row>
ContractItem readItemFrom(const Row &q, int at)
{
    ContractItem it;
    it.kod = q.integer(at + 1);
    it.szolgtetelKod = q.integer(at + 2);
    it.sorrend = q.text(at + 3);
    it.kezdete = q.date(at + 4);
    it.vege = q.date(at + 5);
    it.mennyiseg = q.real(at + 6);
    it.egysegar = q.real(at + 7);
    it.szazalek = q.real(at + 8);
    it.nev = q.text(at + 9);
    it.mee = q.text(at + 10);
    it.besorszam = q.text(at + 11);
    it.szolgTipus = q.text(at + 12);
    it.afaKod = q.integer(at + 13);
    it.afaKulcs = afaKulcsSzam(q.text(at + 14));
    return it;
}

} // namespace

ContractItem readItem(const QSqlQuery &q, int at) { return readItemFrom(QueryRow{q}, at); }

ContractItem readItem(const db::ResultView &v, int row, int at) { return readItemFrom(ViewRow{v, row}, at); }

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
    if (!prepareAndRun(q, sql, {db::keyArray(keys)}))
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
        q.addBindValue(db::keyArray(contracts.mid(at, kSlice)));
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
