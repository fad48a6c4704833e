// The edit dialog as the operator works it: opened from the contact list by a right click or the
// Edit Contact button, the keyboard moving through the boxes with Tab, a value typed key by key
// over the old one, Done by a click or by Enter; then log.txt as the window rewrites it. In the
// in-state window: a state or province abbreviation that begins a country's name (IN: India,
// Indonesia) stays the state, and with it the multiplier; a date is read in the order the PC's
// locale writes dates. In both windows: a contact stored ahead of the PC's now is edited like any
// other, only a date or time the operator changes being judged against now.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Globals.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "reports/DEEdit.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/DefaultLocale.h"

namespace {

using ContactEdit::Box;

enum class Open { RightClick, EditButton };
enum class Done { Click, Enter };

// A main window over a log of one contact, and the operator's hands on its edit dialog.
class EditDialogWindowBase : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
        G.OwnCall = QStringLiteral("K9TST");
        loadCountryTables();
    }
    void TearDown() override
    {
        window.reset();
        BlindFrm::unload();
        MainFrameTest::TearDown();
    }

    // The in-state or out-of-state window, shown over log.txt holding `log`.
    void open(bool inState, const QByteArray& log)
    {
        writeLog(log);
        if (inState)
            window = shown<Infrm>();
        else
            window = shown<Outfrm>();
        ASSERT_EQ(G.QSOCount, 1);
        prompts.clear();   // the start's "Open existing log?"
    }

    // Opens the dialog on the list's contact and runs `operate` on it once it has the keyboard
    // (in its call box); a dialog still open afterwards was refused and is closed by its close
    // command. True when the dialog was seen.
    bool edit(Open how, const std::function<void(DEEdit&)>& operate)
    {
        bool seen = false;
        leftOpen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<DEEdit*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen = true;
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::focusWidget() == d->box(Box::Call); }));
            operate(*d);
            leftOpen = d->isVisible();
            if (leftOpen)
                d->reject();
        });
        QTreeView* list = window->ListView1;
        const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
        if (how == Open::RightClick) {
            QTest::mouseClick(list->viewport(), Qt::RightButton, {}, row);
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
            EXPECT_TRUE(window->cmdEdit->isVisible());
            QTest::mouseClick(window->cmdEdit, Qt::LeftButton);
        }
        // The window manager gives the keyboard back to the main window (the offscreen platform
        // has none to do it).
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return seen;
    }

    // Tab from the call box to `b`, whose old text is then selected.
    static void tabTo(DEEdit& d, Box b)
    {
        for (int i = 0; i < 10 && QApplication::focusWidget() != d.box(b); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.box(b));
        EXPECT_EQ(d.box(b)->selectedText(), d.box(b)->text());
    }
    static void typeKeys(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void finish(DEEdit& d, Done how)
    {
        if (how == Done::Enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            QTest::mouseClick(d.cmdDone, Qt::LeftButton);
    }

    std::unique_ptr<MainFrame> window;
    bool leftOpen = false;
};

// K9XYZ from Ohio, worked from Marion on 20 m CW, as the only contact of the in-state window's log.
class EditDialogWindowTest : public EditDialogWindowBase {
protected:
    void SetUp() override
    {
        EditDialogWindowBase::SetUp();
        open(true, kInStateLine);
    }

    // The log back to its one contact from Ohio, as the window reads it.
    void restoreLog()
    {
        writeLog(kInStateLine);
        window->ReloadLog();
        prompts.clear();
    }

    // log.txt with the one contact's field `from` replaced by `to` (each quoted), and its county
    // (the fifth value, empty for the Ohio station) `county`.
    static QByteArray logWith(const QByteArray& from, const QByteArray& to, const QByteArray& county = {})
    {
        QByteArray line = kInStateLine;
        line.replace("\"" + from + "\"", "\"" + to + "\"");
        QList<QByteArray> values = line.split(',');
        values[4] = "\"" + county + "\"";
        return values.join(',');
    }
};

// The state and province abbreviations that begin the name of a country of the installed country
// table: typed into the SPC box in lower or upper case, none becomes the country. The contact
// stays the state's, counts it as a multiplier, and log.txt holds it. A contact of the contest
// state (IN) counts by its county: Done asks for one (the county box's warning, the keyboard in
// it), and the county typed there is the multiplier.
TEST_F(EditDialogWindowTest, AStateThatBeginsACountrysNameStaysTheState)
{
    QStringList abbreviations;
    for (int row = 1; row <= G.StateProvinceCount; ++row) {
        const QString& a = G.StateProvinceTable[row];
        for (const CountryRow& c : G.CountryTable)
            if (c.country.startsWith(a, Qt::CaseInsensitive) && !abbreviations.contains(a))
                abbreviations << a;
    }
    ASSERT_EQ(abbreviations, QStringList({"MA", "ME", "DE", "PA", "AL", "GA", "KY", "SC", "VA", "AR", "LA",
                                          "CA", "AZ", "WA", "MI", "IN", "WI", "CO", "MO", "NE", "PE"}));

    int opening = 0;
    for (const QString& state : abbreviations) {
        for (bool upper : {false, true}) {
            for (Done done : {Done::Click, Done::Enter}) {
                const Open how = opening++ % 2 ? Open::RightClick : Open::EditButton;
                SCOPED_TRACE(testing::Message() << state.toStdString() << (upper ? " upper" : " lower")
                                                << (done == Done::Enter ? " Enter" : " Done clicked")
                                                << (how == Open::RightClick ? " right click" : " Edit Contact"));
                ASSERT_TRUE(edit(how, [&](DEEdit& d) {
                    tabTo(d, Box::SPC);
                    typeKeys(upper ? state : state.toLower());
                    // The first letter a capital, the second as typed; nothing completed.
                    EXPECT_EQ(d.box(Box::SPC)->text(), upper ? state : state.left(1) + state.mid(1).toLower());
                    EXPECT_FALSE(d.box(Box::SPC)->hasSelectedText());
                    finish(d, done);
                    if (state != QLatin1String("IN"))
                        return;
                    EXPECT_TRUE(d.isVisible());
                    EXPECT_TRUE(d.warningLabel(Box::County)->isVisible());
                    ASSERT_EQ(QApplication::focusWidget(), d.box(Box::County));
                    typeKeys(QStringLiteral("marion"));
                    finish(d, done);
                }));
                EXPECT_FALSE(leftOpen);
                EXPECT_EQ(G.ContactArrays.ContactSPC[1], state);
                EXPECT_EQ(readLog(), logWith("OH", state.toLatin1(), state == QLatin1String("IN") ? "Marion" : ""));
                EXPECT_EQ(G.MultiplierCount, 1);
                restoreLog();
            }
        }
    }
}

// The other way: a contact of the contest state corrected to another state keeps no county, which
// would still count as a county worked and stand in its Cabrillo line.
TEST_F(EditDialogWindowTest, AContactCorrectedToAnotherStateKeepsNoCounty)
{
    writeLog(logWith("OH", "IN", "Hamilton"));
    window->ReloadLog();
    ASSERT_EQ(G.MultiplierCount, 1);   // Hamilton on CW
    for (Done done : {Done::Click, Done::Enter}) {
        ASSERT_TRUE(edit(Open::RightClick, [&](DEEdit& d) {
            tabTo(d, Box::SPC);
            typeKeys(QStringLiteral("oh"));
            finish(d, done);
        }));
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(readLog(), kInStateLine);
        EXPECT_EQ(G.MultiplierCount, 1);   // Ohio on CW, no county
        writeLog(logWith("OH", "IN", "Hamilton"));
        window->ReloadLog();
    }
}

// Esc leaves the dialog as its close box does, from whichever box it is pressed in (the date and
// time boxes take only their own characters): nothing stored, and the next call the operator types
// goes into the call field, not over the contact that was open.
TEST_F(EditDialogWindowTest, EscLeavesTheContactAsItWasAndTheNextCallGoesToTheEntry)
{
    int opening = 0;
    for (Box b : {Box::Call, Box::RstR, Box::County, Box::RstS, Box::SPC, Box::Date, Box::Time, Box::Mode, Box::Band,
                  Box::SentCounty}) {
        SCOPED_TRACE(ContactEdit::indexOf(b));
        const Open how = opening++ % 2 ? Open::RightClick : Open::EditButton;
        ASSERT_TRUE(edit(how, [&](DEEdit& d) {
            tabTo(d, b);
            typeKeys(QStringLiteral("1"));   // a change that is not stored
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }));
        EXPECT_FALSE(leftOpen);
        EXPECT_TRUE(prompts.messages().isEmpty());   // no check of the box left behind
        EXPECT_EQ(prompts.beeps(), 0);
        EXPECT_EQ(QApplication::focusWidget(), window->txtCall);
        typeKeys(QStringLiteral("k9zzz"));
        EXPECT_EQ(window->txtCall->text(), QStringLiteral("K9ZZZ"));
        EXPECT_EQ(readLog(), kInStateLine);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);   // clears the entry
        EXPECT_TRUE(window->txtCall->text().isEmpty());
        prompts.clear();   // the entry's "Click Log "Time On"!" beeps
    }
}

