// The data module's domain lookups: a key in, one value out; no row gives an empty text, 0
// or -1 as each says.
#include "db/tdmdata.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

namespace {

// Runs a one-row lookup; fn reads the row when there is one.
template <typename T, typename Fn>
Result<T> lookup(QSqlDatabase db, const QString &sql, const QVariantList &params, T none, Fn fn)
{
    QSqlQuery q(db);
    // A failed query returns its Status as the error. Only a successful query with no row falls
    // back to the caller's none value, so an absent key stays distinguishable from a database
    // failure.
    if (Status s = db::exec(q, sql, params, db::Rows::ForwardOnly); !s)
        return Result<T>(s);
    // Only the first row is read and any further rows are ignored, which is why the name lookups
    // add limit 1.
    if (!q.next())
        return none;
    return fn(q);
}

QString text0(const QSqlQuery &q) { return q.value(0).toString(); }

} // namespace

Result<QString> TDMData::GetPartnerInfo(int kod) const
{
    return lookup<QString>(ZConnection(), QStringLiteral("select f_nev from partner where kod = ?"), {kod}, QString(), text0);
}

Result<QString> TDMData::GetTulajdonosAdatsor() const
{
    // With several company rows the lowest kod wins. The three columns are joined with " - " in
    // the order va_nev, va_osztaly, va_vallcim. A NULL column converts to an empty part, but its
    // separators stay. With no company row the result is an empty text.
    return lookup<QString>(ZConnection(), QStringLiteral("select va_nev, va_osztaly, va_vallcim from vallalat order by kod limit 1"),
                           {}, QString(), [](const QSqlQuery &q) {
                               return q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString()
                                   + QStringLiteral(" - ") + q.value(2).toString();
                           });
}

Result<QString> TDMData::GetIszam(const QString &telepules) const
{
    // hely_nev is matched exactly. When several rows share the name, limit 1 without order by
    // returns one of them.
    return lookup<QString>(ZConnection(), QStringLiteral("select hely_iszam from hely where hely_nev = ? limit 1"), {telepules}, QString(), text0);
}

Result<QString> TDMData::GetTelepules(const QString &iszam) const
{
    return lookup<QString>(ZConnection(), QStringLiteral("select hely_nev from hely where hely_iszam = ? limit 1"), {iszam}, QString(), text0);
}

