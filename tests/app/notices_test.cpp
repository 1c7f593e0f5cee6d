// The notice board's counts on real tables.
#include "qtprint.h"
#include "app_fixture.h"
#include "app/notices.h"
#include "app/ui/formpropman.h"
#include "modalanswer.h"
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

namespace tovrin::test {
namespace {

class NoticesTest : public AppTest {
protected:
    // An invoice dated days ago; returns its kod.
    int invoice(const QString &number, int daysAgo, int navKuldendo)
    {
        // The date is today minus daysAgo, so each test is measured from the day it runs;
        // RETURNING kod yields the new invoice's key, and the number is put into the SQL text as
        // it stands.
        return scalar(QStringLiteral("INSERT INTO szamla (szamla_bizonylatszam, szamla_datum, nav_kuldendo) "
                                     "VALUES ('%1', current_date - %2, %3) RETURNING kod")
                          .arg(number)
                          .arg(daysAgo)
                          .arg(navKuldendo))
            .toInt();
    }
    // Adds one nav_invoices log row for invoice szamla, marked not deleted and sent now.
    void transaction(int szamla, const QString &status, const QString &abortCodes, const QString &warnCodes)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO nav_invoices (fej_kod, invoice_status, abort_error_codes, warn_error_codes, deleted_trans, "
                                 "send_timestamp) VALUES (?, ?, ?, ?, 0, now())"));
        q.addBindValue(szamla);
        q.addBindValue(status);
        // A null QString binds as a typed SQL NULL rather than an empty string, so a test can tell
        // "no codes" from "" in the counting queries.
        q.addBindValue(abortCodes.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(abortCodes));
        q.addBindValue(warnCodes.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(warnCodes));
        // ASSERT_TRUE here only leaves this helper, so the calling test carries on after a failed
        // insert.
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Each entry of CountNotices is optional; a missing count becomes -1, so a failed query shows
    // apart from a real zero.
    QList<int> counts()
    {
        QList<int> out;
        for (const auto &c : CountNotices(*data))
            out << (c ? *c : -1);
        return out;
    }
};

TEST_F(NoticesTest, NoProblemsShowsNoPanel)
{
    // With no invoices every one of the five counts is zero and no notice panel is shown.
    EXPECT_EQ(counts(), (QList<int>{0, 0, 0, 0, 0}));
    TFormPropMan main(session, *data);
    main.refreshNotices();
    for (int i = 0; i < kNoticeCount; ++i)
        EXPECT_FALSE(main.noticeVisible(NoticeKind(i)));
}

// The invoice is five days old, inside the seven-day window, and has a log row, so only the count
// at index 0 (Net) is 1 and the overdue count stays 0.
TEST_F(NoticesTest, AbortedInvoiceOfFiveDaysAgoShowsOnlyTheSevenDayError)
{
    const int k = invoice(QStringLiteral("00000017"), 5, 1);
    transaction(k, QStringLiteral("ABORTED"), QStringLiteral("SCHEMA_VIOLATION"), QString());
    EXPECT_EQ(counts(), (QList<int>{1, 0, 0, 0, 0}));
    TFormPropMan main(session, *data);
    main.refreshNotices();
    EXPECT_TRUE(main.noticeVisible(NoticeKind::Net));
    EXPECT_EQ(main.noticeButton(NoticeKind::Net)->text(), QStringLiteral("NAV számlaküldemény hiba (7nap)"));
    for (NoticeKind k2 : {NoticeKind::NotUnique, NoticeKind::Overdue, NoticeKind::Warning, NoticeKind::Information})
        EXPECT_FALSE(main.noticeVisible(k2));

    // Until the communication log is part of the program, the button lists the transaction.
    ModalAnswer answer;
    // The click opens a message box; ModalAnswer presses OK on it and keeps its text for the
    // checks below.
    main.noticeClicked(NoticeKind::Net);
    ASSERT_EQ(answer.texts.size(), 1);
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("00000017")));
    EXPECT_TRUE(answer.texts[0].contains(QStringLiteral("SCHEMA_VIOLATION")));
}

