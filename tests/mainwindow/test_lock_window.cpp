// log.txt has one writer, as the operator of a main window meets it. A copy logs, then its
// computer sleeps past another computer's watch; a real second process, a copy on "pc2" reaching
// the folder through a share that carries no native locks, takes the log over after its
// operator's Yes and logs there. Back awake, the first copy refuses every write, Enter in the
// entry row, an edit, a delete, a new log and a restore, each with a box naming "pc2", keeps what
// was typed, and log.txt holds every contact of both. Whichever write meets the loss first shows
// the "Log Lock Lost" box first, once. A lock removed by hand is told at once by the renewal, with
// the entry left as typed. An archive never goes over log.txt itself. A close of the main window
// hands the log over as File > Exit does. A copy that lost its lock leaves the profile alone.
// While it is locked out its main window says so all the time and shows log.txt as the disk holds
// it; it refuses a new log, a restore and the exports before it asks anything, and writes none of the
// folder's settings files.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>

#include "core/CommonFileDialog.h"
#include "core/LockedOut.h"
#include "core/Module2Log.h"
#include "core/ProgramLock.h"
#include "core/Startup.h"
#include "platform/LockFile.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "mainwindow/ArchiveRestore.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "reports/DEEdit.h"
#include "rig/RigControlfrm.h"
#include "spots/PacketSpotfrm.h"
#include "tests/mainwindow/LockFrameFixture.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/OtherCopy.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Overlap.h"
#include "tests/support/TextFit.h"

OTHER_COPY_PROCESS_TEST()

namespace {

using namespace std::chrono_literals;
using ContactEdit::Box;

// A contact line as the out-of-state window logs it at the test clock's 14:30:00 UTC.
QByteArray outLine(const char* call, const char* county)
{
    return QByteArray("\"") + call + "\",\"599\",\"599\",\"\",\"" + county +
           "\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:30:00\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

// A contact line as the other copy logs it.
QByteArray othersLine(const char* call)
{
    return QByteArray("\"") + call +
           "\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
           "04\",\"14:40:00\",\"CW\",\"20\",0,"
           "\"\",\"\",\"\"\r\n";
}

class LockWindowTest : public LockFrameTest {
protected:
    void clickRow(int row)
    {
        QTreeView* v = w->ListView1;
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(row, 1)).center());
    }
    // Runs `act` on the edit dialog once it is shown; a dialog still open after that is closed.
    void onEditDialog(std::function<void(DEEdit&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
            if (d->isVisible())
                d->reject();
        });
    }
};

}   // namespace

