// Leaving the call field shows the duplicate warnings of the leave check, whichever key the
// operator moves on with: Space (what the help page teaches) gives exactly what Tab gives, logged
// on or off, in both main windows. The keys arrive as presses and releases through the window
// system, so the form-wide key preview, the field's key handler and Qt's focus handling all run.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

#include "core/Colors.h"
#include "core/Globals.h"
#include "entry/EntryKeys.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "reports/DEEdit.h"
#include "tests/mainwindow/MainFrameFixture.h"

namespace {

enum class Window { In, Out };
enum class Way { Space, Tab };

// A log record of 20 m CW at the test date, worked from Marion.
QByteArray record(const char* call, const char* spc, const char* county, const char* time)
{
    return QByteArray("\"") + call + "\",\"599\",\"599\",\"" + spc + "\",\"" + county +
           "\",\"\",\"Marion\",\"\",\"\",\"\",\"\"," + "\"2024/05/04\",\"" + time +
           "\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

struct LeaveCase {
    const char* name;
    Window window;
    const char* call;   // typed in lower case, as the operator does
    bool loggedOn;
    const char* warning;   // lblDialog after the move, in red
    bool entryEmptied;     // the full check found a duplicate: the entry is emptied, the call field has the focus
};

const LeaveCase kCases[] = {
    {"InStateStationOn", Window::In, "k9abc", true, "Dupe if not rover!  K9ABC  05/24  14:00:00   Rec#  1", false},
    {"InStateStationOff", Window::In, "k9abc", false, "Dupe if not rover!  K9ABC  05/24  14:00:00   Rec#  1", false},
    {"OutOfStateStationOn", Window::In, "w1aw", true, "Duplicate W1AW 05/04 14:01:00  Rec#  2", true},
    {"OutOfStateStationOff", Window::In, "w1aw", false, "Duplicate W1AW 05/04 14:01:00  Rec#  2", true},
    {"OutWindowOn", Window::Out, "k9abc", true, "Duplicate Unless Rover!  K9ABC  2024/05/04  14:00:00   Rec#  1",
     false},
    {"OutWindowOff", Window::Out, "k9abc", false, "Duplicate Unless Rover!  K9ABC  2024/05/04  14:00:00   Rec#  1",
     false},
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// Station K9TST in Marion on 20 m CW, its log already holding the contacts the keys meet again.
class CallFieldWindowTest : public MainFrameTest {
protected:
    // `more`: records logged after those the keys meet again.
    void open(Window which, const QByteArray& more = {})
    {
        G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
        G.OwnCall = QStringLiteral("K9TST");
        if (which == Window::In) {
            writeLog(record("K9ABC", "IN", "Warrick", "14:00:00") + record("W1AW", "CT", "", "14:01:00") + more);
            G.OutOfStateFlag = 0;
            in = shown<Infrm>();
            window = in.get();
        } else {
            writeLog(record("K9ABC", "", "Warrick", "14:00:00") + more);
            G.OutOfStateFlag = 1;
            out = shown<Outfrm>();
            window = out.get();
        }
        prompts.clear();
    }
    void TearDown() override
    {
        in.reset();
        out.reset();
        BlindFrm::unload();
        MainFrameTest::TearDown();
    }

    void logOn()
    {
        QTest::mouseClick(window->cmdLogOn, Qt::LeftButton);
        ASSERT_EQ(G.LoggedOnFlag, 1);
    }
    void clickCallField()
    {
        QTest::mouseClick(window->txtCall, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), window->txtCall);
    }
    void stroke(Qt::Key key)
    {
        QTest::keyPress(window->windowHandle(), key);
        QTest::keyRelease(window->windowHandle(), key);
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            QTest::keyPress(window->windowHandle(), c.toLatin1());
            QTest::keyRelease(window->windowHandle(), c.toLatin1());
        }
    }
    static long long backColor(const QLabel* l) { return Colors::toNumber(l->palette().color(QPalette::Window)); }

    std::unique_ptr<Infrm> in;
    std::unique_ptr<Outfrm> out;
    MainFrame* window = nullptr;
};

class CallLeaveWindowTest : public CallFieldWindowTest,
                            public ::testing::WithParamInterface<std::tuple<LeaveCase, Way>> {
protected:
    void SetUp() override
    {
        CallFieldWindowTest::SetUp();
        open(leave().window);
    }
    static const LeaveCase& leave() { return std::get<0>(GetParam()); }
    static Way way() { return std::get<1>(GetParam()); }
};

TEST_P(CallLeaveWindowTest, TheMoveShowsTheLeaveWarningInRed)
{
    const LeaveCase& c = leave();
    if (c.loggedOn)
        logOn();
    clickCallField();

    type(QString::fromLatin1(c.call));
    stroke(way() == Way::Space ? Qt::Key_Space : Qt::Key_Tab);

    EXPECT_EQ(window->lblDialog->text().toStdString(), c.warning);
    EXPECT_EQ(backColor(window->lblDialog), Entry::ColorRed);
    if (c.entryEmptied) {
        EXPECT_EQ(QApplication::focusWidget(), window->txtCall);
        EXPECT_EQ(window->txtCall->text(), QString());
        // The hold after a duplicate waits for the next key typed into the call field; the move
        // itself did not wait it out (the hold ends by clearing the flag).
        EXPECT_EQ(G.DupeFlag, 1);
    } else {
        EXPECT_EQ(QApplication::focusWidget(), window->txtRSTR);
        EXPECT_EQ(window->txtCall->text(), QString::fromLatin1(c.call).toUpper());
        EXPECT_EQ(window->txtRSTR->text(), QStringLiteral("599"));   // the reports' defaults follow the move
    }
    EXPECT_EQ(G.QSOCount, leave().window == Window::In ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(BothWays, CallLeaveWindowTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Way::Tab, Way::Space)),
                         [](const ::testing::TestParamInfo<std::tuple<LeaveCase, Way>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Way::Space ? "_Space" : "_Tab");
                         });

