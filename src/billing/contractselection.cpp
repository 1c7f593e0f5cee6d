/*
 * Builds and runs the contract statements of billing: a fixed table turns a grid column into a
 * sort expression, selectionWhere and orderClause complete the shared column list and joins, and
 * ContractReader and ItemReader map result columns to ContractData and ContractItem by name.
 * listContracts composes the full statement, reads it through readContracts, then asks bizInfoOf
 * for the invoice state of the listed keys in the selected period and attaches it to each
 * contract. loadContracts reads given keys into a hash without that state.
 */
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
// A grid column name and the SQL expression it sorts by; both are fixed text, so the order clause
// never carries caller input.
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

// Matched case-insensitively, so "F_NEV" finds p.f_nev; an unknown or empty name sorts by payer
// name.
const char *orderExpr(const QString &column)
{
    for (const OrderColumn &c : kOrderColumns)
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.expr;
    return "sz.fizeto_neve";
}

}

namespace contractquery {

// Each result name here is the one a kContractFields entry looks up; joined columns whose names
// clash with contract columns are aliased, as penzintezet_nev and fizetesmod_nev.
const char *const kContractColumns =
    "select sz.kod, sz.fizeto_neve, sz.fizeto_iszam, sz.fizeto_telepules, sz.fizeto_utca,"
    " sz.fizeto_neve_csekk, sz.cimzett_neve, sz.cimzett_iszam, sz.cimzett_telepules, sz.cimzett_utca,"
    " sz.jogviszony_kezdete, sz.jogviszony_vege, sz.jogviszony_lejarta, sz.szamlaszam, sz.penzintezet,"
    " sz.fizetesmod, sz.partnerkod, sz.ingatlankod, sz.megjegyzes_szlara, sz.fizetesihatarnap,"
    " sz.masodbiz, sz.ingatlan_besorolaskod, i.utcakod, i.hazszam, p.f_nev, p.f_azon, p.tulaj_kod,"
    " b.penzintezet as penzintezet_nev, f.fizetesmod as fizetesmod_nev, f.t_tipus1, u.t_nev, u.telepules";

// Inner joins: a contract without its partner, property, bank, payment method or street row is
// neither listed nor loaded.
const char *const kContractJoins =
    "  from szerzodes sz"
    "  join partner p on p.kod = sz.partnerkod"
    "  join ingatlan i on i.kod = sz.ingatlankod"
    "  join penzintezet b on b.kod = sz.penzintezet"
    "  join fizetesmodtorzs f on f.kod = sz.fizetesmod"
    "  join utcakod u on u.kod = i.utcakod";

// Starts with a comma, as it follows the last column of kContractColumns.
const char *const kAdatsorColumn = ", get_ingatlan_adatsor(sz.ingatlankod, false) as ingatlan_adatsor";

// Values go into params in placeholder order: frequency, the classification array when given, the
// period's first day, then the single contract key. An empty classification list selects only
// classification 0; a contract with no end date or one ending on or after the period's first day
// is kept.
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

// The contract key follows as tie-breaker, so rows equal in the chosen column keep one order:
// "f_nev" descending gives "p.f_nev desc, sz.kod".
QString orderClause(const ContractSelection &s)
{
    return QLatin1String(orderExpr(s.rendezes)) + (s.csokkeno ? QStringLiteral(" desc") : QStringLiteral(" asc"))
        + QStringLiteral(", sz.kod");
}

namespace {

using db::Field;

// The lookup names must match the result names of kContractColumns; one the result lacks is
// reported through ContractReader::missing().
const Field<ContractData> kContractFields[] = {
    {"kod", &ContractData::kod},
    {"fizeto_neve", &ContractData::fizetoNeve},
    {"fizeto_iszam", &ContractData::fizetoIszam},
    {"fizeto_telepules", &ContractData::fizetoTelepules},
    {"fizeto_utca", &ContractData::fizetoUtca},
    {"fizeto_neve_csekk", &ContractData::fizetoNeveCsekk},
    {"cimzett_neve", &ContractData::cimzettNeve},
    {"cimzett_iszam", &ContractData::cimzettIszam},
    {"cimzett_telepules", &ContractData::cimzettTelepules},
    {"cimzett_utca", &ContractData::cimzettUtca},
    {"jogviszony_kezdete", &ContractData::jogviszonyKezdete},
    {"jogviszony_vege", &ContractData::jogviszonyVege},
    {"jogviszony_lejarta", &ContractData::jogviszonyLejarta},
    {"szamlaszam", &ContractData::szamlaszam},
    {"penzintezet", &ContractData::penzintezet},
    {"fizetesmod", &ContractData::fizetesmod},
    {"partnerkod", &ContractData::partnerKod},
    {"ingatlankod", &ContractData::ingatlanKod},
    {"megjegyzes_szlara", &ContractData::megjegyzesSzlara},
    {"fizetesihatarnap", &ContractData::fizetesihatarnap},
    {"masodbiz", &ContractData::masodbiz},
    {"ingatlan_besorolaskod", &ContractData::besorolasKod},
    {"utcakod", &ContractData::utcaKod},
    {"hazszam", &ContractData::hazszam},
    {"f_nev", &ContractData::partnerNev},
    {"f_azon", &ContractData::partnerAzon},
    {"tulaj_kod", &ContractData::partnerTulajKod},
    {"penzintezet_nev", &ContractData::penzintezetNev},
    {"fizetesmod_nev", &ContractData::fizetesmodNev},
    {"t_tipus1", &ContractData::fizetesmodTipus},
    {"t_nev", &ContractData::utcaNev},
    {"telepules", &ContractData::telepules},
};

// Names follow the aliases of kItemColumns: sorrend is the item's tipus, afa_kod the service
// item's VAT key.
const Field<ContractItem> kItemFields[] = {
    {"kod", &ContractItem::kod},
    {"szolgtetelkod", &ContractItem::szolgtetelKod},
    {"sorrend", &ContractItem::sorrend},
    {"kezdete", &ContractItem::kezdete},
    {"vege", &ContractItem::vege},
    {"mennyiseg", &ContractItem::mennyiseg},
    {"egysegar", &ContractItem::egysegar},
    {"szazalek", &ContractItem::szazalek},
    {"nev", &ContractItem::nev},
    {"mee", &ContractItem::mee},
    {"besorszam", &ContractItem::besorszam},
    {"szolg_tipus", &ContractItem::szolgTipus},
    {"afa_kod", &ContractItem::afaKod},
};

} // namespace

// Column positions are looked up once per result; read() takes ingatlan_adatsor only when its
// position is not negative, that is when the statement included kAdatsorColumn.
ContractReader::ContractReader(const db::ResultView &rows)
    : m_fields(rows, kContractFields), m_hatarnap(rows.column("fizetesihatarnap")), m_tulajKod(rows.column("tulaj_kod")),
      m_adatsor(rows.column("ingatlan_adatsor"))
{
}

// Besides the field values, records from the raw result whether the payment deadline was null and
// whether the owner code was set.
ContractData ContractReader::read(int row) const
{
    ContractData c;
    m_fields.read(row, c);
    const db::ResultView &rows = m_fields.rows();
    c.fizetesihatarnapNull = rows.isNull(row, m_hatarnap);
    c.partnerTulajKodSet = !rows.isNull(row, m_tulajKod);
    if (m_adatsor >= 0)
        c.ingatlanAdatsor = rows.text(row, m_adatsor);
    return c;
}

// Left joins keep items whose service item or VAT rate is missing; coalesce gives such items zero
// or empty values. a.afa_kulcs has no field-table entry and is read by ItemReader itself.
const char *const kItemColumns =
    "st.szerzodeskod, st.kod, coalesce(st.szolgtetelkod, 0) as szolgtetelkod, coalesce(st.tipus, '') as sorrend,"
    " st.kezdete, st.vege, coalesce(st.mennyiseg, 0) as mennyiseg, coalesce(st.egysegar, 0) as egysegar,"
    " coalesce(st.szazalek, 0) as szazalek, s.nev, s.mee, s.besorszam, coalesce(s.tipus, '') as szolg_tipus,"
    " coalesce(s.afakulcs, 0) as afa_kod, a.afa_kulcs";

const char *const kItemJoins =
    "  from szerzodestetel st"
    "  left join szolgtetel s on s.kod = st.szolgtetelkod"
    "  left join afa_kulcs a on a.kod = s.afakulcs";

ItemReader::ItemReader(const db::ResultView &rows)
    : m_fields(rows, kItemFields), m_contract(rows.column("szerzodeskod")), m_afaKulcs(rows.column("afa_kulcs"))
{
}

// The VAT rate is read as text and converted by afaKulcsSzam.
ContractItem ItemReader::read(int row) const
{
    ContractItem it;
    m_fields.read(row, it);
    it.afaKulcs = afaKulcsSzam(m_fields.rows().text(row, m_afaKulcs));
    return it;
}

} // namespace contractquery

