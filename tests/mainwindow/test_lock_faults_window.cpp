// The lock through faults that pass, as the operator of a main window meets them. The "Log Lock
// Lost" box comes up unasked while a contact is typed: Enter and Esc (pressed on the real box, as
// the operator's next key lands on it) keep the copy open and the typed contact in the entry; the
// choice to take the log back or to end is deliberate. The program folder out of reach while a
// contact is typed: Enter is refused saying the folder cannot be reached, the entry stays, and once
// the folder is back the next Enter stores it, with no box about the lock.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "core/ProgramLock.h"
#include "mainwindow/Outfrm.h"
#include "platform/Exit.h"
#include "platform/LockFile.h"
#include "tests/mainwindow/LockFrameFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OtherCopy.h"

namespace {

using namespace std::chrono_literals;

class LockFaultsWindowTest : public LockFrameTest {
protected:
    void TearDown() override
    {
        // A test may show the real boxes; the scripted ones answer again for the next test.
        Platform::setPrompts(&prompts);
        LockFrameTest::TearDown();
    }
};

}   // namespace

// The box that comes up unasked takes no key meant for the entry as its answer: its default keeps
// the copy. Whether the log can be taken back (the lock removed) or not (another computer's now),
// Enter and Esc on the real box, and letters of the contact typed on, leave this copy open with what
// was typed.
TEST_F(LockFaultsWindowTest, TheLostBoxThatComesUpUnaskedKeepsTheCopyAndTheTypedContactOnEnterAndEsc)
{
    enum class Loss { Removed, AnotherComputers };
    const std::pair<Loss, const char*> losses[] = {{Loss::Removed, "the lock removed (the log can be taken back)"},
                                                   {Loss::AnotherComputers, "the lock another computer's now"}};
    // The keys that land on the box: letters of the contact first (Y and N are no answers: the box
    // has no letter shortcuts), then Enter or Esc.
    const std::pair<std::vector<Qt::Key>, const char*> answers[] = {
        {{Qt::Key_Return}, "Enter"},
        {{Qt::Key_Escape}, "Esc"},
        {{Qt::Key_Y, Qt::Key_Return}, "y, Enter"},
        {{Qt::Key_N, Qt::Key_Y, Qt::Key_Escape}, "n, y, Esc"}};
    int ends = 0;
    Platform::setEndProgramHook([&ends] { ++ends; });
    for (const auto& [loss, lossName] : losses) {
        for (const auto& [answer, answerName] : answers) {
            SCOPED_TRACE(std::string(lossName) + ", " + answerName);
            ends = 0;
            holdWithRenewal(30ms);
            open();
            // The real boxes, as the operator sees them.
            Platform::setPrompts(nullptr);
            keys(QStringLiteral("k9xyz599hami"));
            const QStringList typed = entryTexts();
            ASSERT_EQ(typed, QStringList({"K9XYZ", "599", "Hamilton", "599"}));
            QString title, text;
            bool pressed = false;
            bool letterAnswered = false;
            // The operator's next key lands on the box once it is up.
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || pressed)
                    return;
                pressed = true;
                title = box->windowTitle();
                text = box->text();
                for (size_t i = 0; i + 1 < answer.size(); ++i) {
                    QTest::keyClick(box, answer[i]);
                    // A letter neither clicks a button (a click shows it down at once) nor closes it.
                    for (QAbstractButton* b : box->buttons())
                        letterAnswered = letterAnswered || b->isDown();
                    letterAnswered = letterAnswered || !box->isVisible();
                }
                QTest::keyClick(box, answer.back());
            });
            look.start(10);
            if (loss == Loss::Removed)
                ASSERT_TRUE(QFile::remove(lockPath()));
            else
                replaceLockFile(lockPath(), lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
            ASSERT_TRUE(QTest::qWaitFor([&] { return pressed && !QApplication::activeModalWidget(); }, 10000));
            look.stop();
            EXPECT_FALSE(letterAnswered);
            EXPECT_EQ(title, ProgramLock::LostTitle);
            EXPECT_TRUE(text.contains(loss == Loss::Removed ? QStringLiteral("Take the log back now?")
                                                            : QStringLiteral("End this copy now?")))
                << text.toStdString();
            EXPECT_EQ(ends, 0);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(entryTexts(), typed);
            EXPECT_TRUE(ProgramLock::lost());
            Platform::setPrompts(&prompts);
            w.reset();
            ProgramLock::release();
            QFile::remove(lockPath());
        }
    }
    Platform::setEndProgramHook({});
}

