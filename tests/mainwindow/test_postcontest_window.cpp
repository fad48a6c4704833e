// Post-contest entry at the keyboard and the mouse, in both main windows: the Time and Date boxes
// take the focus with their whole text selected however they are reached (Space from the box
// before, Tab, a click), so a date or time typed over the one kept from the contact before
// replaces it, and log.txt stores what was typed; the date box starts from the UTC date.
//
// The dates and times of such contacts as the operator types them, into the post-contest boxes
// (Enter in the date box, Enter in another entry field) and into the edit dialog (Done clicked,
// Enter), on PCs that write dates in four orders, on 1 January and on a day in May: a date without
// its year is the last such day up to today's UTC date (the PC clock plus the UTC offset); a date
// after today, or a time after now on today's date, is refused with a message naming the box, and
// the keyboard goes to the box to correct.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Globals.h"
#include "keying/BlindFrm.h"
#include "mainwindow/EntryRowView.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/Outfrm.h"
#include "reports/DEEdit.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/DefaultLocale.h"

namespace {

using ContactEdit::Box;
using DateTime = QPair<QString, QString>;

// What a typed date and time come to.
enum class Expect { Stored, BadDate, DateAhead, TimeAhead };

struct Case {
    int day, month, year;   // year 0: typed without one
    const char* time;       // hh:mm
    Expect expect;
    const char* stored;   // the date stored (Stored), or read and refused (DateAhead, TimeAhead)
};

// A PC's clock, as the profile's UTC offset and the PC's own local time give it.
struct PcClock {
    const char* name;
    QDateTime utc;
    int utcOffsetHours;   // hours added to the PC clock to get UTC
    std::vector<Case> cases;
};

const std::vector<PcClock>& clocks()
{
    static const std::vector<PcClock> c{
        // 21:00 on 31 December at UTC-5 is 02:00 on 1 January UTC.
        {"1 January",
         QDateTime(QDate(2027, 1, 1), QTime(2, 0), Qt::UTC),
         5,
         {
             {31, 12, 0, "23:50", Expect::Stored, "2026/12/31"},
             {31, 12, 2026, "23:50", Expect::Stored, "2026/12/31"},
             {31, 12, 2027, "23:50", Expect::DateAhead, "2027/12/31"},
             {1, 1, 0, "01:30", Expect::Stored, "2027/01/01"},   // today by UTC, the PC's yesterday
             {1, 1, 0, "02:30", Expect::TimeAhead, "2027/01/01"},
             {2, 1, 0, "12:00", Expect::Stored, "2026/01/02"},
             {2, 1, 2027, "01:00", Expect::DateAhead, "2027/01/02"},
             {29, 2, 0, "12:00", Expect::Stored, "2024/02/29"},
             {29, 2, 2024, "12:00", Expect::Stored, "2024/02/29"},
             {29, 2, 2026, "12:00", Expect::BadDate, nullptr},
         }},
        // 10:30 on 15 May 2028 at UTC-4: 14:30 UTC, in a leap year.
        {"15 May",
         QDateTime(QDate(2028, 5, 15), QTime(14, 30), Qt::UTC),
         4,
         {
             {31, 12, 0, "23:50", Expect::Stored, "2027/12/31"},
             {15, 5, 0, "14:00", Expect::Stored, "2028/05/15"},
             {15, 5, 2028, "15:00", Expect::TimeAhead, "2028/05/15"},
             {14, 5, 2028, "23:59", Expect::Stored, "2028/05/14"},
             {16, 5, 0, "12:00", Expect::Stored, "2027/05/16"},
             {16, 5, 2028, "12:00", Expect::DateAhead, "2028/05/16"},
             {29, 2, 0, "12:00", Expect::Stored, "2028/02/29"},
             {29, 2, 2027, "12:00", Expect::BadDate, nullptr},
         }},
    };
    return c;
}

// The PCs: the locale, the form its refusal names, and how it writes a date.
struct Pc {
    const char* locale;
    const char* form;
    enum { MonthFirst, DayFirst, YearFirst } order;
};
const Pc pcs[] = {
    {"en_US", "mm/dd/yyyy", Pc::MonthFirst},
    {"en_GB", "dd/mm/yyyy", Pc::DayFirst},
    {"de_DE", "dd/mm/yyyy", Pc::DayFirst},   // writes dd.MM.yy; the boxes take "/" only
    {"ja_JP", "yyyy/mm/dd", Pc::YearFirst},
};

// The date as an operator of `pc` types it.
QString typed(const Pc& pc, const Case& c)
{
    const QString d = QStringLiteral("%1").arg(c.day, 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(c.month, 2, 10, QLatin1Char('0'));
    const QString y = QString::number(c.year);
    switch (pc.order) {
    case Pc::DayFirst: return c.year ? d + '/' + m + '/' + y : d + '/' + m;
    case Pc::YearFirst: return c.year ? y + '/' + m + '/' + d : m + '/' + d;
    case Pc::MonthFirst: break;
    }
    return c.year ? m + '/' + d + '/' + y : m + '/' + d;
}

// A date of the log ("yyyy/mm/dd") as a refusal shows it to an operator of `pc`: in the PC's order.
QString shown(const Pc& pc, const QString& logDate)
{
    const QStringList ymd = logDate.split(QLatin1Char('/'));
    switch (pc.order) {
    case Pc::DayFirst: return ymd[2] + '/' + ymd[1] + '/' + ymd[0];
    case Pc::YearFirst: return logDate;
    case Pc::MonthFirst: break;
    }
    return ymd[1] + '/' + ymd[2] + '/' + ymd[0];
}

// Where a refusal is shown: the main window's status line, or the edit dialog's message box.
enum class Shown { StatusLine, MessageBox };

// The refusal of case `c` typed on `pc` at `clk`, as shown there.
QString refusal(Shown where, const Pc& pc, const PcClock& clk, const Case& c)
{
    const bool box = where == Shown::MessageBox;
    const QString today = shown(pc, clk.utc.date().toString(QStringLiteral("yyyy/MM/dd")));
    // The dialog's box says what the program's UTC is made of: the PC's clock and the offset.
    const QDateTime pcClock = clk.utc.addSecs(-clk.utcOffsetHours * 3600);
    const QString made =
        QStringLiteral("\r\n\r\nThis program's UTC time is this PC's clock, %1 on %2, with %3 hours added for UTC "
                       "(the station setup's \"Hours added for UTC\"). If the contact's time is right, the PC's "
                       "clock or that offset is wrong: correct it, then edit the contact again.")
            .arg(pcClock.time().toString(QStringLiteral("HH:mm:ss")),
                 shown(pc, pcClock.date().toString(QStringLiteral("yyyy/MM/dd"))), QString::number(clk.utcOffsetHours));
    switch (c.expect) {
    case Expect::BadDate:
        return QString::fromLatin1(box ? "You have entered an invalid date format!  Type the date as %1."
                                       : "Invalid date format! Type the date as %1.")
            .arg(pc.form);
    case Expect::DateAhead:
        if (box)
            return QStringLiteral("The date in the Date box, %1 (%2), is after today, %3 UTC.")
                       .arg(shown(pc, QString::fromLatin1(c.stored)), pc.form, today) +
                   made;
        return QStringLiteral("Date box: %1 (%2) is after today, %3 UTC!")
            .arg(shown(pc, QString::fromLatin1(c.stored)), pc.form, today);
    case Expect::TimeAhead:
        if (box)
            return QStringLiteral("The time in the Time box, %1 on %2, is after now, %3 UTC on %2.")
                       .arg(QString::fromLatin1(c.time), today, clk.utc.time().toString(QStringLiteral("HH:mm:ss"))) +
                   made;
        return QStringLiteral("Time box: %1 on %2 is after now, %3 UTC!")
            .arg(QString::fromLatin1(c.time), today, clk.utc.time().toString(QStringLiteral("HH:mm")));
    case Expect::Stored: break;
    }
    return QString();
}

// The log.txt line of a contact with `call`, as the window logs it from the post-contest boxes.
QByteArray loggedLine(bool inState, const QString& call, const QString& date, const QString& time)
{
    return "\"" + call.toLatin1() + "\",\"599\",\"579\",\"" + (inState ? "IN" : "") + "\",\"Marion\",\"\",\"" +
           (inState ? "Marion" : "") + "\",\"\",\"\",\"\",\"\",\"" + date.toLatin1() + "\",\"" + time.toLatin1() +
           "\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
}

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

    // The PC's clock and the profile's UTC offset that goes with it.
    void setClock(const PcClock& c)
    {
        G.UtcOffsetHours = float(c.utcOffsetHours);
        clock.set(c.utc, -c.utcOffsetHours * 3600);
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
    keys(QStringLiteral("1350 "));
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();

    // Contacts of the days before: Space reaches the time box and the date box, each with its kept
    // text selected, so what is typed replaces it.
    ASSERT_EQ(focused(), window->txtCall);
    typeContact("n0qx");
    ASSERT_EQ(focused(), time);
    EXPECT_EQ(time->selectedText(), QStringLiteral("13:50"));
    keys(QStringLiteral("0010 "));
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    EXPECT_EQ(window->entryView()->row().txtPostConDate.selLength, 10);
    keys(QStringLiteral("2024/05/03"));
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/03"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 2) << window->lblDialog->text().toStdString();

    // Tab from the time box selects the date too.
    typeContact("k1aa");
    ASSERT_EQ(focused(), time);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/03"));
    keys(QStringLiteral("2024/05/02"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 3) << window->lblDialog->text().toStdString();

    EXPECT_EQ(loggedDateTimes(),
              QList<DateTime>({{"2024/05/04", "13:50"}, {"2024/05/03", "00:10"}, {"2024/05/02", "00:10"}}));
    EXPECT_EQ(G.ContactArrays.ContactDate[2], QStringLiteral("2024/05/03"));

    // Between contacts the boxes keep their texts; one reached with nothing typed logs them again.
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/02"));
    EXPECT_EQ(time->text(), QStringLiteral("00:10"));
    typeContact("w9xyz");
    keys(QStringLiteral(" "));
    ASSERT_EQ(focused(), date);
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 4) << window->lblDialog->text().toStdString();
    EXPECT_EQ(loggedDateTimes().value(3), DateTime("2024/05/02", "00:10"));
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
    keys(QStringLiteral("1350"));
    click(date);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();

    // From the report sent into the time box, then into the date box, each by a click.
    typeContact("n0qx", false);
    click(time);
    ASSERT_EQ(focused(), time);
    EXPECT_EQ(time->selectedText(), QStringLiteral("13:50"));
    keys(QStringLiteral("0010"));
    EXPECT_EQ(time->text(), QStringLiteral("0010"));
    click(date);
    ASSERT_EQ(focused(), date);
    EXPECT_EQ(date->selectedText(), QStringLiteral("2024/05/04"));
    keys(QStringLiteral("2024/05/03"));
    EXPECT_EQ(date->text(), QStringLiteral("2024/05/03"));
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
              QList<DateTime>({{"2024/05/04", "13:50"}, {"2024/05/03", "00:10"}, {"2024/05/03", "00:15"}}));
}

// At 20:06 on May 2 at UTC-4 it is 00:06 on May 3 UTC: a paper contact at 00:05 with the date box
// left as it filled itself is stored on May 3, the UTC date every contact is stored in.
TEST_P(PostContestWindowTest, TheEmptyDateBoxFillsWithTheUtcDate)
{
    clock.set(QDateTime(QDate(2026, 5, 3), QTime(0, 6, 0), Qt::UTC), -4 * 3600);
    ASSERT_EQ(G.UtcOffsetHours, 4.0f);
    open();
    window->action(QStringLiteral("mnuPostContest"))->trigger();

    typeContact("k9abc");
    keys(QStringLiteral("0005 "));
    ASSERT_EQ(focused(), window->txtPostConDate);
    EXPECT_EQ(window->txtPostConDate->text(), QStringLiteral("2026/05/03"));
    key(Qt::Key_Return);
    ASSERT_EQ(G.QSOCount, 1) << window->lblDialog->text().toStdString();
    EXPECT_EQ(readLog(), inState()
                             ? QByteArray("\"K9ABC\",\"599\",\"579\",\"IN\",\"Marion\",\"\",\"Marion\",\"\",\"\",\"\","
                                          "\"\",\"2026/05/03\",\"00:05\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n")
                             : QByteArray("\"K9ABC\",\"599\",\"579\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\","
                                          "\"\",\"2026/05/03\",\"00:05\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
}

// A date typed into the date box reads in the order the PC's locale writes dates (05/12/2023 is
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
        const char* form;     // the form the refusal names
    } cases[] = {
        {"en_GB", "k9abc", "05/12/2023", "2023/12/05", nullptr},
        {"de_DE", "n0qx", "13/12/2023", "2023/12/13", nullptr},
        {"en_US", "k1aa", "05/12/2023", "2023/05/12", nullptr},
        {"de_DE", "w9xyz", "2023/05/12", "2023/05/12", nullptr},
        {"en_US", "k2bb", "13/12/2023", nullptr, "mm/dd/yyyy"},
        {"de_DE", "k3cc", "12/13/2023", nullptr, "dd/mm/yyyy"},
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
            EXPECT_EQ(window->lblDialog->text(),
                      QStringLiteral("Invalid date format! Type the date as %1.").arg(QLatin1String(c.form)));
            EXPECT_EQ(focused(), window->txtPostConDate);
            EXPECT_EQ(G.QSOCount, logged.size());
            key(Qt::Key_Escape);   // the entry cleared, the keyboard back in the call field
        }
        EXPECT_EQ(loggedDateTimes(), logged);
    }
}

