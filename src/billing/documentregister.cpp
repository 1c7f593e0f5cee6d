/*
 * Builds the SQL statements and column lists behind the document grids: the register of invoices
 * and pre-invoices, the search for documents still owing, one contract's documents and one
 * document's items. Each grid is described once as a ColumnDef table. From that table columnsOf
 * gives the grid its names, titles and visibility, and selectList gives the statement its select
 * list, so a grid column and a query output column always share a name. orderLine accepts only
 * those names for ordering. Statements are lines plus named parameters, and statementCopy renders
 * one as text with its parameter values appended as SQL comments.
 */
#include "billing/documentregister.h"
#include "db/query.h"
#include "billing/contractselection.h"
#include <QDate>

namespace tovrin {

namespace {

// name is both the grid's column name and the query's output column; when expr is set, name
// becomes its alias, otherwise the column is read from the table passed to selectList.
struct ColumnDef {
    const char *name;
    const char *expr;    // nullptr: the szamla column of that name
    const char *title;
    bool visible;
};

// Short date text of the grids and prints ("2024.03.01.").
const char *const kPeriodExpr =
    "to_char(szamla.szamla_idoszak1, 'YYYY.MM.DD.') || ' - ' || to_char(szamla.szamla_idoszak2, 'YYYY.MM.DD.')";
// Each part is coalesced because in SQL a null joined with || makes the whole text null; with a
// null postcode, settlement X and street Y the address still reads " X, Y".
const char *const kPayerAddressExpr =
    "coalesce(szamla.szamla_partneriszam, '') || ' ' || coalesce(szamla.szamla_partnertelepules, '') || ', '"
    " || coalesce(szamla.szamla_partnerutca, '')";
// Computed by a server-side function for each row, so every grid that shows this column pays one
// function call per document.
const char *const kAdatsorExpr = "get_ingatlan_adatsor(szamla.szamla_ingatlankod, false)";

// The register: what the clerk looks at first, then every other column of the header.
const ColumnDef kRegister[] = {
    // What the document is now: a cancelled invoice is no longer an authentic one.
    {"magyarazat",
     "case when szamla.szamla_bizonylatszam is null then 'Előszámla'"
     " when szamla.szamla_sztornozo then 'Sztornó bizonylat'"
     " when szamla.szamla_sztornozott then 'Sztornózott számla' else 'Hiteles számla' end",
     "Magyarázat", true},
    {"szamla_bizonylatszam", nullptr, "Bizonylatszám", true},
    {"szamla_partnernev", nullptr, "Fizető neve", true},
    {"fizeto_cime", kPayerAddressExpr, "Fizető címe", true},
    {"ingatlan_adatsor", kAdatsorExpr, "Ingatlan", true},
    {"szamla_idoszak", kPeriodExpr, "Időszak", true},
    {"szamla_datum", nullptr, "Dátum", true},
    {"szamla_teljdatum", nullptr, "Telj. dátum", true},
    {"szamla_fizhatdatum", nullptr, "Fiz. határidő", true},
    {"szamla_osszeg", nullptr, "Nettó", true},
    {"szamla_afa", nullptr, "ÁFA", true},
    {"vegosszeg", "szamla.szamla_brutto", "Végösszeg", true},
    {"szamla_tamogatas", nullptr, "Támogatás", true},
    {"szamla_fizetendo", nullptr, "Fizetendő", true},
    {"szamla_fizetve", nullptr, "Fizetve", true},
    {"szamla_fizmodnev", nullptr, "Fizetésmód", true},
    {"partnerpenzint_szoveg_txt", "pi.penzintezet::text", "Pénzintézet", true},
    {"szamla_partnerbanksz", nullptr, "Bankszámlaszám", false},
    {"kod", nullptr, "Kód", false},
    {"szamla_karterites", nullptr, "Kártérítés", false},
    {"szamla_kerekites", nullptr, "Kerekítés", false},
    {"szamla_brutto", nullptr, "Bruttó", false},
    {"szamla_megjegyzes", nullptr, "Megjegyzés", false},
    {"szamla_melleklet", nullptr, "Melléklet", false},
    {"szamla_fizmodkod", nullptr, "Fizetésmód kód", false},
    {"szamla_partnerkod", nullptr, "Partner kód", false},
    {"szamla_partneriszam", nullptr, "Fizető ir.szám", false},
    {"szamla_partnertelepules", nullptr, "Fizető települése", false},
    {"szamla_partnerutca", nullptr, "Fizető utcája", false},
    {"szamla_partneradoszam", nullptr, "Adószám", false},
    {"szamla_sztornozott", nullptr, "Sztornózott", false},
    {"szamla_sztornozo", nullptr, "Sztornózó", false},
    {"szamla_sztornobizonylat", nullptr, "Sztornózott bizonylat", false},
    {"szamla_rendszeres", nullptr, "Rendszeres", false},
    {"szamla_sztorno", nullptr, "Sztornó", false},
    {"szamla_partnerbeszedo", nullptr, "Beszedő", false},
    {"szamla_partnerpenzint", nullptr, "Pénzintézet kód", false},
    {"szamla_eloszladatum", nullptr, "Előszámla dátuma", false},
    {"szamla_jogvkezdete", nullptr, "Jogviszony kezdete", false},
    {"szamla_jogvvege", nullptr, "Jogviszony vége", false},
    {"szamla_szerzodeskod", nullptr, "Szerződés kód", false},
    {"szamla_besorolaskod", nullptr, "Besorolás kód", false},
    {"szamla_ingatlankod", nullptr, "Ingatlan kód", false},
    {"szamla_fizetesihatarnap", nullptr, "Fizetési határnap", false},
    {"szamla_imported", nullptr, "Importált", false},
    {"szamla_idoszak1", nullptr, "Időszak kezdete", false},
    {"szamla_idoszak2", nullptr, "Időszak vége", false},
    {"szamla_ingatlan_utca", nullptr, "Ingatlan utca kód", false},
    {"szamla_ingatlan_hazszam", nullptr, "Ingatlan házszám", false},
    {"szamla_ingatlan_telepules", nullptr, "Ingatlan település", false},
    {"masodbiz", nullptr, "Második bizonylat", false},
    {"kiallitaskori_egyenleg", nullptr, "Kiállításkori egyenleg", false},
    {"tulaj_kod", nullptr, "Tulajdonos kód", false},
    {"szamla_cimzett_neve", nullptr, "Címzett neve", false},
    {"szamla_cimzett_iszam", nullptr, "Címzett ir.szám", false},
    {"szamla_cimzett_telepules", nullptr, "Címzett települése", false},
    {"szamla_cimzett_utca", nullptr, "Címzett utcája", false},
    {"szamla_partnernev_csekk", nullptr, "Név a csekken", false},
    {"archivalva", nullptr, "Archiválva", false},
    {"nav_kuldendo", nullptr, "NAV küldendő", false},
    {"c_userid", nullptr, "Rögzítette", false},
    {"c_date", nullptr, "Rögzítés dátuma", false},
    {"c_time", nullptr, "Rögzítés ideje", false},
    {"m_userid", nullptr, "Módosította", false},
    {"m_date", nullptr, "Módosítás dátuma", false},
    {"m_time", nullptr, "Módosítás ideje", false},
};

// The search: the number and what is still owed first.
const ColumnDef kSearch[] = {
    {"szamla_bizonylatszam", nullptr, "Bizonylatszám", true},
    {"szamla_partnernev", nullptr, "Fizető neve", true},
    {"szamla_datum", nullptr, "Számla kelte", true},
    {"szamla_fizhatdatum", nullptr, "Fiz. határidő", true},
    {"vegosszeg", "szamla.szamla_osszeg + szamla.szamla_afa", "Végösszeg", true},
    {"tartozas", "szamla.szamla_osszeg + szamla.szamla_afa - coalesce(szamla.szamla_fizetve, 0)", "Tartozás", true},
    {"szamla_fizetve", nullptr, "Fizetve", true},
    {"szamla_fizetendo", nullptr, "Fizetendő", true},
    {"ingatlan_adatsor", kAdatsorExpr, "Ingatlan", true},
    {"szamla_fizmodnev", nullptr, "Fizetésmód", true},
    {"kod", nullptr, "Kód", false},
    {"szamla_partnerkod", nullptr, "Partner kód", false},
    {"szamla_szerzodeskod", nullptr, "Szerződés kód", false},
    {"szamla_teljdatum", nullptr, "Telj. dátum", false},
    {"szamla_osszeg", nullptr, "Nettó", false},
    {"szamla_afa", nullptr, "ÁFA", false},
    {"szamla_brutto", nullptr, "Bruttó", false},
    {"szamla_idoszak1", nullptr, "Időszak kezdete", false},
    {"szamla_idoszak2", nullptr, "Időszak vége", false},
    {"masodbiz", nullptr, "Második bizonylat", false},
};

// One contract's documents; the period bounds and the payer's address parts ride along hidden,
// beside the combined texts that are shown.
const ColumnDef kContractDocuments[] = {
    {"kod", nullptr, "Kód", false},
    {"szamla_bizonylatszam", nullptr, "Bizonylatszám", true},
    {"szamla_idoszak", kPeriodExpr, "Időszak", true},
    {"szamla_brutto", nullptr, "Bruttó", true},
    {"szamla_osszeg", nullptr, "Nettó", true},
    {"szamla_afa", nullptr, "ÁFA", true},
    {"szamla_eloszladatum", nullptr, "Előszámla dátuma", true},
    {"szamla_datum", nullptr, "Dátum", true},
    {"szamla_teljdatum", nullptr, "Telj. dátum", true},
    {"szamla_fizhatdatum", nullptr, "Fiz. határidő", true},
    {"szamla_partnernev", nullptr, "Fizető neve", true},
    {"fizeto_cime", kPayerAddressExpr, "Fizető címe", true},
    {"szamla_fizmodnev", nullptr, "Fizetésmód", true},
    {"ingatlan_adatsor", kAdatsorExpr, "Ingatlan", true},
    {"szamla_idoszak1", nullptr, "Időszak kezdete", false},
    {"szamla_idoszak2", nullptr, "Időszak vége", false},
    {"szamla_partneriszam", nullptr, "Fizető ir.szám", false},
    {"szamla_partnertelepules", nullptr, "Fizető települése", false},
    {"szamla_partnerutca", nullptr, "Fizető utcája", false},
};

// Read from tetel rather than szamla, so selectList is called with "tetel" for the plain columns;
// brutto treats a missing net or VAT as zero, e.g. net 1000 with null VAT gives 1000.
const ColumnDef kItems[] = {
    {"tetel_nev", nullptr, "Megnevezés", true},
    {"tetel_tetelazon", nullptr, "Bes.szám", true},
    {"tetel_mennyiseg", nullptr, "Mennyiség", true},
    {"tetel_meenev", nullptr, "Mee", true},
    {"tetel_egysegar", nullptr, "Egységár", true},
    {"tetel_osszeg", nullptr, "Nettó", true},
    {"tetel_afa", nullptr, "ÁFA", true},
    {"brutto", "coalesce(tetel.tetel_osszeg, 0) + coalesce(tetel.tetel_afa, 0)", "Bruttó", true},
    {"tetel_megjegyzes", nullptr, "Megjegyzés", true},
    {"kod", nullptr, "Kód", false},
};

// Names are plain ASCII and read as Latin-1; titles carry accented letters and are decoded as
// UTF-8.
template <size_t N>
QList<DocumentColumn> columnsOf(const ColumnDef (&defs)[N])
{
    QList<DocumentColumn> out;
    for (const ColumnDef &d : defs)
        out << DocumentColumn{QString::fromLatin1(d.name), QString::fromUtf8(d.title), d.visible};
    return out;
}

// An entry with an expression becomes "expr as name", e.g. "szamla.szamla_brutto as vegosszeg"; a
// plain one becomes "table.name", e.g. "szamla.kod".
template <size_t N>
QString selectList(const ColumnDef (&defs)[N], const char *table)
{
    QStringList parts;
    for (const ColumnDef &d : defs) {
        if (d.expr)
            parts << QString::fromUtf8(d.expr) + QStringLiteral(" as ") + QLatin1String(d.name);
        else
            parts << QLatin1String(table) + QLatin1Char('.') + QLatin1String(d.name);
    }
    return QStringLiteral("select ") + parts.join(QStringLiteral(", "));
}

// Only a column of the list may order it; anything else orders by the fallback.
template <size_t N>
QString orderLine(const ColumnDef (&defs)[N], const QString &column, bool descending, const char *fallback)
{
    // The column is spliced into the SQL text rather than bound, so only a name taken from the
    // table can reach it; any other text, empty included, leaves the fallback. Matching ignores
    // case but writes the table's spelling, e.g. "Szamla_Datum" gives "  order by szamla_datum
    // asc, kod".
    QString name = QLatin1String(fallback);
    for (const ColumnDef &d : defs)
        if (column.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            name = QLatin1String(d.name);
    // Output column names; equal values follow each other by key so that pages neither
    // repeat nor skip rows.
    return QStringLiteral("  order by ") + name + (descending ? QStringLiteral(" desc") : QStringLiteral(" asc"))
        + QStringLiteral(", kod");
}

// A typed name is a prefix, not a pattern.
QString prefixPattern(QString text)
{
    // Backslashes are escaped first; done later, the backslashes just added before % and _ would
    // be doubled again. With PostgreSQL's default LIKE escape, "A_B%" becomes "A\_B\%%", which
    // matches only names that start with that literal text.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return text + QLatin1Char('%');
}

} // namespace

const QList<DocumentColumn> &registerColumns()
{
    // Built once on the first call; the reference returned stays valid for the rest of the
    // program.
    static const QList<DocumentColumn> cols = columnsOf(kRegister);
    return cols;
}

SqlStatement registerStatement(const RegisterQuery &query)
{
    SqlStatement s;
    const RegisterFilter &f = query.filter;
    // Both date bounds are inclusive, and every tab is limited to this range before its own
    // condition is added.
    s.lines << selectList(kRegister, "szamla")
            << QStringLiteral("  from szamla")
            << QStringLiteral("  left join penzintezet pi on pi.kod = szamla.szamla_partnerpenzint")
            << QStringLiteral("  where (szamla.szamla_datum >= :datum1) and (szamla.szamla_datum <= :datum2)");
    s.params.insert(QStringLiteral("datum1"), f.datumTol);
    s.params.insert(QStringLiteral("datum2"), f.datumIg);
    // The tabs split documents by number and masodbiz: pre-invoices have no number yet, and
    // numbered ones go to the invoice tab on 'N' or the second-document tab on 'I'.
    switch (query.tab) {
    case RegisterTab::Eloszamlak:
        s.lines << QStringLiteral("  and szamla.szamla_bizonylatszam is null");
        break;
    case RegisterTab::Szamlak:
        s.lines << QStringLiteral("  and (szamla.szamla_bizonylatszam is not null) and (szamla.masodbiz = 'N')");
        break;
    case RegisterTab::MasodBiz:
        s.lines << QStringLiteral("  and (szamla.szamla_bizonylatszam is not null) and (szamla.masodbiz = 'I')");
        break;
    }
    if (!f.fizetoNeve.isEmpty()) {
        // Both sides are upper-cased so the prefix match ignores case.
        s.lines << QStringLiteral("  and upper(szamla.szamla_partnernev) like upper(:nev)");
        s.params.insert(QStringLiteral("nev"), prefixPattern(f.fizetoNeve));
    }
    if (!f.bizonylatszam.isEmpty()) {
        s.lines << QStringLiteral("  and szamla.szamla_bizonylatszam = :szam");
        s.params.insert(QStringLiteral("szam"), f.bizonylatszam);
    }
    // No list at all means no class filter. An empty list means class 0 only, the same rule
    // ContractSelection applies when no class is ticked.
    if (f.besorolasok) {
        if (f.besorolasok->isEmpty()) {
            s.lines << QStringLiteral("  and (szamla.szamla_besorolaskod = 0)");
        } else {
            // The cast gives "= any" an integer array to compare against the single bound value.
            s.lines << QStringLiteral("  and szamla.szamla_besorolaskod = any(:besorolasok::int[])");
            s.params.insert(QStringLiteral("besorolasok"), db::keyArray(*f.besorolasok));
        }
    }
    // The pre-invoice tab ignores the chosen order and lists documents by payment method, then
    // property address, with the key last so ties keep a fixed order.
    if (query.tab == RegisterTab::Eloszamlak)
        s.lines << QStringLiteral("  order by szamla_fizmodkod, szamla_ingatlan_telepules, szamla_ingatlan_utca,"
                                  " szamla_ingatlan_hazszam, kod");
    else
        s.lines << orderLine(kRegister, query.rendezes, query.csokkeno, "szamla_partnernev");
    return s;
}

const QList<DocumentColumn> &searchColumns()
{
    static const QList<DocumentColumn> cols = columnsOf(kSearch);
    return cols;
}

// Unlike the register, this matches the partner's current name in the partner table, not the name
// stored on the document. An empty partner text gives the pattern "%", which matches every partner
// whose name is not null.
SqlStatement searchStatement(const SearchQuery &query)
{
    SqlStatement s;
    s.lines << selectList(kSearch, "szamla")
            << QStringLiteral("  from szamla")
            << QStringLiteral("  where (szamla.szamla_datum >= :datum1) and (szamla.szamla_datum <= :datum2)")
            << QStringLiteral("  and szamla.szamla_partnerkod in (select p.kod from partner p where upper(p.f_nev) like upper(:partner))")
            // A document whose paid amount was cleared still owes its whole gross.
            << QStringLiteral("  and (szamla.szamla_brutto - coalesce(szamla.szamla_fizetve, 0)) <> 0")
            << QStringLiteral("  and szamla.szamla_bizonylatszam is not null")
            << orderLine(kSearch, query.rendezes, query.csokkeno, "szamla_bizonylatszam");
    // The dates bound the document's issue date; both ends are inclusive.
    s.params.insert(QStringLiteral("datum1"), query.keltTol);
    s.params.insert(QStringLiteral("datum2"), query.keltIg);
    s.params.insert(QStringLiteral("partner"), prefixPattern(query.partner));
    return s;
}

const QList<DocumentColumn> &contractDocumentColumns()
{
    static const QList<DocumentColumn> cols = columnsOf(kContractDocuments);
    return cols;
}

SqlStatement contractDocumentsStatement(int szerzodesKod, const QDate &tol, const QDate &ig)
{
    SqlStatement s;
    // Ordered by the start of the billed period, with the key deciding between documents of the
    // same period.
    s.lines << selectList(kContractDocuments, "szamla")
            << QStringLiteral("  from szamla")
            << QStringLiteral("  where szamla.szamla_szerzodeskod = :szerzodes")
            << QStringLiteral("  and (szamla.szamla_datum >= :datum1) and (szamla.szamla_datum <= :datum2)")
            << QStringLiteral("  order by szamla_idoszak1, kod");
    s.params.insert(QStringLiteral("szerzodes"), szerzodesKod);
    s.params.insert(QStringLiteral("datum1"), tol);
    s.params.insert(QStringLiteral("datum2"), ig);
    return s;
}

const QList<DocumentColumn> &documentItemColumns()
{
    static const QList<DocumentColumn> cols = columnsOf(kItems);
    return cols;
}

SqlStatement documentItemsStatement(int szamlaKod)
{
    SqlStatement s;
    // Items keep the order in which they were recorded, by key.
    s.lines << selectList(kItems, "tetel")
            << QStringLiteral("  from tetel")
            << QStringLiteral("  where tetel.tetel_szamla_kod = :szamla")
            << QStringLiteral("  order by kod");
    s.params.insert(QStringLiteral("szamla"), szamlaKod);
    return s;
}

// Meant for copying and reading: the statement text stays runnable, and each parameter follows it
// as a "-- :name = value" comment, in the order params iterates.
QString statementCopy(const SqlStatement &statement)
{
    QString text = statement.text();
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it) {
        const QVariant &v = it.value();
        // Dates are written as ISO text (e.g. 2024-03-01) whatever the locale; any other value
        // uses QVariant's own text conversion.
        const QString shown = v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
        text += QStringLiteral("\n-- :") + it.key() + QStringLiteral(" = ") + shown;
    }
    return text;
}

} // namespace tovrin
