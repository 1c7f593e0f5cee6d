#include "db/sqlstatement.h"
#include <QRegularExpression>

namespace tovrin {

bool SqlStatement::prepare(QSqlQuery &query) const
{
    const QString sql = text();
    if (!query.prepare(sql))
        return false;
    static const QRegularExpression placeholder(QStringLiteral("(?<!:):([A-Za-z_][A-Za-z0-9_]*)"));
    auto it = placeholder.globalMatch(sql);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        query.bindValue(QLatin1Char(':') + name, params.value(name));
    }
    return true;
}

} // namespace tovrin
