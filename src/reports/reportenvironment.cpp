/*
 * Picks the connection that stores settings, the data module's when given.
 */
#include "reports/reportenvironment.h"
#include "db/tdmdata.h"

namespace tovrin {

QSqlDatabase ReportEnvironment::settingsDatabase() const
{
    return data ? data->ZConnection() : db;
}

} // namespace tovrin
