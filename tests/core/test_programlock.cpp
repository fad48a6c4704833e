// One copy of the program per program folder: a second copy is refused while the first runs, and
// allowed once the first has ended or crashed; a lock of another computer is asked about and
// watched; where no lock can be held the operator is told before any window opens; a holder that
// finds its lock taken or removed says so. The other copy is a real second process (this test
// executable, running only OtherCopyProcess), posing as another computer where the test says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <optional>
#include <string>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Globals.h"
#include "core/LockWatchWindow.h"
#include "core/ProgramLock.h"
#include "core/Startup.h"
#include "platform/Exit.h"
#include "platform/LockFile.h"
#include "platform/Prompts.h"
#include "tests/core/test_store_fixture.h"
#include "tests/support/FakeMonotonic.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OtherCopy.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TextFit.h"

OTHER_COPY_PROCESS_TEST()

namespace {

using namespace std::chrono_literals;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray ourPidLine() { return QByteArray::number(QCoreApplication::applicationPid()) + '\n'; }

// The computer this test runs on, as its lock files name it.
Platform::Computer here()
{
    return {QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

// Runs the start-up's first step, or the whole start-up, in `folder` as the program's working
// directory.
bool beginIn(const QString& folder)
{
    const QString before = QDir::currentPath();
    if (!QDir::setCurrent(folder))
        return false;
    const bool started = Startup::begin();
    QDir::setCurrent(before);
    return started;
}

class ProgramLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        Platform::setPrompts(&prompts);
        // A takeover's watch of a lease passes at once unless a test runs it in real time.
        Platform::setMonotonic(&clock);
    }
    void TearDown() override
    {
        ProgramLock::release();
        Platform::setThisComputerForTests(std::nullopt);
        Platform::setPrompts(nullptr);
        Platform::setMonotonic(nullptr);
        ProgramLock::setLeaseTiming(0ms, 0ms);
    }
    QString lockPath() const { return dir.filePath(QString::fromLatin1(ProgramLock::LockFileName)); }
    QTemporaryDir dir;
    Platform::ScriptedPrompts prompts;
    Platform::FakeMonotonic clock;
};

// The clock of a takeover's watch: its first wait runs what the other computer does meanwhile,
// and every wait runs `eachWait`.
class WatchClock : public Platform::FakeMonotonic {
public:
    std::function<void()> meanwhile;
    std::function<void()> eachWait;
    void sleepMs(qint64 ms) override
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
        if (eachWait)
            eachWait();
        FakeMonotonic::sleepMs(ms);
    }
};

// Prompts whose question runs what happens while it is up.
class QuestionPrompts : public Platform::ScriptedPrompts {
public:
    std::function<void()> whileAsked;
    Platform::Answer messageBox(const QString& text, const QString& title, Platform::Buttons buttons,
                                Platform::Icon icon) override
    {
        if (buttons == Platform::Buttons::YesNo && whileAsked)
            std::exchange(whileAsked, nullptr)();
        return ScriptedPrompts::messageBox(text, title, buttons, icon);
    }
};

LockWatchWindow* shownWatchWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* watch = qobject_cast<LockWatchWindow*>(w); watch && watch->isVisible())
            return watch;
    return nullptr;
}

}   // namespace

TEST_F(ProgramLockTest, ASecondCopyIsRefusedWhileTheFirstRunsAndAllowedAfterItEnds)
{
    OtherCopy first(dir.path());
    ASSERT_TRUE(first.waitUntilHeld());

    // The start-up of a second copy in that folder says so, naming the folder, and goes no further.
    EXPECT_FALSE(beginIn(dir.path()));
    ASSERT_EQ(prompts.callsOf(QStringLiteral("message")).size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::InUseTitle);
    EXPECT_EQ(prompts.calls()[0].text, ProgramLock::inUseText(dir.path()));
    EXPECT_TRUE(G.ProgramFolder.isEmpty());   // nothing of the start-up ran

    // However long the first copy has been running, its lock is not taken over.
    QFile lockFile(lockPath());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::InUse);

    ASSERT_TRUE(first.end());
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
    // Held for the rest of the run: asking again changes nothing.
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

TEST_F(ProgramLockTest, TheLockOfACrashedCopyIsTakenOver)
{
    OtherCopy first(dir.path());
    ASSERT_TRUE(first.waitUntilHeld());
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::InUse);
    ASSERT_TRUE(first.crash());
    ASSERT_TRUE(QFile::exists(lockPath()));
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

TEST_F(ProgramLockTest, ALockFileThatNamesNoHolderIsTakenOver)
{
    // What a power loss can leave: the file made, its content never written.
    QFile empty(lockPath());
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

// Two copies on this computer and one folder. The first (a process of its own) runs and renews its
// lease; the second starts, in real time. Wherever the second does not see the first's native lock
// (the first reaches the folder through a mirror that does not pass native locks on, or the second
// sees none), the lock still names a process that runs under its program's name, and only its
// lease tells a running copy from a lock left behind: watched for one renewal and a half, in a
// window that says so, it is renewed, and the second says that the log is in use on this computer
// and ends, with log.txt and the lock as they were; the first keeps its lock and lets it go at its
// end. A lock copied with its folder while its copy runs elsewhere is never renewed: the second
// takes it over after the watch, and the running copy's own lock still keeps a second copy out.
TEST_F(ProgramLockTest, ACopyOfThisComputerIsToldFromALockLeftBehindByItsLease)
{
    enum class Path { FirstThroughAMirror, SecondSeesNoNativeLocks, CopiedFolder };
    struct Case {
        const char* name;
        Path path;
    };
    const Case cases[] = {
        {"the first copy through a mirror of the folder", Path::FirstThroughAMirror},
        {"the second copy seeing no native locks", Path::SecondSeesNoNativeLocks},
        {"a lock copied with its folder while its copy runs elsewhere", Path::CopiedFolder},
    };
    const QByteArray log = "\"W9XYZ\",\"599\",\"599\",\"MARI\",\"IN\",\"20\",\"CW\",\"2024/05/04\",\"14:02\"\r\n";
    // The first renews every 50 ms; the second, expecting its own 400 ms, watches for 1000 ms (and
    // for 1200 ms after a Yes).
    Platform::setMonotonic(nullptr);
    ProgramLock::setLeaseTiming(400ms, 1200ms);
    ASSERT_EQ(ProgramLock::localWatch(), 1000ms);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        Platform::setThisComputerForTests(std::nullopt);
        prompts.clear();
        resetGlobals();
        ++n;
        const QString running = dir.filePath(QStringLiteral("running%1").arg(n));
        const QString started =
            c.path == Path::CopiedFolder ? dir.filePath(QStringLiteral("copied%1").arg(n)) : running;
        ASSERT_TRUE(QDir().mkpath(running));
        ASSERT_TRUE(QDir().mkpath(started));
        const QString lockName = QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        const QString runningLock = running + lockName, startedLock = started + lockName;
        {
            QFile f(started + QStringLiteral("/log.txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(log);
        }
        OtherCopySetup setup;
        setup.nativeLocks = c.path != Path::FirstThroughAMirror;
        setup.renewalMs = 50;
        OtherCopy first(running, setup);
        ASSERT_TRUE(first.waitUntilHeld()) << first.errors().constData();
        const QByteArray firsts = QByteArray::number(first.pid()) + '\n';
        ASSERT_TRUE(readFile(runningLock).startsWith(firsts));
        if (c.path == Path::CopiedFolder) {
            ASSERT_TRUE(QFile::copy(runningLock, startedLock));
        }
        if (c.path == Path::SecondSeesNoNativeLocks)
            Platform::setThisComputerForTests(here(), false);

        // What the watch window shows while the second copy starts.
        QStringList titles, texts;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (LockWatchWindow* w = shownWatchWindow()) {
                titles << w->windowTitle();
                texts << w->lblWatch->text();
            }
        });
        look.start(0);
        const bool inUse = c.path != Path::CopiedFolder;
        // A lock copied with its folder names a copy that runs: not renewed here, it is asked about
        // (the operator knows the folder was copied), never taken without a Yes.
        if (!inUse)
            prompts.answer(Platform::Answer::Yes);
        // The whole start-up where it ends at the lock; else its first step.
        const bool opened = inUse ? beginIn(started) : Startup::lockProgramFolder(started);
        look.stop();
        EXPECT_EQ(shownWatchWindow(), nullptr);
        ASSERT_FALSE(titles.isEmpty());
        EXPECT_EQ(titles.first(), ProgramLock::WatchTitle);
        EXPECT_EQ(texts.first(), ProgramLock::localWatchText(started, 1000ms));
        EXPECT_TRUE(texts.first().contains(QStringLiteral("by another copy of this program on this computer")));
        EXPECT_EQ(readFile(started + QStringLiteral("/log.txt")), log);
        if (inUse) {
            EXPECT_FALSE(opened);
            ASSERT_EQ(prompts.calls().size(), 1);
            EXPECT_EQ(prompts.calls()[0].title, ProgramLock::InUseTitle);
            EXPECT_EQ(prompts.calls()[0].text, ProgramLock::inUseText(started));
            EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("on this computer")));
            EXPECT_TRUE(G.ProgramFolder.isEmpty());   // nothing of the start-up ran
            EXPECT_TRUE(readFile(runningLock).startsWith(firsts));
            // The first still holds its lock: it lets it go at its end.
            ASSERT_TRUE(first.end());
            EXPECT_FALSE(QFile::exists(runningLock));
        } else {
            EXPECT_TRUE(opened);
            ASSERT_EQ(prompts.calls().size(), 1);
            EXPECT_EQ(prompts.calls()[0].title, ProgramLock::StoppedCopyTitle);
            EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("process %1").arg(first.pid())));
            // Every watch window bears the watch's own title, the one after the question too.
            EXPECT_EQ(titles.filter(ProgramLock::WatchTitle).size(), titles.size());
            EXPECT_TRUE(readFile(startedLock).startsWith(ourPidLine()));
            // The running copy's own lock is untouched, and still keeps a second copy out.
            EXPECT_TRUE(readFile(runningLock).startsWith(firsts));
            ProgramLock::release();
            EXPECT_EQ(ProgramLock::acquire(running), ProgramLock::Result::InUse);
        }
    }
}

