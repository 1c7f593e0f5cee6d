#pragma once
// What the print panel needs of the running program: the session (who prints, which
// printer is configured and current), the slot settings of the logged-in user and where
// they are stored.
#include "core/session.h"
#include "reports/reportslots.h"
#include <QSqlDatabase>

namespace tovrin {

class TDMData;

struct ReportEnvironment {
    Session *session = nullptr;      // userId, config.Printer, reportPrinter
    ReportSlots *slotTable = nullptr;
    // The data module whose main connection stores _reports / _reports_items. It is asked at
    // every save, so windows wired before the module connects still store into the live
    // connection (a connection handle taken before connecting stays dead for good).
    const TDMData *data = nullptr;
    // A connection of its own, used when no data module is given (tools, tests).
    QSqlDatabase db;

    // Neither a data module nor a connection: the settings stay in memory.
    bool storesSettings() const { return data != nullptr || db.isValid(); }
    // The connection the settings go to now.
    QSqlDatabase settingsDatabase() const;
};

} // namespace tovrin
