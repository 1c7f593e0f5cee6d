#pragma once
#include "core/result.h"
#include "db/dbsettings.h"
#include <QSqlDatabase>

namespace tovrin {

// Opens a named QPSQL connection. The name must be unique in the process.
Result<QSqlDatabase> openConnection(const DbSettings &settings, const QString &name);

// Closes and unregisters a connection made by openConnection.
void closeConnection(const QString &name);

// Where an open connection goes, for another connection to the same server and database
// (a worker thread's own).
DbSettings connectionSettings(const QSqlDatabase &db);

// A process-unique connection name with the given prefix.
QString uniqueConnectionName(const QString &prefix);

} // namespace tovrin
