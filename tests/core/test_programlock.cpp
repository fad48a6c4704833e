// One copy of the program per program folder: a second copy is refused while the first runs, and
// allowed once the first has ended or crashed. The first copy is a real second process (this test
// executable, running only the holder test below).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <sys/file.h>

#include "core/Globals.h"
#include "core/ProgramLock.h"
#include "core/Startup.h"
#include "platform/Exit.h"
#include "platform/LockFile.h"
#include "platform/Prompts.h"
#include "tests/support/FakeMonotonic.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

using namespace std::chrono_literals;

const char* const HolderFolderVariable = "VQPLOG_TEST_LOCK_HOLDER_FOLDER";
const char* const HolderHostVariable = "VQPLOG_TEST_LOCK_HOLDER_HOST";
const char* const HolderNoNativeLocksVariable = "VQPLOG_TEST_LOCK_HOLDER_NO_NATIVE_LOCKS";
const char* const HolderRenewalVariable = "VQPLOG_TEST_LOCK_HOLDER_RENEWAL_MS";

// Another computer as its lock file names it: its host name, a machine id made from it, a boot id.
Platform::Computer otherComputer(const QString& host)
{
    return {host, QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Md5).toHex(), "b00t"};
}

// How the first copy runs: on this computer, or posing as the computer `host` in a shared folder
// whose file system carries native locks between computers or not; its lease renewed this often.
struct HolderSetup {
    QString host;
    bool nativeLocks = true;
    int renewalMs = 0;
};

// A first copy in another process: it takes the lock of `folder`, says "held", and keeps it until
// its standard input closes (it ends) or it is killed (it crashes).
class Holder {
public:
    explicit Holder(const QString& folder, const HolderSetup& setup = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(HolderFolderVariable), folder);
        if (!setup.host.isEmpty())
            env.insert(QString::fromLatin1(HolderHostVariable), setup.host);
        if (!setup.nativeLocks)
            env.insert(QString::fromLatin1(HolderNoNativeLocksVariable), QStringLiteral("1"));
        if (setup.renewalMs > 0)
            env.insert(QString::fromLatin1(HolderRenewalVariable), QString::number(setup.renewalMs));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProgramLockHolder.*")});
    }
    ~Holder()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    bool waitUntilHeld()
    {
        while (!process_.readAllStandardOutput().contains("LOCK HELD")) {
            if (!process_.waitForReadyRead(20000))
                return false;
        }
        return true;
    }
    bool end()
    {
        process_.closeWriteChannel();
        return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::NormalExit;
    }
    bool crash()
    {
        process_.kill();
        return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::CrashExit;
    }
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        Platform::setPrompts(nullptr);
        Platform::setMonotonic(nullptr);
        ProgramLock::setLeaseTiming(0ms, 0ms);
    }
    QTemporaryDir dir;
    Platform::ScriptedPrompts prompts;
    Platform::FakeMonotonic clock;
};

}   // namespace

