/*
 * The NAV communication log: rows of nav_invoices joined to their invoice in szamla, narrowed by a
 * send-time window, a search text, a status, a questionable-only flag and a hidden flag.
 * NavLogConditions turns a NavLogSelection into SQL conditions. The browse controller uses them
 * through addConditions, and NavLogRows uses them for an unpaged read with the same statement, so
 * both see the same rows. The list cannot add, edit or delete rows. Its only change is hiding a
 * rejected transaction through HideNavTransaction. The three stored XML documents are read one at
 * a time by document().
 */
#include "taxauthority/navlog.h"
#include "core/workdir.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

// The window is the three days before today plus today: on the 10th it runs from the 7th to the
// 10th. The other members keep the values NavLogSelection gives them.
NavLogSelection NavLogSelection::defaults(const QDate &today)
{
    NavLogSelection f;
    f.from = today.addDays(-3);
    f.to = today;
    return f;
}

// Turns a raw status into the label the list shows. "0" is a transaction that was sent and has no
// answer yet. Any other status is shown as it is.
QString NavStatusText(const QString &invoiceStatus)
{
    if (invoiceStatus == QLatin1String("ABORTED"))
        return QStringLiteral("HIBA");
    if (invoiceStatus == QLatin1String("DONE"))
        return QStringLiteral("RENDBEN");
    if (invoiceStatus == QLatin1String("0"))
        return QStringLiteral("KÜLDVE");
    return invoiceStatus;
}

// Each document has its own column. The fallback after the switch covers a value outside the enum
// and gives an empty name.
QString NavDocumentColumn(NavDocument which)
{
    switch (which) {
    case NavDocument::Request: return QStringLiteral("inv_request");
    case NavDocument::Receipt: return QStringLiteral("inv_response");
    case NavDocument::StatusAnswer: return QStringLiteral("inv_stat_response");
    }
    return {};
}

SqlConditions NavLogConditions(const NavLogSelection &f)
{
    SqlConditions c;
    // Whole days: from the first day's start up to (not including) the day after the last.
    c.add(QStringLiteral("(nav_invoices.send_timestamp >= :kuldes1 and nav_invoices.send_timestamp < :kuldes2)"),
          {{QStringLiteral("kuldes1"), f.from.startOfDay()}, {QStringLiteral("kuldes2"), f.to.addDays(1).startOfDay()}});
    // An empty search adds no condition. Otherwise the same pattern, wrapped in %, is tested
    // against four columns.
    if (!f.search.isEmpty()) {
        // Case-sensitive "contains"; the text is a bound pattern, never part of the statement.
        c.add(QStringLiteral("(szamla.szamla_bizonylatszam like :kereses or nav_invoices.transaction_id like :kereses"
                             " or nav_invoices.abort_error_codes like :kereses or nav_invoices.warn_error_codes like :kereses)"),
              {{QStringLiteral("kereses"), QLatin1Char('%') + f.search + QLatin1Char('%')}});
    }
    // Questionable means that either error column holds text. coalesce makes a null column count
    // the same as an empty one.
    if (f.questionableOnly)
        c.add(QStringLiteral("(coalesce(nav_invoices.abort_error_codes, '') <> '' or coalesce(nav_invoices.warn_error_codes, '') <> '')"));
    // Hidden rows are those with deleted_trans = 1. A null flag counts as not hidden.
    if (!f.includeHidden)
        c.add(QStringLiteral("(coalesce(nav_invoices.deleted_trans, 0) <> 1)"));
    // The statuses here are the same raw values NavStatusText translates. Mind adds no condition.
    switch (f.status) {
    case NavStatusFilter::Hibas: c.add(QStringLiteral("(nav_invoices.invoice_status = 'ABORTED')")); break;
    case NavStatusFilter::Rendben: c.add(QStringLiteral("(nav_invoices.invoice_status = 'DONE')")); break;
    case NavStatusFilter::Uton: c.add(QStringLiteral("(nav_invoices.invoice_status = '0')")); break;
    case NavStatusFilter::Mind: break;
    }
    return c;
}

NavLogBrowse::NavLogBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

