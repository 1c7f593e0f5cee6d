// The hooks every subsystem's windows share, filled once for the program.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "billing/ui/billingwindows.h"
#include "browse/ui/reportwiring.h"
#include "core/ui/messages.h"
#include "db/tdmdata.h"
#include "masterdata/ui/masterdatawindows.h"
#include "reports/reportenvironment.h"

namespace tovrin {

void ProgramHooks(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    WindowHooks &hooks = shared.hooks;
    UseReportPieces(hooks, ReportEnvironment{&session, &shared.reportSlots, &data}, shared.gridFile);
    hooks.gridLayouts = &shared.gridFile;
    hooks.pickerGeometry = [&mainWindow] {
        QRect r = mainWindow.pickerGeometry().rect();
        r.moveTopLeft(mainWindow.mapToGlobal(r.topLeft()));
        return r;
    };
    // The master-data browsers answer the lookups (contract, payment method, bank, service item, ...).
    hooks.lookup = [&shared](QWidget *parent, const QString &formName, int presetKod) -> QString {
        if (shared.masterData)
            return shared.masterData->lookup(formName, presetKod);
        ShowNotYetAvailable(parent, formName);
        return QString();
    };
    // The contract window's "Bizonylatok".
    hooks.documents = [&shared](QWidget *parent, int szerzodesKod, const QString &ingatlan, const QString &fizeto) {
        if (shared.billing)
            OpenContractDocuments(*shared.billing, parent, szerzodesKod, ingatlan, fizeto);
    };
}

} // namespace tovrin