// The post-contest boxes: a contact typed from the call to the report sent, Space into the time
// box, the time, Space into the date box, the date; then Enter there, or a click into the call or
// the report sent and Enter there.
TEST_P(PostContestWindowTest, TypedDatesInTheBoxesAreDaysTheContactCouldHaveHad)
{
    open();
    prompts.clear();
    window->action(QStringLiteral("mnuPostContest"))->trigger();
    QByteArray log;
    int n = 0;
    for (const PcClock& clk : clocks()) {
        setClock(clk);
        for (const Pc& pc : pcs) {
            DefaultLocale locale(QString::fromLatin1(pc.locale));
            for (const Case& c : clk.cases) {
                // Where Enter is pressed: the date box, or the field clicked into.
                QLineEdit* const enterIn[] = {window->txtPostConDate, window->txtCall, window->txtRSTS};
                QLineEdit* const enterField = enterIn[n % 3];
                const QString call = QStringLiteral("w9%1%2").arg(QChar('a' + n / 26)).arg(QChar('a' + n % 26));
                ++n;
                SCOPED_TRACE(testing::Message()
                             << clk.name << ", " << pc.locale << ": " << typed(pc, c).toStdString() << " " << c.time
                             << ", Enter in " << enterField->objectName().toStdString());
                ASSERT_EQ(focused(), window->txtCall);
                keys(call + (inState() ? QStringLiteral(" 579  marion  ") : QStringLiteral(" 579 marion  ")));
                ASSERT_EQ(focused(), window->txtPostConTime);
                EXPECT_EQ(window->txtPostConTime->selectedText(), window->txtPostConTime->text());
                keys(QString::fromLatin1(c.time).remove(QLatin1Char(':')) + QLatin1Char(' '));
                ASSERT_EQ(focused(), window->txtPostConDate);
                keys(typed(pc, c));
                if (enterField != focused()) {
                    click(enterField);
                    ASSERT_EQ(focused(), enterField);
                }
                key(Qt::Key_Return);
                if (c.expect == Expect::Stored) {
                    log += loggedLine(inState(), call.toUpper(), QString::fromLatin1(c.stored),
                                      QString::fromLatin1(c.time));
                    EXPECT_EQ(readLog().toStdString(), log.toStdString()) << window->lblDialog->text().toStdString();
                    EXPECT_EQ(window->txtPostConDate->text(), QString::fromLatin1(c.stored));
                    EXPECT_EQ(focused(), window->txtCall);
                    continue;
                }
                EXPECT_EQ(window->lblDialog->text(), refusal(Shown::StatusLine, pc, clk, c));
                EXPECT_EQ(focused(), c.expect == Expect::TimeAhead ? window->txtPostConTime : window->txtPostConDate);
                EXPECT_EQ(readLog().toStdString(), (log.isEmpty() ? QByteArray("<missing>") : log).toStdString());
                key(Qt::Key_Escape);   // the entry cleared; the call field takes the next contact
            }
        }
    }
}

