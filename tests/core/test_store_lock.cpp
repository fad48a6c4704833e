// log.txt has one writer: the copy that holds the program folder's lock at the moment of the write.
// Every way the store writes log.txt (a logged contact, the rewrite after an edit, a delete, a new
// log, a restored archive) is refused once the lock is no longer this copy's, however it was lost,
// with the reason, leaving memory as before and log.txt as the copy that holds the lock left it.
#include "test_store_fixture.h"

#include <QFileInfo>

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
            // The refusal was the operator's word of it: no second box.
            EXPECT_TRUE(prompts.callsOf(QStringLiteral("message")).isEmpty());

            // And so is every later write, in the same words.
            QString again;
            EXPECT_FALSE(Module2::RewriteLog(&again));
            EXPECT_EQ(again, error);
            EXPECT_EQ(readLog(), holders);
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
