// The billing windows on the main menu.
#include "app/wiring/programwindows.h"
#include "app/ui/formpropman.h"

namespace tovrin {

void ConnectBilling(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(mainWindow);
    Q_UNUSED(session);
    Q_UNUSED(data);
    Q_UNUSED(shared);
}

} // namespace tovrin