using namespace contractquery;

// The names in table order, the same ones orderExpr accepts.
QStringList contractOrderColumns()
{
    QStringList out;
    for (const OrderColumn &c : kOrderColumns)
        out << QString::fromLatin1(c.name);
    return out;
}

// The states bizInfoOf stores: 1 for a pre-invoice, 2 for a numbered invoice; any other value has
// no text.
QString statuszSzoveg(int allapot)
{
    switch (allapot) {
    case 1: return QStringLiteral("Előszámlázva");
    case 2: return QStringLiteral("Végszámlázva");
    default: return QString();
    }
}

namespace {

// Runs a contract statement and reads every row (the values straight from libpq's text).
template <class Take>
Status readContracts(QSqlDatabase db, const QString &sql, const QVariantList &params, Take take)
{
    // take receives each contract in result order. A result that ResultView cannot view (a driver
    // other than PostgreSQL) and a result lacking a column are refused before any row is read.
    QSqlQuery q(db);
    if (Status s = db::exec(q, sql, params); !s)
        return s;
    const db::ResultView rows(q);
    if (!rows.valid())
        return Status::failure(QStringLiteral("A szerződések olvasása csak PostgreSQL kapcsolaton működik."));
    const ContractReader reader(rows);
    if (!reader.missing().isEmpty())
        return Status::failure(QStringLiteral("Hiányzó oszlop a szerződések lekérdezésében: ") + reader.missing());
    for (int r = 0; r < rows.rows(); ++r)
        take(reader.read(r));
    return Status::success();
}

} // namespace

