/*
 * Loads one pre-invoice (the szamla row and its tetel lines), lets the user change its lines and
 * header, and writes the changes back only while the document still has no number. header() and
 * items() read the document; chooseServiceItem() fills a line from a service item without writing
 * anything; storeItem() and deleteItem() each lock the document row in their own transaction
 * before touching tetel. totals() recomputes the header sums from the lines as stored, so it
 * reflects only lines already saved, and storeHeader() writes the header fields and the totals
 * that the given header carries. Every write fails with numberedDocumentMessage() once the
 * document has been numbered or removed.
 */
#include "billing/preinvoiceedit.h"
#include "db/query.h"
#include "billing/maintenance.h"
#include "db/transaction.h"
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

namespace tovrin {

namespace {

// Every query here is read once, front to back, so forward-only rows are enough.
Status run(QSqlQuery &q, const QString &sql, const QVariantList &params) { return db::exec(q, sql, params, db::Rows::ForwardOnly); }

// An empty text is bound as a typed null, so the column gets NULL rather than an empty string.
QVariant textOrNull(const QString &s) { return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s); }
// Zero means "none" for the keys bound through this: a line with szolgtetel 0 is stored with a
// NULL service item, and a NULL read back becomes 0 again through coalesce.
QVariant intOrNull(int v) { return v ? QVariant(v) : QVariant(QMetaType::fromType<int>()); }

// found stays false when the key is not positive or no service item matches. rateKod is the
// afa_kulcs key, and is 0 when the service item has none. rate is the number that afaKulcsSzam
// parses from that rate's text.
struct ServiceItemRate {
    bool found = false;
    QString nev;
    double rate = 0;
    int rateKod = 0;
};

// A key of 0 or less returns a not-found result without querying, so a line with no service item
// gets its amounts at rate 0. The left join keeps a service item that has no VAT key.
Result<ServiceItemRate> rateOf(QSqlDatabase db, int szolgtetelKod)
{
    ServiceItemRate r;
    if (szolgtetelKod <= 0)
        return r;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("select s.nev, coalesce(s.afakulcs, 0), a.afa_kulcs from szolgtetel s"
                               "  left join afa_kulcs a on a.kod = s.afakulcs where s.kod = ?"),
             {szolgtetelKod}))
        return Result<ServiceItemRate>::failure(q.lastError().text());
    // Only the first matching row is read.
    if (q.next()) {
        r.found = true;
        r.nev = q.value(0).toString();
        r.rateKod = q.value(1).toInt();
        r.rate = afaKulcsSzam(q.value(2).toString());
    }
    return r;
}

} // namespace

// Shared by requirePreInvoice and storeHeader. Both reach it when the row can no longer be found
// as an unnumbered document.
QString numberedDocumentMessage()
{
    return QStringLiteral("A bizonylat időközben bizonylatszámot kapott vagy törölték, ezért nem módosítható.");
}

PreInvoiceEditService::PreInvoiceEditService(QSqlDatabase db, QString userId)
    : m_db(std::move(db)), m_userId(std::move(userId))
{
}

