#pragma once
// Programs downloaded by the update and the remote help run only when the detached Ed25519
// signature of their bytes verifies against the public key in the settings; anything else
// is deleted. Downloads go over HTTPS only.
#include "core/result.h"
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace tovrin {

// Checks a detached signature (64 raw bytes, or their base64 text) of data against an
// Ed25519 public key given as base64. The failure says why, for the user.
Status VerifyDetachedSignature(const QByteArray &data, const QByteArray &signature, const QString &publicKeyBase64);

// Verifies data and, when it is sound, writes it to target as an executable file (owner
// only). When it is not, an earlier file at target is deleted and the failure says why.
Status InstallSignedProgram(const QByteArray &data, const QByteArray &signature, const QString &publicKeyBase64,
                            const QString &target);

// Whether a download address is allowed: an https URL with a host.
bool IsAllowedDownloadUrl(const QUrl &url);

// HTTP GET into memory, following redirects that stay on HTTPS; the events keep flowing
// while it runs so a progress display repaints.
class Downloader : public QObject {
    Q_OBJECT
public:
    explicit Downloader(QObject *parent = nullptr);
    Result<QByteArray> get(const QUrl &url);

signals:
    void progress(qint64 received, qint64 total);

private:
    QNetworkAccessManager *m_net;
};

} // namespace tovrin
