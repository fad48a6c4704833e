// log.txt has one writer: the copy that holds the program folder's lock at the moment of the write.
// Every way the store writes log.txt (a logged contact, the rewrite after an edit, a delete, a new
// log, a restored archive) is refused once the lock is no longer this copy's, however it was lost,
// with the reason, leaving memory as before and log.txt as the copy that holds the lock left it.
// The operator is told of the loss once, in the "Log Lock Lost" box, whichever meets it first: the
// renewal, a write, or the question a write of the settings asks first (ProgramLock::lost()).
#include "test_store_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <signal.h>

#include "core/LockedOut.h"
#include "core/Module2Prefs.h"
#include "core/ProgramLock.h"
#include "platform/LockFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OtherCopy.h"

namespace {

using namespace std::chrono_literals;

// The id of a process that has ended.
qint64 endedPid()
{
    static const qint64 pid = [] {
        QProcess p;
        p.start(QStringLiteral("true"), {});
        p.waitForStarted();
        const qint64 id = p.processId();
        p.waitForFinished();
        return id > 0 ? id : qint64(999999);
    }();
    return pid;
}

class StoreLockTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // This copy's lease is not renewed during a test: every loss is found by the write.
        ProgramLock::release();
        ProgramLock::setLeaseTiming(std::chrono::hours(1), 0ms);
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        ProgramLock::setLeaseTiming(0ms, 0ms);
    }