TEST_F(NoticesTest, OtherKinds)
{
    // A1 is aborted but has no abort codes; with counts {0, 1, 0, 1, 1}, index 0 (Net) stays 0.
    transaction(invoice(QStringLiteral("A1"), 1, 1), QStringLiteral("ABORTED"), QString(), QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE"));
    transaction(invoice(QStringLiteral("A2"), 2, 1), QStringLiteral("DONE"), QString(), QStringLiteral("WARN: x"));
    transaction(invoice(QStringLiteral("A3"), 0, 1), QStringLiteral("DONE"), QStringLiteral("INFO: y"), QString());
    // Of the two WARN rows, A2 from two days ago and A4 from three days ago, only one is counted.
    transaction(invoice(QStringLiteral("A4"), 3, 1), QStringLiteral("DONE"), QString(), QStringLiteral("WARN: too old"));
    EXPECT_EQ(counts(), (QList<int>{0, 1, 0, 1, 1}));
}

// Of the seven invoices, only K2 and K30 are counted: MA and TEGNAP are too new, K31 is too old,
// NEM has nav_kuldendo 0 and KULDVE already has a log row.
TEST_F(NoticesTest, OverdueInvoices)
{
    invoice(QStringLiteral("MA"), 0, 1);         // today: not overdue
    invoice(QStringLiteral("TEGNAP"), 1, 1);     // yesterday: not overdue
    invoice(QStringLiteral("K2"), 2, 1);         // 2..30 days without a log row: overdue
    invoice(QStringLiteral("K30"), 30, 1);
    invoice(QStringLiteral("K31"), 31, 1);       // too old
    invoice(QStringLiteral("NEM"), 5, 0);        // not to be reported
    transaction(invoice(QStringLiteral("KULDVE"), 6, 1), QStringLiteral("DONE"), QString(), QString());
    EXPECT_EQ(counts()[int(NoticeKind::Overdue)], 2);
    const auto msg = OverdueInvoicesMessage(*data);
    ASSERT_TRUE(msg.ok()) << msg.error().toStdString();
    // Parts of the message are separated by \r\r, and the numbers are joined with ", ".
    EXPECT_EQ(msg.value(), QStringLiteral("A 31 napnál nem régebbi be nem küldött bizonylat beküldési elmaradása (nap): 2\r\r"
                                          "El nem küldött számlák darabszáma: 2\r\rSzámlaszámok: K2, K30"));
}

// Once the connection is closed, each count comes back empty and refreshNotices leaves the panels
// as they were.
TEST_F(NoticesTest, CountsFailQuietlyWithoutTheDatabase)
{
    const int k = invoice(QStringLiteral("X"), 5, 1);
    transaction(k, QStringLiteral("ABORTED"), QStringLiteral("E"), QString());
    TFormPropMan main(session, *data);
    main.refreshNotices();
    EXPECT_TRUE(main.noticeVisible(NoticeKind::Net));
    // Deleting the log row first means a refresh that did reach the database would hide the Net
    // panel; the panel staying visible shows the stale state was kept.
    exec(QStringLiteral("DELETE FROM nav_invoices"));
    data->ZConnection().close();
    main.refreshNotices();   // no message, panels as they were
    EXPECT_TRUE(main.noticeVisible(NoticeKind::Net));
    for (const auto &c : CountNotices(*data))
        EXPECT_FALSE(c.has_value());
}

// The filters come from a fixed now, so no database is needed: Net starts at midnight seven days
// back (2024-05-10 14:30 gives 2024-05-03 00:00), while NotUnique starts exactly three days back
// at the same clock time.
TEST(NoticeFilters, LogWindowFilters)
{
    const QDateTime now(QDate(2024, 5, 10), QTime(14, 30));
    const NavLogFilter net = NavLogFilterFor(NoticeKind::Net, now);
    EXPECT_EQ(net.status, NavLogFilter::Status::Faulty);
    EXPECT_TRUE(net.searchText.isEmpty());
    EXPECT_EQ(net.from, QDateTime(QDate(2024, 5, 3), QTime(0, 0)));
    EXPECT_EQ(net.to, now);
    const NavLogFilter nu = NavLogFilterFor(NoticeKind::NotUnique, now);
    EXPECT_EQ(nu.searchText, QStringLiteral("INVOICE_NUMBER_NOT_UNIQUE"));
    EXPECT_EQ(nu.status, NavLogFilter::Status::All);
    EXPECT_TRUE(nu.includeDeleted);
    EXPECT_FALSE(nu.onlyQuestionable);
    EXPECT_EQ(nu.from, now.addDays(-3));
    EXPECT_EQ(NavLogFilterFor(NoticeKind::Information, now).searchText, QStringLiteral("INFO"));
}

} // namespace
} // namespace tovrin::test
