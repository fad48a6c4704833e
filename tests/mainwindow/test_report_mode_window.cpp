// The report typed after a mode change is the report stored, in both main windows: the call
// typed, the keyboard in a report box holding the default report, then the mode changed by every
// way the operator or the radio has (the Mode menu by its letter, by its arrows, by the mouse, the
// mode label, a radio on a pty that turns to the other mode; and the menu opened and closed
// without a change). The report box holds the new mode's default selected whole, the digits
// typed replace it, and log.txt holds what was typed.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/Globals.h"
#include "keying/BlindFrm.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/mainwindow/PolledRadio.h"

namespace {

enum class Way { MenuLetter, MenuArrows, AltThenLetters, MenuMouse, Label, Radio, MenuClosed };
enum class Win { Out, In };
enum class Box { Received, Sent };

struct Row {
    Way way;
    Win window;
    Box box;
    bool toPhone;   // CW to PH, else PH to CW
};

const char* wayName(Way w)
{
    switch (w) {
    case Way::MenuLetter: return "MenuLetter";
    case Way::MenuArrows: return "MenuArrows";
    case Way::AltThenLetters: return "AltThenLetters";
    case Way::MenuMouse: return "MenuMouse";
    case Way::Label: return "Label";
    case Way::Radio: return "Radio";
    case Way::MenuClosed: return "MenuClosed";
    }
    return "";
}

std::string rowName(const testing::TestParamInfo<Row>& info)
{
    const Row& r = info.param;
    return std::string(wayName(r.way)) + (r.window == Win::Out ? "_Outfrm" : "_Infrm") +
           (r.box == Box::Received ? "_Received" : "_Sent") + (r.toPhone ? "_CWtoPH" : "_PHtoCW");
}

void PrintTo(const Row& r, std::ostream* os) { *os << rowName(testing::TestParamInfo<Row>(r, 0)); }

class ReportModeWindow : public MainFrameTest {
protected:
    KenwoodRadio radio;

    void SetUp() override
    {
        MainFrameTest::SetUp();
        loadPositionTables();
        G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    }
    void TearDown() override
    {
        w.reset();
        stopPolledRadio();
        BlindFrm::unload();
        MainFrameTest::TearDown();
    }

    // The radio on 20 m in `mode`, polled by the window from its load.
    void radioOn(const QString& mode)
    {
        pollRadioOnCom1(radio);
        radio.hz = 14025000;
        radio.mode = mode;
    }