namespace {

// A process of this machine: running (`sleep`) until end(), or gone already.
class OtherProcess {
public:
    OtherProcess()
    {
        process_.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        process_.waitForStarted(10000);
        pid_ = process_.processId();
    }
    ~OtherProcess() { end(); }
    void end()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    qint64 pid() const { return pid_; }

private:
    QProcess process_;
    qint64 pid_ = 0;
};

}   // namespace

// A lock that names no holder (empty, or cut short) is what a copy making it shows where the file
// system keeps no hard links, until its content arrives (late, on a share), as well as what a power
// loss leaves. A copy starting then watches it, in the watch window, and takes it over only when it
// stays so; filled in meanwhile, it is judged as it reads then (a running copy of this computer:
// in use; another computer's: the question), and removed meanwhile, a new lock is made.
TEST_F(ProgramLockTest, ALockThatNamesNoHolderIsWatchedBeforeItIsTakenOver)
{
    OtherProcess running;
    const QByteArray shacks = lockFileOf(4242, "vqplog", otherComputer(QStringLiteral("shack-pc")), 0);
    const QByteArray thisComputers = lockFileOf(running.pid(), "sleep", here(), 0);
    const std::pair<const char*, QByteArray> found[] = {
        {"empty", {}},
        {"cut short in its program", "4242\nvqp"},
        {"cut short after its host", "4242\nvqplog\nshack-pc"},
    };
    enum class Then { Stays, MadeHere, MadeOnShackPc, Removed };
    const std::pair<const char*, Then> thens[] = {
        {"stays so", Then::Stays},
        {"filled in by a copy of this computer", Then::MadeHere},
        {"filled in by a copy on shack-pc", Then::MadeOnShackPc},
        {"removed", Then::Removed},
    };
    for (const auto& [what, bytes] : found) {
        for (const auto& [thenName, then] : thens) {
            SCOPED_TRACE(std::string(what) + ", " + thenName);
            ProgramLock::release();
            prompts.clear();
            QFile::remove(lockPath());
            {
                QFile f(lockPath());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            }
            std::unique_ptr<QFile> maker;   // the copy of this computer making it holds it natively
            WatchClock watch;
            QStringList titles, shown;
            watch.eachWait = [&] {
                if (LockWatchWindow* w = shownWatchWindow()) {
                    titles << w->windowTitle();
                    shown << w->lblWatch->text();
                }
            };
            watch.meanwhile = [&] {
                switch (then) {
                case Then::Stays: break;
                case Then::MadeHere:
                    maker = std::make_unique<QFile>(lockPath());
                    ASSERT_TRUE(maker->open(QIODevice::ReadWrite));
                    ASSERT_EQ(::flock(maker->handle(), LOCK_EX | LOCK_NB), 0);
                    maker->write(thisComputers);
                    maker->flush();
                    break;
                case Then::MadeOnShackPc: replaceLockFile(lockPath(), shacks); break;
                case Then::Removed: QFile::remove(lockPath()); break;
                }
            };
            Platform::setMonotonic(&watch);
            const bool started = Startup::lockProgramFolder(dir.path());
            Platform::setMonotonic(&clock);
            const QByteArray after = readFile(lockPath());

            ASSERT_FALSE(titles.isEmpty());
            EXPECT_EQ(titles.first(), ProgramLock::LocalWatchTitle);
            EXPECT_EQ(shown.first(), ProgramLock::unnamedWatchText(dir.path(), 5s));
            EXPECT_EQ(shownWatchWindow(), nullptr);
            switch (then) {
            case Then::Stays:
            case Then::Removed:
                EXPECT_TRUE(started);
                EXPECT_TRUE(prompts.calls().isEmpty());
                EXPECT_TRUE(after.startsWith(ourPidLine())) << after.constData();
                EXPECT_TRUE(shown.last().endsWith(QStringLiteral("1 second left.")) || then == Then::Removed);
                break;
            case Then::MadeHere:
                EXPECT_FALSE(started);
                ASSERT_EQ(prompts.calls().size(), 1);
                EXPECT_EQ(prompts.calls()[0].title, ProgramLock::InUseTitle);
                EXPECT_EQ(prompts.calls()[0].text, ProgramLock::inUseText(dir.path()));
                EXPECT_EQ(after, thisComputers);
                break;
            case Then::MadeOnShackPc:
                EXPECT_FALSE(started);   // the question answered No
                ASSERT_EQ(prompts.calls().size(), 1);
                EXPECT_EQ(prompts.calls()[0].title, ProgramLock::OtherMachineTitle);
                EXPECT_EQ(prompts.calls()[0].text,
                          ProgramLock::otherMachineText(dir.path(), QStringLiteral("shack-pc")));
                EXPECT_EQ(after, shacks);
                break;
            }
        }
    }
}

