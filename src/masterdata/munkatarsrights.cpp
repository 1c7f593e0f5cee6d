/*
 * Reads, writes and parses the three user-list rights held in a user's _setup row, each an integer
 * flag where 1 means granted. Reading and storing both use the user's lowest-kod row, so they
 * agree on which row holds the settings.
 */
#include "masterdata/munkatarsrights.h"
#include "db/query.h"
#include <QSqlQuery>
#include <QVariant>

namespace tovrin {

Result<MunkatarsRights> ReadMunkatarsRights(QSqlDatabase db, const QString &userId)
{
    QSqlQuery q(db);
    if (Status s = db::exec(q, QStringLiteral("select torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d"
                                              " from _setup where userid = ? order by kod limit 1"),
                            {userId});
        !s)
        return Result<MunkatarsRights>(s);
    MunkatarsRights r;
    // No row leaves all three rights false, and any stored value other than 1 also counts as not
    // granted.
    if (q.next()) {
        r.insert = q.value(0).toInt() == 1;
        r.edit = q.value(1).toInt() == 1;
        r.remove = q.value(2).toInt() == 1;
    }
    return r;
}

Status StoreMunkatarsRights(QSqlDatabase db, const QString &userId, const MunkatarsRights &rights)
{
    // The user's first _setup row holds the settings (a login reads that one); a user who
    // never logged in gets the row a first login would make.
    QSqlQuery q(db);
    // The bools bind as 0 or 1. The update list takes them before userId and the insert list after
    // it, matching the placeholder order. The insert runs only when the update touched no row.
    const int i = rights.insert, e = rights.edit, d = rights.remove;
    return db::exec(q,
                    QStringLiteral(
                        "with upd as (update _setup set torzs_jog_munkatars_i = ?, torzs_jog_munkatars_e = ?, torzs_jog_munkatars_d = ?"
                        "              where kod = (select kod from _setup where userid = ? order by kod limit 1) returning kod)"
                        " insert into _setup (userid, color_main, torzs_jog_munkatars_i, torzs_jog_munkatars_e, torzs_jog_munkatars_d)"
                        " select ?, 1, ?, ?, ? where not exists (select 1 from upd)"),
                    {i, e, d, userId, userId, i, e, d});
}

Result<MunkatarsRights> ParseMunkatarsRights(const QString &text)
{
    MunkatarsRights r;
    // Parts are trimmed and lower-cased, so "I, e" grants insert and edit and a repeated letter is
    // harmless; the first unknown part fails the whole parse.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed().toLower();
        if (p == QLatin1String("i"))
            r.insert = true;
        else if (p == QLatin1String("e"))
            r.edit = true;
        else if (p == QLatin1String("d"))
            r.remove = true;
        else
            return Result<MunkatarsRights>::failure(
                QStringLiteral("Ismeretlen jog: \"%1\" (i, e, d adható) / unknown right (i, e, d allowed)").arg(part.trimmed()));
    }
    return r;
}

} // namespace tovrin
