#include "app/wiring/programwindows.h"
#include "app/ui/formpropman.h"
#include "core/session.h"
#include "core/ui/messages.h"
#include "db/tdmdata.h"
#include "reports/reportsettingsstore.h"

namespace tovrin {

void ConnectSubsystems(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    shared.gridFile = GridLayoutFile(activeGridLayoutFilePath(session.programDir, session.userId));
    // Read again at each login, where a failure is told; before it there is no one to tell.
    (void)shared.gridFile.load();
    // The user's print settings and grid layouts are read at each login.
    mainWindow.addLoginHook([&mainWindow, &session, &data, &shared] {
        shared.reportSlots.clear();
        if (Status s = ReportSettingsStore(data.ZConnection()).loadSlots(session.userId, shared.reportSlots); !s)
            ShowMessage(&mainWindow, DialogCaption(),
                        QStringLiteral("A nyomtatási beállítások betöltése nem sikerült; a listák az alapbeállításokkal "
                                       "nyomtathatók.\n\n")
                            + s.error(),
                        QMessageBox::Warning);
        shared.gridFile = GridLayoutFile(activeGridLayoutFilePath(session.programDir, session.userId));
        if (Status s = shared.gridFile.load(); !s)
            ShowMessage(&mainWindow, DialogCaption(), s.error(), QMessageBox::Warning);
    });
    ProgramHooks(mainWindow, session, data, shared);
    ConnectMasterData(mainWindow, session, data, shared);
    ConnectBilling(mainWindow, session, data, shared);
    ConnectTaxAuthority(mainWindow, session, data, shared);
    ConnectPayments(mainWindow, session, data, shared);
    ConnectBanking(mainWindow, session, data, shared);
}

} // namespace tovrin
