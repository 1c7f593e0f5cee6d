#pragma once
// Pre-invoice generation: for one frequency and period, one pre-invoice (a szamla header,
// its tetel lines and its idoszak months) per selected contract that is not billed in the
// period yet.
//
// A run works on one connection. It resolves the selection once and reads the contracts with
// their items a slice at a time (ContractStream); for each slice it plans what every contract
// gets (its state in the period, with one statement per slice), writes the slice's documents
// with COPY in one transaction and accounts them. A contract's header, lines and months are
// committed together or not at all: a stop request, an error or another workstation billing
// the same contract at the same moment never leaves a partial document. A slice that the
// server refuses is written again contract by contract, so only the contract at fault is left
// out. The slices are written in list order, so a run that ends early has done exactly the
// contracts before the one it ended at.
#include "billing/contractselection.h"
#include "billing/pricing.h"
#include "core/result.h"
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace tovrin {

class TDMData;

struct GenerationOptions {
    bool torles = false;        // "Létező előszámla törlése": delete the period's pre-invoice
    bool felulIras = false;     // "Már létező előszámla felülírása": and make a new one (implies torles)
    bool szamlaJelzes = false;  // "Tárgy időszak számláinak jelzése": report numbered documents
    QDate today;                // the documents' date and the day items must be active on (empty: today)
    QString userId = QStringLiteral("-");   // creation stamp
};

// Why a listed contract got no new pre-invoice.
enum class SkipReason {
    Eloszamlazva,     // a pre-invoice of the period exists and was not to be deleted
    Vegszamlazva,     // a numbered document covers the period (or was numbered meanwhile)
    NincsAktivTetel,  // no item is active today
    CsakTorles,       // a deletion-only run
    Utkozes,          // another workstation billed the contract at the same moment
    Holtpont,         // lost a deadlock or serialization conflict twice
};
QString skipReasonText(SkipReason reason);

// What a stopped, failed or finished run did.
struct GenerationSummary {
    int listed = 0;           // contracts the selection listed
    int processed = 0;        // contracts the run got through
    int made = 0;             // pre-invoices written
    int deleted = 0;          // earlier pre-invoices deleted
    QMap<SkipReason, int> skipped;
    double osszeg = 0;        // net, VAT, gross and payable totals of the pre-invoices written
    double afa = 0;
    double brutto = 0;
    double fizetendo = 0;
    QList<int> madeKeys;      // szamla.kod of the pre-invoices written, in list order
    QStringList notices;      // "A ... ingatlannak már van számlája" messages
    bool stopped = false;
    QString error;            // the error that ended the run (the server's text); empty when it did not fail
    QString errorSqlState;    // its SQLSTATE, when the server gave one
    int errorContract = 0;    // the contract at fault, when the error was one contract's
    QString errorContractName;
    bool connectionLost = false;   // the error was the loss of the connection
    // Contracts after the processed ones whose documents were being committed when the
    // connection was lost: whether they were stored is not known.
    int unconfirmed = 0;
    int skippedTotal() const;
    // The clerk's sentences for a failed run: what ended it (the contract at fault or the lost
    // connection) and exactly what was kept; empty when it did not fail.
    QString failureText() const;
};

// Called between contracts: how many of the listed ones are done.
struct GenerationControl {
    std::function<void(int done, int total)> progress;
    // A numbered document found while "Tárgy időszak számláinak jelzése" is on: caption and text.
    std::function<void(const QString &caption, const QString &text)> notice;
    // Set from outside (the stop button, a signal) to end the run after the current contract.
    const std::atomic_bool *stop = nullptr;
};

class PreInvoiceEngine {
public:
    // Works on db (the connection the run reads and writes on).
    explicit PreInvoiceEngine(QSqlDatabase db);
    // Works on the data module's main connection.
    explicit PreInvoiceEngine(TDMData &data);

    // The contract list with each contract's state (the window's grid).
    Result<QList<ContractData>> listContracts(const ContractSelection &selection) const;

    // Generates the pre-invoices of the selection's period. The result fails only when the run
    // could not start; an error during the run ends it and is reported in `error`.
    Result<GenerationSummary> run(const ContractSelection &selection, const GenerationOptions &options,
                                  const GenerationControl &control = {}) const;

    // Contracts read, computed and written together (at most; default 2000).
    void setBatchSize(int n) { m_batch = n > 0 ? n : 1; }

private:
    QSqlDatabase m_db;
    int m_batch = 2000;
};

} // namespace tovrin
