/*
 * Exercises the report exporters on sample invoice data: the XLS writer is checked by walking its
 * record stream with readCells, RTF and XLSX by searching the output for expected text, and an
 * office suite round trip converts the XLS back to CSV where LibreOffice is installed. Column
 * reordering shows which columns the printed tables and the CSV field list keep. Exceeding the row
 * limit of one sheet, or a missing Windows-1250 converter, makes the writers refuse the file and
 * leave none behind.
 */
#include "core/encoding.h"
#include "reports/ansitext.h"
#include "reports/xlswriter.h"
#include "reports/reportexport.h"
#include "reports/reportlayout.h"
#include "report_samples.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// One cell read back from the file: its row and column, and either its text or its number, as
// numeric tells.
struct Cell {
    int row, col;
    QString text;
    bool numeric;
    double number;
};

// The LABEL and NUMBER records of a BIFF file, and whether it ends with EOF.
QList<Cell> readCells(const QByteArray &bytes, bool &endsWithEof, QList<quint16> &types)
{
    QList<Cell> out;
    qsizetype pos = 0;
    quint16 last = 0;
    while (pos + 4 <= bytes.size()) {
        const quint16 type = qFromLittleEndian<quint16>(bytes.constData() + pos);
        const quint16 len = qFromLittleEndian<quint16>(bytes.constData() + pos + 2);
        const char *d = bytes.constData() + pos + 4;
        types << type;
        // Row and column are the payload's first two words; a number's 8 bytes start at payload
        // offset 7, and a text's length is the byte at offset 7 with the text right after it,
        // decoded from the ANSI code page.
        if (type == 0x0004 || type == 0x0003) {
            Cell c;
            c.row = qFromLittleEndian<quint16>(d);
            c.col = qFromLittleEndian<quint16>(d + 2);
            c.numeric = type == 0x0003;
            if (c.numeric) {
                quint64 bits = qFromLittleEndian<quint64>(d + 7);
                std::memcpy(&c.number, &bits, 8);
            } else {
                c.text = fromAnsi(QByteArray(d + 8, quint8(d[7])));
            }
            out << c;
        }
        last = type;
        pos += 4 + len;
    }
    // True only when the last record has type 0x000A and the records end exactly at the end of the
    // bytes, so a cut record does not count as a proper end.
    endsWithEof = last == 0x000A && pos == bytes.size();
    return out;
}

// Prepares def on data with its default column list and requires the report to be ready before any
// writer runs.
void prepare(ReportDefinition &def, MemoryTable &data)
{
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    ASSERT_EQ(prepareReport(def, data, cols, PrepareOptions{10, true}).outcome, PrepareOutcome::Ready);
}

} // namespace

TEST(ReportExport, XlsHoldsDetailRowsWithNumberCells)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    prepare(def, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xls"));
    ASSERT_TRUE(writeXls(path, def, data));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bool eof = false;
    QList<quint16> types;
    const QList<Cell> cells = readCells(f.readAll(), eof, types);
    EXPECT_TRUE(eof);
    // The first three record types are fixed and both 0x0026 and 0x0029 must occur somewhere; only
    // order and presence are checked.
    EXPECT_EQ(types.first(), 0x0409);
    EXPECT_EQ(types.at(1), 0x0042);
    EXPECT_EQ(types.at(2), 0x0200);
    EXPECT_TRUE(types.contains(0x0026) && types.contains(0x0029));
    // 3 rows x 5 printed columns (the empty "Megjegyzés" is dropped): no title, header or total.
    ASSERT_EQ(cells.size(), 15);
    EXPECT_EQ(cells.at(0).row, 0);
    EXPECT_EQ(cells.at(0).text, QStringLiteral("20240001"));
    EXPECT_EQ(cells.at(1).text, QStringLiteral("Árvíztűrő Tükörfúrógép Kft."));
    EXPECT_EQ(cells.at(2).text, QStringLiteral("2024.01.01"));
    EXPECT_TRUE(cells.at(3).numeric);
    // The fourth cell of a row is column 3 and holds the net amount as a number, not as text.
    EXPECT_EQ(cells.at(3).number, 1000.0);
    EXPECT_EQ(cells.at(3).col, 3);
    EXPECT_EQ(cells.at(14).row, 2);
    // The fifteenth cell is the last column of the third row: 810, the same value the office suite
    // test reads back.
    EXPECT_DOUBLE_EQ(cells.at(14).number, 810.0);
}

