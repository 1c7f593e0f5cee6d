#include "db/pgcopy.h"
#include "db_fixture.h"
#include <QSqlQuery>

using namespace tovrin;
using namespace tovrin::db;
using namespace tovrin::test;

namespace {

class CopyRowsTest : public DbTest {};

// Texts and dates written by COPY come back from the server exactly as they were given,
// whatever characters they hold.
TEST_F(CopyRowsTest, TextsAndDatesComeBackUnchanged)
{
    struct Case {
        QString text;
        QDate date;
    };
    const Case cases[] = {
        {QStringLiteral("Kovács Árpádné"), QDate(2024, 4, 1)},
        {QStringLiteral("plain ascii 123"), QDate(1899, 12, 30)},
        {QStringLiteral("tab\there, line\nbreak, back\\slash\r"), QDate(999, 1, 9)},
        {QStringLiteral("őŐűŰ\\é\t"), QDate(9999, 12, 31)},
        {QStringLiteral("1 500 € – „idézet” 😀 vége"), QDate(2026, 12, 13)},
        {QString(), QDate()},
    };
    exec(QStringLiteral("create table copy_probe (n integer, t text, d date)"));
    CopyRows rows;
    int n = 0;
    for (const Case &c : cases)
        rows.integer(n++).text(c.text).date(c.date).endRow();
    const Status copied = copyIn(db(), "copy_probe", "n, t, d", rows.data());
    ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("select t, d from copy_probe order by n")));
    for (const Case &c : cases) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), c.text.isNull() ? QString(QLatin1String("")) : c.text);
        EXPECT_EQ(q.value(1).toDate(), c.date) << c.text.toStdString();
    }
}

// A COPY larger than one piece arrives whole, and a row the server refuses in the middle is
// reported with its SQLSTATE, table and constraint, the connection staying usable.
TEST_F(CopyRowsTest, ALargeCopyArrivesWholeAndReportsARefusedRow)
{
    exec(QStringLiteral("create table copy_probe (n integer constraint copy_probe_key primary key, t text)"));
    const QString longText = QString(300, QChar(u'ő'));
    const int count = 4000;   // some 2.4 MB: several pieces
    CopyRows rows;
    for (int i = 0; i < count; ++i)
        rows.integer(i).text(longText).endRow();
    const Status copied = copyIn(db(), "copy_probe", "n, t", rows.data());
    ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) || ':' || sum(length(t)) from copy_probe")),
              QStringLiteral("%1:%2").arg(count).arg(count * 300));

    CopyRows again;
    for (int i = count; i < 2 * count; ++i)
        again.integer(i == count + 10 ? 5 : i).text(longText).endRow();
    const Status refused = copyIn(db(), "copy_probe", "n, t", again.data());
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.sqlState(), QStringLiteral("23505"));
    EXPECT_EQ(refused.constraint(), QStringLiteral("copy_probe_key"));
    EXPECT_EQ(refused.table(), QStringLiteral("copy_probe"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from copy_probe")), QString::number(count));
}

} // namespace
