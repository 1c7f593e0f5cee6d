/*
 * Tests the audit XML export: AuditExportService selects invoices by date or by number range from
 * the tax fixture's database, checks each for data the schema requires, and writes one file or
 * none. Faulty invoices either stop the export with one message listing them all, or are left out
 * on request with the list passed to a callback. Helpers are tested directly: AuditDecimal formats
 * amounts, AuditVatRows groups items into VAT rows, AuditText cleans texts and AuditIssuerFaults
 * checks the seller. Each test builds invoices with the fixture, exports into a temporary
 * directory and reads the result back through SchemaErrors and XPath.
 */
#include "tax_fixture.h"
#include "taxauthority/auditexport.h"
#include "xmlcheck.h"
#include <QFile>
#include <QTemporaryDir>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// A file that cannot be opened reads as empty, so a file that was never written compares as empty.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AuditDecimal, SchemaDecimals)
{
    // Rounds to cents and drops trailing zeros: 0.4516 gives 0.45, 27 gives 27, and -0.001 rounds
    // to zero and prints without a sign.
    const struct { double value; const char *text; } cases[] = {
        {1234.5, "1234.5"}, {27, "27"}, {0, "0"}, {-0.001, "0"}, {0.1 + 0.2, "0.3"},
        {-12.254, "-12.25"}, {0.4516, "0.45"}, {12345678.126, "12345678.13"}, {-3810, "-3810"},
        // through the money rounding, not the binary double: 1.015 and 2.675 are not below the half
        {1.015, "1.02"}, {2.675, "2.68"}, {-2.675, "-2.68"}, {9999999999.994, "9999999999.99"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuditDecimal(c.value), QString::fromLatin1(c.text)) << c.value;
}

class AuditExportTest : public TaxTest {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("nav.xml")); }

    // The export date is fixed so export_datuma can be compared; the control is empty, so faulty
    // invoices stop the export.
    Result<int> run(const AuditSelection &s) { return AuditExportService(*data).exportTo(s, path(), {}, QDate(2024, 5, 2)); }
    static AuditSelection dates(QDate from, QDate to)
    {
        AuditSelection s;
        s.from = from;
        s.to = to;
        return s;
    }
};

