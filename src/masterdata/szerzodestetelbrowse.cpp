/*
 * Lists and edits the service items of one contract. setContract stores the contract key, which
 * addConditions and initNewRecord both read, and then opens or refreshes the list. setSzolgtetel
 * fills an item's kind and display texts from the chosen service item, and beforeStore stores the
 * net amount before saving. computed derives the VAT and gross amounts from that stored amount and
 * the VAT rate text.
 */
#include "masterdata/szerzodestetelbrowse.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "db/tdmdata.h"
#include <QSqlQuery>

namespace tovrin {

SzerzodesTetelBrowse::SzerzodesTetelBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef SzerzodesTetelBrowse::Def()
{
    BrowseDef d;
    d.formName = QStringLiteral("Tszerzodes_torzsForm_tetel");
    d.caption = QStringLiteral("Szolgáltatási tételek");
    d.table = QStringLiteral("szerzodestetel");
    d.keyExpr = QStringLiteral("szerzodestetel.kod");
    d.selectLines = {QStringLiteral("select szerzodestetel.*, szolgtetel.nev as szolgtetel, szolgtetel.mee as mee,"
                                    " afa_kulcs.afa_kulcs as afa_kulcs_szoveg"),
                     QStringLiteral("  from szerzodestetel"),
                     QStringLiteral("  left join szolgtetel on szolgtetel.kod = szerzodestetel.szolgtetelkod"),
                     QStringLiteral("  left join afa_kulcs on afa_kulcs.kod = szolgtetel.afakulcs")};
    auto c = [](const char *field, const char *title, const char *order, int width, ColumnKind kind = ColumnKind::Text,
                int decimals = -1) {
        return BrowseColumn{QString::fromLatin1(field), QString::fromUtf8(title), QString::fromLatin1(order), width, kind, decimals};
    };
    d.columns = {c("szolgtetel", "Tétel megnevezése", "szolgtetel.nev", 220),
                 c("kezdete", "Hatály kezdete", "szerzodestetel.kezdete", 85, ColumnKind::Date),
                 c("vege", "Hatály vége", "szerzodestetel.vege", 85, ColumnKind::Date),
                 c("mennyiseg", "Mennyiség", "szerzodestetel.mennyiseg", 70, ColumnKind::Float),
                 c("mee", "Me.e.", "szolgtetel.mee", 45),
                 c("egysegar", "Egységár", "szerzodestetel.egysegar", 80, ColumnKind::Float, 2),
                 c("szazalek", "Százalék", "szerzodestetel.szazalek", 60, ColumnKind::Float),
                 c("brutto", "Összeg", "", 80, ColumnKind::Integer)};
    d.paged = false;
    d.filterPanel = false;
    d.firstField = QStringLiteral("szolgtetelkod");
    return d;
}

Status SzerzodesTetelBrowse::setContract(int kod)
{
    // A pending edit is cancelled first so that it is not carried over to another contract.
    if (editing())
        cancel();
    // The key must be set before opening or refreshing, because addConditions reads it for the
    // list query.
    szerzodesKod = kod;
    // The first call prepares and opens the browser, and later calls only refresh it.
    if (!isOpen()) {
        prepareShow();
        return open();
    }
    return refresh(false);
}

void SzerzodesTetelBrowse::addConditions(SqlConditions &conditions) const
{
    conditions.add(QStringLiteral("(szerzodestetel.szerzodeskod = :szerzodeskod)"), {{QStringLiteral("szerzodeskod"), szerzodesKod}});
    // Keeps the items whose validity overlaps the open year. An item running from an earlier year
    // into the open year or beyond passes both conditions. An item ending before that year's 1
    // January, or starting on or after the next 1 January, is left out.
    if (hideOtherYears) {
        const int year = data().session().openYear;
        conditions.add(QStringLiteral("((szerzodestetel.vege is null) or (szerzodestetel.vege >= :evkezdet))"),
                       {{QStringLiteral("evkezdet"), QDate(year, 1, 1)}});
        conditions.add(QStringLiteral("((szerzodestetel.kezdete is null) or (szerzodestetel.kezdete < :kovevkezdet))"),
                       {{QStringLiteral("kovevkezdet"), QDate(year + 1, 1, 1)}});
    }
}

void SzerzodesTetelBrowse::initNewRecord(QSqlRecord &)
{
    setWorkValue(QStringLiteral("szerzodeskod"), szerzodesKod);
    setWorkValue(QStringLiteral("szazalek"), 0.0);
    setWorkValue(QStringLiteral("tipus"), QString(QLatin1String("")));
    // New items start on the first day of the current month.
    setWorkValue(QStringLiteral("kezdete"), StartOfMonth(QDate::currentDate()));
}

bool SzerzodesTetelBrowse::setSzolgtetel(int szolgtetelKod)
{
    if (!setValue(QStringLiteral("szolgtetelkod"), szolgtetelKod))
        return false;
    // The item takes the service item's kind, so billing orders amount items before
    // percentage items.
    setWorkValue(QStringLiteral("tipus"), data().GetSzolgTetelTipus(szolgtetelKod).valueOr(QString()));
    // The display texts come from the same joins as the select list, and an empty or failed read
    // leaves them unchanged.
    auto q = data().GetSQLResultTable(QStringLiteral("select szolgtetel.nev, szolgtetel.mee, afa_kulcs.afa_kulcs from szolgtetel"
                                                     " left join afa_kulcs on afa_kulcs.kod = szolgtetel.afakulcs where szolgtetel.kod = ?"),
                                      {szolgtetelKod});
    if (q && q.value().next()) {
        setWorkValue(QStringLiteral("szolgtetel"), q.value().value(0).toString());
        setWorkValue(QStringLiteral("mee"), q.value().value(1).toString());
        setWorkValue(QStringLiteral("afa_kulcs_szoveg"), q.value().value(2).toString());
    }
    return true;
}

double SzerzodesTetelBrowse::Osszeg(const QVariant &mennyiseg, const QVariant &egysegar)
{
    // A null or non-numeric value converts to 0, which gives a zero amount.
    return mennyiseg.toDouble() * egysegar.toDouble();
}

Status SzerzodesTetelBrowse::beforeStore(QSqlRecord &record, bool)
{
    // osszeg is recalculated on every save from the record's quantity and unit price.
    setWorkValue(QStringLiteral("osszeg"), Osszeg(record.value(QStringLiteral("mennyiseg")), record.value(QStringLiteral("egysegar"))));
    return Status::success();
}

QVariant SzerzodesTetelBrowse::computed(const QSqlRecord &record, const QString &field) const
{
    if (field == QLatin1String("afa") || field == QLatin1String("brutto")) {
        const double osszeg = record.value(QStringLiteral("osszeg")).toDouble();
        // The rate text is converted to a number and applied as a percentage; for example, osszeg
        // 1000 with rate text "27" gives afa 0.27 × 1000 = 270.
        const double afa = SafeStrToFloat(record.value(QStringLiteral("afa_kulcs_szoveg")).toString()) / 100.0 * osszeg;
        if (field == QLatin1String("afa"))
            return afa;
        // The net amount and the VAT are each passed through RoundAmount on their own, then added
        // and converted to qint64.
        return qint64(RoundAmount(0, osszeg) + RoundAmount(0, afa));
    }
    return {};
}

} // namespace tovrin
