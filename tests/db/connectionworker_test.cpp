#include "db_fixture.h"
#include "db/connectionworker.h"
#include "db/query.h"
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <gtest/gtest.h>

using namespace tovrin;

namespace {

// The server process behind the worker's connection (runs a task and waits for it).
int backendOf(ConnectionWorker &w)
{
    if (!w.ready())
        return 0;
    int pid = 0;
    w.start([&pid](QSqlDatabase db) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("select pg_backend_pid()")) && q.next())
            pid = q.value(0).toInt();
    });
    w.wait();
    return pid;
}

} // namespace

class WorkerPool : public test::DbTest {
protected:
    // First column of the first row of a statement with bound values.
    QString value(const QString &sql, const QVariantList &params)
    {
        QSqlQuery q(db());
        if (!db::exec(q, sql, params) || !q.next())
            return QString();
        return q.value(0).toString();
    }
    // Until the server process is gone (ended by pg_terminate_backend or a closed connection).
    void waitUntilGone(int pid)
    {
        for (int i = 0; i < 100 && value(QStringLiteral("select count(*) from pg_stat_activity where pid = ?"), {pid}) != QStringLiteral("0"); ++i)
            QThread::msleep(20);
    }
};

// A worker given back is lent again with the same connection: the next run starts warm.
TEST_F(WorkerPool, KeptWorkerIsLentAgain)
{
    int first = 0;
    {
        WorkerLease w = borrowWorker(settings());
        first = backendOf(*w);
        ASSERT_GT(first, 0);
    }
    WorkerLease again = borrowWorker(settings());
    EXPECT_EQ(backendOf(*again), first);
    // Two lent at once are two connections.
    WorkerLease second = borrowWorker(settings());
    const int other = backendOf(*second);
    EXPECT_GT(other, 0);
    EXPECT_NE(other, first);
}

// A kept worker whose session the server ended (a restart, an administrator) is not lent
// again: the borrower gets a connection that works.
TEST_F(WorkerPool, EndedSessionIsReplaced)
{
    int first = 0;
    {
        WorkerLease w = borrowWorker(settings());
        first = backendOf(*w);
        ASSERT_GT(first, 0);
    }
    ASSERT_EQ(value(QStringLiteral("select pg_terminate_backend(?)"), {first}), QStringLiteral("true"));
    waitUntilGone(first);
    WorkerLease w = borrowWorker(settings());
    const int now = backendOf(*w);
    EXPECT_GT(now, 0);
    EXPECT_NE(now, first);
}

// A worker given back inside a transaction is not kept: its locks go with it.
TEST_F(WorkerPool, WorkerLeftInTransactionIsNotKept)
{
    exec(QStringLiteral("create table t (n integer)"));
    int first = 0;
    {
        WorkerLease w = borrowWorker(settings());
        first = backendOf(*w);
        ASSERT_GT(first, 0);
        w->start([](QSqlDatabase db) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("begin"));
            q.exec(QStringLiteral("lock table t in access exclusive mode"));
        });
        w->wait();
        ASSERT_EQ(scalar(QStringLiteral("select count(*) from pg_locks where relation = 't'::regclass")), QStringLiteral("1"));
    }
    waitUntilGone(first);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from pg_locks where relation = 't'::regclass")), QStringLiteral("0"));
    WorkerLease w = borrowWorker(settings());
    EXPECT_NE(backendOf(*w), first);
}
