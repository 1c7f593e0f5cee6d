#pragma once
// The document actions of the billing windows: view a document, print a freshly numbered
// invoice's copies, cancel an invoice by storno. The wiring puts them into the hooks.
#include "billing/invoiceprint.h"
#include "browse/ui/windowhooks.h"
#include <functional>

class QWidget;

namespace tovrin {

class TDMData;
class TSztorno_dialogForm;

InvoicePrintSettings invoicePrintSettings(const TDMData &data);

// A numbered document as a copy titled "SZÁMLA", a pre-invoice titled "ELŐSZÁMLA", in the
// preview.
void ViewDocument(TDMData &data, QWidget *parent, int szamlaKod);

// The copies of the documents on the invoice printer as one print run (one job per paper
// tray); false (after the message naming the number) when it failed. Why documents carry no
// pay-by-phone code is said once.
bool PrintInvoiceCopies(TDMData &data, const WindowHooks &hooks, QWidget *parent, const QList<int> &szamlaKods, int copies);
inline bool PrintInvoiceCopies(TDMData &data, const WindowHooks &hooks, QWidget *parent, int szamlaKod, int copies)
{
    return PrintInvoiceCopies(data, hooks, parent, QList<int>{szamlaKod}, copies);
}

// The storno dialog, the storno and its copies. runDialog shows the prepared dialog and
// tells whether the user went on (tests fill it in; by default it runs modally). The new
// number, empty when nothing was done (the message then said so).
QString StornoInvoice(TDMData &data, const WindowHooks &hooks, QWidget *parent, int szamlaKod,
                      const std::function<bool(TSztorno_dialogForm &)> &runDialog = {});

} // namespace tovrin
