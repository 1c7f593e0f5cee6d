#pragma once
// Credentials of the online invoice service are kept sealed: encrypted to the public key of
// the reporting process (libsodium sealed box), so the program can store them but neither
// it nor anybody reading the database can read them back.
#include "core/result.h"
#include <QString>

namespace tovrin {

// "$sealed1$" + base64 of the sealed box.
Result<QString> SealSecret(const QString &plain, const QString &publicKeyBase64);
bool IsSealedSecret(const QString &stored);

// For the reporting side and the tests: opens a sealed value with the key pair.
Result<QString> OpenSealedSecret(const QString &stored, const QString &publicKeyBase64, const QString &secretKeyBase64);

} // namespace tovrin
