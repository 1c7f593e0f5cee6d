#pragma once
// The strips beside the partner and property grids: the contracts of the current row, each
// as a heading line (the property's address or the payer's name) and its dates.
#include "core/result.h"
#include <QDate>
#include <QList>
#include <QString>

namespace tovrin {

class TDMData;

struct ContractStripItem {
    int szerzodesKod = 0;
    QString heading;
    QDate kezdete;
    QDate lejarta;
    QDate vege;

    // "2012.01.01 - 2012.12.31"; an empty date shows as nothing.
    QString datesText() const;
};

// A partner's contracts, those without an end date first, then by end date, latest first;
// headed by the property line.
Result<QList<ContractStripItem>> PartnerContracts(const TDMData &data, int partnerKod);
// A property's contracts, oldest start first; headed by the payer's name.
Result<QList<ContractStripItem>> PropertyContracts(const TDMData &data, int ingatlanKod);

} // namespace tovrin