TEST(ReportExport, RtfIsATableDocument)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(4);
    prepare(def, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.rtf"));
    ASSERT_TRUE(writeRtf(path, def, data));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.trimmed().endsWith('}'));
    // Balanced braces are a cheap check that every group is closed.
    EXPECT_EQ(rtf.count('{'), rtf.count('}'));
    EXPECT_EQ(rtf.count("\\row"), 1 + 4 + 1);                 // header, rows, total
    EXPECT_TRUE(rtf.contains("\\trhdr"));
    EXPECT_TRUE(rtf.contains("\\u336?z \\u214?d\\u246?n"));   // "Őz Ödön"
    // 1000 plus 2000 plus 3000 plus 4000 gives 10 000 over the four sample rows.
    EXPECT_TRUE(rtf.contains("10 000"));                       // net total
    EXPECT_TRUE(rtf.contains("Sz\\u225?ml\\u225?k list\\u225?ja"));
}

TEST(ReportExport, XlsxHasHeaderAndNumbers)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    prepare(def, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
    const Status s = writeXlsx(path, def, data);
    ASSERT_TRUE(s) << s.error().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An XLSX file is a zip archive, which starts with PK.
    EXPECT_TRUE(f.read(2) == "PK");
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QProcess unzip;
    // unzip -p writes both parts to standard output one after the other, so the text checks cover
    // shared strings and sheet cells together.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // Unlike the XLS export, this file carries the header caption Nettó.
    EXPECT_TRUE(xml.contains(QStringLiteral("Nettó")));
    EXPECT_TRUE(xml.contains(QStringLiteral("Őz Ödön")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>1000</v>")));
}

TEST(ReportExport, TablesFollowTheLayout)
{
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(2);
    QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    // Moves Nettó from position 3 to the front; after the move, position 2 holds Név, which is
    // then unchecked.
    cols.move(3, 0);           // "Nettó" first
    cols[2].checked = false;   // "Név"
    ASSERT_EQ(prepareReport(def, data, cols, PrepareOptions{10, true}).outcome, PrepareOutcome::Ready);
    const QList<ExportColumn> printed = printedColumns(def);
    QStringList captions;
    for (const ExportColumn &c : printed)
        captions << c.caption;
    // Név is gone and Megjegyzés is not printed either, while the CSV field list keeps megjegyzes
    // and leaves out only the unchecked nev, in the new order.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Nettó"), QStringLiteral("Biz.szám"), QStringLiteral("Dátum"), QStringLiteral("ÁFA")}));
    EXPECT_EQ(csvFields(def, cols, ReportBandLayout::Normal),
              (QStringList{QStringLiteral("netto"), QStringLiteral("bizszam"), QStringLiteral("datum"), QStringLiteral("afa"),
                           QStringLiteral("megjegyzes")}));
}

// The spreadsheet programs must take the file for a worksheet (not for text). Runs only
// where LibreOffice is installed.
TEST(ReportExport, XlsOpensInTheOfficeSuite)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    prepare(def, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.xls"));
    ASSERT_TRUE(writeXls(path, def, data));
    QProcess p;
    // A profile inside the temporary directory keeps the conversion away from any user's office
    // settings; the filter string sets the CSV options the expected lines match.
    p.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
                     QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76"),
                     QStringLiteral("--outdir"), dir.path(), path});
    // Waits up to 180000 ms, three minutes, for the conversion.
    ASSERT_TRUE(p.waitForFinished(180000));
    QFile csv(dir.filePath(QStringLiteral("lista.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three lines for three rows: no header, title or total reaches the worksheet.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).trimmed(), QStringLiteral("20240001;Árvíztűrő Tükörfúrógép Kft.;2024.01.01;1000;270"));
    EXPECT_EQ(lines.at(2).trimmed(), QStringLiteral("20240003;Kovács Éva;2024.01.03;3000;810"));
}

TEST(ReportExport, XlsBeyondOneSheetIsRefusedNeverCut)
{
    ListReportBuilder b(QStringLiteral("Hosszú lista"));
    b.column({QStringLiteral("Biz.szám"), QStringLiteral("bizszam")});
    ReportDefinition def = b.build();
    QTemporaryDir dir;
    struct Case { int rows; bool written; };
    // Exactly kMaxRow rows are written; one more is refused.
    for (const Case c : {Case{XlsWriter::kMaxRow, true}, Case{XlsWriter::kMaxRow + 1, false}}) {
        MemoryTable data({{QStringLiteral("bizszam"), FieldType::Text, {}}});
        for (int i = 0; i < c.rows; ++i)
            data.appendRow({QStringLiteral("B%1").arg(i + 1)});
        const QString path = dir.filePath(QStringLiteral("l%1.xls").arg(c.rows));
        const Status s = writeXls(path, def, data);
        EXPECT_EQ(s.ok(), c.written) << c.rows << s.error().toStdString();
        // A refused export leaves no file at all, not a cut one.
        EXPECT_EQ(QFile::exists(path), c.written) << c.rows;
        if (!c.written) {
            EXPECT_TRUE(s.error().contains(QStringLiteral("65536"))) << s.error().toStdString();
        }
    }
}

// A build without the Windows-1250 converter must not write Latin-1 "?" for ő and ű.
TEST(ReportExport, MissingCodePageRefusesTheFile)
{
    // Turns the simulated missing converter on for the scope and off again in its destructor, so
    // later tests see the converter even when an expectation here fails.
    struct Simulated {
        Simulated() { simulateMissingCodePage(CodePage::Windows1250, true); }
        ~Simulated() { simulateMissingCodePage(CodePage::Windows1250, false); }
    };
    ReportDefinition def = test::sampleReport();
    MemoryTable data = test::sampleInvoices(3);
    QTemporaryDir dir;
    {
        Simulated missing;
        const QString csv = dir.filePath(QStringLiteral("l.csv"));
        const QString xls = dir.filePath(QStringLiteral("l.xls"));
        const Status c = writeCsv(csv, data, {QStringLiteral("nev")});
        const Status x = writeXls(xls, def, data);
        XlsWriter sheet;
        sheet.begin();
        const Status cell = sheet.writeText(1, 1, QStringLiteral("Őz Ödön"));
        // The CSV writer, the XLS writer and a single text cell all refuse, naming the code page.
        for (const Status *s : {&c, &x, &cell}) {
            EXPECT_FALSE(*s);
            EXPECT_TRUE(s->error().contains(QStringLiteral("windows-1250"))) << s->error().toStdString();
        }
        EXPECT_FALSE(QFile::exists(csv));
        EXPECT_FALSE(QFile::exists(xls));
    }
    // Outside the scope the converter is back and the same data writes normally.
    const QString csv = dir.filePath(QStringLiteral("ok.csv"));
    ASSERT_TRUE(writeCsv(csv, data, {QStringLiteral("nev")}));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains(toAnsi(QStringLiteral("Őz Ödön"))));
}

TEST(ReportExport, RtfUsesTheChosenFontSize)
{
    for (int size : {8, 12}) {
        ReportDefinition def = test::sampleReport();
        applyFontSize(def, size);
        const QByteArray rtf = rtfDocument(def, ExportTable());
        // RTF gives font size in half points, so 8 becomes \fs16 and 12 becomes \fs24.
        EXPECT_TRUE(rtf.contains("\\f0\\fs" + QByteArray::number(size * 2) + "\n")) << size;
    }
}
