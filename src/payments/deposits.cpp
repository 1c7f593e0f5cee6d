#include "payments/deposits.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include "payments/paymentregister.h"
#include <QSqlError>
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

QString errorOf(const QSqlQuery &q) { return q.lastError().text(); }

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

const char *kInsertRow =
    "INSERT INTO befiz (e_szamlasz, e_partnerkod, e_partner_f_nev, e_besorolaskod, e_szerzodeskod, e_bef, "
    "  e_befmod, e_dat, c_userid, c_date, c_time) "
    "VALUES (:szam, :p, :nev, :besor, :szerz, :bef, :befmod, :dat, :u, :d, :t)";

void bindGroup(QSqlQuery &q, const Letet &l)
{
    q.bindValue(QStringLiteral(":p"), l.partnerKod);
    q.bindValue(QStringLiteral(":nev"), l.partnerNev);
    q.bindValue(QStringLiteral(":besor"), l.besorolasKod);
    q.bindValue(QStringLiteral(":szerz"), l.szerzodesKod);
    q.bindValue(QStringLiteral(":befmod"), l.befmod);
    q.bindValue(QStringLiteral(":dat"), l.dat.isValid() ? QVariant(l.dat) : QVariant(QMetaType::fromType<QDate>()));
}

// One use: false when nothing was left to do (deposit empty or no open invoice).
Result<bool> usePair(const TDMData &data, const Letet &l, DepositRunResult &result)
{
    QSqlDatabase db = data.ZConnection();
    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<bool>::failure(tx.startError());
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(?, ?)"));
    q.addBindValue(kDepositLockClass);
    q.addBindValue(l.partnerKod);
    if (!q.exec())
        return Result<bool>::failure(errorOf(q));

    q.prepare(QString::fromLatin1(kGroupSum));
    bindGroup(q, l);
    if (!q.exec() || !q.next())
        return Result<bool>::failure(errorOf(q));
    const double remaining = q.value(0).toDouble();
    if (remaining <= kCent)
        return false;

    q.prepare(QString::fromLatin1(kOldestOpen));
    q.bindValue(QStringLiteral(":p"), l.partnerKod);
    if (!q.exec())
        return Result<bool>::failure(errorOf(q));
    if (!q.next())
        return false;
    const QString szam = q.value(0).toString();
    const QVariant invoiceBesor = q.value(1);
    const QVariant invoiceSzerz = q.value(2);
    const double use = std::min(q.value(3).toDouble(), remaining);

    QSqlRecord audit;
    for (const char *name : {"c_userid", "c_date", "c_time"})
        audit.append(QSqlField(QLatin1String(name)));
    data.StoreUserData(audit, true);

    // The payment on the invoice: the invoice's classification and contract, the deposit's
    // partner, payer, method and date.
    q.prepare(QString::fromLatin1(kInsertRow));
    q.bindValue(QStringLiteral(":szam"), szam);
    q.bindValue(QStringLiteral(":p"), l.partnerKod);
    q.bindValue(QStringLiteral(":nev"), l.partnerNev);
    q.bindValue(QStringLiteral(":besor"), invoiceBesor.isNull() ? QVariant(0) : invoiceBesor);
    q.bindValue(QStringLiteral(":szerz"), invoiceSzerz.isNull() ? QVariant(0) : invoiceSzerz);
    q.bindValue(QStringLiteral(":bef"), use);
    q.bindValue(QStringLiteral(":befmod"), l.befmod);
    q.bindValue(QStringLiteral(":dat"), l.dat);
    q.bindValue(QStringLiteral(":u"), audit.value(0));
    q.bindValue(QStringLiteral(":d"), audit.value(1));
    q.bindValue(QStringLiteral(":t"), audit.value(2));
    if (!q.exec())
        return Result<bool>::failure(errorOf(q));
    // Its counterpart in the deposit's group.
    q.prepare(QString::fromLatin1(kInsertRow));
    q.bindValue(QStringLiteral(":szam"), kDepositNumber);
    bindGroup(q, l);
    q.bindValue(QStringLiteral(":bef"), -use);
    q.bindValue(QStringLiteral(":u"), audit.value(0));
    q.bindValue(QStringLiteral(":d"), audit.value(1));
    q.bindValue(QStringLiteral(":t"), audit.value(2));
    if (!q.exec())
        return Result<bool>::failure(errorOf(q));
    // The database has refreshed the invoice's paid amount with the first row.
    if (Status s = tx.commit(); !s)
        return Result<bool>::failure(s.error());
    ++result.pairs;
    result.used += use;
    return true;
}

} // namespace

Result<QList<Letet>> LoadDeposits(const TDMData &data)
{
    QSqlQuery q(data.ZConnection());
    if (!q.exec(QStringLiteral(
            "SELECT befiz.e_partnerkod, coalesce(befiz.e_partner_f_nev, ''), coalesce(befiz.e_besorolaskod, 0), "
            "       coalesce(befiz.e_szerzodeskod, 0), coalesce(befiz.e_befmod, 0), befiz.e_dat, SUM(befiz.e_bef), "
            "       max(partner.f_nev), max(partner.f_anev), max(partner.f_lnev), max(partner.f_azon) "
            "  FROM befiz JOIN partner ON partner.kod = befiz.e_partnerkod "
            " WHERE befiz.e_szamlasz = '-' "
            " GROUP BY 1, 2, 3, 4, 5, 6 "
            "HAVING SUM(befiz.e_bef) > 0.005 "
            " ORDER BY 1, 6, 4, 5, 2, 3")))
        return Result<QList<Letet>>::failure(errorOf(q));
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
        return Result<DepositRunResult>::failure(list.error());
    DepositRunResult result;
    const int total = int(list.value().size());
    for (int i = 0; i < total; ++i) {
        if (progress && progress(i, total)) {
            result.stopped = true;
            break;
        }
        for (;;) {
            auto more = usePair(data, list.value()[i], result);
            if (!more)
                return Result<DepositRunResult>::failure(more.error());
            if (!more.value())
                break;
        }
    }
    if (progress && !result.stopped)
        progress(total, total);
    return result;
}

} // namespace tovrin
