// The print-shop submission: partners and amounts, charge-date texts, cheque rows and
// links, submission numbers, the spreadsheet cells and the all-or-nothing run.
#include "billing/cheques.h"
#include "billing_fixture.h"
#include "core/encoding.h"
#include "db/connection.h"
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>

using namespace tovrin;
using namespace tovrin::test;

namespace {

// The cells of a BIFF file: "row,col" (from 1) -> text, numbers as "#value"; margins under
// "margins".
QMap<QString, QString> readCells(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    QMap<QString, QString> cells;
    QStringList margins;
    // Each record is a 2-byte little-endian type and a 2-byte length, followed by that many
    // payload bytes; the loop ends once fewer than 4 bytes remain.
    for (qsizetype pos = 0; pos + 4 <= b.size();) {
        const quint16 type = qFromLittleEndian<quint16>(b.constData() + pos);
        const quint16 len = qFromLittleEndian<quint16>(b.constData() + pos + 2);
        // mid() clamps to the buffer, so a length that runs past the end yields a short payload
        // instead of an overread.
        const QByteArray d = b.mid(pos + 4, len);
        pos += 4 + len;
        const auto key = [&d] {
            // The first two 16-bit payload fields are the zero-based row and column; adding 1
            // makes the top-left cell "1,1".
            return QStringLiteral("%1,%2").arg(qFromLittleEndian<quint16>(d.constData()) + 1).arg(qFromLittleEndian<quint16>(d.constData() + 2) + 1);
        };
        // Reads 8 little-endian bytes as a double; memcpy moves the bits without breaking aliasing
        // rules.
        const auto number = [](const char *p) {
            const quint64 bits = qFromLittleEndian<quint64>(p);
            double v;
            std::memcpy(&v, &bits, 8);
            return v;
        };
        // Text records keep their length in byte 7 and the text from byte 8, decoded from
        // Windows-1250. Number records keep a double at byte 7 and are printed with no decimals
        // after '#'. The four margin record types only add their value to the margin list.
        if (type == 0x0004)
            cells.insert(key(), fromWindows1250(d.mid(8, quint8(d.at(7)))));
        else if (type == 0x0003)
            cells.insert(key(), QStringLiteral("#") + QString::number(number(d.constData() + 7), 'f', 0));
        else if (type >= 0x0026 && type <= 0x0029)
            margins << QString::number(number(d.constData()));
    }
    // Margins share one entry, space-separated in file order, so a test can compare all four at
    // once.
    cells.insert(QStringLiteral("margins"), margins.join(u' '));
    return cells;
}

} // namespace

