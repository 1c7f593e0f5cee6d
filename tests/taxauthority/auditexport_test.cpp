#include "tax_fixture.h"
#include "taxauthority/auditexport.h"
#include "xmlcheck.h"
#include <QFile>
#include <QTemporaryDir>

using namespace tovrin;
using namespace tovrin::test;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AuditDecimal, SchemaDecimals)
{
    const struct { double value; const char *text; } cases[] = {
        {1234.5, "1234.5"}, {27, "27"}, {0, "0"}, {-0.001, "0"}, {0.1 + 0.2, "0.3"},
        {-12.254, "-12.25"}, {0.4516, "0.45"}, {12345678.126, "12345678.13"}, {-3810, "-3810"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuditDecimal(c.value), QString::fromLatin1(c.text)) << c.value;
}

class AuditExportTest : public TaxTest {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("nav.xml")); }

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
    ItemSpec water{QStringLiteral("Vízdíj"), 4.5, 520, 5, QStringLiteral("m3"), QStringLiteral("36.00.20")};
    invoice(QStringLiteral("00000101"), d, {ItemSpec{}, ItemSpec{QStringLiteral("Közös költség"), 1, 2500}, water});
    invoice(QStringLiteral("00000102"), d.addDays(1), {ItemSpec{QStringLiteral("Lakbér"), 1, 1234.5, 0, QStringLiteral("hó"), QString()}},
            {{"szamla_partneradoszam", QVariant(QMetaType::fromType<QString>())}, {"szamla_fizmodnev", ""}});
    invoice(QStringLiteral("00000103"), d.addDays(2), {ItemSpec{QStringLiteral("Lakbér"), -1, 1000}},
            {{"szamla_sztornozo", true}, {"szamla_sztornobizonylat", "00000101"}});
    invoice(QStringLiteral("00000100"), d.addMonths(1), {ItemSpec{}});   // outside the range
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
        {QStringLiteral("string(%1/n:osszesites/n:vegosszeg/n:bruttoarossz)").arg(inv103), "-1270"},
    };
    for (const auto &c : checks)
        EXPECT_EQ(doc.eval(c.xpath), QString::fromUtf8(c.expected)) << c.xpath.toStdString();
}

// Number mode: the numbers are bound values compared as text; the root carries the dates
// of the first and last invoice found.
TEST_F(AuditExportTest, NumberRange)
{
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
    invoice(QStringLiteral("00000402"), d, {ItemSpec{}}, {{"szamla_partneriszam", ""}});
    invoice(QStringLiteral("00000403"), d, {ItemSpec{QString(), 1, 100}, ItemSpec{QStringLiteral("Víz"), 1, 100, 5, QString()}});
    invoice(QStringLiteral("00000404"), d, {}, {{"szamla_partneradoszam", "1234"}});
    {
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
    c.skipped = [&](const QString &m) { listed = m; };
    auto r = AuditExportService(*data).exportTo(dates(d, d), path(), c, d);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_EQ(r.value(), 1);
    EXPECT_TRUE(listed.contains(QStringLiteral("00000502: nincs tétele"))) << listed.toStdString();
    const QByteArray xml = readFile(path());
    EXPECT_EQ(SchemaErrors(xml), QString());
    EXPECT_EQ(XPathDoc(xml).eval(QStringLiteral("count(//n:szamla)")), QStringLiteral("1"));
}
