#include "payments/receivables.h"
#include "core/numbers.h"
#include "db/query.h"
#include "db/resultview.h"
#include "payments/chargedamount.h"
#include "payments/keyarray.h"
#include <QSqlQuery>

namespace tovrin {

namespace {

// The chosen order in two parts: a key per document, of which each contract keeps the
// smallest, and the contract's rank built from that key after grouping. A contract's row
// comes where its first document in that order would; contracts without documents get no
// rank and follow the ranked ones.
struct OrderKey {
    QString document;   // over szamla; never NULL, so that a contract has documents when g.dk is set
    QString type;       // the document key's type
    QString contract;   // over g.dk (the smallest document key; NULL: no documents) and the contract's address
};

// The key of the pair (first, document number) as one text that sorts like the pair byte by
// byte: "\x01" first "\x01" number, and a NULL first as "\x02" number (NULL sorts after every
// text, as it does inside an array). Compared under COLLATE "C" it needs no locale library, so
// it is used when the database orders texts by code point anyway (names hold no control
// characters, so "\x01" ends a first part before any character of a longer one).
QString pairKey(const QString &first)
{
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN E'\\x02' || szamla.SZAMLA_BizonylatSzam "
                          "ELSE E'\\x01' || %1 || E'\\x01' || szamla.SZAMLA_BizonylatSzam END) COLLATE \"C\"")
        .arg(first);
}

// The pair as an array, compared element by element under the database's collation.
QString pairArray(const QString &first)
{
    return QStringLiteral("ARRAY[%1, szamla.SZAMLA_BizonylatSzam]::text[]").arg(first);
}

OrderKey orderKey(KintlevosegSorrend s, bool codePoint)
{
    const QString number = codePoint ? QStringLiteral("szamla.SZAMLA_BizonylatSzam::text COLLATE \"C\"")
                                     : QStringLiteral("szamla.SZAMLA_BizonylatSzam::text");
    auto pair = [&](const QString &first) {
        return codePoint ? OrderKey{pairKey(first), QStringLiteral("text"), QStringLiteral("g.dk")}
                         : OrderKey{pairArray(first), QStringLiteral("text[]"), QStringLiteral("g.dk")};
    };
    switch (s) {
    case KintlevosegSorrend::Cim:
        // The address is the contract's, the same for all its documents: it is joined once per
        // contract and the document number decides within it.
        // (The number keeps the database's collation here: inside the array it meets the
        // address texts.)
        return {QStringLiteral("szamla.SZAMLA_BizonylatSzam::text"), QStringLiteral("text"),
                QStringLiteral("CASE WHEN g.dk IS NOT NULL THEN ARRAY[utcakod.telepules, utcakod.t_nev, ingatlan.hazszam, ingatlan.lepcsohaz, "
                               "ingatlan.emelet, ingatlan.lakas, g.dk]::text[] END")};
    case KintlevosegSorrend::Szamlaszam:
        return {number, QStringLiteral("text"), QStringLiteral("g.dk")};
    case KintlevosegSorrend::SzamlaDatum:
        return pair(QStringLiteral("to_char(szamla.SZAMLA_Datum, 'YYYY-MM-DD')"));
    case KintlevosegSorrend::TeljDatum:
        return pair(QStringLiteral("to_char(szamla.SZAMLA_TeljDatum, 'YYYY-MM-DD')"));
    case KintlevosegSorrend::SzerzodesKod:
        // Contracts with documents by their code, then documents without a contract, then
        // contracts with payments only.
        // (The key only tells that the contract has documents.)
        return {QStringLiteral("1"), QStringLiteral("integer"), QStringLiteral("CASE WHEN g.dk IS NOT NULL AND g.szerz <> 0 THEN g.szerz END")};
    default:
        return pair(QStringLiteral("szamla.SZAMLA_PartnerNev"));
    }
}

} // namespace

const QStringList &BucketFields()
{
    static const QStringList f = {"1honap", "2honap", "3honap", "36honap", "612honap", "1224honap",
                                  "2436honap", "3648honap", "4860honap", "6072honap", "72honap"};
    return f;
}

const QStringList &BucketCaptions()
{
    static const QStringList c = {"1 hónapon belül", "2 hónap", "3 hónap", "3-6 hónap", "6-12 hónap", "12-24 hónap",
                                  "24-36 hónap", "36-48 hónap", "48-60 hónap", "60-72 hónap", "72- hónap"};
    return c;
}

double ReceivablesRow::osszesen() const
{
    double s = tulfizet;
    for (double b : honap)
        s += b;
    return s;
}