// The paths beside it: a pasted abbreviation is the state in capitals; two letters that are no
// state or province (NI, which begins Nicaragua) are refused by Done's check as they always were;
// a country is still completed from its third letter and stored as a country, without a
// multiplier.
TEST_F(EditDialogWindowTest, PastedStatesAndTypedCountries)
{
    // The country the third letter completes: the last row of the table that begins with it.
    auto lastCountry = [](const QString& prefix) {
        QString name;
        for (const CountryRow& c : G.CountryTable)
            if (c.country.startsWith(prefix, Qt::CaseInsensitive))
                name = c.country;
        return name;
    };
    const QString indo = lastCountry(QStringLiteral("Ind"));
    ASSERT_TRUE(indo.startsWith(QLatin1String("Ind")));

    struct Case {
        const char* name;
        QString typed;   // keys, or the text pasted with Shift+Insert
        bool pasted;
        QString shown;      // the box before Done
        QString selected;   // the completed rest of a country's name
        QString stored;     // empty: Done refuses, the warning shows
    } cases[] = {
        {"pasted in lower case", "ca", true, "ca", "", "CA"},
        {"pasted PA", "PA", true, "PA", "", "PA"},
        {"two letters that are no state", "ni", false, "Ni", "", ""},
        {"a country from its third letter", "pak", false, "Pakistan", "istan", "Pakistan"},
        {"IN and a third letter", "ind", false, indo, indo.mid(3), indo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(c.typed);
        ASSERT_TRUE(edit(Open::RightClick, [&](DEEdit& d) {
            tabTo(d, Box::SPC);
            if (c.pasted)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ShiftModifier);
            else
                typeKeys(c.typed);
            EXPECT_EQ(d.box(Box::SPC)->text(), c.shown);
            EXPECT_EQ(d.box(Box::SPC)->selectedText(), c.selected);
            // Enter keeps the completion: a country named in full.
            finish(d, Done::Enter);
            EXPECT_EQ(d.warningLabel(Box::SPC)->isVisible(), c.stored.isEmpty());
        }));
        EXPECT_EQ(leftOpen, c.stored.isEmpty());
        if (c.stored.isEmpty()) {
            EXPECT_EQ(prompts.beeps(), 1);
            EXPECT_EQ(readLog(), kInStateLine);
        } else {
            EXPECT_EQ(readLog(), logWith("OH", c.stored.toLatin1()));
            EXPECT_EQ(G.MultiplierCount, c.stored.size() == 2 && c.stored != QLatin1String("IN") ? 1 : 0);
        }
        restoreLog();
    }
}