// A lock judged left behind is removed under a guard, "vqplog.lock.rmlock", that a copy taking it
// over holds for a moment. A copy finding the guard held waits until it is let go, and then finds
// the lock the other copy has made meanwhile, whatever the guard says of its maker: a clone of this
// computer after another boot, another computer whose clock is an hour behind, or nothing yet (its
// content on the way, its time an hour ahead). A guard left by a copy that crashed holding it stays
// as it is: it is passed after a while, and removed when the lock has been taken over. No guard
// and no file of the making of one is left in the folder.
TEST_F(ProgramLockTest, ALockLeftBehindIsRemovedUnderAGuardThatOneCopyHoldsAtATime)
{
    OtherProcess gone;
    gone.end();
    const Platform::Computer me = here();
    const Platform::Computer clone = otherComputer(QStringLiteral("pc3"), me.machineId);
    const Platform::Computer shack = otherComputer(QStringLiteral("shack-pc"));
    const QByteArray leftBehind = lockFileOf(gone.pid(), "sleep", me, 3);
    const Platform::Computer rebootedClone{clone.host, clone.machineId, "0ldb00t"};
    struct Case {
        const char* name;
        QByteArray guard;
        int clockOffsetS;                           // the guard's time against this computer's
        std::optional<Platform::Computer> holder;   // the copy that holds it; none: left by a crash
    };
    const Case cases[] = {
        {"a clone of this computer, after another boot", lockFileOf(777, "vqplog", rebootedClone), 0, clone},
        {"another computer, its clock an hour behind", lockFileOf(4242, "vqplog", shack), -3600, shack},
        {"its content on the way, its time an hour ahead", {}, 3600, shack},
        {"left by a copy of this computer that crashed holding it", lockFileOf(gone.pid(), "vqplog", me), 0,
         std::nullopt},
    };
    const QString guardPath = lockPath() + QStringLiteral(".rmlock");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        prompts.clear();
        QFile::remove(lockPath());
        replaceLockFile(lockPath(), leftBehind);
        {
            QFile f(guardPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.guard);
            ASSERT_TRUE(
                f.setFileTime(QDateTime::currentDateTime().addSecs(c.clockOffsetS), QFileDevice::FileModificationTime));
        }
        // What the other copy does while it holds the guard: the lock left behind removed, its own
        // made, the guard let go.
        const QByteArray holders = c.holder ? lockFileOf(777, "vqplog", *c.holder) : QByteArray();
        WatchClock watch;
        if (c.holder) {
            watch.meanwhile = [&] {
                replaceLockFile(lockPath(), holders);
                QFile::remove(guardPath);
            };
        }
        Platform::setMonotonic(&watch);
        const bool started = Startup::lockProgramFolder(dir.path());
        Platform::setMonotonic(&clock);
        const QByteArray after = readFile(lockPath());
        if (c.holder) {
            EXPECT_FALSE(started);   // the question answered No
            ASSERT_EQ(prompts.calls().size(), 1);
            EXPECT_EQ(prompts.calls()[0].title, ProgramLock::OtherMachineTitle);
            EXPECT_EQ(prompts.calls()[0].text, ProgramLock::otherMachineText(dir.path(), c.holder->host));
            EXPECT_EQ(after, holders);
        } else {
            EXPECT_TRUE(started);
            EXPECT_TRUE(prompts.calls().isEmpty());
            EXPECT_TRUE(after.startsWith(ourPidLine())) << after.constData();
        }
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("vqplog.lock?*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }
}

// Lock files of other runs, written as they are found in the program folder: the process id, the
// program, the host and (since the host's id was recorded too) the machine's id and boot id. A
// lock is this computer's when machine id and host name agree (a lock naming no machine id: when
// the host agrees, or it names none). One of this computer is a running copy's while its native
// lock is held where the folder carries native locks, else while its process runs since this boot
// under its program: a running copy's says "Log In Use", any other is taken over without a word.
// A lock of another computer, a cloned one included, asks whether to open the log here (or is in
// use there, named, when its native lock is seen held): No ends the start-up with the lock as it
// was, Yes takes the lock over.
TEST_F(ProgramLockTest, WhoseLockItIsDecidesBetweenTakenInUseAndAsked)
{
    OtherProcess running, gone;
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(gone.pid(), 0);
    gone.end();
    const Platform::Computer me = here();
    const QByteArray host = me.host.toUtf8();
    const QByteArray runningPid = QByteArray::number(running.pid()), gonePid = QByteArray::number(gone.pid());
    const Platform::Computer shack = otherComputer(QStringLiteral("shack-pc"));
    const Platform::Computer clone = otherComputer(QStringLiteral("pc3"), me.machineId);
    const Platform::Computer rebooted{me.host, me.machineId, "0ldb00t"};
    // Another computer bearing this one's host name: its own machine id.
    const Platform::Computer namesake = otherComputer(me.host);
    // How the folder's file system carries native locks to this test: nobody holds the lock's, a
    // process of this computer holds it, or the folder carries none (nothing can be told by them).
    enum class Native { Free, Held, NotCarried };
    enum class Expect { Taken, InUse, Asked };
    struct Case {
        const char* name;
        QByteArray lock;
        Native native;
        Expect expect;
        const char* host = "";   // the computer asked about, or named as the one where it is in use
        bool renewed = false;    // its lease is renewed while this copy watches it
        ProgramLock::Asked asked = ProgramLock::Asked::OtherComputer;   // the question, when asked
    };
    using ProgramLock::Asked;
    const Case cases[] = {
        {"this computer, process gone", lockFileOf(gone.pid(), "sleep", me, 3), Native::Free, Expect::Taken},
        {"this computer, process gone, no native locks", lockFileOf(gone.pid(), "sleep", me, 3), Native::NotCarried,
         Expect::Taken},
        {"this computer, native lock held", lockFileOf(running.pid(), "sleep", me, 3), Native::Held, Expect::InUse},
        // Its process runs under its program's name, its native lock not seen held: a running copy
        // renews its lease (reaching the folder by another path, whose native locks do not reach
        // this one); one that does not may be stopped or busy (never taken without a question), or
        // a lock copied with its folder, or whose process id is now another copy's elsewhere.
        {"this computer, process runs, no native locks, renewed", lockFileOf(running.pid(), "sleep", me, 3),
         Native::NotCarried, Expect::InUse, "", true},
        {"this computer, process runs, no native locks, not renewed", lockFileOf(running.pid(), "sleep", me, 3),
         Native::NotCarried, Expect::Asked, "", false, Asked::Stopped},
        {"this computer, process runs, its native lock free, renewed", lockFileOf(running.pid(), "sleep", me, 3),
         Native::Free, Expect::InUse, "", true},
        {"this computer, process runs, its native lock free, not renewed", lockFileOf(running.pid(), "sleep", me, 3),
         Native::Free, Expect::Asked, "", false, Asked::Stopped},
        {"a process id another program has now", lockFileOf(running.pid(), "vqplog", me, 3), Native::NotCarried,
         Expect::Taken},
        // This computer's host name and machine id, another boot: this computer before a reboot, or a
        // clone of its disk image that kept both, which may still run.
        {"this computer before a reboot, or a clone that kept its names",
         lockFileOf(running.pid(), "sleep", rebooted, 3), Native::NotCarried, Expect::Asked, host.constData(), false,
         Asked::OtherBoot},
        {"a clone that kept this computer's names, native lock held", lockFileOf(running.pid(), "vqplog", rebooted, 3),
         Native::Held, Expect::InUse, host.constData()},
        {"older file of this computer, process gone", gonePid + "\nsleep\n" + host + "\n", Native::Free, Expect::Taken},
        // Older copies kept no lease: their running process is the proof, unless their native lock is
        // seen free.
        {"older file of this computer, process runs", runningPid + "\nsleep\n" + host + "\n", Native::NotCarried,
         Expect::InUse},
        {"older file of this computer, process runs, its native lock free", runningPid + "\nsleep\n" + host + "\n",
         Native::Free, Expect::Taken},
        {"older file naming no host, process gone", gonePid + "\n", Native::NotCarried, Expect::Taken},
        {"another computer", lockFileOf(running.pid(), "vqplog", shack, 3), Native::Free, Expect::Asked, "shack-pc"},
        {"another computer, no native locks", lockFileOf(running.pid(), "vqplog", shack, 3), Native::NotCarried,
         Expect::Asked, "shack-pc"},
        {"another computer, native lock held", lockFileOf(running.pid(), "vqplog", shack, 3), Native::Held,
         Expect::InUse, "shack-pc"},
        {"older file of another computer", gonePid + "\nvqplog\nfield-laptop\n", Native::Free, Expect::Asked,
         "field-laptop"},
        // Told apart by the machine's id where the system has one; else the name is all there is.
        {"another computer of the same name", runningPid + "\nsleep\n" + host + "\nfeedfacefeedfacefeedfacefeedface\n",
         Native::NotCarried, me.machineId.isEmpty() ? Expect::InUse : Expect::Asked,
         me.machineId.isEmpty() ? "" : host.constData()},
        {"another computer of the same name, native lock held", lockFileOf(running.pid(), "vqplog", namesake, 3),
         Native::Held, Expect::InUse, me.machineId.isEmpty() ? "" : host.constData()},
        // Set up from this computer's disk image: its machine id, its own host name and boot.
        {"a computer cloned from this one", lockFileOf(running.pid(), "vqplog", clone, 3), Native::Free, Expect::Asked,
         "pc3"},
        {"a computer cloned from this one, no native locks", lockFileOf(gone.pid(), "vqplog", clone, 3),
         Native::NotCarried, Expect::Asked, "pc3"},
        {"a computer cloned from this one, native lock held", lockFileOf(running.pid(), "vqplog", clone, 3),
         Native::Held, Expect::InUse, "pc3"},
    };
    WatchClock watch;
    Platform::setMonotonic(&watch);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const Case& c : cases) {
        for (const Platform::Answer answer : {Platform::Answer::No, Platform::Answer::Yes}) {
            if (c.expect != Expect::Asked && answer == Platform::Answer::Yes)
                continue;
            SCOPED_TRACE(std::string(c.name) + (answer == Platform::Answer::Yes ? ", Yes" : ", No"));
            ProgramLock::release();
            Platform::setThisComputerForTests(std::nullopt);
            resetGlobals();
            prompts.clear();
            QFile::remove(lockPath());
            {
                QFile f(lockPath());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.lock);
            }
            std::unique_ptr<QFile> nativeHolder;
            if (c.native == Native::Held) {
                nativeHolder = std::make_unique<QFile>(lockPath());
                ASSERT_TRUE(nativeHolder->open(QIODevice::ReadWrite));
                ASSERT_EQ(::flock(nativeHolder->handle(), LOCK_EX | LOCK_NB), 0);
            } else if (c.native == Native::NotCarried) {
                Platform::setThisComputerForTests(me, false);
            }
            if (c.expect == Expect::Asked)
                prompts.answer(answer);
            watch.meanwhile = nullptr;
            if (c.renewed) {
                // Rewritten in place, as the holder renews it.
                watch.meanwhile = [&] {
                    QFile f(lockPath());
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    f.seek(c.lock.size() - 21);
                    f.write(QByteArray::number(4).rightJustified(20, '0'));
                };
            }
            // The whole start-up where it ends at the lock; else its first step, after which the
            // start form would follow.
            const bool ends = c.expect == Expect::InUse || answer == Platform::Answer::No;
            const bool started =
                ends && c.expect != Expect::Taken ? Startup::begin() : Startup::lockProgramFolder(dir.path());
            const QByteArray after = readFile(lockPath());
            const bool ours = after.startsWith(ourPidLine());
            // Another computer bearing this one's name is never named as if it were this one.
            if (!me.host.isEmpty() && QLatin1String(c.host) == me.host && c.asked != Asked::OtherBoot) {
                ASSERT_FALSE(prompts.calls().isEmpty());
                EXPECT_TRUE(prompts.calls()[0].text.contains(
                    QStringLiteral("another computer that is also named \"%1\"").arg(me.host)))
                    << prompts.calls()[0].text.toStdString();
            }
            switch (c.expect) {
            case Expect::Taken:
                EXPECT_TRUE(started);
                EXPECT_TRUE(prompts.calls().isEmpty());
                EXPECT_TRUE(ours) << after.constData();
                break;
            case Expect::InUse:
                EXPECT_FALSE(started);
                ASSERT_EQ(prompts.calls().size(), 1);
                EXPECT_EQ(prompts.calls()[0].title, ProgramLock::InUseTitle);
                EXPECT_EQ(prompts.calls()[0].text, ProgramLock::inUseText(dir.path(), QLatin1String(c.host)));
                if (!c.renewed) {
                    EXPECT_EQ(after, c.lock);
                }
                EXPECT_TRUE(G.ProgramFolder.isEmpty());
                break;
            case Expect::Asked: {
                ProgramLock::Found asked;
                asked.host = QLatin1String(c.host);
                asked.asked = c.asked;
                asked.pid = c.lock.split('\n').value(0).toLongLong();
                ASSERT_EQ(prompts.calls().size(), 1);
                EXPECT_EQ(prompts.calls()[0].title, ProgramLock::questionTitle(asked));
                EXPECT_EQ(prompts.calls()[0].title,
                          c.asked == Asked::Stopped ? ProgramLock::StoppedCopyTitle : ProgramLock::OtherMachineTitle);
                EXPECT_EQ(prompts.calls()[0].buttons, Platform::Buttons::YesNo);
                EXPECT_EQ(prompts.calls()[0].text, ProgramLock::questionText(dir.path(), asked));
                if (c.asked == Asked::OtherComputer) {
                    EXPECT_EQ(prompts.calls()[0].text, ProgramLock::otherMachineText(dir.path(), asked.host));
                }
                if (c.asked == Asked::Stopped) {
                    EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("process %1").arg(asked.pid)));
                }
                EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.host))) ||
                            c.asked == Asked::Stopped);
                EXPECT_TRUE(prompts.calls()[0].text.contains(dir.path()));
                EXPECT_EQ(started, answer == Platform::Answer::Yes);
                EXPECT_EQ(ours, answer == Platform::Answer::Yes) << after.constData();
                if (answer == Platform::Answer::No) {
                    EXPECT_EQ(after, c.lock);
                    EXPECT_TRUE(G.ProgramFolder.isEmpty());
                }
                break;
            }
            }
        }
    }
    QDir::setCurrent(before);
    Platform::setMonotonic(&clock);
}

