/*
 * Builds the table of tovrin-cli's subcommands. Each entry pairs the words a user types with a
 * Hungarian and an English summary and the function that runs it. Names may span two words, such
 * as 'db migrate' or 'payments add'. The summaries repeat each command's options in parentheses,
 * so renaming an option in its cmd_ file means updating the text here too. A new subcommand needs
 * its run function declared in commands.h and exactly one entry in this list.
 */
#include "cli/commands.h"

namespace tovrin::cli {

// A fresh list is built on each call and returned by value. Entries keep the order written here,
// with the database and user commands first.
QList<CliCommand> allCommands()
{
    // Each brace gives the name, the Hungarian summary, the English summary and the run function,
    // in the order of CliCommand's fields. A function with parameters other than CliContext& and
    // const QStringList& would not convert to the run member.
    return {
        {QStringLiteral("db migrate"), QStringLiteral("az adatbázis szerkezetének frissítése"),
         QStringLiteral("bring the database schema up to date"), runDbMigrate},
        {QStringLiteral("db demo"), QStringLiteral("bemutató adatok betöltése (--contracts N, --seed S)"),
         QStringLiteral("load the demo dataset (--contracts N, --seed S)"), runDbDemo},
        {QStringLiteral("user add"), QStringLiteral("felhasználó felvétele vagy jelszavának beállítása"),
         QStringLiteral("add a user or set a user's password"), runUserAdd},
        {QStringLiteral("user set"), QStringLiteral("felhasználó munkatárs-jogainak beállítása (--rights i,e,d)"),
         QStringLiteral("set a user's rights over users (--rights i,e,d)"), runUserSet},
        {QStringLiteral("config show"), QStringLiteral("a konfiguráció kiírása (jelszó nélkül)"),
         QStringLiteral("print the configuration (without the password)"), runConfigShow},
        {QStringLiteral("demo"), QStringLiteral("a program bemutatása képernyő nélkül"),
         QStringLiteral("headless demonstration of the program"), runDemo},
        {QStringLiteral("generate"), QStringLiteral("előszámla készítés (--frequency KÓD --period CÍMKE)"),
         QStringLiteral("generate pre-invoices (--frequency CODE --period LABEL)"), runGenerate},
        {QStringLiteral("invoice"), QStringLiteral("előszámlák számlázása (--from DÁTUM --to DÁTUM)"),
         QStringLiteral("number the pre-invoices of a date range (--from DATE --to DATE)"), runInvoice},
        {QStringLiteral("explain"), QStringLiteral("egy előszámla összegeinek levezetése (--document KÓD)"),
         QStringLiteral("explain how a pre-invoice's figures were computed (--document KOD)"), runExplain},
        {QStringLiteral("audit-export"), QStringLiteral("NAV ellenőrzési adatszolgáltatás XML (FÁJL --from D --to D | --numbers ELSŐ UTOLSÓ)"),
         QStringLiteral("tax-authority audit XML (FILE --from D --to D | --numbers FIRST LAST)"), runAuditExport},
        {QStringLiteral("nav-log"), QStringLiteral("NAV kommunikációs napló (--from D --to D, --status all|failed|done|pending, --format csv)"),
         QStringLiteral("online-invoice communication log (--from D --to D, --status all|failed|done|pending, --format csv)"), runNavLog},
        {QStringLiteral("print"), QStringLiteral("számlák eredeti példányainak nyomtatása (--from D --to D [--numbers A B] [--copies N] [--printer NÉV])"),
         QStringLiteral("print the invoices' original copies (--from D --to D [--numbers A B] [--copies N] [--printer NAME])"), runPrint},
        {QStringLiteral("archive-pdf"), QStringLiteral("számlák archiválása PDF/A fájlokba ([--folder MAPPA])"),
         QStringLiteral("archive the invoices as PDF/A files ([--folder DIR])"), runArchivePdf},
        {QStringLiteral("storno"), QStringLiteral("számla sztornózása (SZÁM --reason SZÖVEG [--performance-date D] [--due-date D])"),
         QStringLiteral("cancel an invoice by storno (NUMBER --reason TEXT [--performance-date D] [--due-date D])"), runStorno},
        {QStringLiteral("cheques export"), QStringLiteral("csekk nyomdai feladás (FÁJL --from D --to D [--by-performance-date] [--payment-method KÓD])"),
         QStringLiteral("cheque submission for the print shop (FILE --from D --to D [--by-performance-date] [--payment-method CODE])"), runChequesExport},
        {QStringLiteral("payments add"), QStringLiteral("befizetés rögzítése (SZÁMLASZÁM ÖSSZEG DÁTUM)"),
         QStringLiteral("book a payment (NUMBER AMOUNT DATE [--method KOD])"), runPaymentsAdd},
        {QStringLiteral("deposits use"), QStringLiteral("automatikus letétfelhasználás"),
         QStringLiteral("use deposits against the partners' open invoices"), runDepositsUse},
        {QStringLiteral("card"), QStringLiteral("karton (--contract KÓD | --partner KÓD --from D --to D)"),
         QStringLiteral("account card of a contract or partner"), runCard},
        {QStringLiteral("balances"), QStringLiteral("szerződés egyenleg táblázat (--from D --to D)"),
         QStringLiteral("contract balance table"), runBalances},
        {QStringLiteral("receivables"), QStringLiteral("kintlévőség elemzés (--month ÉÉÉÉ.HH)"),
         QStringLiteral("receivables analysis at the end of a month"), runReceivables},
    };
}

} // namespace tovrin::cli