// Runs only as the first copy of the tests below.
TEST(ProgramLockHolder, HoldsTheLockUntilItsInputCloses)
{
    const QString folder = qEnvironmentVariable(HolderFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the helper process of ProgramLockTest";
    const QString host = qEnvironmentVariable(HolderHostVariable);
    if (!host.isEmpty())
        Platform::setThisComputerForTests(otherComputer(host), !qEnvironmentVariableIsSet(HolderNoNativeLocksVariable));
    ProgramLock::setLeaseTiming(std::chrono::milliseconds(qEnvironmentVariableIntValue(HolderRenewalVariable)), 0ms);
    ASSERT_EQ(ProgramLock::acquire(folder), ProgramLock::Result::Held);
    std::cout << "LOCK HELD" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {}
    ProgramLock::release();
}

TEST_F(ProgramLockTest, ASecondCopyIsRefusedWhileTheFirstRunsAndAllowedAfterItEnds)
{
    Holder first(dir.path());
    ASSERT_TRUE(first.waitUntilHeld());

    // The start-up of a second copy in that folder says so, naming the folder, and goes no further.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool started = Startup::begin();
    QDir::setCurrent(before);
    EXPECT_FALSE(started);
    ASSERT_EQ(prompts.callsOf(QStringLiteral("message")).size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::InUseTitle);
    EXPECT_TRUE(prompts.calls()[0].text.contains(dir.path())) << prompts.calls()[0].text.toStdString();
    EXPECT_TRUE(G.ProgramFolder.isEmpty());   // nothing of the start-up ran

    // However long the first copy has been running, its lock is not taken over.
    QFile lockFile(dir.filePath(QString::fromLatin1(ProgramLock::LockFileName)));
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
    Holder first(dir.path());
    ASSERT_TRUE(first.waitUntilHeld());
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::InUse);
    ASSERT_TRUE(first.crash());
    ASSERT_TRUE(QFile::exists(dir.filePath(QString::fromLatin1(ProgramLock::LockFileName))));
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

TEST_F(ProgramLockTest, ALockFileThatNamesNoHolderIsTakenOver)
{
    // What a power loss can leave: the file made, its content never written.
    QFile empty(dir.filePath(QString::fromLatin1(ProgramLock::LockFileName)));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

TEST_F(ProgramLockTest, AFolderWithoutRoomForALockDoesNotStopTheRun)
{
    // A lock name taken by a folder cannot be made into a lock file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(ProgramLock::LockFileName)));
    EXPECT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Unavailable);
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

// Lock files of other runs, written as they are found in the program folder: the process id, the
// program, the host and (since the host's id was recorded too) the machine's id and boot id. A
// lock of this machine whose process is gone is taken over without a word; one whose process runs
// is "Log In Use"; a lock left from another machine (the folder carried or copied to this PC)
// asks whether to open the log here: No ends the start-up with the lock as it was, Yes takes the
// lock over. A lock that names no host (older files) is judged as this machine's.
TEST_F(ProgramLockTest, ALockFromAnotherMachineAsksWhetherToOpenTheLogHere)
{
    OtherProcess running, gone;
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(gone.pid(), 0);
    gone.end();
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const QByteArray machine = QSysInfo::machineUniqueId();
    const QByteArray boot = QSysInfo::bootUniqueId();
    const QByteArray runningPid = QByteArray::number(running.pid()), gonePid = QByteArray::number(gone.pid());
    enum class Expect { Taken, InUse, Asked };
    struct Case {
        const char* name;
        QByteArray lock;
        Expect expect;
        const char* askedHost = "";
    };
    const Case cases[] = {
        {"this machine, process gone", gonePid + "\nsleep\n" + host + "\n" + machine + "\n" + boot + "\n",
         Expect::Taken},
        {"this machine, process runs", runningPid + "\nsleep\n" + host + "\n" + machine + "\n" + boot + "\n",
         Expect::InUse},
        {"older file of this machine, process gone", gonePid + "\nsleep\n" + host + "\n", Expect::Taken},
        {"older file of this machine, process runs", runningPid + "\nsleep\n" + host + "\n", Expect::InUse},
        {"older file naming no host, process gone", gonePid + "\n", Expect::Taken},
        {"another machine", runningPid + "\nvqplog\nshack-pc\n0123456789abcdef0123456789abcdef\nb00t\n", Expect::Asked,
         "shack-pc"},
        {"older file of another machine", gonePid + "\nvqplog\nfield-laptop\n", Expect::Asked, "field-laptop"},
        // Told apart by the machine's id where the system has one; else the name is all there is.
        {"another machine of the same name", runningPid + "\nsleep\n" + host + "\nfeedfacefeedfacefeedfacefeedface\n",
         machine.isEmpty() ? Expect::InUse : Expect::Asked, host.constData()},
    };
    const QString lockPath = dir.filePath(QString::fromLatin1(ProgramLock::LockFileName));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const Case& c : cases) {
        for (const Platform::Answer answer : {Platform::Answer::No, Platform::Answer::Yes}) {
            if (c.expect != Expect::Asked && answer == Platform::Answer::Yes)
                continue;
            SCOPED_TRACE(std::string(c.name) + (answer == Platform::Answer::Yes ? ", Yes" : ", No"));
            ProgramLock::release();
            resetGlobals();
            prompts.clear();
            QFile::remove(lockPath);
            {
                QFile f(lockPath);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.lock);
            }
            if (c.expect == Expect::Asked)
                prompts.answer(answer);
            // The whole start-up where it ends at the lock; else its first step, after which the
            // start form would follow.
            const bool ends = c.expect == Expect::InUse || answer == Platform::Answer::No;
            const bool started =
                ends && c.expect != Expect::Taken ? Startup::begin() : Startup::lockProgramFolder(dir.path());
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray after = f.readAll();
            const bool ours = after.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + "\n");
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
                EXPECT_EQ(after, c.lock);
                EXPECT_TRUE(G.ProgramFolder.isEmpty());
                break;
            case Expect::Asked:
                ASSERT_EQ(prompts.calls().size(), 1);
                EXPECT_EQ(prompts.calls()[0].title, ProgramLock::OtherMachineTitle);
                EXPECT_EQ(prompts.calls()[0].buttons, Platform::Buttons::YesNo);
                EXPECT_EQ(prompts.calls()[0].text,
                          ProgramLock::otherMachineText(dir.path(), QLatin1String(c.askedHost)));
                EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.askedHost))));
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
    QDir::setCurrent(before);
}

