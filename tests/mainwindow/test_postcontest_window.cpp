// Post-contest entry at the keyboard and the mouse, in both main windows: the Time and Date boxes
// take the focus with their whole text selected however they are reached (Space from the box
// before, Tab, a click), so a date or time typed over the one kept from the contact before
// replaces it, and log.txt stores what was typed; the date box starts from the UTC date.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "core/Globals.h"
#include "keying/BlindFrm.h"
#include "mainwindow/EntryRowView.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/Outfrm.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/DefaultLocale.h"

namespace {

using DateTime = QPair<QString, QString>;

class PostContestWindowTest : public MainFrameTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        loadPositionTables();
        G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    }
    void TearDown() override
    {
        window.reset();
        BlindFrm::unload();
        MainFrameTest::TearDown();
    }

    bool inState() const { return GetParam(); }
    void open()
    {
        if (inState())
            window = shown<Infrm>();
        else
            window = shown<Outfrm>();
        G.LoggedOnFlag = 1;
    }

    // Types a contact from the call field to the report sent, and the Space there that moves on
    // (unless `moveOn` is false: the focus then stays in the report sent).
    void typeContact(const char* call, bool moveOn = true)
    {
        ASSERT_EQ(focused(), window->txtCall);
        // The in-state window's state field offers the contest state; a Space takes it.
        keys(QString::fromLatin1(call) +
             (inState() ? QStringLiteral(" 579  marion ") : QStringLiteral(" 579 marion ")) +
             (moveOn ? QStringLiteral(" ") : QString()));
        ASSERT_EQ(focused(), moveOn ? window->txtPostConTime : window->txtRSTS);
    }

    // The operator's mouse: a press and a release at the middle of a box's text.
    static void click(QWidget* box)
    {
        const QPoint middle = box->rect().center();
        QTest::mousePress(box, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(box, Qt::LeftButton, {}, middle);
    }

    // The date and time of each contact in log.txt.
    QList<DateTime> loggedDateTimes() const
    {
        QList<DateTime> out;
        for (const QByteArray& line : readLog().split('\n')) {
            const QList<QByteArray> values = line.trimmed().split(',');
            if (values.size() == 19)
                out << DateTime(QString::fromLatin1(values[11]).remove(QLatin1Char('"')),
                                QString::fromLatin1(values[12]).remove(QLatin1Char('"')));
        }
        return out;
    }

    std::unique_ptr<MainFrame> window;
};

TEST_P(PostContestWindowTest, ADateOrTimeTypedOverTheKeptOneReplacesIt)
{
    open();
    window->action(QStringLiteral("mnuPostContest"))->trigger();
    QLineEdit* time = window->txtPostConTime;
    QLineEdit* date = window->txtPostConDate;

    // The first contact: the empty date box fills itself with today's local date, selected.
    typeContact("k9abc");
    ASSERT_EQ(focused(), time);
    keys(QStringLiteral("2350 "));
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();

    // Past midnight UTC: Space reaches the time box and the date box, each with its kept text
    // selected, so what is typed replaces it.
    ASSERT_EQ(focused(), window->txtCall);
    typeContact("n0qx");
    ASSERT_EQ(focused(), time);
    EXPECT_EQ(time->selectedText(), QStringLiteral("23:50"));
    keys(QStringLiteral("0010 "));
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(window->entryView()->row().txtPostConDate.selLength, 10);
    keys(QStringLiteral("2024/05/05"));
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/05"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 2) << window->lblDialog->text().toStdString();

    // Tab from the time box selects the date too.
    typeContact("k1aa");
    ASSERT_EQ(focused(), time);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/05"));
    keys(QStringLiteral("2024/05/06"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 3) << window->lblDialog->text().toStdString();

    EXPECT_EQ(loggedDateTimes(),
              QList<DateTime>({{"2024/05/04", "23:50"}, {"2024/05/05", "00:10"}, {"2024/05/06", "00:10"}}));
    EXPECT_EQ(G.ContactArrays.ContactDate[2], QStringLiteral("2024/05/05"));

    // Between contacts the boxes keep their texts; one reached with nothing typed logs them again.
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/06"));
    EXPECT_EQ(time->text(), QStringLiteral("00:10"));
    typeContact("w9xyz");
    keys(QStringLiteral(" "));
    ASSERT_EQ(focused(), date);
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 4) << window->lblDialog->text().toStdString();
    EXPECT_EQ(loggedDateTimes().value(3), DateTime("2024/05/06", "00:10"));
}

