/*
 * Builds the browse definitions of the reference tables. A file-local helper fills the settings
 * that every table shares: form name, caption, table, the key expression on the table's kod
 * column, a select over the whole table, and the shared reference log operations. Each public
 * function then adds its filter boxes, columns, required-field rules, first edit field and logged
 * columns. Columns come from a second helper that qualifies each field with its table to get the
 * order expression, and every table ends with the shared key column. The VAT definition departs
 * most from the shared settings.
 */
#include "masterdata/referencedefs.h"
#include "browse/windownames.h"

namespace tovrin {

namespace {

// A reference table: "select *" over the table, ordered by its own columns.
BrowseDef simpleDef(const QString &form, const QString &caption, const QString &table)
{
    BrowseDef d;
    d.formName = form;
    d.caption = caption;
    d.table = table;
    // Every definition built here keys its rows by the table's own kod column; for example, table
    // "hely" gives "hely.kod".
    d.keyExpr = table + QStringLiteral(".kod");
    d.selectLines = {QStringLiteral("select *"), QStringLiteral("  from ") + table};
    // Both log operations default to the shared reference constants, and AfaKulcsDef replaces
    // both.
    d.logInsertEdit = kLogReferenceEdit;
    d.logDelete = kLogReferenceDelete;
    return d;
}

// Builds one column whose order expression is the field qualified by its table; for example, table
// "hely" and field "hely_nev" give "hely.hely_nev". The kind defaults to Text and decimals to -1.
BrowseColumn col(const QString &table, const QString &field, const QString &title, int width,
                 ColumnKind kind = ColumnKind::Text, int decimals = -1)
{
    return BrowseColumn{field, title, table + QLatin1Char('.') + field, width, kind, decimals};
}

// Key column that closes every reference table's column list: field kod, title "Kód", 70 wide,
// kind Kod.
BrowseColumn kodCol(const QString &table) { return col(table, QStringLiteral("kod"), QStringLiteral("Kód"), 70, ColumnKind::Kod); }

} // namespace

BrowseDef UtcaDef()
{
    const QString t = QStringLiteral("utcakod");
    BrowseDef d = simpleDef(WindowName::Utca, QStringLiteral("Utca törzs"), t);
    // Each filter box has a name, a label and the columns it matches. The postal-code box is named
    // t_kod but matches the t_iszam column.
    d.filters = {{QStringLiteral("t_nev"), QStringLiteral("Utcanév:"), {QStringLiteral("t_nev")}},
                 {QStringLiteral("t_kod"), QStringLiteral("Irányítószám:"), {QStringLiteral("t_iszam")}}};
    d.columns = {col(t, QStringLiteral("t_nev"), QStringLiteral("Utcanév"), 220),
                 col(t, QStringLiteral("t_iszam"), QStringLiteral("Irányítószám"), 100),
                 col(t, QStringLiteral("telepules"), QStringLiteral("Település"), 220), kodCol(t)};
    // Only the street name is required, so the postal code and the settlement may stay empty.
    d.required = {{QStringLiteral("t_nev"), QStringLiteral("A utcanév mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("t_nev");
    d.loggedColumns = {QStringLiteral("t_nev"), QStringLiteral("t_iszam")};
    // Among the seven definitions here, only the street table sets keyRestriction.
    d.keyRestriction = true;
    return d;
}

BrowseDef HelyDef()
{
    const QString t = QStringLiteral("hely");
    BrowseDef d = simpleDef(WindowName::Iranyitoszam, QStringLiteral("Irányítószám törzs"), t);
    d.filters = {{QStringLiteral("hely_nev"), QStringLiteral("Település:"), {QStringLiteral("hely_nev")}},
                 {QStringLiteral("hely_iszam"), QStringLiteral("Irányítószám:"), {QStringLiteral("hely_iszam")}}};
    d.columns = {col(t, QStringLiteral("hely_nev"), QStringLiteral("Település"), 260),
                 col(t, QStringLiteral("hely_iszam"), QStringLiteral("Irányítószám"), 100), kodCol(t)};
    d.required = {{QStringLiteral("hely_nev"), QStringLiteral("A település mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("hely_nev");
    d.loggedColumns = {QStringLiteral("hely_nev"), QStringLiteral("hely_iszam")};
    return d;
}

BrowseDef KomfortDef()
{
    const QString t = QStringLiteral("komforttorzs");
    BrowseDef d = simpleDef(WindowName::Komfort, QStringLiteral("Komfort törzs"), t);
    d.filters = {{QStringLiteral("komfort"), QStringLiteral("Komfort:"), {QStringLiteral("komfort")}}};
    d.columns = {col(t, QStringLiteral("komfort"), QStringLiteral("Komfort"), 260),
                 col(t, QStringLiteral("egysegar"), QStringLiteral("Egységár (Ft/m2)"), 110, ColumnKind::Float, 2), kodCol(t)};
    d.required = {{QStringLiteral("komfort"), QStringLiteral("A komfort mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("komfort");
    // Unlike the street and postal-code tables, this table and the ones after it log their kod
    // column as well.
    d.loggedColumns = {QStringLiteral("kod"), QStringLiteral("komfort")};
    return d;
}

BrowseDef PenzintezetDef()
{
    const QString t = QStringLiteral("penzintezet");
    BrowseDef d = simpleDef(WindowName::Penzintezet, QStringLiteral("Pénzintézet törzs"), t);
    d.filters = {{QStringLiteral("penzintezet"), QStringLiteral("Pénzintézet:"), {QStringLiteral("penzintezet")}}};
    d.columns = {col(t, QStringLiteral("penzintezet"), QStringLiteral("Pénzintézet"), 320), kodCol(t)};
    d.required = {{QStringLiteral("penzintezet"), QStringLiteral("A pénzintézet mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("penzintezet");
    d.loggedColumns = {QStringLiteral("kod"), QStringLiteral("penzintezet")};
    return d;
}

BrowseDef FizetesmodDef()
{
    const QString t = QStringLiteral("fizetesmodtorzs");
    BrowseDef d = simpleDef(WindowName::Fizetesmod, QStringLiteral("Fizetésmód törzs"), t);
    d.filters = {{QStringLiteral("fizetesmod"), QStringLiteral("Fizetésmód:"), {QStringLiteral("fizetesmod")}}};
    d.columns = {col(t, QStringLiteral("fizetesmod"), QStringLiteral("Fizetésmód"), 280),
                 col(t, QStringLiteral("t_tipus1"), QStringLiteral("Készpénzes"), 80, ColumnKind::YesNo), kodCol(t)};
    d.required = {{QStringLiteral("fizetesmod"), QStringLiteral("A fizetésmód mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("fizetesmod");
    d.loggedColumns = {QStringLiteral("kod"), QStringLiteral("fizetesmod")};
    return d;
}

BrowseDef IngatlanBesorolasDef()
{
    const QString t = QStringLiteral("ingatlanbesorolastorzs");
    BrowseDef d = simpleDef(WindowName::Ingatlanbesorolas, QStringLiteral("Ingatlan besorolás törzs"), t);
    d.filters = {{QStringLiteral("besorolasmod"), QStringLiteral("Besorolás mód:"), {QStringLiteral("besorolasmod")}}};
    d.columns = {col(t, QStringLiteral("besorolasmod"), QStringLiteral("Besorolás mód"), 300), kodCol(t)};
    d.required = {{QStringLiteral("besorolasmod"), QStringLiteral("A besorolás mód  mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("besorolasmod");
    d.loggedColumns = {QStringLiteral("kod"), QStringLiteral("besorolasmod")};
    return d;
}

BrowseDef AfaKulcsDef()
{
    const QString t = QStringLiteral("afa_kulcs");
    BrowseDef d = simpleDef(WindowName::Afakulcs, QStringLiteral("ÁFA törzs"), t);
    d.columns = {col(t, QStringLiteral("afa_kulcs"), QStringLiteral("ÁFA kulcs %"), 90),
                 col(t, QStringLiteral("afa_neve"), QStringLiteral("Leírás"), 260), kodCol(t)};
    // The VAT rate uses the NotNull rule, while the other definitions here leave the rule at its
    // default.
    d.required = {{QStringLiteral("afa_kulcs"), QStringLiteral("Az ÁFA-kulcs mező nem maradhat üresen!"), RequiredRule::NotNull}};
    d.firstField = QStringLiteral("afa_kulcs");
    d.loggedColumns = {QStringLiteral("kod"), QStringLiteral("afa_kulcs"), QStringLiteral("afa_neve")};
    // Both log operations take the caption instead of the shared reference constants, so changes
    // to VAT rates are logged under the caption text.
    d.logInsertEdit = d.caption;
    d.logDelete = d.caption;
    // The list is not paged and has no filter panel, which matches the empty filter list above.
    // Only this definition sets cancelOnPostError.
    d.paged = false;
    d.filterPanel = false;
    d.cancelOnPostError = true;
    return d;
}

} // namespace tovrin
