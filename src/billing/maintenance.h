#pragma once
// Pre-invoice maintenance arithmetic: a hand-edited item's amounts and the header totals
// recomputed from the stored items. Unlike generation, item amounts are not rounded here.
#include "billing/pricing.h"
#include "core/result.h"
#include <QSqlDatabase>

namespace tovrin {

// net = unit price x quantity, VAT = rate x net / 100; neither rounded.
struct ItemAmounts {
    double osszeg = 0;
    double afa = 0;
};
ItemAmounts maintenanceItemAmounts(double egysegar, double mennyiseg, double afaKulcs);

// The header totals of a pre-invoice from its stored items: net = sum of the items' nets, VAT =
// sum of (current rate of each item's service item / 100 x net), neither rounded; then gross,
// payable and rounding from the header's subsidy, compensation and payment method as the
// header is being edited (they may differ from what is stored).
Result<DocumentTotals> recomputeTotals(QSqlDatabase db, int szamlaKod, double tamogatas, double karterites,
                                       int fizmodKod);

} // namespace tovrin