namespace {

// Makes a folder read-only while it lives, whatever the user's rights: for root, which writes
// into any folder whatever its mode, the file system's immutable flag.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : path_(QFile::encodeName(path))
    {
        if (::geteuid() != 0) {
            ok_ = ::chmod(path_.constData(), 0555) == 0;
            return;
        }
        setImmutable(true);
    }
    ~ReadOnlyFolder()
    {
        if (::geteuid() != 0)
            ::chmod(path_.constData(), 0755);
        else if (ok_)
            setImmutable(false);
    }
    bool ok() const { return ok_; }

private:
    void setImmutable(bool on)
    {
        const int fd = ::open(path_.constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            ok_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
        }
        ::close(fd);
    }
    QByteArray path_;
    bool ok_ = false;
};

}   // namespace

// Where no lock can be held in the program folder, every copy started there is told before any
// window opens, in a box naming why and what to do, and ends: without its lock nothing keeps a
// second copy out of the log. Whatever stands under the lock's name is left as it was.
TEST_F(ProgramLockTest, WhereNoLockCanBeHeldEveryCopyIsToldWhyBeforeAnyWindowAndEnds)
{
    OtherProcess gone;
    gone.end();
    const QString staleLock = QString::fromLatin1(lockFileOf(gone.pid(), "vqplog", here(), 9));
    struct Case {
        const char* name;
        std::function<void(const QString& folder, const QString& lock)> make;
        QStringList says;   // parts of the reason the box gives
        bool readOnly = false;
        bool fullDisk = false;
    };
    const Case cases[] = {
        {"a folder by the lock's name",
         [](const QString&, const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); },
         {"is not a lock file but a folder.", "Remove or rename it"}},
        {"a FIFO",
         [](const QString&, const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0); },
         {"is not a lock file but a named pipe (FIFO).", "Remove or rename it"}},
        {"a link to /dev/zero",
         [](const QString&, const QString& lock) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), lock)); },
         {"is not a lock file but a link to /dev/zero, which is a device.", "Remove or rename it"}},
        {"a dangling link",
         [](const QString& folder, const QString& lock) {
             ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone.lock"), lock));
         },
         {"gone.lock, which does not exist.", "Remove or rename it"}},
        {"a full disk",
         [](const QString&, const QString&) {},
         {std::strerror(EFBIG), "Make room on the disk"},
         false,
         true},
        {"a read-only folder",
         [](const QString&, const QString&) {},
         {"cannot be made there", "Make the folder writable"},
         true},
        {"a stale lock in a folder that became read-only",
         [&staleLock](const QString&, const QString& lock) {
             QFile f(lock);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(staleLock.toUtf8());
         },
         {"was left there by a copy that no longer runs, but it cannot be removed", "remove vqplog.lock by hand"},
         true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("f%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lock = folder + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        c.make(folder, lock);
        const QFileInfo made(lock);
        const QByteArray content = made.isFile() && !made.isSymLink() ? readFile(lock) : QByteArray();
        std::optional<ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            readOnly.emplace(folder);
            if (!readOnly->ok())
                GTEST_SKIP() << "no read-only folder can be made here";
        }
        std::optional<FileSizeLimit> fullDisk;
        if (c.fullDisk)
            fullDisk.emplace(8);
        // The first copy, then a second one started beside it: each is told, and neither starts.
        for (int copy = 1; copy <= 2; ++copy) {
            SCOPED_TRACE(copy);
            prompts.clear();
            resetGlobals();
            EXPECT_FALSE(beginIn(folder));
            ASSERT_EQ(prompts.calls().size(), 1);
            const auto& box = prompts.calls()[0];
            EXPECT_EQ(box.title, ProgramLock::UnavailableTitle);
            EXPECT_TRUE(box.text.startsWith(QStringLiteral("The log in the folder %1 cannot be locked").arg(folder)))
                << box.text.toStdString();
            for (const QString& part : c.says)
                EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("start the program again"))) << box.text.toStdString();
            EXPECT_TRUE(box.text.contains(QStringLiteral("this copy ends now"))) << box.text.toStdString();
            EXPECT_TRUE(G.ProgramFolder.isEmpty());   // nothing of the start-up ran, no window opened
            EXPECT_EQ(QFileInfo(lock).isSymLink(), made.isSymLink());
            EXPECT_EQ(QFileInfo(lock).isDir(), made.isDir());
            if (!content.isEmpty()) {
                EXPECT_EQ(readFile(lock), content);
            }
        }
        fullDisk.reset();
        readOnly.reset();
        QFile::remove(lock);
        QDir().rmdir(lock);
        // Once what was in the way is gone, the program starts there.
        ASSERT_EQ(ProgramLock::acquire(folder), ProgramLock::Result::Held);
        ProgramLock::release();
    }
}