// A click into a filled box (the time and date kept from the contact before) selects its text, as
// Tab and Space do, so the digits typed next replace it; a click into an empty date box fills it
// and selects it too. A click into the box that has the focus already puts the caret there, for a
// correction of one digit.
TEST_P(PostContestWindowTest, AClickIntoABoxSelectsItsTextSoTheTypedValueReplacesIt)
{
    open();
    window->action(QStringLiteral("mnuPostContest"))->trigger();
    QLineEdit* time = window->txtPostConTime;
    QLineEdit* date = window->txtPostConDate;

    typeContact("k9abc");
    keys(QStringLiteral("2350"));
    click(date);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();

    // From the report sent into the time box, then into the date box, each by a click.
    typeContact("n0qx", false);
    click(time);
    ASSERT_EQ(focused(), time);
    EXPECT_EQ(time->selectedText(), QStringLiteral("23:50"));
    keys(QStringLiteral("0010"));
    EXPECT_EQ(time->text(), QStringLiteral("0010"));
    click(date);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    keys(QStringLiteral("2024/05/05"));
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/05"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 2) << window->lblDialog->text().toStdString();

    // A second click in the focused time box leaves the caret where it was clicked.
    typeContact("k1aa", false);
    click(time);
    EXPECT_EQ(time->selectedText(), QStringLiteral("00:10"));
    click(time);
    EXPECT_FALSE(time->hasSelectedText());
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    keys(QStringLiteral("5"));
    EXPECT_EQ(time->text(), QStringLiteral("00:15"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 3) << window->lblDialog->text().toStdString();

    EXPECT_EQ(loggedDateTimes(),
              QList<DateTime>({{"2024/05/04", "23:50"}, {"2024/05/05", "00:10"}, {"2024/05/05", "00:15"}}));
}

// At 20:06 on May 2 at UTC-4 it is 00:06 on May 3 UTC: a paper contact at 00:10 with the date box
// left as it filled itself is stored on May 3, the UTC date every contact is stored in.
TEST_P(PostContestWindowTest, TheEmptyDateBoxFillsWithTheUtcDate)
{
    clock.set(QDateTime(QDate(2026, 5, 3), QTime(0, 6, 0), Qt::UTC), -4 * 3600);
    ASSERT_EQ(G.UtcOffsetHours, 4.0f);
    open();
    window->action(QStringLiteral("mnuPostContest"))->trigger();

    typeContact("k9abc");
    keys(QStringLiteral("0010 "));
    ASSERT_EQ(focused(), window->txtPostConDate);
    EXPECT_EQ(window->txtPostConDate->text(), QStringLiteral("2026/05/03"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();
    EXPECT_EQ(readLog(), inState()
                             ? QByteArray("\"K9ABC\",\"599\",\"579\",\"IN\",\"Marion\",\"\",\"Marion\",\"\",\"\",\"\","
                                          "\"\",\"2026/05/03\",\"00:10\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n")
                             : QByteArray("\"K9ABC\",\"599\",\"579\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\","
                                          "\"\",\"2026/05/03\",\"00:10\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
}

// A date typed into the date box reads in the order the PC's locale writes dates (05/12/2026 is
// December 5 where the day comes first); one that starts with its year reads as itself everywhere.
// A date that is none in that order is refused, and nothing is logged.
TEST_P(PostContestWindowTest, ATypedDateIsReadInTheLocalesOrder)
{
    open();
    window->action(QStringLiteral("mnuPostContest"))->trigger();
    struct Case {
        const char* locale;
        const char* call;
        const char* typed;
        const char* stored;   // nullptr: refused
    } cases[] = {
        {"en_GB", "k9abc", "05/12/2026", "2026/12/05"}, {"de_DE", "n0qx", "13/12/2026", "2026/12/13"},
        {"en_US", "k1aa", "05/12/2026", "2026/05/12"},  {"de_DE", "w9xyz", "2026/05/12", "2026/05/12"},
        {"en_US", "k2bb", "13/12/2026", nullptr},
    };
    QList<DateTime> logged;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " in " << c.locale);
        DefaultLocale pc(QString::fromLatin1(c.locale));
        typeContact(c.call);
        keys(QStringLiteral("2350 "));
        ASSERT_EQ(focused(), window->txtPostConDate);
        keys(QString::fromLatin1(c.typed));
        key(Qt::Key_Return);
        if (c.stored) {
            ASSERT_EQ(G.QSOCount, logged.size() + 1) << window->lblDialog->text().toStdString();
            EXPECT_EQ(window->txtPostConDate->text(), QString::fromLatin1(c.stored));
            logged << DateTime(QString::fromLatin1(c.stored), QStringLiteral("23:50"));
        } else {
            EXPECT_EQ(window->lblDialog->text(), QStringLiteral("Invalid date format!"));
            EXPECT_EQ(G.QSOCount, logged.size());
        }
        EXPECT_EQ(loggedDateTimes(), logged);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, PostContestWindowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

}   // namespace