public:
    QString lockPath() const { return dir.filePath(QString::fromLatin1(ProgramLock::LockFileName)); }
    void replaceLock(const QByteArray& bytes) const { replaceLockFile(lockPath(), bytes); }
    QByteArray lockBytes() const
    {
        QFile f(lockPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

}   // namespace

TEST_F(StoreLockTest, EveryWriteOfLogTxtIsRefusedOnceTheLockIsAnotherCopysOrGone)
{
    const Platform::Computer here = Platform::thisComputer();
    enum class Writer { Append, Rewrite, Delete, NewLog, Restore };
    const std::pair<Writer, const char*> writers[] = {{Writer::Append, "append"},
                                                      {Writer::Rewrite, "rewrite after an edit"},
                                                      {Writer::Delete, "delete"},
                                                      {Writer::NewLog, "new log"},
                                                      {Writer::Restore, "restore"}};
    // What the lock shows after the loss, said as it is and no more; where no running copy holds the
    // log (takeable) the offer to take it back follows the refused write, else the box offers to end.
    struct Loss {
        const char* name;
        std::function<void(StoreLockTest&)> make;
        QString says;
        bool takeable = false;
    };
    const Platform::Computer clone{here.host, here.machineId, "c10neb00t"};
    const Loss losses[] = {
        {"taken over on another computer",
         [](StoreLockTest& t) { t.replaceLock(lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2")))); },
         QStringLiteral("its lock file vqplog.lock now names a copy of this program on the computer \"pc2\"")},
        {"taken over on a clone of this computer",
         [&here](StoreLockTest& t) {
             t.replaceLock(lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc3"), here.machineId)));
         },
         QStringLiteral("its lock file vqplog.lock now names a copy of this program on the computer \"pc3\"")},
        // This computer before a restart or a clone of its disk: the lock cannot tell which.
        {"taken over on a clone that kept this computer's host name and machine id",
         [&clone](StoreLockTest& t) { t.replaceLock(lockFileOf(77, "vqplog", clone)); },
         QStringLiteral("its lock file vqplog.lock now names a copy of this program on a computer named \"%1\" with "
                        "this computer's machine id, in another start of its system: this computer before it was "
                        "last started, or a computer cloned from its disk")
             .arg(here.host)},
        {"taken over on another computer bearing this one's name",
         [&here](StoreLockTest& t) { t.replaceLock(lockFileOf(77, "vqplog", otherComputer(here.host))); },
         QStringLiteral("its lock file vqplog.lock now names a copy of this program on another computer that is "
                        "also named \"%1\"")
             .arg(here.host)},
        {"naming a copy of this computer that has ended",
         [&here](StoreLockTest& t) { t.replaceLock(lockFileOf(endedPid(), "vqplog", here)); },
         QStringLiteral("its lock file vqplog.lock now names a copy of this program on this computer that has "
                        "ended (process %1)")
             .arg(endedPid()),
         true},
        {"replaced by hand with an older copy of itself",
         [](StoreLockTest& t) {
             QByteArray older = t.lockBytes();
             older.replace(older.size() - 3, 2, "17");
             t.replaceLock(older);
         },
         QStringLiteral("its lock file vqplog.lock was replaced by an older copy of this copy's own lock"), true},
        {"removed by hand", [](StoreLockTest& t) { ASSERT_TRUE(QFile::remove(t.lockPath())); },
         QStringLiteral("its lock file vqplog.lock was removed"), true},
        {"replaced by a file naming no copy", [](StoreLockTest& t) { t.replaceLock("hello\n"); },
         QStringLiteral("its lock file vqplog.lock was replaced by one that names no copy of this program"), true},
        {"replaced by a folder",
         [](StoreLockTest& t) {
             ASSERT_TRUE(QFile::remove(t.lockPath()));
             ASSERT_TRUE(QDir().mkdir(t.lockPath()));
         },
         QStringLiteral("its lock file vqplog.lock was replaced by something this copy cannot read as a lock (a "
                        "folder)")},
    };
    const QString archive = G.DataFolder + QStringLiteral("/archive.log");
    writeFile(archive, lineFor(QStringLiteral("OLD1")));
    for (const Loss& loss : losses) {
        for (const auto& [writer, writerName] : writers) {
            SCOPED_TRACE(std::string(loss.name) + ", " + writerName);
            ProgramLock::release();
            QFile::remove(lockPath());
            QDir().rmdir(lockPath());
            ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
            loadCalls({"A1", "B2", "C3"});
            prompts.clear();
            // Then the lock goes, and the copy that holds it now logs a contact.
            loss.make(*this);
            const QByteArray holders = linesFor({"A1", "B2", "C3", "N9OTH"});
            writeLog(holders);

            QString error;
            bool written = true;
            switch (writer) {
            case Writer::Append: {
                const int i = ++G.QSOCount;
                G.ContactArrays.ContactCall[i] = QStringLiteral("K9NEW");
                written = Module2::AppendContact(&error);
                G.ContactArrays.clearSlot(i);
                --G.QSOCount;
                break;
            }
            case Writer::Rewrite:
                G.ContactArrays.ContactCall[2] = QStringLiteral("EDITED");
                written = Module2::RewriteLog(&error);
                G.ContactArrays.ContactCall[2] = QStringLiteral("B2");
                break;
            case Writer::Delete: written = Module2::DeleteContact(2, &error); break;
            case Writer::NewLog:
                prompts.answerInput(QStringLiteral("YES"));
                written = Module2::NewLog(&error);
                break;
            case Writer::Restore: written = Module2::RestoreLog(archive, &error); break;
            }
            EXPECT_FALSE(written);
            EXPECT_TRUE(error.startsWith(QStringLiteral("this copy no longer holds the lock of the log: ") + loss.says))
                << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("Nothing more is written to log.txt from this copy.")));
            EXPECT_EQ(readLog(), holders);
            // Memory as it was: the records, their number.
            EXPECT_EQ(callsInMemory(), QStringList({"A1", "B2", "C3"}));
            // The write that met the loss told the operator: the box offering to end this copy before
            // the write's own failure shows; the one offering to take the log back once the handler
            // of the write is done (a posted event), never in the middle of it. No is its default.
            EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).size(), loss.takeable ? 0 : 1);
            QCoreApplication::processEvents();
            const auto boxes = prompts.callsOf(QStringLiteral("message"));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].title, ProgramLock::LostTitle);
            EXPECT_EQ(boxes[0].buttons, Platform::Buttons::YesNoDefaultNo);
            EXPECT_TRUE(boxes[0].text.contains(loss.says)) << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.endsWith(loss.takeable ? QStringLiteral("File > Exit ends it.)")
                                                             : QStringLiteral("logging nothing.)")))
                << boxes[0].text.toStdString();
            EXPECT_EQ(programEnds, 0);   // No: this copy stays open
            EXPECT_TRUE(ProgramLock::lost());
            QCoreApplication::processEvents();

            // Every later write is refused in the same words; the offer to take the log back comes
            // again after each, the offer to end never.
            QString again;
            EXPECT_FALSE(Module2::RewriteLog(&again));
            EXPECT_EQ(again, error);
            QCoreApplication::processEvents();
            EXPECT_EQ(readLog(), holders);
            EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).size(), loss.takeable ? 2 : 1);
        }
    }
}