// The program folder out of reach while a contact is typed (a share reconnecting at wake): Enter is
// refused saying so, with nothing lost, and the contact stays in the entry; once the folder is back,
// the lock still this copy's, the next Enter stores it, and no box about the lock ever shows.
TEST_F(LockFaultsWindowTest, AFolderOutOfReachRefusesTheContactKeepsItTypedAndStoresItOnceBack)
{
    holdWithRenewal(30ms);
    open();
    keys(QStringLiteral("k9xyz599hami"));
    const QStringList typed = entryTexts();
    const QString away = dir.path() + QStringLiteral(".away");
    ASSERT_TRUE(QDir().rename(dir.path(), away));
    key(Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].contains(QStringLiteral("cannot be reached")))
        << prompts.messages()[0].toStdString();
    EXPECT_FALSE(prompts.messages()[0].contains(QStringLiteral("no longer holds")));
    EXPECT_EQ(entryTexts(), typed);
    EXPECT_EQ(G.QSOCount, 0);
    EXPECT_FALSE(ProgramLock::lost());

    ASSERT_TRUE(QDir().rename(away, dir.path()));
    // Back: the renewal proves the lock this copy's and renews it.
    const QByteArray asLeft = fileBytes(lockPath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(lockPath()) != asLeft; }, 10000));
    QApplication::processEvents();
    prompts.clear();
    w->txtCall->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == w->txtCall; }, 5000));
    key(Qt::Key_Return);
    EXPECT_TRUE(prompts.calls().isEmpty()) << (prompts.calls().isEmpty() ? "" : prompts.calls()[0].text.toStdString());
    EXPECT_EQ(G.QSOCount, 1);
    EXPECT_TRUE(fileBytes(logPath()).contains("K9XYZ"));
    EXPECT_FALSE(ProgramLock::lost());
}

// The program folder out of reach with an empty folder in its place (a mount point whose share or
// stick is not mounted again yet): a band or mode changed then writes no setting into it (which
// would make the stand-in look like the folder with its lock removed), no box about the lock shows,
// and once the folder is back the lock is this copy's and the next contact is stored.
TEST_F(LockFaultsWindowTest, ASettingChangedWhileTheFolderIsOutOfReachIsWrittenNowhere)
{
    const std::pair<const char*, QLabel* Outfrm::*> ways[] = {{"the band label", &Outfrm::Label24},
                                                              {"the mode label", &Outfrm::Label30}};
    for (const auto& [wayName, label] : ways) {
        SCOPED_TRACE(wayName);
        holdWithRenewal(30ms);
        open();
        const QString bandBefore = G.CurrentBand, modeBefore = G.CurrentMode;
        const QString away = dir.path() + QStringLiteral(".away");
        ASSERT_TRUE(QDir().rename(dir.path(), away));
        ASSERT_TRUE(QDir().mkdir(dir.path()));
        const QByteArray asLeft = fileBytes(away + QStringLiteral("/vqplog.lock"));
        LogCapture log;
        QTest::mouseClick(w.get()->*label, Qt::LeftButton);
        ASSERT_TRUE(G.CurrentBand != bandBefore || G.CurrentMode != modeBefore);
        EXPECT_TRUE(log.warnings("vqplog.core").join(' ').contains(QLatin1String("not written")))
            << "the setting's write was not refused";
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
            << QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(' ').toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(prompts.calls().isEmpty()) << (prompts.calls().isEmpty() ? "" : prompts.calls()[0].text.toStdString());
        EXPECT_FALSE(ProgramLock::lost());

        ASSERT_TRUE(QDir().rmdir(dir.path()));
        ASSERT_TRUE(QDir().rename(away, dir.path()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(lockPath()) != asLeft; }, 10000));
        QApplication::processEvents();
        EXPECT_TRUE(prompts.calls().isEmpty());
        w->txtCall->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == w->txtCall; }, 5000));
        keys(QStringLiteral("k9xyz599hami"));
        key(Qt::Key_Return);
        EXPECT_TRUE(prompts.calls().isEmpty()) << (prompts.calls().isEmpty() ? "" : prompts.calls()[0].text.toStdString());
        EXPECT_TRUE(fileBytes(logPath()).contains("K9XYZ"));
        EXPECT_FALSE(ProgramLock::lost());
        w.reset();
        ProgramLock::release();
        QFile::remove(logPath());
    }
}