Result<TUtcaInfo> TDMData::GetUtcaInfo(int kod) const
{
    // Unlike its neighbours, this lookup reads through ZConnection_behind(). An unknown kod gives
    // a default-constructed TUtcaInfo.
    return lookup<TUtcaInfo>(ZConnection_behind(), QStringLiteral("select kod, t_nev, t_iszam, telepules from utcakod where kod = ?"),
                             {kod}, TUtcaInfo(), [](const QSqlQuery &q) {
                                 return TUtcaInfo{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
                             });
}

Result<QString> TDMData::GetSzolgTetelTipus(int kod) const
{
    return lookup<QString>(ZConnection(), QStringLiteral("select tipus from szolgtetel where kod = ?"), {kod}, QString(), text0);
}

Result<double> TDMData::GetSzolgTetelAfa(int kod) const
{
    // The inner join drops a service item whose afakulcs has no afa_kulcs row, so that case
    // returns 0.0 just like an unknown kod.
    return lookup<double>(ZConnection(),
                          QStringLiteral("select afa_kulcs.afa_kulcs from szolgtetel join afa_kulcs on szolgtetel.afakulcs = afa_kulcs.kod "
                                         "where szolgtetel.kod = ?"),
                          {kod}, 0.0, [](const QSqlQuery &q) {
                              bool ok = false;
                              // The rate is stored as text and may use a decimal comma: "27" reads
                              // as 27.0 and "5,5" as 5.5. A non-numeric rate such as "AM" fails to
                              // parse and becomes 0.
                              const double v = q.value(0).toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                              return ok ? v : 0.0;
                          });
}

Result<int> TDMData::GetSzolgTetelAfaKod(int kod) const
{
    // Returns the key of the afa_kulcs row rather than the rate itself, or 0 when nothing matches.
    return lookup<int>(ZConnection(),
                       QStringLiteral("select afa_kulcs.kod from szolgtetel join afa_kulcs on szolgtetel.afakulcs = afa_kulcs.kod "
                                      "where szolgtetel.kod = ?"),
                       {kod}, 0, [](const QSqlQuery &q) { return q.value(0).toInt(); });
}

Result<QString> TDMData::GetFizetesmodNev(int kod) const
{
    return lookup<QString>(ZConnection(), QStringLiteral("select fizetesmod from fizetesmodtorzs where kod = ?"), {kod}, QString(), text0);
}

Result<int> TDMData::GetFizetesmodTipus(int kod) const
{
    // -1 marks a missing payment method, so a stored t_tipus1 of 0 stays distinguishable from "not
    // found".
    return lookup<int>(ZConnection(), QStringLiteral("select t_tipus1 from fizetesmodtorzs where kod = ?"), {kod}, -1,
                       [](const QSqlQuery &q) { return q.value(0).toInt(); });
}

Result<QString> TDMData::GetPenzintezetNev(int kod) const
{
    return lookup<QString>(ZConnection(), QStringLiteral("select penzintezet from penzintezet where kod = ?"), {kod}, QString(), text0);
}

Result<SzamlaOsszeg> TDMData::GetSzamlaOsszeg(int szamlaKod) const
{
    // VAT per item with the rate of the item's service item, summed. The rate is text: an
    // exempt rate ("AM") counts as 0 %.
    return lookup<SzamlaOsszeg>(
        ZConnection(),
        QStringLiteral("select coalesce(sum(t.tetel_osszeg), 0),"
                       " coalesce(sum(t.tetel_osszeg * (case when a.afa_kulcs ~ '^[0-9]+([.,][0-9]+)?$'"
                       "   then replace(a.afa_kulcs, ',', '.')::float8 else 0 end) / 100.0), 0)"
                       " from tetel t"
                       " left join szolgtetel s on s.kod = t.tetel_szolgtetel"
                       " left join afa_kulcs a on a.kod = s.afakulcs"
                       " where t.tetel_szamla_kod = ?"),
        {szamlaKod}, SzamlaOsszeg(), [](const QSqlQuery &q) {
            // The aggregate always yields one row, and coalesce makes a document without items 0
            // net and 0 VAT. Items whose service item or rate is missing add 0 VAT, because the
            // NULL rate falls to the else branch. Gross is derived here: items of 1000 at "27" and
            // 500 at "AM" give net 1500, VAT 270, gross 1770.
            SzamlaOsszeg o;
            o.netto = q.value(0).toDouble();
            o.afa = q.value(1).toDouble();
            o.brutto = o.netto + o.afa;
            return o;
        });
}

namespace {
// This column list is shared by both document lookups. readSzamlaInfo reads the columns by
// position, so the order here and there must match.
const char *kSzamlaInfoColumns =
    "select szamla_partnerkod, szamla_partnernev, szamla_bizonylatszam, szamla_datum, szamla_teljdatum,"
    " szamla_fizetendo, szamla_szerzodeskod, szamla_besorolaskod from szamla ";

TSzamlaInfo readSzamlaInfo(const QSqlQuery &q)
{
    TSzamlaInfo i;
    i.partnerKod = q.value(0).toString();
    i.partnerNev = q.value(1).toString();
    i.bizonylatszam = q.value(2).toString();
    i.datum = q.value(3).toDate();
    i.teljDatum = q.value(4).toDate();
    i.fizetendo = q.value(5).toDouble();
    i.szerzodesKod = q.value(6).toInt();
    i.besorolasKod = q.value(7).toInt();
    return i;
}
} // namespace

Result<TSzamlaInfo> TDMData::GetSzamlaInfo(const QString &bizonylatszam) const
{
    // When several documents share a number, limit 1 takes one of them. No match gives a default
    // TSzamlaInfo.
    return lookup<TSzamlaInfo>(ZConnection(), QString::fromLatin1(kSzamlaInfoColumns) + QStringLiteral("where szamla_bizonylatszam = ? limit 1"),
                               {bizonylatszam}, TSzamlaInfo(), readSzamlaInfo);
}

Result<TSzamlaInfo> TDMData::GetSzamlaInfoByKod(int szamlaKod) const
{
    // Two queries: kod is first turned into its document number, then the lookup by number runs. A
    // failure of the first query becomes this result's error.
    auto szam = GetSQLResult(QStringLiteral("select szamla_bizonylatszam from szamla where kod = ?"), {szamlaKod});
    if (!szam)
        return Result<TSzamlaInfo>::failure(szam.error());
    return GetSzamlaInfo(szam.value());
}

Result<int> TDMData::CountAktivTetel(int szerzodesKod, bool withType2, const QDate &date) const
{
    // withType2 switches the type filter. When it is true every item counts; otherwise items whose
    // service item has tipus "2" are left out. Items without a service item still count, because
    // coalesce turns their type into an empty text. A null kezdete or vege means that end is open.
    // Both ends are inclusive, so an item whose vege equals date still counts.
    return lookup<int>(ZConnection(),
                       QStringLiteral("select count(*) from szerzodestetel st"
                                      " left join szolgtetel s on s.kod = st.szolgtetelkod"
                                      " where st.szerzodeskod = ?"
                                      " and (? or coalesce(s.tipus, '') <> '2')"
                                      " and (st.kezdete is null or st.kezdete <= ?)"
                                      " and (st.vege is null or st.vege >= ?)"),
                       {szerzodesKod, withType2, date, date}, 0, [](const QSqlQuery &q) { return q.value(0).toInt(); });
}

} // namespace tovrin