class ChequesTest : public BillingTest {
protected:
    // Inserts a partner that has only a name and returns its key, which the documents refer to.
    int partner(const QString &name)
    {
        return insertRow(db(), QStringLiteral("partner"), {{"f_nev", name}});
    }
    // Stores one document for the partner, dated 2026-12-05, cash-paid and with the cheque name
    // and address filled in. An extra entry with the same key replaces the default, because
    // QVariantMap::insert overwrites.
    void document(int partnerKod, const QString &number, double payable, const QDate &charge, const QVariantMap &extra = {})
    {
        QVariantMap v{{"szamla_partnerkod", partnerKod}, {"szamla_bizonylatszam", number}, {"szamla_fizetendo", payable},
                      {"szamla_datum", QDate(2026, 12, 5)}, {"szamla_eloszladatum", charge},
                      {"szamla_partnernev_csekk", "Csekk Név"}, {"szamla_partnertelepules", "Budapest"},
                      {"szamla_partnerutca", "Fő utca 1."}, {"szamla_partneriszam", "1011"}, {"szamla_fizmodkod", kCash}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            v.insert(it.key(), it.value());
        insertRow(db(), QStringLiteral("szamla"), v);
    }
    // December 2026 by document date. A payment method of 0 does not narrow the run: Cecília's
    // transfer document is still included in the first test.
    ChequeFilter december() const { return ChequeFilter{QDate(2026, 12, 1), QDate(2026, 12, 31), false, 0}; }

    // A fresh temporary directory per test, so output files never collide between tests.
    QTemporaryDir dir;
};

// Aladár's cancelled document and the one dated January 2027 are left out, while the negative one
// is included, so his amount is 1000.5 + 2000 - 500 = 2500.5. Béla's documents sum to 0, so he
// gets no cheque.
TEST_F(ChequesTest, OneChequePerPartnerWithItsDocumentsAndTheFileCells)
{
    const int a = partner(QStringLiteral("Aladár"));
    const int b = partner(QStringLiteral("Béla"));
    const int c = partner(QStringLiteral("Cecília"));
    document(a, QStringLiteral("00000011"), 1000.5, QDate(2026, 11, 1));
    document(a, QStringLiteral("00000012"), 2000, QDate(2026, 11, 30));
    document(a, QStringLiteral("00000013"), -500, QDate(2026, 11, 15));            // covered, though not positive
    document(a, QStringLiteral("00000014"), 9999, QDate(2026, 11, 15), {{"szamla_sztornozott", true}});
    document(a, QStringLiteral("00000015"), 9999, QDate(2026, 11, 15), {{"szamla_datum", QDate(2027, 1, 2)}});
    document(b, QStringLiteral("00000021"), 100, QDate(2026, 11, 1));
    document(b, QStringLiteral("00000022"), -100, QDate(2026, 11, 1));             // sums to 0: no cheque
    document(c, QStringLiteral("00000031"), 700, QDate(2026, 12, 1), {{"szamla_fizmodkod", kTransfer}});

    // The run registers the cheques as one numbered submission and writes the spreadsheet in the
    // same call.
    auto run = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("nyomda.txt")));
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_EQ(run.value().feladasId, 1);
    EXPECT_EQ(run.value().cheques, 2);
    // The given ".txt" suffix is replaced by ".XLS".
    EXPECT_EQ(run.value().fileName, dir.filePath(QStringLiteral("nyomda.XLS")));
    // One row per cheque: submission, partner, amount, and its linked document numbers joined in
    // number order.
    EXPECT_EQ(rows(QStringLiteral("select feladas_id, szamla_partnerkod, szamla_fizetendo,"
                                  " (select string_agg(s.szamla_bizonylatszam, ',' order by s.szamla_bizonylatszam)"
                                  "    from csekk_feladas_szamlak l join szamla s on s.kod = l.szamla_id where l.csekk_feladas_id = c.kod)"
                                  " from csekk_feladas c order by kod")),
              (QStringList{QStringLiteral("1|%1|2500.5|00000011,00000012,00000013").arg(a), QStringLiteral("1|%1|700|00000031").arg(c)}));
    const QString chequeA = scalar(QStringLiteral("select kod from csekk_feladas where szamla_partnerkod = %1").arg(a));

    const QMap<QString, QString> cells = readCells(run.value().fileName);
    // Row 1 holds the 18 column titles; column 18 is the last one.
    EXPECT_EQ(cells.value("1,1"), QStringLiteral("Befizetőazonosító"));
    EXPECT_EQ(cells.value("1,14"), QStringLiteral("Összeg"));
    EXPECT_EQ(cells.value("1,18"), QStringLiteral("seged3"));
    // Rows in the order of the joined numbers: Aladár's "00000011, ..." before Cecília's.
    struct Cell { const char *at; QString value; };
    // Column 1 is the cheque's own key as a number and column 6 is the partner key. Columns 7 and
    // 8 are the charge-date texts, column 9 the series-prefixed numbers and column 14 the amount.
    // Cecília's single date leaves column 8 empty.
    for (const Cell &x : {Cell{"2,1", "#" + chequeA}, Cell{"2,2", "Csekk Név"}, Cell{"2,3", "Budapest"}, Cell{"2,4", "Fő utca 1."},
                          Cell{"2,5", "1011"}, Cell{"2,6", QString::number(a)}, Cell{"2,7", "2026.11.01.-"},
                          Cell{"2,8", "2026.11.30."}, Cell{"2,9", "SZL 00000011, SZL 00000012, SZL 00000013"}, Cell{"2,14", "#2500"},
                          Cell{"3,7", "2026.12.01."}, Cell{"3,8", ""}, Cell{"3,14", "#700"}})
        EXPECT_EQ(cells.value(QString::fromLatin1(x.at)), x.value) << x.at;
    // There is no fourth row, because Béla's zero-sum partner produced no cheque.
    EXPECT_FALSE(cells.contains("4,1"));
    // Columns 10 to 13 are never written.
    EXPECT_FALSE(cells.contains("2,10"));
    EXPECT_EQ(cells.value("margins"), QStringLiteral("0.3 0.3 0.3 0.3"));

    // The next run is the next submission; the payment method narrows it.
    ChequeFilter transfer = december();
    // Cecília's document is already on submission 1, yet it yields a cheque again, and the new
    // submission gets the next number, 2. A suffixless name also gets ".XLS".
    transfer.paymentMethod = kTransfer;
    auto second = produceChequeSubmission(db(), transfer, dir.filePath(QStringLiteral("masodik")));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.value().feladasId, 2);
    EXPECT_EQ(second.value().cheques, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("masodik.XLS"))));
}

