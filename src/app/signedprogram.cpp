/*
 * Runs the download, verify and start sequence for a signed program. Both addresses must be https
 * before anything is fetched. The program is fetched before its signature, and any failure returns
 * at once with the stage it reached. InstallSignedProgram writes the file only after the signature
 * checks out, and the written target is then started detached.
 */
#include "app/signedprogram.h"
#include "app/signedupdate.h"
#include "core/processrunner.h"

namespace tovrin {

SignedProgramOutcome FetchVerifyAndStart(const SignedProgramRequest &request, const FetchFunction &fetch)
{
    using O = SignedProgramOutcome;
    // Both addresses are checked before either download, so a bad signature address costs no
    // program download.
    if (!IsAllowedDownloadUrl(request.program) || !IsAllowedDownloadUrl(request.signature))
        return {O::AddressRefused, QStringLiteral("A letöltés címe nincs beállítva vagy nem biztonságos (https) cím.")};
    const Result<QByteArray> program = fetch(request.program);
    if (!program)
        return {O::DownloadFailed, program.error()};
    const Result<QByteArray> signature = fetch(request.signature);
    if (!signature)
        return {O::DownloadFailed, signature.error()};
    // A program whose signature does not verify is deleted, never started.
    if (Status s = InstallSignedProgram(program.value(), signature.value(), request.publicKey, request.target); !s)
        return {O::NotVerified, s.error()};
    // Started with no arguments, in request.workingDir.
    ProcessSpec launch;
    launch.program = request.target;
    launch.workingDir = request.workingDir;
    if (!StartDetached(launch))
        return {O::StartFailed, QStringLiteral("A program nem indítható: ") + request.target};
    // The default outcome is Started with an empty error.
    return {};
}

} // namespace tovrin