TEST_F(LockWindowTest, ACopyWhoseLogWasTakenOverWhileItSleptWritesNothingMore)
{
    // This copy's lease stands still, as on a computer that sleeps.
    holdWithRenewal(std::chrono::hours(1));
    open();
    keys(QStringLiteral("k9abc599mari"));
    key(Qt::Key_Return);
    ASSERT_EQ(readLog(), outLine("K9ABC", "Marion"));

    // On pc2 the operator answers Yes; the watch sees no renewal, the lock is taken over, the log
    // loaded and two contacts logged there.
    OtherCopySetup pc2;
    pc2.host = QStringLiteral("pc2");
    pc2.nativeLocks = false;
    pc2.watchMs = 300;
    pc2.takeOver = true;
    pc2.calls = QStringList{QStringLiteral("W9BB"), QStringLiteral("W9CC")};
    OtherCopy other(dir.path(), pc2);
    ASSERT_TRUE(other.waitUntilHeld()) << other.errors().constData();
    const QByteArray both = outLine("K9ABC", "Marion") + othersLine("W9BB") + othersLine("W9CC");
    ASSERT_EQ(readLog(), both);
    prompts.clear();

    // Enter in the entry row meets the loss: first the lost box naming pc2 (No keeps this copy
    // open), then the failed write's box naming pc2; nothing is counted, the entry stays for pc2.
    keys(QStringLiteral("k9xyz599hami"));
    key(Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
    EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("on the computer \"pc2\"")));
    const QString refusal = ProgramLock::writeRefusal(dir.path());
    ASSERT_TRUE(refusal.contains(QStringLiteral("on the computer \"pc2\""))) << refusal.toStdString();
    const QString failed = Module2::LogWriteFailureText(refusal);
    EXPECT_EQ(prompts.messages()[1], failed);
    prompts.clear();
    EXPECT_EQ(entryTexts(), QStringList({"K9XYZ", "599", "Hamilton", "599"}));
    EXPECT_EQ(readLog(), both);
    // The window says that it is locked out and shows log.txt as pc2 keeps it, never its own memory.
    ASSERT_TRUE(QTest::qWaitFor([this] { return w->lblLockedOut->isVisible(); }, 10000));
    EXPECT_EQ(G.QSOCount, 3);
    EXPECT_EQ(w->lblTotScore->text(), QStringLiteral("6"));
    // Again: the same words, never a silent refusal, and no second lost box.
    key(Qt::Key_Return);
    EXPECT_EQ(prompts.messages(), QStringList({failed}));
    EXPECT_EQ(readLog(), both);

    // A delete answered Yes: refused, the list as it was.
    prompts.clear();
    ASSERT_EQ(w->ListView1->model()->rowCount(), 3);
    clickRow(0);
    ASSERT_TRUE(w->cmdDelete->isVisible());
    prompts.answer(Platform::Answer::Yes);
    w->cmdDelete->click();
    ASSERT_EQ(prompts.messages(), QStringList({QStringLiteral("Are you sure?"), failed}));
    EXPECT_EQ(readLog(), both);

    // An edit made and Done: refused.
    prompts.clear();
    clickRow(0);
    ASSERT_TRUE(w->cmdEdit->isVisible());
    onEditDialog([](DEEdit& d) {
        d.box(Box::RstS)->setText(QStringLiteral("579"));
        d.cmdDone->click();
    });
    w->cmdEdit->click();
    EXPECT_EQ(prompts.messages().filter(failed).size(), 1);
    EXPECT_EQ(readLog(), both);

    // A new log and a restore: refused before they ask anything, naming pc2.
    for (const char* item : {"mnuNew", "mnuRestore"}) {
        prompts.clear();
        w->action(QString::fromLatin1(item))->trigger();
        ASSERT_EQ(prompts.calls().size(), 1) << item;
        EXPECT_EQ(prompts.calls()[0].title, LockedOut::RefusedTitle);
        EXPECT_TRUE(prompts.calls()[0].text.contains(refusal)) << prompts.calls()[0].text.toStdString();
        EXPECT_EQ(readLog(), both);
    }

    // No lost box after the first.
    for (const auto& call : prompts.calls())
        EXPECT_NE(call.title, ProgramLock::LostTitle);
    // pc2's copy ends: log.txt holds every contact of both, and this copy never touched its lock.
    ASSERT_TRUE(other.end());
    EXPECT_EQ(readLog(), both);
    EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromLatin1(ProgramLock::LockFileName))));
}

