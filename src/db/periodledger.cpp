// The period ledger idoszak: which document covers which month of a contract.
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

QList<IdoszakHonap> IdoszakHonapok(const QDate &date1, const QDate &date2)
{
    QList<IdoszakHonap> out;
    if (!date1.isValid() || !date2.isValid())
        return out;
    const QDate start = std::min(date1, date2);
    const QDate end = std::max(date1, date2);
    const int months = (end.year() - start.year()) * 12 + end.month() - start.month();
    for (int i = 0; i <= months; ++i) {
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
    QSqlQuery q(db.isValid() ? db : ZConnection_behind());
    q.prepare(QStringLiteral("insert into idoszak (szerzodeskod, ev, ho, szamla_kod, teljes) values (?, ?, ?, ?, ?)"));
    q.addBindValue(szerzodesKod);
    q.addBindValue(ev);
    q.addBindValue(ho);
    q.addBindValue(szamlaKod);
    q.addBindValue(teljes ? QStringLiteral("1") : QStringLiteral("0"));
    if (!q.exec())
        return Status::failure(q.lastError().text());
    return Status::success();
}

Result<bool> TDMData::PostIdoszakRange(int szerzodesKod, int szamlaKod, const QDate &date1, const QDate &date2, QSqlDatabase db) const
{
    const auto months = IdoszakHonapok(date1, date2);
    for (const IdoszakHonap &m : months)
        if (auto st = PostIdoszak(szerzodesKod, m.ev, m.ho, szamlaKod, m.teljes, db); !st)
            return Result<bool>::failure(st.error());
    return !months.isEmpty();
}

Result<int> TDMData::FindIdoszakSzamla(int szerzodesKod, int ev, int ho) const
{
    QSqlQuery q(ZConnection());
    q.prepare(QStringLiteral("select szamla_kod from idoszak where szerzodeskod = ? and ev = ? and ho = ? limit 1"));
    q.addBindValue(szerzodesKod);
    q.addBindValue(ev);
    q.addBindValue(ho);
    if (!q.exec())
        return Result<int>::failure(q.lastError().text());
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
    q.prepare(QStringLiteral("select szamla_kod from idoszak where szerzodeskod = ?"
                             " and (ev * 12 + ho) between ? and ? order by ev desc, ho desc limit 1"));
    q.addBindValue(szerzodesKod);
    q.addBindValue(start.year() * 12 + start.month());
    q.addBindValue(end.year() * 12 + end.month());
    if (!q.exec())
        return Result<int>::failure(q.lastError().text());
    return q.next() ? q.value(0).toInt() : -1;
}

Result<TBizInfo> TDMData::GetBizInfo(int szerzodesKod, bool deleteDraft, const QDate &date1, const QDate &date2) const
{
    auto k = FindSzamlaInRange(szerzodesKod, date1, date2);
    if (!k)
        return Result<TBizInfo>::failure(k.error());
    if (k.value() < 0)
        return TBizInfo();
    QSqlQuery q(ZConnection());
    q.prepare(QStringLiteral("select kod, coalesce(szamla_bizonylatszam, '') from szamla where kod = ?"));
    q.addBindValue(k.value());
    if (!q.exec())
        return Result<TBizInfo>::failure(q.lastError().text());
    if (!q.next())
        return TBizInfo();
    const QString szam = q.value(1).toString();
    if (!szam.isEmpty())
        return TBizInfo{szam, k.value(), 2};
    if (!deleteDraft)
        return TBizInfo{QString(), k.value(), 1};

    // Months, header and items go together or not at all; a document that was numbered
    // meanwhile by another workstation is left alone.
    ScopedTransaction tx(ZConnection());
    if (!tx.active())
        return Result<TBizInfo>::failure(tx.startError());
    int deletedHeaders = 0;
    for (const char *sql : {"delete from idoszak where szamla_kod = ?"
                            " and exists (select 1 from szamla where kod = idoszak.szamla_kod"
                            " and coalesce(szamla_bizonylatszam, '') = '')",
                            "delete from tetel where tetel_szamla_kod = ?"
                            " and exists (select 1 from szamla where kod = tetel.tetel_szamla_kod"
                            " and coalesce(szamla_bizonylatszam, '') = '')",
                            "delete from szamla where kod = ? and coalesce(szamla_bizonylatszam, '') = ''"}) {
        QSqlQuery d(ZConnection());
        d.prepare(QString::fromLatin1(sql));
        d.addBindValue(k.value());
        if (!d.exec())
            return Result<TBizInfo>::failure(d.lastError().text());
        deletedHeaders = d.numRowsAffected();
    }
    if (deletedHeaders == 0) {   // numbered by another workstation in the meantime
        tx.rollback();
        return GetBizInfo(szerzodesKod, false, date1, date2);
    }
    if (auto st = tx.commit(); !st)
        return Result<TBizInfo>::failure(st.error());
    return TBizInfo();
}

} // namespace tovrin
