#include "payments/receivables.h"
#include "core/numbers.h"
#include "payments/chargedamount.h"
#include "payments/keyarray.h"
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

namespace {

// The chosen order as one sortable key per document: a contract's row comes where its first
// document in that order would (the smallest key of its documents).
QString orderKey(KintlevosegSorrend s)
{
    switch (s) {
    case KintlevosegSorrend::Cim:
        return QStringLiteral("ARRAY[utcakod.telepules, utcakod.t_nev, ingatlan.hazszam, ingatlan.lepcsohaz, ingatlan.emelet, "
                              "ingatlan.lakas, szamla.SZAMLA_BizonylatSzam]::text[]");
    case KintlevosegSorrend::Szamlaszam: return QStringLiteral("ARRAY[szamla.SZAMLA_BizonylatSzam]::text[]");
    case KintlevosegSorrend::SzamlaDatum:
        return QStringLiteral("ARRAY[to_char(szamla.SZAMLA_Datum, 'YYYY-MM-DD'), szamla.SZAMLA_BizonylatSzam]::text[]");
    case KintlevosegSorrend::TeljDatum:
        return QStringLiteral("ARRAY[to_char(szamla.SZAMLA_TeljDatum, 'YYYY-MM-DD'), szamla.SZAMLA_BizonylatSzam]::text[]");
    case KintlevosegSorrend::SzerzodesKod:
        return QStringLiteral("ARRAY[lpad(szamla.SZAMLA_SzerzodesKod::text, 12, '0'), lpad(szamla.kod::text, 12, '0')]::text[]");
    default: return QStringLiteral("ARRAY[szamla.SZAMLA_PartnerNev, szamla.SZAMLA_BizonylatSzam]::text[]");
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

QString ReceivablesDocumentStatement(const ReceivablesQuery &query)
{
    // The age bucket is worked out per document in the database: -1 not yet due, else the
    // index of the bucket; a negative charge (a storno) is an overpayment (bucket -2).
    QStringList limits;
    for (size_t i = 0; i < kBucketLimits.size(); ++i)
        limits << QStringLiteral("WHEN x.age < %1 THEN %2").arg(kBucketLimits[i]).arg(i);
    // One pass over the documents: each (contract, bucket) group carries the smallest key of
    // its documents, and a contract's key is the smallest of its few groups'.
    QStringList s;
    s << QStringLiteral("with g as (")
      << QStringLiteral("  select coalesce(szamla.szamla_szerzodeskod, 0) as szerz,")
      << QStringLiteral("         CASE WHEN x.a < 0 THEN -2 WHEN x.age < 0 THEN -1 %1 ELSE %2 END as bucket,")
             .arg(limits.join(QLatin1Char(' ')))
             .arg(kBucketCount - 1)
      << QStringLiteral("         sum(x.a) as a, min(%1) as rk").arg(orderKey(query.sorrend))
      << QStringLiteral("    from szamla")
      << QStringLiteral("    left join szerzodes on szerzodes.kod = szamla.szamla_szerzodeskod")
      << QStringLiteral("    left join ingatlan on ingatlan.kod = szerzodes.ingatlankod")
      << QStringLiteral("    left join utcakod on utcakod.kod = ingatlan.utcakod")
      << QStringLiteral("    cross join lateral (select %1 as a,").arg(ChargedAmountSql())
      << QStringLiteral("         CAST(:r AS date) - coalesce(szamla.szamla_teljdatum, DATE '1899-12-30') as age) x")
      << QStringLiteral("    where coalesce(szamla.szamla_bizonylatszam, '') <> '' and szamla.szamla_datum <= :r")
      << QStringLiteral("      and szamla.szamla_besorolaskod = ANY(CAST(:besorolasok AS integer[]))");
    if (query.partnerKod != 0)
        s << QStringLiteral("      and szamla.szamla_partnerkod = :partner");
    // Contracts are ranked once by their smallest key (then their code); the groups follow the rank.
    s << QStringLiteral("    group by 1, 2)")
      << QStringLiteral(", r as (select szerz, row_number() over (order by min(rk), szerz) as rn from g group by szerz)")
      << QStringLiteral("select g.szerz, g.bucket, g.a, r.rn from g join r on r.szerz = g.szerz order by r.rn, g.bucket");
    return s.join(QLatin1Char('\n'));
}

QString ReceivablesPaymentStatement(const ReceivablesQuery &query)
{
    QStringList s;
    s << QStringLiteral("select E_SzerzodesKod, e_partnerkod, SUM(e_bef) as e_bef")
      << QStringLiteral("  from befiz")
      << QStringLiteral("  where e_dat <= :r and E_BesorolasKod = ANY(CAST(:besorolasok AS integer[]))");
    if (query.partnerKod != 0)
        s << QStringLiteral("    and e_partnerkod = :partner");
    s << QStringLiteral(" group by E_SzerzodesKod, e_partnerkod")
      << QStringLiteral(" order by E_SzerzodesKod, e_partnerkod");
    return s.join(QLatin1Char('\n'));
}

Result<ReceivablesResult> LoadReceivables(QSqlDatabase db, const ReceivablesQuery &query,
                                          const std::function<bool(const QString &)> &step)
{
    using R = Result<ReceivablesResult>;
    ReceivablesResult out;
    auto stop = [&](int i) { return step && step(kReceivablesProgress[i]); };
    const QDate r = query.R();
    QList<ReceivablesRow> rows;
    QHash<int, int> index;   // contract -> row
    auto rowOf = [&](int szerz, int partner) -> ReceivablesRow & {
        auto it = index.find(szerz);
        if (it == index.end()) {
            ReceivablesRow row;
            row.szerzodesKod = szerz;
            row.partnerKod = partner;
            rows << row;
            it = index.insert(szerz, int(rows.size()) - 1);
        }
        return rows[*it];
    };

    if (stop(0)) {
        out.stopped = true;
        return out;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(ReceivablesDocumentStatement(query));
    q.bindValue(QStringLiteral(":r"), r);
    q.bindValue(QLatin1Char(':') + kChargeRuleParam, kChargeRuleChange);
    q.bindValue(QStringLiteral(":besorolasok"), ClassArray(query.besorolasok));
    if (query.partnerKod != 0)
        q.bindValue(QStringLiteral(":partner"), query.partnerKod);
    if (!q.exec())
        return R::failure(q.lastError().text());
    while (q.next()) {
        ReceivablesRow &row = rowOf(q.value(0).toInt(), 0);
        const int bucket = q.value(1).toInt();
        const double a = q.value(2).toDouble();
        if (bucket == -2)
            row.tulfizet -= a;
        else if (bucket == -1)
            row.lenemjart -= a;
        else
            row.honap[size_t(bucket)] -= a;
    }

    if (stop(1)) {
        out.stopped = true;
        return out;
    }
    q.prepare(ReceivablesPaymentStatement(query));
    q.bindValue(QStringLiteral(":r"), r);
    q.bindValue(QStringLiteral(":besorolasok"), ClassArray(query.besorolasok));
    if (query.partnerKod != 0)
        q.bindValue(QStringLiteral(":partner"), query.partnerKod);
    if (!q.exec())
        return R::failure(q.lastError().text());
    while (q.next())
        rowOf(q.value(0).toInt(), q.value(1).toInt()).tulfizet += q.value(2).toDouble();

    // The payers' names and addresses from the contracts.
    QList<int> contracts = index.keys();
    q.prepare(QStringLiteral("select kod, partnerkod, fizeto_neve, fizeto_iszam, fizeto_telepules, fizeto_utca "
                             "  from szerzodes where kod = ANY(CAST(:keys AS integer[]))"));
    q.bindValue(QStringLiteral(":keys"), KeyArray(contracts));
    if (!q.exec())
        return R::failure(q.lastError().text());
    while (q.next()) {
        ReceivablesRow &row = rows[index.value(q.value(0).toInt())];
        row.partnerKod = q.value(1).toInt();
        row.nev = q.value(2).toString();
        row.iszam = q.value(3).toString();
        row.telepules = q.value(4).toString();
        row.utca = q.value(5).toString();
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
    for (const ReceivablesRow &row : rows) {
        bool any = RoundAmount(0, row.tulfizet) != 0 || RoundAmount(0, row.lenemjart) != 0;
        for (double b : row.honap)
            any = any || RoundAmount(0, b) != 0;
        if (any)
            out.rows << row;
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
