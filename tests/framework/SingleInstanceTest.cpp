// One copy per user: the lock, its race, a dead owner's lock, and the call to the front.
#include "framework/SingleInstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <thread>

TEST(SingleInstance, OfCopiesStartedTogetherExactlyOneRuns)
{
    QTemporaryDir dir;
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> ready = 0;
        std::atomic<int> winners = 0;
        auto start = [&] {
            fw::SingleInstance copy(QStringLiteral("vorlin"), dir.path());
            ++ready;
            while (ready < 2)
            {
            }
            if (copy.TryLock())
                ++winners;
            // Both have tried before either lets go.
            ++ready;
            while (ready < 4)
            {
            }
        };
        std::thread first(start);
        std::thread second(start);
        first.join();
        second.join();
        EXPECT_EQ(winners, 1) << "round " << round;
    }
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver)
{
    QTemporaryDir dir;
    fw::SingleInstance copy(QStringLiteral("vorlin"), dir.path());
    {
        // A lock file as a crashed copy leaves it: a process id that runs no more.
        QFile stale(copy.LockPath());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999999\nvorlin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(copy.TryLock());
    fw::SingleInstance later(QStringLiteral("vorlin"), dir.path());
    EXPECT_FALSE(later.TryLock());
}

TEST(SingleInstance, ALaterCopyCallsTheRunningOneToTheFront)
{
    QTemporaryDir dir;
    fw::SingleInstance running(QStringLiteral("vorlin"), dir.path());
    ASSERT_TRUE(running.TryLock());
    int raised = 0;
    running.ListenForOthers([&raised] { ++raised; });

    fw::SingleInstance later(QStringLiteral("vorlin"), dir.path());
    ASSERT_FALSE(later.TryLock());
    EXPECT_TRUE(later.AskRunningCopyToRaise());
    const QDeadlineTimer deadline(3000);
    while (raised == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(raised, 1);
}

// One copy of the program for the test below, run by this test program's
// main when VORLIN_PROBE_LOCK_FOLDER is set: it takes the lock in that
// folder, reports whether it runs, and keeps the lock a moment.
int RunSingleInstanceProbe(const QString& folder)
{
    fw::SingleInstance copy(QStringLiteral("vorlin"), folder);
    std::printf(copy.TryLock() ? "PROBE: runs\n" : "PROBE: refused\n");
    std::fflush(stdout);
    QThread::msleep(1500);
    return 0;
}

TEST(SingleInstance, OfTwoProgramsStartedTogetherExactlyOneRuns)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VORLIN_PROBE_LOCK_FOLDER"), dir.path());
    QProcess first;
    QProcess second;
    for (QProcess* copy : {&first, &second})
    {
        copy->setProcessEnvironment(environment);
        copy->setProgram(QCoreApplication::applicationFilePath());
    }
    first.start();
    second.start();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(second.waitForFinished(30000));
    const QString output = QString::fromLocal8Bit(first.readAllStandardOutput() + second.readAllStandardOutput());
    EXPECT_EQ(output.count(QStringLiteral("PROBE: runs")), 1) << output.toStdString();
    EXPECT_EQ(output.count(QStringLiteral("PROBE: refused")), 1) << output.toStdString();
}
