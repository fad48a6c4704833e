// log.txt has one writer: the copy that holds the program folder's lock at the moment of the write.
// Every way the store writes log.txt (a logged contact, the rewrite after an edit, a delete, a new
// log, a restored archive) is refused once the lock is no longer this copy's, however it was lost,
// with the reason, leaving memory as before and log.txt as the copy that holds the lock left it.
// The operator is told of the loss once, in the "Log Lock Lost" box, whichever meets it first: the
// renewal, a write, or the question a write of the settings asks first (ProgramLock::lost()).
#include "test_store_fixture.h"

#include <QFileInfo>
#include <QTest>

#include <chrono>
#include <functional>

#include "core/ProgramLock.h"
#include "platform/LockFile.h"
#include "tests/support/OtherCopy.h"

namespace {

using namespace std::chrono_literals;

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
    struct Loss {
        const char* name;
        std::function<void(StoreLockTest&)> make;
        QString says;
    };
    const Loss losses[] = {
        {"taken over on another computer",
         [](StoreLockTest& t) { t.replaceLock(lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2")))); },
         QStringLiteral("a copy of this program on the computer \"pc2\" holds it now")},
        {"taken over on a clone of this computer",
         [&here](StoreLockTest& t) {
             t.replaceLock(lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc3"), here.machineId)));
         },
         QStringLiteral("a copy of this program on the computer \"pc3\" holds it now")},
        {"taken over on another computer bearing this one's name",
         [&here](StoreLockTest& t) { t.replaceLock(lockFileOf(77, "vqplog", otherComputer(here.host))); },
         QStringLiteral("a copy of this program on another computer that is also named \"%1\" holds it now")
             .arg(here.host)},
        {"taken by another copy of this computer",
         [&here](StoreLockTest& t) { t.replaceLock(lockFileOf(4242, "vqplog", here)); },
         QStringLiteral("another copy of this program on this computer holds it now")},
        {"removed by hand", [](StoreLockTest& t) { ASSERT_TRUE(QFile::remove(t.lockPath())); },
         QStringLiteral("its lock file vqplog.lock was removed")},
        {"replaced by a file naming no copy", [](StoreLockTest& t) { t.replaceLock("hello\n"); },
         QStringLiteral("its lock file vqplog.lock was replaced by one that names no copy of this program")},
        {"replaced by a folder",
         [](StoreLockTest& t) {
             ASSERT_TRUE(QFile::remove(t.lockPath()));
             ASSERT_TRUE(QDir().mkdir(t.lockPath()));
         },
         QStringLiteral("its lock file vqplog.lock was replaced by one that names no copy of this program")},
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
            // The write that met the loss first told the operator, before its own failure shows: the
            // lost box, naming the same holder, with the offer to end.
            const auto boxes = prompts.callsOf(QStringLiteral("message"));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].title, ProgramLock::LostTitle);
            EXPECT_EQ(boxes[0].buttons, Platform::Buttons::YesNo);
            EXPECT_TRUE(boxes[0].text.contains(loss.says)) << boxes[0].text.toStdString();
            EXPECT_EQ(programEnds, 0);   // No: this copy stays open

            // Every later write is refused in the same words, with no second lost box.
            QString again;
            EXPECT_FALSE(Module2::RewriteLog(&again));
            EXPECT_EQ(again, error);
            EXPECT_EQ(readLog(), holders);
            EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).size(), 1);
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
    const auto meet = [this](Meets m) {
        switch (m) {
        case Meets::Renewal:
            // Its renewal finds it, and the program's thread runs its events.
            QTest::qWait(100);
            break;
        case Meets::Write: {
            QString error;
            EXPECT_FALSE(Module2::RewriteLog(&error));
            EXPECT_TRUE(error.contains(QStringLiteral("\"pc2\" holds it now"))) << error.toStdString();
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
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        loadCalls({"A1", "B2"});
        prompts.clear();
        EXPECT_FALSE(ProgramLock::lost());
        QTest::qWait(50);   // renewed meanwhile, still its own
        EXPECT_FALSE(ProgramLock::lost());
        EXPECT_TRUE(prompts.calls().isEmpty());

        replaceLock(pc2s);
        for (const Meets m : order) {
            meet(m);
            const auto boxes = prompts.callsOf(QStringLiteral("message"));
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0].title, ProgramLock::LostTitle);
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("\"pc2\" holds it now")));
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
