#pragma once
// Users (munkat): login check, password change. Passwords are kept as Argon2id hashes; a
// row of an older database that still holds its password in clear is accepted once and
// re-stored hashed at that login.
#include "core/result.h"
#include <QSqlDatabase>
#include <QString>

namespace tovrin {

struct TUserInfo {
    int munkat_kod = -1;
    int munkat_superuser = 0;
    QString munkat_userid;
    QString munkat_passwd;   // the stored form (a hash)
    QString munkat_nev;
    int kod = 0;
    bool found = false;
    bool passwdNull = false;  // no password was ever stored (as opposed to an empty one)
};

// The user row of a login name; with no such row the texts are empty and the numbers 0.
Result<TUserInfo> GetUserInfo(QSqlDatabase db, const QString &userId);

// Stores a new password (hashed) for the row whose login name equals userId; false when
// there is no such row.
Result<bool> SetUserPassword(QSqlDatabase db, const QString &userId, const QString &newPassword);

struct LoginCheck {
    bool ok = false;
    QString message;       // the refusal or the database error
    TUserInfo user;
    bool rehashed = false; // a clear-text password was replaced by its hash
};

inline const QString kLoginRefused = QStringLiteral("Hibás név vagy jelszó!");

// The login rule: a row with exactly this login name (letter case counts) whose password
// matches. An empty name never logs in.
LoginCheck CheckLogin(QSqlDatabase db, const QString &name, const QString &password);

// Password change of the logged-in user.
struct PasswordChange {
    enum Outcome { WrongCurrent, Mismatch, Stored, StoreFailed };
    Outcome outcome = StoreFailed;
    QString message;
};
PasswordChange ChangePassword(QSqlDatabase db, const QString &shownId, const QString &current,
                              const QString &newPassword, const QString &newPasswordAgain);

} // namespace tovrin
