#pragma once
// Ties the subsystems' windows to the main window: menu items, login hooks and the objects
// they share for the life of the program (the report settings of the logged-in user).
#include "reports/gridlayoutfile.h"
#include "reports/reportslots.h"
#include <QPointer>

namespace tovrin {

class TFormPropMan;
struct Session;
class TDMData;

class MasterDataWindows;

struct ProgramWindows {
    ReportSlots reportSlots;
    // Column layouts of the grids: Kesk_Grid.ini of the logged-in user ("-" before login).
    GridLayoutFile gridFile{QString()};
    QPointer<MasterDataWindows> masterData;   // owned by the main window
};

void ConnectSubsystems(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);

// Each subsystem registers its menu items in a file of its own (wiring/<subsystem>windows.cpp).
void ConnectMasterData(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectBilling(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);
void ConnectPayments(TFormPropMan &mainWindow, Session &session, TDMData &data, ProgramWindows &shared);

} // namespace tovrin
