// One copy of the program per program folder: a second copy is refused while the first runs, and
// allowed once the first has ended or crashed. The first copy is a real second process (this test
// executable, running only the holder test below).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/Globals.h"
#include "core/ProgramLock.h"
#include "core/Startup.h"
#include "platform/Exit.h"
#include "platform/Prompts.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

const char* const HolderFolderVariable = "VQPLOG_TEST_LOCK_HOLDER_FOLDER";

// A first copy in another process: it takes the lock of `folder`, says "held", and keeps it until
// its standard input closes (it ends) or it is killed (it crashes).
class Holder {
public:
    explicit Holder(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(HolderFolderVariable), folder);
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

private:
    QProcess process_;
};

class ProgramLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        Platform::setPrompts(&prompts);
    }
    void TearDown() override
    {
        ProgramLock::release();
        Platform::setPrompts(nullptr);
    }
    QTemporaryDir dir;
    Platform::ScriptedPrompts prompts;
};

}   // namespace

// Runs only as the first copy of the tests below.
TEST(ProgramLockHolder, HoldsTheLockUntilItsInputCloses)
{
    const QString folder = qEnvironmentVariable(HolderFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the helper process of ProgramLockTest";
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
