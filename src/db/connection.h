#pragma once
#include "core/result.h"
#include "db/dbsettings.h"
#include <QSqlDatabase>

namespace tovrin {

// The isolation level every transaction of a connection runs at. Each connection states it
// when it is opened, so that a default set on the server or the database never changes what
// the program's statements see: the reference guards of the code tables hold only under
// read committed, and refuse to run under anything else.
enum class Isolation { ReadCommitted, RepeatableRead, Serializable };

// Opens a named QPSQL connection whose transactions run at the given isolation level. The
// name must be unique in the process.
Result<QSqlDatabase> openConnection(const DbSettings &settings, const QString &name, Isolation isolation);

// Closes and unregisters a connection made by openConnection.
void closeConnection(const QString &name);

// Where an open connection goes, for another connection to the same server and database.
DbSettings connectionSettings(const QSqlDatabase &db);

// A process-unique connection name with the given prefix.
QString uniqueConnectionName(const QString &prefix);

} // namespace tovrin
