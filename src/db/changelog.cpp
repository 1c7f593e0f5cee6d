/*
 * Writes and reads the program's change log. AddLogItem stamps a row with the database's date and
 * time and the session user, and FindLogItem returns the newest matching row. The remaining
 * functions build the filtered list query and read the distinct users and operations. The insert
 * and the lookup use ZConnection_behind(); the list helpers call TDMData without a connection
 * argument.
 */
#include "db/changelog.h"
#include "db/query.h"
#include "db/tdmdata.h"
#include <QSqlQuery>

namespace tovrin {

Status AddLogItem(const TDMData &data, const QString &operation, const QString &description)
{
    // The time comes from GetDateTime, not the local clock; if that call fails, nothing is
    // inserted.
    const auto now = data.GetDateTime();
    if (!now)
        return Status::failure(now.error());
    QSqlQuery q(data.ZConnection_behind());
    // The time is formatted H:mm:ss without a leading hour zero, for example 9:05:07. The
    // operation is cut to kLogOperationLength characters.
    return db::exec(q, QStringLiteral("INSERT INTO _masterlog (datum, ido, felhasznalo, muvelet, leiras) VALUES (?, ?, ?, ?, ?)"),
                    {now.value().date, now.value().time.toString(QStringLiteral("H:mm:ss")), data.session().userId, operation.left(kLogOperationLength),
                     description});
}

Result<int> FindLogItem(const TDMData &data, const QString &operation, const QString &descriptionPart)
{
    // strpos > 0 is a substring test. A null part becomes '', which matches every row, so the
    // newest row of that operation is returned.
    const auto r = data.GetSQLResult(
        QStringLiteral("SELECT kod FROM _masterlog WHERE muvelet = ? AND strpos(coalesce(leiras, ''), coalesce(?, '')) > 0 "
                       "ORDER BY kod DESC LIMIT 1"),
        {operation, descriptionPart}, data.ZConnection_behind());
    if (!r)
        return Result<int>::failure(r.error());
    // An empty result gives -1.
    return r.value().isEmpty() ? -1 : r.value().toInt();
}

SqlStatement LogListStatement(const LogFilter &filter)
{
    SqlStatement s;
    // An empty user or operation filter adds an empty line and binds no parameter, so each
    // placeholder and its value appear together or not at all.
    s.lines << QStringLiteral("select *")
            << QStringLiteral("  from masterlog")
            << QStringLiteral("   WHERE (Leiras LIKE :leiras)")
            << QStringLiteral("   and datum >= :Dat1")
            << QStringLiteral("   and datum <= :Dat2")
            << (filter.user.isEmpty() ? QString() : QStringLiteral("     and Felhasznalo = :felhasznalo"))
            << (filter.operation.isEmpty() ? QString() : QStringLiteral("     and Muvelet = :muvelet"));
    // The part is wrapped in %, so an empty part matches every non-null description.
    s.params.insert(QStringLiteral("leiras"), QStringLiteral("%") + filter.descriptionPart + QStringLiteral("%"));
    s.params.insert(QStringLiteral("Dat1"), filter.from);
    s.params.insert(QStringLiteral("Dat2"), filter.to);
    if (!filter.user.isEmpty())
        s.params.insert(QStringLiteral("felhasznalo"), filter.user);
    if (!filter.operation.isEmpty())
        s.params.insert(QStringLiteral("muvelet"), filter.operation);
    return s;
}

Result<QStringList> LogUsers(const TDMData &data)
{
    return data.GetSQLResultList(QStringLiteral("select Felhasznalo\n  from masterlog\n  group by Felhasznalo\n  order by Felhasznalo"));
}

Result<QStringList> LogOperations(const TDMData &data)
{
    return data.GetSQLResultList(QStringLiteral("select Muvelet\n  from masterlog\n  group by Muvelet\n  order by Muvelet"));
}

Status ClearLog(const TDMData &data)
{
    return data.ExecSQL(QStringLiteral("DELETE FROM masterlog;"));
}

} // namespace tovrin
