#pragma once
// The users' print settings in _reports (one row per user and report name) and
// _reports_items (its column list). Every value is bound; nothing is put into SQL text.
#include "core/result.h"
#include "reports/reportslots.h"
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct ReportRow {
    int oriental = 0;
    int page = 1;
    int marginLeft = 10;     // holds the right margin (the "Jobb margó:" box)
    int marginRight = 10;    // holds the left margin (the "Bal margó:" box)
    int marginTop = 10;
    int marginBottom = 15;
    int kod = -1;            // -1: no row
    int emptycol = 0;
};

struct ReportItemRow {
    int fieldno = -1;
    int fieldcheck = -1;
    int sizeMin = 0;
    int sizeMax = 0;
    bool exists() const { return fieldno != -1 || fieldcheck != -1; }
};

// The four margin texts must be whole millimetres (0..999); the message names the box.
Status checkReportMargins(const ReportSlotSettings &slot);

class ReportSettingsStore {
public:
    explicit ReportSettingsStore(QSqlDatabase db) : m_db(std::move(db)) {}

    // The user's row of the report; the defaults (0, 1, 10, 10, 10, 15, -1, 0) without one.
    Result<ReportRow> GetReport(const QString &user, const QString &reportName) const;
    // By slot number; a slot without a name gives the defaults.
    Result<ReportRow> GetReport(const QString &user, int slot) const;
    // One stored column; (-1, -1, 0, 0) without one.
    Result<ReportItemRow> GetReportItem(int reportKod, int fieldid) const;
    // Inserts the user's row of that name when missing, sets every column; returns its kod.
    Result<int> SetReport(const QString &user, const QString &reportName, const ReportRow &values) const;
    Status ClearAllReportItem(int reportKod) const;
    // Inserts or updates the row (reportKod, fieldid).
    Status SetReportItem(int reportKod, int fieldid, int sizeMax, int sizeMin, int check, int fieldno) const;

    // At login: every named slot from the user's rows (columns until the first missing fieldid).
    Status loadSlots(const QString &user, ReportSlots &slotTable) const;
    // After an output: the slot's values and column list, in one transaction. Slots without
    // a name are not stored. A margin that is not a whole number stores nothing.
    Status saveSlot(const QString &user, int slot, ReportSlots &slotTable) const;

private:
    QSqlDatabase m_db;
};

} // namespace tovrin