// A date typed into the dialog's date box reads in the order the PC's locale writes dates; one
// that starts with its year reads as itself everywhere. A date that is none in that order is
// refused with the message, and the contact keeps its date.
TEST_F(EditDialogWindowTest, ATypedDateIsReadInTheLocalesOrder)
{
    struct Case {
        const char* locale;
        const char* typed;
        const char* stored;   // nullptr: refused
        Done done;
    } cases[] = {
        {"en_US", "05/12/2023", "2023/05/12", Done::Enter}, {"en_GB", "05/12/2023", "2023/12/05", Done::Click},
        {"de_DE", "13/12/2023", "2023/12/13", Done::Enter}, {"en_GB", "2023/05/12", "2023/05/12", Done::Enter},
        {"de_DE", "5/12/23", "2023/12/05", Done::Click},    {"en_US", "13/12/2023", nullptr, Done::Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typed << " in " << c.locale);
        DefaultLocale pc(QString::fromLatin1(c.locale));
        ASSERT_TRUE(edit(Open::EditButton, [&](DEEdit& d) {
            tabTo(d, Box::Date);
            typeKeys(QString::fromLatin1(c.typed));
            finish(d, c.done);
        }));
        EXPECT_EQ(leftOpen, c.stored == nullptr);
        if (c.stored) {
            EXPECT_EQ(readLog(), logWith("2024/05/04", c.stored));
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            EXPECT_EQ(readLog(), kInStateLine);
            EXPECT_EQ(prompts.messages(),
                      QStringList({"You have entered an invalid date format!  Type the date as mm/dd/yyyy."}));
        }
        restoreLog();
    }
}