TEST_F(ChequesTest, NoPartnerGivesTheTitleRowOnlyAndAFailureRegistersNothing)
{
    auto empty = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("ures.xls")));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value().cheques, 0);
    const QMap<QString, QString> cells = readCells(dir.filePath(QStringLiteral("ures.xls")));
    // With no partner, the file holds only the 18 titles, plus the "margins" entry that readCells
    // always adds.
    EXPECT_EQ(cells.size(), 18 + 1);   // titles and margins
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas")), QStringLiteral("0"));

    // A file that cannot be written: no cheque stays registered.
    document(partner(QStringLiteral("Aladár")), QStringLiteral("00000011"), 1000, QDate(2026, 11, 1));
    // The directory does not exist, so writing fails and the cheques registered before it are
    // rolled back.
    auto failed = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("nincs/ilyen/mappa.xls")));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas_szamlak")), QStringLiteral("0"));

    // Performance-date ranges leave out documents without a performance date.
    ChequeFilter byTelj = december();
    // The fixture documents set no performance date, so filtering by performance date matches none
    // of them.
    byTelj.byPerformanceDate = true;
    auto none = produceChequeSubmission(db(), byTelj, dir.filePath(QStringLiteral("telj.xls")));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none.value().cheques, 0);
}

TEST_F(ChequesTest, TheRemittanceNamesTheSeriesOfEachNumber)
{
    // The two series share numbers: the print shop's text tells them apart.
    const int a = partner(QStringLiteral("Aladár"));
    // The same number appears in both series; the document with masodbiz "I" is prefixed "BIZ",
    // the other "SZL".
    document(a, QStringLiteral("00000005"), 1000, QDate(2026, 11, 1));
    document(a, QStringLiteral("00000005"), 800, QDate(2026, 11, 1), {{"masodbiz", "I"}});
    // A document without a number still counts in the amount (1000 + 800 + 100 = 1900) and gets a
    // link (3 in all), but adds nothing to the remittance text.
    document(a, QString(), 100, QDate(2026, 11, 1), {{"szamla_bizonylatszam", QVariant(QMetaType::fromType<QString>())}});
    auto run = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("sorozat.xls")));
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_EQ(readCells(run.value().fileName).value("2,9"), QStringLiteral("BIZ 00000005, SZL 00000005"));
    EXPECT_EQ(scalar(QStringLiteral("select szamla_fizetendo from csekk_feladas")), QStringLiteral("1900"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas_szamlak")), QStringLiteral("3"));
}

TEST_F(ChequesTest, AmountAndLinksComeFromOneSnapshot)
{
    const int a = partner(QStringLiteral("Aladár"));
    document(a, QStringLiteral("00000011"), 1000, QDate(2026, 11, 1));
    document(a, QStringLiteral("00000012"), 2000, QDate(2026, 11, 1));
    // While the run registers Aladár's cheque, another workstation cancels one of his
    // invoices and numbers a new one, and commits.
    const QString name = uniqueConnectionName(QStringLiteral("csekk"));
    // Guards the callback so the other workstation's changes happen only once, on the first
    // progress call.
    bool changed = false;
    {
        // A second connection with read-committed isolation, so its commits are visible to new
        // statements at once.
        auto other = openConnection(settings(), name, Isolation::ReadCommitted);
        ASSERT_TRUE(other.ok()) << other.error().toStdString();
        ChequeControl control;
        // Runs while the submission is under way, after the amounts have been read and before the
        // links are stored.
        control.progress = [&](int, int) {
            if (changed)
                return;
            changed = true;
            QSqlQuery q(other.value());
            // Both statements commit on their own connection, outside the run's transaction.
            EXPECT_TRUE(q.exec(QStringLiteral("update szamla set szamla_sztornozott = true where szamla_bizonylatszam = '00000012'")));
            EXPECT_TRUE(q.exec(QStringLiteral("insert into szamla (szamla_partnerkod, szamla_bizonylatszam, szamla_fizetendo,"
                                              " szamla_datum, szamla_eloszladatum, masodbiz) values (%1, '00000013', 500,"
                                              " '2026-12-05', '2026-11-01', 'N')").arg(a)));
        };
        auto run = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("pillanat.xls")), control);
        ASSERT_TRUE(run.ok()) << run.error().toStdString();
    }
    // The block ends first, so the connection object is gone before the connection is closed by
    // name.
    closeConnection(name);
    ASSERT_TRUE(changed);
    // The cheque covers exactly the documents its amount was summed from.
    EXPECT_EQ(rows(QStringLiteral("select c.szamla_fizetendo, (select string_agg(s.szamla_bizonylatszam, ',' order by s.szamla_bizonylatszam)"
                                  "   from csekk_feladas_szamlak l join szamla s on s.kod = l.szamla_id where l.csekk_feladas_id = c.kod)"
                                  " from csekk_feladas c")),
              QStringList{QStringLiteral("3000|00000011,00000012")});
}

