/*
 * Prepares the joined lines, then binds the named parameters found in that text.
 */
#include "db/sqlstatement.h"
#include "db/query.h"

namespace tovrin {

bool SqlStatement::prepare(QSqlQuery &query) const
{
    const QString sql = text();
    if (!query.prepare(sql))
        return false;
    db::bindNamed(query, sql, params);
    return true;
}

} // namespace tovrin
