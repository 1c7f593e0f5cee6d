// The billing windows on the main menu.
#include "app/ui/formpropman.h"
#include "app/wiring/printingwindows.h"
#include "app/wiring/programwindows.h"
#include "billing/ui/billingwindows.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "masterdata/ui/masterdatawindows.h"

namespace tovrin {

void ConnectBilling(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(session);
    BillingHooks hooks;
    // The master-data browsers answer the lookups (contract, payment method, bank, service item).
    hooks.lookup = [&shared](QWidget *parent, const QString &formName, int presetKod) -> QString {
        if (shared.masterData)
            return shared.masterData->lookup(formName, presetKod);
        ShowNotYetAvailable(parent, formName);
        return QString();
    };
    hooks.gridLayouts = &shared.gridFile;

    auto *windows = new BillingWindows(data, &mainWindow, std::move(hooks));
    windows->setFullSizedShower([&mainWindow](QWidget *w) { return mainWindow.ShowFullSized(w); });
    mainWindow.menuDispatch().set(QStringLiteral("Elszmlakszts1"), [windows] { windows->showEloszamla(); });
    mainWindow.menuDispatch().set(QStringLiteral("Elszmlalistzs1"), [windows] { windows->showSzamlaLista(); });
    ConnectPrinting(mainWindow, data, *windows);

    // The contract window's "Bizonylatok".
    if (shared.masterData && !shared.masterData->hooks().documents)
        shared.masterData->hooks().documents = [windows](QWidget *parent, int szerzodesKod, const QString &ingatlan,
                                                         const QString &fizeto) {
            OpenContractDocuments(*windows, parent, szerzodesKod, ingatlan, fizeto);
        };
}

} // namespace tovrin