// The edit dialog on the log's one contact: the time typed into the Time box, Shift+Tab back to
// the Date box, the date typed there; then Enter, or a click on Done.
TEST_P(PostContestWindowTest, TypedDatesInTheEditDialogAreDaysTheContactCouldHaveHad)
{
    const QByteArray contact = inState() ? kInStateLine : kOutStateLine;
    writeLog(contact);
    open();
    prompts.clear();
    ASSERT_EQ(G.QSOCount, 1);
    int n = 0;
    for (const PcClock& clk : clocks()) {
        setClock(clk);
        for (const Pc& pc : pcs) {
            DefaultLocale locale(QString::fromLatin1(pc.locale));
            for (const Case& c : clk.cases) {
                const bool clickDone = n++ % 2 == 1;
                SCOPED_TRACE(testing::Message() << clk.name << ", " << pc.locale << ": " << typed(pc, c).toStdString()
                                                << " " << c.time << (clickDone ? ", Done clicked" : ", Enter"));
                bool seen = false, leftOpen = false;
                QWidget* focusAfter = nullptr;
                QTimer::singleShot(0, [&] {
                    auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
                    if (!d || !QTest::qWaitFor([d] { return QApplication::focusWidget() == d->box(Box::Call); }))
                        return;
                    seen = true;
                    for (int i = 0; i < 12 && focused() != d->box(Box::Time); ++i)
                        key(Qt::Key_Tab);
                    ASSERT_EQ(focused(), d->box(Box::Time));
                    keys(QString::fromLatin1(c.time));
                    key(Qt::Key_Tab, Qt::ShiftModifier);
                    EXPECT_EQ(focused(), d->box(Box::Date));
                    keys(typed(pc, c));
                    if (clickDone)
                        click(d->cmdDone);
                    else
                        key(Qt::Key_Return);
                    focusAfter = focused();
                    leftOpen = d->isVisible();
                    if (leftOpen) {
                        EXPECT_EQ(focusAfter, d->box(c.expect == Expect::TimeAhead ? Box::Time : Box::Date));
                        d->reject();
                    }
                });
                QTreeView* list = window->ListView1;
                QTest::mouseClick(list->viewport(), Qt::RightButton, {},
                                  list->visualRect(list->model()->index(0, 1)).center());
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
                ASSERT_TRUE(seen);
                EXPECT_EQ(leftOpen, c.expect != Expect::Stored);
                if (c.expect == Expect::Stored) {
                    QByteArray line = contact;
                    line.replace("\"2024/05/04\",\"14:02:11\"", "\"" + QByteArray(c.stored) + "\",\"" + c.time + "\"");
                    EXPECT_EQ(readLog(), line);
                    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
                } else {
                    EXPECT_EQ(readLog(), contact);
                    // One refusal, one box, also when a click on Done takes the keyboard from the box.
                    ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join('|').toStdString();
                    EXPECT_EQ(prompts.messages()[0], refusal(Shown::MessageBox, pc, clk, c));
                }
                writeLog(contact);
                window->ReloadLog();
                prompts.clear();
            }
        }
    }
}

