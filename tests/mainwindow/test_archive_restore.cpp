// Archive and restore of log.txt: the byte-for-byte round trip, the questions and dialogs, and
// every refused restore leaving log.txt exactly as it was.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "core/CommonFileDialog.h"
#include "core/Globals.h"
#include "core/Module2Log.h"
#include "mainwindow/ArchiveRestore.h"
#include "tests/core/test_store_fixture.h"
#include "tests/support/FileBytes.h"

// Each test starts from a store test with a call that has a /M suffix and an existing BACKUP
// folder. One dialog object serves every archive and restore, so the filter it was given can be
// checked afterwards.
class ArchiveTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The suffix shows in the default archive name: K9XYZ/M gives the stem K9XYZ, so the name
        // is K9XYZ2024-05-04.log.
        G.OwnCall = QStringLiteral("K9XYZ/M");
        // Archive, restore and the copy of a replaced log all point at BACKUP, so it must exist
        // before any of them runs.
        ASSERT_TRUE(QDir().mkpath(backupFolder()));
    }
    QString backupFolder() const { return G.DataFolder + QStringLiteral("/BACKUP"); }
    QString inBackup(const QString& name) const { return backupFolder() + QLatin1Char('/') + name; }

    CommonFileDialog dialog;
};

TEST_F(ArchiveTest, ArchiveThenRestoreGivesBackLogTxtByteForByte)
{
    // Latin-1 text, an empty value and a last line without its line end: copied, never rewritten.
    const QByteArray original = kInStateLine + lineFor(QStringLiteral("W9\xC9")) + kOutStateLine.chopped(2);
    writeLog(original);
    ASSERT_TRUE(Module2::LoadLog());

    // Queued answers are used in the order asked; here the save dialog returns this path.
    prompts.answerFile(inBackup(QStringLiteral("K9XYZ2024-05-04.log")));
    ArchiveRestore::mnuArchive_Click(dialog);
    const auto save = prompts.callsOf(QStringLiteral("save"));
    ASSERT_EQ(save.size(), 1);
    // The folder is compared as a QDir, not as a string.
    EXPECT_EQ(QDir(save[0].text), QDir(backupFolder()));
    EXPECT_EQ(save[0].defaultText, QStringLiteral("K9XYZ2024-05-04.log"));   // local date, stem of the call
    EXPECT_EQ(dialog.Filter, QStringLiteral("Log Files (*.log)"));
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, QStringLiteral("Archive Information"));
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(fileBytes(inBackup(QStringLiteral("K9XYZ2024-05-04.log"))), original);

    // More contacts are logged, then the archive comes back.
    writeLog(original + "\r\n" + lineFor(QStringLiteral("N9NEW")));
    ASSERT_TRUE(Module2::LoadLog());
    const QByteArray replaced = readLog();
    prompts.clear();
    // Two answers are queued in the order they are asked: Yes to the question, then the chosen
    // file.
    prompts.answer(Platform::Answer::Yes);   // "Are your sure?"
    prompts.answerFile(inBackup(QStringLiteral("K9XYZ2024-05-04.log")));
    ASSERT_TRUE(ArchiveRestore::mnuRestore_Click(dialog));
    EXPECT_EQ(readLog(), original);
    const auto messages = prompts.callsOf(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].title, QStringLiteral("Opening Archived Data Information"));
    EXPECT_EQ(messages[1].title, QStringLiteral("Are your sure?"));
    EXPECT_EQ(messages[1].buttons, Platform::Buttons::YesNo);
    const auto open = prompts.callsOf(QStringLiteral("open"));
    ASSERT_EQ(open.size(), 1);
    // The open dialog is offered no file name, unlike the archive's save dialog.
    EXPECT_TRUE(open[0].defaultText.isEmpty());
    // The log that was replaced is kept in BACKUP first.
    EXPECT_EQ(fileBytes(inBackup(QStringLiteral("202405041002.log"))), replaced);
}