// Whichever write first meets the loss (Enter in the entry row, an edit, a delete, a new log, a
// restore), the operator reads the cause first: the "Log Lock Lost" box naming the computer whose
// copy holds the lock now, with its offer to end, then that write's own failure box, once each.
// Every later write shows only its failure box. Yes in the lost box ends this copy there.
TEST_F(LockWindowTest, TheWriteThatMeetsTheLossShowsTheLostBoxFirstAndOnce)
{
    enum class Write { Enter, Edit, Delete, NewLog, Restore };
    struct Case {
        const char* name;
        Write write;
        QString failureTitle;
        Platform::Answer lost = Platform::Answer::No;
    };
    const Case cases[] = {
        {"Enter", Write::Enter, QStringLiteral("Unable to write file.")},
        {"an edit", Write::Edit, QStringLiteral("Unable to write file.")},
        {"a delete", Write::Delete, QStringLiteral("Unable to write file.")},
        {"a new log", Write::NewLog, LockedOut::RefusedTitle},
        {"a restore", Write::Restore, LockedOut::RefusedTitle},
        {"Enter, Yes ends", Write::Enter, QStringLiteral("Unable to write file."), Platform::Answer::Yes},
    };
    const QByteArray pc2s = lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2")));
    const QByteArray log = outLine("K9ABC", "Marion");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.reset();
        QFile::remove(lockPath());
        holdWithRenewal(std::chrono::hours(1));
        writeLog(log);
        open();
        programEnds = 0;
        // pc2 takes the log over while this copy is asleep.
        replaceLockFile(lockPath(), pc2s);
        int asked = 0;   // the write's own questions before it writes
        switch (c.write) {
        case Write::Enter:
            prompts.answer(c.lost);
            keys(QStringLiteral("k9xyz599hami"));
            key(Qt::Key_Return);
            break;
        case Write::Edit:
            clickRow(0);
            onEditDialog([](DEEdit& d) {
                d.box(Box::RstS)->setText(QStringLiteral("579"));
                d.cmdDone->click();
            });
            w->cmdEdit->click();
            break;
        case Write::Delete:
            clickRow(0);
            prompts.answer(Platform::Answer::Yes);
            prompts.answer(c.lost);
            w->cmdDelete->click();
            asked = 1;
            break;
        case Write::NewLog:
            // Refused before its question: nothing is asked.
            w->action(QStringLiteral("mnuNew"))->trigger();
            break;
        case Write::Restore:
            // Refused before its note, question and file dialog.
            w->action(QStringLiteral("mnuRestore"))->trigger();
            break;
        }
        const auto& calls = prompts.calls();
        ASSERT_GE(calls.size(), asked + 2);
        if (c.write == Write::NewLog || c.write == Write::Restore) {
            EXPECT_EQ(calls.size(), 2);
        }
        EXPECT_EQ(calls[asked].title, ProgramLock::LostTitle);
        EXPECT_EQ(calls[asked].buttons, Platform::Buttons::YesNoDefaultNo);
        EXPECT_TRUE(calls[asked].text.contains(QStringLiteral("on the computer \"pc2\"")))
            << calls[asked].text.toStdString();
        EXPECT_EQ(programEnds, c.lost == Platform::Answer::Yes ? 1 : 0);
        // Then the write's own failure, naming pc2 too, and nothing more of it.
        EXPECT_EQ(calls[asked + 1].kind, QStringLiteral("message"));
        if (!c.failureTitle.isEmpty()) {
            EXPECT_EQ(calls[asked + 1].title, c.failureTitle);
        }
        EXPECT_TRUE(calls[asked + 1].text.contains(QStringLiteral("on the computer \"pc2\"")))
            << calls[asked + 1].text.toStdString();
        int lostBoxes = 0;
        for (const auto& call : calls)
            lostBoxes += call.title == ProgramLock::LostTitle ? 1 : 0;
        EXPECT_EQ(lostBoxes, 1);
        EXPECT_EQ(readLog(), log);
        EXPECT_EQ(fileBytes(lockPath()), pc2s);
        if (c.lost == Platform::Answer::Yes)
            continue;   // the program has ended

        // A later write: its failure box alone.
        prompts.clear();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->txtCall->setFocus();
        keys(QStringLiteral("w9new599hami"));
        key(Qt::Key_Return);
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_NE(prompts.calls()[0].title, ProgramLock::LostTitle);
        EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("on the computer \"pc2\"")));
        EXPECT_EQ(readLog(), log);
    }
}

// A close hands the log over as File > Exit does. The first copy, a process of its own on "pc1"
// reaching the folder through a share that carries no native locks, runs the program's main window
// on the log; its operator closes the window (or its event loop ends otherwise). The process ends
// with status 0 and leaves no lock behind, so the copy then started on "pc2" (this process) opens
// the log with no question and no watch, and finds pc1's contact there.
TEST_F(LockWindowTest, AnEndOfTheRunHandsTheLogOverWithNoQuestion)
{
    ProgramLock::release();
    int n = 0;
    for (const bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "the main window closed" : "the event loop quit");
        const QString shared = dir.filePath(QStringLiteral("shared%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(shared));
        const QString sharedLock = shared + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        OtherCopySetup pc1;
        pc1.host = QStringLiteral("pc1");
        pc1.nativeLocks = false;
        pc1.mainWindow = true;
        pc1.calls = QStringList{QStringLiteral("W9AA")};
        OtherCopy first(shared, pc1);
        ASSERT_TRUE(first.waitUntilHeld()) << first.errors().constData();
        ASSERT_TRUE(fileBytes(sharedLock).contains("\npc1\n"));
        if (!closed)
            first.say("quit");
        ASSERT_TRUE(first.end()) << first.errors().constData();
        EXPECT_EQ(first.exitCode(), 0) << first.errors().constData();
        EXPECT_FALSE(QFile::exists(sharedLock)) << fileBytes(sharedLock).constData();

        Platform::setThisComputerForTests(otherComputer(QStringLiteral("pc2")), false);
        prompts.clear();
        EXPECT_TRUE(Startup::lockProgramFolder(shared));
        EXPECT_TRUE(prompts.calls().isEmpty());
        EXPECT_TRUE(fileBytes(sharedLock).contains("\npc2\n"));
        EXPECT_TRUE(fileBytes(shared + QStringLiteral("/log.txt")).startsWith("\"W9AA\""));
        ProgramLock::release();
        Platform::setThisComputerForTests(std::nullopt);
    }
}

TEST_F(LockWindowTest, ALockRemovedByHandIsToldAtOnceAndTheTypedEntryStays)
{
    holdWithRenewal(30ms);
    open();
    keys(QStringLiteral("k9xyz599hami"));
    ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromLatin1(ProgramLock::LockFileName))));
    // The renewal finds it, and the window's thread shows the box while the operator waits.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.calls().isEmpty(); }, 10000));
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
    EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("its lock file vqplog.lock was removed")));
    EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("Take the log back now?")));
    EXPECT_EQ(entryTexts(), QStringList({"K9XYZ", "599", "Hamilton", "599"}));

    // No: the window stays, and Enter is refused in the same words.
    prompts.clear();
    key(Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("its lock file vqplog.lock was removed")));
    EXPECT_EQ(entryTexts(), QStringList({"K9XYZ", "599", "Hamilton", "599"}));
    EXPECT_EQ(G.QSOCount, 0);
    EXPECT_FALSE(QFile::exists(logPath()));
}

