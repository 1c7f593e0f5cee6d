#pragma once
// Opens the account card ("Karton") of a partner or contract in the print panel: the same
// computation as the command line and the template variables, printed by the list engine.
#include "browse/ui/windowhooks.h"

namespace tovrin {

class TDMData;
struct PaymentReport;

// Computes the card and hands it to hooks.printList; false (and a message) on an error.
bool ShowAccountCard(TDMData &data, WindowHooks &hooks, QWidget *parent, int partnerKod, int szerzodesKod,
                     const QDate &from, const QDate &to, PaymentReport *shown = nullptr);

} // namespace tovrin
