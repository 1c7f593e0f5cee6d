/*
 * Counts and lists problems with invoice sends for five notices. These are aborted sends in the
 * last 7 days, duplicate-number warnings in the last 3 days, invoices marked for sending 2 to 30
 * days ago with no logged send, and finished sends carrying WARN or INFO codes in the last 3 days.
 * Each NoticeKind value is the index into kCounts, kDetails and NoticeDefs, so all three must keep
 * the enum's order. CountNotices runs every count, NoticeDetails builds the message text for one
 * notice, and NavLogFilterFor gives the matching date range and search text.
 */
#include "app/notices.h"
#include "db/tdmdata.h"
#include <QSqlQuery>

namespace tovrin {

namespace {

// The counts are fixed statements without values. An ABORTED row without any warning code
// counts as an error (its warning column is NULL, which NOT LIKE would leave out).
const QString kCounts[kNoticeCount] = {
    QStringLiteral("SELECT count(*)  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0)    AND (invoice_status = 'ABORTED')"
                   "   AND (current_date - rmf.szamla_datum  < 7)"
                   "    AND (not(coalesce(warn_error_codes, '') LIKE '%INVOICE_NUMBER_NOT_UNIQUE%'))  LIMIT 1"),
    QStringLiteral("SELECT count(*)  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0)   AND (invoice_status = 'ABORTED')"
                   "   AND (current_date - rmf.szamla_datum  < 3)"
                   "    AND (warn_error_codes LIKE '%INVOICE_NUMBER_NOT_UNIQUE%') LIMIT 1"),
    QStringLiteral("SELECT COUNT(rmf.*) FROM szamla rmf   LEFT JOIN nav_invoices ni ON ni.fej_kod = rmf.kod"
                   "    WHERE (rmf.nav_kuldendo = 1)     AND (current_date - rmf.szamla_datum  > 1)"
                   "      AND (current_date - rmf.szamla_datum  < 31)      AND (ni.log_id is null)"),
    QStringLiteral("SELECT count(*)  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0)   AND (invoice_status = 'DONE')"
                   "   AND (current_date - rmf.szamla_datum  < 3)"
                   "    AND ((abort_error_codes LIKE '%WARN%') or (warn_error_codes LIKE '%WARN%')) LIMIT 1"),
    QStringLiteral("SELECT count(*)  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0)   AND (invoice_status = 'DONE')"
                   "   AND (current_date - rmf.szamla_datum  < 3)"
                   "    AND ((abort_error_codes LIKE '%INFO%') or (warn_error_codes LIKE '%INFO%')) LIMIT 1"),
};

// The same conditions, listing the rows.
const QString kDetails[kNoticeCount] = {
    QStringLiteral("SELECT rmf.szamla_bizonylatszam, rmf.szamla_datum, nav_invoices.invoice_status,"
                   " coalesce(nav_invoices.abort_error_codes, ''), coalesce(nav_invoices.warn_error_codes, '')"
                   "  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0) AND (invoice_status = 'ABORTED')"
                   "   AND (current_date - rmf.szamla_datum < 7)"
                   "   AND (not(coalesce(warn_error_codes, '') LIKE '%INVOICE_NUMBER_NOT_UNIQUE%'))"
                   "  ORDER BY nav_invoices.log_id"),
    QStringLiteral("SELECT rmf.szamla_bizonylatszam, rmf.szamla_datum, nav_invoices.invoice_status,"
                   " coalesce(nav_invoices.abort_error_codes, ''), coalesce(nav_invoices.warn_error_codes, '')"
                   "  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0) AND (invoice_status = 'ABORTED')"
                   "   AND (current_date - rmf.szamla_datum < 3)"
                   "   AND (warn_error_codes LIKE '%INVOICE_NUMBER_NOT_UNIQUE%')"
                   "  ORDER BY nav_invoices.log_id"),
    QString(),
    QStringLiteral("SELECT rmf.szamla_bizonylatszam, rmf.szamla_datum, nav_invoices.invoice_status,"
                   " coalesce(nav_invoices.abort_error_codes, ''), coalesce(nav_invoices.warn_error_codes, '')"
                   "  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0) AND (invoice_status = 'DONE')"
                   "   AND (current_date - rmf.szamla_datum < 3)"
                   "   AND ((abort_error_codes LIKE '%WARN%') or (warn_error_codes LIKE '%WARN%'))"
                   "  ORDER BY nav_invoices.log_id"),
    QStringLiteral("SELECT rmf.szamla_bizonylatszam, rmf.szamla_datum, nav_invoices.invoice_status,"
                   " coalesce(nav_invoices.abort_error_codes, ''), coalesce(nav_invoices.warn_error_codes, '')"
                   "  FROM nav_invoices  LEFT JOIN szamla rmf ON nav_invoices.fej_kod = rmf.kod"
                   "  WHERE (deleted_trans = 0) AND (invoice_status = 'DONE')"
                   "   AND (current_date - rmf.szamla_datum < 3)"
                   "   AND ((abort_error_codes LIKE '%INFO%') or (warn_error_codes LIKE '%INFO%'))"
                   "  ORDER BY nav_invoices.log_id"),
};

// This is the shared FROM/WHERE of the three overdue queries, with the same conditions as the
// overdue count. The rows are invoices with nav_kuldendo = 1, dated more than 1 and fewer than 31
// days ago, whose joined nav_invoices row is missing or has no log_id.
const QString kOverdueWhere = QStringLiteral(
    " FROM szamla rmf LEFT JOIN nav_invoices ni ON ni.fej_kod = rmf.kod WHERE rmf.nav_kuldendo = 1"
    " AND (current_date - rmf.szamla_datum  > 1) AND (current_date - rmf.szamla_datum  < 31)  AND (ni.log_id is null)");

// Surrounding blanks are ignored and text that is not a number gives 0: " 12 " gives 12, "" gives
// 0.
int toCount(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// The order here follows the NoticeKind values, because CountNotice and NoticeDetails index by
// int(kind).
const std::array<NoticeDef, kNoticeCount> &NoticeDefs()
{
    static const std::array<NoticeDef, kNoticeCount> defs = {{
        {NoticeKind::Net, QStringLiteral("Panel_net"), QStringLiteral("NAV számlaküldemény hiba (7nap)")},
        {NoticeKind::NotUnique, QStringLiteral("Panel_notuniq"), QStringLiteral("NAV számla másodszori beküldés figyelmeztetés (3nap)")},
        {NoticeKind::Overdue, QStringLiteral("Panel_navelmaradas"), QStringLiteral("31 napon belüli NAV számlaküldés elmaradás !")},
        {NoticeKind::Warning, QStringLiteral("Panel_nav_valszban_figyelmeztetes"), QStringLiteral("NAV válaszban figyelmeztetés (3nap)")},
        {NoticeKind::Information, QStringLiteral("Panel_nav_valszban_informacio"), QStringLiteral("NAV válaszban információ (3nap)")},
    }};
    return defs;
}

// Gives nullopt when there is no connection or the query fails, so a missing answer is kept apart
// from a real count of 0.
std::optional<int> CountNotice(const TDMData &data, NoticeKind kind)
{
    if (!data.connected())
        return std::nullopt;
    const auto r = data.GetSQLResult(kCounts[int(kind)]);
    if (!r)
        return std::nullopt;
    return toCount(r.value());
}

// Each index from 0 to kNoticeCount-1 is cast to a NoticeKind.
NoticeCounts CountNotices(const TDMData &data)
{
    NoticeCounts out;
    for (int i = 0; i < kNoticeCount; ++i)
        out[size_t(i)] = CountNotice(data, NoticeKind(i));
    return out;
}

// Three separate queries over the same conditions. They give the day count of the row with the
// lowest kod, the number of rows, and every document number in kod order joined with ", ". The
// parts are separated by "\r\r", and the first failure is returned as is.
Result<QString> OverdueInvoicesMessage(const TDMData &data)
{
    const auto d = data.GetSQLResult(QStringLiteral("SELECT current_date - rmf.szamla_datum") + kOverdueWhere
                                     + QStringLiteral(" ORDER BY rmf.kod LIMIT 1"));
    if (!d)
        return Result<QString>::failure(d.error());
    const auto n = data.GetSQLResult(QStringLiteral("SELECT count(*)") + kOverdueWhere);
    if (!n)
        return Result<QString>::failure(n.error());
    const auto list = data.GetSQLResultList(QStringLiteral("SELECT rmf.szamla_bizonylatszam as bizonylatszam") + kOverdueWhere
                                            + QStringLiteral(" ORDER BY rmf.kod"));
    if (!list)
        return Result<QString>::failure(list.error());
    return QStringLiteral("A 31 napnál nem régebbi be nem küldött bizonylat beküldési elmaradása (nap): ") + d.value()
        + QStringLiteral("\r\r") + QStringLiteral("El nem küldött számlák darabszáma: ") + n.value()
        + QStringLiteral("\r\r") + QStringLiteral("Számlaszámok: ") + list.value().join(QStringLiteral(", "));
}

// The Net range starts at midnight seven days back, while NotUnique, Warning and Information go
// back exactly three days from now's time of day. Overdue goes back 31 days and sets no search
// text. Any field a case does not set keeps NavLogFilter's default.
NavLogFilter NavLogFilterFor(NoticeKind kind, const QDateTime &now)
{
    NavLogFilter f;
    f.to = now;
    switch (kind) {
    case NoticeKind::Net:
        f.status = NavLogFilter::Status::Faulty;
        f.from = QDateTime(now.date().addDays(-7), QTime(0, 0));
        break;
    case NoticeKind::NotUnique:
        f.searchText = QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE");
        f.from = now.addDays(-3);
        break;
    case NoticeKind::Warning:
        f.searchText = QStringLiteral("WARN");
        f.from = now.addDays(-3);
        break;
    case NoticeKind::Information:
        f.searchText = QStringLiteral("INFO");
        f.from = now.addDays(-3);
        break;
    case NoticeKind::Overdue:
        f.from = now.addDays(-31);
        break;
    }
    return f;
}

Result<QString> NoticeDetails(const TDMData &data, NoticeKind kind)
{
    // kDetails holds no statement for Overdue, so its text comes from the overdue message instead.
    if (kind == NoticeKind::Overdue)
        return OverdueInvoicesMessage(data);
    auto rows = data.GetSQLResultTable(kDetails[int(kind)]);
    if (!rows)
        return Result<QString>::failure(rows.error());
    QSqlQuery &q = rows.value();
    QStringList lines;
    while (q.next()) {
        // Each line reads "number (yyyy.MM.dd.) status". The technical and business error codes
        // follow on their own indented lines only when they are not empty.
        QString line = q.value(0).toString() + QStringLiteral(" (") + q.value(1).toDate().toString(QStringLiteral("yyyy.MM.dd."))
            + QStringLiteral(") ") + q.value(2).toString();
        const QString abort = q.value(3).toString().trimmed();
        const QString warn = q.value(4).toString().trimmed();
        if (!abort.isEmpty())
            line += QStringLiteral("\r   Technikai hibák: ") + abort;
        if (!warn.isEmpty())
            line += QStringLiteral("\r   Üzleti hibák: ") + warn;
        lines << line;
    }
    // The header is the notice's caption and the number of rows, followed by the lines joined with
    // "\r".
    const NoticeDef &def = NoticeDefs()[size_t(kind)];
    return def.caption + QStringLiteral("\r\rÉrintett tranzakciók: ") + QString::number(lines.size())
        + QStringLiteral("\r\r") + lines.join(QStringLiteral("\r"));
}

} // namespace tovrin
