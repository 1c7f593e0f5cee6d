/*
 * Turns one computed pre-invoice into COPY rows for szamla, tetel and idoszak, all under the same
 * key kod. addSzamlaRow writes one header row, addTetelRows one row per computed line, and
 * addIdoszakRows one row per month of the run. Each writer fills db::CopyRows value by value and
 * closes each row with endRow, so its values must follow the matching column list exactly.
 * RunStamp carries what all the run's documents share; ContractData and the pricing results supply
 * the rest.
 */
#include "billing/preinvoicerows.h"

namespace tovrin::preinvoicerows {

namespace {

// The short date format of the item date texts: year, month and day, each followed by a point.
constexpr const char *kShortDateFormat = "yyyy.MM.dd.";
// An empty item date is written as the zero date of the date arithmetic.
const QDate kZeroDate(1899, 12, 30);

QString itemDateText(const QDate &date)
{
    // An invalid (empty) date falls back to kZeroDate, so the text column gets a date text rather
    // than nothing.
    const QDate d = date.isValid() ? date : kZeroDate;
    // Written out by hand, from one calendar conversion: this runs twice for every item of a run.
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    // A year outside 1..9999 does not fit four digits, so such dates go through QDate::toString
    // instead.
    if (y < 1 || y > 9999)
        return d.toString(QLatin1String(kShortDateFormat));
    // Each field is zero-padded by digit arithmetic: 2024-03-05 gives the eleven characters
    // "2024.03.05.".
    const char buf[11] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '.',
                          char('0' + m / 10), char('0' + m % 10), '.', char('0' + day / 10), char('0' + day % 10), '.'};
    return QString::fromLatin1(buf, sizeof buf);
}

// "I" for the second number series, "N" for everything else.
QString masodbizOf(const QString &v)
{
    return v.startsWith(QLatin1Char('I')) ? QStringLiteral("I") : QStringLiteral("N");
}

} // namespace

// The order here is the order of the values in addSzamlaRow. Adding or moving a column means
// putting its value at the same position there; otherwise every later value lands in the wrong
// column.
const char *const kSzamlaColumns =
    "kod, szamla_datum, szamla_fizmodkod, szamla_fizmodnev, szamla_megjegyzes, szamla_afa, szamla_osszeg,"
    " szamla_partnerkod, szamla_partnernev, szamla_partneriszam, szamla_partnertelepules, szamla_partnerutca,"
    " szamla_partneradoszam, szamla_sztornozott, szamla_sztornozo, szamla_rendszeres, szamla_sztorno,"
    " szamla_partnerbeszedo, szamla_partnerbanksz, szamla_partnerpenzint, szamla_eloszladatum,"
    " szamla_jogvkezdete, szamla_jogvvege, szamla_szerzodeskod, szamla_besorolaskod, szamla_ingatlankod,"
    " szamla_fizetesihatarnap, szamla_idoszak1, szamla_idoszak2, szamla_ingatlan_utca, szamla_ingatlan_hazszam,"
    " szamla_ingatlan_telepules, szamla_tamogatas, masodbiz, szamla_brutto, szamla_kerekites, szamla_fizetendo,"
    " szamla_karterites, tulaj_kod, szamla_cimzett_neve, szamla_cimzett_iszam, szamla_cimzett_telepules,"
    " szamla_cimzett_utca, szamla_partnernev_csekk, c_userid, c_date, c_time";

const char *const kTetelColumns =
    "tetel_szamla_kod, tetel_no, tetel_szolgtetel, tetel_nev, tetel_tetelazon, tetel_megjegyzes, tetel_mennyiseg,"
    " tetel_egysegar, tetel_osszeg, tetel_afakulcs, tetel_afa, tetel_meenev, tetel_datum1, tetel_datum2,"
    " tetel_afakod, c_userid, c_date, c_time";

const char *const kIdoszakColumns = "szerzodeskod, ev, ho, szamla_kod, teljes";

void addSzamlaRow(db::CopyRows &r, const RunStamp &run, int kod, const ContractData &c, const DocumentTotals &t)
{
    // The four literal booleans go to sztornozott, sztornozo, rendszeres and sztorno, as false,
    // false, true and false.
    r.integer(kod).date(run.today).integer(c.fizetesmod).text(c.fizetesmodNev).textOrNull(c.megjegyzesSzlara)
        .real(t.afa).real(t.osszeg)
        .integer(c.partnerKod).text(c.fizetoNeve).text(c.fizetoIszam).text(c.fizetoTelepules).text(c.fizetoUtca)
        .text(c.partnerAzon).boolean(false).boolean(false).boolean(true).boolean(false)
        .integer(c.penzintezet).text(c.szamlaszam).integer(c.penzintezet).date(run.today)
        .date(c.jogviszonyKezdete).date(c.jogviszonyVege).integer(c.kod).integer(c.besorolasKod).integer(c.ingatlanKod);
    // A null payment deadline is written as SQL NULL rather than 0, and it still fills exactly one
    // value of the row.
    if (c.fizetesihatarnapNull)
        r.null();
    else
        r.integer(c.fizetesihatarnap);
    // A partner without an owner code takes run.firstTulajKod. masodbiz is reduced to "I" or "N"
    // by masodbizOf.
    r.date(run.period.start).date(run.period.end).integer(c.utcaKod).text(c.hazszam)
        .text(c.telepules).real(t.tamogatas).text(masodbizOf(c.masodbiz)).real(t.brutto).real(t.kerekites)
        .real(t.fizetendo).real(t.karterites)
        .integer(c.partnerTulajKodSet ? c.partnerTulajKod : run.firstTulajKod)
        .text(c.cimzettNeve).text(c.cimzettIszam).text(c.cimzettTelepules).text(c.cimzettUtca)
        .text(c.fizetoNeveCsekk).text(run.userId).date(run.stampDate).text(run.stampTime);
    r.endRow();
}

void addTetelRows(db::CopyRows &r, const RunStamp &run, int kod, const QList<ContractItem> &items, const QList<ItemLine> &lines)
{
    for (const ItemLine &line : lines) {
        // line.item indexes the items list, so this must be the same list the lines were computed
        // from by computeDocument.
        const ContractItem &it = items[line.item];
        // tetel_no is 1 on every line. An empty remark is passed to textOrNull as a null QString.
        // Item dates go out as short date texts, so an empty date appears as the zero date's text.
        r.integer(kod).integer(1).intOrNull(it.szolgtetelKod).textOrNull(it.nev).textOrNull(it.besorszam)
            .textOrNull(line.megjegyzes.isEmpty() ? QString() : line.megjegyzes)
            .real(line.mennyiseg).real(line.egysegar).real(line.osszeg).real(it.afaKulcs).real(line.afa)
            .textOrNull(it.mee).text(itemDateText(it.kezdete)).text(itemDateText(it.vege))
            .intOrNull(it.afaKod).text(run.userId).date(run.stampDate).text(run.stampTime);
        r.endRow();
    }
}

void addIdoszakRows(db::CopyRows &r, const RunStamp &run, int kod, int contract)
{
    for (const IdoszakHonap &m : run.months) {
        // One row per month in run.months, each pointing at kod. teljes is written as the text "1"
        // or "0".
        r.integer(contract).integer(m.ev).integer(m.ho).integer(kod).text(m.teljes ? QStringLiteral("1") : QStringLiteral("0"));
        r.endRow();
    }
}

} // namespace tovrin::preinvoicerows
