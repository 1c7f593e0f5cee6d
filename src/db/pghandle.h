#pragma once
// The libpq objects behind a QPSQL connection and result, for what Qt does not expose
// (COPY, the transaction state, the fields of an error).
#include <QSqlDatabase>
#include <QSqlQuery>

struct pg_conn;
struct pg_result;

namespace tovrin::db {

// nullptr when db is not an open QPSQL connection.
pg_conn *pgConnection(const QSqlDatabase &db);
// The query's last result (kept by the driver after a failure too); nullptr when none.
pg_result *pgResult(const QSqlQuery &q);

} // namespace tovrin::db