// Every case of the mapping in one file that the authority's schema accepts.
TEST_F(AuditExportTest, FileIsValidAndCarriesTheInvoices)
{
    const QDate d(2024, 3, 15);
    // The fields run name, quantity, unit price, VAT rate, unit and classification: 4.5 × 520 =
    // 2340 net at 5 % gives the 117 VAT checked below.
    ItemSpec water{QStringLiteral("Vízdíj"), 4.5, 520, 5, QStringLiteral("m3"), QStringLiteral("36.00.20")};
    // The default item and the 2500 one are both at 27 %: 1000 + 2500 is the 3500 net of that VAT
    // row.
    invoice(QStringLiteral("00000101"), d, {ItemSpec{}, ItemSpec{QStringLiteral("Közös költség"), 1, 2500}, water});
    // The extra pairs override columns of the invoice row: a null tax number and an empty payment
    // mode make the vevo/adoszam and fiz_mod elements disappear.
    invoice(QStringLiteral("00000102"), d.addDays(1), {ItemSpec{QStringLiteral("Lakbér"), 1, 1234.5, 0, QStringLiteral("hó"), QString()}},
            {{"szamla_partneradoszam", QVariant(QMetaType::fromType<QString>())}, {"szamla_fizmodnev", ""}});
    // A negative quantity gives negative amounts: -1000 plus 27 % VAT is the -1270 gross checked
    // below.
    invoice(QStringLiteral("00000103"), d.addDays(2), {ItemSpec{QStringLiteral("Lakbér"), -1, 1000}},
            {{"szamla_sztornozo", true}, {"szamla_sztornobizonylat", "00000101"}});
    invoice(QStringLiteral("00000100"), d.addMonths(1), {ItemSpec{}});   // outside the range
    // A row with only a date is not counted, so the result is 3 although four rows fall in March.
    exec(QStringLiteral("insert into szamla (szamla_datum) values ('2024-03-20')"));   // a pre-invoice

    auto r = run(dates(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 3);
    const QByteArray xml = readFile(path());
    ASSERT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.left(60).toStdString();
    EXPECT_EQ(SchemaErrors(xml), QString());

    XPathDoc doc(xml);
    const QString inv101 = QStringLiteral("/n:szamlak/n:szamla[n:fejlec/n:szlasorszam='00000101']");
    const QString inv102 = QStringLiteral("/n:szamlak/n:szamla[n:fejlec/n:szlasorszam='00000102']");
    const QString inv103 = QStringLiteral("/n:szamlak/n:szamla[n:fejlec/n:szlasorszam='00000103']");
    const struct { QString xpath; const char *expected; } checks[] = {
        {QStringLiteral("string(/n:szamlak/n:export_datuma)"), "2024-05-02"},
        {QStringLiteral("string(/n:szamlak/n:export_szla_db)"), "3"},
        {QStringLiteral("string(/n:szamlak/n:kezdo_ido)"), "2024-03-01"},
        {QStringLiteral("string(/n:szamlak/n:zaro_ido)"), "2024-03-31"},
        {QStringLiteral("string(/n:szamlak/n:kezdo_szla_szam)"), "00000101"},
        {QStringLiteral("string(/n:szamlak/n:zaro_szla_szam)"), "00000103"},
        // two items at 27 % and one at 5 %: three items, two VAT rows
        {QStringLiteral("count(%1/n:termek_szolgaltatas_tetelek)").arg(inv101), "3"},
        {QStringLiteral("count(%1/n:osszesites/n:afarovat)").arg(inv101), "2"},
        {QStringLiteral("string(%1/n:osszesites/n:afarovat[n:adokulcs='27']/n:nettoar)").arg(inv101), "3500"},
        {QStringLiteral("string(%1/n:osszesites/n:afarovat[n:adokulcs='5']/n:adoertek)").arg(inv101), "117"},
        {QStringLiteral("string(%1/n:termek_szolgaltatas_tetelek[3]/n:menny)").arg(inv101), "4.5"},
        {QStringLiteral("string(%1/n:termek_szolgaltatas_tetelek[3]/n:mertekegys)").arg(inv101), "m3"},
        {QStringLiteral("string(%1/n:termek_szolgaltatas_tetelek[3]/n:besorszam)").arg(inv101), "36.00.20"},
        {QStringLiteral("string(%1/n:szamlakibocsato/n:cim/n:iranyitoszam)").arg(inv101), "1051"},
        {QStringLiteral("string(%1/n:szamlakibocsato/n:cim/n:telepules)").arg(inv101), "Budapest"},
        {QStringLiteral("string(%1/n:vevo/n:adoszam)").arg(inv101), "87654321-1-42"},
        {QStringLiteral("string(%1/n:nem_kotelezo/n:fiz_hatarido)").arg(inv101), "2024-03-23"},
        {QStringLiteral("count(%1/n:modosito_szla)").arg(inv101), "0"},   // the cancelled one unchanged
        // a net of 1234.5 keeps its half; a buyer without tax number gets no adoszam
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:nettoarossz)").arg(inv102), "1234.5"},
        {QStringLiteral("string(%1/n:termek_szolgaltatas_tetelek/n:nettoegysar)").arg(inv102), "1234.5"},
        {QStringLiteral("count(%1/n:vevo/n:adoszam)").arg(inv102), "0"},
        {QStringLiteral("count(%1/n:nem_kotelezo/n:fiz_mod)").arg(inv102), "0"},
        {QStringLiteral("count(%1/n:termek_szolgaltatas_tetelek/n:besorszam)").arg(inv102), "0"},
        // the storno document names the invoice it cancels
        {QStringLiteral("string(%1/n:modosito_szla/n:eredeti_sorszam)").arg(inv103), "00000101"},
        // an invoice is of type 1, a storno document cancels one: type 4
        {QStringLiteral("string(%1/n:fejlec/n:szlatipus)").arg(inv101), "1"},
        {QStringLiteral("string(%1/n:fejlec/n:szlatipus)").arg(inv103), "4"},
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:bruttoarossz)").arg(inv103), "-1270"},
    };
    for (const auto &c : checks)
        EXPECT_EQ(doc.eval(c.xpath), QString::fromUtf8(c.expected)) << c.xpath.toStdString();
}