// Every end of the run but a crash lets the lock go: ending at once (File > Exit, a log that cannot
// be read) and the end of the program's event loop (its main window closed, or the loop quit any
// other way), so the next start on another PC finds no lock. A lock taken from this copy meanwhile
// is left as the other copy has it.
TEST_F(ProgramLockTest, EveryEndOfTheRunLetsTheLockGo)
{
    int ends = 0;
    Platform::setEndProgramHook([&ends] { ++ends; });
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"File > Exit", &Platform::endProgramNormally},
        {"ended at once", &Platform::endProgram},
        {"the event loop ended",
         [] {
             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
             QApplication::exec();
         }},
    };
    const QByteArray laptops = lockFileOf(77, "vqplog", otherComputer(QStringLiteral("field-laptop")), 0);
    for (const auto& [name, end] : endings) {
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(std::string(name) + (taken ? ", the lock taken meanwhile" : ""));
            QFile::remove(lockPath());
            ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
            ASSERT_TRUE(QFile::exists(lockPath()));
            if (taken)
                replaceLockFile(lockPath(), laptops);
            end();
            EXPECT_EQ(QFile::exists(lockPath()), taken);
            if (taken) {
                EXPECT_EQ(readFile(lockPath()), laptops);
            }
            // Nothing of the lock is left to let go twice.
            EXPECT_FALSE(ProgramLock::writeRefusal(dir.path()).isEmpty());
        }
    }
    EXPECT_EQ(ends, 4);
    Platform::setEndProgramHook({});
}

