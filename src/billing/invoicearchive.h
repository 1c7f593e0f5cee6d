#pragma once
// The PDF archive of numbered documents: every document not archived yet is written as a
// PDF/A file into the folder of its issue date, and marked archived once its file is
// complete. Worker threads each hold a connection and a PDF writer of their own.
#include "billing/invoiceprint.h"
#include "core/result.h"
#include "db/connection.h"
#include "db/dbsettings.h"
#include <QList>
#include <QSqlDatabase>
#include <atomic>
#include <functional>

namespace tovrin {

struct ArchiveEntry {
    int kod = 0;
    QString bizonylatszam;
    QString melleklet;
};

// The documents waiting for the archive, by number: not archived, numbered, issued from
// 1 November 2020 on.
Result<QList<ArchiveEntry>> pendingArchive(QSqlDatabase db);

// Only their keys, in the same order.
Result<QList<int>> pendingArchiveKeys(QSqlDatabase db);

// Marks every document as not archived (the archive window's reset button).
Status resetArchived(QSqlDatabase db);

struct ArchiveControl {
    const std::atomic_bool *stop = nullptr;            // tested before each document
    std::function<void(int done, int total)> progress; // called from the worker threads
    int workers = 2;
};

struct ArchiveOutcome {
    int written = 0;
    bool stopped = false;
    QString error;           // the first failure (the run stops there)
    HctNotes hctNotes;       // why written documents carry no pay-by-phone code
};

// Archives the documents on `workers` threads, each with its own connection to the server.
// Refused without a PDF folder.
ArchiveOutcome archiveInvoices(const DbSettings &server, const InvoicePrintSettings &settings,
                               const QList<int> &keys, const ArchiveControl &control = {});

} // namespace tovrin