// Number mode: the numbers are bound values compared as text; the root carries the dates
// of the first and last invoice found.
TEST_F(AuditExportTest, NumberRange)
{
    // Numbers and dates run in different orders, so the root dates must come from the invoices
    // found, not from the first and last number.
    invoice(QStringLiteral("00000201"), QDate(2024, 2, 10), {ItemSpec{}});
    invoice(QStringLiteral("00000202"), QDate(2024, 1, 5), {ItemSpec{}});
    invoice(QStringLiteral("00000203"), QDate(2024, 2, 1), {ItemSpec{}});
    invoice(QStringLiteral("00000204"), QDate(2023, 12, 1), {ItemSpec{}});

    AuditSelection s;
    s.mode = AuditSelection::Mode::Numbers;
    s.firstNumber = QStringLiteral("00000201");
    s.lastNumber = QStringLiteral("00000203");
    auto r = run(s);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 3);
    const QByteArray xml = readFile(path());
    EXPECT_EQ(SchemaErrors(xml), QString());
    XPathDoc doc(xml);
    EXPECT_EQ(doc.eval(QStringLiteral("string(/n:szamlak/n:kezdo_ido)")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(doc.eval(QStringLiteral("string(/n:szamlak/n:zaro_ido)")), QStringLiteral("2024-02-10"));
    // 00000204 is outside the range; the earliest date found is the January one and the latest the
    // February one.
    EXPECT_EQ(doc.eval(QStringLiteral("string(/n:szamlak/n:zaro_szla_szam)")), QStringLiteral("00000203"));

    // A typed quote is a value like any other.
    s.lastNumber = QStringLiteral("00000203') or ('1'='1");
    r = run(s);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 3);
}

TEST_F(AuditExportTest, NothingFoundWritesNoFile)
{
    invoice(QStringLiteral("00000301"), QDate(2024, 3, 1), {ItemSpec{}});
    // The only invoice is in March, so an April range finds nothing.
    auto r = run(dates(QDate(2024, 4, 1), QDate(2024, 4, 30)));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kAuditNoInvoice);
    EXPECT_FALSE(QFile::exists(path()));
}

// Invoices the schema would refuse are all named in one message and nothing is written; an
// earlier file of the same name stays as it was.
TEST_F(AuditExportTest, MissingMandatoryDataListedBeforeWriting)
{
    const QDate d(2024, 3, 1);
    invoice(QStringLiteral("00000401"), d, {ItemSpec{}});
    // 00000401 is complete; each other invoice has one or more faults, and one invoice's faults
    // are joined into a single line with semicolons.
    invoice(QStringLiteral("00000402"), d, {ItemSpec{}}, {{"szamla_partneriszam", ""}});
    invoice(QStringLiteral("00000403"), d, {ItemSpec{QString(), 1, 100}, ItemSpec{QStringLiteral("Víz"), 1, 100, 5, QString()}});
    // A four-character tax number is outside the 8 to 20 range, and no items counts as a fault of
    // its own.
    invoice(QStringLiteral("00000404"), d, {}, {{"szamla_partneradoszam", "1234"}});
    {
        // A file already at the path must come through unchanged, which shows the checks run
        // before the file is opened for writing.
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    auto r = run(dates(d, d));
    ASSERT_FALSE(r.ok());
    const QString m = r.error();
    EXPECT_TRUE(m.startsWith(kAuditFaultsHeading)) << m.toStdString();
    const char *expected[] = {
        "00000402: vevő irányítószáma hiányzik",
        "00000403: 1. tétel megnevezése hiányzik; 2. tétel mennyiségi egysége hiányzik",
        "00000404: vevő adószáma hibás (8-20 karakter); nincs tétele",
    };
    for (const char *e : expected)
        EXPECT_TRUE(m.contains(QString::fromUtf8(e))) << e << "\n" << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("00000401"))) << m.toStdString();
    EXPECT_EQ(readFile(path()), QByteArray("earlier"));
}

// Once the clerk has seen the list, the complete invoices can go without the faulty ones.
TEST_F(AuditExportTest, FaultyInvoicesLeftOutOnRequest)
{
    const QDate d(2024, 3, 1);
    invoice(QStringLiteral("00000501"), d, {ItemSpec{}});
    invoice(QStringLiteral("00000502"), d, {});
    AuditExportControl c;
    c.skipFaulty = true;
    QString listed;
    // The callback receives the listed faults, so the clerk's list and the file's content can be
    // checked separately.
    c.skipped = [&](const QString &m, int) { listed = m; };
    auto r = AuditExportService(*data).exportTo(dates(d, d), path(), c, d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 1);
    EXPECT_TRUE(listed.contains(QStringLiteral("00000502: nincs tétele"))) << listed.toStdString();
    const QByteArray xml = readFile(path());
    EXPECT_EQ(SchemaErrors(xml), QString());
    EXPECT_EQ(XPathDoc(xml).eval(QStringLiteral("count(//n:szamla)")), QStringLiteral("1"));
}