// An archive saved over log.txt itself would rewrite the working log from here, past its lock:
// it is refused as the exports refuse it, and log.txt stays the very file it was.
TEST_F(LockWindowTest, AnArchiveIsNeverSavedOverLogTxt)
{
    writeLog(outLine("K9ABC", "Marion"));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &before), 0);
    CommonFileDialog dialog;
    prompts.answerFile(dir.filePath(QStringLiteral("LOG.TXT")));
    ArchiveRestore::mnuArchive_Click(dialog);
    const auto boxes = prompts.callsOf(QStringLiteral("message"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Error Archiving Log"));
    EXPECT_EQ(boxes[1].text, Module2::WorkingLogRefusal());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(readLog(), outLine("K9ABC", "Marion"));
}

// A copy that has lost its lock leaves the whole folder to the copy holding it now: a band chosen
// in it would otherwise rewrite the profile the other copy keeps, and the next start there would
// open on this copy's band. The first write that asks meets the loss and shows the lost box once.
TEST_F(LockWindowTest, ACopyThatLostItsLockLeavesTheProfileToTheCopyHoldingIt)
{
    holdWithRenewal(std::chrono::hours(1));
    open();
    const QString profile = dir.filePath(QStringLiteral("QSOpref.txt"));
    w->action(QStringLiteral("mnuBand40Ch"))->trigger();
    const QByteArray mine = fileBytes(profile);
    ASSERT_TRUE(mine.contains("\"40\"")) << mine.constData();

    replaceLockFile(lockPath(), lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
    const QByteArray theirs = QByteArray(mine).replace("\"40\"", "\"15\"");
    writeFile(profile, theirs);
    w->action(QStringLiteral("mnuBand20Ch"))->trigger();
    w->action(QStringLiteral("mnuBand80Ch"))->trigger();
    EXPECT_EQ(fileBytes(profile), theirs);
    ASSERT_EQ(prompts.calls().size(), 1);
    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
    EXPECT_TRUE(prompts.calls()[0].text.contains(QStringLiteral("on the computer \"pc2\"")));
}

namespace {

// Every file under the test's folder (the program folder, and the data folder with BACKUP inside
// it) with its bytes, the lock file left out.
QMap<QString, QByteArray> folderFiles(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileName() != QString::fromLatin1(ProgramLock::LockFileName))
            files.insert(path, fileBytes(path));
    }
    return files;
}

class LockedOutWindowTest : public LockWindowTest {
protected:
    void TearDown() override
    {
        frame.reset();
        CWFrm::unload();
        PhoneFrm::unload();
        PacketSpotfrm::unload();
        RigControlfrm::unload();
        LockWindowTest::TearDown();
    }
    template<class W>
    void openFrame()
    {
        frame = shown<W>();
        G.LoggedOnFlag = 1;
        prompts.clear();
    }
    // pc2 takes the log over while this copy sleeps, and logs `calls` there.
    void takenOverByPc2(std::initializer_list<const char*> calls = {})
    {
        replaceLockFile(lockPath(), lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
        QFile log(logPath());
        ASSERT_TRUE(log.open(QIODevice::Append));
        for (const char* call : calls)
            log.write(othersLine(call));
    }
    bool waitForSign() const
    {
        return QTest::qWaitFor([this] { return frame->lblLockedOut->isVisible(); }, 10000);
    }
    // The contacts the contact list shows, by call.
    QStringList listedCalls() const
    {
        QStringList calls;
        QAbstractItemModel* m = frame->ListView1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            calls << m->index(r, 1).data().toString();
        return calls;
    }

    std::unique_ptr<MainFrame> frame;
};

}   // namespace

// A copy that lost its lock says so on its main window from the moment it knows, in both windows
// and in post-contest mode, in the possible duplicates' row (which goes while nothing is logged),
// and its list and score are log.txt as the disk holds it: the contacts the other copy logged
// too, read again at a band change, the sign naming when. Held again, the sign goes and the log is
// read again.
TEST_F(LockedOutWindowTest, TheMainWindowSaysItIsLockedOutAndShowsLogTxtAsOnTheDisk)
{
    struct Case {
        const char* name;
        bool inState;
        bool postContest;
        int percent = 100;   // the form size
    };
    const Case cases[] = {
        {"out-of-state", false, false},
        {"out-of-state, post-contest", false, true},
        {"in-state", true, false},
        {"in-state, post-contest", true, true},
        {"out-of-state at 80 %", false, false, 80},
        {"in-state, post-contest, at 80 %", true, true, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.reset();
        G.FormSizePercent = uint8_t(c.percent);
        QFile::remove(lockPath());
        holdWithRenewal(30ms);
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 30, 0), Qt::UTC), -4 * 3600);
        writeLog(outLine("K9ABC", "Marion"));
        if (c.inState)
            openFrame<Infrm>();
        else
            openFrame<Outfrm>();
        if (c.postContest)
            frame->action(QStringLiteral("mnuPostContest"))->trigger();
        EXPECT_FALSE(frame->lblLockedOut->isVisible());
        EXPECT_TRUE(frame->lblDupe->isVisible());
        ASSERT_EQ(listedCalls(), QStringList{"K9ABC"});

        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 41, 7), Qt::UTC), -4 * 3600);
        takenOverByPc2({"W9BB"});
        // The renewal finds the loss by itself: the lost box, then the sign.
        ASSERT_TRUE(waitForSign());
        EXPECT_EQ(prompts.calls().size(), 1);
        EXPECT_EQ(prompts.calls().value(0).title, ProgramLock::LostTitle);
        EXPECT_EQ(frame->lblLockedOut->text(), LockedOut::signText(QStringLiteral("14:41:07")));
        for (QWidget* dupes : {static_cast<QWidget*>(frame->lblPossDup), static_cast<QWidget*>(frame->cmdDup),
                               static_cast<QWidget*>(frame->lblDupe)})
            EXPECT_FALSE(dupes->isVisible()) << dupes->objectName().toStdString();
        for (const TextFit::Finding& f : TextFit::check(frame->lblLockedOut))
            ADD_FAILURE() << f.describe().toStdString();
        EXPECT_EQ(Overlap::faults(frame->clientArea()), QStringList());
        EXPECT_EQ(listedCalls(), QStringList({"W9BB", "K9ABC"}));
        EXPECT_EQ(G.QSOCount, 2);
        EXPECT_EQ(frame->lblTotScore->text(), QStringLiteral("4"));

        // pc2 logs on; a band change here reads log.txt again, as the sign says.
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 52, 30), Qt::UTC), -4 * 3600);
        takenOverByPc2({"W9CC"});
        frame->action(QStringLiteral("mnuBand40Ch"))->trigger();
        EXPECT_EQ(frame->lblLockedOut->text(), LockedOut::signText(QStringLiteral("14:52:30")));
        EXPECT_EQ(G.QSOCount, 3);
        EXPECT_TRUE(frame->lblLockedOut->isVisible());

        // This copy holds the log again (the log taken back): the sign goes, the row comes back.
        ProgramLock::release();
        QFile::remove(lockPath());
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
        frame->lockStateChanged();
        EXPECT_FALSE(frame->lblLockedOut->isVisible());
        EXPECT_TRUE(frame->lblDupe->isVisible());
        EXPECT_EQ(G.QSOCount, 3);
        EXPECT_EQ(listedCalls(), QStringList({"W9CC", "W9BB", "K9ABC"}));
    }
}

