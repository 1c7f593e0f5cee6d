/*
 * Loads the card of a partner or contract for a period, turns it into a printable report and
 * passes it to the print hook. A load error or a missing hook is reported and returns false.
 */
#include "payments/ui/accountcardview.h"
#include "core/ui/messages.h"
#include "db/tdmdata.h"
#include "payments/paymentreports.h"

namespace tovrin {

bool ShowAccountCard(TDMData &data, WindowHooks &hooks, QWidget *parent, int partnerKod, int szerzodesKod, const QDate &from,
                     const QDate &to, PaymentReport *shown)
{
    auto card = LoadCard(data.ZConnection(), partnerKod, szerzodesKod, from, to);
    if (!card) {
        if (hooks.tell)
            hooks.tell(parent, DialogCaption(), card.error());
        else
            ShowMessage(parent, DialogCaption(), card.error());
        return false;
    }
    PaymentReport r = KartonReport(card.value());
    // Filled in before the hook is checked, so the caller gets the report even when printing is
    // unavailable.
    if (shown)
        *shown = r;
    if (!hooks.printList) {
        ShowNotYetAvailable(parent, QStringLiteral("Karton"));
        return false;
    }
    ListPrintJob job{r.report, r.rows, r.slot};
    hooks.printList(parent, job);
    return true;
}

} // namespace tovrin
