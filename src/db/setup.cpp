/*
 * Loads a user's settings row from _setup, creating it when missing and writing back repaired
 * values as it reads them. Each statement runs on its own query through db::exec with bound
 * parameters. The first failing step ends the load with that failure.
 */
#include "db/setup.h"
#include "db/query.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

namespace {
Status runUpdate(QSqlDatabase db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    return db::exec(q, sql, params);
}
} // namespace

Result<UserSetup> LoadUserSetup(QSqlDatabase db, const QString &userId)
{
    QSqlQuery q(db);
    if (Status st = db::exec(q, QStringLiteral("SELECT kod, userid, datareclimit, color_main FROM _setup WHERE userid = ? ORDER BY kod LIMIT 1"), {userId});
        !st)
        return Result<UserSetup>(st);
    UserSetup s;
    s.userid = userId;
    // No row: one is inserted with the same values UserSetup already holds as defaults (color 1,
    // limit 50), so only kod needs copying back from RETURNING.
    if (!q.next()) {
        QSqlQuery ins(db);
        if (Status st = db::exec(ins, QStringLiteral("INSERT INTO _setup (userid, color_main, datareclimit) VALUES (?, 1, 50) RETURNING kod"), {userId});
            !st)
            return Result<UserSetup>(st);
        if (!ins.next())
            return Result<UserSetup>(db::failureOf(ins));
        s.kod = ins.value(0).toInt();
        return s;
    }
    s.kod = q.value(0).toInt();
    s.datareclimit = q.value(2).toInt();
    s.colorMain = q.value(3).toInt();
    // Zero counts as unset and is stored as 50, so the next load reads the repaired value without
    // another update.
    if (s.datareclimit == 0) {
        s.datareclimit = 50;
        if (Status st = runUpdate(db, QStringLiteral("UPDATE _setup SET datareclimit = 50 WHERE kod = ?"), {s.kod}); !st)
            return Result<UserSetup>::failure(st.error());
    }
    if (s.colorMain < 1 || s.colorMain > 4) {
        s.colorMain = 1;
        if (Status st = runUpdate(db, QStringLiteral("UPDATE _setup SET color_main = 1 WHERE kod = ?"), {s.kod}); !st)
            return Result<UserSetup>::failure(st.error());
    }
    return s;
}

} // namespace tovrin
