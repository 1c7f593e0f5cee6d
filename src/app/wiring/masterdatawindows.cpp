// The master-data windows on the main menu.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "db/tdmdata.h"
#include "masterdata/ui/masterdatawindows.h"
#include "masterdata/ui/reportwiring.h"
#include "reports/reportenvironment.h"

namespace tovrin {

void ConnectMasterData(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    // This is a hooks set of its own, separate from shared.hooks, but it is given the same report
    // pieces and grid file.
    MasterDataHooks hooks;
    UseReportPieces(hooks, ReportEnvironment{&session, &shared.reportSlots, &data}, shared.gridFile);
    hooks.pickerGeometry = [&mainWindow] {
        QRect r = mainWindow.pickerGeometry().rect();
        // The picker rectangle is in the main window's own coordinates. Moving its corner to
        // global coordinates lets a popup be placed on screen.
        r.moveTopLeft(mainWindow.mapToGlobal(r.topLeft()));
        return r;
    };
    auto *windows = new MasterDataWindows(data, &mainWindow, hooks);
    shared.masterData = windows;
    // Each pair maps a menu item name to the action that opens its window.
    for (const auto &item : windows->menuHandlers())
        mainWindow.menuDispatch().set(item.first, item.second);
}

} // namespace tovrin
