#pragma once
// A print run of invoices. Every copy of every document goes into the job of its paper tray,
// and each tray's job is handed to the printing system once, at the end, with the documents in
// the order they came: a month of several hundred invoices is two jobs (first copies, further
// copies), not a job per copy that the printing system takes a few a second.
#include "billing/invoiceprint.h"
#include "reports/printjob.h"
#include <QDate>
#include <QSqlDatabase>
#include <memory>
#include <vector>

namespace tovrin {

// The job's name: the documents' file stems (first, or first-last) and the copies it holds,
// "00000042_1", "00000001-00000906_2-3". A PDF printer names its file after it.
QString invoiceJobName(const QString &firstStem, const QString &lastStem, int firstCopy, int lastCopy);

class InvoicePrintRun {
public:
    InvoicePrintRun(QSqlDatabase db, InvoicePrintSettings settings, const QDate &today = QDate::currentDate());
    ~InvoicePrintRun();

    // Replaces the printing system (tests).
    void setSubmitter(PrintJobSubmitter submitter) { m_submitter = std::move(submitter); }

    // The document's copies: copy i labelled "i. / n" and titled "SZÁMLA", the first into the
    // first paper source's job, the others into the second's.
    Status add(int kod);
    // Hands each tray's job over, the first tray's first. Only once; nothing when no
    // document was added.
    Status finish();

    int documents() const { return m_documents; }
    int jobs() const { return int(m_trays.size()); }
    // Why documents of the run carry no pay-by-phone code (each reason once).
    const HctNotes &hctNotes() const { return m_notes; }

private:
    struct Tray;
    Tray &tray(const QString &paperSource);

    QSqlDatabase m_db;
    InvoicePrintSettings m_settings;
    QDate m_today;
    PrintJobSubmitter m_submitter = submitPdfWithLp;
    std::vector<std::unique_ptr<Tray>> m_trays;   // in the order of first use
    int m_documents = 0;
    bool m_finished = false;
    HctNotes m_notes;
};

} // namespace tovrin
