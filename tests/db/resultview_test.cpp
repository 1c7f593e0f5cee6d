#include "db_fixture.h"
#include "db/resultview.h"
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tovrin;

using ResultView = test::DbTest;

// Values read straight from libpq's text equal what QSqlQuery::value() gives, NULLs included,
// and numbers do not follow the locale.
TEST_F(ResultView, ReadsWhatTheQueryWouldGive)
{
    QSqlQuery q(db());
    q.setForwardOnly(false);
    ASSERT_TRUE(q.exec(QStringLiteral(
        "select * from (values"
        " (1, 'Árvíztűrő tükörfúrógép'::text, 0.1::float8, date '2024-06-30'),"
        " (-42, '', -1234567.875::float8, date '0999-01-01'),"
        " (2147483647, 'tab\tés\nsor', 1e-300::float8, date '9999-12-31'),"
        " (NULL, NULL, NULL, NULL),"
        " (0, 'x', 12.5::numeric::float8, date '2000-02-29')) v(i, t, r, d)")));
    const db::ResultView v(q);
    ASSERT_TRUE(v.valid());
    ASSERT_EQ(v.rows(), 5);
    for (int row = 0; q.next(); ++row) {
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(v.isNull(row, c), q.isNull(c)) << row << "/" << c;
        EXPECT_EQ(v.integer(row, 0), q.value(0).toInt()) << row;
        EXPECT_EQ(v.text(row, 1), q.value(1).toString()) << row;
        EXPECT_EQ(v.text(row, 1).isNull(), q.value(1).toString().isNull()) << row;
        EXPECT_EQ(v.real(row, 2), q.value(2).toDouble()) << row;
        EXPECT_EQ(v.date(row, 3), q.value(3).toDate()) << row;
    }
    EXPECT_EQ(v.date(1, 3), QDate(999, 1, 1));
    EXPECT_EQ(v.real(0, 2), 0.1);

    // A streamed query holds one row at a time: it is not read this way.
    QSqlQuery streamed(db());
    streamed.setForwardOnly(true);
    ASSERT_TRUE(streamed.exec(QStringLiteral("select 1")));
    EXPECT_FALSE(db::ResultView(streamed).valid());
}
