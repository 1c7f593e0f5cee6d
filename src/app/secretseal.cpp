/*
 * Seals secrets with a libsodium sealed box and opens them again. SealSecret needs only the public
 * key and stores the prefix plus base64. OpenSealedSecret reverses this and needs both keys. Keys
 * arrive as base64 text and must decode to the exact libsodium sizes.
 */
#include "app/secretseal.h"
#include <QByteArray>
#include <sodium.h>

namespace tovrin {

namespace {
// Marks a stored value as sealed; IsSealedSecret tests only this prefix, and the rest is base64 of
// the box.
const QString kPrefix = QStringLiteral("$sealed1$");

// Trims and decodes base64; any length other than size fails, with what as the message.
Result<QByteArray> decodeKey(const QString &base64, size_t size, const QString &what)
{
    const QByteArray key = QByteArray::fromBase64(base64.trimmed().toLatin1());
    if (size_t(key.size()) != size)
        return Result<QByteArray>::failure(what);
    return key;
}
} // namespace

bool IsSealedSecret(const QString &stored) { return stored.startsWith(kPrefix); }

Result<QString> SealSecret(const QString &plain, const QString &publicKeyBase64)
{
    // libsodium must be initialised before any other call; a negative result means it cannot be
    // used.
    if (sodium_init() < 0)
        return Result<QString>::failure(QStringLiteral("A titkosító könyvtár nem indult el."));
    const auto pk = decodeKey(publicKeyBase64, crypto_box_PUBLICKEYBYTES,
                              QStringLiteral("A NAV hozzáférési adatok titkosító kulcsa nincs beállítva vagy hibás "
                                             "(kesk_szamla.ini [Tovrin] NavCredentialKey)."));
    if (!pk)
        return Result<QString>::failure(pk.error());
    const QByteArray msg = plain.toUtf8();
    // A sealed box is the message plus crypto_box_SEALBYTES, which hold the one-time public key
    // and the authentication tag.
    QByteArray sealed(int(msg.size() + crypto_box_SEALBYTES), '\0');
    if (crypto_box_seal(reinterpret_cast<unsigned char *>(sealed.data()), reinterpret_cast<const unsigned char *>(msg.constData()),
                        static_cast<unsigned long long>(msg.size()), reinterpret_cast<const unsigned char *>(pk.value().constData())) != 0)
        return Result<QString>::failure(QStringLiteral("A titkosítás nem sikerült."));
    // Each seal uses a fresh one-time key, so the same plaintext gives a different stored value
    // every time.
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

Result<QString> OpenSealedSecret(const QString &stored, const QString &publicKeyBase64, const QString &secretKeyBase64)
{
    // Unprefixed values are refused before the keys are even decoded.
    if (!IsSealedSecret(stored) || sodium_init() < 0)
        return Result<QString>::failure(QStringLiteral("Nem titkosított érték."));
    const auto pk = decodeKey(publicKeyBase64, crypto_box_PUBLICKEYBYTES, QStringLiteral("Hibás kulcs."));
    const auto sk = decodeKey(secretKeyBase64, crypto_box_SECRETKEYBYTES, QStringLiteral("Hibás kulcs."));
    if (!pk || !sk)
        return Result<QString>::failure(QStringLiteral("Hibás kulcs."));
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Shorter input cannot be a box, and is rejected before the plaintext size below would go
    // negative.
    if (size_t(sealed.size()) < crypto_box_SEALBYTES)
        return Result<QString>::failure(QStringLiteral("Sérült érték."));
    QByteArray plain(int(sealed.size() - crypto_box_SEALBYTES), '\0');
    // This fails when the box was altered or sealed to a different key; both cases are reported as
    // a damaged value.
    if (crypto_box_seal_open(reinterpret_cast<unsigned char *>(plain.data()), reinterpret_cast<const unsigned char *>(sealed.constData()),
                             static_cast<unsigned long long>(sealed.size()), reinterpret_cast<const unsigned char *>(pk.value().constData()),
                             reinterpret_cast<const unsigned char *>(sk.value().constData())) != 0)
        return Result<QString>::failure(QStringLiteral("Sérült érték."));
    return QString::fromUtf8(plain);
}

} // namespace tovrin
