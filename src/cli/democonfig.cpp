#include "cli/democonfig.h"
#include "cli/clicontext.h"
#include "core/inifile.h"
#include "db/demo/demodata.h"

namespace tovrin::cli {

Result<bool> NameDemoSecondDocumentKind(CliContext &ctx, const DemoCounts &counts)
{
    if (counts.masodbizSzerzodes == 0 || !ctx.session().config.MasodBiz.trimmed().isEmpty())
        return false;
    // Only this key changes; the rest of the file stays as it is.
    auto ini = IniFile::load(ctx.iniPath());
    if (!ini)
        return Result<bool>(ini.status());
    const QString name = QString::fromUtf8(kDemoSecondDocumentName);
    ini.value().setValue(QStringLiteral("Invoice"), QStringLiteral("MasodBiz"), name);
    if (Status s = ini.value().save(ctx.iniPath()); !s)
        return Result<bool>(s);
    ctx.session().config.MasodBiz = name;
    return true;
}

} // namespace tovrin::cli
