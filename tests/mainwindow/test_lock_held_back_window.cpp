// No setting the operator changes is lost because the program folder was away or the lock was lost
// for a while. A setting changed then (a band or mode by the menu's keys or a click on its label,
// which writes QSOpref.txt; Done in the CW, phone or rig window, which writes its file) is
// not written then, and is written, as this copy's normal write makes it, once this copy holds its
// lock again: the folder back, or the log taken back. A lock another copy holds and never gives back
// is never written through. And the offer to take the log back comes after the box of the refusal
// that made it has been answered, so no box left on the screen says what is no longer true.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "core/LockedOut.h"
#include "core/Module2Prefs.h"
#include "core/ProgramLock.h"
#include "keying/CWFrm.h"
#include "keying/PhoneFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "platform/LockFile.h"
#include "rig/RigControlfrm.h"
#include "tests/mainwindow/LockFrameFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OtherCopy.h"

namespace {

using namespace std::chrono_literals;

class HeldBackTest : public LockFrameTest {
protected:
    void TearDown() override
    {
        Platform::setPrompts(&prompts);
        frame.reset();
        CWFrm::unload();
        PhoneFrm::unload();
        RigControlfrm::unload();
        LockFrameTest::TearDown();
    }
    void openFrame(bool inState)
    {
        frame.reset();
        if (inState)
            frame = shown<Infrm>();
        else
            frame = shown<Outfrm>();
        G.LoggedOnFlag = 1;
        prompts.clear();
    }
    // The keyboard back in the main window (after a settings window, or a menu).
    void backToFrame()
    {
        if (QApplication::activeWindow() == frame.get())
            return;
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
public:
    static void typeInto(QWidget* window, QLineEdit* box, const QString& text)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void typeKeys(const QString& text) { keys(text); }
    static void pressKey(Qt::Key k) { key(k); }

protected:
    std::unique_ptr<MainFrame> frame;
};

// A way the operator changes a setting, and the settings file it writes.
struct Way {
    const char* name;
    const char* file;
    // Changes the setting to its `n`th value, through the real controls.
    std::function<void(HeldBackTest&, MainFrame&, int n)> change;
    // This copy's normal write of the file from its settings as they are now.
    std::function<void(MainFrame&)> writeNow;
};

void writeProfile(MainFrame&) { ASSERT_TRUE(Module2::WriteQSOpref()); }

const std::vector<Way>& ways()
{
    static const std::vector<Way> all = {
        {"the band by the Band menu's keys", "QSOpref.txt",
         [](HeldBackTest&, MainFrame& w, int n) {
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             const QString before = G.CurrentBand;
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
             QWidget* popup = QApplication::activePopupWidget();
             ASSERT_NE(popup, nullptr);
             for (int i = 0; i < 1 + n % 3; ++i)
                 QTest::keyClick(popup, Qt::Key_Down);
             QTest::keyClick(popup, Qt::Key_Return);
             ASSERT_NE(G.CurrentBand, before);
         },
         writeProfile},
        {"the mode by the Mode menu's keys", "QSOpref.txt",
         [](HeldBackTest&, MainFrame& w, int) {
             w.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
             const bool toPhone = G.CurrentMode == QLatin1String("CW");
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
             QWidget* popup = QApplication::activePopupWidget();
             ASSERT_NE(popup, nullptr);
             QTest::keyClick(popup, toPhone ? Qt::Key_P : Qt::Key_C);
             ASSERT_EQ(G.CurrentMode, toPhone ? QStringLiteral("PH") : QStringLiteral("CW"));
         },
         writeProfile},
        {"the band by a click on its label", "QSOpref.txt",
         [](HeldBackTest&, MainFrame& w, int) {
             const QString before = G.CurrentBand;
             QTest::mouseClick(w.Label24, Qt::LeftButton);
             ASSERT_NE(G.CurrentBand, before);
         },
         writeProfile},
        {"the mode by a click on its label", "QSOpref.txt",
         [](HeldBackTest&, MainFrame& w, int) {
             const QString before = G.CurrentMode;
             QTest::mouseClick(w.Label30, Qt::LeftButton);
             ASSERT_NE(G.CurrentMode, before);
         },
         writeProfile},
        {"a CW message and Done", "CW.txt",
         [](HeldBackTest& t, MainFrame&, int n) {
             CWFrm& cw = CWFrm::instance();
             t.typeInto(&cw, cw.Text[1], QStringLiteral("CQ TEST %1").arg(n));
             QTest::mouseClick(cw.Command1, Qt::LeftButton);
         },
         [](MainFrame&) {
             CWFrm& cw = CWFrm::instance();
             cw.show();
             QTest::mouseClick(cw.Command1, Qt::LeftButton);
         }},
        {"the phone repeat and Done", "wave2.txt",
         [](HeldBackTest& t, MainFrame&, int n) {
             PhoneFrm& ph = PhoneFrm::instance();
             t.typeInto(&ph, ph.txtPHLoop, QString::number(n + 2));
             QTest::mouseClick(ph.Command1, Qt::LeftButton);
         },
         [](MainFrame&) {
             PhoneFrm& ph = PhoneFrm::instance();
             ph.show();
             QTest::mouseClick(ph.Command1, Qt::LeftButton);
         }},
        {"the rig's frequency box and Done", "RigCntrl.txt",
         [](HeldBackTest&, MainFrame&, int) {
             RigControlfrm& rig = RigControlfrm::instance();
             rig.show();
             QTest::mouseClick(rig.chkFrequency, Qt::LeftButton);
             QTest::mouseClick(rig.cmdDone, Qt::LeftButton);
         },
         [](MainFrame&) {
             RigControlfrm& rig = RigControlfrm::instance();
             rig.show();
             QTest::mouseClick(rig.cmdDone, Qt::LeftButton);
         }},
    };
    return all;
}

// The moments: the folder out of reach (an empty folder standing in its place) and back; the lock
// removed by hand, the loss found by the setting's write, and the log taken back at the offer; the
// lock another computer's, never back; the folder out of reach and back with the lock another
// computer's meanwhile.
enum class Moment { FolderAwayAndBack, LockLostAndTakenBack, LockLostForGood, FolderBackTakenOver };

}   // namespace

TEST_F(HeldBackTest, ASettingChangedWhileTheLockCannotBeProvedIsWrittenOnceItIsHeldAgain)
{
    const std::pair<Moment, const char*> moments[] = {
        {Moment::FolderAwayAndBack, "the folder out of reach, then back"},
        {Moment::LockLostAndTakenBack, "the lock removed, then the log taken back"},
        {Moment::LockLostForGood, "the lock another computer's for good"},
        {Moment::FolderBackTakenOver, "the folder back with the lock another computer's"}};
    for (const auto& [moment, momentName] : moments) {
        for (const bool inState : {false, true}) {
            for (const Way& wy : ways()) {
                SCOPED_TRACE(std::string(momentName) + ", " + (inState ? "Infrm" : "Outfrm") + ", " + wy.name);
                QFile::remove(lockPath());
                const bool folderAway = moment == Moment::FolderAwayAndBack || moment == Moment::FolderBackTakenOver;
                const bool lostForGood = moment == Moment::LockLostForGood || moment == Moment::FolderBackTakenOver;
                holdWithRenewal(folderAway ? 30ms : std::chrono::milliseconds(std::chrono::hours(1)));
                openFrame(inState);
                const QString path = dir.filePath(QString::fromLatin1(wy.file));
                // Held: the change is written at once.
                wy.change(*this, *frame, 1);
                const QByteArray before = fileBytes(path);
                ASSERT_FALSE(before.isEmpty());
                backToFrame();

                const QString away = dir.path() + QStringLiteral(".away");
                QByteArray lockAsLeft;
                switch (moment) {
                case Moment::FolderAwayAndBack:
                case Moment::FolderBackTakenOver:
                    ASSERT_TRUE(QDir().rename(dir.path(), away));
                    ASSERT_TRUE(QDir().mkdir(dir.path()));
                    lockAsLeft = fileBytes(away + QStringLiteral("/vqplog.lock"));
                    break;
                case Moment::LockLostAndTakenBack:
                    ASSERT_TRUE(QFile::remove(lockPath()));
                    // The offer to take the log back, made after the refused write: Yes.
                    prompts.answer(Platform::Answer::Yes);
                    break;
                case Moment::LockLostForGood:
                    replaceLockFile(lockPath(), lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
                    break;
                }
                // Changed again now: not written.
                wy.change(*this, *frame, 2);
                if (folderAway) {
                    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
                    EXPECT_EQ(fileBytes(away + QLatin1Char('/') + QLatin1String(wy.file)), before);
                } else {
                    EXPECT_EQ(fileBytes(path), before);
                }

                switch (moment) {
                case Moment::FolderBackTakenOver:
                    replaceLockFile(away + QStringLiteral("/vqplog.lock"),
                                    lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
                    [[fallthrough]];
                case Moment::FolderAwayAndBack:
                    ASSERT_TRUE(QDir().rmdir(dir.path()));
                    ASSERT_TRUE(QDir().rename(away, dir.path()));
                    break;
                case Moment::LockLostAndTakenBack:
                case Moment::LockLostForGood: break;
                }
                if (lostForGood) {
                    // The loss told and shown: nothing is written to the folder another copy keeps,
                    // neither then nor when this copy ends.
                    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->showsLockedOut(); }, 10000));
                    QApplication::processEvents();
                    EXPECT_EQ(fileBytes(path), before);
                    frame.reset();
                    ProgramLock::release();
                    QApplication::processEvents();
                    EXPECT_EQ(fileBytes(path), before);
                    EXPECT_EQ(fileBytes(lockPath()), lockFileOf(77, "vqplog", otherComputer(QStringLiteral("pc2"))));
                    continue;
                }
                // Held again: the change is written, with nothing more than its normal write makes.
                ASSERT_TRUE(QTest::qWaitFor([&] { return fileBytes(path) != before; }, 10000))
                    << fileBytes(path).toStdString() << " was " << before.toStdString();
                EXPECT_FALSE(ProgramLock::lost());
                EXPECT_FALSE(frame->showsLockedOut());
                if (moment == Moment::FolderAwayAndBack) {
                    EXPECT_NE(fileBytes(lockPath()), lockAsLeft);
                    EXPECT_TRUE(prompts.calls().isEmpty())
                        << (prompts.calls().isEmpty() ? "" : prompts.calls()[0].text.toStdString());
                } else {
                    ASSERT_EQ(prompts.calls().size(), 1);
                    EXPECT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
                }
                const QByteArray heldBack = fileBytes(path);
                wy.writeNow(*frame);
                EXPECT_EQ(fileBytes(path).toStdString(), heldBack.toStdString());
                backToFrame();
            }
        }
    }
}

