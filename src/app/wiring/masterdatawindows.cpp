// The master-data windows on the main menu.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "masterdata/ui/masterdatawindows.h"

namespace tovrin {

void ConnectMasterData(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(session);
    auto *windows = new MasterDataWindows(data, &mainWindow, shared.hooks);
    shared.masterData = windows;
    for (const auto &item : windows->menuHandlers())
        mainWindow.menuDispatch().set(item.first, item.second);
}

} // namespace tovrin