// Gross is net + VAT in every place of the file, whatever the document's own gross holds (a
// cash document's is rounded to 5 forints); exempt items have a VAT row and a clause of their own.
TEST_F(AuditExportTest, GrossAddsUpAndExemptStandsApartFromZero)
{
    const QDate d(2024, 3, 15);
    // The seventh field differs between items; only invoice 601, with the rent, gets the exemption
    // clause, while 602, which shares only the interest item, gets none.
    ItemSpec rent{QStringLiteral("Lakásbérleti díj"), 1, 50000, 0, QStringLiteral("hó"), QStringLiteral("68.20.11"), 5};
    ItemSpec interest{QStringLiteral("Késedelmi kamat"), 1, 123.45, 0, QStringLiteral("db"), QString(), 4};
    ItemSpec water{QStringLiteral("Vízdíj"), 3, 333.33, 27, QStringLiteral("m3"), QStringLiteral("36.00.20"), 1};
    // 50 000 + 123.45 + 999.99 net, 269.9973 VAT: the document's gross says 51 395 (cash rounding).
    invoice(QStringLiteral("00000601"), d, {rent, interest, water}, {{"szamla_brutto", 51395.0}});
    invoice(QStringLiteral("00000602"), d, {ItemSpec{}, interest});

    auto r = run(dates(d, d));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const QByteArray xml = readFile(path());
    EXPECT_EQ(SchemaErrors(xml), QString());
    XPathDoc doc(xml);
    const QString a = QStringLiteral("/n:szamlak/n:szamla[n:fejlec/n:szlasorszam='00000601']");
    const QString b = QStringLiteral("/n:szamlak/n:szamla[n:fejlec/n:szlasorszam='00000602']");
    const struct { QString xpath; const char *expected; } checks[] = {
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:nettoarossz)").arg(a), "51123.44"},
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:afaertekossz)").arg(a), "270"},
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:bruttoarossz)").arg(a), "51393.44"},
        // three VAT rows: 0 % and exempt apart, each adding up
        {QStringLiteral("count(%1/n:osszesites/n:afarovat)").arg(a), "3"},
        {QStringLiteral("count(%1/n:osszesites/n:afarovat[n:adokulcs='0'])").arg(a), "2"},
        {QStringLiteral("string(%1/n:osszesites/n:afarovat[n:adokulcs='27']/n:bruttoar)").arg(a), "1269.99"},
        {QStringLiteral("string(%1/n:termek_szolgaltatas_tetelek[3]/n:bruttoar)").arg(a), "1269.99"},
        {QStringLiteral("string(%1/n:zaradekok/n:adoment_hiv)").arg(a), "true"},
        {QStringLiteral("count(%1/n:zaradekok)").arg(b), "0"},
        {QStringLiteral("count(%1/n:osszesites/n:afarovat)").arg(b), "2"},
    };
    for (const auto &c : checks)
        EXPECT_EQ(doc.eval(c.xpath), QString::fromUtf8(c.expected)) << c.xpath.toStdString();
    // Every gross of the file, read back as decimals in cents, is its net plus its VAT.
    for (const QString &where : {QStringLiteral("//n:termek_szolgaltatas_tetelek"), QStringLiteral("//n:afarovat")}) {
        const int n = doc.eval(QStringLiteral("count(%1)").arg(where)).toInt();
        for (int i = 1; i <= n; ++i) {
            const auto cents = [&](const char *child) {
                return qRound64(doc.eval(QStringLiteral("string((%1)[%2]/n:%3)").arg(where).arg(i).arg(QLatin1String(child))).toDouble() * 100);
            };
            EXPECT_EQ(cents("bruttoar"), cents("nettoar") + cents("adoertek")) << where.toStdString() << " " << i;
        }
    }
}

TEST(AuditVatRows, ExemptItemsApartFromZeroRated)
{
    // The last field marks an exempt item: a and d are grouped into one row of 130, b stays apart
    // as a zero-rated row of 50, and c gets a row at 27 %.
    const QList<AuditItem> items = {
        {QStringLiteral("a"), {}, {}, 1, 100, 100, 0, 0, true},
        {QStringLiteral("b"), {}, {}, 1, 50, 50, 0, 0, false},
        {QStringLiteral("c"), {}, {}, 1, 10, 10, 27, 2.7, false},
        {QStringLiteral("d"), {}, {}, 1, 30, 30, 0, 0, true},
    };
    const QList<AuditVatRow> rows = AuditVatRows(items);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows[0].exempt);
    EXPECT_EQ(*rows[0].netto, 50);
    EXPECT_TRUE(rows[1].exempt);
    EXPECT_EQ(*rows[1].netto, 130);
    EXPECT_EQ(*rows[2].afakulcs, 27);
}