// A copy that holds no lock, or the lock of another folder, writes no log.txt either.
TEST_F(StoreLockTest, ACopyWithoutTheLockOfItsFolderWritesNoLogTxt)
{
    loadCalls({"A1"});
    const QByteArray before = readLog();
    ProgramLock::release();
    QString error;
    EXPECT_FALSE(Module2::RewriteLog(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("this copy holds no lock of the folder"))) << error.toStdString();

    QTemporaryDir other;
    ASSERT_EQ(ProgramLock::acquire(other.path()), ProgramLock::Result::Held);
    EXPECT_FALSE(Module2::RewriteLog(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("not of %1").arg(dir.path()))) << error.toStdString();
    EXPECT_EQ(readLog(), before);
    ProgramLock::release();

    // Held again, the same folder under another spelling of its path writes.
    ASSERT_EQ(ProgramLock::acquire(dir.path() + QStringLiteral("/.")), ProgramLock::Result::Held);
    EXPECT_TRUE(Module2::RewriteLog(&error)) << error.toStdString();
}

// Whatever meets the loss first, the renewal, a write of log.txt, or a write of the settings asking
// lost() first, the operator gets the "Log Lock Lost" box exactly once; what comes after it never
// shows it again, and every write stays refused. lost() is false while the lock is held and when
// none is. Yes in the box ends this copy at the write that met the loss: nothing is written, and the
// lock of the copy that holds it now stays.
TEST_F(StoreLockTest, TheLossIsToldOnceWhateverMeetsItFirst)
{
    enum class Meets { Renewal, Write, Lost };
    std::unique_ptr<LogCapture> capture;
    const auto meet = [this, &capture](Meets m) {
        switch (m) {
        case Meets::Renewal:
            // Its renewal meets the loss (finds it, or stops at it, found before), and the program's
            // thread runs its events.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    for (const QString& w : capture->warnings("vqplog.core"))
                        if (w.contains(QStringLiteral("is no longer this copy's (removed")) ||
                            w.contains(QStringLiteral("is renewed no more")))
                            return true;
                    return false;
                },
                10000));
            QCoreApplication::processEvents();
            break;
        case Meets::Write: {
            QString error;
            EXPECT_FALSE(Module2::RewriteLog(&error));
            EXPECT_TRUE(error.contains(QStringLiteral("on the computer \"pc2\""))) << error.toStdString();
            break;
        }
        case Meets::Lost: EXPECT_TRUE(ProgramLock::lost()); break;
        }
    };
    const std::vector<Meets> orders[] = {
        {Meets::Renewal, Meets::Write, Meets::Lost},
        {Meets::Write, Meets::Renewal, Meets::Lost},
        {Meets::Write, Meets::Lost, Meets::Renewal},
        {Meets::Lost, Meets::Write, Meets::Renewal},
    };
    const QByteArray pc2s = lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2")));
    int row = 0;
    for (const auto& order : orders) {
        SCOPED_TRACE(++row);
        ProgramLock::release();
        QFile::remove(lockPath());
        EXPECT_FALSE(ProgramLock::lost());
        ProgramLock::setLeaseTiming(20ms, 0ms);
        capture.reset();   // captures end in the order they began
        capture = std::make_unique<LogCapture>();
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        const QByteArray made = lockBytes();
        loadCalls({"A1", "B2"});
        prompts.clear();
        EXPECT_FALSE(ProgramLock::lost());
        // Renewed meanwhile, still its own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lockBytes() != made; }, 10000));
        EXPECT_FALSE(ProgramLock::lost());
        EXPECT_TRUE(prompts.calls().isEmpty());

        replaceLock(pc2s);
        for (const Meets m : order) {
            meet(m);
            const auto boxes = prompts.callsOf(QStringLiteral("message"));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].title, ProgramLock::LostTitle);
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("on the computer \"pc2\"")));
        }
        EXPECT_EQ(lockBytes(), pc2s);
        EXPECT_EQ(readLog(), linesFor({"A1", "B2"}));
    }

    // Yes in the box shown at the write.
    ProgramLock::release();
    QFile::remove(lockPath());
    ProgramLock::setLeaseTiming(std::chrono::hours(1), 0ms);
    ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
    loadCalls({"A1", "B2"});
    prompts.clear();
    replaceLock(pc2s);
    prompts.answer(Platform::Answer::Yes);
    QString error;
    EXPECT_FALSE(Module2::DeleteContact(1, &error));
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(readLog(), linesFor({"A1", "B2"}));
    EXPECT_EQ(callsInMemory(), QStringList({"A1", "B2"}));
    EXPECT_EQ(lockBytes(), pc2s);
}

