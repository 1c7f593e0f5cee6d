/*
 * Tests a guard that lets only one copy run per database and host pair. The first acquire() wins.
 * A later acquire() learns whether the holder already listens for raise requests. raiseOther()
 * sends such a request, which the holder reports through raiseRequested. Name and host together
 * form the key, so changing either one gives a fresh First.
 */
#include "app/singleinstance.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <gtest/gtest.h>

using tovrin::SingleInstance;

namespace {
// A random eight-character suffix keeps separate runs of the test from sharing one guard name.
QString uniqueDb() { return QStringLiteral("Kesk_Test_") + QUuid::createUuid().toString(QUuid::Id128).left(8); }
}

TEST(SingleInstance, SecondStartOnTheSameDatabaseIsRefused)
{
    const QString db = uniqueDb();
    SingleInstance first(db, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::First);

    // The first one is still in its splash: the second exits without a message.
    SingleInstance early(db, QStringLiteral("127.0.0.1"));
    // Before listen() the holder has no window to raise, so this outcome tells the newcomer to
    // quit silently.
    EXPECT_EQ(early.acquire(), SingleInstance::Outcome::OtherWithoutWindow);

    ASSERT_TRUE(first.listen());
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&raised] { ++raised; });
    SingleInstance second(db, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(second.acquire(), SingleInstance::Outcome::OtherWithWindow);
    EXPECT_EQ(second.refusalMessage(),
              QStringLiteral("A program egyszerre csak egy példányban futhat, ugyanazon adatbázison !\n"
                             "The 'Tovrin' can runnning only one copy !\n(MyMutex_kesk") + db + QStringLiteral("127.0.0.1)"));
    second.raiseOther();
    QElapsedTimer t;
    t.start();
    // The raise request arrives through the event loop, so events are pumped for at most five
    // seconds before the count is checked.
    while (raised == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, OtherDatabaseOrHostRunsNormally)
{
    const QString db = uniqueDb();
    SingleInstance first(db, QStringLiteral("hostA"));
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::First);
    SingleInstance otherHost(db, QStringLiteral("hostB"));
    EXPECT_EQ(otherHost.acquire(), SingleInstance::Outcome::First);
    SingleInstance otherDb(db + QStringLiteral("x"), QStringLiteral("hostA"));
    EXPECT_EQ(otherDb.acquire(), SingleInstance::Outcome::First);
}