double ReceivablesRow::eventuli() const
{
    double s = 0;
    for (int i = 5; i < kBucketCount; ++i)
        s += honap[size_t(i)];
    return s;
}

int BucketOf(qint64 ageDays)
{
    if (ageDays < 0)
        return -1;
    for (int i = 0; i < int(kBucketLimits.size()); ++i)
        if (ageDays < kBucketLimits[size_t(i)])
            return i;
    return kBucketCount - 1;
}

void Apportion(ReceivablesRow &row)
{
    if (row.tulfizet <= 0)
        return;
    for (int i = kBucketCount - 1; i >= 0; --i) {
        double &b = row.honap[size_t(i)];
        if (b == 0)
            continue;
        if (std::abs(b) >= row.tulfizet) {
            b += row.tulfizet;
            row.tulfizet = 0;
        } else {
            row.tulfizet += b;
            b = 0;
        }
    }
}

QString ReceivablesStatement(const ReceivablesQuery &query, bool codePointKeys)
{
    // One pass over the documents and payments. Each row carries what it adds to the
    // contract's row (a document its charged amount as a debt, a payment its amount) and its
    // column: -1 overpayment (payments and negative charges, i.e. stornos), 0 not yet due,
    // 1..11 the age buckets by the days from the performance date to R. One grouping sums
    // the columns per contract; names and the payer come from the contract itself.
    QStringList limits{QStringLiteral("0")};
    for (int l : kBucketLimits)
        limits << QString::number(l);
    const OrderKey key = orderKey(query.sorrend, codePointKeys);
    QStringList s;
    s << QStringLiteral("with u as (")
      << QStringLiteral("  select coalesce(szamla.szamla_szerzodeskod, 0) as szerz, %1 as dk, NULL::integer as p, -x.a as v,")
             .arg(key.document)
      << QStringLiteral("         CASE WHEN x.a < 0 THEN -1 ELSE width_bucket(CAST(:r AS date) - coalesce(szamla.szamla_teljdatum, DATE '1899-12-30'),")
      << QStringLiteral("              CAST('{%1}' AS integer[])) END as b").arg(limits.join(QLatin1Char(',')))
      << QStringLiteral("    from szamla cross join lateral (select %1 as a) x").arg(ChargedAmountSql())
      << QStringLiteral("   where coalesce(szamla.szamla_bizonylatszam, '') <> '' and szamla.szamla_datum <= :r")
      << QStringLiteral("     and szamla.szamla_besorolaskod = ANY(CAST(:besorolasok AS integer[]))");
    if (query.partnerKod != 0)
        s << QStringLiteral("     and szamla.szamla_partnerkod = :partner");
    // Payments all go to the overpayment column: they are summed per contract where they are
    // read (by a worker of its own while the others read the documents), so that the grouping
    // below sees one row per contract instead of one per payment.
    s << QStringLiteral("  union all")
      << QStringLiteral("  select coalesce(befiz.e_szerzodeskod, 0), NULL::%1, min(befiz.e_partnerkod), sum(befiz.e_bef), -1").arg(key.type)
      << QStringLiteral("    from befiz where befiz.e_dat <= :r and befiz.e_besorolaskod = ANY(CAST(:besorolasok AS integer[]))");
    if (query.partnerKod != 0)
        s << QStringLiteral("     and befiz.e_partnerkod = :partner");
    s << QStringLiteral("   group by 1");
    QStringList sums, columns;
    for (int b = -1; b <= kBucketCount; ++b) {
        sums << QStringLiteral("sum(v) filter (where b = %1) as s%2").arg(b).arg(b + 1);
        columns << QStringLiteral("g.s%1").arg(b + 1);
    }
    s << QStringLiteral("), g as (")
      << QStringLiteral("  select szerz, min(dk) as dk, min(p) as p,")
      << QStringLiteral("         ") + sums.join(QStringLiteral(", "))
      << QStringLiteral("    from u group by szerz)")
      // A payment's payer stands only for a contract that has neither a row of its own nor documents.
      << QStringLiteral("select g.szerz, CASE WHEN sz.kod IS NOT NULL THEN coalesce(sz.partnerkod, 0) WHEN g.dk IS NULL THEN coalesce(g.p, 0) ELSE 0 END,")
      << QStringLiteral("       sz.fizeto_neve, sz.fizeto_iszam, sz.fizeto_telepules, sz.fizeto_utca, ") + columns.join(QStringLiteral(", "))
      << QStringLiteral("  from g left join szerzodes sz on sz.kod = g.szerz");
    if (query.sorrend == KintlevosegSorrend::Cim)
        s << QStringLiteral("  left join ingatlan on ingatlan.kod = sz.ingatlankod")
          << QStringLiteral("  left join utcakod on utcakod.kod = ingatlan.utcakod");
    // A contract whose credit pays its debts to the fillér (nothing not yet due, no bucket
    // in credit) shows only zeros once the credit is set against them: it is not sent at all,
    // which on the demo year is half the contracts. (What only rounds to zero is left out
    // after apportioning below.)
    QStringList buckets, owed;
    for (int b = 1; b <= kBucketCount; ++b) {
        buckets << QStringLiteral("g.s%1").arg(b + 1);
        owed << QStringLiteral("coalesce(g.s%1, 0)").arg(b + 1);
    }
    s << QStringLiteral(" where not (coalesce(g.s1, 0) = 0 and coalesce(greatest(%1), 0) <= 0 and coalesce(g.s0, 0) >= 0")
             .arg(buckets.join(QStringLiteral(", ")))
      << QStringLiteral("            and coalesce(g.s0, 0) + %1 = 0)").arg(owed.join(QStringLiteral(" + ")));
    s << QStringLiteral(" order by %1 nulls last, g.szerz").arg(key.contract);
    return s.join(QLatin1Char('\n'));
}

