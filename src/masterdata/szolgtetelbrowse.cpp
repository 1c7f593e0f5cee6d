/*
 * Holds the fixed lists behind the service-item window and that window's browser definition. The
 * kind list and the unit-code list are each built once, on the first call, and returned by
 * reference. SzolgTetelTipusCaption turns a stored kind into its text, and computed() uses it to
 * fill the tipus_szoveg column, which the select does not supply. The select joins the VAT table
 * so each row carries its rate text, and setAfa keeps that text in step when the key changes in
 * the editor.
 */
#include "masterdata/szolgtetelbrowse.h"
#include "browse/windownames.h"
#include "db/tdmdata.h"

namespace tovrin {

const QList<SzolgTetelTipus> &SzolgTetelTipusok()
{
    // Built once on the first call; later calls get the same list.
    static const QList<SzolgTetelTipus> kinds = {
        {QStringLiteral("0"), QStringLiteral("Összegszerű tétel")},
        {QStringLiteral("1"), QStringLiteral("Százalékos tétel")},
        {QStringLiteral("2"), QStringLiteral("Támogatás jellegű tétel")},
        {QStringLiteral("3"), QStringLiteral("Kártérítés jellegű tétel")},
    };
    return kinds;
}

QString SzolgTetelTipusCaption(const QString &value)
{
    // Linear search by stored value; an unknown or empty value, such as "7", matches nothing and
    // yields an empty caption.
    for (const SzolgTetelTipus &k : SzolgTetelTipusok())
        if (k.value == value)
            return k.caption;
    return {};
}

const QStringList &NavUnitCodes()
{
    static const QStringList codes = {
        QStringLiteral("PIECE"), QStringLiteral("KILOGRAM"), QStringLiteral("TON"), QStringLiteral("KWH"),
        QStringLiteral("DAY"), QStringLiteral("HOUR"), QStringLiteral("MINUTE"), QStringLiteral("MONTH"),
        QStringLiteral("LITER"), QStringLiteral("KILOMETER"), QStringLiteral("CUBIC_METER"), QStringLiteral("METER"),
        QStringLiteral("LINEAR_METER"), QStringLiteral("CARTON"), QStringLiteral("PACK"), QStringLiteral("OWN"),
    };
    return codes;
}

SzolgtetelBrowse::SzolgtetelBrowse(TDMData &data, QObject *parent) : BrowseController(data, Def(), parent) {}

BrowseDef SzolgtetelBrowse::Def()
{
    BrowseDef d;
    d.formName = WindowName::SzolgaltatasiTetel;
    d.caption = QStringLiteral("Szolgáltatási tétel");
    d.table = QStringLiteral("szolgtetel");
    d.keyExpr = QStringLiteral("szolgtetel.kod");
    // The left join keeps items whose VAT key is empty or unmatched in the list, with an empty
    // rate text.
    d.selectLines = {QStringLiteral("select szolgtetel.*, afa_kulcs.afa_kulcs as afa_kulcs_szoveg"),
                     QStringLiteral("  from szolgtetel"),
                     QStringLiteral("  left join afa_kulcs on afa_kulcs.kod = szolgtetel.afakulcs")};
    d.filters = {{QStringLiteral("nev"), QStringLiteral("Név:"), {QStringLiteral("szolgtetel.nev")}}};
    // tipus_szoveg has no column in the select: its cells come from computed(), while its
    // expression names the stored code.
    d.columns = {{QStringLiteral("nev"), QStringLiteral("Név"), QStringLiteral("szolgtetel.nev"), 260},
                 {QStringLiteral("afa_kulcs_szoveg"), QStringLiteral("ÁFA kulcs"), QStringLiteral("afa_kulcs.afa_kulcs"), 70},
                 {QStringLiteral("mee"), QStringLiteral("Me.e."), QStringLiteral("szolgtetel.mee"), 60},
                 {QStringLiteral("besorszam"), QStringLiteral("Besorolási szám"), QStringLiteral("szolgtetel.besorszam"), 110},
                 {QStringLiteral("tipus_szoveg"), QStringLiteral("Tétel típus"), QStringLiteral("szolgtetel.tipus"), 160},
                 {QStringLiteral("kod"), QStringLiteral("Kód"), QStringLiteral("szolgtetel.kod"), 70, ColumnKind::Kod}};
    d.required = {{QStringLiteral("nev"), QStringLiteral("A név mező nem maradhat üresen!")}};
    d.firstField = QStringLiteral("nev");
    d.logInsertEdit = QStringLiteral("ISZÁM");
    d.logDelete = QStringLiteral("PARTNER");
    d.loggedColumns = {QStringLiteral("nev"), QStringLiteral("besorszam")};
    return d;
}

bool SzolgtetelBrowse::setAfa(int afaKod)
{
    // The key is set first; if the controller refuses it, the shown rate text is left unchanged
    // and false goes back to the caller.
    if (!setValue(QStringLiteral("afakulcs"), afaKod))
        return false;
    // The rate text is looked up at once so the grid and editor show it without a reload; a failed
    // query or a missing row gives an empty text.
    setWorkValue(QStringLiteral("afa_kulcs_szoveg"),
                 data().GetSQLResult(QStringLiteral("select afa_kulcs from afa_kulcs where kod = ?"), {afaKod}).valueOr(QString()));
    return true;
}

QVariant SzolgtetelBrowse::computed(const QSqlRecord &record, const QString &field) const
{
    if (field == QLatin1String("tipus_szoveg"))
        return SzolgTetelTipusCaption(record.value(QStringLiteral("tipus")).toString());
    return {};
}

} // namespace tovrin