// Texts made only of control characters are missing texts; other control characters become
// blanks. Amounts past the schema's ten digits stop the export before anything is written.
TEST_F(AuditExportTest, ControlCharactersAndOversizedAmounts)
{
    const QDate d(2024, 3, 1);
    // A name of control characters only is cleaned to empty and then counts as missing.
    invoice(QStringLiteral("00000701"), d, {ItemSpec{QStringLiteral("\x01\x02\x1f"), 1, 100}});
    // 1e10 has eleven integer digits, one too many for both the item and the invoice total.
    invoice(QStringLiteral("00000702"), d, {ItemSpec{QStringLiteral("Lakbér"), 1, 1e10}});
    // 9999999999.99 has exactly ten integer digits, so it passes; the bell character in the
    // buyer's name becomes a blank.
    invoice(QStringLiteral("00000703"), d, {ItemSpec{QStringLiteral("Lakbér"), 1, 9999999999.99, 0}},
            {{"szamla_partnernev", QStringLiteral("Teszt\aElek")}});
    auto r = run(dates(d, d));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("00000701: 1. tétel megnevezése hiányzik"))) << r.error().toStdString();
    EXPECT_TRUE(r.error().contains(QStringLiteral("00000702: 1. tétel egy értéke túl nagy (legfeljebb 10 egész számjegy); "
                                                  "a számla végösszege túl nagy"))) << r.error().toStdString();
    EXPECT_FALSE(r.error().contains(QStringLiteral("00000703"))) << r.error().toStdString();
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(AuditText(QStringLiteral("\x01\x02")), QString());
    // Trims the ends and turns inner tab and newline into single blanks.
    EXPECT_EQ(AuditText(QStringLiteral(" Lakbér\tjanuár\n")), QStringLiteral("Lakbér január"));

    // The rest go once the clerk agrees; the message says they were left out, and the file
    // holds the cleaned name.
    AuditExportControl c;
    c.skipFaulty = true;
    QString listed;
    int count = 0;
    // The second argument is the number of invoices left out, two here.
    c.skipped = [&](const QString &m, int n) {
        listed = m;
        count = n;
    };
    r = AuditExportService(*data).exportTo(dates(d, d), path(), c, d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 1);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(listed.startsWith(kAuditSkippedHeading)) << listed.toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("nem készült el"))) << listed.toStdString();
    EXPECT_EQ(AuditDoneCounts(1, 2), QStringLiteral("1 számla került a fájlba, 2 hiányos számla kimaradt."));
    const QByteArray xml = readFile(path());
    EXPECT_EQ(SchemaErrors(xml), QString());
    EXPECT_EQ(XPathDoc(xml).eval(QStringLiteral("string(//n:vevo/n:nev)")), QStringLiteral("Teszt Elek"));
    EXPECT_EQ(XPathDoc(xml).eval(QStringLiteral("string(//n:vegosszeg/n:bruttoarossz)")), QStringLiteral("9999999999.99"));
}

// The seller's address comes from the company record's own fields; a postal code is four digits.
TEST_F(AuditExportTest, SellerAddressFromItsOwnFields)
{
    // The seller's address is read from these three company fields.
    exec(QStringLiteral("update vallalat set va_iranyitoszam = '1052', va_varos = 'Budapest', va_cim = 'Váci utca 12.'"));
    invoice(QStringLiteral("00000801"), QDate(2024, 3, 1), {ItemSpec{}});
    auto r = run(dates(QDate(2024, 3, 1), QDate(2024, 3, 1)));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    XPathDoc doc(readFile(path()));
    EXPECT_EQ(doc.eval(QStringLiteral("string(//n:szamlakibocsato/n:cim/n:iranyitoszam)")), QStringLiteral("1052"));
    EXPECT_EQ(doc.eval(QStringLiteral("string(//n:szamlakibocsato/n:cim/n:telepules)")), QStringLiteral("Budapest"));
    EXPECT_EQ(doc.eval(QStringLiteral("string(//n:szamlakibocsato/n:cim/n:kozterulet_neve)")), QStringLiteral("Váci utca 12."));

    AuditIssuer issuer{QStringLiteral("12345676-2-41"), QStringLiteral("Cég"), QStringLiteral("Buda"), QStringLiteral("Budapest"), QStringLiteral("Váci utca 12.")};
    // The third field holds the postal code: Buda is not four digits, and an empty code is
    // reported as missing instead.
    EXPECT_EQ(AuditIssuerFaults(issuer), QStringList{QStringLiteral("a vállalat irányítószáma hibás (négy számjegy)")});
    issuer.iranyitoszam.clear();
    EXPECT_EQ(AuditIssuerFaults(issuer), QStringList{QStringLiteral("a vállalat irányítószáma hiányzik")});
}
