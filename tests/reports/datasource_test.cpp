/*
 * Tests the two report data sources against the test database: SqlQueryDataSource runs a statement
 * with bound values and reports each field's type, and ItemModelDataSource reads the rows of a Qt
 * query model such as a grid shows. The shared statement returns two rows whose numeric amount,
 * text with a separator and quotes, fixed date and integer cover both the type mapping and the CSV
 * quoting.
 */
#include "db_fixture.h"
#include "reports/ansitext.h"
#include "reports/reportexport.h"
#include "reports/reportlayout.h"
#include "reports/listreportbuilder.h"
#include <QFile>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

class DataSourceTest : public test::DbTest {};

// Binding also to 5 keeps both rows (1234.5 and 10), ordered by n descending; darab casts n to
// int, so 1234.5 comes out as 1235.
const SqlStatement kStatement{
    {QStringLiteral("SELECT n::numeric(12,2) AS osszeg, t AS nev, DATE '2024-03-09' AS datum, n::int AS darab"),
     QStringLiteral("  FROM (VALUES (1234.5, 'Őz; Ödön'), (10, 'Kis \"Pisti\"')) AS v(n, t)"),
     QStringLiteral(" WHERE n >= :also ORDER BY n DESC")},
    {{QStringLiteral("also"), 5}}};

} // namespace

// Rows of a statement with bound values; decimal columns print as numbers.
TEST_F(DataSourceTest, StatementRowsAndTypes)
{
    SqlQueryDataSource source(db(), kStatement);
    ASSERT_TRUE(source.open());
    ASSERT_EQ(source.rowCount(), 2);
    // Field lookup by name ignores case: OSSZEG finds the column named osszeg.
    const int osszeg = source.fieldIndex(QStringLiteral("OSSZEG"));
    ASSERT_GE(osszeg, 0);
    EXPECT_EQ(source.field(osszeg).type, FieldType::Float);
    EXPECT_EQ(source.field(source.fieldIndex(QStringLiteral("datum"))).type, FieldType::Date);
    EXPECT_EQ(source.field(source.fieldIndex(QStringLiteral("darab"))).type, FieldType::Integer);
    // Numeric values print with a decimal comma and without trailing zeros.
    EXPECT_EQ(plainFieldText(FieldType::Float, source.value(0, osszeg)), QStringLiteral("1234,5"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.csv"));
    ASSERT_TRUE(writeCsv(path, source, {QStringLiteral("nev"), QStringLiteral("osszeg"), QStringLiteral("datum"), QStringLiteral("darab")}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(fromAnsi(f.readAll()), QStringLiteral("\"Őz; Ödön\";1234,5;2024.03.09.;1235\r\n\"Kis \"\"Pisti\"\"\";10;2024.03.09.;10\r\n"))
        << "numeric text from the driver comes out with a decimal comma";

    SqlQueryDataSource broken(db(), SqlStatement{{QStringLiteral("SELECT * FROM no_such_table")}, {}});
    EXPECT_FALSE(broken.open());
}

// A grid's query model serves as the report's rows.
TEST_F(DataSourceTest, QueryModelFeedsTheReport)
{
    QSqlQueryModel model;
    QSqlQuery q(db());
    ASSERT_TRUE(kStatement.prepare(q));
    ASSERT_TRUE(q.exec());
    // The model takes over the executed query, so its rows are the statement's two rows.
    model.setQuery(std::move(q));
    ItemModelDataSource source(&model);
    ListReportBuilder b(QStringLiteral("Teszt"));
    b.column({QStringLiteral("Név"), QStringLiteral("nev")});
    b.column({QStringLiteral("Összeg"), QStringLiteral("osszeg"), kAmount2Format, true});
    ReportDefinition def = b.build();
    const QList<ColumnListEntry> cols = buildColumnList(def, ReportSlotSettings());
    ASSERT_EQ(prepareReport(def, source, cols, PrepareOptions{}).outcome, PrepareOutcome::Ready);
    auto doc = renderReport(def, source);
    ASSERT_TRUE(doc);
    const QStringList texts = doc.value().pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("1 234,50")));
    // 1 244,50 is 1234,50 plus 10,00, the Összeg column's total, printed in the amount format.
    EXPECT_TRUE(texts.contains(QStringLiteral("1 244,50"))) << texts.join(QLatin1Char('|')).toStdString();
}
