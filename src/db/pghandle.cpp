/*
 * Pulls the libpq connection and result out of the QVariant handles that Qt's SQL driver and
 * result expose, and gives nullptr unless the variant carries one of the two accepted type names.
 */
#include "db/pghandle.h"
#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>
#include <libpq-fe.h>

namespace tovrin::db {

pg_conn *pgConnection(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver declares the handle under the struct's own name.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the pointer itself and is read through its data; nothing here frees it.
    return *static_cast<PGconn *const *>(v.constData());
}

pg_result *pgResult(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    if (!r)
        return nullptr;
    const QVariant v = r->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGresult*") != 0 && qstrcmp(v.typeName(), "pg_result*") != 0))
        return nullptr;
    return *static_cast<PGresult *const *>(v.constData());
}

} // namespace tovrin::db
