/*
 * Carries out the billing windows' document actions against the szamla table: each reads a
 * document's number and state by its key, builds or prints the document through the invoice print
 * code, and reports to the user through the window hooks. ViewDocument previews one document under
 * a title chosen by whether it has a number. StornoInvoice refuses storno documents and invoices
 * already cancelled, runs the storno dialog, records the storno, then finds the new storno row and
 * prints its copies through PrintInvoiceCopies. Every path takes its print settings from the
 * session's configuration through invoicePrintSettings.
 */
#include "billing/ui/invoiceprintactions.h"
#include "billing/invoicing.h"
#include "billing/invoiceprintrun.h"
#include "billing/storno.h"
#include "billing/ui/billingui.h"
#include "billing/ui/tsztorno_dialogform.h"
#include "core/ui/messages.h"
#include "db/tdmdata.h"
#include "reports/printjob.h"
#include "reports/ui/tpreviewform.h"
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin {

// Read anew on every call from the session's configuration, together with the database part of the
// settings derived from that same configuration.
InvoicePrintSettings invoicePrintSettings(const TDMData &data)
{
    const TMainTable &config = data.session().config;
    return InvoicePrintSettings::fromConfig(config, TDMData::settingsFrom(config).database);
}

void ViewDocument(TDMData &data, QWidget *parent, int szamlaKod)
{
    QSqlQuery q(data.ZConnection());
    q.prepare(QStringLiteral("select szamla_bizonylatszam from szamla where kod = ?"));
    q.addBindValue(szamlaKod);
    // An unknown key or a failed query returns quietly: no preview and no message.
    if (!q.exec() || !q.next())
        return;
    const QString number = q.value(0).toString().trimmed();
    // A blank number or a lone dash counts as unnumbered, e.g. "-" gives numbered false, so the
    // document is previewed without the copy label and under the pre-invoice title.
    const bool numbered = !number.isEmpty() && number != QLatin1String("-");
    const InvoicePrintSettings settings = invoicePrintSettings(data);
    auto r = PrintSzamla(data.ZConnection(), settings, szamlaKod, numbered ? kCopyLabel : QString(),
                         numbered ? kTitleSzamla : kTitleEloszamla, settings.firstBin, settings.printerName,
                         PrintSzamlaMode::Preview);
    // A failed build is shown to the user and no preview opens.
    if (!r) {
        ShowMessage(parent, DialogCaption(), r.error());
        return;
    }
    TPreviewForm preview(&data.session(), parent);
    preview.setWindowTitle(r.value().document.title);
    preview.setDocument(r.value().document);
    // Printed from the preview, the document takes the first copy's tray like a printed invoice.
    preview.setPaperSource(paperSourceCode(settings.firstBin), settings.inputSlots);
    preview.exec();
}

bool PrintInvoiceCopies(TDMData &data, const WindowHooks &hooks, QWidget *parent, const QList<int> &szamlaKods, int copies)
{
    InvoicePrintSettings settings = invoicePrintSettings(data);
    // A count of zero or less keeps the configured count; StornoInvoice passes 0 for exactly that.
    settings.copies = copies > 0 ? copies : settings.copies;
    InvoicePrintRun run(data.ZConnection(), settings);
    // Documents are added in the order given; the first failing key ends the loop and the function
    // without calling finish.
    for (int kod : szamlaKods) {
        if (Status s = run.add(kod); !s) {
            // The message names the document by its number when its info can be read, otherwise by
            // its key, e.g. key 1234 shows as "1234".
            const auto info = data.GetSzamlaInfoByKod(kod);
            HookError(hooks, parent, QStringLiteral("A(z) %1 számú bizonylat nyomtatása nem sikerült: %2")
                                         .arg(info ? info.value().bizonylatszam : QString::number(kod), s.error()));
            return false;
        }
    }
    // finish runs once, after every key was added; its failure is reported without naming a
    // document.
    if (Status s = run.finish(); !s) {
        HookError(hooks, parent, QStringLiteral("A bizonylatok nyomtatása nem sikerült: ") + s.error());
        return false;
    }
    // The run's notes are shown together, one per line, only after a successful run and only when
    // there are any.
    if (const QStringList notes = run.hctNotes().lines(); !notes.isEmpty())
        HookTell(hooks, parent, DialogCaption(), notes.join(QLatin1Char('\n')));
    return true;
}

QString StornoInvoice(TDMData &data, const WindowHooks &hooks, QWidget *parent, int szamlaKod,
                      const std::function<bool(TSztorno_dialogForm &)> &runDialog)
{
    QSqlQuery q(data.ZConnection());
    // coalesce turns null flags into false and a null masodbiz into an empty string, so the checks
    // below see plain values.
    q.prepare(QStringLiteral("select szamla_bizonylatszam, szamla_teljdatum, szamla_fizhatdatum, coalesce(szamla_sztornozo, false),"
                             " coalesce(szamla_sztornozott, false), coalesce(masodbiz, '') from szamla where kod = ?"));
    q.addBindValue(szamlaKod);
    if (!q.exec() || !q.next()) {
        HookTell(hooks, parent, kStornoErrorCaption, kStornoNotDone);
        return {};
    }
    const QString number = q.value(0).toString();
    // Refused before the clerk types a reason: a storno document, an invoice cancelled before.
    if (q.value(3).toBool()) {
        HookTell(hooks, parent, kStornoErrorCaption, stornoOfStornoMessage(number));
        return {};
    }
    if (q.value(4).toBool()) {
        HookTell(hooks, parent, kStornoErrorCaption,
                 kStornoNotDone + QStringLiteral("\nA(z) %1 számú bizonylatot már sztornózták.").arg(number));
        return {};
    }
    TSztorno_dialogForm dialog(parent);
    dialog.prepare(number, q.value(1).toDate(), q.value(2).toDate());
    dialog.documentName = szamlaSorozat(q.value(5).toString()) + QLatin1Char(' ') + number;
    // The dialog's tell and ask go through the same hooks as this function's own messages.
    dialog.tell = [&hooks](QWidget *p, const QString &caption, const QString &text) { HookTell(hooks, p, caption, text); };
    dialog.ask = [&hooks](QWidget *p, const QString &caption, const QString &text) { return HookAsk(hooks, p, caption, text); };
    // Without runDialog the dialog runs modally and only Accepted goes on; anything else ends with
    // the not-done message.
    const bool go = runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
    if (!go) {
        HookTell(hooks, parent, kStornoErrorCaption, kStornoNotDone);
        return {};
    }
    // The request carries the original's number and key with the dates and reason taken from the
    // dialog; the storno is recorded under the session's user.
    const StornoRequest request{number, dialog.teljDatum(), dialog.fizhatDatum(), dialog.reason(), szamlaKod};
    auto r = SztornoSzamla(data.ZConnection(), request, data.session().userId);
    if (!r) {
        // The clerk learns why, not only that it failed.
        HookTell(hooks, parent, kStornoErrorCaption,
                 QStringLiteral("Rögzítési hiba: ") + r.error() + QLatin1Char('\n') + kStornoNotDone);
        return {};
    }
    if (r.value().isEmpty()) {
        // Cancelled from another workstation meanwhile.
        HookTell(hooks, parent, kStornoErrorCaption, kStornoNotDone);
        return {};
    }
    // The new storno row is found by its new number, the number it cancels and the storno flag;
    // when several match, the highest key is taken.
    QSqlQuery k(data.ZConnection());
    k.prepare(QStringLiteral("select kod from szamla where szamla_bizonylatszam = ? and szamla_sztornobizonylat = ?"
                             " and szamla_sztornozo order by kod desc"));
    k.addBindValue(r.value());
    k.addBindValue(number);
    // A failed lookup or print does not change the result: the new number is still returned.
    if (k.exec() && k.next())
        PrintInvoiceCopies(data, hooks, parent, k.value(0).toInt(), 0);
    return r.value();
}

} // namespace tovrin