// A refusal while locked out (a new log, an export, a contact's Enter), the log able to be taken
// back: the operator reads the refusal in its own box first; the offer to take the log back comes
// once that box is answered, never over it. After Yes, no box is left up saying the log "can be
// taken back". The same whether the action meets the loss or the loss was told and answered No.
TEST_F(HeldBackTest, TheOfferToTakeTheLogBackComesAfterTheRefusalIsRead)
{
    struct Action {
        const char* name;
        QString refusalTitle;
        std::function<void(HeldBackTest&, MainFrame&)> act;
    };
    const Action actions[] = {
        {"File > New", LockedOut::RefusedTitle,
         [](HeldBackTest&, MainFrame& w) { w.action(QStringLiteral("mnuNew"))->trigger(); }},
        {"Export ADIF File", LockedOut::RefusedTitle,
         [](HeldBackTest&, MainFrame& w) { w.action(QStringLiteral("mnuexportADIF"))->trigger(); }},
        {"a contact's Enter", QStringLiteral("Unable to write file."),
         [](HeldBackTest& t, MainFrame& w) {
             w.txtCall->setFocus();
             t.typeKeys(QStringLiteral("k9xyz599hami"));
             t.pressKey(Qt::Key_Return);
         }},
    };
    for (const bool toldBefore : {false, true}) {
        for (const Action& a : actions) {
            SCOPED_TRACE(std::string(a.name) + (toldBefore ? ", the loss told before" : ", meeting the loss"));
            QFile::remove(lockPath());
            holdWithRenewal(std::chrono::hours(1));
            openFrame(false);
            ASSERT_TRUE(QFile::remove(lockPath()));
            if (toldBefore) {
                // The loss found and told; the operator answered No.
                EXPECT_TRUE(ProgramLock::lost());
                ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.calls().isEmpty(); }, 10000));
                ASSERT_EQ(prompts.calls()[0].title, ProgramLock::LostTitle);
                ASSERT_TRUE(QTest::qWaitFor([&] { return frame->showsLockedOut(); }, 10000));
            }
            // The real boxes from now on, answered as they come up: OK on the refusal, Yes on the offer.
            Platform::setPrompts(nullptr);
            QStringList seen;
            QStringList refusalTexts;
            bool offerOverRefusal = false;
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || box->property("answered").toBool())
                    return;
                box->setProperty("answered", true);
                seen << box->windowTitle();
                if (box->windowTitle() == ProgramLock::LostTitle) {
                    for (QWidget* other : QApplication::topLevelWidgets())
                        if (other != box && other->isVisible() && qobject_cast<QMessageBox*>(other))
                            offerOverRefusal = true;
                    box->button(QMessageBox::Yes)->click();
                } else {
                    refusalTexts << box->text();
                    QTest::keyClick(box, Qt::Key_Return);
                }
            });
            look.start(10);
            a.act(*this, *frame);
            ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 2 && !QApplication::activeModalWidget(); }, 10000))
                << seen.join(QStringLiteral(", ")).toStdString();
            look.stop();
            Platform::setPrompts(&prompts);
            EXPECT_EQ(seen.join(QStringLiteral(" | ")).toStdString(),
                      (a.refusalTitle + QStringLiteral(" | ") + ProgramLock::LostTitle).toStdString());
            EXPECT_FALSE(offerOverRefusal);
            ASSERT_EQ(refusalTexts.size(), 1);
            EXPECT_TRUE(refusalTexts[0].contains(QStringLiteral("can take it back"))) << refusalTexts[0].toStdString();
            // Taken back: held, the sign gone, and no box left up.
            EXPECT_FALSE(ProgramLock::lost());
            ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->showsLockedOut(); }, 10000));
            for (QWidget* other : QApplication::topLevelWidgets())
                EXPECT_FALSE(other->isVisible() && qobject_cast<QMessageBox*>(other))
                    << qobject_cast<QMessageBox*>(other)->text().toStdString();
            frame.reset();
            ProgramLock::release();
        }
    }
}