// Ending at once (File > Exit, a log that cannot be read) lets the lock go, as the end of a run
// does: the next start on another PC finds no lock.
TEST_F(ProgramLockTest, EndingAtOnceLetsTheLockGo)
{
    int ends = 0;
    Platform::setEndProgramHook([&ends] { ++ends; });
    const QString lockPath = dir.filePath(QString::fromLatin1(ProgramLock::LockFileName));
    for (auto end : {&Platform::endProgramNormally, &Platform::endProgram}) {
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        ASSERT_TRUE(QFile::exists(lockPath));
        end();
        EXPECT_FALSE(QFile::exists(lockPath));
    }
    EXPECT_EQ(ends, 2);
    Platform::setEndProgramHook({});
}

// Two copies in one folder shared by two computers: the first runs on "shack-pc" (a process of
// its own posing as that computer), the second starts here. Whether the folder's file system
// carries the first copy's native lock to this computer or not, the second says that the log is in
// use on shack-pc and ends, and log.txt keeps its bytes; where the lock is not carried it asks
// first, and the operator's Yes does not take the lock while the first renews its lease. Once the
// first has crashed, its lock is left behind: Yes then opens the log here.
TEST_F(ProgramLockTest, ACopyOnAnotherComputerKeepsTheLogWhileItRuns)
{
    const QByteArray log = "\"W9XYZ\",\"599\",\"599\",\"MARI\",\"IN\",\"20\",\"CW\",\"2024/05/04\",\"14:02\"\r\n";
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "native locks carried" : "native locks not carried");
        const QString folder = dir.filePath(carried ? QStringLiteral("carried") : QStringLiteral("not-carried"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString logPath = folder + QStringLiteral("/log.txt");
        const QString lockPath = folder + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        {
            QFile f(logPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(log);
        }
        Holder first(folder, {QStringLiteral("shack-pc"), carried, 50});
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
        const QString before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder));
        const bool started = Startup::begin();
        QDir::setCurrent(before);
        EXPECT_FALSE(started);
        ASSERT_EQ(second.calls().size(), carried ? 1 : 2);
        if (!carried) {
            EXPECT_EQ(second.calls()[0].title, ProgramLock::OtherMachineTitle);
            EXPECT_EQ(second.calls()[0].text, ProgramLock::otherMachineText(folder, QStringLiteral("shack-pc")));
        }
        EXPECT_EQ(second.calls().back().title, ProgramLock::InUseTitle);
        EXPECT_EQ(second.calls().back().text, ProgramLock::inUseText(folder, QStringLiteral("shack-pc")));
        EXPECT_TRUE(second.calls().back().text.contains(QStringLiteral("\"shack-pc\"")));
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
        EXPECT_TRUE(readFile(lockPath).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        EXPECT_EQ(readFile(logPath), log);
        ProgramLock::release();
        Platform::setPrompts(&prompts);
    }
}