// Numeric columns are coalesced to 0 and the number to an empty string. A missing row is reported
// as a failure, not as an empty header.
Result<PreInvoiceHeader> PreInvoiceEditService::header(int szamlaKod) const
{
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral(
                    "select s.kod, coalesce(s.szamla_bizonylatszam, ''), coalesce(s.szamla_szerzodeskod, 0),"
                    " s.szamla_idoszak1, s.szamla_idoszak2, coalesce(s.masodbiz, ''),"
                    " s.szamla_partnernev, s.szamla_partneriszam, s.szamla_partnertelepules, s.szamla_partnerutca,"
                    " s.szamla_partneradoszam, s.szamla_partnerbanksz, s.szamla_megjegyzes, s.szamla_melleklet,"
                    " s.szamla_fizetesihatarnap, coalesce(s.szamla_tamogatas, 0), coalesce(s.szamla_karterites, 0),"
                    " coalesce(s.szamla_fizmodkod, 0), s.szamla_fizmodnev, coalesce(s.szamla_partnerpenzint, 0),"
                    " coalesce(s.szamla_osszeg, 0), coalesce(s.szamla_afa, 0), coalesce(s.szamla_brutto, 0),"
                    " coalesce(s.szamla_fizetendo, 0), coalesce(s.szamla_kerekites, 0), pi.penzintezet,"
                    " get_ingatlan_adatsor(s.szamla_ingatlankod, false)"
                    "  from szamla s left join penzintezet pi on pi.kod = s.szamla_partnerpenzint"
                    " where s.kod = ?"),
             {szamlaKod}))
        return Result<PreInvoiceHeader>::failure(q.lastError().text());
    if (!q.next())
        return Result<PreInvoiceHeader>::failure(QStringLiteral("A bizonylat nem található."));
    PreInvoiceHeader h;
    // The index advances in step with the select list, so a new column has to be added at the same
    // position in both places.
    int i = 0;
    h.kod = q.value(i++).toInt();
    h.bizonylatszam = q.value(i++).toString();
    h.szerzodesKod = q.value(i++).toInt();
    h.idoszak1 = q.value(i++).toDate();
    h.idoszak2 = q.value(i++).toDate();
    h.masodbiz = q.value(i++).toString();
    h.partnerNev = q.value(i++).toString();
    h.partnerIszam = q.value(i++).toString();
    h.partnerTelepules = q.value(i++).toString();
    h.partnerUtca = q.value(i++).toString();
    h.partnerAdoszam = q.value(i++).toString();
    h.partnerBanksz = q.value(i++).toString();
    h.megjegyzes = q.value(i++).toString();
    h.melleklet = q.value(i++).toString();
    // The payment deadline stays a null variant instead of 0, so "no deadline" and "0 days" stay
    // apart. storeHeader writes a null back as NULL.
    h.fizetesihatarnap = q.isNull(i) ? QVariant() : QVariant(q.value(i).toInt());
    ++i;
    h.tamogatas = q.value(i++).toDouble();
    h.karterites = q.value(i++).toDouble();
    h.fizmodKod = q.value(i++).toInt();
    h.fizmodNev = q.value(i++).toString();
    h.partnerPenzint = q.value(i++).toInt();
    h.osszeg = q.value(i++).toDouble();
    h.afa = q.value(i++).toDouble();
    h.brutto = q.value(i++).toDouble();
    h.fizetendo = q.value(i++).toDouble();
    h.kerekites = q.value(i++).toDouble();
    // Comes from the left join, so it is empty when the partner's bank key matches no bank.
    h.penzintNev = q.value(i++).toString();
    h.ingatlanAdatsor = q.value(i++).toString();
    return h;
}

// The lines come back ordered by key. szolgtetelNev is empty for a line whose service item is
// missing, while szolgtetel still holds its stored key or 0.
Result<QList<PreInvoiceItem>> PreInvoiceEditService::items(int szamlaKod) const
{
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("select t.kod, coalesce(t.tetel_szolgtetel, 0), s.nev, t.tetel_nev, t.tetel_tetelazon,"
                               " t.tetel_megjegyzes, coalesce(t.tetel_mennyiseg, 0), coalesce(t.tetel_egysegar, 0),"
                               " coalesce(t.tetel_osszeg, 0), coalesce(t.tetel_afakulcs, 0), coalesce(t.tetel_afa, 0),"
                               " t.tetel_meenev, coalesce(t.tetel_afakod, 0)"
                               "  from tetel t left join szolgtetel s on s.kod = t.tetel_szolgtetel"
                               " where t.tetel_szamla_kod = ? order by t.kod"),
             {szamlaKod}))
        return Result<QList<PreInvoiceItem>>::failure(q.lastError().text());
    QList<PreInvoiceItem> out;
    while (q.next()) {
        PreInvoiceItem it;
        int i = 0;
        it.kod = q.value(i++).toInt();
        it.szolgtetel = q.value(i++).toInt();
        it.szolgtetelNev = q.value(i++).toString();
        it.nev = q.value(i++).toString();
        it.tetelAzon = q.value(i++).toString();
        it.megjegyzes = q.value(i++).toString();
        it.mennyiseg = q.value(i++).toDouble();
        it.egysegar = q.value(i++).toDouble();
        it.osszeg = q.value(i++).toDouble();
        it.afaKulcs = q.value(i++).toDouble();
        it.afa = q.value(i++).toDouble();
        it.meeNev = q.value(i++).toString();
        it.afaKod = q.value(i++).toInt();
        out << it;
    }
    return out;
}

