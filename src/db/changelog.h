#pragma once
// The change log (_masterlog): one row per noteworthy action, stamped with the server's
// date and time and the logged-in user. Rows are only appended, and cleared all at once
// from the event list.
#include "core/result.h"
#include "db/sqlstatement.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace tovrin {

class TDMData;

// The longest operation name the log keeps (longer names are cut).
inline constexpr int kLogOperationLength = 40;

// Appends a row on the background connection, so the data sets open on the main
// connection are not disturbed. The time is the server's, as "H:mm:ss".
Status AddLogItem(const TDMData &data, const QString &operation, const QString &description);

// The kod of the newest row with that operation whose description contains the fragment
// (an empty fragment matches any); -1 when there is none.
Result<int> FindLogItem(const TDMData &data, const QString &operation, const QString &descriptionPart = {});

// The filters of the event list.
struct LogFilter {
    QDate from;
    QDate to;
    QString user;              // empty: every user
    QString operation;         // empty: every operation
    QString descriptionPart;   // matched anywhere in the description; "%" and "_" act as wildcards
};

// The list statement of the event list: "select *" from masterlog with the filter lines;
// every value is a bound parameter. Rows come in database order.
SqlStatement LogListStatement(const LogFilter &filter);

// The distinct users and operations of the log (the drop-downs of the event list).
Result<QStringList> LogUsers(const TDMData &data);
Result<QStringList> LogOperations(const TDMData &data);

// Deletes every row of the log (not logged itself).
Status ClearLog(const TDMData &data);

} // namespace tovrin
