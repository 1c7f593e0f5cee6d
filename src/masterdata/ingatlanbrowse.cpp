/*
 * Configures the property list and keeps its extra filter state. Def() supplies the query joining
 * street and comfort names, the address filters and the columns. prepareShow(), setKomfortFilter()
 * and clearFilters() change aktivOnly, aktivDatum and komfortKod, which addConditions() turns into
 * WHERE clauses and printFilterText() into the printed filter line. The editor's lookups go
 * through setStreet() and setKomfort(), which store the key and then copy the looked-up names into
 * the work row so the joined columns show at once.
 */
#include "masterdata/ingatlanbrowse.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"

namespace tovrin {

IngatlanBrowse::IngatlanBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef IngatlanBrowse::Def()
{
    BrowseDef d;
    d.formName = WindowName::Ingatlan;
    d.caption = QStringLiteral("Ingatlan törzs");
    d.table = QStringLiteral("ingatlan");
    d.keyExpr = QStringLiteral("ingatlan.kod");
    // The street and comfort columns come with the rows, not one query per row.
    d.selectLines = {QStringLiteral("select ingatlan.*, utcakod.t_nev as utca, utcakod.t_iszam as irsz,"
                                    " utcakod.telepules as telepules, komforttorzs.komfort as komfort_nev"),
                     QStringLiteral("  from ingatlan"),
                     QStringLiteral("  left join utcakod on utcakod.kod = ingatlan.utcakod"),
                     QStringLiteral("  left join komforttorzs on komforttorzs.kod = ingatlan.komfortkod")};
    // A plain filter on one column of the property row, with the default matching.
    auto f = [](const char *name, const char *label, const char *column) {
        return BrowseFilter{QString::fromLatin1(name), QString::fromUtf8(label), {QString::fromLatin1(column)}};
    };
    // The street boxes find their properties through the street rows.
    auto street = [](const char *name, const char *label, const char *column) {
        const QString col = QString::fromLatin1(column);
        // Prefix match on the joined street column, plus a subquery that finds property keys by
        // the street value; the placeholder takes the filter's name, so street("utca", ...,
        // "t_nev") yields "upper(u.t_nev) like upper(:utca)".
        return BrowseFilter{QString::fromLatin1(name), QString::fromUtf8(label), {QStringLiteral("utcakod.") + col}, FilterMatch::Prefix,
                            {QStringLiteral("select i.kod from ingatlan i join utcakod u on u.kod = i.utcakod where upper(u.%1) like upper(:%2)")
                                 .arg(col, QString::fromLatin1(name))}};
    };
    d.filters = {street("telepules", "Település:", "telepules"), f("hrsz", "HRSZ:", "ingatlan.hrsz"),
                 street("utca", "Utca/tér/közt.:", "t_nev"),     f("hazszam", "HSz:", "ingatlan.hazszam"),
                 f("lepcsohaz", "LH:", "ingatlan.lepcsohaz"),       f("emelet", "Em:", "ingatlan.emelet"),
                 f("lakas", "Lakás:", "ingatlan.lakas")};
    auto c = [](const char *field, const char *title, const char *order, int width, ColumnKind kind = ColumnKind::Text,
                int decimals = -1) {
        return BrowseColumn{QString::fromLatin1(field), QString::fromUtf8(title), QString::fromLatin1(order), width, kind, decimals};
    };
    // The street columns are ordered through the street rows: street value, street key,
    // property key (an index path for every order).
    d.columns = {c("telepules", "Település", "utcakod.telepules, utcakod.kod", 120),
                 c("irsz", "Irsz.", "utcakod.t_iszam, utcakod.kod", 50),
                 c("utca", "Utca", "utcakod.t_nev, utcakod.kod", 150),
                 c("hazszam", "Házszám", "ingatlan.hazszam", 60),
                 c("lepcsohaz", "Lépcsőház", "ingatlan.lepcsohaz", 65),
                 c("emelet", "Emelet", "ingatlan.emelet", 50),
                 c("lakas", "Lakás", "ingatlan.lakas", 50),
                 c("hrsz", "HRSZ", "ingatlan.hrsz", 80),
                 c("negyzetmeter", "Alapterület", "ingatlan.negyzetmeter", 75, ColumnKind::Float, 2),
                 c("komfort_nev", "Komfort", "komforttorzs.komfort, komforttorzs.kod", 110),
                 c("szoba_teljes", "Szoba", "", 110),
                 c("kod", "Kód", "ingatlan.kod", 70, ColumnKind::Kod)};
    // A property is refused while its street key is zero, that is, before a street has been
    // chosen.
    d.required = {{QStringLiteral("utcakod"), QStringLiteral("A utca név mező nem maradhat üresen!"), RequiredRule::NotZero}};
    d.firstField = QStringLiteral("utcakod");
    d.logInsertEdit = QStringLiteral("INGATLAN TÖRZS");
    d.logDelete = QStringLiteral("INGATLAN TÖRZS");
    d.loggedColumns = {QStringLiteral("utca"), QStringLiteral("hazszam")};
    d.keyRestriction = true;
    return d;
}

void IngatlanBrowse::prepareShow()
{
    // The base preparation runs first; then the active filter is on for ordinary browsing and off
    // when the list was opened to pick a property, with a cutoff 180 days before today.
    BrowseController::prepareShow();
    aktivOnly = !SelectMode;
    aktivDatum = QDate::currentDate().addDays(-180);
}

void IngatlanBrowse::clearFilters()
{
    // Only the settlement box is emptied, without the base clearFilters(); filterTexts() is
    // changed in place.
    filterTexts().remove(QStringLiteral("telepules"));
    komfortKod = 0;
    komfortNev.clear();
    PresetKod = 0;
}

bool IngatlanBrowse::filterActive() const
{
    // A set comfort grade counts as an active filter even with every text box empty.
    return BrowseController::filterActive() || komfortKod != 0;
}

void IngatlanBrowse::setKomfortFilter(int kod)
{
    komfortKod = kod;
    // The name is fetched once for the printed filter line; key 0 clears it, and a failed lookup
    // leaves it empty while the key still filters.
    komfortNev = kod == 0 ? QString()
                          : data().GetSQLResult(QStringLiteral("select komfort from komforttorzs where kod = ?"), {kod}).valueOr(QString());
    emit filterEdited();
}

void IngatlanBrowse::addConditions(SqlConditions &conditions) const
{
    // Keeps properties never sold or sold on or after the cutoff: with the 180-day cutoff, one
    // sold 100 days ago still shows and one sold 200 days ago does not.
    if (aktivOnly)
        conditions.add(QStringLiteral("((ingatlan.ertekesitve is null) or (ingatlan.ertekesitve >= :aktivdatum))"),
                       {{QStringLiteral("aktivdatum"), aktivDatum}});
    if (komfortKod != 0)
        conditions.add(QStringLiteral("(ingatlan.komfortkod = :komfortkod)"), {{QStringLiteral("komfortkod"), komfortKod}});
}

void IngatlanBrowse::initNewRecord(QSqlRecord &)
{
    // The five text fields start as empty, non-null strings rather than null.
    for (const char *f : {"lepcsohaz", "emelet", "lakas", "hrsz", "f_kod"})
        setWorkValue(QString::fromLatin1(f), QString(QLatin1String("")));
}

bool IngatlanBrowse::setStreet(int utcaKod)
{
    // When the key is refused nothing else changes; otherwise the street name, postal code and
    // settlement are copied so the joined columns show without a reload, and a failed lookup
    // blanks them.
    if (!setValue(QStringLiteral("utcakod"), utcaKod))
        return false;
    const TUtcaInfo info = data().GetUtcaInfo(utcaKod).valueOr(TUtcaInfo());
    setWorkValue(QStringLiteral("utca"), info.T_Nev);
    setWorkValue(QStringLiteral("irsz"), info.t_iszam);
    setWorkValue(QStringLiteral("telepules"), info.telepules);
    return true;
}

bool IngatlanBrowse::setKomfort(int kod)
{
    // Same order as setStreet(): the key first, then its comfort name, empty when the lookup
    // fails.
    if (!setValue(QStringLiteral("komfortkod"), kod))
        return false;
    setWorkValue(QStringLiteral("komfort_nev"),
                 data().GetSQLResult(QStringLiteral("select komfort from komforttorzs where kod = ?"), {kod}).valueOr(QString()));
    return true;
}

QString IngatlanBrowse::SzobaTeljes(const QVariant &szoba, const QVariant &felszoba)
{
    const QString rooms = szoba.isNull() ? QString() : szoba.toString();
    const QString half = felszoba.isNull() ? QString() : felszoba.toString();
    // A null, empty or "0" half-room count drops the half-room part, so 2 with "0" gives "2 szoba"
    // just as 2 with null does; a null room count leaves only " szoba".
    if (half.isEmpty() || half == QLatin1String("0"))
        return rooms + QStringLiteral(" szoba");
    return rooms + QStringLiteral(" + ") + half + QStringLiteral(" félszoba");
}

QVariant IngatlanBrowse::computed(const QSqlRecord &record, const QString &field) const
{
    // Only szoba_teljes is computed, from the row's szoba and felszoba; any other field gets a
    // null QVariant.
    if (field == QLatin1String("szoba_teljes"))
        return SzobaTeljes(record.value(QStringLiteral("szoba")), record.value(QStringLiteral("felszoba")));
    return {};
}

QString IngatlanBrowse::printFilterText() const
{
    QString text;
    // Each non-empty value is appended behind a "  *  " separator, so with only the street box
    // filled the text is "  *  Utca: " plus the street; empty values and a zero comfort key add
    // nothing.
    auto add = [&text](const QString &label, const QString &value) {
        if (!value.isEmpty())
            text += QStringLiteral("  *  ") + label + value;
    };
    add(QStringLiteral("Település: "), filterText(QStringLiteral("telepules")));
    add(QStringLiteral("HRSZ: "), filterText(QStringLiteral("hrsz")));
    add(QStringLiteral("Utca: "), filterText(QStringLiteral("utca")));
    add(QStringLiteral("komfort: "), komfortKod != 0 ? komfortNev : QString());
    if (aktivOnly)
        add(QStringLiteral("Csak aktív szerződéssel: "), aktivDatum.toString(QStringLiteral("yyyy.MM.dd.")));
    return text;
}

} // namespace tovrin
