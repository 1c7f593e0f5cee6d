// The banking windows on the main menu: direct-debit submissions, the bank's answers,
// paid-cheque files and the handover of invoices to collectors.
#include "app/ui/formpropman.h"
#include "app/wiring/programwindows.h"
#include "core/session.h"
#include "db/tdmdata.h"

namespace tovrin {

void ConnectBanking(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared)
{
    Q_UNUSED(mainWindow);
    Q_UNUSED(session);
    Q_UNUSED(data);
    Q_UNUSED(shared);
}

} // namespace tovrin
