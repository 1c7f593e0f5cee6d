/*
 * Checks that rows written with copyIn from a CopyRows builder read back through an ordinary query
 * with their texts and dates unchanged. The cases cover tabs, line breaks, backslashes, accented
 * letters, years far from today, and a null text with an invalid date.
 */
#include "billing/pgcopy.h"
#include "db_fixture.h"
#include <QSqlQuery>

using namespace tovrin;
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
        {QString(), QDate()},
    };
    // Column n numbers the rows so that they can be read back in the order the cases were written.
    exec(QStringLiteral("create table copy_probe (n integer, t text, d date)"));
    CopyRows rows;
    int n = 0;
    for (const Case &c : cases)
        rows.integer(n++).text(c.text).date(c.date).endRow();
    DbFailure f;
    // On failure, copyIn fills f, and its message is printed with the assertion.
    ASSERT_TRUE(copyIn(db(), "copy_probe", "n, t, d", rows, &f)) << f.message.toStdString();
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(QStringLiteral("select t, d from copy_probe order by n")));
    for (const Case &c : cases) {
        ASSERT_TRUE(q.next());
        // The null-text case expects an empty text.
        EXPECT_EQ(q.value(0).toString(), c.text.isNull() ? QString(QLatin1String("")) : c.text);
        // The invalid QDate of the last case must read back as an invalid date. The case's text is
        // printed so that a failure names the row.
        EXPECT_EQ(q.value(1).toDate(), c.date) << c.text.toStdString();
    }
}

} // namespace
