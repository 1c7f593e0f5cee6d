/*
 * Runs one postal-cheque submission from a date and payment-method filter. produceChequeSubmission
 * locks csekk_feladas, takes the highest submission number plus one, reads the rows of
 * chequePartnerStatement in full, then for each row inserts a cheque, links its invoices and
 * writes its spreadsheet row under a title row. The spreadsheet is finished before the commit, and
 * a failed commit deletes it; any earlier error returns with the transaction left uncommitted in
 * ScopedTransaction.
 */
#include "billing/cheques.h"
#include "core/workdir.h"
#include "db/query.h"
#include "db/transaction.h"
#include "reports/xlswriter.h"
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace tovrin {

namespace {

// Each line starts with "and", so it extends the where clause it follows; the payment-method
// condition is added only for a non-zero method, matching the :fizmod value that params binds in
// the same case.
QStringList dateAndMethodLines(const ChequeFilter &f)
{
    QStringList lines;
    lines << (f.byPerformanceDate ? QStringLiteral("        and (SZAMLA_TeljDatum >= :datum1) and (SZAMLA_TeljDatum <= :datum2)")
                                  : QStringLiteral("        and (SZAMLA_Datum >= :datum1) and (SZAMLA_Datum <= :datum2)"));
    if (f.paymentMethod != 0)
        lines << QStringLiteral("    and (SZAMLA_FizModKod = :fizmod)");
    return lines;
}

QVariantMap params(const ChequeFilter &f)
{
    QVariantMap p{{QStringLiteral("datum1"), f.from}, {QStringLiteral("datum2"), f.to}};
    if (f.paymentMethod != 0)
        p.insert(QStringLiteral("fizmod"), f.paymentMethod);
    return p;
}

// Row 1 of the sheet. Column 1 takes the cheque key, columns 2 to 9 the eight texts of a partner
// row (so the Közlemény columns hold the partner code, the first and second charge-date texts and
// the document numbers) and column 14 the amount; the other columns stay empty.
const QStringList kTitles{
    QStringLiteral("Befizetőazonosító"), QStringLiteral("Befizető neve"), QStringLiteral("Befizető Település"),
    QStringLiteral("Befizető Utca, hsz"), QStringLiteral("Befizető Irányítószám"), QStringLiteral("Közlemény 1"),
    QStringLiteral("Közlemény 2"), QStringLiteral("Közlemény 3"), QStringLiteral("Közlemény 4"),
    QStringLiteral("Jogcím 1"), QStringLiteral("Jogcím 2"), QStringLiteral("Jogcím 3"), QStringLiteral("Jogcím 4"),
    QStringLiteral("Összeg"), QStringLiteral("Mennyiség"), QStringLiteral("seged1"), QStringLiteral("seged2"),
    QStringLiteral("seged3")};

} // namespace

SqlStatement chequePartnerStatement(const ChequeFilter &filter)
{
    SqlStatement s;
    // Voided and voiding invoices are left out, partners whose sum is zero or less get no row, and
    // "order by 7" sorts by the seventh select column, the joined document numbers. szamla_kodok
    // is the array's text form, such as "{11,12}".
    s.lines << QStringLiteral("select SUM(szamla.SZAMLA_Fizetendo) as SZAMLA_Fizetendo,")
            << QStringLiteral("   MAX(SZAMLA_PartnerNev) as SZAMLA_PartnerNev,")
            << QStringLiteral("   MAX(szamla_partnernev_csekk) as szamla_partnernev_csekk,")
            << QStringLiteral("   MAX(SZAMLA_PartnerTelepules) as SZAMLA_PartnerTelepules,")
            << QStringLiteral("   MAX(SZAMLA_PartnerUtca) as SZAMLA_PartnerUtca,")
            << QStringLiteral("   MAX(SZAMLA_PartnerIszam) as SZAMLA_PartnerIszam,")
            // The two series share numbers: each number names its series. A pre-invoice has
            // no number and adds nothing to the text.
            << QStringLiteral("   STRING_AGG(case when masodbiz = 'I' then 'BIZ ' else 'SZL ' end || SZAMLA_BizonylatSzam, ', '"
                              " order by masodbiz, SZAMLA_BizonylatSzam) as SZAMLA_BizonylatSzam_ok,")
            << QStringLiteral("   MAX(SZAMLA_PartnerKod) as SZAMLA_PartnerKod,")
            << QStringLiteral("   MIN(szamla_eloszladatum) as SZAMLA_TerhDatum_min,")
            << QStringLiteral("   MAX(szamla_eloszladatum) as SZAMLA_TerhDatum_max,")
            << QStringLiteral("   ARRAY_AGG(szamla.kod order by szamla.kod)::text as szamla_kodok")
            << QStringLiteral("  from szamla")
            << QStringLiteral("  where (not(SZAMLA_Sztornozott = True)) and (not(SZAMLA_Sztornozo = True))")
            << dateAndMethodLines(filter)
            << QStringLiteral("     group by SZAMLA_PartnerKod")
            << QStringLiteral("     having SUM(SZAMLA_Fizetendo) > 0")
            << QStringLiteral("     order by 7");
    s.params = params(filter);
    return s;
}

// With the format "yyyy.MM.dd.", 2024-01-05 and 2024-03-05 give ("2024.01.05.-", "2024.03.05.");
// equal dates give ("2024.01.05.", "").
QPair<QString, QString> chargeDateTexts(const QDate &first, const QDate &last, const QString &format)
{
    if (first != last)
        return {first.toString(format) + u'-', last.toString(format)};
    return {first.toString(format), QString()};
}

Result<ChequeRun> produceChequeSubmission(QSqlDatabase db, const ChequeFilter &filter, const QString &fileName,
                                          const ChequeControl &control)
{
    ScopedTransaction tx(db);
    if (!tx.active())
        return Result<ChequeRun>::failure(tx.startError());
    const auto failure = [](const QSqlQuery &q) { return Result<ChequeRun>(db::failureOf(q)); };

    // One submission at a time, so the next number is never taken twice.
    QSqlQuery lock(db);
    // Share row exclusive mode conflicts with itself, so a second submission waits here until this
    // transaction ends, and the MAX read below cannot hand the same number to both.
    if (!lock.exec(QStringLiteral("lock table csekk_feladas in share row exclusive mode")))
        return failure(lock);
    QSqlQuery max(db);
    if (!max.exec(QStringLiteral("SELECT MAX(feladas_id) FROM csekk_feladas")))
        return failure(max);
    ChequeRun run;
    // An empty table gives a null maximum, read as 0, so the first submission is number 1.
    run.feladasId = (max.next() ? max.value(0).toInt() : 0) + 1;

    const SqlStatement partners = chequePartnerStatement(filter);
    (void)SaveSqlCopy(QStringLiteral("CsekkNyomtatasForm_ZQuery_Szlalist.sql"), partners.text());   // diagnostic copy, best effort
    QSqlQuery list(db);
    if (!partners.prepare(list) || !list.exec())
        return failure(list);
    // All rows are read before any insert, so the row count is known for the progress total.
    QList<QSqlRecord> rows;
    while (list.next())
        rows << list.record();

    XlsWriter xls;
    xls.begin();
    xls.setFileName(fileName);
    // The name is taken back from the writer, as it holds it after setFileName.
    run.fileName = xls.fileName();
    for (int c = 0; c < kTitles.size(); ++c)
        if (Status s = xls.writeText(1, c + 1, kTitles.at(c)); !s)
            return Result<ChequeRun>(s);

    QSqlQuery cheque(db);
    cheque.prepare(QStringLiteral("INSERT INTO csekk_feladas (feladas_id, szamla_partnerkod, szamla_fizetendo) VALUES (?, ?, ?) RETURNING kod"));
    QSqlQuery link(db);
    // unnest over the text array adds one link per invoice key: "{11,12}" gives two link rows for
    // the new cheque.
    link.prepare(QStringLiteral("INSERT INTO csekk_feladas_szamlak (csekk_feladas_id, szamla_id) SELECT ?, unnest(?::int[])"));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord &r = rows.at(i);
        // A stop rolls back every cheque inserted so far and returns a fresh run: number 0, no
        // cheques, stopped set.
        if (control.stop && control.stop->load()) {
            tx.rollback();
            ChequeRun stopped;
            stopped.stopped = true;
            return stopped;
        }
        // Counted from one: the first partner of 40 is reported as (1, 40).
        if (control.progress)
            control.progress(i + 1, int(rows.size()));
        const int partner = r.value(QStringLiteral("SZAMLA_PartnerKod")).toInt();
        const double sum = r.value(QStringLiteral("SZAMLA_Fizetendo")).toDouble();
        cheque.addBindValue(run.feladasId);
        cheque.addBindValue(partner);
        cheque.addBindValue(sum);
        // next() moves onto the RETURNING row, whose kod becomes the cheque key linked below and
        // written in column 1.
        if (!cheque.exec() || !cheque.next())
            return failure(cheque);
        const qint64 id = cheque.value(0).toLongLong();
        link.addBindValue(id);
        link.addBindValue(r.value(QStringLiteral("szamla_kodok")).toString());
        if (!link.exec())
            return failure(link);

        // Data starts in row 2, as row 1 holds the titles.
        const int row = i + 2;
        const auto [first, second] = chargeDateTexts(r.value(QStringLiteral("SZAMLA_TerhDatum_min")).toDate(),
                                                     r.value(QStringLiteral("SZAMLA_TerhDatum_max")).toDate(),
                                                     control.shortDateFormat);
        // A cheque whose row does not fit the sheet must not be registered without its line.
        const QStringList texts = {r.value(QStringLiteral("szamla_partnernev_csekk")).toString(),
                                   r.value(QStringLiteral("SZAMLA_PartnerTelepules")).toString(),
                                   r.value(QStringLiteral("SZAMLA_PartnerUtca")).toString(),
                                   r.value(QStringLiteral("SZAMLA_PartnerIszam")).toString(),
                                   r.value(QStringLiteral("SZAMLA_PartnerKod")).toString().trimmed(),
                                   first,
                                   second,
                                   r.value(QStringLiteral("SZAMLA_BizonylatSzam_ok")).toString()};
        if (Status s = xls.writeNumber(row, 1, double(id)); !s)
            return Result<ChequeRun>(s);
        for (int c = 0; c < texts.size(); ++c)
            if (Status s = xls.writeText(row, c + 2, texts.at(c)); !s)
                return Result<ChequeRun>(s);
        if (Status s = xls.writeNumber(row, 14, std::nearbyint(sum)); !s)   // halves to the even neighbour
            return Result<ChequeRun>(s);
        ++run.cheques;
    }
    xls.setMargins(0.3, 0.3, 0.3, 0.3);
    // The file is closed while the transaction is still open, so a write error here leaves nothing
    // committed.
    if (Status s = xls.end(); !s)
        return Result<ChequeRun>(s);
    if (Status s = tx.commit(); !s) {
        // No file is left behind for cheques that were not registered.
        QFile::remove(run.fileName);
        return Result<ChequeRun>(s);
    }
    // With no qualifying partner nothing carries the number, so it is reported as 0; the sheet
    // then holds only its title row.
    if (run.cheques == 0)
        run.feladasId = 0;
    return run;
}

} // namespace tovrin
