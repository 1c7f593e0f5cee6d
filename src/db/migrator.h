#pragma once
#include "core/result.h"
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

// One ordered schema step: schema/NNNN_name.sql.
struct Migration {
    int version = 0;
    QString name;
    QString sql;
};

// Applies the schema migrations that a database does not have yet (every one it has not
// recorded, in order), each in its own transaction, and records them in the table
// _schema_version. A database whose version is newer than this program's is refused.
class Migrator {
public:
    explicit Migrator(QSqlDatabase db, QString directory = QStringLiteral(":/schema"));

    QList<Migration> available() const;
    int latestVersion() const;
    Result<int> currentVersion() const;   // 0 for an empty database
    Result<int> migrate();               // number of migrations applied
    Status checkCompatible() const;      // fails for a database newer than the program

private:
    QSqlDatabase m_db;
    QString m_dir;
};

} // namespace tovrin