// A contact stored ahead of this PC's now: logged on a PC whose clock ran fast, or restored from
// one. It is 14:30:00 UTC on 05/04/2024 here. The contact opens in either window's dialog, by a
// right click or by Edit Contact, and what the operator leaves of its date and time passes Done,
// whether the keyboard went through their boxes or not; a date or time typed is judged, the time
// on the date the dialog then holds, and refused with its message, the keyboard in the box to
// correct and the contact as it was.
class StoredAheadTest : public EditDialogWindowBase, public ::testing::WithParamInterface<bool> {
protected:
    // The log line of the window's example contact, stored on `date` at `time`.
    static QByteArray lineAt(bool inState, const QByteArray& date, const QByteArray& time)
    {
        QByteArray line = inState ? kInStateLine : kOutStateLine;
        line.replace("\"2024/05/04\",\"14:02:11\"", "\"" + date + "\",\"" + time + "\"");
        return line;
    }
};

TEST_P(StoredAheadTest, OnlyADateOrTimeTheOperatorChangesIsJudged)
{
    const bool inState = GetParam();
    // The keys of one edit, pressed in the dialog once its call box has the keyboard.
    using Keys = std::function<void(DEEdit&)>;
    auto callTo = [](const char* call) -> Keys {
        return [call](DEEdit&) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
            typeKeys(QString::fromLatin1(call));
        };
    };
    auto typeInto = [](Box b, const char* text) -> Keys {
        return [b, text](DEEdit& d) {
            tabTo(d, b);
            typeKeys(QString::fromLatin1(text));
        };
    };
    // Tab through every box without typing, as far as Done.
    const Keys tabThrough = [](DEEdit& d) {
        for (int i = 0; i < 12 && QApplication::focusWidget() != d.cmdDone; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.cmdDone);
    };
    enum Refusal { None, DateAhead, TimeAhead };
    struct Case {
        const char* name;
        QByteArray storedDate, storedTime;
        Keys keys;
        Refusal refusal;
        QByteArray call, date, time;   // stored afterwards; for a refusal, shown in its message
    };
    const Case cases[] = {
        {"ahead: the call changed", "2024/05/04", "14:40:00", callTo("k9xyq"), None, "K9XYQ", "2024/05/04", "14:40:00"},
        {"ahead: Tab through every box", "2024/05/04", "14:40:00", tabThrough, None, "K9XYZ", "2024/05/04", "14:40:00"},
        {"ahead: the date retyped as month and day", "2024/05/04", "14:40:00", typeInto(Box::Date, "05/04"), None,
         "K9XYZ", "2024/05/04", "14:40:00"},
        {"ahead: the time corrected", "2024/05/04", "14:40:00", typeInto(Box::Time, "14:20"), None, "K9XYZ",
         "2024/05/04", "14:20"},
        {"ahead: a time typed after now", "2024/05/04", "14:40:00", typeInto(Box::Time, "14:35"), TimeAhead, "",
         "05/04/2024", "14:35"},
        {"ahead: a date typed after today", "2024/05/04", "14:40:00", typeInto(Box::Date, "05/05/2024"), DateAhead, "",
         "05/05/2024", ""},
        {"tomorrow: the call changed", "2024/05/05", "00:05:00", callTo("k9xyq"), None, "K9XYQ", "2024/05/05",
         "00:05:00"},
        {"tomorrow: the date retyped as month and day", "2024/05/05", "00:05:00", typeInto(Box::Date, "05/05"), None,
         "K9XYZ", "2024/05/05", "00:05:00"},
        {"tomorrow: the date corrected to today", "2024/05/05", "00:05:00", typeInto(Box::Date, "05/04/2024"), None,
         "K9XYZ", "2024/05/04", "00:05:00"},
        {"tomorrow: the time changed on that date", "2024/05/05", "00:05:00", typeInto(Box::Time, "00:04"), TimeAhead,
         "", "05/05/2024", "00:04"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Open how = n % 2 ? Open::RightClick : Open::EditButton;
        const Done done = n / 2 % 2 ? Done::Click : Done::Enter;
        ++n;
        SCOPED_TRACE(testing::Message() << c.name << (how == Open::RightClick ? ", right click" : ", Edit Contact")
                                        << (done == Done::Click ? ", Done clicked" : ", Enter"));
        const QByteArray stored = lineAt(inState, c.storedDate, c.storedTime);
        window.reset();
        open(inState, stored);
        QString focusAfter;   // the box with the keyboard after Done
        ASSERT_TRUE(edit(how, [&](DEEdit& d) {
            c.keys(d);
            finish(d, done);
            if (QApplication::focusWidget())
                focusAfter = QApplication::focusWidget()->objectName();
        }));
        EXPECT_EQ(leftOpen, c.refusal != None);
        if (c.refusal == None) {
            QByteArray line = lineAt(inState, c.date, c.time);
            line.replace("K9XYZ", c.call);
            EXPECT_EQ(readLog(), line);
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
            EXPECT_EQ(prompts.beeps(), 0);
            continue;
        }
        EXPECT_EQ(readLog(), stored);
        const QString refusal =
            c.refusal == DateAhead
                ? QStringLiteral("The date in the Date box, %1 (mm/dd/yyyy), is after today, 05/04/2024 UTC.")
                      .arg(QLatin1String(c.date))
                : QStringLiteral("The time in the Time box, %1 on %2, is after now, 14:30:00 UTC on 05/04/2024.")
                      .arg(QLatin1String(c.time), QLatin1String(c.date));
        // One refusal, one message, also when a click on Done takes the keyboard from the box.
        ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join('|').toStdString();
        EXPECT_TRUE(prompts.messages()[0].startsWith(refusal + QStringLiteral("\r\n\r\nThis program's UTC time is "
                                                                              "this PC's clock, 10:30:00 on 05/04/2024")))
            << prompts.messages()[0].toStdString();
        EXPECT_EQ(focusAfter, c.refusal == DateAhead ? "txtEditDate" : "txtEditTime");
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, StoredAheadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

// The date and the time of a contact are one moment. A contact stored at 00:00:00 on 05/04/2024
// is corrected to 23:59:50 of the day before; it is 00:05:00 UTC. Whichever box the operator
// corrects first, the moment in between (today at 23:59:50, or yesterday at 00:00:00) is no
// refusal while the keyboard moves between the two boxes by Tab, Shift+Tab or a click: it is
// judged when the keyboard leaves the pair for another box, or by Done (clicked or Enter), and
// once both are corrected the contact is stored. A refusal on the way shows one message and puts
// the keyboard in the box to correct, from which the other is reached as before. Both windows, in
// and out of post-contest mode.
class MomentTest : public EditDialogWindowBase, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    bool inState() const { return std::get<0>(GetParam()); }
    bool postContest() const { return std::get<1>(GetParam()); }
    static QByteArray lineAt(bool inState, const QByteArray& date, const QByteArray& time)
    {
        QByteArray line = inState ? kInStateLine : kOutStateLine;
        line.replace("\"2024/05/04\",\"14:02:11\"", "\"" + date + "\",\"" + time + "\"");
        return line;
    }
    // The window over the contact stored at 00:00:00 on 05/04/2024, five minutes later.
    void openAtMidnight()
    {
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(0, 5, 0), Qt::UTC), -4 * 3600);
        open(inState(), lineAt(inState(), "2024/05/04", "00:00:00"));
        if (postContest()) {
            G.LoggedOnFlag = 1;
            window->action(QStringLiteral("mnuPostContest"))->trigger();
            ASSERT_TRUE(window->txtPostConTime->isVisible());
        }
    }
    static void shiftTab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier); }
    static void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // From one box of the pair to the other by the keyboard.
    static void toTheOtherOfThePair(bool fromDate) { fromDate ? tab() : shiftTab(); }
    // The box's text typed over whole, as after Tab into it.
    static void typeOver(const QString& text)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
        typeKeys(text);
    }
    static QString focusName()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

