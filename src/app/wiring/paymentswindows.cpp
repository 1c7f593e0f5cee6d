// The payment windows on the main menu, and the account card for the other windows.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "browse/windownames.h"
#include "billing/ui/billingwindows.h"
#include "billing/ui/tszamla_keresesform.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "masterdata/ui/masterdatawindows.h"
#include "payments/ui/accountcardview.h"
#include "payments/ui/tbefizetesekform.h"
#include "payments/ui/tkintlevoseg_elemzoform.h"
#include "payments/ui/tlettfelhasznlsform.h"
#include "payments/ui/tszerzodes_egyenleg_tablazatform.h"

namespace tovrin {

void ConnectPayments(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(session);
    if (!shared.masterData)
        return;
    WindowHooks &hooks = shared.masterData->hooks();
    // The open-document search of the billing windows serves the number button.
    BillingWindows *billing = shared.billing ? shared.billing.data() : new BillingWindows(data, &mainWindow, shared.hooks);
    auto *deposits = new TLettfelhasznlsForm(data, &mainWindow);
    auto *befizetesek = new TbefizetesekForm(data, hooks, &mainWindow);
    befizetesek->searchDocument = [billing](QWidget *) {
        TSzamla_keresesForm *f = billing->szamlaKereses();
        f->prepareShow();
        f->exec();
        return f->selected();
    };
    befizetesek->openDeposits = [deposits](QWidget *) { deposits->exec(); };
    mainWindow.menuDispatch().set(MenuItemName::Befizetes, [befizetesek] { befizetesek->execBrowser(); });

    // The account card for the partner, contract and payment windows.
    hooks.accountCard = [&data, &hooks](QWidget *parent, int partnerKod, int szerzodesKod, const QDate &from, const QDate &to) {
        ShowAccountCard(data, hooks, parent, partnerKod, szerzodesKod, from, to);
    };
    // Windows made after this one start from the program's set.
    shared.hooks.accountCard = hooks.accountCard;
    auto *egyenleg = new TSzerzodes_egyenleg_tablazatForm(data, hooks, &mainWindow);
    auto *kintlevoseg = new Tkintlevoseg_elemzoForm(data, hooks, &mainWindow);
    mainWindow.menuDispatch().set(MenuItemName::SzerzodesEgyenleg, [egyenleg] { egyenleg->exec(); });
    mainWindow.menuDispatch().set(MenuItemName::Kintlevoseg, [kintlevoseg] { kintlevoseg->exec(); });
}

} // namespace tovrin