// Nothing is written. The item is taken by value, so a failed lookup or an unknown key (including
// 0, which rateOf treats as not found) leaves the caller's copy untouched. The amounts are not
// recomputed here; storeItem does that when the line is saved.
Result<PreInvoiceItem> PreInvoiceEditService::chooseServiceItem(PreInvoiceItem item, int szolgtetelKod) const
{
    auto rate = rateOf(m_db, szolgtetelKod);
    if (!rate)
        return Result<PreInvoiceItem>::failure(rate.error());
    if (!rate.value().found)
        return Result<PreInvoiceItem>::failure(QStringLiteral("A szolgáltatási tétel nem található."));
    item.szolgtetel = szolgtetelKod;
    item.szolgtetelNev = rate.value().nev;
    item.afaKulcs = rate.value().rate;
    item.afaKod = rate.value().rateKod;
    item.tetelAzon.clear();
    item.meeNev.clear();
    // A line keeps its printed name; a new line without one takes the service item's.
    if (item.nev.isEmpty())
        item.nev = rate.value().nev;
    return item;
}

// Must run inside the caller's transaction: FOR UPDATE holds the row until that commit. No row
// means the document got a number or was deleted.
Status PreInvoiceEditService::requirePreInvoice(int szamlaKod) const
{
    // Waits for an invoicing run that holds the document, then sees its number.
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("select 1 from szamla where kod = ? and szamla_bizonylatszam is null for update"),
             {szamlaKod}))
        return Status::failure(q.lastError().text());
    if (!q.next())
        return Status::failure(numberedDocumentMessage());
    return Status::success();
}

// The rate is looked up again at save time, outside the transaction, so the VAT is computed at the
// service item's current rate. For an item without a service item, the rate is 0.
Result<PreInvoiceItem> PreInvoiceEditService::storeItem(int szamlaKod, PreInvoiceItem item) const
{
    auto rate = rateOf(m_db, item.szolgtetel);
    if (!rate)
        return Result<PreInvoiceItem>::failure(rate.error());
    // osszeg and afa in the returned item are these computed values, whatever the caller passed
    // in.
    const ItemAmounts a = maintenanceItemAmounts(item.egysegar, item.mennyiseg, rate.value().rate);
    item.osszeg = a.osszeg;
    item.afa = a.afa;
    if (rate.value().found)
        item.szolgtetelNev = rate.value().nev;

    QSqlQuery q(m_db);
    // A return before the commit below leaves nothing of this line stored.
    ScopedTransaction tx(m_db);
    if (!tx.active())
        return Result<PreInvoiceItem>::failure(tx.startError());
    // The document is locked before the line is written. A concurrent numbering run either
    // finishes first, and this check then fails, or waits for this commit.
    if (auto st = requirePreInvoice(szamlaKod); !st)
        return Result<PreInvoiceItem>::failure(st.error());
    // Key 0 marks a new line. It is inserted with tetel_no 1 and stamped with the user and the
    // current date, with the time as text such as 9:05:07.
    if (item.kod == 0) {
        const QDateTime now = QDateTime::currentDateTime();
        if (!run(q, QStringLiteral("insert into tetel (tetel_szamla_kod, tetel_no, tetel_szolgtetel, tetel_nev,"
                                   " tetel_tetelazon, tetel_megjegyzes, tetel_mennyiseg, tetel_egysegar, tetel_osszeg,"
                                   " tetel_afakulcs, tetel_afa, tetel_meenev, tetel_afakod, c_userid, c_date, c_time)"
                                   " values (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning kod"),
                 {szamlaKod, intOrNull(item.szolgtetel), textOrNull(item.nev), textOrNull(item.tetelAzon),
                  textOrNull(item.megjegyzes), item.mennyiseg, item.egysegar, item.osszeg, item.afaKulcs, item.afa,
                  textOrNull(item.meeNev), intOrNull(item.afaKod), m_userId, now.date(),
                  now.time().toString(QStringLiteral("H:mm:ss"))})
            || !q.next())
            return Result<PreInvoiceItem>::failure(q.lastError().text());
        // The new key goes into the returned item, so saving it again updates this row instead of
        // inserting a second one.
        item.kod = q.value(0).toInt();
    } else {
        // Matching on both keys keeps a line of another document from being changed through this
        // one.
        if (!run(q, QStringLiteral("update tetel set tetel_szolgtetel = ?, tetel_nev = ?, tetel_tetelazon = ?,"
                                   " tetel_megjegyzes = ?, tetel_mennyiseg = ?, tetel_egysegar = ?, tetel_osszeg = ?,"
                                   " tetel_afakulcs = ?, tetel_afa = ?, tetel_meenev = ?, tetel_afakod = ?"
                                   " where kod = ? and tetel_szamla_kod = ?"),
                 {intOrNull(item.szolgtetel), textOrNull(item.nev), textOrNull(item.tetelAzon),
                  textOrNull(item.megjegyzes), item.mennyiseg, item.egysegar, item.osszeg, item.afaKulcs, item.afa,
                  textOrNull(item.meeNev), intOrNull(item.afaKod), item.kod, szamlaKod}))
            return Result<PreInvoiceItem>::failure(q.lastError().text());
        // No affected row means the line was deleted meanwhile. The transaction is then not
        // committed.
        if (q.numRowsAffected() != 1)
            return Result<PreInvoiceItem>::failure(QStringLiteral("A tétel időközben törlődött."));
    }
    // Releases the statement's result before the commit.
    q.finish();
    if (auto st = tx.commit(); !st)
        return Result<PreInvoiceItem>::failure(st.error());
    return item;
}

