#pragma once
// What the print panel needs of the running program: the session (who prints, which
// printer is configured and current), the slot settings of the logged-in user and the
// connection that stores them.
#include "core/session.h"
#include "reports/reportslots.h"
#include <QSqlDatabase>

namespace tovrin {

struct ReportEnvironment {
    Session *session = nullptr;      // userId, config.Printer, reportPrinter
    ReportSlots *slotTable = nullptr;
    QSqlDatabase db;                 // _reports / _reports_items; invalid: settings stay in memory
};

} // namespace tovrin
