// One copy at a time inside one test process: the lock, the hand-over over the local socket,
// and a lock left by a copy that died. The hand-over between two real processes is in
// programs_test.

#include "app_test_support.h"

#include "app/single_instance.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace brevant {
namespace {

TEST(SingleInstance, SecondCopyAsksTheFirstToComeForward) {
    QTemporaryDir folder;
    SingleInstance first(QStringLiteral("brevant-agents-test"), folder.path());
    ASSERT_TRUE(first.TryBecomeFirst());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    SingleInstance second(QStringLiteral("brevant-agents-test"), folder.path());
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(second.AskFirstToActivate(5000));
    QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 5000);

    // Another program (another key) is not in the way.
    SingleInstance other(QStringLiteral("brevant-skarvik-test"), folder.path());
    EXPECT_TRUE(other.TryBecomeFirst());
}

TEST(SingleInstance, TheLockIsFreeAgainWhenTheFirstCopyEnds) {
    QTemporaryDir folder;
    {
        SingleInstance first(QStringLiteral("k"), folder.path());
        ASSERT_TRUE(first.TryBecomeFirst());
    }
    SingleInstance next(QStringLiteral("k"), folder.path());
    EXPECT_TRUE(next.TryBecomeFirst());
}

TEST(SingleInstance, ALockLeftByACopyThatDiedIsTakenOver) {
    QTemporaryDir folder;
    SingleInstance probe(QStringLiteral("k"), folder.path());
    // A process that has ended: its number cannot hold the lock any more.
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    ASSERT_TRUE(gone.waitForFinished(5000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
    QFile lock(probe.LockFilePath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid > 0 ? deadPid : 999999) + "\nbrevant-agents\n" + qgetenv("HOSTNAME") + "\n");
    lock.close();
    // A socket file left behind as well.
    QFile socket(probe.SocketPath());
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    EXPECT_TRUE(probe.TryBecomeFirst());
    QSignalSpy asked(&probe, &SingleInstance::activationRequested);
    SingleInstance second(QStringLiteral("k"), folder.path());
    EXPECT_FALSE(second.TryBecomeFirst());
    EXPECT_TRUE(second.AskFirstToActivate(5000));
    QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 5000);
}

TEST(SingleInstance, NobodyListeningMeansTheRequestIsDropped) {
    QTemporaryDir folder;
    SingleInstance lonely(QStringLiteral("k"), folder.path());
    EXPECT_FALSE(lonely.AskFirstToActivate(200));
}

TEST(SingleInstance, KeysDifferByProgramAndFolder) {
    QTemporaryDir a;
    QTemporaryDir b;
    EXPECT_EQ(SingleInstanceKey("brevant-agents", a.path()), SingleInstanceKey("brevant-agents", a.path() + "/."));
    EXPECT_NE(SingleInstanceKey("brevant-agents", a.path()), SingleInstanceKey("brevant-agents", b.path()));
    EXPECT_NE(SingleInstanceKey("brevant-agents", a.path()), SingleInstanceKey("brevant-factory", a.path()));
    EXPECT_TRUE(SingleInstanceKey("brevant-agents", a.path()).startsWith("brevant-agents-"));
}

TEST(BringWindowToFront, FindsTheVisibleWindowByItsCaption) {
    QWidget main;
    main.setWindowTitle(QStringLiteral("Brevant - Tarnwick Epirb Programming Utility"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Something Else"));
    other.show();
    EXPECT_FALSE(BringWindowToFront(main.windowTitle())); // not shown yet
    main.show();
    main.showMinimized();
    EXPECT_TRUE(BringWindowToFront(main.windowTitle()));
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(BringWindowToFront(QStringLiteral("BrevantEV - Tarnwick Epirb Programming Utility")));
}

} // namespace
} // namespace brevant
