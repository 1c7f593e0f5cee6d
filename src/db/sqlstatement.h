#pragma once
// A statement as the windows keep it: lines of SQL with named parameters (":name"). Values
// always travel as bound parameters; only fixed fragments are put into the text.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tovrin {

struct SqlStatement {
    QStringList lines;
    QVariantMap params;   // name without the colon -> value

    QString text() const { return lines.join(QLatin1Char('\n')); }
    // Prepares the statement on db and binds every parameter that occurs in the text.
    bool prepare(QSqlQuery &query) const;
};

} // namespace tovrin