namespace {

// Whether bindfs can mirror a folder here (a FUSE device, the tool, and the right to mount).
bool bindfsWorks()
{
    static const bool works = [] {
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            return false;
        QTemporaryDir from, to;
        QProcess p;
        p.start(QStringLiteral("bindfs"), {from.path(), to.path()});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return false;
        QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), to.path()});
        return true;
    }();
    return works;
}

}   // namespace

// A folder that cannot be reached proves nothing about the lock: the laptop's share reconnecting at
// wake, a stick mounted again seconds later, a mirror of the folder unmounted and mounted again.
// While it is out of reach nothing is written (the refusal says the folder cannot be reached) and
// the lock is not lost; once it is back, the lock still holds this copy's lines and lease, and the
// copy holds it: no box, the next contact stored. Every fault at every moment: idle (the renewal
// meets it), mid-write (a contact logged while it is out), asleep (the holder, a process of its
// own, stopped while the folder goes and comes back).
TEST_F(StoreLockTest, AFolderOutOfReachForAMomentProvesNothingAndTheLockIsHeldOnceItIsBack)
{
    enum class Fault { Gone, EmptyInItsPlace, MirrorUnmounted };
    enum class Moment { Idle, MidWrite, Asleep };
    const std::pair<Fault, const char*> faults[] = {
        {Fault::Gone, "the folder gone (renamed away) and back"},
        {Fault::EmptyInItsPlace, "an empty folder in its place (a mount point, the stick not there) and back"},
        {Fault::MirrorUnmounted, "a bindfs mirror of the folder unmounted and mounted again"},
    };
    const std::pair<Moment, const char*> moments[] = {
        {Moment::Idle, "idle"}, {Moment::MidWrite, "mid-write"}, {Moment::Asleep, "asleep (a stopped process)"}};
    QTemporaryDir base;
    const QString real = base.filePath(QStringLiteral("stick"));
    const QString away = base.filePath(QStringLiteral("away"));
    const QString mirror = base.filePath(QStringLiteral("mirror"));
    for (const auto& [fault, faultName] : faults) {
        if (fault == Fault::MirrorUnmounted && !bindfsWorks()) {
            ADD_FAILURE() << "bindfs cannot mirror a folder here: the mirror rows did not run";
            continue;
        }
        for (const auto& [moment, momentName] : moments) {
            SCOPED_TRACE(std::string(faultName) + ", " + momentName);
            ProgramLock::release();
            ASSERT_TRUE(QDir().mkpath(real));
            // The program folder as the copy reaches it.
            QString folder = real;
            if (fault == Fault::MirrorUnmounted) {
                ASSERT_TRUE(QDir().mkpath(mirror));
                ASSERT_EQ(QProcess::execute(QStringLiteral("bindfs"), {real, mirror}), 0);
                folder = mirror;
            }
            const auto goAway = [&] {
                switch (fault) {
                case Fault::Gone: ASSERT_TRUE(QDir().rename(real, away)); break;
                case Fault::EmptyInItsPlace:
                    ASSERT_TRUE(QDir().rename(real, away));
                    ASSERT_TRUE(QDir().mkdir(real));
                    break;
                case Fault::MirrorUnmounted:
                    // Lazily: the holder's lock file is open through it.
                    ASSERT_EQ(QProcess::execute(QStringLiteral("fusermount"),
                                                {QStringLiteral("-u"), QStringLiteral("-z"), mirror}),
                              0);
                    break;
                }
            };
            const auto comeBack = [&] {
                switch (fault) {
                case Fault::Gone: ASSERT_TRUE(QDir().rename(away, real)); break;
                case Fault::EmptyInItsPlace:
                    ASSERT_TRUE(QDir().rmdir(real));
                    ASSERT_TRUE(QDir().rename(away, real));
                    break;
                case Fault::MirrorUnmounted:
                    ASSERT_EQ(QProcess::execute(QStringLiteral("bindfs"), {real, mirror}), 0);
                    break;
                }
            };
            const QString lock = folder + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
            const auto lockNow = [&] {
                QFile f(lock);
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            };
            G.ProgramFolder = folder;
            writeFile(folder + QStringLiteral("/log.txt"), linesFor({"A1"}));

            if (moment == Moment::Asleep) {
                // The holder is another process, stopped while the folder goes and comes back.
                OtherCopySetup setup;
                setup.renewalMs = 50;
                OtherCopy holder(folder, setup);
                ASSERT_TRUE(holder.waitUntilHeld()) << holder.errors().constData();
                ASSERT_EQ(::kill(pid_t(holder.pid()), SIGSTOP), 0);
                goAway();
                comeBack();
                const QByteArray asLeft = lockNow();
                ASSERT_EQ(::kill(pid_t(holder.pid()), SIGCONT), 0);
                // Awake, it proves the lock its own and renews it: it still holds it.
                ASSERT_TRUE(QTest::qWaitFor([&] { return lockNow() != asLeft && !lockNow().isEmpty(); }, 10000));
                EXPECT_TRUE(lockNow().startsWith(QByteArray::number(holder.pid()) + '\n'));
                prompts.clear();
                EXPECT_EQ(ProgramLock::acquire(folder), ProgramLock::Result::InUse);
                EXPECT_TRUE(holder.end());
                EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(lock); }, 10000));
            } else {
                LogCapture capture;
                ProgramLock::setLeaseTiming(50ms, 0ms);
                ASSERT_EQ(ProgramLock::acquire(folder), ProgramLock::Result::Held);
                loadCalls({"A1"});
                prompts.clear();
                goAway();
                if (moment == Moment::Idle) {
                    // The renewal meets the folder out of reach.
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            return !capture.warnings("vqplog.core")
                                        .filter(QStringLiteral("cannot be proved now"))
                                        .isEmpty();
                        },
                        10000));
                } else {
                    // A contact logged while it is out: refused, saying so, and not a loss.
                    const int i = ++G.QSOCount;
                    G.ContactArrays.ContactCall[i] = QStringLiteral("K9OUT");
                    QString error;
                    EXPECT_FALSE(Module2::AppendContact(&error));
                    G.ContactArrays.clearSlot(i);
                    --G.QSOCount;
                    EXPECT_TRUE(error.contains(QStringLiteral("cannot be reached"))) << error.toStdString();
                    EXPECT_TRUE(error.contains(QStringLiteral("try again once the folder is back")));
                    EXPECT_FALSE(error.contains(QStringLiteral("no longer holds")));
                }
                EXPECT_FALSE(ProgramLock::lost());
                comeBack();
                // Back: the renewal proves the lock this copy's and renews it.
                const QByteArray asLeft = lockNow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return !lockNow().isEmpty() && lockNow() != asLeft; }, 10000));
                QCoreApplication::processEvents();
                EXPECT_FALSE(ProgramLock::lost());
                EXPECT_TRUE(prompts.calls().isEmpty());
                // The next contact is stored.
                const int i = ++G.QSOCount;
                G.ContactArrays.ContactCall[i] = QStringLiteral("K9BACK");
                QString error;
                EXPECT_TRUE(Module2::AppendContact(&error)) << error.toStdString();
                QFile f(folder + QStringLiteral("/log.txt"));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.readAll().contains("K9BACK"));
                ProgramLock::release();
                EXPECT_FALSE(QFileInfo::exists(lock));
                ProgramLock::setLeaseTiming(std::chrono::hours(1), 0ms);
            }
            if (fault == Fault::MirrorUnmounted)
                QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), mirror});
            QDir(real).removeRecursively();
            G.ProgramFolder = dir.path();
        }
    }
    ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
}

