/*
 * Reads and writes the [Tovrin] section through one table that maps each key name to a
 * TovrinSettings member pointer, so both directions walk the same keys and a new key needs only a
 * new table row. Reading trims every value and falls back to empty settings when the file cannot
 * be loaded; writing starts from the existing file, sets these keys and saves.
 */
#include "app/appsettings.h"
#include "core/inifile.h"
#include "core/maintable.h"

namespace tovrin {

namespace {
struct Key { const char *name; QString TovrinSettings::*field; };
const Key kKeys[] = {
    {"UpdateUrl", &TovrinSettings::updateUrl},
    {"UpdateSignatureUrl", &TovrinSettings::updateSignatureUrl},
    {"UpdatePublicKey", &TovrinSettings::updatePublicKey},
    {"RemoteHelpCommand", &TovrinSettings::remoteHelpCommand},
    {"RemoteHelpUrl", &TovrinSettings::remoteHelpUrl},
    {"RemoteHelpSignatureUrl", &TovrinSettings::remoteHelpSignatureUrl},
    {"DefaultSubmitterCode", &TovrinSettings::defaultSubmitterCode},
    {"NavCredentialKey", &TovrinSettings::navCredentialKey},
};
} // namespace

QString TovrinSettings::effectiveUpdateSignatureUrl() const
{
    // An explicit signature URL wins; with no download URL either, the empty value is returned
    // rather than a bare ".sig". For example a download "a/tool.exe" with no signature URL gives
    // "a/tool.exe.sig".
    if (!updateSignatureUrl.isEmpty() || updateUrl.isEmpty())
        return updateSignatureUrl;
    return updateUrl + QStringLiteral(".sig");
}

QString TovrinSettings::effectiveRemoteHelpSignatureUrl() const
{
    if (!remoteHelpSignatureUrl.isEmpty() || remoteHelpUrl.isEmpty())
        return remoteHelpSignatureUrl;
    return remoteHelpUrl + QStringLiteral(".sig");
}

TovrinSettings ReadTovrinSettings(const QString &programDir)
{
    TovrinSettings s;
    const auto ini = IniFile::load(iniFilePath(programDir));
    // An unreadable or missing file gives settings with every field empty.
    if (!ini)
        return s;
    for (const Key &k : kKeys)
        s.*k.field = ini.value().value(kTovrinSection, QString::fromLatin1(k.name)).trimmed();
    return s;
}

Status WriteTovrinSettings(const TovrinSettings &settings, const QString &programDir)
{
    const QString path = iniFilePath(programDir);
    auto loaded = IniFile::load(path);
    // When the file cannot be loaded, writing starts from an empty IniFile.
    IniFile ini = loaded ? loaded.value() : IniFile();
    for (const Key &k : kKeys)
        ini.setValue(kTovrinSection, QString::fromLatin1(k.name), settings.*k.field);
    return ini.save(path);
}

} // namespace tovrin
