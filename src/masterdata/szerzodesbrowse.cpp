/*
 * Backs the contract browser. It defines the list's SQL, filter boxes and columns, and turns the
 * key box, the active-only switch, the class check list and the frequency choice into conditions.
 * It also supplies the defaults of a new contract and the lookups that fill a contract's keys
 * together with their display texts. prepareShow resets the filter state, and addConditions turns
 * that state into SQL conditions on each list read. While a contract is edited, each lookup stores
 * its key with setValue and its display text with setWorkValue, and fieldChanged copies payer data
 * into addressee fields that are still empty.
 */
#include "masterdata/szerzodesbrowse.h"
#include "browse/windownames.h"
#include "core/numbers.h"
#include "db/tdmdata.h"
#include "core/gyakorisag.h"
#include <QSqlQuery>

namespace tovrin {

Result<NewContractDefaults> LoadNewContractDefaults(const TDMData &data)
{
    NewContractDefaults d;
    // Runs one single-value query and returns its value as an int, passing a failed status on
    // unchanged.
    auto first = [&data](const QString &sql) -> Result<int> {
        auto r = data.GetSQLResult(sql);
        if (!r)
            return Result<int>(r.status());
        return r.value().toInt();
    };
    // Ordering by the sum of the key over its contracts weighs each key by its use. For example,
    // key 2 on 5 contracts sums to 10 and beats key 3 on 3 contracts (9); ties go to the smaller
    // key.
    auto fizmod = first(QStringLiteral("select fizetesmod from szerzodes where fizetesmod is not null"
                                       " group by fizetesmod order by sum(fizetesmod) desc, fizetesmod limit 1"));
    // The bank default is the lowest key among banks named "-".
    auto bank = first(QStringLiteral("select kod from penzintezet where penzintezet = '-' order by kod limit 1"));
    auto besorolas = first(QStringLiteral("select ingatlan_besorolaskod from szerzodes where ingatlan_besorolaskod is not null"
                                          " group by ingatlan_besorolaskod order by sum(ingatlan_besorolaskod) desc,"
                                          " ingatlan_besorolaskod limit 1"));
    // All three queries run before any check. The first failure, in this order, is returned, and
    // no partial defaults are handed back.
    for (const auto *r : {&fizmod, &bank, &besorolas})
        if (!r->ok())
            return Result<NewContractDefaults>(r->status());
    d.fizetesmod = fizmod.value();
    d.penzintezet = bank.value();
    d.besorolas = besorolas.value();
    return d;
}

SzerzodesBrowse::SzerzodesBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef SzerzodesBrowse::Def()
{
    BrowseDef d;
    d.formName = WindowName::Szerzodes;
    d.caption = QStringLiteral("Szerződés törzs");
    d.table = QStringLiteral("szerzodes");
    d.keyExpr = QStringLiteral("szerzodes.kod");
    // Display texts of the keys come with the rows. The names of the small lookup tables
    // and the property line are computed by the database for the rows of the page only
    // (expressions of the select list are evaluated after the limit), and keep the join
    // list short so that the planner still weighs every order of the remaining joins.
    d.selectLines = {
        QStringLiteral("select szerzodes.*, get_ingatlan_adatsor(szerzodes.ingatlankod, false) as ingatlan_adatsor,"),
        QStringLiteral("       case when partner.kod is null then null"
                       " else concat(partner.f_nev, '(', partner.f_telepules, ', ', partner.f_cim, ')') end as partner_adatsor,"),
        QStringLiteral("       (select penzintezet.penzintezet from penzintezet where penzintezet.kod = szerzodes.penzintezet) as f_penzint_nev,"),
        QStringLiteral("       (select fizetesmodtorzs.fizetesmod from fizetesmodtorzs where fizetesmodtorzs.kod = szerzodes.fizetesmod) as fizetesmod_nev,"),
        QStringLiteral("       (select ingatlanbesorolastorzs.besorolasmod from ingatlanbesorolastorzs"
                       " where ingatlanbesorolastorzs.kod = szerzodes.ingatlan_besorolaskod) as ingatlan_besorolas"),
        QStringLiteral("  from szerzodes"),
        QStringLiteral("  left join ingatlan on ingatlan.kod = szerzodes.ingatlankod"),
        QStringLiteral("  left join partner on partner.kod = szerzodes.partnerkod"),
        QStringLiteral("  left join utcakod on utcakod.kod = ingatlan.utcakod"),
    };
    // Builds one filter box: a Latin-1 name, a UTF-8 label for the accented letters, the columns,
    // the match kind and the key subqueries.
    auto f = [](const char *name, const char *label, QStringList columns, FilterMatch match, QStringList keys) {
        return BrowseFilter{QString::fromLatin1(name), QString::fromUtf8(label), columns, match, keys};
    };
    // Each box's matches as contract keys through indexes: via the property (and its
    // street), via the partner, or the payer's own columns.
    auto viaProperty = [](const char *param, const char *column) {
        // %1 is the column and %2 the bound parameter, so viaProperty("hrsz", "hrsz") yields "...
        // where upper(i.hrsz) like upper(:hrsz)". Applying upper to both sides makes the match
        // case-insensitive.
        return QStringLiteral("select s.kod from szerzodes s join ingatlan i on i.kod = s.ingatlankod where upper(i.%1) like upper(:%2)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(param));
    };
    auto viaStreet = [](const char *param, const char *column) {
        return QStringLiteral("select s.kod from szerzodes s join ingatlan i on i.kod = s.ingatlankod"
                              " join utcakod u on u.kod = i.utcakod where upper(u.%1) like upper(:%2)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(param));
    };
    auto own = [](const char *param, const char *column) {
        return QStringLiteral("select s.kod from szerzodes s where upper(s.%1) like upper(:%2)")
            .arg(QString::fromLatin1(column), QString::fromLatin1(param));
    };
    // House number, staircase, floor and flat match exactly, while settlement, parcel number,
    // street and name match by prefix.
    const FilterMatch prefix = FilterMatch::Prefix, exact = FilterMatch::Exact;
    // Settlement, street and name each search two places: the property's street or the partner,
    // and the payer's own columns, with one key subquery for each.
    d.filters = {
        f("telepules", "Település:", {QStringLiteral("utcakod.telepules"), QStringLiteral("szerzodes.fizeto_telepules")}, prefix,
          {viaStreet("telepules", "telepules"), own("telepules", "fizeto_telepules")}),
        f("hrsz", "HRSZ:", {QStringLiteral("ingatlan.hrsz")}, prefix, {viaProperty("hrsz", "hrsz")}),
        f("utca", "Utca/tér/közt.:", {QStringLiteral("utcakod.t_nev"), QStringLiteral("szerzodes.fizeto_utca")}, prefix,
          {viaStreet("utca", "t_nev"), own("utca", "fizeto_utca")}),
        f("hazszam", "HSz:", {QStringLiteral("ingatlan.hazszam")}, exact, {viaProperty("hazszam", "hazszam")}),
        f("lepcsohaz", "LH:", {QStringLiteral("ingatlan.lepcsohaz")}, exact, {viaProperty("lepcsohaz", "lepcsohaz")}),
        f("emelet", "Em:", {QStringLiteral("ingatlan.emelet")}, exact, {viaProperty("emelet", "emelet")}),
        f("lakas", "Lakás:", {QStringLiteral("ingatlan.lakas")}, exact, {viaProperty("lakas", "lakas")}),
        f("nev", "Név:", {QStringLiteral("partner.f_nev"), QStringLiteral("szerzodes.fizeto_neve")}, prefix,
          {QStringLiteral("select s.kod from szerzodes s join partner p on p.kod = s.partnerkod where upper(p.f_nev) like upper(:nev)"),
           own("nev", "fizeto_neve")}),
    };
    // Each column is ordered by the szerzodes column of the same name; for example, "fizeto_utca"
    // is ordered by "szerzodes.fizeto_utca".
    auto c = [](const char *field, const char *title, int width, ColumnKind kind = ColumnKind::Text, int decimals = -1) {
        return BrowseColumn{QString::fromLatin1(field), QString::fromUtf8(title), QStringLiteral("szerzodes.") + QString::fromLatin1(field),
                            width, kind, decimals};
    };
    d.columns = {c("fizeto_neve", "Fizető neve", 220),           c("fizeto_iszam", "Fizető irányítószáma", 70),
                 c("fizeto_telepules", "Fizető települése", 120), c("fizeto_utca", "Fizető utca", 200),
                 c("berelt_negyzetmeter", "Bérelt négyzetméter", 80, ColumnKind::Float, 2), c("kod", "Kód", 70, ColumnKind::Kod)};
    // The partner and property keys carry the NotZero rule. initNewRecord sets neither of them, so
    // the user must choose both.
    d.required = {{QStringLiteral("partnerkod"), QStringLiteral("A partner mező nem maradhat üresen!"), RequiredRule::NotZero},
                  {QStringLiteral("ingatlankod"), QStringLiteral("Az ingatlan mező nem maradhat üresen!"), RequiredRule::NotZero}};
    d.firstField = QStringLiteral("partnerkod");
    d.logInsertEdit = QStringLiteral("SZERZŐDÉS TÖRZS");
    d.logDelete = QStringLiteral("SZERZŐDÉS TÖRZS");
    d.loggedColumns = {QStringLiteral("partnerkod"), QStringLiteral("ingatlankod")};
    d.sqlCopyName = QStringLiteral("szerzodes_torzsForm_SzerzodesZQuery.sql");
    return d;
}

Status SzerzodesBrowse::loadClasses()
{
    // Classes are sorted by name, then by key, so classes with equal names keep a fixed order.
    auto q = data().GetSQLResultTable(QStringLiteral("select kod, besorolasmod from ingatlanbesorolastorzs order by besorolasmod, kod"));
    if (!q)
        return q.status();
    // The list is cleared only after the query has succeeded, so a failed read keeps the previous
    // classes.
    classes.clear();
    while (q.value().next())
        classes << qMakePair(q.value().value(0).toInt(), q.value().value(1).toString().trimmed());
    return Status::success();
}

void SzerzodesBrowse::tickAllClasses(bool ticked)
{
    // Ticking all copies every loaded key. Unticking all leaves the set empty, and addConditions
    // then adds no class condition.
    tickedClasses.clear();
    if (ticked)
        for (const auto &c : classes)
            tickedClasses.insert(c.first);
    // Only the signal is sent here; this method does not reread the list itself.
    emit filterEdited();
}

void SzerzodesBrowse::invertClasses()
{
    QSet<int> inverted;
    // Only loaded classes can end up ticked. With classes 1, 2 and 3 and only 2 ticked, the result
    // is 1 and 3. Inverting a fully ticked list gives an empty set, which lists every class.
    for (const auto &c : classes)
        if (!tickedClasses.contains(c.first))
            inverted.insert(c.first);
    tickedClasses = inverted;
    emit filterEdited();
}

void SzerzodesBrowse::prepareShow()
{
    // The base preparation runs first, and the contract-specific state is reset on top of it.
    BrowseController::prepareShow();
    filterTexts().clear();
    // -1 stands for every frequency, so addConditions adds no frequency condition.
    gyakorisag = -1;
    // A failure here is the connection's: the list read that follows meets it and tells it.
    (void)loadClasses();
    // Ticking must follow loadClasses, because it copies the keys of the list just read.
    tickAllClasses(true);
    // When SelectMode is set, the list starts with contracts that have ended as well.
    aktivOnly = !SelectMode;
    // The cut-off is 180 days before today, so a contract that ended within the last 180 days
    // still counts as active.
    aktivDatum = QDate::currentDate().addDays(-180);
}

void SzerzodesBrowse::clearFilters() { filterTexts().remove(QStringLiteral("telepules")); }

bool SzerzodesBrowse::selectiveFilter() const
{
    // A key box holding only spaces does not make the filter selective.
    return !filterText(kKodFilter).trimmed().isEmpty();
}

bool SzerzodesBrowse::filterActive() const
{
    // Here the key text is not trimmed, so a box holding only spaces counts as an active filter.
    return BrowseController::filterActive() || !filterText(kKodFilter).isEmpty();
}

void SzerzodesBrowse::addConditions(SqlConditions &conditions) const
{
    const QString kod = filterText(kKodFilter).trimmed();
    if (!kod.isEmpty()) {
        bool ok = false;
        // A key that is not a whole number, such as "12a", binds -1 instead, so the key condition
        // stays in force.
        const int k = kod.toInt(&ok);
        conditions.add(QStringLiteral("(szerzodes.kod = :kod)"), {{QStringLiteral("kod"), ok ? k : -1}});
    }
    if (aktivOnly)
        conditions.add(QStringLiteral("((szerzodes.jogviszony_vege is null) or (szerzodes.jogviszony_vege >= :aktivdatum))"),
                       {{QStringLiteral("aktivdatum"), aktivDatum}});
    if (!tickedClasses.isEmpty()) {
        // Keys are sorted so that the same ticks always give the same parameter text. For example,
        // ticks {3, 1} give "{1,3}", which the query casts to an integer array and matches with
        // any.
        QList<int> keys(tickedClasses.cbegin(), tickedClasses.cend());
        std::sort(keys.begin(), keys.end());
        QStringList texts;
        for (int k : keys)
            texts << QString::number(k);
        conditions.add(QStringLiteral("(szerzodes.ingatlan_besorolaskod = any (cast(:besorolas as integer[])))"),
                       {{QStringLiteral("besorolas"), QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}')}});
    }
    // Any stored frequency value of 0 or more narrows the list to that frequency.
    if (gyakorisag >= 0)
        conditions.add(QStringLiteral("(szerzodes.gyakorisag = :gyakorisag)"), {{QStringLiteral("gyakorisag"), gyakorisag}});
}

void SzerzodesBrowse::initNewRecord(QSqlRecord &)
{
    // If the defaults cannot be read, every key falls back to 0, and each display-name lookup
    // falls back to an empty text.
    const NewContractDefaults d = LoadNewContractDefaults(data()).valueOr(NewContractDefaults());
    setWorkValue(QStringLiteral("fizetesmod"), d.fizetesmod);
    // Display names are set alongside their keys, so the new row shows the same texts that the
    // select list gives loaded rows.
    setWorkValue(QStringLiteral("fizetesmod_nev"), data().GetFizetesmodNev(d.fizetesmod).valueOr(QString()));
    setWorkValue(QStringLiteral("penzintezet"), d.penzintezet);
    setWorkValue(QStringLiteral("f_penzint_nev"), data().GetPenzintezetNev(d.penzintezet).valueOr(QString()));
    setWorkValue(QStringLiteral("ingatlan_besorolaskod"), d.besorolas);
    setWorkValue(QStringLiteral("ingatlan_besorolas"),
                 data().GetSQLResult(QStringLiteral("select besorolasmod from ingatlanbesorolastorzs where kod = ?"), {d.besorolas})
                     .valueOr(QString()));
    setWorkValue(QStringLiteral("szamlaszam"), QString(QLatin1String("")));
    setWorkValue(QStringLiteral("l_kod"), QString(QLatin1String("")));
    // The relationship starts today, and frequency, rented area and the masodbiz text start at
    // zero.
    setWorkValue(QStringLiteral("jogviszony_kezdete"), QDate::currentDate());
    setWorkValue(QStringLiteral("gyakorisag"), 0);
    setWorkValue(QStringLiteral("berelt_negyzetmeter"), 0.0);
    setWorkValue(QStringLiteral("masodbiz"), QStringLiteral("0"));
}

void SzerzodesBrowse::fillIfEmpty(const QString &field, const QVariant &value)
{
    // A null value and an empty text both count as empty.
    if (work().value(field).toString().isEmpty())
        setWorkValue(field, value);
}

void SzerzodesBrowse::fieldChanged(const QString &field)
{
    // The payer's name and address become the addressee's and the cheque name while
    // those hold nothing yet; a value already there is never overwritten.
    if (field == QLatin1String("fizeto_neve") || field == QLatin1String("fizeto_neve_csekk")) {
        const QVariant name = work().value(QStringLiteral("fizeto_neve"));
        if (!name.toString().isEmpty()) {
            fillIfEmpty(QStringLiteral("cimzett_neve"), name);
            fillIfEmpty(QStringLiteral("fizeto_neve_csekk"), name);
        }
    } else if (field == QLatin1String("fizeto_iszam") || field == QLatin1String("fizeto_telepules")
               || field == QLatin1String("fizeto_utca")) {
        // Each payer address field maps to its addressee counterpart, and an empty payer value
        // copies nothing.
        const QString target = field == QLatin1String("fizeto_iszam")        ? QStringLiteral("cimzett_iszam")
                               : field == QLatin1String("fizeto_telepules") ? QStringLiteral("cimzett_telepules")
                                                                             : QStringLiteral("cimzett_utca");
        const QVariant v = work().value(field);
        if (!v.toString().isEmpty())
            fillIfEmpty(target, v);
    }
}

bool SzerzodesBrowse::setPartner(int partnerKod)
{
    // If the key is refused, the method returns false and nothing else changes.
    if (!setValue(QStringLiteral("partnerkod"), partnerKod))
        return false;
    auto q = data().GetSQLResultTable(QStringLiteral("select f_nev, f_irsz, f_telepules, f_cim from partner where kod = ?"), {partnerKod});
    // If the partner read fails or finds no row, the key stays set, the payer fields keep their
    // values and the method still returns true.
    if (q && q.value().next()) {
        const QSqlQuery &r = q.value();
        const QString nev = r.value(0).toString(), irsz = r.value(1).toString(), telepules = r.value(2).toString(),
                      cim = r.value(3).toString();
        setValue(QStringLiteral("partner_f_nev"), nev);
        setValue(QStringLiteral("partner_f_telepules"), telepules);
        setValue(QStringLiteral("partner_f_cim"), cim);
        // The partner's name and address overwrite the payer fields whatever they held, and the
        // partner's postal code goes to the payer's postal code.
        setValue(QStringLiteral("fizeto_neve"), nev);
        setValue(QStringLiteral("fizeto_iszam"), irsz);
        setValue(QStringLiteral("fizeto_telepules"), telepules);
        setValue(QStringLiteral("fizeto_utca"), cim);
        // Builds the display line like partner_adatsor in the select list: name(settlement,
        // address).
        setWorkValue(QStringLiteral("partner_adatsor"), nev + QLatin1Char('(') + telepules + QStringLiteral(", ") + cim + QLatin1Char(')'));
    }
    return true;
}

bool SzerzodesBrowse::setProperty(int ingatlanKod)
{
    if (!setValue(QStringLiteral("ingatlankod"), ingatlanKod))
        return false;
    auto m2 = data().GetSQLResult(QStringLiteral("select negyzetmeter from ingatlan where kod = ?"), {ingatlanKod});
    // An empty or failed area read leaves berelt_negyzetmeter unchanged; otherwise the area passes
    // through RoundAmount with 0 before it is stored.
    if (m2 && !m2.value().isEmpty())
        setValue(QStringLiteral("berelt_negyzetmeter"), RoundAmount(0, m2.value().toDouble()));
    // The display line comes from the same database function the select list uses, and a failed
    // read gives an empty text.
    setWorkValue(QStringLiteral("ingatlan_adatsor"),
                 data().GetSQLResult(QStringLiteral("select get_ingatlan_adatsor(?, false)"), {ingatlanKod}).valueOr(QString()));
    return true;
}

bool SzerzodesBrowse::setClass(int besorolasKod)
{
    if (!setValue(QStringLiteral("ingatlan_besorolaskod"), besorolasKod))
        return false;
    // The class text follows the key, and a failed read gives an empty text.
    setWorkValue(QStringLiteral("ingatlan_besorolas"),
                 data().GetSQLResult(QStringLiteral("select besorolasmod from ingatlanbesorolastorzs where kod = ?"), {besorolasKod})
                     .valueOr(QString()));
    return true;
}

bool SzerzodesBrowse::setBank(int bankKod)
{
    if (!setValue(QStringLiteral("penzintezet"), bankKod))
        return false;
    setWorkValue(QStringLiteral("f_penzint_nev"), data().GetPenzintezetNev(bankKod).valueOr(QString()));
    return true;
}

bool SzerzodesBrowse::setPaymentMethod(int fizmodKod)
{
    if (!setValue(QStringLiteral("fizetesmod"), fizmodKod))
        return false;
    setWorkValue(QStringLiteral("fizetesmod_nev"), data().GetFizetesmodNev(fizmodKod).valueOr(QString()));
    return true;
}

QPair<QDate, QDate> SzerzodesBrowse::KartonRange(const QDate &kezdete, int openYear)
{
    // An invalid start takes the fixed earliest date, and the range always ends on 31 December of
    // the open year.
    return {kezdete.isValid() ? kezdete : QDate(1990, 1, 1), QDate(openYear, 12, 31)};
}

QPair<QDate, QDate> SzerzodesBrowse::KartonNyitottRange(const QDate &kezdete, int openYear)
{
    // A start in any other year, earlier or later, and an invalid start both give 1 January of the
    // open year.
    const QDate from = kezdete.isValid() && kezdete.year() == openYear ? kezdete : QDate(openYear, 1, 1);
    return {from, QDate(openYear, 12, 31)};
}

QString SzerzodesBrowse::fizetoAdatsor() const
{
    return text(QStringLiteral("fizeto_neve")) + QStringLiteral(" - ") + text(QStringLiteral("fizeto_cime"));
}

QVariant SzerzodesBrowse::computed(const QSqlRecord &record, const QString &field) const
{
    // Builds the address as postal code, a space, settlement, a comma and the street; for example,
    // "1111", "Town" and "Main street" give "1111 Town, Main street". Null parts become empty
    // texts.
    if (field == QLatin1String("fizeto_cime"))
        return record.value(QStringLiteral("fizeto_iszam")).toString() + QLatin1Char(' ')
               + record.value(QStringLiteral("fizeto_telepules")).toString() + QStringLiteral(", ")
               + record.value(QStringLiteral("fizeto_utca")).toString();
    if (field == QLatin1String("gyakorisag_nev"))
        return record.value(QStringLiteral("gyakorisag")).isNull() ? QString()
                                                                    : GyakorisagSzoveg(record.value(QStringLiteral("gyakorisag")).toInt());
    // Any other field is not computed here and yields an invalid QVariant.
    return {};
}

void SzerzodesBrowse::selected(const QSqlRecord &record)
{
    // The values are handed over as text, so a null key becomes an empty string.
    SelectedPartnerKod = record.value(QStringLiteral("partnerkod")).toString();
    SelectedFizetoNeve = record.value(QStringLiteral("fizeto_neve")).toString();
    SelectedBesorolasKod = record.value(QStringLiteral("ingatlan_besorolaskod")).toString();
}

} // namespace tovrin
