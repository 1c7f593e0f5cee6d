#pragma once
// Ties the subsystems' windows to the main window: menu items, login hooks and the objects
// they share for the life of the program (the report settings of the logged-in user).
#include "browse/ui/windowhooks.h"
#include "reports/gridlayoutfile.h"
#include "reports/reportslots.h"
#include <QPointer>

namespace tovrin {

class TFormPropMan;
struct Session;
class TDMData;

class BillingWindows;
class MasterDataWindows;

struct ProgramWindows {
    ReportSlots reportSlots;
    // Column layouts of the grids: the workstation's Kesk_Grid.ini (settings/-), or the
    // logged-in user's own when they have one.
    GridLayoutFile gridFile{QString()};
    QPointer<MasterDataWindows> masterData;   // owned by the main window
    QPointer<BillingWindows> billing;         // owned by the main window
    // The one set of hooks every subsystem's windows start from (ProgramHooks); a call into
    // another subsystem finds that subsystem's windows here when it is made.
    WindowHooks hooks;
};

void ConnectSubsystems(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);

// Fills shared.hooks: print panel, grid layouts, office suite, picker placement, and the
// calls between the subsystems' windows.
void ProgramHooks(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);

// Each subsystem registers its menu items in a file of its own (wiring/<subsystem>windows.cpp).
void ConnectMasterData(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectBilling(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectTaxAuthority(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectPayments(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectBanking(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);

} // namespace tovrin
