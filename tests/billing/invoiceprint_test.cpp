// The printed invoice, read back from its PDF with pdftotext: titles, storno sentence, copy
// note, conditional lines, the mailing address block's place and the archive file.
#include "billing/hctqr.h"
#include "billing/invoicearchive.h"
#include "billing/invoiceprint.h"
#include "billing/invoiceprintrun.h"
#include "billing_fixture.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// Fixed "today" handed to every PrintSzamla call in this file; the copy case expects the note "A
// másolat készült: 2026.12.11.", which matches this date.
const QDate kToday(2026, 12, 11);

// One word from the pdftotext bounding-box output, with its position converted from PDF points to
// millimetres so the checks can use the page's mm layout.
struct Word {
    QString text;
    double xMm = 0, yMm = 0;   // top-left corner on the page
};

// Runs pdftotext in layout mode, writing to stdout ("-"), and collapses every whitespace run to a
// single space with simplified(). Expected strings can then be written with single spaces, however
// the columns were laid out. If the process cannot start, the text is empty and every "present"
// check fails instead of crashing.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Runs pdftotext with -bbox, which emits one <word> element per word carrying xMin and yMin in
// points. The regex takes xMin, yMin and the text in that attribute order, and each point value is
// scaled by 25.4/72. For example, 72 pt becomes 25.4 mm, and 104.9 pt becomes about 37 mm.
QList<Word> pdfWords(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Static, so the pattern is compiled once and shared by every call.
    static const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Word{m.captured(3), m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
    }
    return out;
}

} // namespace

// Fixture that gives company 3 a fixed name, town, address, tax number and bank account, so the
// header lines can be matched word for word. It sends all PDFs into a temporary folder and sets
// the title used for second-kind documents.
class InvoicePrintTest : public BillingTest {
protected:
    void SetUp() override
    {
        BillingTest::SetUp();
        // Company kod 3 is the tulaj_kod that document() puts on every invoice, so these values
        // reach the printed header.
        exec(QStringLiteral("update vallalat set va_nev = 'Tovrin Ingatlankezelő Kft.', va_varos = 'Budapest',"
                            " va_cim = 'Fő utca 1.', va_adosz = '12345678-2-41', va_banksz = '11773016-11111111' where kod = 3"));
        // Archive PDFs land under the temporary folder, in date subfolders such as 2026-12-11, and
        // vanish with the fixture.
        print.pdfDirectory = dir.path();
        // Title printed for documents with masodbiz "I"; the "second kind" case expects this exact
        // word.
        print.masodBiz = QStringLiteral("DÍJBEKÉRŐ");
    }

    // Builds a complete invoice row from defaults and lets overrides replace or add keys. It also
    // adds one line item: 2 × 5000 = 10000 net plus 2700 VAT gives 12700 gross, matching the
    // header totals. Returns the new row's key.
    int document(const QVariantMap &overrides)
    {
        QVariantMap v{{"szamla_bizonylatszam", "00000042"}, {"szamla_datum", QDate(2026, 12, 11)},
                      {"szamla_teljdatum", QDate(2026, 11, 30)}, {"szamla_fizhatdatum", QDate(2026, 12, 19)},
                      {"szamla_fizmodnev", "Átutalás"}, {"szamla_osszeg", 10000.0}, {"szamla_afa", 2700.0},
                      {"szamla_brutto", 12700.0}, {"szamla_fizetendo", 12700.0}, {"szamla_tamogatas", 0.0},
                      {"szamla_karterites", 0.0}, {"masodbiz", "N"}, {"tulaj_kod", 3}, {"szamla_partnerkod", 42},
                      {"szamla_partnernev", "Teszt Elek"}, {"szamla_partneriszam", "1051"},
                      {"szamla_partnertelepules", "Budapest"}, {"szamla_partnerutca", "Nádor utca 1."},
                      {"szamla_cimzett_neve", "Címzett Cecília"}, {"szamla_cimzett_iszam", "1052"},
                      {"szamla_cimzett_telepules", "Budapest V."}, {"szamla_cimzett_utca", "Posta utca 2."},
                      {"szamla_idoszak1", QDate(2026, 11, 1)}, {"szamla_idoszak2", QDate(2026, 11, 30)}};
        // insert() replaces a default with the same key and adds keys that have no default, such
        // as szamla_sztorno or szamla_jogvvege.
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            v.insert(it.key(), it.value());
        // "on conflict do nothing" lets several documents in one test reuse partner 42 without a
        // duplicate-key failure.
        exec(QStringLiteral("insert into partner (kod, f_nev) overriding system value values (42, 'Teszt Elek') on conflict do nothing"));
        const int doc = insertRow(db(), QStringLiteral("szamla"), v);
        // The item copies the document's number from v, so an overridden number stays consistent
        // between header and item.
        insertRow(db(), QStringLiteral("tetel"),
                  {{"tetel_szamla_kod", doc}, {"tetel_bizonylatszam", v.value("szamla_bizonylatszam")}, {"tetel_nev", "Lakbér"},
                   {"tetel_megjegyzes", "november"}, {"tetel_mennyiseg", 2.0}, {"tetel_egysegar", 5000.0},
                   {"tetel_osszeg", 10000.0}, {"tetel_afa", 2700.0}, {"tetel_meenev", "hó"}, {"tetel_afakod", kVat27}});
        return doc;
    }

