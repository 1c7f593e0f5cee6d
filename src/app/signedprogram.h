#pragma once
// The program update and the remote help share one road: download a program and its
// detached signature over HTTPS, install it only when the signature verifies, start it
// (it outlives this program). Each caller words the outcome for the user.
#include "core/result.h"
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

namespace tovrin {

struct SignedProgramRequest {
    QUrl program;
    QUrl signature;
    QString publicKey;   // Ed25519, base64
    QString target;      // where the program is written
    QString workingDir;  // its folder when started
};

struct SignedProgramOutcome {
    enum Stage { Started, AddressRefused, DownloadFailed, NotVerified, StartFailed };
    Stage stage = Started;
    QString error;       // why, for the user (empty when started)
    bool ok() const { return stage == Started; }
};

// How an address is fetched: the download window with its progress, or a plain Downloader.
using FetchFunction = std::function<Result<QByteArray>(const QUrl &)>;

SignedProgramOutcome FetchVerifyAndStart(const SignedProgramRequest &request, const FetchFunction &fetch);

} // namespace tovrin