// Two copies in one folder shared by two computers: the first runs on another computer (a process
// of its own posing as it: "shack-pc" with its own machine id, "pc3" set up from this computer's
// disk image, with this computer's machine id, or one bearing this computer's own host name with
// its own machine id, named as another computer of that name), the second starts here. Whether the
// folder's file system carries the first copy's native lock to this computer or not, the second
// says that the log is in use on that computer, named, and ends, and log.txt keeps its bytes; where
// the lock is not carried it asks first, and the operator's Yes does not take the lock while the
// first renews its lease. Once the first has crashed, its lock is left behind: Yes then opens the
// log here.
TEST_F(ProgramLockTest, ACopyOnAnotherComputerKeepsTheLogWhileItRuns)
{
    const QByteArray log = "\"W9XYZ\",\"599\",\"599\",\"MARI\",\"IN\",\"20\",\"CW\",\"2024/05/04\",\"14:02\"\r\n";
    struct Case {
        const char* name;
        QString host;
        QByteArray machineId;
        bool carried;
    };
    const Case cases[] = {
        {"another computer, native locks carried", QStringLiteral("shack-pc"), {}, true},
        {"another computer, native locks not carried", QStringLiteral("shack-pc"), {}, false},
        {"a clone of this computer, native locks carried", QStringLiteral("pc3"), here().machineId, true},
        {"a clone of this computer, native locks not carried", QStringLiteral("pc3"), here().machineId, false},
        // Another computer bearing this one's name is said to be another computer of that name.
        {"another computer of this one's name, native locks carried", here().host, {}, true},
        {"another computer of this one's name, native locks not carried", here().host, {}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QStringLiteral("shared%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString logPath = folder + QStringLiteral("/log.txt");
        const QString lockPath = folder + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        {
            QFile f(logPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(log);
        }
        OtherCopySetup setup;
        setup.host = c.host;
        setup.machineId = c.machineId;
        setup.nativeLocks = c.carried;
        setup.renewalMs = 50;
        OtherCopy first(folder, setup);
        ASSERT_TRUE(first.waitUntilHeld());
        const QByteArray firstsLock = QByteArray::number(first.pid()) + '\n';
        ASSERT_TRUE(readFile(lockPath).startsWith(firstsLock));

        // The second copy's whole start-up, in real time: Yes watches the first copy's lease.
        Platform::setMonotonic(nullptr);
        ProgramLock::setLeaseTiming(50ms, 20s);
        Platform::ScriptedPrompts second;
        Platform::setPrompts(&second);
        second.answer(Platform::Answer::Yes);
        resetGlobals();
        EXPECT_FALSE(beginIn(folder));
        ASSERT_EQ(second.calls().size(), c.carried ? 1 : 2);
        if (!c.carried) {
            EXPECT_EQ(second.calls()[0].title, ProgramLock::OtherMachineTitle);
            EXPECT_EQ(second.calls()[0].text, ProgramLock::otherMachineText(folder, c.host));
        }
        EXPECT_EQ(second.calls().back().title, ProgramLock::InUseTitle);
        EXPECT_EQ(second.calls().back().text, ProgramLock::inUseText(folder, c.host));
        EXPECT_TRUE(second.calls().back().text.contains(QStringLiteral("\"%1\"").arg(c.host)));
        const QString sameName = QStringLiteral("another computer that is also named \"%1\"").arg(c.host);
        for (const auto& box : second.calls())
            EXPECT_EQ(box.text.contains(sameName), c.host == here().host) << box.text.toStdString();
        EXPECT_TRUE(G.ProgramFolder.isEmpty());   // nothing of the start-up ran
        EXPECT_EQ(readFile(logPath), log);
        EXPECT_TRUE(readFile(lockPath).startsWith(firstsLock));

        // The first copy's computer crashed: its lock stays, renewed no more.
        ASSERT_TRUE(first.crash());
        Platform::setMonotonic(&clock);
        Platform::ScriptedPrompts third;
        Platform::setPrompts(&third);
        third.answer(Platform::Answer::Yes);
        EXPECT_TRUE(Startup::lockProgramFolder(folder));
        ASSERT_EQ(third.calls().size(), 1);
        EXPECT_EQ(third.calls()[0].title, ProgramLock::OtherMachineTitle);
        EXPECT_TRUE(readFile(lockPath).startsWith(ourPidLine()));
        EXPECT_EQ(readFile(logPath), log);
        ProgramLock::release();
        Platform::setPrompts(&prompts);
    }
}

// The operator answers Yes for the lock left by "shack-pc". It is taken over only when it stays as
// it was for the whole watch and is the lock the question named; whatever shows a running copy
// meanwhile (a renewed lease, a lock of a third copy put in its place, a native lock) ends the
// start-up with the computer that holds the log named. A lock removed meanwhile (that copy ended)
// is made anew.
TEST_F(ProgramLockTest, YesTakesOverOnlyALockNoRunningCopyHolds)
{
    OtherProcess running;
    ASSERT_GT(running.pid(), 0);
    const Platform::Computer shack = otherComputer(QStringLiteral("shack-pc"));
    const Platform::Computer laptop = otherComputer(QStringLiteral("field-laptop"));
    const QByteArray shacksLock = lockFileOf(4242, "vqplog", shack, 7);
    std::unique_ptr<QFile> nativeHolder;   // a process holding the lock's native lock
    enum class When { Before, WhileAsked, DuringWatch };
    enum class Act { Nothing, Replace, Remove, HoldNatively };
    struct Case {
        const char* name;
        When when;
        Act act;
        QByteArray replacement;           // what Replace puts in the lock's place
        std::optional<QString> inUseOn;   // the computer named; "" this one; none: taken over
        bool asked = true;
    };
    const Case cases[] = {
        {"not renewed", When::DuringWatch, Act::Nothing, {}, std::nullopt},
        {"lease renewed", When::DuringWatch, Act::Replace, lockFileOf(4242, "vqplog", shack, 8),
         QStringLiteral("shack-pc")},
        {"taken by a copy on field-laptop", When::DuringWatch, Act::Replace, lockFileOf(77, "vqplog", laptop, 0),
         QStringLiteral("field-laptop")},
        {"taken by a copy of this computer", When::DuringWatch, Act::Replace,
         lockFileOf(running.pid(), "sleep", here(), 0), QString()},
        {"removed, that copy having ended", When::DuringWatch, Act::Remove, {}, std::nullopt},
        {"taken by a copy on field-laptop while asked", When::WhileAsked, Act::Replace,
         lockFileOf(77, "vqplog", laptop, 0), QStringLiteral("field-laptop")},
        {"native lock held during the watch", When::DuringWatch, Act::HoldNatively, {}, QStringLiteral("shack-pc")},
        {"native lock held from the start", When::Before, Act::HoldNatively, {}, QStringLiteral("shack-pc"), false},
    };
    WatchClock watch;
    Platform::setMonotonic(&watch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        nativeHolder.reset();
        QFile::remove(lockPath());
        replaceLockFile(lockPath(), shacksLock);
        const std::function<void()> act = [&] {
            switch (c.act) {
            case Act::Nothing: break;
            case Act::Replace: replaceLockFile(lockPath(), c.replacement); break;
            case Act::Remove: QFile::remove(lockPath()); break;
            case Act::HoldNatively:
                nativeHolder = std::make_unique<QFile>(lockPath());
                ASSERT_TRUE(nativeHolder->open(QIODevice::ReadWrite));
                ASSERT_EQ(::flock(nativeHolder->handle(), LOCK_EX | LOCK_NB), 0);
                break;
            }
        };
        QuestionPrompts asked;
        Platform::setPrompts(&asked);
        asked.answer(Platform::Answer::Yes);
        if (c.when == When::Before)
            act();
        else if (c.when == When::WhileAsked)
            asked.whileAsked = act;
        else
            watch.meanwhile = act;
        const bool started = Startup::lockProgramFolder(dir.path());
        watch.meanwhile = nullptr;
        const QByteArray after = readFile(lockPath());
        if (c.inUseOn) {
            EXPECT_FALSE(started);
            EXPECT_EQ(after, c.act == Act::Replace ? c.replacement : shacksLock);
        } else {
            EXPECT_TRUE(started);
            EXPECT_TRUE(after.startsWith(ourPidLine())) << after.constData();
        }
        ASSERT_EQ(asked.calls().size(), int(c.asked) + int(c.inUseOn.has_value()));
        if (c.asked) {
            EXPECT_EQ(asked.calls()[0].title, ProgramLock::OtherMachineTitle);
            EXPECT_EQ(asked.calls()[0].text, ProgramLock::otherMachineText(dir.path(), QStringLiteral("shack-pc")));
        }
        if (c.inUseOn) {
            EXPECT_EQ(asked.calls().back().title, ProgramLock::InUseTitle);
            EXPECT_EQ(asked.calls().back().text, ProgramLock::inUseText(dir.path(), *c.inUseOn));
        }
        EXPECT_EQ(shownWatchWindow(), nullptr);
    }
    Platform::setPrompts(&prompts);
    Platform::setMonotonic(&clock);
}

// Every watch of a lease shows itself: after Yes for another computer's lock (10 s), and for a
// lock of this computer whose copy may still run or one that names no holder (5 s; a copy that does not renew is then asked about). Every window bears the watch's own title.
// From its start to its end a window names whose copy it watches for (another computer of this
// one's name said to be another) and says how long is left, counting down; the question said how
// long it takes. It closes when the watch ends, before the next box or window.
TEST_F(ProgramLockTest, TheWatchAfterYesShowsAWindowWithTheTimeLeft)
{
    OtherProcess running;
    const Platform::Computer me = here();
    struct Case {
        const char* name;
        QByteArray lock;
        bool asked;
        QString title;
        std::function<QString(std::chrono::milliseconds)> text;
        std::chrono::milliseconds whole;
        QString names;
    };
    const QString folder = dir.path();
    const Case cases[] = {
        {"Yes for the lock of shack-pc", lockFileOf(4242, "vqplog", otherComputer(QStringLiteral("shack-pc")), 7), true,
         ProgramLock::WatchTitle,
         [&](std::chrono::milliseconds left) {
             return ProgramLock::watchText(folder, QStringLiteral("shack-pc"), left);
         },
         10s, QStringLiteral("on the computer \"shack-pc\"")},
        {"Yes for the lock of another computer of this one's name",
         lockFileOf(4242, "vqplog", otherComputer(me.host), 7), true, ProgramLock::WatchTitle,
         [&](std::chrono::milliseconds left) { return ProgramLock::watchText(folder, me.host, left); }, 10s,
         QStringLiteral("on another computer that is also named \"%1\"").arg(me.host)},
        // Not renewed for the first watch, it is asked about; Yes watches it again, for long.
        {"Yes for a lock of this computer whose process runs", lockFileOf(running.pid(), "sleep", me, 7), true,
         ProgramLock::WatchTitle,
         [&](std::chrono::milliseconds left) { return ProgramLock::localWatchText(folder, left); }, 5s,
         QStringLiteral("by another copy of this program on this computer")},
        {"a lock that names no holder",
         {},
         false,
         ProgramLock::WatchTitle,
         [&](std::chrono::milliseconds left) { return ProgramLock::unnamedWatchText(folder, left); },
         5s,
         QStringLiteral("(its lock names no copy yet)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        prompts.clear();
        QFile::remove(lockPath());
        replaceLockFile(lockPath(), c.lock);
        QStringList titles, shown;       // what the window said at each wait of the watch
        QVector<TextFit::Finding> cut;   // texts of the window that do not read whole
        WatchClock watch;
        watch.eachWait = [&] {
            LockWatchWindow* w = shownWatchWindow();
            shown << (w ? w->lblWatch->text() : QStringLiteral("<no window>"));
            if (w) {
                titles << w->windowTitle();
                cut += TextFit::checkWindow(w);
            }
        };
        Platform::setMonotonic(&watch);
        if (c.asked)
            prompts.answer(Platform::Answer::Yes);
        EXPECT_TRUE(Startup::lockProgramFolder(dir.path()));
        Platform::setMonotonic(&clock);

        ASSERT_EQ(prompts.calls().size(), int(c.asked));
        if (c.asked) {
            EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("this takes 10 seconds")))
                << prompts.calls()[0].text.toStdString();
        }
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_FALSE(shown.contains(QStringLiteral("<no window>")));
        // Every watch window bears the watch's own title, not the question's.
        EXPECT_EQ(titles.filter(c.title).size(), titles.size());
        EXPECT_EQ(shown.first(), c.text(c.whole));
        EXPECT_TRUE(shown.first().contains(c.names)) << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(dir.path()));
        EXPECT_TRUE(shown.first().endsWith(QStringLiteral("%1 seconds left.").arg(c.whole.count() / 1000)));
        EXPECT_TRUE(shown.contains(c.text(2s)));
        EXPECT_TRUE(shown.last().endsWith(QStringLiteral("1 second left."))) << shown.last().toStdString();
        for (const TextFit::Finding& f : cut)
            ADD_FAILURE() << f.describe().toStdString();
        EXPECT_EQ(shownWatchWindow(), nullptr);
        EXPECT_TRUE(readFile(lockPath()).startsWith(ourPidLine()));
    }
}

// A holder whose lock is taken, removed or replaced finds it at its renewal and says so in one box,
// naming only what the lock shows now. Where no running copy holds the log (the lock removed, put
// back as an older copy of itself, naming a copy that has ended, or no copy) the box offers to take
// it back: Yes makes the lock as at the start and the copy logs on, the main window told (the state
// listener). Else it offers to end the copy. No is the default either way. Refused writes after it
// name the same cause; the offer to take the log back comes again after each, the one to end never.
TEST_F(ProgramLockTest, ACopyWhoseLockIsTakenOrRemovedSaysSoAtItsRenewalAndMayTakeItBack)
{
    OtherProcess running, gone;
    gone.end();
    const QByteArray laptops = lockFileOf(77, "vqplog", otherComputer(QStringLiteral("field-laptop")), 0);
    const QByteArray runningHere = lockFileOf(running.pid(), "sleep", here(), 0);
    const QByteArray endedHere = lockFileOf(gone.pid(), "vqplog", here(), 0);
    const QByteArray namesakes = lockFileOf(77, "vqplog", otherComputer(here().host), 0);
    const QByteArray clones = lockFileOf(77, "vqplog", Platform::Computer{here().host, here().machineId, "b00t2"}, 0);
    enum class Act { Replaced, Removed, OwnOlder, ReplacedByAFolder };
    struct Case {
        const char* name;
        Act act;
        QByteArray lock;
        QString says;
        bool takeable = false;
        Platform::Answer answer = Platform::Answer::No;
    };
    const QString names = QStringLiteral("its lock file vqplog.lock now names ");
    const Case cases[] = {
        {"taken over on field-laptop", Act::Replaced, laptops,
         names + QStringLiteral("a copy of this program on the computer \"field-laptop\"")},
        {"taken over on field-laptop, Yes ends", Act::Replaced, laptops, QStringLiteral("\"field-laptop\""), false,
         Platform::Answer::Yes},
        {"taken over on another computer of this one's name", Act::Replaced, namesakes,
         names +
             QStringLiteral("a copy of this program on another computer that is also named \"%1\"").arg(here().host)},
        {"taken over on a clone that kept this computer's names", Act::Replaced, clones,
         names + QStringLiteral("a copy of this program on a computer named \"%1\" with this computer's machine id, "
                                "in another start of its system: this computer before it was last started, or a "
                                "computer cloned from its disk")
                     .arg(here().host)},
        {"naming a copy of this computer that runs", Act::Replaced, runningHere,
         names +
             QStringLiteral("another copy of this program that runs on this computer (process %1)").arg(running.pid())},
        {"naming a copy of this computer that has ended", Act::Replaced, endedHere,
         names + QStringLiteral("a copy of this program on this computer that has ended (process %1)").arg(gone.pid()),
         true},
        {"naming a copy of this computer that has ended, Yes takes the log back", Act::Replaced, endedHere,
         QStringLiteral("has ended"), true, Platform::Answer::Yes},
        {"removed by hand", Act::Removed, {}, QStringLiteral("its lock file vqplog.lock was removed"), true},
        {"removed by hand, Yes takes the log back",
         Act::Removed,
         {},
         QStringLiteral("was removed"),
         true,
         Platform::Answer::Yes},
        {"replaced by an older copy of itself, Yes takes the log back",
         Act::OwnOlder,
         {},
         QStringLiteral("its lock file vqplog.lock was replaced by an older copy of this copy's own lock"),
         true,
         Platform::Answer::Yes},
        {"replaced by a file naming no copy", Act::Replaced, "hello\n",
         QStringLiteral("its lock file vqplog.lock was replaced by one that names no copy of this program"), true},
        {"replaced by a folder",
         Act::ReplacedByAFolder,
         {},
         QStringLiteral("its lock file vqplog.lock was replaced by something this copy cannot read as a lock (a "
                        "folder)")},
    };
    int ends = 0;
    int changes = 0;
    Platform::setEndProgramHook([&ends] { ++ends; });
    ProgramLock::setStateListener([&changes] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        prompts.clear();
        ends = 0;
        // The listener is told through the event queue: what an earlier row queued is told first.
        QCoreApplication::processEvents();
        changes = 0;
        ProgramLock::setLeaseTiming(20ms, 0ms);
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        const QByteArray made = readFile(lockPath());
        const QByteArray naming = made.left(made.lastIndexOf('\n', made.size() - 2) + 1);
        ASSERT_TRUE(naming.startsWith(ourPidLine()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(lockPath()) != made; }, 10000));
        const QByteArray renewed = readFile(lockPath());
        EXPECT_TRUE(renewed.startsWith(naming));
        EXPECT_EQ(renewed.size(), made.size());
        EXPECT_TRUE(ProgramLock::writeRefusal(dir.path()).isEmpty());

        switch (c.act) {
        case Act::Replaced: replaceLockFile(lockPath(), c.lock); break;
        case Act::Removed: ASSERT_TRUE(QFile::remove(lockPath())); break;
        case Act::OwnOlder: replaceLockFile(lockPath(), made); break;
        case Act::ReplacedByAFolder:
            ASSERT_TRUE(QFile::remove(lockPath()));
            ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(ProgramLock::LockFileName)));
            break;
        }
        const QByteArray after = readFile(lockPath());
        prompts.answer(c.answer);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.calls().isEmpty(); }, 10000));
        ASSERT_EQ(prompts.calls().size(), 1);
        const auto box = prompts.calls()[0];
        EXPECT_EQ(box.title, ProgramLock::LostTitle);
        EXPECT_EQ(box.buttons, Platform::Buttons::YesNoDefaultNo);
        EXPECT_TRUE(box.text.contains(c.says)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(dir.path())) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QStringLiteral("writes nothing more to log.txt")));
        EXPECT_FALSE(box.text.contains(QStringLiteral("holds it now")));   // nothing proves a holder here
        if (c.takeable) {
            EXPECT_TRUE(box.text.contains(QStringLiteral("No running copy of the program holds the log now")));
            EXPECT_TRUE(box.text.endsWith(QStringLiteral(
                "Take the log back now? (No leaves this copy open, logging nothing; File > Exit ends it.)")));
        } else {
            EXPECT_TRUE(box.text.endsWith(QStringLiteral("End this copy now? (No leaves it open, logging nothing.)")));
        }
        EXPECT_EQ(ends, c.answer == Platform::Answer::Yes && !c.takeable ? 1 : 0);
        EXPECT_FALSE(log.warnings("vqplog.core").isEmpty());

        if (c.takeable && c.answer == Platform::Answer::Yes) {
            // Taken back: the lock made as at the start, renewed, and every write lets through.
            const QByteArray back = readFile(lockPath());
            EXPECT_TRUE(back.startsWith(ourPidLine())) << back.constData();
            EXPECT_TRUE(ProgramLock::writeRefusal(dir.path()).isEmpty());
            EXPECT_FALSE(ProgramLock::lost());
            QCoreApplication::processEvents();
            EXPECT_EQ(changes, 2);   // lost, held again
            ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(lockPath()) != back; }, 10000));
            EXPECT_TRUE(readFile(lockPath()).startsWith(ourPidLine()));
            ProgramLock::release();
            EXPECT_FALSE(QFileInfo::exists(lockPath()));
            continue;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(changes, 1);
        // Every later write is refused in the same words. (After Yes the program has ended.)
        if (c.answer == Platform::Answer::No) {
            const QString refusal = ProgramLock::writeRefusal(dir.path());
            EXPECT_TRUE(refusal.contains(c.says)) << refusal.toStdString();
            QCoreApplication::processEvents();
            EXPECT_EQ(prompts.calls().size(), c.takeable ? 2 : 1);
        }
        EXPECT_EQ(readFile(lockPath()), after);   // never renewed
        ProgramLock::release();
        EXPECT_EQ(readFile(lockPath()), after);   // nor removed
        EXPECT_EQ(QFileInfo(lockPath()).isDir(), c.act == Act::ReplacedByAFolder);
        QFile::remove(lockPath());
        QDir(dir.path()).rmdir(QString::fromLatin1(ProgramLock::LockFileName));
    }
    ProgramLock::setStateListener({});
    Platform::setEndProgramHook({});
}