    void open(Win which)
    {
        G.OutOfStateFlag = which == Win::Out ? 1 : 0;
        if (which == Win::Out)
            w = shown<Outfrm>();
        else
            w = shown<Infrm>();
        G.LoggedOnFlag = 1;
        prompts.clear();
    }
    // The keyboard back in the main window after a menu closed (as the window manager gives it).
    void backToWindow()
    {
        if (QApplication::activePopupWidget() || QApplication::activeWindow() == w.get())
            return;
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    QMenu* modeMenu() const { return w->findChild<QMenu*>(QStringLiteral("mnuBand")); }

    // Changes the mode to `mode` ("CW" or "PH") the way of the row (MenuClosed: opens the Mode
    // menu by its keys and leaves it with Esc, changing nothing).
    void changeMode(Way way, const QString& mode)
    {
        const bool phone = mode == QLatin1String("PH");
        QAction* item = w->action(phone ? QStringLiteral("mnuSSB") : QStringLiteral("mnu160"));
        switch (way) {
        case Way::MenuLetter:
        case Way::MenuArrows:
        case Way::AltThenLetters:
        case Way::MenuClosed: {
            if (way == Way::AltThenLetters) {
                // Alt alone gives the menu bar the keyboard; M opens the Mode menu.
                QTest::keyClick(focused(), Qt::Key_Alt);
                ASSERT_EQ(focused(), w->menuBar);
                QTest::keyClick(w->menuBar, Qt::Key_M);
            } else {
                QTest::keyClick(focused(), Qt::Key_M, Qt::AltModifier);
            }
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_EQ(popup, modeMenu());
            if (way == Way::MenuLetter || way == Way::AltThenLetters) {
                QTest::keyClick(popup, phone ? Qt::Key_P : Qt::Key_C);
            } else if (way == Way::MenuArrows) {
                // The menu opens on its first item, CW.
                if (phone)
                    QTest::keyClick(popup, Qt::Key_Down);
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                // Esc closes the menu; a menu bar left with the keyboard takes a second Esc.
                QTest::keyClick(popup, Qt::Key_Escape);
                backToWindow();
                if (focused() == w->menuBar)
                    QTest::keyClick(w->menuBar, Qt::Key_Escape);
            }
            break;
        }
        case Way::MenuMouse: {
            QTest::mouseClick(w->menuBar, Qt::LeftButton, {},
                              w->menuBar->actionGeometry(modeMenu()->menuAction()).center());
            ASSERT_EQ(QApplication::activePopupWidget(), modeMenu());
            QTest::mouseClick(modeMenu(), Qt::LeftButton, {}, modeMenu()->actionGeometry(item).center());
            break;
        }
        case Way::Label: QTest::mouseClick(w->Label30, Qt::LeftButton); break;
        case Way::Radio:
            radio.mode = phone ? QStringLiteral("LSB") : QStringLiteral("CW");
            ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentMode == mode; }, 5000));
            break;
        }
        ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
        backToWindow();
    }

    // The rest of the exchange after the report received, then Enter.
    void finishFromReceived(Win which)
    {
        keys(which == Win::Out ? QStringLiteral(" mari") : QStringLiteral(" in mari"));
        key(Qt::Key_Return);
    }
    // The line log.txt holds for the contact with K9ABC (out-of-state window) or W9ABC (in-state
    // window, our county Marion), from Marion, on 20 m unless `band` says otherwise.
    static QByteArray line(Win which, const QString& sent, const QString& received, const QString& mode,
                           const QString& frequency, const QString& band = QStringLiteral("20"))
    {
        const QString head = which == Win::Out ? QStringLiteral("\"K9ABC\",\"%1\",\"%2\",\"\",\"Marion\",\"\",\"\",")
                                               : QStringLiteral("\"W9ABC\",\"%1\",\"%2\",\"IN\",\"Marion\",\"\",\"Marion\",");
        return (head.arg(sent, received) +
                QStringLiteral("\"\",\"\",\"\",\"\",\"2024/05/04\",\"14:30:00\",\"%1\",\"%2\",0,\"\",\"\",\"%3\"\r\n")
                    .arg(mode, band, frequency))
            .toLatin1();
    }

    std::unique_ptr<MainFrame> w;
};

class ReportAfterModeChangeTest : public ReportModeWindow, public testing::WithParamInterface<Row> {};

TEST_P(ReportAfterModeChangeTest, TheDigitsTypedReplaceTheNewDefaultAndAreStored)
{
    const Row r = GetParam();
    const QString from = r.toPhone ? QStringLiteral("CW") : QStringLiteral("PH");
    const QString to = r.way == Way::MenuClosed ? from : r.toPhone ? QStringLiteral("PH") : QStringLiteral("CW");
    const QString fromDefault = from == QLatin1String("PH") ? QStringLiteral("59") : QStringLiteral("599");
    const QString toDefault = to == QLatin1String("PH") ? QStringLiteral("59") : QStringLiteral("599");
    const QString typed = to == QLatin1String("PH") ? QStringLiteral("57") : QStringLiteral("579");
    G.CurrentMode = from;
    if (r.way == Way::Radio)
        radioOn(from == QLatin1String("PH") ? QStringLiteral("LSB") : QStringLiteral("CW"));
    open(r.window);
    if (r.way == Way::Radio) {
        ASSERT_TRUE(QTest::qWaitFor([] { return G.CurrentFrequency == QLatin1String("14.025"); }, 5000));
    }
    ASSERT_EQ(G.CurrentMode, from);
    const bool out = r.window == Win::Out;
    QLineEdit* report = r.box == Box::Received ? w->txtRSTR : w->txtRSTS;

    // The call, then the keyboard in the report box, its default selected.
    ASSERT_EQ(focused(), w->txtCall);
    keys(out ? QStringLiteral("k9abc") : QStringLiteral("w9abc"));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), w->txtRSTR);
    if (r.box == Box::Sent) {
        key(Qt::Key_Tab);
        keys(out ? QStringLiteral("mari ") : QStringLiteral("in mari "));
    }
    ASSERT_EQ(focused(), report);
    ASSERT_EQ(report->selectedText(), fromDefault);

    changeMode(r.way, to);
    ASSERT_EQ(G.CurrentMode, to);
    EXPECT_EQ(w->Label30->text(), to);
    // The report box with the keyboard holds the new default, selected whole, as after Tab.
    EXPECT_EQ(focused(), report);
    EXPECT_EQ(report->text(), toDefault);
    EXPECT_EQ(report->selectedText(), toDefault);

    keys(typed);
    EXPECT_EQ(report->text(), typed);
    if (r.box == Box::Received)
        finishFromReceived(r.window);
    else
        key(Qt::Key_Return);

    // The typed report is stored; the other report, the default of the old mode, follows the mode.
    const QString sent = r.box == Box::Sent ? typed : toDefault;
    const QString received = r.box == Box::Received ? typed : toDefault;
    EXPECT_EQ(readLog(), line(r.window, sent, received, to, r.way == Way::Radio ? QStringLiteral("14.025") : QString()));
}