// The documents themselves are not selected, only whether each is null, so the list stays light.
// hasDocument reads these flags, and document() fetches the content. The statusz and kuldes
// columns get their display text from computed().
BrowseDef NavLogBrowse::Def()
{
    BrowseDef d;
    d.formName = QStringLiteral("Tnav_invoicesForm");
    d.caption = QStringLiteral("NAV kommunikációs napló");
    d.table = QStringLiteral("nav_invoices");
    d.keyExpr = QStringLiteral("nav_invoices.log_id");
    d.selectLines = {
        QStringLiteral("select nav_invoices.log_id as kod, nav_invoices.log_id, nav_invoices.fej_kod, nav_invoices.transaction_id,"
                       " nav_invoices.deleted_trans, nav_invoices.zelvo_log, nav_invoices.send_timestamp, nav_invoices.invoice_status,"
                       " nav_invoices.query_timestamp, nav_invoices.warn_error_codes, nav_invoices.abort_error_codes,"
                       " szamla.szamla_bizonylatszam as bizonylatszam, szamla.szamla_datum as datum,"
                       " (nav_invoices.inv_request is null) as inv_request_isnull,"
                       " (nav_invoices.inv_response is null) as inv_response_isnull,"
                       " (nav_invoices.inv_stat_response is null) as inv_stat_response_isnull"),
        QStringLiteral("  from nav_invoices join szamla on szamla.kod = nav_invoices.fej_kod")};
    d.columns = {
        {QStringLiteral("bizonylatszam"), QStringLiteral("Bizonylatszám"), QStringLiteral("szamla.szamla_bizonylatszam"), 90},
        {QStringLiteral("datum"), QStringLiteral("Létrehozás napja"), QStringLiteral("szamla.szamla_datum"), 85, ColumnKind::Date},
        {QStringLiteral("transaction_id"), QStringLiteral("Tranzakció kód"), QStringLiteral("nav_invoices.transaction_id"), 140},
        {QStringLiteral("kuldes"), QStringLiteral("Küldés időpontja"), QStringLiteral("nav_invoices.send_timestamp"), 130},
        {QStringLiteral("statusz"), QStringLiteral("Státusz"), QStringLiteral("nav_invoices.invoice_status"), 70},
        {QStringLiteral("abort_error_codes"), QStringLiteral("Technikai validáció eredménye"), QStringLiteral("nav_invoices.abort_error_codes"), 220},
        {QStringLiteral("warn_error_codes"), QStringLiteral("Üzleti validáció eredménye"), QStringLiteral("nav_invoices.warn_error_codes"), 220}};
    d.paged = false;
    d.sqlCopyName = kNavSqlCopyName;
    return d;
}

// The fragments and bound values of the log's own conditions are copied into the controller's
// conditions. insert replaces a value already bound under the same name.
void NavLogBrowse::addConditions(SqlConditions &conditions) const
{
    const SqlConditions own = NavLogConditions(filter);
    for (const QString &fragment : own.fragments)
        conditions.add(fragment);
    for (auto it = own.params.cbegin(); it != own.params.cend(); ++it)
        conditions.params.insert(it.key(), it.value());
}

void NavLogBrowse::clearFilters()
{
    BrowseController::clearFilters();
    // The defaults depend on today, so clearing sets the window to the current three days.
    filter = NavLogSelection::defaults();
}

// The filter is active when any field differs from today's defaults. A window set on an earlier
// day therefore counts as active even if nobody changed it.
bool NavLogBrowse::filterActive() const
{
    const NavLogSelection d = NavLogSelection::defaults();
    return !filter.search.isEmpty() || filter.status != d.status || filter.includeHidden != d.includeHidden
           || filter.questionableOnly != d.questionableOnly || filter.from != d.from || filter.to != d.to;
}

QVariant NavLogBrowse::computed(const QSqlRecord &record, const QString &field) const
{
    if (field == QLatin1String("statusz"))
        return NavStatusText(record.value(QStringLiteral("invoice_status")).toString());
    // Both timestamps are shown as text. A null or invalid timestamp shows as empty.
    if (field == QLatin1String("kuldes") || field == QLatin1String("lekerdezes")) {
        const QDateTime t = record.value(field == QLatin1String("kuldes") ? QStringLiteral("send_timestamp")
                                                                          : QStringLiteral("query_timestamp")).toDateTime();
        return t.isValid() ? t.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")) : QString();
    }
    // Any other field has no computed value, and the null QVariant says so.
    return {};
}

