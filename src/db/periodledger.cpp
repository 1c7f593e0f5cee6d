// The period ledger idoszak: which document covers which month of a contract.
#include "db/tdmdata.h"
#include "db/query.h"
#include "db/transaction.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

// Lists every calendar month the range touches, in order, each with a flag for full coverage, and
// accepts the ends in either order. Example: 2024-01-01..2024-03-15 gives January full, February
// full and March not full. An invalid date gives an empty list.
QList<IdoszakHonap> IdoszakHonapok(const QDate &date1, const QDate &date2)
{
    QList<IdoszakHonap> out;
    if (!date1.isValid() || !date2.isValid())
        return out;
    const QDate start = std::min(date1, date2);
    const QDate end = std::max(date1, date2);
    // Month distance across years: 2023-11 to 2024-02 gives 1*12 + 2 - 11 = 3, so the loop yields
    // four months.
    const int months = (end.year() - start.year()) * 12 + end.month() - start.month();
    for (int i = 0; i <= months; ++i) {
        // addMonths keeps the start's day and clamps it to shorter months, so a later month counts
        // as entered on its 1st only when the range itself starts on a 1st.
        const QDate it = start.addMonths(i);
        const bool last = i == months;
        // A month is full when the range enters it on its 1st and leaves it at its end.
        const bool full = it.day() == 1 && (!last || end.day() == end.daysInMonth());
        out.append({it.year(), it.month(), full});
    }
    return out;
}

Status TDMData::PostIdoszak(int szerzodesKod, int ev, int ho, int szamlaKod, bool teljes, QSqlDatabase db) const
{
    // An invalid db selects ZConnection_behind(). A caller that passes its own connection keeps
    // the rows inside that connection's transaction. teljes is stored as the text "1" or "0".
    QSqlQuery q(db.isValid() ? db : ZConnection_behind());
    return db::exec(q, QStringLiteral("insert into idoszak (szerzodeskod, ev, ho, szamla_kod, teljes) values (?, ?, ?, ?, ?)"),
                    {szerzodesKod, ev, ho, szamlaKod, teljes ? QStringLiteral("1") : QStringLiteral("0")});
}

Result<bool> TDMData::PostIdoszakRange(int szerzodesKod, int szamlaKod, const QDate &date1, const QDate &date2, QSqlDatabase db) const
{
    // Inserting stops at the first failure and returns that error; months already inserted are
    // left to the caller's transaction. The result is false only when the range produced no
    // months.
    const auto months = IdoszakHonapok(date1, date2);
    for (const IdoszakHonap &m : months)
        if (auto st = PostIdoszak(szerzodesKod, m.ev, m.ho, szamlaKod, m.teljes, db); !st)
            return Result<bool>(st);
    return !months.isEmpty();
}

Result<int> TDMData::FindIdoszakSzamla(int szerzodesKod, int ev, int ho) const
{
    QSqlQuery q(ZConnection());
    if (Status s = db::exec(q, QStringLiteral("select szamla_kod from idoszak where szerzodeskod = ? and ev = ? and ho = ? limit 1"),
                            {szerzodesKod, ev, ho});
        !s)
        return Result<int>(s);
    return q.next() ? q.value(0).toInt() : -1;
}

Result<int> TDMData::FindSzamlaInRange(int szerzodesKod, const QDate &date1, const QDate &date2) const
{
    // The document of the last month of the range that has one.
    if (!date1.isValid() || !date2.isValid())
        return -1;
    const QDate start = std::min(date1, date2);
    const QDate end = std::max(date1, date2);
    QSqlQuery q(ZConnection());
    // Months are compared as ev*12+ho so a range can cross years: 2023-11..2024-02 becomes
    // 24287..24290. Sorting newest first picks the latest covered month.
    if (Status s = db::exec(q, QStringLiteral("select szamla_kod from idoszak where szerzodeskod = ?"
                                              " and (ev * 12 + ho) between ? and ? order by ev desc, ho desc limit 1"),
                            {szerzodesKod, start.year() * 12 + start.month(), end.year() * 12 + end.month()});
        !s)
        return Result<int>(s);
    return q.next() ? q.value(0).toInt() : -1;
}

Result<TBizInfo> TDMData::GetBizInfo(int szerzodesKod, bool deleteDraft, const QDate &date1, const QDate &date2) const
{
    auto k = FindSzamlaInRange(szerzodesKod, date1, date2);
    if (!k)
        return Result<TBizInfo>(k.status());
    if (k.value() < 0)
        return TBizInfo();
    QSqlQuery q(ZConnection());
    if (Status s = db::exec(q, QStringLiteral("select kod, coalesce(szamla_bizonylatszam, '') from szamla where kod = ?"), {k.value()}); !s)
        return Result<TBizInfo>(s);
    if (!q.next())
        return TBizInfo();
    const QString szam = q.value(1).toString();
    // A numbered document is reported with its number and 2, and an unnumbered draft with 1 when
    // it is not to be deleted.
    if (!szam.isEmpty())
        return TBizInfo{szam, k.value(), 2};
    if (!deleteDraft)
        return TBizInfo{QString(), k.value(), 1};

    // Months, header and items go together or not at all; a document that was numbered
    // meanwhile by another workstation is left alone.
    ScopedTransaction tx(ZConnection());
    if (!tx.active())
        return Result<TBizInfo>(tx.startStatus());
    int deletedHeaders = 0;
    // Months and items go before the header they refer to. Each delete checks again, inside the
    // transaction, that the document still has no number, so a document numbered meanwhile loses
    // nothing.
    for (const char *sql : {"delete from idoszak where szamla_kod = ?"
                            " and exists (select 1 from szamla where kod = idoszak.szamla_kod"
                            " and coalesce(szamla_bizonylatszam, '') = '')",
                            "delete from tetel where tetel_szamla_kod = ?"
                            " and exists (select 1 from szamla where kod = tetel.tetel_szamla_kod"
                            " and coalesce(szamla_bizonylatszam, '') = '')",
                            "delete from szamla where kod = ? and coalesce(szamla_bizonylatszam, '') = ''"}) {
        QSqlQuery &d = tx.query();
        if (Status s = db::exec(d, QString::fromLatin1(sql), {k.value()}); !s)
            return Result<TBizInfo>(s);
        // Only the last statement's count survives the loop, and it tells whether the header
        // itself was deleted.
        deletedHeaders = d.numRowsAffected();
    }
    // Nothing was removed, so the rollback just ends the transaction. The repeat call without
    // deletion then reports the document as it now stands.
    if (deletedHeaders == 0) {   // numbered by another workstation in the meantime
        tx.rollback();
        return GetBizInfo(szerzodesKod, false, date1, date2);
    }
    if (auto st = tx.commit(); !st)
        return Result<TBizInfo>(st);
    // After deletion the result is the same empty TBizInfo as when no document covered the range.
    return TBizInfo();
}

} // namespace tovrin
