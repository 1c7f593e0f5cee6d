#include "app/runprogram.h"
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tovrin;

// The end of the program may be taken in by a nested event loop (a dialog, a repaint) while
// the wait lets events through; the wait then still ends with the exit code.
TEST(RunProgram, WaitEndsWhenANestedLoopTookInTheExit)
{
    QTimer::singleShot(150, [] {
        QThread::msleep(500);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "RunProgram did not return";
        std::_Exit(1);
    });
    guard.start(15000);
    EXPECT_EQ(RunProgram(QStringLiteral("/bin/sh -c \"sleep 0.3; exit 3\""), true), 3);
    EXPECT_EQ(RunProgram(QStringLiteral("/nonexistent/updater"), true), -1);
    EXPECT_EQ(RunProgram(QStringLiteral("/nonexistent/updater"), false), -1);
    EXPECT_EQ(RunProgram(QString(), false), -1);
}