TEST_F(ChequesTest, AStoppedRunRegistersNothingAndWritesNoFile)
{
    for (const char *n : {"Aladár", "Béla"})
        document(partner(QString::fromUtf8(n)), QStringLiteral("0000001%1").arg(n[0] == 'A' ? 1 : 2), 1000, QDate(2026, 11, 1));
    std::atomic_bool stop{false};
    ChequeControl control;
    control.stop = &stop;
    // Asks to stop after the first cheque; the run then discards everything it registered.
    control.progress = [&stop](int done, int) {
        if (done == 1)
            stop = true;
    };
    auto run = produceChequeSubmission(db(), december(), dir.filePath(QStringLiteral("megallitva.xls")), control);
    ASSERT_TRUE(run.ok()) << run.error().toStdString();
    EXPECT_TRUE(run.value().stopped);
    EXPECT_EQ(run.value().cheques, 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from csekk_feladas_szamlak")), QStringLiteral("0"));
    // A stopped run writes no file, even under the suffix a completed run would use.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("megallitva.XLS"))));
}

TEST(ChequeTexts, ChargeDates)
{
    const QString f = QStringLiteral("yyyy.MM.dd.");
    // Equal first and last dates give one text and an empty second. A range marks the first text
    // with a trailing '-'.
    EXPECT_EQ(chargeDateTexts(QDate(2026, 11, 1), QDate(2026, 11, 1), f), (QPair<QString, QString>{"2026.11.01.", ""}));
    EXPECT_EQ(chargeDateTexts(QDate(2026, 11, 1), QDate(2026, 11, 30), f), (QPair<QString, QString>{"2026.11.01.-", "2026.11.30."}));
}
