// explain: how a pre-invoice's figures were computed, item by item and for the header.
#include "billing/explanation.h"
#include "cli/clicontext.h"
#include "cli/commands.h"
#include <QCommandLineParser>

namespace tovrin::cli {

// Needs a positive --document key. It loads the explanation once, prints the header lines, then
// prints one block per entry of why.items.
int runExplain(CliContext &ctx, const QStringList &args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Egy előszámla összegeinek levezetése.\n"
                                               "Explains how a pre-invoice's figures were computed."));
    p.addHelpOption();
    p.addOption({QStringLiteral("document"), QStringLiteral("a bizonylat kódja (szamla.kod) / the document's key"), QStringLiteral("KOD")});
    p.process(args);
    bool ok = false;
    const int kod = p.value(QStringLiteral("document")).toInt(&ok);
    // A missing --document lands here too, because toInt on an empty value clears ok.
    if (!ok || kod <= 0)
        return ctx.fail(QStringLiteral("--document kell (a bizonylat kódja) / --document is required (the document's key)"));
    if (!ctx.loadConfig() || !ctx.connect())
        return 1;
    auto r = explainDocument(ctx.data().ZConnection(), kod);
    if (!r)
        return ctx.fail(r.error());
    QTextStream &o = ctx.out();
    o << "Bizonylat / document " << kod << ":" << Qt::endl;
    for (const QString &line : explainHeader(r.value()))
        o << "  " << line << Qt::endl;
    // Each item block starts with an empty line. explainItem gets the whole explanation as well as
    // the item.
    for (const ItemExplanation &e : r.value().why.items) {
        o << Qt::endl;
        for (const QString &line : explainItem(r.value(), e))
            o << "  " << line << Qt::endl;
    }
    return 0;
}

} // namespace tovrin::cli
