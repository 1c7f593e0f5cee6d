#pragma once
// How a pre-invoice is laid out in the rows of szamla, tetel and idoszak, as a generation
// run writes them with COPY (internal to billing).
#include "billing/contractselection.h"
#include "billing/pricing.h"
#include "db/pgcopy.h"
#include "db/tdmdata.h"
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin::preinvoicerows {

// What every document of one run shares.
struct RunStamp {
    BillingPeriod period;
    QDate today;                 // the documents' date
    QString userId;              // creation stamp
    QDate stampDate;
    QString stampTime;
    int firstTulajKod = 3;       // owner code of documents whose partner has none
    QList<IdoszakHonap> months;  // the period's months
};

// The columns each writer below fills, in its order.
extern const char *const kSzamlaColumns;
extern const char *const kTetelColumns;
extern const char *const kIdoszakColumns;

// One pre-invoice under key kod: its header, its lines, its months.
void addSzamlaRow(db::CopyRows &r, const RunStamp &run, int kod, const ContractData &c, const DocumentTotals &t);
void addTetelRows(db::CopyRows &r, const RunStamp &run, int kod, const QList<ContractItem> &items, const QList<ItemLine> &lines);
void addIdoszakRows(db::CopyRows &r, const RunStamp &run, int kod, int contract);

} // namespace tovrin::preinvoicerows
