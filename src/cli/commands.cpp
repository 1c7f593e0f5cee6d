#include "cli/commands.h"

namespace tovrin::cli {

QList<CliCommand> allCommands()
{
    return {
        {QStringLiteral("db migrate"), QStringLiteral("az adatbázis szerkezetének frissítése"),
         QStringLiteral("bring the database schema up to date"), runDbMigrate},
        {QStringLiteral("db demo"), QStringLiteral("bemutató adatok betöltése (--contracts N, --seed S)"),
         QStringLiteral("load the demo dataset (--contracts N, --seed S)"), runDbDemo},
        {QStringLiteral("user add"), QStringLiteral("felhasználó felvétele vagy jelszavának beállítása"),
         QStringLiteral("add a user or set a user's password"), runUserAdd},
        {QStringLiteral("config show"), QStringLiteral("a konfiguráció kiírása (jelszó nélkül)"),
         QStringLiteral("print the configuration (without the password)"), runConfigShow},
        {QStringLiteral("demo"), QStringLiteral("a program bemutatása képernyő nélkül"),
         QStringLiteral("headless demonstration of the program"), runDemo},
        {QStringLiteral("generate"), QStringLiteral("előszámla készítés (--frequency KÓD --period CÍMKE)"),
         QStringLiteral("generate pre-invoices (--frequency CODE --period LABEL)"), runGenerate},
        {QStringLiteral("invoice"), QStringLiteral("előszámlák számlázása (--from DÁTUM --to DÁTUM)"),
         QStringLiteral("number the pre-invoices of a date range (--from DATE --to DATE)"), runInvoice},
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
