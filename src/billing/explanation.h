#pragma once
// Why a pre-invoice's figures are what they are: the stored document's contract and items are
// read as a run reads them and priced again by computeDocument, which records each step (the
// days billed, the factor, each rounding). The same text serves the pre-invoice edit window
// and "tovrin-cli explain".
#include "billing/pricing.h"
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace tovrin {

// The figures stored on a document, to set beside the recomputed ones.
struct StoredLine {
    int kod = 0;
    int szolgtetel = 0;
    QString nev;
    double mennyiseg = 0, egysegar = 0, osszeg = 0, afa = 0;
};

struct DocumentExplanationReport {
    int szamlaKod = 0;
    int szerzodesKod = 0;
    QList<ContractItem> items;        // the contract's items in billing order
    DocumentExplanation why;
    ComputedDocument computed;
    DocumentTotals stored;
    QList<StoredLine> storedLines;
    // The stored document agrees with the computation (it was not edited by hand and the
    // contract has not changed since).
    bool matchesStored() const;
    // The explanation of the item behind a stored line (by its service item), or null.
    const ItemExplanation *itemFor(const StoredLine &line) const;
};

// Explains the document szamlaKod. Fails when it or its contract is gone.
Result<DocumentExplanationReport> explainDocument(QSqlDatabase db, int szamlaKod);

// The explanation as lines of text for a clerk: the header's steps, or one item's.
QStringList explainHeader(const DocumentExplanationReport &r);
QStringList explainItem(const DocumentExplanationReport &r, const ItemExplanation &e);

} // namespace tovrin
