#pragma once
// Users' passwords are kept as Argon2id hash strings (libsodium's crypto_pwhash_str format,
// "$argon2id$..."), never in clear.
#include "core/result.h"
#include <QString>

namespace tovrin {

// A new hash of the password (interactive limits: fast enough for a login).
Result<QString> HashPassword(const QString &password);

// True when stored is a hash this module made.
bool IsPasswordHash(const QString &stored);

// Checks a typed password against the stored value. A stored value that is not a hash (a
// row from an older database) is compared as plain text; the caller then re-stores it hashed.
bool VerifyPassword(const QString &stored, const QString &password);

} // namespace tovrin
