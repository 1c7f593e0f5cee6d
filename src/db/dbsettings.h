#pragma once
#include <QString>

namespace tovrin {

// Where a connection goes. The password is optional: when empty, libpq's own sources
// (the password file, PGPASSFILE, PGPASSWORD) supply it.
struct DbSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
};

} // namespace tovrin
