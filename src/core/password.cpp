/*
 * Makes and checks Argon2id password hash strings with libsodium; VerifyPassword also accepts a
 * stored plain-text value, and each libsodium call is preceded by an initialisation check.
 */
#include "core/password.h"
#include <sodium.h>

namespace tovrin {

namespace {
// sodium_init gives 0 on the first success and 1 when already initialised, so both count as ready.
bool sodiumReady() { return sodium_init() >= 0; }
}

Result<QString> HashPassword(const QString &password)
{
    if (!sodiumReady())
        return Result<QString>::failure(QStringLiteral("A titkosító könyvtár nem indult el."));
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return Result<QString>::failure(QStringLiteral("Kevés a memória a jelszó titkosításához."));
    // The output is ASCII, so Latin-1 decoding keeps it byte for byte.
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool VerifyPassword(const QString &stored, const QString &password)
{
    // An empty stored value never matches, not even an empty password.
    if (!IsPasswordHash(stored))
        return !stored.isEmpty() && stored == password;
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

} // namespace tovrin