// A lock whose copy may still run is never taken over without the operator's Yes and a watch of its
// lease longer than two renewals: a copy of this computer stopped (hung, or asleep) on a folder
// without native locks, its process still running under the program's name, and a clone that kept
// this computer's host name and machine id, running. No leaves the lock to its copy; Yes watches the
// lease, and a copy that renews meanwhile (woken) keeps its log.
TEST_F(ProgramLockTest, ACopyThatMayStillRunIsNeverTakenOverWithoutTheOperatorsYes)
{
    enum class Holder { StoppedHere, RunningClone };
    struct Case {
        const char* name;
        Holder holder;
        Platform::Answer answer;
    };
    const Case cases[] = {
        {"a stopped copy of this computer, No", Holder::StoppedHere, Platform::Answer::No},
        {"a stopped copy of this computer, Yes, woken during the watch", Holder::StoppedHere, Platform::Answer::Yes},
        {"a clone with this computer's host name and machine id, No", Holder::RunningClone, Platform::Answer::No},
        {"a clone with this computer's host name and machine id, Yes", Holder::RunningClone, Platform::Answer::Yes},
    };
    Platform::setMonotonic(nullptr);
    // Five renewals of the other copy in this one's watch after Yes.
    ProgramLock::setLeaseTiming(200ms, 1000ms);
    const Platform::Computer me = here();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        QuestionPrompts asked;
        Platform::setPrompts(&asked);
        OtherCopySetup setup;
        setup.nativeLocks = false;
        setup.renewalMs = 200;
        if (c.holder == Holder::RunningClone) {
            setup.host = me.host;
            setup.machineId = me.machineId;
        }
        OtherCopy first(dir.path(), setup);
        ASSERT_TRUE(first.waitUntilHeld()) << first.errors().constData();
        const QByteArray firsts = QByteArray::number(first.pid()) + '\n';
        Platform::setThisComputerForTests(me, false);
        if (c.holder == Holder::StoppedHere) {
            ASSERT_EQ(::kill(pid_t(first.pid()), SIGSTOP), 0);
            // Woken while the question is up: it renews during the watch after Yes.
            asked.whileAsked = [&first] { ::kill(pid_t(first.pid()), SIGCONT); };
        }
        asked.answer(c.answer);
        const bool opened = Startup::lockProgramFolder(dir.path());
        if (c.holder == Holder::StoppedHere)
            ::kill(pid_t(first.pid()), SIGCONT);
        EXPECT_FALSE(opened);
        ASSERT_GE(asked.calls().size(), 1);
        ProgramLock::Found found;
        found.host = c.holder == Holder::RunningClone ? me.host : QString();
        found.asked = c.holder == Holder::RunningClone ? ProgramLock::Asked::OtherBoot : ProgramLock::Asked::Stopped;
        found.pid = first.pid();
        EXPECT_EQ(asked.calls()[0].title, ProgramLock::questionTitle(found));
        EXPECT_EQ(asked.calls()[0].text, ProgramLock::questionText(dir.path(), found));
        if (c.answer == Platform::Answer::Yes) {
            // The lease renewed during the watch: the log is in use, said truthfully.
            ASSERT_EQ(asked.calls().size(), 2);
            EXPECT_EQ(asked.calls()[1].title, ProgramLock::InUseTitle);
            EXPECT_EQ(asked.calls()[1].text, ProgramLock::inUseText(dir.path(), found.host));
            if (c.holder == Holder::RunningClone && !me.host.isEmpty()) {
                EXPECT_TRUE(asked.calls()[1].text.contains(QStringLiteral("also named")));
            }
        } else {
            EXPECT_EQ(asked.calls().size(), 1);
        }
        // The first keeps its lock and renews it.
        const QByteArray now = readFile(lockPath());
        EXPECT_TRUE(now.startsWith(firsts)) << now.constData();
        ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(lockPath()) != now; }, 10000));
        EXPECT_TRUE(readFile(lockPath()).startsWith(firsts));
        Platform::setThisComputerForTests(std::nullopt);
        EXPECT_TRUE(first.end());
        Platform::setPrompts(&prompts);
    }
}