// A band or mode chosen while the program folder is out of reach (gone, or an empty folder in its
// place) reads no log.txt there: the list, the score and the next record number stay those of the
// log this copy keeps, and once the folder is back the next contact is stored after them, the log
// on disk whole. (An absent log.txt read as the log showed an empty list and a score of nothing,
// kept after the folder came back, and numbered the next contact 1.)
TEST_F(LockFaultsWindowTest, ABandOrModeChosenWhileTheFolderIsOutOfReachKeepsTheLogShown)
{
    const std::pair<const char*, QLabel* Outfrm::*> ways[] = {{"the band label", &Outfrm::Label24},
                                                              {"the mode label", &Outfrm::Label30}};
    for (const bool standIn : {false, true}) {
        for (const auto& [wayName, label] : ways) {
            SCOPED_TRACE(std::string(wayName) + (standIn ? ", an empty folder in its place" : ", the folder gone"));
            QByteArray logged;
            for (const char* call : {"K9AAA", "W9BBB", "N9CCC", "K9DDD"})
                logged += QByteArray("\"") + call +
                          "\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:30:00\","
                          "\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
            writeLog(logged);
            holdWithRenewal(30ms);
            open();
            ASSERT_EQ(G.QSOCount, 4);
            const QString score = w->lblTotScore->text();
            const int rows = w->ListView1->model()->rowCount();
            ASSERT_GT(rows, 0);

            const QString away = dir.path() + QStringLiteral(".away");
            ASSERT_TRUE(QDir().rename(dir.path(), away));
            if (standIn) {
                ASSERT_TRUE(QDir().mkdir(dir.path()));
            }
            const QString bandBefore = G.CurrentBand, modeBefore = G.CurrentMode;
            QTest::mouseClick(w.get()->*label, Qt::LeftButton);
            ASSERT_TRUE(G.CurrentBand != bandBefore || G.CurrentMode != modeBefore);
            EXPECT_EQ(G.QSOCount, 4);
            EXPECT_EQ(w->lblTotScore->text(), score);
            EXPECT_EQ(w->ListView1->model()->rowCount(), rows);

            if (standIn) {
                ASSERT_TRUE(QDir().rmdir(dir.path()));
            }
            ASSERT_TRUE(QDir().rename(away, dir.path()));
            // Back: the next renewal proves the lock this copy's.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ProgramLock::folderWritable(); }, 10000));
            w->txtCall->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == w->txtCall; }, 5000));
            keys(QStringLiteral("k9xyz599hami"));
            key(Qt::Key_Return);
            EXPECT_TRUE(prompts.calls().isEmpty())
                << (prompts.calls().isEmpty() ? "" : prompts.calls()[0].text.toStdString());
            EXPECT_EQ(G.QSOCount, 5);
            const QByteArray now = fileBytes(logPath());
            EXPECT_TRUE(now.startsWith(logged)) << now.toStdString();
            EXPECT_EQ(now.count("\r\n"), 5);
            EXPECT_EQ(G.ContactArrays.ContactCall[5], QStringLiteral("K9XYZ"));
            w.reset();
            ProgramLock::release();
            QFile::remove(logPath());
        }
    }
}
