/*
 * Writes numbered documents into the PDF archive on several threads. pendingArchive lists the
 * documents not yet archived, and archiveInvoices hands their keys out through a shared atomic
 * index. Each worker opens its own connection, prints each claimed document to PDF with
 * PrintSzamla and then marks it archived. The first failure is recorded under a mutex and stops
 * every worker at its next check, as a set stop flag does.
 */
#include "billing/invoicearchive.h"
#include "db/connection.h"
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <thread>
#include <vector>

namespace tovrin {

Result<QList<ArchiveEntry>> pendingArchive(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A null archive flag counts as not archived; documents numbered "-" or with an empty number
    // are pre-invoices and are left out.
    if (!q.exec(QStringLiteral("select kod, szamla_bizonylatszam, szamla_melleklet from szamla"
                               " where ((archivalva <> 1) or (archivalva is null))"
                               "   and (szamla_bizonylatszam <> '-') and (szamla_bizonylatszam <> '')"
                               "   and (szamla_datum >= date '2020-11-01')"
                               " order by szamla_bizonylatszam")))
        return Result<QList<ArchiveEntry>>::failure(q.lastError().text());
    QList<ArchiveEntry> out;
    while (q.next())
        out << ArchiveEntry{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return out;
}

Result<QList<int>> pendingArchiveKeys(QSqlDatabase db)
{
    auto list = pendingArchive(db);
    if (!list)
        return Result<QList<int> >(list.status());
    QList<int> keys;
    for (const ArchiveEntry &e : list.value())
        keys << e.kod;
    return keys;
}

Status resetArchived(QSqlDatabase db)
{
    QSqlQuery q(db);
    // Every row is reset, not only the rows listed as pending, so the next run writes every
    // document that the date filter admits again.
    if (!q.exec(QStringLiteral("update szamla set archivalva = 0")))
        return Status::failure(q.lastError().text());
    return Status::success();
}

ArchiveOutcome archiveInvoices(const DbSettings &server, const InvoicePrintSettings &settings, const QList<int> &keys,
                               const ArchiveControl &control)
{
    ArchiveOutcome outcome;
    // Refused before any thread starts, so no connection is opened for a run that cannot write.
    if (settings.pdfDirectory.trimmed().isEmpty()) {
        outcome.error = kNoPdfFolderMessage;
        return outcome;
    }
    // Each worker claims the next index atomically, so each key is printed by exactly one thread
    // and none is skipped.
    std::atomic_int next{0};
    std::atomic_int done{0};
    std::atomic_bool failed{false};
    QMutex mutex;
    // Only the first error is kept; setting failed makes the other workers stop before they claim
    // another key.
    const auto fail = [&](const QString &error) {
        QMutexLocker lock(&mutex);
        if (outcome.error.isEmpty())
            outcome.error = error;
        failed = true;
    };
    const auto worker = [&] {
        // The connection lives in an inner scope, so every handle to it is gone before
        // closeConnection removes it by name.
        const QString name = uniqueConnectionName(QStringLiteral("archive"));
        {
            auto db = openConnection(server, name, Isolation::ReadCommitted);
            if (!db) {
                fail(db.error());
            } else {
                QSqlQuery mark(db.value());
                mark.prepare(QStringLiteral("update szamla set archivalva = 1 where kod = ?"));
                for (;;) {
                    // The stop flag is tested before a key is claimed, so a document already being
                    // printed is still finished and marked.
                    if (failed || (control.stop && control.stop->load()))
                        break;
                    const int i = next++;
                    if (i >= keys.size())
                        break;
                    auto r = PrintSzamla(db.value(), settings, keys.at(i), QString(), kTitleSzamla, settings.firstBin,
                                         settings.printerName, PrintSzamlaMode::Pdf);
                    if (!r) {
                        fail(r.error());
                        break;
                    }
                    {
                        QMutexLocker lock(&mutex);
                        // hctNotes is shared by all workers, so it is changed only under the
                        // mutex.
                        outcome.hctNotes.add(r.value().hctSkip);
                    }
                    // Only a complete file marks the document archived.
                    mark.addBindValue(keys.at(i));
                    if (!mark.exec()) {
                        fail(mark.lastError().text());
                        break;
                    }
                    // The running count goes to the callback from whichever worker finished the
                    // document, so the callback must accept calls from any thread.
                    const int n = ++done;
                    if (control.progress)
                        control.progress(n, int(keys.size()));
                }
            }
        }
        closeConnection(name);
    };
    // The thread count is kept between 1 and 16: 0 runs one worker and 40 runs sixteen.
    const int workers = std::clamp(control.workers, 1, 16);
    std::vector<std::thread> threads;
    for (int t = 0; t < workers; ++t)
        threads.emplace_back(worker);
    for (std::thread &t : threads)
        t.join();
    outcome.written = done;
    // A run counts as stopped only when the stop flag was set and some keys were left unwritten.
    outcome.stopped = control.stop && control.stop->load() && done < keys.size();
    return outcome;
}

} // namespace tovrin
