/*
 * Spends partners' deposits ("-" payments) on their oldest open invoices. LoadDeposits sums the
 * "-" rows into groups (partner, payer name, class, contract, method, date) that still have money
 * left. UseDeposits calls usePair on each group again and again until it reports nothing more to
 * do. Each usePair runs in its own transaction under a per-partner advisory lock. It re-reads the
 * group's remainder, picks the oldest open invoice and inserts two rows: a payment on the invoice,
 * and its negative under kDepositNumber with the group's values.
 */
#include "payments/deposits.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include "payments/paymentregister.h"
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace tovrin {

namespace {

// First key of the advisory locks of deposit usage (the second is the partner).
constexpr int kDepositLockClass = 4200;
// Amounts below a fillér are float noise, not money.
constexpr double kCent = 0.005;

// The deposit's group as it stands now.
const char *kGroupSum =
    "SELECT coalesce(SUM(e_bef), 0) FROM befiz "
    " WHERE e_szamlasz = '-' AND e_partnerkod = :p "
    "   AND coalesce(e_partner_f_nev, '') = :nev AND coalesce(e_besorolaskod, 0) = :besor "
    "   AND coalesce(e_szerzodeskod, 0) = :szerz AND coalesce(e_befmod, 0) = :befmod "
    "   AND e_dat IS NOT DISTINCT FROM :dat";

// The partner's oldest invoice with an open gross amount. Pre-invoices (no number),
// cancelled invoices and storno documents are never paid from a deposit.
const char *kOldestOpen =
    "SELECT szamla_bizonylatszam, szamla_besorolaskod, szamla_szerzodeskod, "
    "       coalesce(szamla_brutto, 0) - coalesce(szamla_fizetve, 0) "
    "  FROM szamla "
    " WHERE szamla_partnerkod = :p AND szamla_bizonylatszam IS NOT NULL "
    "   AND coalesce(szamla_brutto, 0) - coalesce(szamla_fizetve, 0) > 0.005 "
    "   AND NOT coalesce(szamla_sztornozott, false) AND NOT coalesce(szamla_sztornozo, false) "
    " ORDER BY szamla_datum, kod LIMIT 1";

// Each row carries the user and time stamp of the run.
const char *kInsertRow =
    "INSERT INTO befiz (e_szamlasz, e_partnerkod, e_partner_f_nev, e_besorolaskod, e_szerzodeskod, e_bef, "
    "  e_befmod, e_dat, c_userid, c_date, c_time) "
    "VALUES (:szam, :p, :nev, :besor, :szerz, :bef, :befmod, :dat, :u, :d, :t)";

// The deposit's group: its partner, payer, class, contract, method and date.
QVariantMap groupValues(const Letet &l)
{
    // A missing date is bound as a typed null, so "IS NOT DISTINCT FROM" still finds groups
    // without a date. The coalesced defaults in kGroupSum match those in LoadDeposits, so a group
    // read there finds its rows again.
    return {{QStringLiteral("p"), l.partnerKod},
            {QStringLiteral("nev"), l.partnerNev},
            {QStringLiteral("besor"), l.besorolasKod},
            {QStringLiteral("szerz"), l.szerzodesKod},
            {QStringLiteral("befmod"), l.befmod},
            {QStringLiteral("dat"), l.dat.isValid() ? QVariant(l.dat) : QVariant(QMetaType::fromType<QDate>())}};
}

// One use: false when nothing was left to do (deposit empty or no open invoice).
Result<bool> usePair(const TDMData &data, const Letet &l, DepositRunResult &result)
{
    QSqlDatabase db = data.ZConnection();
    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<bool>::failure(tx.startError());
    // The lock is taken before any read and is held until the transaction ends. Two uses for the
    // same partner, from this or another session, therefore run one after the other.
    if (Status st = db::exec(tx.query(), QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"), {kDepositLockClass, l.partnerKod}); !st)
        return Result<bool>(st);

    QSqlQuery &sum = tx.query();
    if (Status st = db::execNamed(sum, QString::fromLatin1(kGroupSum), groupValues(l)); !st)
        return Result<bool>(st);
    // When the query returns no row, the remainder counts as 0.
    const double remaining = sum.next() ? sum.value(0).toDouble() : 0;
    // The remainder is read afresh rather than taken from the Letet, because earlier pairs of this
    // run, or other sessions, may already have spent from it.
    if (remaining <= kCent)
        return false;

    QSqlQuery &open = tx.query();
    if (Status st = db::execNamed(open, QString::fromLatin1(kOldestOpen), {{QStringLiteral("p"), l.partnerKod}}); !st)
        return Result<bool>(st);
    // With no open invoice the group keeps its remainder, and the run moves on to the next group.
    if (!open.next())
        return false;
    const QString szam = open.value(0).toString();
    const QVariant invoiceBesor = open.value(1);
    const QVariant invoiceSzerz = open.value(2);
    // Example: an open 12000 with 5000 left uses 5000 and empties the group. An open 3000 uses
    // 3000, and the next call looks at the next invoice.
    const double use = std::min(open.value(3).toDouble(), remaining);

    // A throwaway record lets StoreUserData fill the audit fields as it does for grid stores; both
    // rows get the same stamp.
    QSqlRecord audit;
    for (const char *name : {"c_userid", "c_date", "c_time"})
        audit.append(QSqlField(QLatin1String(name)));
    data.StoreUserData(audit, true);
    const QVariantMap stamp{{QStringLiteral("u"), audit.value(0)}, {QStringLiteral("d"), audit.value(1)}, {QStringLiteral("t"), audit.value(2)}};

    // The payment on the invoice: the invoice's classification and contract, the deposit's
    // partner, payer, method and date.
    QVariantMap onInvoice = stamp;
    // A null classification or contract on the invoice is stored as 0.
    onInvoice.insert({{QStringLiteral("szam"), szam},
                      {QStringLiteral("p"), l.partnerKod},
                      {QStringLiteral("nev"), l.partnerNev},
                      {QStringLiteral("besor"), invoiceBesor.isNull() ? QVariant(0) : invoiceBesor},
                      {QStringLiteral("szerz"), invoiceSzerz.isNull() ? QVariant(0) : invoiceSzerz},
                      {QStringLiteral("bef"), use},
                      {QStringLiteral("befmod"), l.befmod},
                      {QStringLiteral("dat"), l.dat}});
    if (Status st = db::execNamed(tx.query(), QString::fromLatin1(kInsertRow), onInvoice); !st)
        return Result<bool>(st);
    // Its counterpart in the deposit's group.
    QVariantMap counterpart = groupValues(l);
    counterpart.insert(stamp);
    counterpart.insert({{QStringLiteral("szam"), kDepositNumber}, {QStringLiteral("bef"), -use}});
    if (Status st = db::execNamed(tx.query(), QString::fromLatin1(kInsertRow), counterpart); !st)
        return Result<bool>(st);
    // The database has refreshed the invoice's paid amount with the first row.
    if (Status s = tx.commit(); !s)
        return Result<bool>(s);
    // The counters move only after the commit succeeds.
    ++result.pairs;
    result.used += use;
    return true;
}

} // namespace

Result<QList<Letet>> LoadDeposits(const TDMData &data)
{
    QSqlQuery q(data.ZConnection());
    // Only groups with more than half a fillér left are loaded. They are ordered by partner and
    // then date, so each partner's earliest deposits are spent first.
    if (Status st = db::exec(q, QStringLiteral(
            "SELECT befiz.e_partnerkod, coalesce(befiz.e_partner_f_nev, ''), coalesce(befiz.e_besorolaskod, 0), "
            "       coalesce(befiz.e_szerzodeskod, 0), coalesce(befiz.e_befmod, 0), befiz.e_dat, SUM(befiz.e_bef), "
            "       max(partner.f_nev), max(partner.f_anev), max(partner.f_lnev), max(partner.f_azon) "
            "  FROM befiz JOIN partner ON partner.kod = befiz.e_partnerkod "
            " WHERE befiz.e_szamlasz = '-' "
            " GROUP BY 1, 2, 3, 4, 5, 6 "
            "HAVING SUM(befiz.e_bef) > 0.005 "
            " ORDER BY 1, 6, 4, 5, 2, 3"));
        !st)
        return Result<QList<Letet>>(st);
    QList<Letet> out;
    while (q.next()) {
        Letet l;
        l.partnerKod = q.value(0).toInt();
        l.partnerNev = q.value(1).toString();
        l.besorolasKod = q.value(2).toInt();
        l.szerzodesKod = q.value(3).toInt();
        l.befmod = q.value(4).toInt();
        l.dat = q.value(5).toDate();
        l.osszeg = q.value(6).toDouble();
        l.fNev = q.value(7).toString();
        l.fAnev = q.value(8).toString();
        l.fLnev = q.value(9).toString();
        l.fAzon = q.value(10).toString();
        out << l;
    }
    return out;
}

Result<DepositRunResult> UseDeposits(const TDMData &data, const std::function<bool(int, int)> &progress)
{
    auto list = LoadDeposits(data);
    if (!list)
        return Result<DepositRunResult>(list.status());
    DepositRunResult result;
    const int total = int(list.value().size());
    for (int i = 0; i < total; ++i) {
        // Progress is asked before each group; stopping skips the rest, and pairs already
        // committed stay.
        if (progress && progress(i, total)) {
            result.stopped = true;
            break;
        }
        // Each call is a transaction of its own, so a group that covers several invoices takes one
        // pair per invoice.
        for (;;) {
            auto more = usePair(data, list.value()[i], result);
            // The first failure ends the run with its status only; the counts so far are not
            // returned, though the pairs committed so far remain in the database.
            if (!more)
                return Result<DepositRunResult>(more.status());
            if (!more.value())
                break;
        }
    }
    // The closing call reports completion, but only when the run was not stopped.
    if (progress && !result.stopped)
        progress(total, total);
    return result;
}

} // namespace tovrin
