/*
 * Turns pre-invoices into numbered invoices and reads the register's lists of pre-invoices.
 * numberSlice locks a slice of pre-invoices, splits them into those with items and those without,
 * takes numbers for each series through takeNumbers, writes the numbers and dates into the headers
 * and the items, and commits, all in one transaction. InvoicingService::invoice walks the
 * requested keys slice by slice, gathers the results and reports progress through the control's
 * callbacks. preInvoiceKeys builds the register's filtered query, and deletePreInvoice removes one
 * unnumbered document with its rows.
 */
#include "billing/invoicing.h"
#include "db/query.h"
#include "billing/contractselection.h"
#include "db/tdmdata.h"
#include "db/transaction.h"
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace tovrin {

namespace {

// Every statement here is read once, front to back, so results are forward-only.
Status exec(QSqlQuery &q, const QString &sql, const QVariantList &params) { return db::exec(q, sql, params, db::Rows::ForwardOnly); }

// An absent or invalid date binds as a typed date null, so the ?::date placeholder stays null and
// the coalesce in the header update falls back to the computed date.
QVariant dateOrNull(const std::optional<QDate> &d)
{
    return d && d->isValid() ? QVariant(*d) : QVariant(QMetaType::fromType<QDate>());
}

// For example {"00000042","00000043"} becomes "{00000042,00000043}".
QString textArrayLiteral(const QStringList &numbers)
{
    // Numbers are digit strings, which need no quoting inside an array literal.
    return QLatin1Char('{') + numbers.join(QLatin1Char(',')) + QLatin1Char('}');
}

// takeBizszamok on a query the caller keeps (so that it is freed after a rollback).
Result<QStringList> takeNumbers(QSqlQuery &q, const QString &tipus, int n)
{
    QStringList out;
    // Zero or a negative count returns an empty list without preparing or running anything.
    if (n <= 0)
        return out;
    // The candidates follow the last number committed; a candidate another transaction holds
    // makes the insert wait for it and is then skipped if that one commits (ON CONFLICT keeps
    // the caller's transaction usable). The next round starts from the new last number.
    q.setForwardOnly(true);
    // m.last is the highest number of the series read as an integer, and each g from 1 to the
    // count asked for adds one to it, padded to eight digits. With a last number of 00000041 and
    // three numbers asked for, it tries 00000042, 00000043 and 00000044. Only the rows actually
    // inserted come back.
    if (!q.prepare(QStringLiteral(
            "insert into szszb (szszb_bizonylattipus, szszb_bizonylatszam)"
            " select ?, lpad((m.last + g)::text, 8, '0')"
            "   from (select coalesce(max(szszb_bizonylatszam)::bigint, 0) as last"
            "           from szszb where szszb_bizonylattipus = ?) m,"
            "        generate_series(1, ?) g"
            " on conflict (szszb_bizonylattipus, szszb_bizonylatszam) do nothing"
            " returning szszb_bizonylatszam")))
        return Result<QStringList>::failure(q.lastError().text());
    // Each round asks only for the shortfall, starting again from the new highest number, and
    // stops once enough numbers are held. After 1000 rounds the call gives up with a failure.
    for (int round = 0; out.size() < n; ++round) {
        if (round >= 1000)
            return Result<QStringList>::failure(QStringLiteral("Nem sikerült új bizonylatszámot kiosztani (%1).").arg(tipus));
        // The values bind in placeholder order: the series for the inserted rows, the series for
        // the max subquery, then the count.
        q.addBindValue(tipus);
        q.addBindValue(tipus);
        q.addBindValue(n - int(out.size()));
        if (!q.exec())
            return Result<QStringList>::failure(q.lastError().text());
        while (q.next())
            out << q.value(0).toString();
    }
    // RETURNING gives no order, and zero-padded numbers of equal length sort as text in numeric
    // order.
    std::sort(out.begin(), out.end());
    return out;
}

// The outcome of one slice: documents numbered, keys that were not found as pre-invoices, and
// pre-invoices left out for having no items.
struct SliceResult {
    QList<InvoicedDocument> numbered;
    int skipped = 0;
    QList<ItemlessDocument> withoutItems;
};

// Numbers one slice of documents in one transaction.
Result<SliceResult> numberSlice(QSqlDatabase db, const QList<int> &keys, const InvoicingParams &params)
{
    // The statements outlive the transaction: a failed one is freed only after the rollback.
    QSqlQuery lockQ(db), szlQ(db), bizQ(db), headerQ(db), itemQ(db);
    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<SliceResult>::failure(tx.startError());

    // Lock the slice's pre-invoices in key order; one numbered or deleted by another
    // workstation meanwhile drops out here. Items are added or removed only on a pre-invoice
    // (which this lock holds), so the item test stays true until the commit.
    QHash<int, QString> series;
    QHash<int, ItemlessDocument> itemless;
    // Columns, in order: key, second-kind marker, whether any item exists, contract, partner name
    // and the two period ends. Rows that already have a number are not returned and are not
    // locked.
    if (!exec(lockQ, QStringLiteral("select s.kod, coalesce(s.masodbiz, ''),"
                                    " exists (select 1 from tetel t where t.tetel_szamla_kod = s.kod),"
                                    " coalesce(s.szamla_szerzodeskod, 0), coalesce(s.szamla_partnernev, ''),"
                                    " s.szamla_idoszak1, s.szamla_idoszak2"
                                    " from szamla s"
                                    " where s.kod = any(?::int[]) and s.szamla_bizonylatszam is null"
                                    " order by s.kod for update of s"),
              {db::keyArray(keys)}))
        return Result<SliceResult>::failure(lockQ.lastError().text());
    while (lockQ.next()) {
        const int kod = lockQ.value(0).toInt();
        // Only documents with items get a series; the others are kept for the report.
        if (lockQ.value(2).toBool())
            series.insert(kod, szamlaSorozat(lockQ.value(1).toString()));
        else
            itemless.insert(kod, ItemlessDocument{kod, lockQ.value(3).toInt(), lockQ.value(4).toString(),
                                                  lockQ.value(5).toDate(), lockQ.value(6).toDate()});
    }
    // Frees the locking query's result before the other statements run on the same connection.
    lockQ.finish();
    SliceResult out;
    // Walks the keys rather than the hash, so itemless documents keep the slice's order.
    for (int k : keys)
        if (itemless.contains(k))
            out.withoutItems << itemless.value(k);
    // Keys that matched no unnumbered pre-invoice: for 10 keys with 7 to number and 1 itemless, 2
    // are skipped.
    out.skipped = int(keys.size() - series.size() - itemless.size());
    // Nothing to number: the rollback releases the locks, and the itemless and skipped counts are
    // still returned.
    if (series.isEmpty()) {
        tx.rollback();
        return out;
    }

    // Numbers per series in the order of the slice.
    QHash<QString, int> need;
    // need counts the documents of each series in this slice.
    for (int k : keys)
        if (series.contains(k))
            ++need[series.value(k)];
    QHash<QString, QStringList> numbers;
    for (auto it = need.cbegin(); it != need.cend(); ++it) {
        // Only "BIZ" gets its own statement; every other series uses szlQ. A failure returns
        // without a commit.
        auto taken = takeNumbers(it.key() == QLatin1String("BIZ") ? bizQ : szlQ, it.key(), it.value());
        if (!taken)
            return Result<SliceResult>::failure(taken.error());
        numbers.insert(it.key(), taken.value());
    }
    QHash<QString, int> used;
    QList<int> docKeys;
    QStringList docNumbers;
    for (int k : keys) {
        if (!series.contains(k))
            continue;
        const QString s = series.value(k);
        // Numbers are handed out in slice order within each series, and takeNumbers returns them
        // ascending, so earlier keys get lower numbers. With keys 5 (SZL), 7 (BIZ) and 9 (SZL) and
        // SZL numbers 00000042 and 00000043, key 5 gets 00000042, key 9 gets 00000043 and key 7
        // gets the first BIZ number.
        const QString number = numbers[s].at(used[s]++);
        docKeys << k;
        docNumbers << number;
        out.numbered << InvoicedDocument{k, number, s};
    }

    // Keys and numbers travel as two parallel arrays, which the two unnest calls pair up position
    // by position.
    const QString keyArray = db::keyArray(docKeys);
    const QString numberArray = textArrayLiteral(docNumbers);
    {
        // Values bind in placeholder order: the issue date, the fixed performance date or null,
        // the fixed due date or null, the issue date again as the base for the payment term, the
        // remark twice (once for the empty test, once as the text appended), then the key and
        // number arrays.
        QSqlQuery &q = headerQ;
        // The performance date is the fixed one or the period's last day; the due date the
        // fixed one or the issue date plus the document's payment term.
        if (!exec(q, QStringLiteral(
                      "update szamla s set szamla_bizonylatszam = v.szam, szamla_datum = ?,"
                      " szamla_teljdatum = coalesce(?::date, s.szamla_idoszak2),"
                      " szamla_fizhatdatum = coalesce(?::date, ?::date + coalesce(s.szamla_fizetesihatarnap, 0)),"
                      // An empty or missing sheet remark leaves the document's remark as it is.
                      " szamla_megjegyzes = case when coalesce(?::text, '') = '' then s.szamla_megjegyzes"
                      "                          else coalesce(s.szamla_megjegyzes, '') || ?::text end"
                      "  from (select unnest(?::int[]) as kod, unnest(?::text[]) as szam) v"
                      " where s.kod = v.kod"),
                  {params.kelte, dateOrNull(params.teljesites), dateOrNull(params.fizHatarido), params.kelte,
                   params.megjegyzes, params.megjegyzes, keyArray, numberArray}))
            return Result<SliceResult>::failure(q.lastError().text());
        // Each numbered key must update exactly one header. Any other count fails before the
        // commit, so none of the slice's numbers are kept.
        if (q.numRowsAffected() != docKeys.size())
            return Result<SliceResult>::failure(QStringLiteral("A bizonylatok száma számlázás közben megváltozott."));
    }
    {
        QSqlQuery &q = itemQ;
        // Every item of each document takes the document's number. The number of items updated is
        // not checked.
        if (!exec(q, QStringLiteral("update tetel t set tetel_bizonylatszam = v.szam"
                                    "  from (select unnest(?::int[]) as kod, unnest(?::text[]) as szam) v"
                                    " where t.tetel_szamla_kod = v.kod"),
                  {keyArray, numberArray}))
            return Result<SliceResult>::failure(q.lastError().text());
    }
    if (auto st = tx.commit(); !st)
        return Result<SliceResult>::failure(st.error());
    return out;
}

} // namespace

// Returns an empty string for an empty list. Otherwise it writes a header line with the count and
// then one line per document, with a placeholder for a missing partner name and both period ends
// as yyyy.MM.dd.
QString itemlessReport(const QList<ItemlessDocument> &documents)
{
    if (documents.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("Tétel nélküli előszámla nem kap számlaszámot (%1 db):").arg(documents.size());
    for (const ItemlessDocument &d : documents)
        lines << QStringLiteral("  %1, szerződés %2, időszak %3 - %4 (kód %5)")
                     .arg(d.partnerNev.isEmpty() ? QStringLiteral("(név nélkül)") : d.partnerNev)
                     .arg(d.szerzodesKod)
                     .arg(d.idoszak1.toString(QStringLiteral("yyyy.MM.dd.")), d.idoszak2.toString(QStringLiteral("yyyy.MM.dd.")))
                     .arg(d.kod);
    return lines.join(QLatin1Char('\n'));
}

QString szamlaSorozat(const QString &masodbiz)
{
    // Any value other than "I" gives "SZL".
    return masodbiz == QLatin1String("I") ? QStringLiteral("BIZ") : QStringLiteral("SZL");
}

Result<QStringList> takeBizszamok(QSqlDatabase db, const QString &tipus, int n)
{
    // The query runs inside whatever transaction db already has open.
    QSqlQuery q(db);
    return takeNumbers(q, tipus, n);
}

Result<QList<int>> preInvoiceKeys(QSqlDatabase db, const RegisterFilter &f)
{
    // Both ends of the date range are included, and only documents without a number are listed.
    QString sql = QStringLiteral("select kod from szamla where szamla_datum >= ? and szamla_datum <= ?"
                                 "  and szamla_bizonylatszam is null");
    QVariantList params{f.datumTol, f.datumIg};
    if (!f.fizetoNeve.isEmpty()) {
        sql += QStringLiteral("  and upper(szamla_partnernev) like upper(?)");
        QString prefix = f.fizetoNeve;
        // The typed text is a prefix, not a pattern.
        prefix.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        params << prefix + QLatin1Char('%');
    }
    if (!f.bizonylatszam.isEmpty()) {
        sql += QStringLiteral("  and szamla_bizonylatszam = ?");
        params << f.bizonylatszam;
    }
    // A filter with no class list adds no condition.
    if (f.besorolasok) {
        if (f.besorolasok->isEmpty()) {
            sql += QStringLiteral("  and (szamla_besorolaskod = 0)");
        } else {
            sql += QStringLiteral("  and szamla_besorolaskod = any(?::int[])");
            params << db::keyArray(*f.besorolasok);
        }
    }
    sql += QStringLiteral("  order by szamla_fizmodkod, szamla_ingatlan_telepules, szamla_ingatlan_utca,"
                          " szamla_ingatlan_hazszam, kod");
    QSqlQuery q(db);
    if (!exec(q, sql, params))
        return Result<QList<int>>::failure(q.lastError().text());
    QList<int> keys;
    while (q.next())
        keys << q.value(0).toInt();
    return keys;
}

InvoicingService::InvoicingService(QSqlDatabase db) : m_db(std::move(db)) {}

InvoicingService::InvoicingService(TDMData &data) : m_db(data.ZConnection()) {}

Result<InvoicingSummary> InvoicingService::invoice(const QList<int> &szamlaKeys, const InvoicingParams &params,
                                                   const InvoicingControl &control) const
{
    // Fails before any slice is touched, so nothing is numbered.
    if (!params.kelte.isValid())
        return Result<InvoicingSummary>::failure(QStringLiteral("A számla kelte nincs megadva."));
    InvoicingSummary summary;
    summary.requested = int(szamlaKeys.size());
    int done = 0;
    // For example 1200 keys with a batch of 500 give slices of 500, 500 and 200; mid shortens the
    // last slice.
    for (qsizetype at = 0; at < szamlaKeys.size(); at += m_batch) {
        // The stop flag is read only between slices, so a slice already started is committed or
        // rolled back as a whole.
        if (control.stop && control.stop->load()) {
            summary.stopped = true;
            break;
        }
        const QList<int> slice = szamlaKeys.mid(at, m_batch);
        auto r = numberSlice(m_db, slice, params);
        // Slices committed earlier stay numbered. The call still succeeds and carries the error in
        // the summary.
        if (!r) {
            summary.error = r.error();
            break;
        }
        summary.skipped += r.value().skipped;
        summary.withoutItems << r.value().withoutItems;
        for (const InvoicedDocument &d : r.value().numbered) {
            summary.numbered << d;
            // The callback runs only after the slice has been committed, so every document it gets
            // already has its number stored.
            if (control.numbered)
                control.numbered(d);
        }
        // done counts every key of the slice, including skipped and itemless ones, so progress
        // reaches the requested total.
        done += int(slice.size());
        if (control.progress)
            control.progress(done, summary.requested);
    }
    return summary;
}

Status InvoicingService::deletePreInvoice(int szamlaKod) const
{
    QSqlQuery q(m_db);
    // One query per delete, so that a failed one is freed only after the rollback.
    QSqlQuery d[3] = {QSqlQuery(m_db), QSqlQuery(m_db), QSqlQuery(m_db)};
    ScopedTransaction tx(m_db);
    if (!tx.active())
        return Status::failure(tx.startError());
    // The row lock keeps the document from being numbered while it is checked and deleted. A key
    // that matches no document is refused.
    if (!exec(q, QStringLiteral("select coalesce(szamla_bizonylatszam, '') from szamla where kod = ? for update"), {szamlaKod}))
        return Status::failure(q.lastError().text());
    if (!q.next())
        return Status::failure(QStringLiteral("A törlés nem hajtható végre."));
    if (!q.value(0).toString().isEmpty())
        return Status::failure(QStringLiteral("Ennek a bizonylatnak VAN bizonylatszáma, tehát NEM előszámla !\r\n"
                                              "Csak előszámla törölhető!"));
    // Frees the locking result before the deletes run on the same connection.
    q.finish();
    const char *sqls[3] = {"delete from idoszak where szamla_kod = ?", "delete from tetel where tetel_szamla_kod = ?",
                           "delete from szamla where kod = ?"};
    // Months, items and then the header, so no item or month is left pointing to a deleted
    // document. The first failure returns without a commit.
    for (int i = 0; i < 3; ++i)
        if (!exec(d[i], QString::fromLatin1(sqls[i]), {szamlaKod}))
            return Status::failure(d[i].lastError().text());
    return tx.commit();
}

} // namespace tovrin