// The log belongs to the outside process: rows are neither added, edited nor deleted here.
Status NavLogBrowse::mayInsert() const { return Status::failure(QStringLiteral("A napló sorai nem vehetők fel.")); }
Status NavLogBrowse::mayEdit() const { return Status::failure(QStringLiteral("A napló sorai nem módosíthatók.")); }
Status NavLogBrowse::mayDelete() const { return Status::failure(QStringLiteral("A napló sorai nem törölhetők.")); }

bool NavLogBrowse::hidden(int row) const
{
    // A row outside the model is treated as not hidden.
    if (row < 0 || row >= model()->rowCount())
        return false;
    return model()->rows().at(row).value(QStringLiteral("deleted_trans")).toInt() == 1;
}

bool NavLogBrowse::hideable(int row) const
{
    if (row < 0 || row >= model()->rowCount())
        return false;
    // This is the same rule HideNavTransaction enforces in its statement: only a rejected row that
    // is not yet hidden.
    return !hidden(row) && model()->rows().at(row).value(QStringLiteral("invoice_status")).toString() == QLatin1String("ABORTED");
}

bool NavLogBrowse::hasDocument(NavDocument which) const
{
    // currentKod() is 0 when there is no current row.
    if (currentKod() == 0)
        return false;
    return !value(NavDocumentColumn(which) + QStringLiteral("_isnull")).toBool();
}

int NavLogBrowse::invoiceKod() const
{
    return currentKod() == 0 ? 0 : value(QStringLiteral("fej_kod")).toInt();
}

Status NavLogBrowse::hideCurrent()
{
    const int logId = currentKod();
    // With no current row there is nothing to hide, and that is no error.
    if (logId == 0)
        return Status::success();
    const Status hidden = HideNavTransaction(data(), logId);
    // The list shows the row as it now is, whether it changed or not.
    const Status reloaded = refresh(false);
    // A failed hide is reported before the reload's result. After a successful hide, the reload's
    // status is what is returned.
    return hidden ? reloaded : hidden;
}

Result<QByteArray> NavLogBrowse::document(NavDocument which) const
{
    QSqlQuery q(data().ZConnection());
    // The column name is one of three fixed names.
    if (Status s = db::exec(q, QStringLiteral("select %1 from nav_invoices where log_id = ?").arg(NavDocumentColumn(which)), {currentKod()}); !s)
        return Result<QByteArray>(s);
    // A missing row and a null column give the same failure.
    if (!q.next() || q.value(0).isNull())
        return Result<QByteArray>::failure(QStringLiteral("A dokumentum nem olvasható."));
    return q.value(0).toByteArray();
}

Status HideNavTransaction(TDMData &data, int logId)
{
    // Only a rejected transaction: hiding an accepted or a pending one would make the
    // reporting process send an invoice the authority already has. The condition is in the
    // statement itself, so a row the process has moved on meanwhile stays as it is.
    QSqlQuery q(data.ZConnection());
    if (Status s = db::exec(q, QStringLiteral("update nav_invoices set deleted_trans = 1"
                                              " where log_id = ? and invoice_status = 'ABORTED' and coalesce(deleted_trans, 0) <> 1"),
                            {logId});
        !s)
        return s;
    // No row changed means the row was not rejected, was already hidden, or no longer exists. Each
    // of these is reported as a refusal.
    if (q.numRowsAffected() == 0)
        return Status::failure(kNavHideRefused);
    return Status::success();
}

// Reads every row the filter selects, for use outside the list. It uses the browse definition and
// conditions, with the limit switched off, so the rows match the list without its paging.
Result<QList<QSqlRecord>> NavLogRows(TDMData &data, const NavLogSelection &filter, const QString &sortField, int sortDir)
{
    BrowseListState state;
    state.sortField = sortField;
    state.sortDir = sortDir;
    state.limitOff = true;
    const SqlStatement st = BuildBrowseStatement(NavLogBrowse::Def(), state, NavLogConditions(filter));
    (void)SaveSqlCopy(kNavSqlCopyName, StatementCopyText(st));   // diagnostic copy, best effort
    QSqlQuery q(data.ZConnection());
    q.setForwardOnly(true);
    // Either a failed prepare or a failed exec returns the driver's error text after the message.
    if (!st.prepare(q) || !q.exec())
        return Result<QList<QSqlRecord>>::failure(QStringLiteral("A napló nem olvasható: ") + q.lastError().text());
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

} // namespace tovrin
