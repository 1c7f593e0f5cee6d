/*
 * Looks up a user row by login name and builds the login check and the password change on it.
 * GetUserInfo returns the first matching row by kod. SetUserPassword, CheckLogin and
 * ChangePassword each look the row up again and compare munkat_userid with the given name exactly,
 * so a row the query matched with other letter case is refused. Passwords are checked with
 * VerifyPassword and stored through HashPassword. CheckLogin re-stores any stored password that
 * IsPasswordHash does not recognise.
 */
#include "app/users.h"
#include "db/query.h"
#include "core/password.h"
#include <QSqlQuery>

namespace tovrin {

Result<TUserInfo> GetUserInfo(QSqlDatabase db, const QString &userId)
{
    QSqlQuery q(db);
    if (Status s = db::exec(q,
                            QStringLiteral("select kod, munkat_kod, munkat_superuser, munkat_userid, munkat_passwd, munkat_nev\n"
                                           "   from munkat\n"
                                           "   where munkat_userid = ?\n"
                                           "   order by kod limit 1"),
                            {userId});
        !s)
        return Result<TUserInfo>(s);
    TUserInfo u;
    // Having no row is not an error: found stays false for the caller to test, and munkat_kod goes
    // from its default of -1 to 0.
    if (!q.next()) {
        u.munkat_kod = 0;
        return u;
    }
    u.found = true;
    u.kod = q.value(0).toInt();
    u.munkat_kod = q.value(1).toInt();
    u.munkat_superuser = q.value(2).toInt();
    u.munkat_userid = q.value(3).toString();
    u.munkat_passwd = q.value(4).toString();
    u.munkat_nev = q.value(5).toString();
    // Keeping a NULL column 4 apart from an empty one lets CheckLogin accept an empty clear-text
    // password but refuse a NULL.
    u.passwdNull = q.isNull(4);
    return u;
}

Result<bool> SetUserPassword(QSqlDatabase db, const QString &userId, const QString &newPassword)
{
    const auto u = GetUserInfo(db, userId);
    if (!u)
        return Result<bool>::failure(u.error());
    // A missing or differently cased row gives false rather than a failure, so callers can tell
    // "no such user" from a database error.
    if (!u.value().found || u.value().munkat_userid != userId)
        return false;
    const auto hash = HashPassword(newPassword);
    if (!hash)
        return Result<bool>::failure(hash.error());
    QSqlQuery q(db);
    if (Status s = db::exec(q, QStringLiteral("UPDATE munkat SET munkat_passwd = ? WHERE kod = ?"), {hash.value(), u.value().kod}); !s)
        return Result<bool>(s);
    // The update is by kod, so any row count other than one is reported as false.
    return q.numRowsAffected() == 1;
}

LoginCheck CheckLogin(QSqlDatabase db, const QString &name, const QString &password)
{
    LoginCheck r;
    const auto u = GetUserInfo(db, name);
    if (!u) {
        r.message = u.error();
        return r;
    }
    const TUserInfo &user = u.value();
    // A row of an older database whose clear-text password is empty logs in with an empty
    // password, like any clear-text row with its own, and is then stored hashed. A row that
    // never had a password (NULL) does not log in.
    const bool emptyClearText = !user.passwdNull && user.munkat_passwd.isEmpty() && password.isEmpty();
    if (name.isEmpty() || !user.found || user.munkat_userid != name
        || !(emptyClearText || VerifyPassword(user.munkat_passwd, password))) {
        r.message = kLoginRefused;
        return r;
    }
    r.ok = true;
    r.user = user;
    // A failed re-store does not undo the login; it only leaves rehashed false.
    if (!IsPasswordHash(user.munkat_passwd)) {
        const auto stored = SetUserPassword(db, name, password);
        r.rehashed = stored.ok() && stored.value();
    }
    return r;
}

PasswordChange ChangePassword(QSqlDatabase db, const QString &shownId, const QString &current,
                              const QString &newPassword, const QString &newPasswordAgain)
{
    PasswordChange r;
    const auto u = GetUserInfo(db, shownId);
    // A database error is reported here as a wrong current password, with no message of its own.
    if (!u || !u.value().found || u.value().munkat_userid != shownId
        || !VerifyPassword(u.value().munkat_passwd, current)) {
        r.outcome = PasswordChange::WrongCurrent;
        r.message = QStringLiteral("Hibásan megadott jelenlegi jelszó!");
        return r;
    }
    if (newPassword != newPasswordAgain) {
        r.outcome = PasswordChange::Mismatch;
        r.message = QStringLiteral("A két mezőben megadott új jelszó nem egyezik meg egymással!");
        return r;
    }
    const auto stored = SetUserPassword(db, shownId, newPassword);
    if (stored.ok() && stored.value()) {
        r.outcome = PasswordChange::Stored;
        r.message = QStringLiteral("A jelszó módosítás megtörtént.");
    } else {
        r.outcome = PasswordChange::StoreFailed;
        r.message = QStringLiteral("A jelszó módosítási hiba!");
    }
    return r;
}

} // namespace tovrin