Result<QList<ContractData>> listContracts(QSqlDatabase db, const ContractSelection &selection)
{
    QVariantList params;
    const QString sql = QLatin1String(kContractColumns) + QLatin1String(kAdatsorColumn) + QLatin1String(kContractJoins)
        + selectionWhere(selection, params) + QStringLiteral("  order by ") + orderClause(selection);
    // Diagnostic copy only; a work folder that cannot be written does not stop the list.
    (void)SaveSqlCopy(QStringLiteral("EloszamlaForm_SzerzodesZQuery.sql"), sql);
    QList<ContractData> rows;
    if (Status s = readContracts(db, sql, params, [&](ContractData c) { rows << std::move(c); }); !s)
        return Result<QList<ContractData>>(s);
    // The invoice state is fetched for the listed keys only, in one call after the whole list is
    // read.
    QList<int> keys;
    keys.reserve(rows.size());
    for (const ContractData &c : rows)
        keys << c.kod;
    auto biz = bizInfoOf(db, keys, selection.period);
    if (!biz)
        return Result<QList<ContractData>>(biz.status());
    for (ContractData &c : rows)
        c.biz = biz.value().value(c.kod);
    return rows;
}

Result<QHash<int, ContractData>> loadContracts(QSqlDatabase db, const QList<int> &keys, bool withAdatsor)
{
    QHash<int, ContractData> out;
    // No keys: an empty hash, without a statement.
    if (keys.isEmpty())
        return out;
    // Keys not found are simply absent from the hash; a key given twice yields one entry.
    const QString sql = QLatin1String(kContractColumns) + QLatin1String(withAdatsor ? kAdatsorColumn : "")
        + QLatin1String(kContractJoins) + QStringLiteral("  where sz.kod = any(?::int[])");
    out.reserve(keys.size());
    if (Status s = readContracts(db, sql, {db::keyArray(keys)}, [&](ContractData c) { out.insert(c.kod, std::move(c)); }); !s)
        return Result<QHash<int, ContractData>>(s);
    return out;
}

Result<QHash<int, TBizInfo>> bizInfoOf(QSqlDatabase db, const QList<int> &contracts, const BillingPeriod &period,
                                       QHash<int, QList<int>> *preInvoices)
{
    QHash<int, TBizInfo> out;
    // An empty key list or a period with an invalid day returns an empty hash without a query.
    if (contracts.isEmpty() || !period.start.isValid() || !period.end.isValid())
        return out;
    // Months are counted as year * 12 + month, so periods compare across years: the first quarter
    // of 2024 spans 24289 to 24291, both inclusive.
    const int from = period.start.year() * 12 + period.start.month();
    const int to = period.end.year() * 12 + period.end.month();
    const QString sql = QStringLiteral("select i.szerzodeskod, s.kod, coalesce(s.szamla_bizonylatszam, '')"
                                       "  from idoszak i join szamla s on s.kod = i.szamla_kod"
                                       " where i.szerzodeskod = any(?::int[]) and i.ev * 12 + i.ho between ? and ?"
                                       " order by i.szerzodeskod, i.ev, i.ho");
    QSqlQuery q(db);
    // Large lists go in slices, so that no statement carries an unbounded key list.
    constexpr qsizetype kSlice = 5000;
    // 12000 keys run three statements, of 5000, 5000 and 2000 keys, on the one query object; the
    // rows of every slice go into the same hash.
    for (qsizetype at = 0; at < contracts.size(); at += kSlice) {
        if (Status s = db::exec(q, sql, {db::keyArray(contracts.mid(at, kSlice)), from, to}, db::Rows::ForwardOnly); !s)
            return Result<QHash<int, TBizInfo>>(s);
        while (q.next()) {
            const int contract = q.value(0).toInt();
            const int kod = q.value(1).toInt();
            const QString szam = q.value(2).toString();
            // Creates the contract's entry on first sight. For months holding pre-invoice 5,
            // numbered invoice 7 ("000123") and pre-invoice 9 in that order, the result is
            // {"000123", 7, 2}.
            TBizInfo &b = out[contract];
            // Each pre-invoice key is listed once per contract, even when it covers several months
            // of the period.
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