// File > New and Restore would replace the log the other copy keeps, and the exports would be made
// from this copy's memory of it: each is refused with a box that names the copy holding the log,
// before any question, file dialog or backup. Whichever first meets the loss shows the lost box
// first; the folder's files stay as they were.
TEST_F(LockedOutWindowTest, NewRestoreAndTheExportsAreRefusedBeforeTheyAskAnything)
{
    struct Case {
        const char* item;
        const char* named;   // how the box names the command
    };
    const Case cases[] = {
        {"mnuNew", "File > New"},
        {"mnuRestore", "Restore from Archive or Backup"},
        {"mnuWriteSumm", "Write Submission File (the Cabrillo file)"},
        {"mnuexportADIF", "Export ADIF File"},
        {"mnuDovrelImport", "Export for Dovrel Import"},
    };
    writeFile(G.DataFolder + QStringLiteral("/BACKUP/one.log"), outLine("OLD1", "Marion"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        frame.reset();
        QFile::remove(lockPath());
        holdWithRenewal(std::chrono::hours(1));
        writeLog(outLine("K9ABC", "Marion"));
        openFrame<Outfrm>();
        takenOverByPc2({"W9BB"});
        const QMap<QString, QByteArray> before = folderFiles(dir.path());
        // A window the command opens is closed and counted.
        int windowsOpened = 0;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&windowsOpened] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ++windowsOpened;
                m->close();
            }
        });
        closer.start(50);
        for (int round = 0; round < 2; ++round) {
            prompts.clear();
            frame->action(QString::fromLatin1(c.item))->trigger();
            const auto& calls = prompts.calls();
            // The first meets the loss: the lost box first.
            const int first = round == 0 ? 1 : 0;
            ASSERT_EQ(calls.size(), first + 1);
            if (round == 0) {
                EXPECT_EQ(calls[0].title, ProgramLock::LostTitle);
            }
            EXPECT_EQ(calls[first].kind, QStringLiteral("message"));
            EXPECT_EQ(calls[first].title, LockedOut::RefusedTitle);
            EXPECT_TRUE(calls[first].text.startsWith(QString::fromLatin1(c.named) + QStringLiteral(" is not done")))
                << calls[first].text.toStdString();
            EXPECT_TRUE(calls[first].text.contains(QStringLiteral("on the computer \"pc2\"")))
                << calls[first].text.toStdString();
        }
        EXPECT_EQ(windowsOpened, 0);
        EXPECT_EQ(folderFiles(dir.path()), before);
    }
}

