/*
 * Produces the tax authority's XML file of issued invoices. exportTo calls load, which reads the
 * numbered invoices of a date or number range with their items through one joined query and groups
 * them; it then reads the company as issuer. Next it runs every record through the fault checks,
 * so the schema's limits are tested before any output. It finally builds the document in memory
 * with AuditXml and writes it with QSaveFile. The helpers share one rounding, through money, so
 * validation, VAT grouping and the written decimals all see the same figures.
 */
#include "taxauthority/auditexport.h"
#include "core/address.h"
#include "core/numbers.h"
#include "core/workdir.h"
#include "db/tdmdata.h"
#include "browse/browsestatement.h"
#include <algorithm>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>
#include <cmath>

namespace tovrin {

namespace {

// The invoices the selection finds: numbered ones only (a pre-invoice has no number, "-"
// marks a document that never gets one).
const QString kSelectionWhere = QStringLiteral("  where szamla.szamla_bizonylatszam <> '-'");
const QString kByDate = QStringLiteral("    and szamla.szamla_datum >= :datum1 and szamla.szamla_datum <= :datum2");
const QString kByNumber = QStringLiteral(
    "    and szamla.szamla_bizonylatszam >= :szam1 and szamla.szamla_bizonylatszam <= :szam2");

// The query is the caller's head lines, the numbered-only filter, one range filter and the tail
// lines. The parameter names match the placeholders of whichever range filter was chosen.
SqlStatement selectionStatement(const AuditSelection &s, const QStringList &head, const QStringList &tail)
{
    SqlStatement st;
    st.lines = head;
    st.lines << kSelectionWhere;
    if (s.mode == AuditSelection::Mode::Dates) {
        st.lines << kByDate;
        st.params = {{QStringLiteral("datum1"), s.from}, {QStringLiteral("datum2"), s.to}};
    } else {
        st.lines << kByNumber;
        st.params = {{QStringLiteral("szam1"), s.firstNumber}, {QStringLiteral("szam2"), s.lastNumber}};
    }
    st.lines << tail;
    return st;
}

// A NULL column becomes an empty optional, so the optional XML element for it is left out instead
// of being written as 0.
std::optional<double> number(const QSqlQuery &q, const char *field)
{
    const QVariant v = q.value(QLatin1String(field));
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Every text read from the database passes through AuditText, which strips control characters and
// outer spaces.
QString text(const QSqlQuery &q, const char *field)
{
    return AuditText(q.value(QLatin1String(field)).toString());
}

Status failed(const QSqlQuery &q)
{
    return Status::failure(QStringLiteral("Az adatszolgáltatás adatai nem olvashatók: ") + q.lastError().text());
}

// The schema's text type: 1 to 100 characters.
void checkText(QStringList &faults, const QString &value, const QString &what, int maxLength = 100)
{
    // Empty and overlong values get different messages; with the default limit, 100 characters
    // pass and 101 fail.
    if (value.isEmpty())
        faults << what + QStringLiteral(" hiányzik");
    else if (value.size() > maxLength)
        faults << what + QStringLiteral(" túl hosszú (legfeljebb %1 karakter)").arg(maxLength);
}

// An empty number is a fault only when required, so the buyer may lack one. Any other value must
// have 8 to 20 characters, so 11 characters pass and 7 fail.
void checkTaxNumber(QStringList &faults, const QString &value, const QString &what, bool required)
{
    if (value.isEmpty()) {
        if (required)
            faults << what + QStringLiteral(" hiányzik");
    } else if (value.size() < 8 || value.size() > 20) {
        faults << what + QStringLiteral(" hibás (8-20 karakter)");
    }
}

void checkPostalCode(QStringList &faults, const QString &value, const QString &what)
{
    if (value.isEmpty())
        faults << what + QStringLiteral(" hiányzik");
    else if (value.size() < 4 || value.size() > 10)
        faults << what + QStringLiteral(" hibás (4-10 karakter)");
}

// The schema's decimals hold ten digits before the point.
constexpr double kDecimalLimit = 1e10;

// Every amount is compared, summed into gross and written after RoundAmount(2, …), so the checks
// and the file use the same figure.
double money(double value) { return RoundAmount(2, value); }

// Absent values are ignored. The test uses the rounded magnitude, so -9999999999 passes while
// 12345678901 (eleven integer digits) fails.
bool tooLarge(std::initializer_list<std::optional<double>> values)
{
    return std::any_of(values.begin(), values.end(), [](const std::optional<double> &v) { return v && std::abs(money(*v)) >= kDecimalLimit; });
}

const QString kTooLarge = QStringLiteral(" túl nagy (legfeljebb 10 egész számjegy)");

// Gross as the file writes it: the rounded net and VAT added, so it always adds up.
std::optional<double> gross(const std::optional<double> &net, const std::optional<double> &vat)
{
    if (!net && !vat)
        return std::nullopt;
    return money(net.value_or(0)) + money(vat.value_or(0));
}

} // namespace

// Characters of category Other_Control, such as tab and newline, become spaces before trimming, so
// "\tABC\n" gives "ABC". This keeps such characters out of the XML, where the writer would flag
// them.
QString AuditText(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return out.trimmed();
}

bool AuditInvoice::hasExempt() const
{
    return std::any_of(items.cbegin(), items.cend(), [](const AuditItem &i) { return i.exempt; });
}

// Items are grouped by exemption, by whether they have a rate, and by rounded rate; net and VAT
// are summed per group. A sum stays empty when no item of the group has that amount. For 27%
// 1000/270, 27% 500/135 and an exempt 0%, the result is [0% exempt, 27% 1500/405]: rows without a
// rate sort first as -1, and at equal rates non-exempt rows come before exempt ones.
QList<AuditVatRow> AuditVatRows(const QList<AuditItem> &items)
{
    QList<AuditVatRow> rows;
    for (const AuditItem &it : items) {
        auto row = std::find_if(rows.begin(), rows.end(), [&it](const AuditVatRow &r) {
            return r.exempt == it.exempt && r.afakulcs.has_value() == it.afakulcs.has_value()
                   && (!r.afakulcs || money(*r.afakulcs) == money(*it.afakulcs));
        });
        if (row == rows.end()) {
            rows << AuditVatRow{it.afakulcs, std::nullopt, std::nullopt, it.exempt};
            row = rows.end() - 1;
        }
        if (it.osszeg)
            row->netto = row->netto.value_or(0) + *it.osszeg;
        if (it.afa)
            row->afa = row->afa.value_or(0) + *it.afa;
    }
    std::sort(rows.begin(), rows.end(), [](const AuditVatRow &a, const AuditVatRow &b) {
        const double ra = a.afakulcs.value_or(-1), rb = b.afakulcs.value_or(-1);
        return ra != rb ? ra < rb : a.exempt < b.exempt;
    });
    return rows;
}

// For example, (12, 3) gives "12 számla került a fájlba, 3 hiányos számla kimaradt." and (12, 0)
// leaves out the skipped part.
QString AuditDoneCounts(int written, int skipped)
{
    QString s = QStringLiteral("%1 számla került a fájlba").arg(written);
    if (skipped > 0)
        s += QStringLiteral(", %1 hiányos számla kimaradt").arg(skipped);
    return s + u'.';
}

QString AuditDecimal(double value)
{
    double rounded = money(value);
    // -0.0 compares equal to 0.0, so this assignment replaces a negative zero such as a rounded
    // -0.001 with a positive one.
    if (rounded == 0.0)
        rounded = 0.0;   // no "-0"
    QString s = QString::number(rounded, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// The issuer's postal code must pass IsPostalCode, while the buyer's only needs 4 to 10
// characters.
QStringList AuditIssuerFaults(const AuditIssuer &issuer)
{
    QStringList f;
    checkTaxNumber(f, issuer.adoszam, QStringLiteral("a vállalat adószáma"), true);
    checkText(f, issuer.nev, QStringLiteral("a vállalat neve"));
    if (issuer.iranyitoszam.isEmpty())
        f << QStringLiteral("a vállalat irányítószáma hiányzik");
    else if (!IsPostalCode(issuer.iranyitoszam))
        f << QStringLiteral("a vállalat irányítószáma hibás (négy számjegy)");
    checkText(f, issuer.telepules, QStringLiteral("a vállalat települése"));
    checkText(f, issuer.cim, QStringLiteral("a vállalat címe"));
    return f;
}

// All faults are collected rather than stopping at the first, so one message lists everything
// wrong with an invoice. Items are numbered from 1 in the messages. Quantity is required, but
// prices, rate and VAT may be missing and are then left out of the file.
QStringList AuditInvoiceFaults(const AuditInvoice &inv)
{
    QStringList f;
    checkText(f, inv.bizonylatszam, QStringLiteral("számlaszám"));
    if (!inv.datum.isValid())
        f << QStringLiteral("számla kelte hiányzik");
    if (!inv.teljdatum.isValid())
        f << QStringLiteral("teljesítés dátuma hiányzik");
    checkTaxNumber(f, inv.partnerAdoszam, QStringLiteral("vevő adószáma"), false);
    checkText(f, inv.partnerNev, QStringLiteral("vevő neve"));
    checkPostalCode(f, inv.partnerIszam, QStringLiteral("vevő irányítószáma"));
    checkText(f, inv.partnerTelepules, QStringLiteral("vevő települése"));
    checkText(f, inv.partnerUtca, QStringLiteral("vevő címe"));
    // Only a storno invoice needs the original number, because writeInvoice puts it into the
    // mandatory eredeti_sorszam.
    if (inv.sztornozo)
        checkText(f, inv.sztornobizonylat, QStringLiteral("a sztornózott számla száma"));
    if (inv.items.isEmpty())
        f << QStringLiteral("nincs tétele");
    for (int i = 0; i < inv.items.size(); ++i) {
        const AuditItem &it = inv.items.at(i);
        const QString n = QStringLiteral("%1. tétel ").arg(i + 1);
        checkText(f, it.nev, n + QStringLiteral("megnevezése"));
        if (!it.mennyiseg)
            f << n + QStringLiteral("mennyisége hiányzik");
        checkText(f, it.meenev, n + QStringLiteral("mennyiségi egysége"));
        if (it.tetelazon.size() > 100)
            f << n + QStringLiteral("besorolási száma túl hosszú (legfeljebb 100 karakter)");
        // The computed gross is tested too, since two in-range amounts can add up past the limit.
        if (tooLarge({it.mennyiseg, it.egysegar, it.osszeg, it.afa, it.afakulcs, gross(it.osszeg, it.afa)}))
            f << n + QStringLiteral("egy értéke") + kTooLarge;
    }
    // The header totals and every VAT row, gross included, share a single "too large" message.
    bool totals = tooLarge({inv.osszeg, inv.afa, gross(inv.osszeg, inv.afa)});
    for (const AuditVatRow &v : inv.vat)
        totals = totals || tooLarge({v.netto, v.afa, gross(v.netto, v.afa)});
    if (totals)
        f << QStringLiteral("a számla végösszege") + kTooLarge;
    if (inv.fizmodnev.size() > 100)
        f << QStringLiteral("fizetési mód túl hosszú (legfeljebb 100 karakter)");
    return f;
}

namespace {

// A thin wrapper over QXmlStreamWriter. The opt* writers leave an element out for an empty text, a
// missing number or an invalid date. Each start must be matched by an end in the same order.
class XmlOut {
public:
    explicit XmlOut(QXmlStreamWriter &w) : m_w(w) {}
    void text(const char *name, const QString &value)
    {
        m_w.writeTextElement(QLatin1String(name), value);
    }
    // Optional elements: left out without a value.
    void optText(const char *name, const QString &value)
    {
        if (!value.isEmpty())
            text(name, value);
    }
    void optNumber(const char *name, const std::optional<double> &value)
    {
        if (value)
            text(name, AuditDecimal(*value));
    }
    void optDate(const char *name, const QDate &value)
    {
        if (value.isValid())
            text(name, value.toString(Qt::ISODate));
    }
    void start(const char *name) { m_w.writeStartElement(QLatin1String(name)); }
    void end() { m_w.writeEndElement(); }

private:
    QXmlStreamWriter &m_w;
};

// The street text goes into kozterulet_neve, inside a cim element of three children.
void writeAddress(XmlOut &x, const QString &iranyitoszam, const QString &telepules, const QString &utca)
{
    x.start("cim");
    x.text("iranyitoszam", iranyitoszam);
    x.text("telepules", telepules);
    x.text("kozterulet_neve", utca);
    x.end();
}

// Writes one szamla in a fixed order: header, issuer, buyer, one element per item, the storno
// reference, the exemption clause, optional data, then the totals. Inserting a new element means
// choosing its place in this sequence.
void writeInvoice(XmlOut &x, const AuditInvoice &inv, const AuditIssuer &issuer)
{
    // The boolean flags written with this constant (kisadozo, egyeni_vallalkozo,
    // kozv_szolgaltatas) are false for every invoice.
    const QString no = QStringLiteral("false");
    x.start("szamla");

    x.start("fejlec");
    x.text("szlasorszam", inv.bizonylatszam);
    // A storno document cancels the whole invoice: the schema's "érvénytelenítő számla".
    x.text("szlatipus", inv.sztornozo ? QStringLiteral("4") : QStringLiteral("1"));
    x.optDate("szladatum", inv.datum);
    x.optDate("teljdatum", inv.teljdatum);
    x.end();

    x.start("szamlakibocsato");
    x.text("adoszam", issuer.adoszam);
    x.text("kisadozo", no);
    x.text("nev", issuer.nev);
    writeAddress(x, issuer.iranyitoszam, issuer.telepules, issuer.cim);
    x.text("egyeni_vallalkozo", no);
    x.end();

    x.start("vevo");
    // The buyer's tax number is optional here, matching checkTaxNumber's required=false.
    x.optText("adoszam", inv.partnerAdoszam);
    x.text("nev", inv.partnerNev);
    writeAddress(x, inv.partnerIszam, inv.partnerTelepules, inv.partnerUtca);
    x.end();

    for (const AuditItem &it : inv.items) {
        x.start("termek_szolgaltatas_tetelek");
        x.text("termeknev", it.nev);
        x.optText("besorszam", it.tetelazon);
        x.optNumber("menny", it.mennyiseg);
        x.text("mertekegys", it.meenev);
        x.text("kozv_szolgaltatas", no);
        x.optNumber("nettoar", it.osszeg);
        x.optNumber("nettoegysar", it.egysegar);
        x.optNumber("adokulcs", it.afakulcs);
        x.optNumber("adoertek", it.afa);
        x.optNumber("bruttoar", gross(it.osszeg, it.afa));
        x.end();
    }

    // sztornobizonylat is non-empty here, because AuditInvoiceFaults rejects a storno invoice
    // without it.
    if (inv.sztornozo) {
        x.start("modosito_szla");
        x.text("eredeti_sorszam", inv.sztornobizonylat);
        x.end();
    }

    // Residential letting is exempt from VAT; the invoice says so by its clause.
    if (inv.hasExempt()) {
        x.start("zaradekok");
        x.text("adoment_hiv", QStringLiteral("true"));
        x.end();
    }

    x.start("nem_kotelezo");
    x.optDate("fiz_hatarido", inv.fizhatdatum);
    x.optText("fiz_mod", inv.fizmodnev);
    x.text("penznem", QStringLiteral("HUF"));
    x.end();

    x.start("osszesites");
    for (const AuditVatRow &v : inv.vat) {
        // Every child of a VAT row is mandatory: a group without amounts is no VAT row.
        if (!v.netto || !v.afakulcs || !v.afa)
            continue;
        x.start("afarovat");
        x.optNumber("nettoar", v.netto);
        x.optNumber("adokulcs", v.afakulcs);
        x.optNumber("adoertek", v.afa);
        x.optNumber("bruttoar", gross(v.netto, v.afa));
        x.end();
    }
    // The grand totals are the invoice's own stored amounts, not sums of the VAT rows; gross is
    // again the rounded net plus rounded VAT.
    x.start("vegosszeg");
    x.optNumber("nettoarossz", inv.osszeg);
    x.optNumber("afaertekossz", inv.afa);
    x.optNumber("bruttoarossz", gross(inv.osszeg, inv.afa));
    x.end();
    x.end();

    x.end();   // szamla
}

} // namespace

// Builds the whole document in memory. The count and the first and last numbers come from the list
// as given, which load orders by number. progress is called with a 1-based position before each
// invoice, so the last call is (n, n). Writer errors are checked only once, at the end.
Result<QByteArray> AuditXml(const QList<AuditInvoice> &invoices, const AuditIssuer &issuer, const QDate &exportDate,
                            const QDate &from, const QDate &to, const AuditExportControl &control)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(kNavSzamlaNamespace);
    XmlOut x(w);
    x.start("szamlak");
    x.text("export_datuma", exportDate.toString(Qt::ISODate));
    // Only the invoices passed in are counted; exportTo passes just the ones without faults.
    x.text("export_szla_db", QString::number(invoices.size()));
    x.optDate("kezdo_ido", from);
    x.optDate("zaro_ido", to);
    // With no invoices the first and last number elements are left out entirely.
    if (!invoices.isEmpty()) {
        x.text("kezdo_szla_szam", invoices.first().bizonylatszam);
        x.text("zaro_szla_szam", invoices.last().bizonylatszam);
    }
    for (int i = 0; i < invoices.size(); ++i) {
        if (control.progress)
            control.progress(i + 1, int(invoices.size()));
        writeInvoice(x, invoices.at(i), issuer);
    }
    x.end();
    w.writeEndDocument();
    if (w.hasError())
        return Result<QByteArray>::failure(QStringLiteral("Az adatszolgáltatás XML dokumentuma nem írható (érvénytelen karakter egy szövegben)."));
    return out;
}

// The dates default to the first and last day of today's month. The numbers default to the
// smallest and largest numbered invoice dated on or after a fixed start date. Either query's
// failure is returned as is.
Result<AuditDefaults> AuditExportService::defaults(const QDate &today) const
{
    AuditDefaults d;
    d.from = QDate(today.year(), today.month(), 1);
    d.to = QDate(today.year(), today.month(), today.daysInMonth());
    // Numbered invoices only: "-" would otherwise be the smallest number.
    const QString where = QStringLiteral(" from szamla where szamla_datum >= ? and szamla_bizonylatszam <> '-'");
    const QDate since(2016, 1, 1);
    auto first = m_data.GetSQLResult(QStringLiteral("select min(szamla_bizonylatszam)") + where, {since});
    if (!first)
        return Result<AuditDefaults>(first.status());
    auto last = m_data.GetSQLResult(QStringLiteral("select max(szamla_bizonylatszam)") + where, {since});
    if (!last)
        return Result<AuditDefaults>(last.status());
    d.firstNumber = first.value();
    d.lastNumber = last.value();
    return d;
}

// Reads the company row with the lowest kod. If the table is empty an empty issuer is returned,
// and AuditIssuerFaults then reports every field as missing.
Result<AuditIssuer> AuditExportService::issuer() const
{
    QSqlQuery q(m_data.ZConnection());
    if (!q.exec(QStringLiteral("select va_adosz, va_nev, va_iranyitoszam, va_varos, va_cim from vallalat order by kod limit 1")))
        return Result<AuditIssuer>(failed(q));
    AuditIssuer i;
    if (q.next()) {
        i.adoszam = text(q, "va_adosz");
        i.nev = text(q, "va_nev");
        i.iranyitoszam = text(q, "va_iranyitoszam");
        i.telepules = text(q, "va_varos");
        i.cim = text(q, "va_cim");
    }
    return i;
}

// The left join gives one row per item, and one row for an invoice with no items. Sorting by
// number and then kod keeps each invoice's rows together, and a new invoice starts whenever kod
// changes. Two invoices that share a number therefore stay separate.
Result<QList<AuditInvoice>> AuditExportService::load(const AuditSelection &selection) const
{
    const SqlStatement rows = selectionStatement(
        selection,
        {QStringLiteral("select szamla.kod, szamla.szamla_bizonylatszam, szamla.szamla_datum, szamla.szamla_teljdatum,"
                        " szamla.szamla_fizhatdatum, szamla.szamla_fizmodnev, szamla.szamla_partneradoszam,"
                        " szamla.szamla_partnernev, szamla.szamla_partneriszam, szamla.szamla_partnertelepules,"
                        " szamla.szamla_partnerutca, szamla.szamla_sztornozo, szamla.szamla_sztornobizonylat,"
                        " szamla.szamla_osszeg, szamla.szamla_afa,"
                        " tetel.kod as tetel_kod, tetel.tetel_nev as tetel_csoportnev, tetel.tetel_tetelazon,"
                        " tetel.tetel_mennyiseg, tetel.tetel_meenev, tetel.tetel_osszeg as tetel_kedvosszeg,"
                        " tetel.tetel_egysegar as tetel_kedvegysegar, tetel.tetel_afakulcs, tetel.tetel_afa as tetel_kedvafa,"
                        " upper(btrim(coalesce(afa_kulcs.afa_kulcs, ''))) = 'AM' as mentes"),
         QStringLiteral("  from szamla left join tetel on tetel.tetel_szamla_kod = szamla.kod"),
         QStringLiteral("  left join afa_kulcs on afa_kulcs.kod = tetel.tetel_afakod")},
        {QStringLiteral("  order by szamla.szamla_bizonylatszam, szamla.kod, tetel.tetel_no, tetel.kod")});
    (void)SaveSqlCopy(kAuditSqlCopyName, StatementCopyText(rows));   // diagnostic copy, best effort

    QSqlQuery q(m_data.ZConnection());
    // The rows are read once in order, so a forward-only query is enough.
    q.setForwardOnly(true);
    if (!rows.prepare(q) || !q.exec())
        return Result<QList<AuditInvoice>>(failed(q));
    QList<AuditInvoice> invoices;
    while (q.next()) {
        // Column 0 is szamla.kod, the first column of the select.
        const int kod = q.value(0).toInt();
        if (invoices.isEmpty() || invoices.last().kod != kod) {
            AuditInvoice inv;
            inv.kod = kod;
            inv.bizonylatszam = text(q, "szamla_bizonylatszam");
            inv.datum = q.value(QStringLiteral("szamla_datum")).toDate();
            inv.teljdatum = q.value(QStringLiteral("szamla_teljdatum")).toDate();
            inv.fizhatdatum = q.value(QStringLiteral("szamla_fizhatdatum")).toDate();
            inv.fizmodnev = text(q, "szamla_fizmodnev");
            inv.partnerAdoszam = text(q, "szamla_partneradoszam");
            inv.partnerNev = text(q, "szamla_partnernev");
            inv.partnerIszam = text(q, "szamla_partneriszam");
            inv.partnerTelepules = text(q, "szamla_partnertelepules");
            inv.partnerUtca = text(q, "szamla_partnerutca");
            inv.sztornozo = q.value(QStringLiteral("szamla_sztornozo")).toBool();
            inv.sztornobizonylat = text(q, "szamla_sztornobizonylat");
            inv.osszeg = number(q, "szamla_osszeg");
            inv.afa = number(q, "szamla_afa");
            invoices << inv;
        }
        // An invoice without items is kept with an empty item list, and AuditInvoiceFaults later
        // reports it as "nincs tétele".
        if (q.value(QStringLiteral("tetel_kod")).isNull())
            continue;   // an invoice without items
        AuditItem it;
        it.nev = text(q, "tetel_csoportnev");
        it.tetelazon = text(q, "tetel_tetelazon");
        it.meenev = text(q, "tetel_meenev");
        it.mennyiseg = number(q, "tetel_mennyiseg");
        it.osszeg = number(q, "tetel_kedvosszeg");
        it.egysegar = number(q, "tetel_kedvegysegar");
        it.afakulcs = number(q, "tetel_afakulcs");
        it.afa = number(q, "tetel_kedvafa");
        // An item with no VAT code row gets '' from coalesce and so counts as not exempt.
        it.exempt = q.value(QStringLiteral("mentes")).toBool();
        invoices.last().items << it;
    }
    // The VAT rows are built only after every item of every invoice has been collected.
    for (AuditInvoice &inv : invoices)
        inv.vat = AuditVatRows(inv.items);
    return invoices;
}

// The steps run in this order: load, issuer, fault checks, XML, file. A failure at any step
// returns before the file is touched. The result is the number of invoices written.
Result<int> AuditExportService::exportTo(const AuditSelection &selection, const QString &path,
                                         const AuditExportControl &control, const QDate &exportDate) const
{
    if (control.stage)
        control.stage(kAuditStagePreparing);
    auto invoices = load(selection);
    if (!invoices)
        return Result<int>(invoices.status());
    if (invoices.value().isEmpty())
        return Result<int>::failure(kAuditNoInvoice);
    auto company = issuer();
    if (!company)
        return Result<int>(company.status());

    // Everything the schema needs is checked before anything is written.
    QStringList lines;
    const QStringList issuerFaults = AuditIssuerFaults(company.value());
    if (!issuerFaults.isEmpty())
        lines << QStringLiteral("Vállalattörzs: ") + issuerFaults.join(QStringLiteral("; "));
    int faulty = 0;
    // Only the first 40 faulty invoices get their own line. For 45 faulty invoices the message has
    // 40 lines and "... és további 5 számla".
    constexpr int kListed = 40;
    QList<AuditInvoice> complete;
    for (const AuditInvoice &inv : invoices.value()) {
        const QStringList f = AuditInvoiceFaults(inv);
        if (f.isEmpty()) {
            complete << inv;
            continue;
        }
        if (++faulty <= kListed)
            lines << inv.bizonylatszam + QStringLiteral(": ") + f.join(QStringLiteral("; "));
    }
    if (faulty > kListed)
        lines << QStringLiteral("... és további %1 számla").arg(faulty - kListed);
    // An issuer fault always stops the export; invoice faults stop it unless skipFaulty is set. In
    // that case the skipped callback gets the same list and the count.
    if (!issuerFaults.isEmpty() || (faulty > 0 && !control.skipFaulty))
        return Result<int>::failure(kAuditFaultsHeading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    if (faulty > 0 && control.skipped)
        control.skipped(kAuditSkippedHeading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')), faulty);
    // If skipFaulty is set and every invoice is faulty, nothing remains to write.
    if (complete.isEmpty())
        return Result<int>::failure(kAuditNoInvoice);
    // From here the list holds only complete invoices, so the count, the first and last numbers
    // and the date range all describe what is written.
    invoices.value() = complete;

    // In number mode the period is the earliest and latest invoice date among the written
    // invoices. Those dates are valid because invoices without one were filtered out above.
    QDate from = selection.from, to = selection.to;
    if (selection.mode == AuditSelection::Mode::Numbers) {
        from = to = QDate();
        for (const AuditInvoice &inv : invoices.value()) {
            if (!from.isValid() || inv.datum < from)
                from = inv.datum;
            if (!to.isValid() || inv.datum > to)
                to = inv.datum;
        }
    }

    if (control.stage)
        control.stage(kAuditStageCopying);
    // The stop request is polled at each invoice, but AuditXml still finishes the document in
    // memory. The flag then only prevents the file from being written.
    bool stopped = false;
    AuditExportControl perInvoice = control;
    perInvoice.progress = [&](int position, int count) {
        if (control.progress)
            control.progress(position, count);
        if (control.stopRequested && control.stopRequested())
            stopped = true;
    };
    const auto written = AuditXml(invoices.value(), company.value(), exportDate, from, to, perInvoice);
    if (stopped)
        return Result<int>::failure(kAuditStopped);
    if (!written)
        return Result<int>(written.status());
    const QByteArray &xml = written.value();

    QSaveFile file(path);
    // A short write or a failed commit discards the temporary file, so the previous file at path
    // stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        return Result<int>::failure(QStringLiteral("A fájl nem írható: ") + path + QStringLiteral(" (") + file.errorString() + QLatin1Char(')'));
    return int(invoices.value().size());
}

} // namespace tovrin