TEST_F(ArchiveTest, RefusedRestoresLeaveLogTxtUntouched)
{
    writeLog(kInStateLine + kOutStateLine);
    ASSERT_TRUE(Module2::LoadLog());
    const QByteArray before = readLog();
    writeFile(inBackup(QStringLiteral("notes.log")), "Remember to call W9ABC on 40 m.\r\n");
    // This is the whole first record and then the first 40 bytes of the second, so the file ends
    // inside a record.
    writeFile(inBackup(QStringLiteral("short.log")), kInStateLine + kOutStateLine.left(40));
    struct Case {
        const char* name;
        QString file;
        const char* reason;
    };
    // The working log is named LOG.txt, in a different case from log.txt, and it must still be
    // refused.
    const Case cases[] = {
        {"a text file", inBackup(QStringLiteral("notes.log")), "not a contest log"},
        {"a log cut inside a record", inBackup(QStringLiteral("short.log")), "not a contest log"},
        {"a file that does not exist", inBackup(QStringLiteral("typed.log")), "No such file"},
        {"log.txt itself", dir.filePath(QStringLiteral("LOG.txt")), "working log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the prompts each round makes the message indexes count only this restore's
        // messages.
        prompts.clear();
        prompts.answer(Platform::Answer::Yes);
        prompts.answerFile(c.file);
        EXPECT_FALSE(ArchiveRestore::mnuRestore_Click(dialog));
        EXPECT_EQ(readLog(), before);
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        // There are the same two messages as in a granted restore, then the error as the third.
        ASSERT_EQ(messages.size(), 3);
        EXPECT_EQ(messages[2].title, QStringLiteral("Error Restoring Log"));
        EXPECT_TRUE(messages[2].text.contains(QLatin1String(c.reason))) << messages[2].text.toStdString();
    }
    EXPECT_TRUE(backups().contains(QStringLiteral("notes.log")));
    // Only notes.log and short.log are in BACKUP; a backup of log.txt would make three.
    EXPECT_EQ(backups().size(), 2) << "no backup of log.txt was made for a refused restore";
}

TEST_F(ArchiveTest, RestoreQuestionAndCancel)
{
    writeFile(inBackup(QStringLiteral("202405031200.log")), kOutStateLine);

    // An empty log asks no question.
    prompts.answerFile(inBackup(QStringLiteral("202405031200.log")));
    // With no log loaded, the restore does not ask "Are your sure?", so only the information
    // message is shown.
    ASSERT_TRUE(ArchiveRestore::mnuRestore_Click(dialog));
    EXPECT_EQ(readLog(), kOutStateLine);
    EXPECT_EQ(prompts.messages().size(), 1);

    // The restored log holds one record, so a loaded log now counts one contact and the question
    // will be asked.
    ASSERT_TRUE(Module2::LoadLog());
    ASSERT_EQ(G.QSOCount, 1);
    // No stops before the open dialog, so it has no open call. Yes with no file queued cancels the
    // open dialog, so it has one open call. Both give the same two messages.
    for (bool answerNo : {true, false}) {
        SCOPED_TRACE(answerNo ? "No" : "Cancel in the dialog");
        prompts.clear();
        prompts.answer(answerNo ? Platform::Answer::No : Platform::Answer::Yes);
        EXPECT_FALSE(ArchiveRestore::mnuRestore_Click(dialog));
        EXPECT_EQ(prompts.callsOf(QStringLiteral("open")).size(), answerNo ? 0 : 1);
        EXPECT_EQ(prompts.messages().size(), 2);
        EXPECT_EQ(readLog(), kOutStateLine);
    }
}

TEST_F(ArchiveTest, ArchiveOfAnEmptyLogCancelAndFailure)
{
    // No log.txt yet: the archive is an empty log.
    prompts.answerFile(inBackup(QStringLiteral("empty.log")));
    ArchiveRestore::mnuArchive_Click(dialog);
    EXPECT_EQ(fileBytes(inBackup(QStringLiteral("empty.log"))), QByteArray());

    writeLog(kInStateLine);
    prompts.clear();
    // No file is queued, so the save dialog is cancelled after the information message.
    ArchiveRestore::mnuArchive_Click(dialog);   // Cancel
    EXPECT_EQ(prompts.messages().size(), 1);

    prompts.clear();
    // The folder does not exist, so the archive cannot be written, and log.txt is left as it was.
    prompts.answerFile(dir.filePath(QStringLiteral("no/such/folder/a.log")));
    ArchiveRestore::mnuArchive_Click(dialog);
    const auto messages = prompts.callsOf(QStringLiteral("message"));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].title, QStringLiteral("Error Archiving Log"));
    EXPECT_FALSE(messages[1].text.isEmpty());
    EXPECT_EQ(readLog(), kInStateLine);
}