// Taking the log back, where no running copy holds it: log.txt is read again first, so what another
// copy logged meanwhile is the log in memory, and the next contact is appended after it, nothing of
// either lost. The offer comes after the refused write, never inside it (the write's memory is left
// as it was). Of two copies taking it back at once, one passes: the other is told the log is in use.
TEST_F(StoreLockTest, TakingTheLogBackReadsLogTxtAgainFirstAndLogsOn)
{
    loadCalls({"A1", "B2"});
    prompts.clear();
    ASSERT_TRUE(QFile::remove(lockPath()));
    // Meanwhile another copy held the log, logged a contact, and ended.
    writeLog(linesFor({"A1", "B2", "N9OTH"}));
    const int i = ++G.QSOCount;
    G.ContactArrays.ContactCall[i] = QStringLiteral("K9NEW");
    QString error;
    prompts.answer(Platform::Answer::Yes);
    EXPECT_FALSE(Module2::AppendContact(&error));
    // The write's memory as it was, for its caller to undo.
    EXPECT_EQ(G.QSOCount, 3);
    EXPECT_TRUE(prompts.calls().isEmpty());
    G.ContactArrays.clearSlot(i);
    --G.QSOCount;
    // The offer, after the write's handler: Yes takes the log back and reads log.txt again.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
    EXPECT_FALSE(ProgramLock::lost());
    EXPECT_EQ(callsInMemory(), QStringList({"A1", "B2", "N9OTH"}));
    EXPECT_TRUE(lockBytes().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    const int j = ++G.QSOCount;
    G.ContactArrays.ContactCall[j] = QStringLiteral("K9NEW");
    EXPECT_TRUE(Module2::AppendContact(&error)) << error.toStdString();
    EXPECT_TRUE(readLog().startsWith(linesFor({"A1", "B2", "N9OTH"})));
    EXPECT_TRUE(readLog().contains("K9NEW"));

    // Lost again, and another copy makes the lock before this one takes it back: it stays out.
    ASSERT_TRUE(QFile::remove(lockPath()));
    EXPECT_TRUE(ProgramLock::lost());
    OtherCopy other(dir.path());
    ASSERT_TRUE(other.waitUntilHeld()) << other.errors().constData();
    ProgramLock::Found found;
    EXPECT_EQ(ProgramLock::takeBack(&found), ProgramLock::Result::InUse);
    EXPECT_TRUE(ProgramLock::lost());
    EXPECT_TRUE(lockBytes().startsWith(QByteArray::number(other.pid()) + '\n'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(other.end());
}

// A setting changed while the program folder is out of reach (an empty folder in its place) is held
// back, not written into what stands there. The run ending, it is written while the lock is proved
// this copy's (the folder back), as its normal write makes it; never while the folder is still away
// or the lock another computer's, and no box is shown as the run ends.
TEST_F(StoreLockTest, ASettingHeldBackIsWrittenAtTheEndOfTheRunOnlyWhileTheLockIsThisCopys)
{
    enum class AtTheEnd { Back, StillAway, BackTakenOver };
    const std::pair<AtTheEnd, const char*> ends[] = {{AtTheEnd::Back, "the folder back"},
                                                     {AtTheEnd::StillAway, "the folder still away"},
                                                     {AtTheEnd::BackTakenOver, "the folder back, the lock pc2's"}};
    const QString away = dir.path() + QStringLiteral(".away");
    const QString profile = dir.filePath(QStringLiteral("QSOpref.txt"));
    for (const auto& [end, endName] : ends) {
        SCOPED_TRACE(endName);
        ProgramLock::release();
        QFile::remove(lockPath());
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        G.CurrentBand = QStringLiteral("20");
        ASSERT_TRUE(Module2::WriteQSOpref());
        const QByteArray before = fileBytes(profile);
        prompts.clear();

        ASSERT_TRUE(QDir().rename(dir.path(), away));
        ASSERT_TRUE(QDir().mkdir(dir.path()));
        G.CurrentBand = QStringLiteral("40");
        EXPECT_FALSE(Module2::WriteQSOpref());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        if (end == AtTheEnd::BackTakenOver)
            replaceLockFile(away + QStringLiteral("/vqplog.lock"),
                            lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
        if (end != AtTheEnd::StillAway) {
            ASSERT_TRUE(QDir().rmdir(dir.path()));
            ASSERT_TRUE(QDir().rename(away, dir.path()));
        }
        ProgramLock::release();
        QCoreApplication::processEvents();
        if (end == AtTheEnd::StillAway) {
            EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
            ASSERT_TRUE(QDir().rmdir(dir.path()));
            ASSERT_TRUE(QDir().rename(away, dir.path()));
        }
        if (end == AtTheEnd::Back) {
            EXPECT_EQ(fileBytes(profile), Module2::QSOprefText());
            EXPECT_TRUE(fileBytes(profile).contains("\"40\"")) << fileBytes(profile).constData();
        } else {
            EXPECT_EQ(fileBytes(profile), before);
        }
        EXPECT_TRUE(prompts.calls().isEmpty()) << prompts.calls().value(0).text.toStdString();
        // Nothing is left to be written later, by a copy that no longer holds a lock.
        QFile::remove(lockPath());
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        LockedOut::writeHeldBack();
        if (end != AtTheEnd::Back) {
            EXPECT_EQ(fileBytes(profile), before);
        }
    }
}