// Uses the same document lock as storeItem. Deleting a line that is already gone affects no rows
// and still succeeds.
Status PreInvoiceEditService::deleteItem(int szamlaKod, int itemKod) const
{
    QSqlQuery q(m_db);
    ScopedTransaction tx(m_db);
    if (!tx.active())
        return Status::failure(tx.startError());
    if (auto st = requirePreInvoice(szamlaKod); !st)
        return st;
    if (!run(q, QStringLiteral("delete from tetel where kod = ? and tetel_szamla_kod = ?"), {itemKod, szamlaKod}))
        return Status::failure(q.lastError().text());
    q.finish();
    return tx.commit();
}

// Uses the stored lines, but the subsidy, compensation and payment method from h as edited. The
// subsidy passes through the same subsidyDeduction that storeHeader applies before writing.
Result<DocumentTotals> PreInvoiceEditService::totals(const PreInvoiceHeader &h) const
{
    return recomputeTotals(m_db, h.kod, subsidyDeduction(h.tamogatas), h.karterites, h.fizmodKod);
}

// Uses no transaction or lock: the WHERE condition alone refuses a numbered document. The totals
// are written as h carries them; nothing here recomputes them.
Status PreInvoiceEditService::storeHeader(const PreInvoiceHeader &h) const
{
    QSqlQuery q(m_db);
    // The condition is checked again on the row as it stands once any invoicing run holding
    // it has finished.
    if (!run(q, QStringLiteral("update szamla set szamla_partnernev = ?, szamla_partneriszam = ?,"
                               " szamla_partnertelepules = ?, szamla_partnerutca = ?, szamla_partneradoszam = ?,"
                               " szamla_partnerbanksz = ?, szamla_megjegyzes = ?, szamla_melleklet = ?,"
                               " szamla_fizetesihatarnap = ?, szamla_tamogatas = ?, szamla_karterites = ?,"
                               " szamla_fizmodkod = ?, szamla_fizmodnev = ?, szamla_partnerpenzint = ?,"
                               " szamla_osszeg = ?, szamla_afa = ?, szamla_brutto = ?, szamla_fizetendo = ?,"
                               " szamla_kerekites = ?"
                               " where kod = ? and szamla_bizonylatszam is null"),
             {h.partnerNev, h.partnerIszam, h.partnerTelepules, h.partnerUtca, h.partnerAdoszam, h.partnerBanksz,
              textOrNull(h.megjegyzes), textOrNull(h.melleklet),
              h.fizetesihatarnap.isValid() && !h.fizetesihatarnap.isNull() ? QVariant(h.fizetesihatarnap.toInt())
                                                                          : QVariant(QMetaType::fromType<int>()),
              subsidyDeduction(h.tamogatas), h.karterites, intOrNull(h.fizmodKod), h.fizmodNev, intOrNull(h.partnerPenzint), h.osszeg,
              h.afa, h.brutto, h.fizetendo, h.kerekites, h.kod}))
        return Status::failure(q.lastError().text());
    // Zero rows covers both a numbered document and a deleted one.
    if (q.numRowsAffected() != 1)
        return Status::failure(numberedDocumentMessage());
    return Status::success();
}

// An unknown key yields an empty name, not a failure.
Result<QString> PreInvoiceEditService::fizetesmodNev(int kod) const
{
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("select fizetesmod from fizetesmodtorzs where kod = ?"), {kod}))
        return Result<QString>::failure(q.lastError().text());
    return q.next() ? q.value(0).toString() : QString();
}

// As with the payment method, an unknown bank key yields an empty name.
Result<QString> PreInvoiceEditService::penzintezetNev(int kod) const
{
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("select penzintezet from penzintezet where kod = ?"), {kod}))
        return Result<QString>::failure(q.lastError().text());
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace tovrin
