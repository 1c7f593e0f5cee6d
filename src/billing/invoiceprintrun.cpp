/*
 * Collects every copy of one or more invoices into one print spool per paper source and submits
 * each spool once. add loads a document, renders each copy with its "i. / n" label and appends it
 * to the spool of the tray chosen for that copy number, widening the tray's range of file stems
 * and copies as it goes. finish then submits the trays in the order they were first used, naming
 * each job after that range, and after it add refuses more documents. PrintSzamlaCopies runs the
 * same steps for a single document.
 */
#include "billing/invoiceprintrun.h"

namespace tovrin {

// Equal stems or copies collapse to one value: stems "00000001" and "00000906" with copies 2 and 3
// give "00000001-00000906_2-3", while stem "00000042" with copies 1 and 1 gives "00000042_1".
QString invoiceJobName(const QString &firstStem, const QString &lastStem, int firstCopy, int lastCopy)
{
    const QString stems = firstStem == lastStem ? firstStem : firstStem + u'-' + lastStem;
    const QString copies = firstCopy == lastCopy ? QString::number(firstCopy) : QStringLiteral("%1-%2").arg(firstCopy).arg(lastCopy);
    return stems + u'_' + copies;
}

struct InvoicePrintRun::Tray {
    QString paperSource;
    PrintSpool spool;
    QString firstStem, lastStem;
    int firstCopy = 0, lastCopy = 0;
};

InvoicePrintRun::InvoicePrintRun(QSqlDatabase db, InvoicePrintSettings settings, const QDate &today)
    : m_db(std::move(db)), m_settings(std::move(settings)), m_today(today)
{
}

InvoicePrintRun::~InvoicePrintRun() = default;

// A linear search over the trays in use. Each Tray lives behind a unique_ptr, so the reference
// returned here stays valid when a later call appends a new tray.
InvoicePrintRun::Tray &InvoicePrintRun::tray(const QString &paperSource)
{
    for (const auto &t : m_trays)
        if (t->paperSource == paperSource)
            return *t;
    m_trays.push_back(std::make_unique<Tray>());
    m_trays.back()->paperSource = paperSource;
    return *m_trays.back();
}

Status InvoicePrintRun::add(int kod)
{
    if (m_finished)
        return Status::failure(QStringLiteral("A nyomtatás már befejeződött."));
    auto doc = loadInvoiceDocument(m_db, kod);
    if (!doc)
        return doc.status();
    const QString stem = invoiceFileStem(doc.value().master);
    // A copies setting of zero or below still prints one copy.
    const int n = std::max(1, m_settings.copies);
    for (int copy = 1; copy <= n; ++copy) {
        // When firstBin and otherBin name the same source, every copy goes into that one tray and
        // job.
        Tray &t = tray(copy == 1 ? m_settings.firstBin : m_settings.otherBin);
        const ReportDocument pages = renderInvoice(doc.value(), m_settings, QStringLiteral("%1. / %2").arg(copy).arg(n), kTitleSzamla, m_today);
        if (Status s = t.spool.append(pages); !s)
            return s;
        // firstStem is kept from the first document that reached this tray and lastStem follows
        // the latest one, so in-order documents give a first-last range.
        if (t.firstStem.isEmpty())
            t.firstStem = stem;
        t.lastStem = stem;
        // A firstCopy of 0 means the tray has no copy yet.
        t.firstCopy = t.firstCopy == 0 ? copy : std::min(t.firstCopy, copy);
        t.lastCopy = std::max(t.lastCopy, copy);
    }
    m_notes.add(invoiceHct(doc.value().master, m_settings.qrPaymentMethods).skip);
    // Counted only after every copy of the document has been appended.
    ++m_documents;
    return Status::success();
}

Status InvoicePrintRun::finish()
{
    if (m_finished)
        return Status::success();
    // Set before any submission, so a second call returns success at once and add refuses further
    // documents.
    m_finished = true;
    for (const auto &t : m_trays) {
        PrintJobOptions job;
        job.printerName = m_settings.printerName;
        job.paperSource = paperSourceCode(t->paperSource);
        job.inputSlots = m_settings.inputSlots;
        // One copy per job, because each copy has already been rendered as its own pages.
        job.copies = 1;
        job.jobName = invoiceJobName(t->firstStem, t->lastStem, t->firstCopy, t->lastCopy);
        // The first failing submission ends the call, and the trays after it are not submitted.
        if (Status s = t->spool.submit(job, m_submitter); !s)
            return s;
    }
    return Status::success();
}

Status PrintSzamlaCopies(QSqlDatabase db, const InvoicePrintSettings &settings, int kod)
{
    InvoicePrintRun run(std::move(db), settings);
    if (Status s = run.add(kod); !s)
        return s;
    return run.finish();
}

} // namespace tovrin
