/*
 * Checks the CSV writer: csvLine joins values with ";" and quotes only the values that need it,
 * and writeCsv writes the chosen fields of a table as lines in the ANSI code page, each ending
 * with CRLF and with no header line.
 */
#include "reports/ansitext.h"
#include "reports/reportexport.h"
#include "report_samples.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

TEST(Csv, QuotingRules)
{
    // Quoted are values holding a blank, ";", a quote, a tab or a line break, with inner quotes
    // doubled; a lone empty value becomes "" so the line is not blank, while empty values among
    // others leave nothing between the separators. A decimal comma needs no quotes.
    const struct { QStringList values; const char *line; } cases[] = {
        // A text with a blank, one with ";", one with a quote, and an empty value.
        {{QStringLiteral("Kiss Pál"), QStringLiteral("a;b"), QStringLiteral("say \"hi\""), QString()},
         "\"Kiss Pál\";\"a;b\";\"say \"\"hi\"\"\";"},
        {{QStringLiteral("plain"), QStringLiteral("123,5")}, "plain;123,5"},
        {{QString()}, "\"\""},
        {{QString(), QString()}, ";"},
        {{QStringLiteral("tab\there")}, "\"tab\there\""},
        {{QStringLiteral("line\nbreak"), QStringLiteral("x")}, "\"line\nbreak\";x"},
        {{QStringLiteral("\"")}, "\"\"\"\""},
        {{QStringLiteral(" ")}, "\" \""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(csvLine(c.values), QString::fromUtf8(c.line)) << c.line;
}

TEST(Csv, FileIsAnsiWithCrLfAndNoHeader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lista.csv"));
    MemoryTable t = test::sampleInvoices(2);
    // Fields come out in this order; the sample's megjegyzes is empty, which gives the two
    // adjacent separators.
    ASSERT_TRUE(writeCsv(path, t, {QStringLiteral("nev"), QStringLiteral("netto"), QStringLiteral("megjegyzes"),
                                   QStringLiteral("datum")}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray expected = toAnsi(QStringLiteral("\"Árvíztűrő Tükörfúrógép Kft.\";1000;;2024.01.01.\r\n"
                                                      "\"Őz Ödön\";2000;;2024.01.02.\r\n"));
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(bytes.contains('\xD5'));   // "Ő" in Windows-1250
}