    // Prints one document as PDF and returns its path. On failure it records a non-fatal
    // expectation with the error text and returns an empty path, so the following pdftotext reads
    // nothing and the content checks report the failure too.
    QString printed(int doc, const QString &copyLabel)
    {
        auto r = PrintSzamla(db(), print, doc, copyLabel, kTitleSzamla, QStringLiteral("259"), {}, PrintSzamlaMode::Pdf, kToday);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value().pdfPath : QString();
    }

    // Deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    // Shared by every printed() call. Tests change its fields (masodBiz, cimzesX, cimzesY, copies,
    // bins) between calls, and each change affects all later prints in that test.
    InvoicePrintSettings print;
};

TEST_F(InvoicePrintTest, TitlesSentencesAndConditionalLines)
{
    // One table row: document overrides, the copy label passed to PrintSzamla, substrings that
    // must appear, and substrings that must not.
    struct Case {
        const char *name;
        QVariantMap doc;
        QString copyLabel;
        QStringList present;
        QStringList absent;
    };
    // Worked totals: gross 12700 plus a subsidy of -2700 gives 10000. With a payable of 10005 the
    // 5 difference prints as "Kerekítés: 5,00", while an exact 10000 prints no rounding line. In
    // the "no dates" case the test expects a 1899-12-30 contract end to print nothing, just as the
    // two null dates do.
    const QList<Case> cases{
        {"invoice", {}, {},
         {"SZÁMLA", "Bizonylatszám:", "00000042", "Tovrin Ingatlankezelő Kft.", "Budapest, Fő utca 1.", "Adószám: 12345678-2-41",
          "Vevő:", "1051 Budapest, Nádor utca 1.", "00000042", "2026.11.01. - 2026.11.30.", "Lakbér (november)",
          "Teljesítés dátum: 2026.11.30.", "Fizetési határidő: 2026.12.19.", "azaz tizenkétezer-hétszáz forint",
          "Fizetendő végösszeg:", "12 700", "10 000,00", "2 700,00", "12 700,00", "5 000,00", "Lap: 1"},
         {"MÁSOLAT", "A másolat készült", "Támogatás összege:", "Kerekítés:", "Kártérítés", "Ez a bizonylat", "Jogviszony vége:", "Melléklet:"}},
        {"correcting storno", {{"szamla_sztornozo", true}, {"szamla_sztornobizonylat", "00000041"}}, {},
         {"HELYESBÍTŐ SZÁMLA", "Ez a bizonylat a 00000041 számú számlát helyesbíti."}, {"SZTORNÓ", "sztornózza"}},
        {"storno", {{"szamla_sztorno", true}, {"szamla_sztornobizonylat", "00000041"}}, {},
         {"SZTORNÓ SZÁMLA", "Ez a bizonylat a 00000041 számú számlát sztornózza."}, {"HELYESBÍTŐ"}},
        {"copy", {}, "MÁSOLAT", {"MÁSOLAT", "A másolat készült: 2026.12.11."}, {}},
        {"second kind", {{"masodbiz", "I"}}, "MÁSOLAT", {"DÍJBEKÉRŐ", "MÁSOLAT"}, {"SZÁMLA "}},
        {"subsidy and second rounding", {{"szamla_tamogatas", -2700.0}, {"szamla_fizetendo", 10005.0}}, {},
         {"Támogatás összege: -2 700,00", "Kerekítés: 5,00", "10 005", "azaz tízezer-öt forint"}, {}},
        {"subsidy without rounding", {{"szamla_tamogatas", -2700.0}, {"szamla_fizetendo", 10000.0}}, {},
         {"Támogatás összege:"}, {"Kerekítés:"}},
        {"contract end and attachment", {{"szamla_jogvvege", QDate(2027, 1, 31)}, {"szamla_melleklet", "2 db mérőlap"}}, {},
         {"Jogviszony vége: 2027.01.31.", "Melléklet: 2 db mérőlap"}, {}},
        {"no dates", {{"szamla_teljdatum", QVariant(QMetaType::fromType<QDate>())}, {"szamla_fizhatdatum", QVariant(QMetaType::fromType<QDate>())},
                      {"szamla_jogvvege", QDate(1899, 12, 30)}}, {},
         {"Bizonylat kelte:"}, {"Teljesítés dátum:", "Fizetési határidő:", "Jogviszony vége:"}},
    };
    // Each case gets its own number: with n = 1 the arg() call builds "00000101", then "00000102"
    // and so on. Each case therefore inserts a separate row and writes a separate PDF file.
    int n = 0;
    for (const Case &c : cases) {
        QVariantMap v = c.doc;
        v.insert(QStringLiteral("szamla_bizonylatszam"), QStringLiteral("000001%1").arg(++n, 2, 10, QLatin1Char('0')));
        // The per-case number is replaced by "00000042" in the read-back text, so the shared
        // expectation lists can name a single number.
        const QString text = pdfText(printed(document(v), c.copyLabel)).replace(QStringLiteral("000001%1").arg(n, 2, 10, QLatin1Char('0')),
                                                                                 QStringLiteral("00000042"));
        for (const QString &s : c.present)
            EXPECT_TRUE(text.contains(s)) << c.name << ": " << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << c.name << ": " << s.toStdString();
    }
}

