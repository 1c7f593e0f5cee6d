/*
 * Reads and writes each user's print settings: orientation, page, margins and the empty-column
 * flag in _reports, and the column list in _reports_items. It maps these rows to and from the
 * slots of a ReportSlots table. loadSlots reads each named slot's row and then its items. saveSlot
 * checks the margins, inserts or updates the slot's row, and deletes and rewrites its items under
 * one ScopedTransaction. Every failed statement is wrapped by storeError, which keeps its SQLSTATE
 * and table. Left and right margins are swapped on both load and save, so they return unchanged.
 */
#include "reports/reportsettingsstore.h"
#include "db/query.h"
#include "db/transaction.h"
#include <QSqlQuery>
#include <QVariant>

namespace tovrin {

namespace {

// A failed statement, told as the settings' failure (its SQLSTATE kept).
Status storeError(const Status &failed)
{
    // The statement's own error text follows the settings prefix; its SQLSTATE and table pass
    // through unchanged.
    return Status::failure(QStringLiteral("A nyomtatási beállítások tárolása nem sikerült: %1").arg(failed.error()), failed.sqlState(),
                           failed.table());
}

// A margin text as whole millimetres.
std::optional<int> wholeMillimetres(const QString &text)
{
    bool ok = false;
    // The text is trimmed before parsing. Example: " 12 " gives 12, while "12.5", "-1" and "1000"
    // give nothing.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 999)
        return std::nullopt;
    return v;
}

// A handle taken before the program connected, or a connection that was closed, would make
// every statement fail with a driver text; the clerk is told plainly instead.
Status checkOpen(const QSqlDatabase &db)
{
    if (db.isValid() && db.isOpen())
        return Status::success();
    return Status::failure(QStringLiteral("A nyomtatási beállítások nem menthetők és nem olvashatók: "
                                          "nincs kapcsolat az adatbázissal."));
}

} // namespace

// The boxes are checked in the order right, left, top, bottom. The first box that is not a whole
// number from 0 to 999 is reported with its caption and text.
Status checkReportMargins(const ReportSlotSettings &slot)
{
    const struct { const char *caption; const QString &text; } boxes[] = {
        {"Jobb margó:", slot.marginRight},
        {"Bal margó:", slot.marginLeft},
        {"Felső margó:", slot.marginTop},
        {"Alsó margó:", slot.marginBottom},
    };
    for (const auto &b : boxes) {
        if (!wholeMillimetres(b.text))
            return Status::failure(QStringLiteral("Hibás margó: a \"%1\" értéke (\"%2\") nem egész szám.\n"
                                                  "A margókat egész milliméterben (0-999) kell megadni.")
                                       .arg(QString::fromUtf8(b.caption), b.text));
    }
    return Status::success();
}

// Takes the lowest-kod row for the user and report name. With no row it returns a default
// ReportRow, whose kod SetReport and loadSlots compare against zero to tell "no row".
Result<ReportRow> ReportSettingsStore::GetReport(const QString &user, const QString &reportName) const
{
    QSqlQuery q(m_db);
    if (Status st = db::execNamed(q, QStringLiteral(
            "SELECT kod, oriental, page, margin_left, margin_right, margin_top, margin_bottom, emptycol"
            "  FROM _reports"
            " WHERE userid = :userid AND reportname = :reportname"
            " ORDER BY kod LIMIT 1"),
                                  {{QStringLiteral("userid"), user}, {QStringLiteral("reportname"), reportName}});
        !st)
        return Result<ReportRow>(storeError(st));
    ReportRow row;
    if (!q.next())
        return row;
    // Null columns take defaults: orientation 0, page 1, margins of 10, a bottom margin of 15, and
    // emptycol 0.
    const auto intOr = [&q](int i, int fallback) { return q.value(i).isNull() ? fallback : q.value(i).toInt(); };
    row.kod = q.value(0).toInt();
    row.oriental = intOr(1, 0);
    row.page = intOr(2, 1);
    row.marginLeft = intOr(3, 10);
    row.marginRight = intOr(4, 10);
    row.marginTop = intOr(5, 10);
    row.marginBottom = intOr(6, 15);
    row.emptycol = intOr(7, 0);
    return row;
}

Result<ReportRow> ReportSettingsStore::GetReport(const QString &user, int slot) const
{
    const QString name = reportSlotName(slot);
    // A slot number without a name gives a default row without any query.
    if (name.isEmpty())
        return ReportRow();
    return GetReport(user, name);
}

Result<ReportItemRow> ReportSettingsStore::GetReportItem(int reportKod, int fieldid) const
{
    QSqlQuery q(m_db);
    if (Status st = db::exec(q, QStringLiteral(
            "SELECT fieldno, fieldcheck, size_min, size_max FROM _reports_items"
            " WHERE report_kod = ? AND fieldid = ? ORDER BY kod LIMIT 1"), {reportKod, fieldid});
        !st)
        return Result<ReportItemRow>(storeError(st));
    ReportItemRow row;
    // With no matching item the default ReportItemRow is returned. A null fieldno reads as -1 and
    // a null check as 0.
    if (q.next()) {
        row.fieldno = q.value(0).isNull() ? -1 : q.value(0).toInt();
        row.fieldcheck = q.value(1).isNull() ? 0 : q.value(1).toInt();
        row.sizeMin = q.value(2).toInt();
        row.sizeMax = q.value(3).toInt();
    }
    return row;
}

Result<int> ReportSettingsStore::SetReport(const QString &user, const QString &reportName, const ReportRow &v) const
{
    // A failed lookup stops here, before any insert or update is attempted.
    auto existing = GetReport(user, reportName);
    if (!existing)
        return Result<int>(existing.status());
    // A negative kod means there is no row yet, so a new row is inserted. Otherwise the existing
    // row is updated by kod. Both statements return the row's kod.
    const QString sql = existing.value().kod < 0
        ? QStringLiteral("INSERT INTO _reports (userid, reportname, oriental, page, margin_left, margin_right,"
                         " margin_top, margin_bottom, emptycol)"
                         " VALUES (:userid, :reportname, :oriental, :page, :margin_left, :margin_right,"
                         " :margin_top, :margin_bottom, :emptycol) RETURNING kod")
        : QStringLiteral("UPDATE _reports SET oriental = :oriental, page = :page, margin_left = :margin_left,"
                         " margin_right = :margin_right, margin_top = :margin_top, margin_bottom = :margin_bottom,"
                         " emptycol = :emptycol WHERE kod = :kod RETURNING kod");
    QSqlQuery q(m_db);
    if (Status st = db::execNamed(q, sql,
                                  {{QStringLiteral("userid"), user},
                                   {QStringLiteral("reportname"), reportName},
                                   {QStringLiteral("kod"), existing.value().kod},
                                   {QStringLiteral("oriental"), v.oriental},
                                   {QStringLiteral("page"), v.page},
                                   {QStringLiteral("margin_left"), v.marginLeft},
                                   {QStringLiteral("margin_right"), v.marginRight},
                                   {QStringLiteral("margin_top"), v.marginTop},
                                   {QStringLiteral("margin_bottom"), v.marginBottom},
                                   {QStringLiteral("emptycol"), v.emptycol}});
        !st)
        return Result<int>(storeError(st));
    if (!q.next())   // the row was removed meanwhile
        return Result<int>(storeError(Status::failure(QStringLiteral("a beállítás sora közben megszűnt."))));
    // The kod of the row that was written, which becomes report_kod for the items.
    return q.value(0).toInt();
}

Status ReportSettingsStore::ClearAllReportItem(int reportKod) const
{
    QSqlQuery q(m_db);
    if (Status st = db::exec(q, QStringLiteral("DELETE FROM _reports_items WHERE report_kod = ?"), {reportKod}); !st)
        return storeError(st);
    return Status::success();
}

// The size arguments come maximum first. It updates the item for the report and position first,
// and inserts one only when no row was updated.
Status ReportSettingsStore::SetReportItem(int reportKod, int fieldid, int sizeMax, int sizeMin, int check, int fieldno) const
{
    const QVariantMap values{{QStringLiteral("report_kod"), reportKod}, {QStringLiteral("fieldid"), fieldid},
                             {QStringLiteral("fieldno"), fieldno},      {QStringLiteral("fieldcheck"), check},
                             {QStringLiteral("size_min"), sizeMin},    {QStringLiteral("size_max"), sizeMax}};
    QSqlQuery q(m_db);
    if (Status st = db::execNamed(q, QStringLiteral(
            "UPDATE _reports_items SET fieldno = :fieldno, fieldcheck = :fieldcheck, size_min = :size_min,"
            " size_max = :size_max WHERE report_kod = :report_kod AND fieldid = :fieldid"), values);
        !st)
        return storeError(st);
    if (q.numRowsAffected() > 0)
        return Status::success();
    if (Status st = db::execNamed(q, QStringLiteral(
            "INSERT INTO _reports_items (report_kod, fieldid, fieldno, fieldcheck, size_min, size_max)"
            " VALUES (:report_kod, :fieldid, :fieldno, :fieldcheck, :size_min, :size_max)"), values);
        !st)
        return storeError(st);
    return Status::success();
}

Status ReportSettingsStore::loadSlots(const QString &user, ReportSlots &slotTable) const
{
    // The table is cleared first. After a failure it holds no slots, or only the slots read before
    // the failing one.
    slotTable.clear();
    if (Status s = checkOpen(m_db); !s)
        return s;
    for (int s = 1; s <= kReportSlotCount; ++s) {
        const QString name = reportSlotName(s);
        if (name.isEmpty())
            continue;
        auto row = GetReport(user, name);
        if (!row)
            return row.status();
        // A slot with no stored row stays absent.
        if (row.value().kod < 0)
            continue;
        ReportSlotSettings &slot = slotTable.slot(s);
        const ReportRow &r = row.value();
        slot.present = true;
        slot.kod = r.kod;
        slot.oriental = r.oriental;
        slot.page = r.page;
        slot.marginRight = QString::number(r.marginLeft);   // stored crosswise
        slot.marginLeft = QString::number(r.marginRight);
        slot.marginTop = QString::number(r.marginTop);
        slot.marginBottom = QString::number(r.marginBottom);
        slot.emptyCol = r.emptycol == 1;
        // The column list runs from fieldid 0 up to the first missing position.
        QSqlQuery q(m_db);
        if (Status st = db::exec(q, QStringLiteral(
                "SELECT fieldid, fieldno, fieldcheck, size_min, size_max FROM _reports_items"
                " WHERE report_kod = ? ORDER BY fieldid, kod"), {r.kod});
            !st)
            return storeError(st);
        // The items are read by position from 0 and stop at the first missing one. Example:
        // fieldids 0, 0, 1, 3 give two columns, position 0 from the lower kod, then 1; reading
        // stops at 3.
        int expected = 0;
        while (q.next()) {
            const int fieldid = q.value(0).toInt();
            if (fieldid < expected)
                continue;   // a duplicate of a position already read
            if (fieldid != expected)
                break;
            ReportSlotColumn c;
            c.fieldno = q.value(1).isNull() ? -1 : q.value(1).toInt();
            // Only a stored 1 counts as checked.
            c.checked = q.value(2).toInt() == 1;
            c.sizeMin = q.value(3).toInt();
            c.sizeMax = q.value(4).toInt();
            slot.columns << c;
            ++expected;
        }
    }
    return Status::success();
}

Status ReportSettingsStore::saveSlot(const QString &user, int slotNo, ReportSlots &slotTable) const
{
    // A slot without a name is not stored, and that counts as success.
    const QString name = reportSlotName(slotNo);
    if (name.isEmpty())
        return Status::success();
    ReportSlotSettings &slot = slotTable.slot(slotNo);
    // The margins are checked before the connection, so a bad margin is reported even when
    // offline. That check also makes the toInt conversions below exact.
    if (Status s = checkReportMargins(slot); !s)
        return s;
    if (Status s = checkOpen(m_db); !s)
        return s;
    ReportRow row;
    row.oriental = slot.oriental;
    row.page = slot.page;
    row.marginLeft = slot.marginRight.trimmed().toInt();    // stored crosswise
    row.marginRight = slot.marginLeft.trimmed().toInt();
    row.marginTop = slot.marginTop.trimmed().toInt();
    row.marginBottom = slot.marginBottom.trimmed().toInt();
    row.emptycol = slot.emptyCol ? 1 : 0;

    // The row, the deletion of its old items and the new items are written under one transaction.
    ScopedTransaction tx(m_db);
    auto kod = SetReport(user, name, row);
    if (!kod)
        return kod.status();
    if (Status s = ClearAllReportItem(kod.value()); !s)
        return s;
    // Each item's fieldid is its list position. A skipped entry with a negative fieldno leaves
    // that position empty, and loadSlots reads items only up to the first empty position.
    for (int pos = 0; pos < slot.columns.size(); ++pos) {
        const ReportSlotColumn &c = slot.columns.at(pos);
        if (c.fieldno < 0)
            continue;
        if (Status s = SetReportItem(kod.value(), pos, c.sizeMax, c.sizeMin, c.checked ? 1 : 0, c.fieldno); !s)
            return s;
    }
    if (tx.active()) {
        if (Status s = tx.commit(); !s)
            return s;
    }
    // The slot is marked stored, with its kod, only after every statement and the commit have
    // succeeded.
    slot.kod = kod.value();
    slot.present = true;
    return Status::success();
}

} // namespace tovrin