Result<ReceivablesResult> LoadReceivables(QSqlDatabase db, const ReceivablesQuery &query,
                                          const std::function<bool(const QString &)> &step)
{
    using R = Result<ReceivablesResult>;
    ReceivablesResult out;
    auto stop = [&](int i) { return step && step(kReceivablesProgress[i]); };
    if (stop(0)) {
        out.stopped = true;
        return out;
    }
    // Read whole (one row per contract): a streamed read would cost a result per row.
    QSqlQuery q(db);
    {
        const bool codePoint = db::ordersByCodePoint(db);
        const db::ScopedSetting planner(db, ForEveryContract());
        if (Status st = db::execNamed(q, ReceivablesStatement(query, codePoint),
                                      {{QStringLiteral("r"), query.R()},
                                       {kChargeRuleParam, kChargeRuleChange},
                                       {QStringLiteral("besorolasok"), ClassArray(query.besorolasok)},
                                       {QStringLiteral("partner"), query.partnerKod}});
            !st)
            return R(st);
    }
    if (stop(1)) {
        out.stopped = true;
        return out;
    }
    // Columns: contract, payer, name, postal code, settlement, street, then the overpayment,
    // what is not yet due and the buckets newest first.
    // One row per contract, nineteen values each: read straight from libpq's text.
    const db::ResultView v(q);
    if (!v.valid())
        return R::failure(QStringLiteral("A kintlévőségek olvasása csak PostgreSQL kapcsolaton működik."));
    // The amounts first; the names are read only for the rows that stay.
    QList<ReceivablesRow> rows;
    rows.reserve(v.rows());
    for (int i = 0; i < v.rows(); ++i) {
        ReceivablesRow row;
        row.szerzodesKod = v.integer(i, 0);
        row.partnerKod = v.integer(i, 1);
        row.tulfizet = v.real(i, 6);
        row.lenemjart = v.real(i, 7);
        for (int b = 0; b < kBucketCount; ++b)
            row.honap[size_t(b)] = v.real(i, 8 + b);
        rows << row;
    }

    if (stop(2)) {
        out.stopped = true;
        return out;
    }
    for (ReceivablesRow &row : rows)
        Apportion(row);

    if (stop(3)) {
        out.stopped = true;
        return out;
    }
    for (int i = 0; i < rows.size(); ++i) {
        ReceivablesRow &row = rows[i];
        bool any = RoundAmount(0, row.tulfizet) != 0 || RoundAmount(0, row.lenemjart) != 0;
        for (double b : row.honap)
            any = any || RoundAmount(0, b) != 0;
        if (!any)
            continue;
        row.nev = v.text(i, 2);
        row.iszam = v.text(i, 3);
        row.telepules = v.text(i, 4);
        row.utca = v.text(i, 5);
        out.rows << std::move(row);
    }
    return out;
}

QString ReceivablesFilterLine(const ReceivablesQuery &query)
{
    QString s = QStringLiteral(" Elszámolás dátum: ") + query.R().toString(QStringLiteral("yyyy.MM.dd"));
    if (query.partnerKod != 0)
        s += QStringLiteral("  *  Partner: ") + query.partnerNev;
    s += QStringLiteral("  *  Besorolás: ");
    for (const QString &n : query.besorolasNevek)
        s += n + QStringLiteral("; ");
    return s;
}

} // namespace tovrin
