#pragma once
// The program's own settings in kesk_szamla.ini, section [Tovrin]: where updates and the
// remote-help tool come from, the keys that vouch for them, and company defaults. The
// configuration record writes its own sections key by key, so this section stays.
#include "core/result.h"
#include <QString>

namespace tovrin {

struct TovrinSettings {
    QString updateUrl;               // UpdateUrl: the updater program (https)
    QString updateSignatureUrl;      // UpdateSignatureUrl: its detached signature; default UpdateUrl + ".sig"
    QString updatePublicKey;         // UpdatePublicKey: Ed25519 public key (base64) that signs downloads
    QString remoteHelpCommand;       // RemoteHelpCommand: the installed remote-support tool
    QString remoteHelpUrl;           // RemoteHelpUrl: where to download it when it is not installed (https)
    QString remoteHelpSignatureUrl;  // RemoteHelpSignatureUrl: default RemoteHelpUrl + ".sig"
    QString defaultSubmitterCode;    // DefaultSubmitterCode: the company's bank submitter code (12 characters)
    QString navCredentialKey;        // NavCredentialKey: public key (base64) that seals the online-invoice credentials

    QString effectiveUpdateSignatureUrl() const;
    QString effectiveRemoteHelpSignatureUrl() const;
};

inline const QString kTovrinSection = QStringLiteral("Tovrin");

// Reads the section from programDir + "kesk_szamla.ini"; missing keys are empty.
TovrinSettings ReadTovrinSettings(const QString &programDir);
// Writes the section, leaving the rest of the file as it is.
Status WriteTovrinSettings(const TovrinSettings &settings, const QString &programDir);

} // namespace tovrin
