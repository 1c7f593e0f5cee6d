#pragma once
// The per-user settings row (_setup), created at the user's first login.
#include "core/result.h"
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct UserSetup {
    int kod = 0;
    QString userid;
    int datareclimit = 50;
    int colorMain = 1;
};

// Reads the user's row; creates it (color_main 1) when the user has none; stores 1 in a
// color_main outside 1..4 and 50 in a datareclimit of 0.
Result<UserSetup> LoadUserSetup(QSqlDatabase db, const QString &userId);

} // namespace tovrin