// The folder's settings files belong to the copy that keeps the log: a setting changed and Done in
// its window writes its file while this copy holds the lock, and leaves it byte for byte as it is
// once this copy has lost it.
TEST_F(LockedOutWindowTest, ACopyLockedOutWritesNoneOfTheFoldersSettingsFiles)
{
    struct Case {
        const char* file;
        std::function<QWidget*()> window;
        // Changes the setting to its `n`th value in the window and presses Done.
        std::function<void(int n)> change;
    };
    auto typeInto = [](QWidget* window, QLineEdit* box, const QString& text) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    };
    const Case cases[] = {
        {"CW.txt", [] { return &CWFrm::instance(); },
         [&](int n) {
             CWFrm& cw = CWFrm::instance();
             typeInto(&cw, cw.Text[1], QStringLiteral("CQ TEST %1").arg(n));
             QTest::mouseClick(cw.Command1, Qt::LeftButton);
         }},
        {"wave2.txt", [] { return &PhoneFrm::instance(); },
         [&](int n) {
             PhoneFrm& ph = PhoneFrm::instance();
             typeInto(&ph, ph.txtPHLoop, QString::number(n + 2));
             QTest::mouseClick(ph.Command1, Qt::LeftButton);
         }},
        {"RigCntrl.txt", [] { return &RigControlfrm::instance(); },
         [&](int) {
             RigControlfrm& rig = RigControlfrm::instance();
             QTest::mouseClick(rig.chkFrequency, Qt::LeftButton);
             QTest::mouseClick(rig.cmdDone, Qt::LeftButton);
         }},
        {"PackSpot.txt", [] { return &PacketSpotfrm::instance(); },
         [&](int) {
             PacketSpotfrm& spots = PacketSpotfrm::instance();
             QTest::mouseClick(spots.chkDX, Qt::LeftButton);
             QTest::mouseClick(spots.cmdDone, Qt::LeftButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        frame.reset();
        QFile::remove(lockPath());
        holdWithRenewal(std::chrono::hours(1));
        openFrame<Outfrm>();
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        QWidget* window = c.window();
        window->show();

        // Held: Done writes the file.
        c.change(1);
        const QByteArray written = fileBytes(path);
        ASSERT_FALSE(written.isEmpty());

        // Lost: the setting changed again, Done leaves the file as the copy holding the log has it.
        takenOverByPc2();
        prompts.clear();
        window->show();
        c.change(2);
        EXPECT_EQ(fileBytes(path).toStdString(), written.toStdString());
        for (const auto& call : prompts.calls())
            EXPECT_EQ(call.title, ProgramLock::LostTitle);
    }
}

namespace {

// Prompts whose "Log Lock Lost" box is a window of its own, modal as the operator meets it: its
// event loop runs what was queued meanwhile. It closes once the main window shows the sign (or
// after 10 s), then answers as the scripted prompts do.
// Unless `modal`: its events run with no modal window up (as any wait for the operator that is no
// modal box runs them), so only the write itself can say that the log in memory is in use.
class ModalLostBox : public Platform::ScriptedPrompts {
public:
    explicit ModalLostBox(std::function<bool()> signShown, bool modal = true)
        : signShown_(std::move(signShown)), modal_(modal)
    {
    }
    Platform::Answer messageBox(const QString& text, const QString& title, Platform::Buttons buttons,
                                Platform::Icon icon) override
    {
        if (title == ProgramLock::LostTitle && !modal_) {
            // The sign shows in the same turn that would read the log if nothing held it.
            signWhileUp = QTest::qWaitFor(signShown_, 10000);
        } else if (title == ProgramLock::LostTitle) {
            QDialog box;
            box.setWindowTitle(title);
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, &box, [&] {
                if (signShown_())
                    box.accept();
            });
            look.start(10);
            QTimer::singleShot(10000, &box, &QDialog::reject);
            box.exec();
            signWhileUp = signShown_();
        }
        return ScriptedPrompts::messageBox(text, title, buttons, icon);
    }
    bool signWhileUp = false;

private:
    std::function<bool()> signShown_;
    bool modal_ = true;
};

}   // namespace

// The lost box is a window whose event loop runs while the operator reads it: the sign shows at
// once, behind it. A loss that a contact's Enter finds is told in that box while the contact is being
// stored: the log is read again only once the store has failed and put memory back, so the list
// and score end as log.txt holds them, never one short. A loss the renewal finds is read likewise.
TEST_F(LockedOutWindowTest, TheLogIsReadAgainAfterTheWriteThatFoundTheLossHasEnded)
{
    const std::pair<bool, bool> rows[] = {{true, true}, {true, false}, {false, true}};
    for (const auto& [byEnter, modalBox] : rows) {
        SCOPED_TRACE(byEnter ? "found by Enter" : "found by the renewal");
        SCOPED_TRACE(modalBox ? "a modal box" : "events run with no modal window up");
        frame.reset();
        QFile::remove(lockPath());
        holdWithRenewal(byEnter ? std::chrono::milliseconds(std::chrono::hours(1)) : 30ms);
        writeLog(outLine("K9ABC", "Marion"));
        openFrame<Outfrm>();
        ModalLostBox modal([this] { return frame->lblLockedOut->isVisible(); }, modalBox);
        Platform::setPrompts(&modal);
        if (byEnter)
            keys(QStringLiteral("k9xyz599hami"));
        takenOverByPc2({"W9BB"});
        if (byEnter)
            key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&modal] { return !modal.calls().isEmpty(); }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([] { return G.QSOCount == 2; }, 10000)) << G.QSOCount;
        Platform::setPrompts(&prompts);
        EXPECT_TRUE(modal.signWhileUp);
        ASSERT_EQ(modal.messages().size(), byEnter ? 2 : 1);
        EXPECT_EQ(modal.calls()[0].title, ProgramLock::LostTitle);
        EXPECT_EQ(listedCalls(), QStringList({"W9BB", "K9ABC"}));
        EXPECT_EQ(frame->lblTotScore->text(), QStringLiteral("4"));
        EXPECT_EQ(readLog(), outLine("K9ABC", "Marion") + othersLine("W9BB"));
    }
}
