/*
 * Verifies Ed25519 detached signatures with libsodium, writes verified programs to disk, and
 * downloads only over https. InstallSignedProgram calls VerifyDetachedSignature first and writes
 * nothing unless it succeeds. Downloader::get blocks in a local event loop while still emitting
 * progress. It rejects any reply whose final address, after redirects, is not https.
 */
#include "app/signedupdate.h"
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <sodium.h>

namespace tovrin {

Status VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature, const QString &publicKeyBase64)
{
    if (sodium_init() < 0)
        return Status::failure(QStringLiteral("A titkosító könyvtár nem indult el."));
    const QByteArray key = QByteArray::fromBase64(publicKeyBase64.trimmed().toLatin1());
    // An empty key text is refused outright; any other text must decode to exactly
    // crypto_sign_PUBLICKEYBYTES.
    if (publicKeyBase64.trimmed().isEmpty() || size_t(key.size()) != crypto_sign_PUBLICKEYBYTES)
        return Status::failure(QStringLiteral("Nincs beállítva érvényes ellenőrző kulcs (kesk_szamla.ini [Tovrin] UpdatePublicKey)."));
    QByteArray sig = signature;
    // A signature of exactly crypto_sign_BYTES is taken as raw bytes. Any other length, such as
    // base64 text ending in a newline, is trimmed and decoded instead.
    if (size_t(sig.size()) != crypto_sign_BYTES)
        sig = QByteArray::fromBase64(signature.trimmed());
    if (size_t(sig.size()) != crypto_sign_BYTES)
        return Status::failure(QStringLiteral("A letöltött program aláírása hiányzik vagy olvashatatlan."));
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                    reinterpret_cast<const unsigned char *>(data.constData()),
                                    static_cast<unsigned long long>(data.size()),
                                    reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return Status::failure(QStringLiteral("A letöltött program aláírása nem egyezik: a fájl sérült vagy nem a készítőtől származik."));
    return Status::success();
}

Status InstallSignedProgram(const QByteArray &data, const QByteArray &signature, const QString &publicKeyBase64,
                            const QString &target)
{
    const Status verified = VerifyDetachedSignature(data, signature, publicKeyBase64);
    if (!verified) {
        // Whatever was already at target is removed too, so no earlier file is left there to be
        // started.
        QFile::remove(target);
        return verified;
    }
    // Removing first makes open create a new file instead of truncating an old one with other
    // permissions.
    QFile::remove(target);
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly)) {
        return Status::failure(QStringLiteral("A letöltött program nem menthető: ") + f.errorString());
    }
    // Read, write and execute for the owner only.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (f.write(data) != data.size()) {
        const QString err = f.errorString();
        f.close();
        // A short write leaves no partial program behind.
        QFile::remove(target);
        return Status::failure(QStringLiteral("A letöltött program nem menthető: ") + err);
    }
    f.close();
    return Status::success();
}

bool IsAllowedDownloadUrl(const QUrl &url)
{
    // The scheme is compared case-insensitively, and a URL without a host is refused.
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

Downloader::Downloader(QObject *parent) : QObject(parent), m_net(new QNetworkAccessManager(this))
{
    // Redirects are followed except from https to http; get also sets this on each request.
    m_net->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

Result<QByteArray> Downloader::get(const QUrl &url)
{
    if (!IsAllowedDownloadUrl(url))
        return Result<QByteArray>::failure(QStringLiteral("Csak https címről lehet letölteni: ") + url.toString());
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setRawHeader("User-Agent", "Tovrin");
    req.setRawHeader("Cache-Control", "no-cache");
    QNetworkReply *reply = m_net->get(req);
    connect(reply, &QNetworkReply::downloadProgress, this, &Downloader::progress);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Blocks the caller until the reply finishes. Events, including progress and user input, are
    // still processed meanwhile.
    loop.exec();
    const QByteArray body = reply->readAll();
    // The final address is checked again, so a redirect that ends off https fails even without a
    // network error.
    const bool ok = reply->error() == QNetworkReply::NoError && reply->url().scheme() == QLatin1String("https");
    // The error text is read before deleteLater releases the reply.
    const QString err = reply->errorString();
    reply->deleteLater();
    if (!ok)
        return Result<QByteArray>::failure(err);
    return body;
}

} // namespace tovrin
