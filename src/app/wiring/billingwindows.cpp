// The billing windows on the main menu.
#include "app/ui/formpropman.h"
#include "app/wiring/printingwindows.h"
#include "app/wiring/programwindows.h"
#include "billing/ui/billingwindows.h"
#include "browse/windownames.h"
#include "core/session.h"

namespace tovrin {

void ConnectBilling(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(session);
    // The windows get the program's shared hooks and belong to the main window. Storing them in
    // shared lets the payments wiring and the contract-documents hook reuse this instance instead
    // of making another.
    auto *windows = new BillingWindows(data, &mainWindow, shared.hooks);
    shared.billing = windows;
    windows->setFullSizedShower([&mainWindow](QWidget *w) { return mainWindow.ShowFullSized(w); });
    mainWindow.menuDispatch().set(MenuItemName::Eloszamla, [windows] { windows->showEloszamla(); });
    mainWindow.menuDispatch().set(MenuItemName::Bizonylatok, [windows] { windows->showSzamlaLista(); });
    // This must come after the windows exist, because printing writes its actions into this
    // instance's hooks.
    ConnectPrinting(mainWindow, data, *windows);
}

} // namespace tovrin