TEST_P(MomentTest, TheTimeThenTheDateOrTheDateThenTheTimeIsStored)
{
    using Keys = std::function<void(DEEdit&)>;
    struct Case {
        const char* name;
        Keys keys;   // the correction, ending with Done
        int refusals;   // "Time After Now!" boxes met on the way
    };
    const Case cases[] = {
        {"the time, Shift+Tab, the date, Done clicked",
         [](DEEdit& d) {
             tabTo(d, Box::Time);
             typeKeys(QStringLiteral("23:59:50"));
             shiftTab();
             EXPECT_EQ(focusName(), "txtEditDate");
             typeKeys(QStringLiteral("05/03/2024"));
             finish(d, Done::Click);
         },
         0},
        {"the time, a click on the date, Enter",
         [](DEEdit& d) {
             tabTo(d, Box::Time);
             typeKeys(QStringLiteral("23:59:50"));
             click(d.box(Box::Date));
             EXPECT_EQ(focusName(), "txtEditDate");
             typeOver(QStringLiteral("05/03/2024"));
             finish(d, Done::Enter);
         },
         0},
        {"the time, Shift+Tab, the date, Tab, Tab out of the pair, Done clicked",
         [](DEEdit& d) {
             tabTo(d, Box::Time);
             typeKeys(QStringLiteral("23:59:50"));
             shiftTab();
             typeKeys(QStringLiteral("05/03/2024"));
             tab();
             tab();
             EXPECT_EQ(focusName(), "txtEditBnd");
             finish(d, Done::Click);
         },
         0},
        {"the date, Tab, the time, Enter",
         [](DEEdit& d) {
             tabTo(d, Box::Date);
             typeKeys(QStringLiteral("05/03/2024"));
             tab();
             EXPECT_EQ(focusName(), "txtEditTime");
             typeKeys(QStringLiteral("23:59:50"));
             finish(d, Done::Enter);
         },
         0},
        {"the time, Done refused, Shift+Tab, the date, Done",
         [](DEEdit& d) {
             tabTo(d, Box::Time);
             typeKeys(QStringLiteral("23:59:50"));
             finish(d, Done::Click);
             EXPECT_TRUE(d.isVisible());
             EXPECT_EQ(focusName(), "txtEditTime");
             shiftTab();
             EXPECT_EQ(focusName(), "txtEditDate");
             typeOver(QStringLiteral("05/03/2024"));
             finish(d, Done::Click);
         },
         1},
        {"the time, Tab out of the pair refused, Shift+Tab, the date, Tab, Tab, Enter",
         [](DEEdit& d) {
             tabTo(d, Box::Time);
             typeKeys(QStringLiteral("23:59:50"));
             tab();
             EXPECT_EQ(focusName(), "txtEditTime");
             shiftTab();
             EXPECT_EQ(focusName(), "txtEditDate");
             typeOver(QStringLiteral("05/03/2024"));
             tab();
             tab();
             EXPECT_EQ(focusName(), "txtEditBnd");
             finish(d, Done::Enter);
         },
         1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        openAtMidnight();
        const Open how = n++ % 2 ? Open::RightClick : Open::EditButton;
        ASSERT_TRUE(edit(how, c.keys));
        EXPECT_FALSE(leftOpen);
        EXPECT_EQ(readLog(), lineAt(inState(), "2024/05/03", "23:59:50"));
        ASSERT_EQ(prompts.messages().size(), c.refusals) << prompts.messages().join('|').toStdString();
        for (const auto& call : prompts.callsOf(QStringLiteral("message"))) {
            EXPECT_EQ(call.title, "Time After Now!");
            EXPECT_TRUE(call.text.startsWith("The time in the Time box, 23:59:50 on 05/04/2024, is after now, "
                                             "00:05:00 UTC on 05/04/2024."))
                << call.text.toStdString();
        }
    }
}

// Every way the keyboard leaves the Date or the Time box, with each of the two refused. A move
// between the two boxes judges nothing and lands where the operator sent it; a move out of the
// pair to another box, and Done, show the one refusal and put the keyboard in the refused box.
TEST_P(MomentTest, AMoveWithinThePairJudgesNothingAndAMoveOutJudgesTheMoment)
{
    struct Wrong {
        const char* name;
        const char* date;
        const char* time;
        Box box;
        const char* title;
    };
    const Wrong wrongs[] = {
        {"a time after now", "05/04/2024", "23:59:50", Box::Time, "Time After Now!"},
        {"a date after today", "05/05/2024", "00:00:00", Box::Date, "Date After Today!"},
        {"a time that is none", "05/04/2024", "25:00", Box::Time, "Invalid Time Format!"},
        {"a date that is none", "02/30/2024", "00:00:00", Box::Date, "Invalid Date Format!"},
    };
    enum class To { Pair, Out, Done };
    struct Move {
        const char* name;
        Box from;
        std::function<void(DEEdit&)> move;
        To to;
        const char* lands;   // the box with the keyboard after a move that judges nothing
    };
    const Move moves[] = {
        {"Tab from the date", Box::Date, [](DEEdit&) { tab(); }, To::Pair, "txtEditTime"},
        {"Shift+Tab from the time", Box::Time, [](DEEdit&) { shiftTab(); }, To::Pair, "txtEditDate"},
        {"a click on the date from the time", Box::Time, [](DEEdit& d) { click(d.box(Box::Date)); }, To::Pair,
         "txtEditDate"},
        {"a click on the time from the date", Box::Date, [](DEEdit& d) { click(d.box(Box::Time)); }, To::Pair,
         "txtEditTime"},
        {"Tab from the time", Box::Time, [](DEEdit&) { tab(); }, To::Out, nullptr},
        {"Shift+Tab from the date", Box::Date, [](DEEdit&) { shiftTab(); }, To::Out, nullptr},
        {"a click on the mode from the time", Box::Time, [](DEEdit& d) { click(d.box(Box::Mode)); }, To::Out,
         nullptr},
        {"a click on the call from the date", Box::Date, [](DEEdit& d) { click(d.box(Box::Call)); }, To::Out,
         nullptr},
        {"Done clicked from the time", Box::Time, [](DEEdit& d) { finish(d, Done::Click); }, To::Done, nullptr},
        {"Enter in the date", Box::Date, [](DEEdit& d) { finish(d, Done::Enter); }, To::Done, nullptr},
    };
    openAtMidnight();
    const QByteArray stored = readLog();
    for (const Wrong& w : wrongs)
        for (const Move& m : moves) {
            SCOPED_TRACE(testing::Message() << w.name << ", " << m.name);
            prompts.clear();
            ASSERT_TRUE(edit(Open::EditButton, [&](DEEdit& d) {
                tabTo(d, Box::Date);
                typeKeys(QString::fromLatin1(w.date));
                tab();   // to the time: nothing judged yet
                typeKeys(QString::fromLatin1(w.time));
                if (m.from == Box::Date)
                    shiftTab();
                ASSERT_EQ(QApplication::focusWidget(), d.box(m.from));
                ASSERT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
                m.move(d);
                EXPECT_TRUE(d.isVisible());
                if (m.to == To::Pair) {
                    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join('|').toStdString();
                    EXPECT_EQ(focusName(), m.lands);
                    return;
                }
                ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join('|').toStdString();
                EXPECT_EQ(prompts.callsOf(QStringLiteral("message"))[0].title, w.title);
                EXPECT_EQ(QApplication::focusWidget(), d.box(w.box));
                // From the refused box the other box of the pair is reached, and judges nothing.
                const bool inDate = w.box == Box::Date;
                toTheOtherOfThePair(inDate);
                EXPECT_EQ(QApplication::focusWidget(), d.box(inDate ? Box::Time : Box::Date));
                EXPECT_EQ(prompts.messages().size(), 1);
            }));
            EXPECT_TRUE(leftOpen);
            EXPECT_EQ(readLog(), stored);
        }
}

// The PC's clock is right but the program adds 3 hours for UTC where 4 are right: its UTC is an
// hour behind, and a contact corrected to a time that has passed is refused as after now. The
// message gives the program's UTC time and says what it is made of, the PC's clock and the
// offset, under the box's own title.
TEST_P(MomentTest, ATimeRefusedAsAfterNowNamesThePCsClockAndTheOffset)
{
    openAtMidnight();
    G.UtcOffsetHours = 3;
    ASSERT_TRUE(edit(Open::RightClick, [](DEEdit& d) {
        tabTo(d, Box::Date);
        typeKeys(QStringLiteral("05/03/2024"));
        tab();
        typeKeys(QStringLiteral("23:30"));
        finish(d, Done::Enter);
    }));
    EXPECT_TRUE(leftOpen);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.calls().last().title, "Time After Now!");
    EXPECT_EQ(prompts.messages()[0],
              "The time in the Time box, 23:30 on 05/03/2024, is after now, 23:05:00 UTC on 05/03/2024.\r\n\r\n"
              "This program's UTC time is this PC's clock, 20:05:00 on 05/03/2024, with 3 hours added for UTC (the "
              "station setup's \"Hours added for UTC\"). If the contact's time is right, the PC's clock or that offset "
              "is wrong: correct it, then edit the contact again.");
}

INSTANTIATE_TEST_SUITE_P(BothWindows, MomentTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info) {
                             return std::string(std::get<0>(info.param) ? "Infrm" : "Outfrm") +
                                    (std::get<1>(info.param) ? "_PostContest" : "");
                         });

}   // namespace