std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (Way way : {Way::MenuLetter, Way::MenuArrows, Way::AltThenLetters, Way::MenuMouse, Way::Label, Way::Radio, Way::MenuClosed})
        for (Win window : {Win::Out, Win::In})
            for (Box box : {Box::Received, Box::Sent})
                for (bool toPhone : {true, false})
                    rows.push_back({way, window, box, toPhone});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(ModeChangeEveryWay, ReportAfterModeChangeTest, testing::ValuesIn(allRows()), rowName);

class ReportBothWindowsTest : public ReportModeWindow, public testing::WithParamInterface<Win> {};

// The radio turning to phone between the first and the second digit of a report takes neither:
// the report being typed keeps its caret and is stored as typed.
TEST_P(ReportBothWindowsTest, ARadioChangingModeBetweenTwoDigitsTakesNone)
{
    radioOn(QStringLiteral("CW"));
    open(GetParam());
    ASSERT_TRUE(QTest::qWaitFor([] { return G.CurrentFrequency == QLatin1String("14.025"); }, 5000));
    keys(GetParam() == Win::Out ? QStringLiteral("k9abc") : QStringLiteral("w9abc"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("5"));
    ASSERT_EQ(w->txtRSTR->text(), QStringLiteral("5"));
    radio.mode = QStringLiteral("LSB");
    ASSERT_TRUE(QTest::qWaitFor([] { return G.CurrentMode == QLatin1String("PH"); }, 5000));
    EXPECT_EQ(w->txtRSTR->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtRSTR->cursorPosition(), 1);
    keys(QStringLiteral("7"));
    EXPECT_EQ(w->txtRSTR->text(), QStringLiteral("57"));
    finishFromReceived(GetParam());
    EXPECT_EQ(readLog(), line(GetParam(), QStringLiteral("59"), QStringLiteral("57"), QStringLiteral("PH"),
                              QStringLiteral("14.025")));
}

// A band picked from the Band menu by its keys (Alt+B, Down, Down, Enter: 40) leaves the report
// received selected as Tab left it: the report typed afterwards replaces it.
TEST_P(ReportBothWindowsTest, ABandPickedByTheMenuKeysLeavesTheReportSelected)
{
    open(GetParam());
    keys(GetParam() == Win::Out ? QStringLiteral("k9abc") : QStringLiteral("w9abc"));
    key(Qt::Key_Tab);
    ASSERT_EQ(w->txtRSTR->selectedText(), QStringLiteral("599"));
    QTest::keyClick(focused(), Qt::Key_B, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    backToWindow();
    ASSERT_EQ(G.CurrentBand, QStringLiteral("40"));
    EXPECT_EQ(focused(), w->txtRSTR);
    EXPECT_EQ(w->txtRSTR->selectedText(), QStringLiteral("599"));
    keys(QStringLiteral("579"));
    finishFromReceived(GetParam());
    EXPECT_EQ(readLog(), line(GetParam(), QStringLiteral("599"), QStringLiteral("579"), QStringLiteral("CW"), QString(),
                              QStringLiteral("40")));
}

INSTANTIATE_TEST_SUITE_P(BothWindows, ReportBothWindowsTest, testing::Values(Win::Out, Win::In),
                         [](const testing::TestParamInfo<Win>& i) {
                             return std::string(i.param == Win::Out ? "Outfrm" : "Infrm");
                         });

}   // namespace
