#include "app/wiring/programwindows.h"
#include "app/ui/formpropman.h"
#include "core/session.h"
#include "db/tdmdata.h"
#include "reports/reportsettingsstore.h"

namespace tovrin {

void ConnectSubsystems(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    shared.gridFile = GridLayoutFile(gridLayoutFilePath(session.programDir, session.userId));
    shared.gridFile.load();
    // The user's print settings and grid layouts are read at each login.
    mainWindow.addLoginHook([&session, &data, &shared] {
        shared.reportSlots.clear();
        ReportSettingsStore(data.ZConnection()).loadSlots(session.userId, shared.reportSlots);
        shared.gridFile = GridLayoutFile(gridLayoutFilePath(session.programDir, session.userId));
        shared.gridFile.load();
    });
    ConnectMasterData(mainWindow, session, data, shared);
    ConnectBilling(mainWindow, session, data, shared);
    ConnectPayments(mainWindow, session, data, shared);
}

} // namespace tovrin
