/*
 * Checks XlsWriter, which gathers BIFF worksheet records in a buffer between begin and end and
 * writes them out at end under a name carrying an XLS extension. The tests compare a whole small
 * file byte for byte and look at single records in the buffer for the 255-character text cut and
 * the sheet's cell bounds. They also cover the extension rule on its own and the error end reports
 * for a path that cannot be written.
 */
#include "reports/xlswriter.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// Spaces are stripped first, so the expected bytes can be written in readable groups.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

// The whole file of a small sheet, record by record.
TEST(XlsWriter, SmallSheetIsByteExact)
{
    QTemporaryDir dir;
    XlsWriter xls;
    xls.begin();
    xls.setFileName(dir.filePath(QStringLiteral("csekk")));
    ASSERT_TRUE(xls.writeText(1, 1, QStringLiteral("Összeg")));
    // Cells are numbered from 1: row 2, column 14 is stored as 1 and 13, as the NUMBER record
    // below shows, and cell 1, 1 as 0 and 0 in the LABEL.
    ASSERT_TRUE(xls.writeNumber(2, 14, 1234.5));
    xls.setMargins(0.3, 0.3, 0.3, 0.3);
    ASSERT_TRUE(xls.end());

    QByteArray expected;
    expected += hex("0904 0600 0002 1000 0000");                         // BOF (BIFF4 worksheet)
    expected += hex("4200 0200 E204");                                   // CODEPAGE 1250
    expected += hex("0002 0A00 0000 FFFF 0000 0001 0000");               // DIMENSIONS
    expected += hex("0400 0E00 0000 0000 400000 06") + QByteArray("\xD6sszeg");   // LABEL, "Ö" in Windows-1250
    expected += hex("0300 0F00 0100 0D00 400000 00000000004A9340");      // NUMBER 1234.5
    const QByteArray inch03 = hex("333333333333D33F");
    // The four margin records each carry the same eight-byte double, one record per margin.
    expected += hex("2600 0800") + inch03;
    expected += hex("2700 0800") + inch03;
    expected += hex("2800 0800") + inch03;
    expected += hex("2900 0800") + inch03;
    expected += hex("0A00 0000");                                        // EOF

    // A name without extension gets an upper-case .XLS appended.
    EXPECT_EQ(xls.fileName(), dir.filePath(QStringLiteral("csekk.XLS")));
    QFile f(xls.fileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(' '), expected.toHex(' '));
}

TEST(XlsWriter, TextIsCutAt255Characters)
{
    XlsWriter xls;
    xls.begin();
    // The buffer size is taken after begin, so the slice below holds only the new label record.
    const qsizetype header = xls.buffer().size();
    ASSERT_TRUE(xls.writeText(3, 2, QString(300, QLatin1Char('x'))));
    const QByteArray rec = xls.buffer().mid(header);
    // A 4-byte record header, 8 bytes of cell data and the text: 300 characters are cut to 255.
    ASSERT_EQ(rec.size(), 4 + 8 + 255);
    EXPECT_EQ(quint8(rec.at(2)) | (quint8(rec.at(3)) << 8), 8 + 255);   // data length
    EXPECT_EQ(quint8(rec.at(4 + 7)), 255);                               // length byte
    EXPECT_EQ(rec.mid(4, 4), hex("0200 0100"));                          // row 2, column 1 from 0
}

TEST(XlsWriter, ExtensionRule)
{
    // An .xls extension in any letter case is kept; any other extension, xlsx included, is
    // replaced, and dots in directory names are not taken as an extension.
    const struct { const char *in; const char *out; } cases[] = {
        {"/tmp/a", "/tmp/a.XLS"},
        {"/tmp/a.xls", "/tmp/a.xls"},
        {"/tmp/a.XlS", "/tmp/a.XlS"},
        {"/tmp/a.txt", "/tmp/a.XLS"},
        {"/tmp/a.b.csv", "/tmp/a.b.XLS"},
        {"/tmp/a.xlsx", "/tmp/a.XLS"},
        {"/tmp/x.y/a", "/tmp/x.y/a.XLS"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlsWriter::withXlsExtension(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(XlsWriter, RefusesCellsOutsideTheSheet)
{
    XlsWriter xls;
    xls.begin();
    EXPECT_FALSE(xls.writeText(0, 1, QStringLiteral("a")));
    EXPECT_FALSE(xls.writeNumber(1, 257, 1));
    EXPECT_FALSE(xls.writeNumber(65536, 1, 1));
    // Row 65535 and column 256 are the last cell; from 1-based numbers it is stored as 65534 and
    // 255, read at the start of the 15-byte NUMBER record.
    EXPECT_TRUE(xls.writeNumber(65535, 256, 1));
    EXPECT_EQ(xls.buffer().mid(xls.buffer().size() - 15, 4), hex("FEFF FF00"));
}

TEST(XlsWriter, UnwritableFileIsAnError)
{
    XlsWriter xls;
    xls.begin();
    xls.setFileName(QStringLiteral("/nonexistent-dir/x.xls"));
    // The failure is reported through the returned status with a non-empty message.
    const Status s = xls.end();
    EXPECT_FALSE(s);
    EXPECT_FALSE(s.error().isEmpty());
}