// A refused Done changes no box: the county typed for a contact whose state is then corrected, or
// a call typed with a blank after it, is still there for the next Done, which stores it.
TEST_P(PostContestWindowTest, TheEditDialogKeepsEveryBoxAsTypedUntilTheContactIsStored)
{
    const QByteArray contact = inState() ? kInStateLine : kOutStateLine;
    for (bool clickDone : {false, true}) {
        SCOPED_TRACE(clickDone ? "Done clicked" : "Enter");
        writeLog(contact);
        window.reset();
        open();
        prompts.clear();
        bool leftOpen = true;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([d] { return QApplication::focusWidget() == d->box(Box::Call); }));
            auto to = [d](Box b) {
                for (int i = 0; i < 12 && focused() != d->box(b); ++i)
                    key(Qt::Key_Tab);
                ASSERT_EQ(focused(), d->box(b));
            };
            auto done = [&] {
                if (clickDone)
                    click(d->cmdDone);
                else
                    key(Qt::Key_Return);
            };
            key(Qt::Key_End);
            keys(QStringLiteral(" "));   // the call with a blank after it
            to(Box::County);
            keys(QStringLiteral("vigo"));
            to(Box::Date);
            keys(QStringLiteral("13/13/2024"));
            done();
            ASSERT_TRUE(d->isVisible());
            EXPECT_EQ(focused(), d->box(Box::Date));
            EXPECT_EQ(d->box(Box::Call)->text(), QStringLiteral("K9XYZ "));
            EXPECT_EQ(d->box(Box::County)->text(), QStringLiteral("Vigo"));
            key(Qt::Key_Home);
            key(Qt::Key_End, Qt::ShiftModifier);
            keys(QStringLiteral("05/03/2024"));
            if (inState()) {
                // The station is in the contest state after all: its county goes with it.
                EXPECT_EQ(d->box(Box::SPC)->text(), QStringLiteral("OH"));
                key(Qt::Key_Tab, Qt::ShiftModifier);
                ASSERT_EQ(focused(), d->box(Box::SPC));
                keys(QStringLiteral("in"));
            }
            done();
            leftOpen = d->isVisible();
            if (leftOpen)
                d->reject();
        });
        QTreeView* list = window->ListView1;
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualRect(list->model()->index(0, 1)).center());
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_FALSE(leftOpen);
        QByteArray line = contact;
        line.replace("\"2024/05/04\"", "\"2024/05/03\"");
        if (inState())
            line.replace("\"OH\",\"\"", "\"IN\",\"Vigo\"");
        else
            line.replace("\"Marion\"", "\"Vigo\"");
        EXPECT_EQ(readLog(), line);
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, PostContestWindowTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

}   // namespace
