/*
 * Backs the partner list. Def() selects partners with their bank's name. Two pieces of filter
 * state, aktivOnly with its cutoff and tulajKod, become WHERE clauses in addConditions() and a
 * printed line in printFilterText(). prepareShow() reads the issuing companies into a cache that
 * companyText() later searches. New rows get an issuing company from initNewRecord(), and
 * beforeStore() rewrites the tax number with dashes.
 */
#include "masterdata/partnerbrowse.h"
#include "browse/windownames.h"
#include "core/adoszam.h"
#include "db/tdmdata.h"
#include <QSqlQuery>

namespace tovrin {

PartnerBrowse::PartnerBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef PartnerBrowse::Def()
{
    BrowseDef d;
    d.formName = WindowName::Partner;
    d.caption = QStringLiteral("Partner törzs");
    d.table = QStringLiteral("partner");
    d.keyExpr = QStringLiteral("partner.kod");
    d.selectLines = {QStringLiteral("select partner.*, penzintezet.penzintezet as f_penzint_nev"),
                     QStringLiteral("  from partner"),
                     QStringLiteral("  left join penzintezet on penzintezet.kod = partner.f_penzint")};
    d.filters = {{QStringLiteral("nev"), QStringLiteral("Név:"), {QStringLiteral("partner.f_nev")}}};
    auto c = [](const char *field, const char *title, int width) {
        return BrowseColumn{QString::fromLatin1(field), QString::fromUtf8(title),
                            QStringLiteral("partner.") + QString::fromLatin1(field), width};
    };
    d.columns = {c("f_nev", "Név", 230),         c("f_irsz", "Irsz.", 50),      c("f_telepules", "Település", 130),
                 c("f_cim", "Cím", 200),         c("f_azon", "Adószám", 100),   c("f_telefon", "Telefon", 100),
                 BrowseColumn{QStringLiteral("kod"), QStringLiteral("Kód"), QStringLiteral("partner.kod"), 70, ColumnKind::Kod}};
    d.required = {{QStringLiteral("f_nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("f_nev");
    d.logInsertEdit = QStringLiteral("PARTNER TÖRZS");
    d.logDelete = QStringLiteral("PARTNER TÖRZS");
    d.loggedColumns = {QStringLiteral("f_nev"), QStringLiteral("f_telepules")};
    d.keyRestriction = true;
    d.sqlCopyName = QStringLiteral("partner_torzsForm_partnerZQuery.sql");
    return d;
}

Result<QList<PartnerBrowse::Company>> PartnerBrowse::companies() const
{
    auto q = data().GetSQLResultTable(QStringLiteral(
        "select kod, va_nev, va_banksz_csop, va_banksz_vez_int from vallalat order by kod"));
    // A failed read returns the error and leaves the previous cache in place.
    if (!q)
        return Result<QList<PartnerBrowse::Company> >(q.status());
    QList<Company> out;
    // Each company becomes its key and a text built from name, group account and bank, e.g.
    // "Alfa", "111", "Beta" give "Alfa | 111( Beta)"; the list then replaces the mutable cache.
    while (q.value().next()) {
        const QSqlQuery &r = q.value();
        out << Company{r.value(0).toInt(), r.value(1).toString() + QStringLiteral(" | ") + r.value(2).toString()
                                               + QStringLiteral("( ") + r.value(3).toString() + QLatin1Char(')')};
    }
    m_companies = out;
    return out;
}

Status PartnerBrowse::beforeStore(QSqlRecord &record, bool)
{
    // The tax number is kept in its written form, dashes included, as invoices print it.
    const QString azon = record.value(QStringLiteral("f_azon")).toString().trimmed();
    // The trimmed value is what gets formatted, and it is written back only when the dash
    // formatting changes it.
    if (const QString dashed = AdoszamWithDashes(azon); dashed != azon)
        record.setValue(QStringLiteral("f_azon"), dashed);   // stored when it was typed
    return Status::success();
}

QString PartnerBrowse::companyText(int kod) const
{
    // Linear search of the cache from the last companies() call; an unknown key or an empty cache
    // gives an empty name.
    for (const Company &c : m_companies)
        if (c.kod == kod)
            return c.text;
    return {};
}

void PartnerBrowse::prepareShow()
{
    BrowseController::prepareShow();
    // A failure here is the connection's: the list read that follows meets it and tells it.
    (void)companies();
    // The active filter is on for browsing and off in select mode, with a cutoff 180 days back.
    aktivDatum = QDate::currentDate().addDays(-180);
    aktivOnly = !SelectMode;
}

void PartnerBrowse::clearFilters()
{
    BrowseController::clearFilters();
    tulajKod = 0;
    aktivOnly = false;
}

void PartnerBrowse::addConditions(SqlConditions &conditions) const
{
    // A partner shows when at least one of its contracts is open-ended or ends on or after the
    // cutoff; partners without contracts are hidden while the filter is on.
    if (aktivOnly)
        conditions.add(QStringLiteral("exists (select 1 from szerzodes where szerzodes.partnerkod = partner.kod"
                                      " and ((szerzodes.jogviszony_vege is null) or (szerzodes.jogviszony_vege >= :aktivdatum)))"),
                       {{QStringLiteral("aktivdatum"), aktivDatum}});
    if (tulajKod != 0)
        conditions.add(QStringLiteral("(partner.tulaj_kod = :tulajkod)"), {{QStringLiteral("tulajkod"), tulajKod}});
}

void PartnerBrowse::initNewRecord(QSqlRecord &)
{
    // The issuing company of the oldest partner, or company 3.
    bool ok = false;
    // The oldest partner is the one with the lowest key; no partners, a failed query or a
    // non-numeric value leaves ok false.
    const int kod = data().GetSQLResult(QStringLiteral("select tulaj_kod from partner order by kod limit 1"))
                        .valueOr(QString()).toInt(&ok);
    setWorkValue(QStringLiteral("tulaj_kod"), ok ? kod : 3);
}

bool PartnerBrowse::setBank(int bankKod)
{
    // When the key is refused nothing else changes; a failed name lookup shows an empty bank name.
    if (!setValue(QStringLiteral("f_penzint"), bankKod))
        return false;
    setWorkValue(QStringLiteral("f_penzint_nev"), data().GetPenzintezetNev(bankKod).valueOr(QString()));
    return true;
}

QString PartnerBrowse::printFilterText() const
{
    // The filters in force after "szűrő: ", separated by commas; dates as clerks read them.
    QStringList parts;
    if (aktivOnly)
        parts << QStringLiteral("Csak aktív szerződéssel rendelkezők ") + aktivDatum.toString(QStringLiteral("yyyy.MM.dd."))
                     + QStringLiteral(" napon.");
    if (tulajKod != 0)
        parts << QStringLiteral("Kapcs.t.bank: ") + companyText(tulajKod);
    // The prefix is always there, so with no filter in force the line is just "szűrő: "; two
    // filters are joined by ", ".
    return QStringLiteral("szűrő: ") + parts.join(QStringLiteral(", "));
}

} // namespace tovrin