// Enter in the call field logs nothing yet (the reports are empty): what logging says stays in
// the status line instead of being wiped by the call field's own handling of the consumed key.
class CallEnterWindowTest : public CallFieldWindowTest, public ::testing::WithParamInterface<Window> {};

TEST_P(CallEnterWindowTest, TheRefusalStaysInTheStatusLine)
{
    open(GetParam());
    logOn();
    clickCallField();
    type(QStringLiteral("k9xyz"));
    stroke(Qt::Key_Return);
    // Each window names the first empty field it checks.
    EXPECT_EQ(window->lblDialog->text().toStdString(), GetParam() == Window::In ? "Report Received!" : "Need County!");
    EXPECT_EQ(G.QSOCount, GetParam() == Window::In ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(BothWindows, CallEnterWindowTest, ::testing::Values(Window::In, Window::Out),
                         [](const ::testing::TestParamInfo<Window>& info) {
                             return info.param == Window::In ? "Infrm" : "Outfrm";
                         });

// A contact deleted or edited through the contact list: the question "Are you sure?" is a real
// message box that takes the keyboard and is answered with a key, the edit dialog a real dialog
// closed with Done or left by Delete Dupe, opened by the Edit button or by a right click in the
// list. The button that had the focus is hidden meanwhile (the list keeps it after a right click).
// Afterwards the call field has the focus and leaving it checks the call as ever: the duplicate warning, the county of the
// earlier contact and the default reports; Enter then finds nothing missing.
enum class ListCommand { DeleteYes, DeleteNo, EditDone, DeleteDupeYes, RightClickEditDone, RightClickDeleteDupeYes };

class CallAfterListCommandWindowTest : public CallFieldWindowTest,
                                       public ::testing::WithParamInterface<std::tuple<Window, ListCommand>> {
protected:
    void TearDown() override
    {
        Platform::setPrompts(&prompts);
        CallFieldWindowTest::TearDown();
    }
    // Answers the message box "Are you sure?" once it has the keyboard: Y for Yes, N for No.
    void answerWithKey(char key)
    {
        QTimer::singleShot(0, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            modalSeen = true;
            EXPECT_EQ(box->text(), "Are you sure?");
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, key);
        });
    }
    // Closes the edit dialog with a click on Done, the contact unchanged.
    void clickDone()
    {
        QTimer::singleShot(0, [this] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            if (!d)
                return;
            modalSeen = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            QTest::mouseClick(d->cmdDone, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
    }
    // Makes the edited contact K9ABC's from Warrick, a duplicate of record 1: Done refuses it and
    // shows Delete Dupe, whose question is answered Yes.
    void deleteAsDupe()
    {
        QTimer::singleShot(0, [this] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            if (!d)
                return;
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            d->box(ContactEdit::Box::Call)->setText(QStringLiteral("K9ABC"));
            d->box(ContactEdit::Box::County)->setText(QStringLiteral("Warrick"));
            if (QLineEdit* spc = d->box(ContactEdit::Box::SPC))
                spc->setText(QStringLiteral("IN"));
            QTest::mouseClick(d->cmdDone, Qt::LeftButton);
            EXPECT_TRUE(d->cmdDeleteDupe->isVisible());
            answerWithKey('Y');
            QTest::mouseClick(d->cmdDeleteDupe, Qt::LeftButton);
            if (d->isVisible())
                d->reject();
        });
    }
    bool modalSeen = false;
};

TEST_P(CallAfterListCommandWindowTest, LeavingTheCallFieldChecksTheCall)
{
    const auto [which, command] = GetParam();
    loadCountryTables();
    // The contact deleted or edited is the newest, the list's top row: W1AW's (in-state) or W9DEL's.
    open(which, which == Window::In ? QByteArray() : record("W9DEL", "", "Vigo", "14:01:00"));
    logOn();

    QTreeView* list = window->ListView1;
    ASSERT_EQ(list->model()->rowCount(), 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
    ASSERT_TRUE(window->cmdDelete->isVisible());
    Platform::setPrompts(nullptr);   // the program's own message box
    const bool rightClick =
        command == ListCommand::RightClickEditDone || command == ListCommand::RightClickDeleteDupeYes;
    const bool dupe = command == ListCommand::DeleteDupeYes || command == ListCommand::RightClickDeleteDupeYes;
    if (command == ListCommand::EditDone || dupe || rightClick) {
        if (dupe)
            deleteAsDupe();
        else
            clickDone();
        if (rightClick)
            QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                              list->visualRect(list->model()->index(0, 1)).center());
        else
            QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
    } else {
        answerWithKey(command == ListCommand::DeleteYes ? 'Y' : 'N');
        QTest::mouseClick(window->cmdDelete, Qt::LeftButton);
    }
    ASSERT_TRUE(modalSeen);
    // The window manager gives the keyboard back to the main window (the offscreen platform has
    // none to do it).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QApplication::processEvents();
    Platform::setPrompts(&prompts);
    ASSERT_EQ(G.QSOCount, command == ListCommand::DeleteYes || dupe ? 1 : 2);
    EXPECT_FALSE(window->cmdDelete->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->txtCall);

    type(QStringLiteral("k9abc"));
    stroke(Qt::Key_Tab);
    EXPECT_EQ(window->lblDialog->text().toStdString(),
              which == Window::In ? "Dupe if not rover!  K9ABC  05/24  14:00:00   Rec#  1"
                                  : "Duplicate Unless Rover!  K9ABC  2024/05/04  14:00:00   Rec#  1");
    EXPECT_EQ(backColor(window->lblDialog), Entry::ColorRed);
    EXPECT_EQ(QApplication::focusWidget(), window->txtRSTR);
    EXPECT_EQ(window->txtRSTR->text(), QStringLiteral("599"));
    EXPECT_EQ(window->txtRSTS->text(), QStringLiteral("599"));
    EXPECT_EQ(window->txtSec->text(), QStringLiteral("Warrick")) << window->txtCntry->text().toStdString();

    // Logging finds every field filled: the contact is the same station again, a duplicate.
    stroke(Qt::Key_Return);
    EXPECT_EQ(G.MissingFieldFlag, 0);
    EXPECT_EQ(G.DupeFlag, 1);
    EXPECT_NE(window->lblDialog->text(), QStringLiteral("Need Report Sent!"));
}

std::string listCommandCase(const ::testing::TestParamInfo<std::tuple<Window, ListCommand>>& info)
{
    static const char* const names[] = {"_DeleteYes",     "_DeleteNo",           "_EditDone",
                                        "_DeleteDupeYes", "_RightClickEditDone", "_RightClickDeleteDupeYes"};
    return std::string(std::get<0>(info.param) == Window::In ? "Infrm" : "Outfrm") +
           names[int(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(BothWindows, CallAfterListCommandWindowTest,
                         ::testing::Combine(::testing::Values(Window::In, Window::Out),
                                            ::testing::Values(ListCommand::DeleteYes, ListCommand::DeleteNo,
                                                              ListCommand::EditDone, ListCommand::DeleteDupeYes,
                                                              ListCommand::RightClickEditDone,
                                                              ListCommand::RightClickDeleteDupeYes)),
                         listCommandCase);

}   // namespace