// With no name set for the second kind, the title falls back to "BIZONYLAT" and the word "SZÁMLA"
// must not appear anywhere on the page. The second print, under another number, checks the
// returned title field directly instead of the PDF text.
TEST_F(InvoicePrintTest, ASecondKindDocumentWithoutANamePrintsATitle)
{
    print.masodBiz.clear();
    const QString text = pdfText(printed(document({{"masodbiz", "I"}}), QString()));
    EXPECT_TRUE(text.contains(QStringLiteral("BIZONYLAT"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SZÁMLA"))) << text.toStdString();
    EXPECT_TRUE(PrintSzamla(db(), print, document({{"masodbiz", "I"}, {"szamla_bizonylatszam", "00000043"}}), QString(),
                            kTitleSzamla, QStringLiteral("259"), {}, PrintSzamlaMode::Pdf, kToday)
                    .value()
                    .title == QStringLiteral("BIZONYLAT"));
}

TEST_F(InvoicePrintTest, ArchiveFileAndTheAddressBlockInTheEnvelopeWindow)
{
    // The folder is the root plus the date written as yyyy-MM-dd, here 2026-12-11, even though the
    // format passed in is "yyyy.MM.dd.".
    EXPECT_EQ(invoiceArchiveFolder(QStringLiteral("/arch"), QDate(2026, 12, 11), QStringLiteral("yyyy.MM.dd.")), QStringLiteral("/arch/2026-12-11"));
    const int doc = document({});
    const QString path = printed(doc, {});
    // The archive file is named after the document number, inside the folder of the document date.
    EXPECT_EQ(path, dir.filePath(QStringLiteral("2026-12-11/00000042.pdf")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Looks for the PDF/A identification key in the file's raw bytes.
    EXPECT_TRUE(f.readAll().contains("pdfaid:part"));   // PDF/A
    // Exactly one file in the folder, so printing leaves no temporary or extra files beside the
    // PDF.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("2026-12-11"))).entryList(QDir::Files), QStringList{QStringLiteral("00000042.pdf")});
    // The second series counts its numbers separately: its file does not overwrite the first's.
    const QString second = printed(document({{"masodbiz", "I"}}), {});
    // A second-kind document with the same number gets a "BIZ" prefix, so both files exist side by
    // side.
    EXPECT_EQ(second, dir.filePath(QStringLiteral("2026-12-11/BIZ00000042.pdf")));
    EXPECT_TRUE(QFile::exists(path));

    // The block's top-left corner: x mm from the footer's left edge (the left margin, 8 mm),
    // y mm below the footer's top (56 mm above the bottom margin of 4 mm on the 148 mm page).
    struct Case { QString x, y; double xMm, yMm; };
    // Expected positions: x "29" gives 8 + 29 = 37 mm, and y "38" gives 148 − 4 − 56 + 38 = 126
    // mm. The third case, a non-numeric x and an empty y, expects zero offsets: 8 mm and 88 mm,
    // the footer's own corner.
    for (const Case &c : {Case{"29", "38", 8 + 29, 148 - 4 - 56 + 38}, Case{"40", "30", 8 + 40, 148 - 4 - 56 + 30},
                          Case{"x", "", 8, 148 - 4 - 56}}) {
        print.cimzesX = c.x;
        print.cimzesY = c.y;
        // Reprints the same document, which rewrites the same file, and reads back its word
        // positions.
        const QList<Word> words = pdfWords(printed(doc, {}));
        // Takes the first "Címzett" on the page, from the recipient name "Címzett Cecília". This
        // word must not appear earlier on the page than the address block.
        const auto w = std::find_if(words.cbegin(), words.cend(), [](const Word &w) { return w.text == QStringLiteral("Címzett"); });
        ASSERT_NE(w, words.cend());
        // Tolerances are 0.8 mm across and 1.5 mm down.
        EXPECT_NEAR(w->xMm, c.xMm, 0.8) << c.x.toStdString();
        EXPECT_NEAR(w->yMm, c.yMm, 1.5) << c.y.toStdString();
    }
}

TEST_F(InvoicePrintTest, ArchiveRunWritesEveryPendingDocumentOnTwoWorkers)
{
    // Inserted out of order: the pending list below is expected sorted by number.
    for (const char *n : {"00000043", "00000041", "00000042"})
        document({{"szamla_bizonylatszam", n}});
    // An unnumbered document ("-"), a 2020-dated one and one already marked archived; none of
    // these three appear in the expected pending list.
    document({{"szamla_bizonylatszam", "-"}});
    document({{"szamla_bizonylatszam", "00000007"}, {"szamla_datum", QDate(2020, 10, 31)}});
    document({{"szamla_bizonylatszam", "00000008"}, {"archivalva", 1}});
    auto pending = pendingArchive(db());
    ASSERT_TRUE(pending.ok()) << pending.error().toStdString();
    QStringList numbers;
    QList<int> keys;
    for (const ArchiveEntry &e : pending.value()) {
        numbers << e.bizonylatszam;
        // Keys are kept in the pending order and handed to every archive run below.
        keys << e.kod;
    }
    EXPECT_EQ(numbers, (QStringList{"00000041", "00000042", "00000043"}));

    // A stop request before the first document writes nothing.
    std::atomic_bool stop{true};
    ArchiveControl stopped;
    stopped.stop = &stop;
    const ArchiveOutcome none = archiveInvoices(settings(), print, keys, stopped);
    EXPECT_TRUE(none.stopped);
    EXPECT_EQ(none.written, 0);
    EXPECT_EQ(pendingArchive(db()).value().size(), 3);

    // Counted in an atomic so the tally stays exact if the callback runs on more than one thread.
    // The test expects one call per written document.
    std::atomic_int calls{0};
    ArchiveControl control;
    control.progress = [&calls](int, int) { ++calls; };
    const ArchiveOutcome out = archiveInvoices(settings(), print, keys, control);
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.written, 3);
    EXPECT_EQ(calls.load(), 3);
    for (const QString &n : numbers)
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("2026-12-11/%1.pdf").arg(n)))) << n.toStdString();
    EXPECT_TRUE(pendingArchive(db()).value().isEmpty());

    // A folder that cannot be made leaves the document unarchived.
    ASSERT_TRUE(resetArchived(db()).ok());
    // An ordinary file used as the PDF root, so the date folder cannot be created beneath it.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    InvoicePrintSettings broken = print;
    broken.pdfDirectory = blocker.fileName();
    // A single worker for the failing run.
    control.workers = 1;
    const ArchiveOutcome failed = archiveInvoices(settings(), broken, keys, control);
    EXPECT_FALSE(failed.error.isEmpty());
    // After the reset the test expects four pending documents, one more than the first listing,
    // and the failure must not mark any of them archived.
    EXPECT_EQ(pendingArchive(db()).value().size(), 4);   // everything was reset
}

TEST(HctQr, IbanFromGiroNumber)
{
    struct Case { QString giro; QString iban; };
    // Three eight-digit groups, two groups, or sixteen digits without hyphens all give the same
    // IBAN; two groups get eight zeros appended. A fifteen-digit second group, letters and an
    // empty string all give an empty result.
    for (const Case &c : {Case{"11773016-11111018-00000000", "HU42117730161111101800000000"},
                          Case{"11773016-11111018", "HU42117730161111101800000000"},
                          Case{"1177301611111018", "HU42117730161111101800000000"},
                          Case{"11773016-1111101", ""}, Case{"ABCD", ""}, Case{"", ""}})
        EXPECT_EQ(ibanFromGiro(c.giro), c.iban) << c.giro.toStdString();
}

// The company's address is printed once, whether it is kept in its fields or typed whole into
// the address field; the property line names its town once.
TEST_F(InvoicePrintTest, AddressesArePrintedOnce)
{
    // A street in Pécs and house 5 on it. The invoice below also names Pécs as the property's
    // town, yet the property line must show it once.
    const int street = insertRow(db(), QStringLiteral("utcakod"), {{"t_nev", "Király utca"}, {"telepules", "Pécs"}});
    const int property = insertRow(db(), QStringLiteral("ingatlan"), {{"utcakod", street}, {"hazszam", "5"}});
    struct Case {
        const char *company;
        QString line;
    };
    // The same address held in separate fields, or typed whole into va_cim with no postcode. Both
    // must print "1052 Budapest, Váci utca 12." and never "Budapest, 1052".
    const Case cases[] = {
        {"va_iranyitoszam = '1052', va_varos = 'Budapest', va_cim = 'Váci utca 12.'", QStringLiteral("1052 Budapest, Váci utca 12.")},
        {"va_iranyitoszam = null, va_varos = 'Budapest', va_cim = '1052 Budapest, Váci utca 12.'", QStringLiteral("1052 Budapest, Váci utca 12.")},
    };
    int n = 0;
    for (const Case &c : cases) {
        exec(QStringLiteral("update vallalat set %1 where kod = 3").arg(QString::fromUtf8(c.company)));
        // Gives 00000201 and 00000202, one per case.
        const QString number = QStringLiteral("0000020%1").arg(++n);
        const QString text = pdfText(printed(document({{"szamla_bizonylatszam", number}, {"szamla_ingatlankod", property},
                                                       {"szamla_ingatlan_telepules", "Pécs"}}), {}));
        EXPECT_TRUE(text.contains(c.line)) << c.company << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Budapest, 1052"))) << c.company;
        EXPECT_TRUE(text.contains(QStringLiteral("Ingatlan: Pécs, Király utca 5."))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Pécs, Pécs")));
    }
}

TEST(HctQr, PayloadHasTheSeventeenFieldsOfTheCentralBank)
{
    HctPayment p;
    p.bic = QStringLiteral("otpvhuhb");
    p.name = QStringLiteral("Tovrin Kft.");
    p.iban = QStringLiteral("HU42117730161111101800000000");
    p.amount = 12700;
    p.dueDate = QDate(2026, 12, 19);
    p.invoiceNumber = QStringLiteral("00000042");
    p.payerId = QStringLiteral("42");
    // Every field ends with LF, so splitting 17 fields yields 18 parts, the last one empty.
    const QList<QByteArray> fields = hctPayload(p).split('\n');
    ASSERT_EQ(fields.size(), 18);   // 17 fields, each closed by LF
    // Lower-case input comes out upper-case, padded with "XXX" from 8 to 11 characters.
    EXPECT_EQ(fields[3], QByteArray("OTPVHUHBXXX"));   // an 8-character BIC padded to 11
    EXPECT_EQ(fields[12], QByteArray("00000042"));
    EXPECT_EQ(fields[13], QByteArray("42"));
    // Parts 14 to 16 are fields left blank, and part 17 is the empty piece after the final LF.
    for (int i : {14, 15, 16, 17})
        EXPECT_TRUE(fields[i].isEmpty()) << i;
    // An 11-character BIC is returned unchanged.
    EXPECT_EQ(hctBic(QStringLiteral("GIBAHUHBXXX")), QStringLiteral("GIBAHUHBXXX"));
}

TEST_F(InvoicePrintTest, InstantTransferCodeCarriesTheExactPayloadAndReadsBack)
{
    // Company BIC and account needed for a code. The account "11773016-11111018" gives the IBAN
    // seen in the expected payload.
    exec(QStringLiteral("update vallalat set va_bic = 'OTPVHUHB', va_banksz = '11773016-11111018' where kod = 3"));
    const int doc = document({{"szamla_fizmodkod", 2}});
    auto loaded = loadInvoiceDocument(db(), doc);
    ASSERT_TRUE(loaded.ok());
    // Amount HUF12700 comes from szamla_fizetendo, and the due date 2026-12-19 is written as the
    // end of that day with the +1 offset. The document number appears in two fields.
    const QByteArray expected = QByteArrayLiteral("HCT\n001\n1\nOTPVHUHBXXX\nTovrin Ingatlankezelő Kft.\nHU42117730161111101800000000\n"
                                                  "HUF12700\n20261219235959+1\nRENT\n00000042\n\n\n00000042\n42\n\n\n\n");
    // Payment method keys accepted for a code; method 2 is the document's own.
    const QList<int> methods{1, 2};
    EXPECT_EQ(invoiceHct(loaded.value().master, methods).payload, expected);
    // Summer time: +2.
    FormRecord summer = loaded.value().master;
    // A July due date must carry the +2 offset instead of +1.
    summer.set(QStringLiteral("szamla_fizhatdatum"), QDate(2026, 7, 15));
    EXPECT_TRUE(invoiceHct(summer, methods).payload.contains("\n20260715235959+2\n"));

    // No code, and why: the payer's method, the company's data, the document's.
    const struct { const char *field; QVariant value; HctSkip skip; } cases[] = {
        {"szamla_fizetendo", QVariant(0.0), HctSkip::NothingToPay},
        {"szamla_bizonylatszam", QVariant("-"), HctSkip::NotNumbered},
        {"szamla_fizmodkod", QVariant(4), HctSkip::PaymentMethod},          // direct debit would pay twice
        {"szamla_fizmodkod", QVariant(3), HctSkip::PaymentMethod},          // postal cheque, too
        {"szamla_fizmodkod", QVariant(QMetaType::fromType<int>()), HctSkip::PaymentMethod},
        {"va_bic", QVariant(""), HctSkip::NoBic},
        {"va_banksz", QVariant("11773016-11111019"), HctSkip::BadAccount},  // check digit
        {"va_banksz", QVariant("11773016"), HctSkip::BadAccount},
        {"szamla_fizhatdatum", QVariant(QMetaType::fromType<QDate>()), HctSkip::NoDueDate},
        {"szamla_fizmodkod", QVariant(1), HctSkip::None},                   // cash
    };
    for (const auto &c : cases) {
        FormRecord r = loaded.value().master;
        r.set(QString::fromLatin1(c.field), c.value);
        const InvoiceHct hct = invoiceHct(r, methods);
        EXPECT_EQ(hct.skip, c.skip) << c.field;
        EXPECT_EQ(hct.payload.isEmpty(), c.skip != HctSkip::None) << c.field;
    }

    // The printed code, read back from the page.
    const QString pdf = printed(doc, {});
    const QString png = dir.filePath(QStringLiteral("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                             QStringLiteral("-singlefile"), pdf, png}), 0);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), png + QStringLiteral(".png")});
    zbar.waitForFinished(60000);
    EXPECT_EQ(zbar.readAllStandardOutput(), expected);
}

// A run says once why documents got no code, with how many; what a clerk chose says nothing.
TEST(HctQr, RunNotesSayEachReasonOnce)
{
    HctNotes notes;
    // Three NoBic entries must collapse into one line that counts 3, and NoDueDate gets a line
    // starting with its count of 1. PaymentMethod, NotNumbered, NothingToPay and None add no line,
    // so two lines remain in this order.
    for (HctSkip s : {HctSkip::NoBic, HctSkip::NoBic, HctSkip::NoBic, HctSkip::PaymentMethod, HctSkip::NotNumbered,
                      HctSkip::NothingToPay, HctSkip::None, HctSkip::NoDueDate})
        notes.add(s);
    const QStringList lines = notes.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("BIC")) && lines[0].contains(QStringLiteral(" 3 bizonylat"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1 bizonylaton nincs fizetési határidő"))) << lines[1].toStdString();
    HctNotes quiet;
    // A PaymentMethod skip alone yields no lines at all.
    quiet.add(HctSkip::PaymentMethod);
    EXPECT_TRUE(quiet.lines().isEmpty());
}

// One job per paper tray for any number of documents; a PDF archive needs its folder.
TEST_F(InvoicePrintTest, PrintRunGathersTheCopiesByTray)
{
    const int a = document({{"szamla_bizonylatszam", "00000301"}});
    const int b = document({{"szamla_bizonylatszam", "00000302"}, {"masodbiz", "I"}});
    // Two copies of each document; the submitter below records the jobs instead of printing them.
    print.copies = 2;
    QList<QPair<QString, int>> jobs;
    InvoicePrintRun run(db(), print, kToday);
    run.setSubmitter([&jobs](const QString &, const PrintJobOptions &o) {
        jobs << qMakePair(o.jobName, o.paperSource);
        return Status::success();
    });
    ASSERT_TRUE(run.add(a).ok());
    ASSERT_TRUE(run.add(b).ok());
    ASSERT_TRUE(run.finish().ok());
    // Both documents share each job, named by their joined numbers with the copy index appended.
    // The first copy goes to paperSource 259, the second to 258.
    EXPECT_EQ(jobs, (QList<QPair<QString, int>>{{"00000301-BIZ00000302_1", 259}, {"00000301-BIZ00000302_2", 258}}));
    // Spaces become underscores and "Á" becomes "A".
    EXPECT_EQ(printJobTitle(QStringLiteral("00000042 - SZÁMLA")), QStringLiteral("00000042_-_SZAMLA"));

    // The same tray for every copy: one job.
    print.otherBin = print.firstBin;
    jobs.clear();
    InvoicePrintRun one(db(), print, kToday);
    one.setSubmitter([&jobs](const QString &, const PrintJobOptions &o) {
        jobs << qMakePair(o.jobName, o.paperSource);
        return Status::success();
    });
    ASSERT_TRUE(one.add(a).ok());
    ASSERT_TRUE(one.finish().ok());
    EXPECT_EQ(jobs, (QList<QPair<QString, int>>{{"00000301_1-2", 259}}));

    // With no PDF folder, a Pdf-mode print and an archive run both fail with the same message.
    print.pdfDirectory.clear();
    auto r = PrintSzamla(db(), print, a, {}, kTitleSzamla, QStringLiteral("259"), {}, PrintSzamlaMode::Pdf, kToday);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), kNoPdfFolderMessage);
    EXPECT_EQ(archiveInvoices(settings(), print, {a}).error, kNoPdfFolderMessage);
}
