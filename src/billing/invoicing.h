#pragma once
// Invoicing: pre-invoices become numbered invoices. Each document gets the next number of
// its series ("SZL", or "BIZ" for documents of the second kind), the issue, performance and
// due dates and the run's remark; the number is copied into its items.
//
// Documents are numbered a slice at a time, each slice in one transaction together with its
// numbers: a failure leaves neither a half-numbered document nor a used number, so the
// series keeps no gap. A pre-invoice that another workstation numbered meanwhile is locked,
// re-read and skipped, never numbered twice.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

namespace tovrin {

class TDMData;

// The number series of a document: "BIZ" when masodbiz is "I", else "SZL".
QString szamlaSorozat(const QString &masodbiz);

// The invoicing data sheet.
struct InvoicingParams {
    QDate kelte;                         // issue date ("Számla kelte:")
    std::optional<QDate> teljesites;     // fixed performance date; none: the period's last day
    std::optional<QDate> fizHatarido;    // fixed due date; none: issue date + the document's payment term
    QString megjegyzes;                  // appended to each document's remark
};

// A document numbered by a run.
struct InvoicedDocument {
    int kod = 0;
    QString bizonylatszam;
    QString sorozat;   // "SZL" or "BIZ"
};

// A pre-invoice the run left without a number because it has no items: an invoice must
// charge something (a contract whose items all fall outside the period leaves such a
// pre-invoice behind). Named for the run's report.
struct ItemlessDocument {
    int kod = 0;
    int szerzodesKod = 0;
    QString partnerNev;
    QDate idoszak1;
    QDate idoszak2;
};

struct InvoicingSummary {
    int requested = 0;                   // documents given to the run
    QList<InvoicedDocument> numbered;    // in numbering order
    int skipped = 0;                     // numbered meanwhile or gone
    QList<ItemlessDocument> withoutItems;   // left unnumbered, in the run's order
    bool stopped = false;
    QString error;                       // the error that ended the run
};

// The lines of a run's report that name the pre-invoices left unnumbered for having no
// items (none: empty).
QString itemlessReport(const QList<ItemlessDocument> &documents);

struct InvoicingControl {
    std::function<void(int done, int total)> progress;
    // After each numbered document has been committed (the window prints it here).
    std::function<void(const InvoicedDocument &)> numbered;
    const std::atomic_bool *stop = nullptr;
};

// The register's filter ("Bizonylatok kezelése"): issue date range (both days included),
// payer's name prefix (case-insensitive), exact number and the ticked classes (none given:
// no class condition; an empty list: class 0 only).
struct RegisterFilter {
    QDate datumTol;
    QDate datumIg;
    QString fizetoNeve;
    QString bizonylatszam;
    std::optional<QList<int>> besorolasok;
};

// Keys of the pre-invoices the register's first tab ("Előszámlák") lists, in its fixed order
// (payment method, property's town, street, house number; ties by key).
Result<QList<int>> preInvoiceKeys(QSqlDatabase db, const RegisterFilter &filter);

class InvoicingService {
public:
    explicit InvoicingService(QSqlDatabase db);
    explicit InvoicingService(TDMData &data);

    // Numbers the given pre-invoices in the order given. Fails only when the run cannot start
    // (no issue date); an error during the run ends it and is reported in `error`.
    Result<InvoicingSummary> invoice(const QList<int> &szamlaKeys, const InvoicingParams &params,
                                     const InvoicingControl &control = {}) const;

    // Deletes one pre-invoice with its items and months. A numbered document is refused with
    // the register's message.
    Status deletePreInvoice(int szamlaKod) const;

    // Documents numbered per transaction (default 500; 1 numbers and reports each on its own).
    void setBatchSize(int n) { m_batch = n > 0 ? n : 1; }

private:
    QSqlDatabase m_db;
    int m_batch = 500;
};

// The next n numbers of a series, taken inside the caller's transaction on db: the numbers
// come back to the register if that transaction rolls back, and a number another workstation
// holds is waited for and then skipped, never duplicated. In ascending order.
Result<QStringList> takeBizszamok(QSqlDatabase db, const QString &tipus, int n);

} // namespace tovrin