namespace {

// The clock of a takeover's watch: its first wait runs what the other computer does meanwhile.
class WatchClock : public Platform::FakeMonotonic {
public:
    std::function<void()> meanwhile;
    void sleepMs(qint64 ms) override
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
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

QByteArray lockOf(qint64 pid, const QByteArray& program, const Platform::Computer& c, int lease)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + c.host.toUtf8() + '\n' + c.machineId + '\n' + c.bootId +
           '\n' + QByteArray::number(lease).rightJustified(20, '0') + '\n';
}

// Puts `bytes` in place of the lock in one step, as a copy that takes it over leaves it.
void replaceLock(const QString& path, const QByteArray& bytes)
{
    QFile f(path + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}

}   // namespace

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
    const Platform::Computer here = Platform::thisComputer();
    const QByteArray shacksLock = lockOf(4242, "vqplog", shack, 7);
    const QString lockPath = dir.filePath(QString::fromLatin1(ProgramLock::LockFileName));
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
        {"lease renewed", When::DuringWatch, Act::Replace, lockOf(4242, "vqplog", shack, 8),
         QStringLiteral("shack-pc")},
        {"taken by a copy on field-laptop", When::DuringWatch, Act::Replace, lockOf(77, "vqplog", laptop, 0),
         QStringLiteral("field-laptop")},
        {"taken by a copy of this computer", When::DuringWatch, Act::Replace, lockOf(running.pid(), "sleep", here, 0),
         QString()},
        {"removed, that copy having ended", When::DuringWatch, Act::Remove, {}, std::nullopt},
        {"taken by a copy on field-laptop while asked", When::WhileAsked, Act::Replace, lockOf(77, "vqplog", laptop, 0),
         QStringLiteral("field-laptop")},
        {"native lock held during the watch", When::DuringWatch, Act::HoldNatively, {}, QStringLiteral("shack-pc")},
        {"native lock held from the start", When::Before, Act::HoldNatively, {}, QStringLiteral("shack-pc"), false},
    };
    WatchClock watch;
    Platform::setMonotonic(&watch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLock::release();
        nativeHolder.reset();
        QFile::remove(lockPath);
        replaceLock(lockPath, shacksLock);
        const std::function<void()> act = [&] {
            switch (c.act) {
            case Act::Nothing: break;
            case Act::Replace: replaceLock(lockPath, c.replacement); break;
            case Act::Remove: QFile::remove(lockPath); break;
            case Act::HoldNatively:
                nativeHolder = std::make_unique<QFile>(lockPath);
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
        const QByteArray after = readFile(lockPath);
        if (c.inUseOn) {
            EXPECT_FALSE(started);
            EXPECT_EQ(after, c.act == Act::Replace ? c.replacement : shacksLock);
        } else {
            EXPECT_TRUE(started);
            EXPECT_TRUE(after.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'))
                << after.constData();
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
    }
    Platform::setPrompts(&prompts);
    Platform::setMonotonic(&clock);
}

// The running copy renews its lease in place (the lines naming it stay, the file keeps its
// length). Stopped for longer than another computer's watch, it may find its lock taken over: it
// then leaves the new lock alone, neither renewing it nor removing it when it ends, and warns.
TEST_F(ProgramLockTest, TheRunningCopyRenewsItsLeaseAndLeavesALockTakenFromItAlone)
{
    LogCapture log;
    ProgramLock::setLeaseTiming(20ms, 0ms);
    const QString lockPath = dir.filePath(QString::fromLatin1(ProgramLock::LockFileName));
    ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
    const QByteArray made = readFile(lockPath);
    const QByteArray naming = made.left(made.lastIndexOf('\n', made.size() - 2) + 1);
    ASSERT_TRUE(naming.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(lockPath) != made; }, 10000));
    const QByteArray renewed = readFile(lockPath);
    EXPECT_TRUE(renewed.startsWith(naming));
    EXPECT_EQ(renewed.size(), made.size());

    const QByteArray laptops = lockOf(77, "vqplog", otherComputer(QStringLiteral("field-laptop")), 0);
    replaceLock(lockPath, laptops);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.warnings("vqplog.core").isEmpty(); }, 10000));
    EXPECT_EQ(readFile(lockPath), laptops);
    ProgramLock::release();
    EXPECT_EQ(readFile(lockPath), laptops);
}
