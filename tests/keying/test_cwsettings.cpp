// The CW settings window: Done writes CW.txt and the timing settings, which the next run reads
// back; the loop count's buttons and calibration; the boxes' checks and key filters.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "CwFixture.h"
#include "KeyingPorts.h"

#include <string>
#include <utility>

#include "keying/KeyerSettings.h"
#include "keying/KeyerStartup.h"
#include "platform/SettingsStore.h"
#include "tests/support/PtyPair.h"
#include "tests/support/FileBytes.h"

namespace {
void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

const QString InvalidCWPort =
    QStringLiteral("The port you have selected for CW keying is invalid.  Please select another or enter 0 for none.");

// The keying outputs of the window, and whether the serial port's line keys for them.
struct KeyingOutput {
    const char* name;
    QRadioButton* CWFrm::*option;
    int method;
    bool keysOnThePort;
};
const KeyingOutput Outputs[] = {
    {"RTS", &CWFrm::Option1, 1, true},   {"DTR", &CWFrm::Option2, 2, true},     {"Printer", &CWFrm::Option3, 3, false},
    {"None", &CWFrm::Option4, 0, false}, {"WinKey", &CWFrm::Option5, 5, false},
};

// Serial port 7 is a pty, on this machine's own key lines: it opens, but its modem lines cannot
// be set, as on a USB adapter without them.
class CwPortTest : public CwTest {
protected:
    void SetUp() override
    {
        CwTest::SetUp();
        ASSERT_TRUE(pty.ok());
        qputenv("VQPLOG_COM7", pty.slavePath().toLocal8Bit());
        Platform::setKeyLineHardware(nullptr);
        cw->Text10->setText(QStringLiteral("0"));
        prompts.clear();
    }
    void TearDown() override
    {
        cw->hide();
        main.hide();
        Platform::setKeyLineHardware(&lines);
        qunsetenv("VQPLOG_COM7");
        CwTest::TearDown();
    }
    // The window opened from the main window, which has the keyboard until then.
    void showWindow()
    {
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        cw->show();
        cw->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(cw));
    }
    // The operator clicks into the Serial box and types a port over what it holds.
    void typePort(const char* port)
    {
        QTest::mouseClick(cw->Text10, Qt::LeftButton);
        cw->Text10->selectAll();
        QTest::keyClicks(cw->Text10, QString::fromLatin1(port));
        ASSERT_EQ(QApplication::focusWidget(), cw->Text10);
    }
    QStringList told() { return KeyingPorts::takeRefusals(prompts); }

    PtyPair pty;
};
}   // namespace

TEST_F(CwTest, DoneWritesCwTxtThatReadsBackAndTheTimingSettings)
{
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13})
        cw->Text[i]->setText(QString());
    cw->Text10->setText(QStringLiteral("0"));
    cw->Text11->setText(QStringLiteral("13"));
    setOptionValue(cw->Option4, true);
    setOptionValue(cw->OptSleep, true);
    cw->show();
    cw->Command1_Click();

    EXPECT_FALSE(cw->isVisible());
    const QByteArray expected = QByteArray("\"\"\r\n").repeated(9) + "\"0\"\r\n\"13\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n0\r\n"
                                                                     "\"&H378\"\r\n1\r\n\"0\"\r\n";
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("CW.txt"))), expected);
    EXPECT_EQ(Platform::getSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection")),
              QStringLiteral("Sleep"));
    EXPECT_EQ(Platform::getSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset")),
              QStringLiteral("0"));

    // What Done wrote is what the station setup reads at the next start.
    cw->Text2->setText(QStringLiteral("TU $ 5NN ^"));
    setOptionValue(cw->Option3, true);
    cw->Command1_Click();
    const KeyerSettings::CWSettings back = KeyerSettings::readCW(dir.path());
    EXPECT_TRUE(back.complete);
    EXPECT_EQ(back.messages[1], QStringLiteral("TU $ 5NN ^"));
    EXPECT_EQ(back.messages[8], KeyerSettings::EmptyF9Message);
    EXPECT_EQ(back.keyMethod, 3);

    // The next run's window ticks the saved timing method.
    CWFrm::unload();
    CWFrm& next = CWFrm::instance();
    EXPECT_TRUE(next.OptSleep->isChecked());
    EXPECT_FALSE(next.txtLoop->isEnabled());
    cw = &next;
    Platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Timer"));
}

TEST_F(CwTest, LoopCountIsCalibratedOnceAndSurvivesARestart)
{
    // No time passes on the fake clock: the count stands at its own total.
    setOptionValue(cw->optLoop, true);
    EXPECT_EQ(cw->CWLoopOffset, 5000000);
    EXPECT_EQ(cw->txtLoop->text(), QStringLiteral("5000000"));
    EXPECT_TRUE(cw->cmdLoopFaster->isEnabled());

    cw->txtLoop->setText(QStringLiteral("500"));
    EXPECT_EQ(cw->CWLoopOffset, 500);
    cw->Command1_Click();

    CWFrm::unload();
    cw = &CWFrm::instance();
    EXPECT_TRUE(cw->optLoop->isChecked());
    EXPECT_EQ(cw->CWLoopOffset, 500);   // not calibrated again

    const std::pair<const char*, const char*> faster[] = {{"500", "450"}, {"45", "40"}};
    for (auto [from, to] : faster) {
        cw->txtLoop->setText(QString::fromLatin1(from));
        cw->cmdLoopFaster_Click();
        EXPECT_EQ(cw->txtLoop->text(), QString::fromLatin1(to)) << from;
    }
    cw->txtLoop->setText(QStringLiteral("500"));
    cw->cmdLoopSlower_Click();
    EXPECT_EQ(cw->txtLoop->text(), QStringLiteral("556"));
    EXPECT_EQ(cw->CWLoopOffset, 556);
    Platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWSelection"), QStringLiteral("Timer"));
    Platform::saveSetting(QStringLiteral("Settings"), QStringLiteral("UserCWLoopOffset"), QStringLiteral("0"));
}

TEST_F(CwTest, CalibrationOnTheRealClockCountsTurnsPerSixtyMilliseconds)
{
    Platform::setMonotonic(nullptr);
    cw->CWLoopOffset = 0;
    cw->CalibrateLoop();
    EXPECT_GT(cw->CWLoopOffset, 0);
    EXPECT_EQ(cw->CWLoopOffset, std::nearbyint(cw->CWLoopOffset));
}

TEST_F(CwTest, BoxesCheckWhatTheyHold)
{
    struct Row {
        const char* text;
        const char* box;
        int interval;
    };
    const Row repeat[] = {{"0.5", "0.5", 500}, {"59.5", "59.5", 59500}, {"60", "0", 0}, {"abc", "0", 0}, {"", "0", 0}};
    for (const Row& r : repeat) {
        cw->txtCWLoop->setText(QString::fromLatin1(r.text));
        cw->txtCWLoop_LostFocus();
        EXPECT_EQ(cw->txtCWLoop->text(), QString::fromLatin1(r.box)) << r.text;
        EXPECT_EQ(cw->tmrRepeat->interval(), r.interval) << r.text;
    }

    cw->txtSpace->setText(QStringLiteral("-8"));
    cw->Command5_Click();   // Less: -9 for a moment, then back to -8
    EXPECT_EQ(cw->txtSpace->text(), QStringLiteral("-8"));
    cw->Command6_Click();
    EXPECT_EQ(cw->txtSpace->text(), QStringLiteral("-7"));
    cw->txtSpace->setText(QStringLiteral("-"));
    cw->txtSpace_LostFocus();
    EXPECT_EQ(cw->txtSpace->text(), QStringLiteral("0"));

    cw->Text11->setText(QStringLiteral(":"));
    cw->Text11_LostFocus();
    EXPECT_EQ(cw->Text11->text(), QStringLiteral("0"));

    // The port box: not a number is port 0, which opens nothing.
    cw->Text10->setText(QStringLiteral("1:"));
    cw->Text10_LostFocus();
    EXPECT_EQ(cw->Text10->text(), QStringLiteral("0"));
    EXPECT_FALSE(cw->commOpen());
    cw->Text10->setText(QStringLiteral("1"));
    cw->Text10_LostFocus();
    EXPECT_TRUE(cw->commOpen());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(CwTest, MessageBoxesTypeCapitalsAndNoDoubleQuote)
{
    cw->show();
    cw->Text3->setFocus();
    QTest::keyClicks(cw->Text3, QStringLiteral("cq \"de\" k9"));
    EXPECT_EQ(cw->Text3->text(), QStringLiteral("CQ DE K9"));
    QTest::keyClicks(cw->Text11, QStringLiteral("a2-"));
    EXPECT_EQ(cw->Text11->text(), QStringLiteral("202"));
    cw->hide();
}

TEST_F(CwTest, TestButtonSendsTheNinthMessage)
{
    cw->Text9->setText(QStringLiteral("VVV DE "));
    bool shownWhileSending = false;
    atPump = [&](int) { shownWhileSending = shownWhileSending || !cw->Label23->isHidden(); };
    cw->Command4_Click();
    EXPECT_EQ(sent(), QStringLiteral("VVV DE "));
    EXPECT_TRUE(shownWhileSending);
    EXPECT_TRUE(cw->Label23->isHidden());

    lines.events.clear();
    setOptionValue(cw->Option4, true);
    cw->Command4_Click();   // no output: nothing is sent
    EXPECT_TRUE(lines.events.isEmpty());
}

// Leaving the Serial box tests its port only for the keying that uses it. With RTS or DTR keying a
// port whose modem lines cannot be set is "Invalid port." (and not kept) whether the box is left by
// Tab, by a click elsewhere or by a click on Done; with the keyer device (its port is set in its
// own window), the parallel port or none the port is not used, and nothing comes up.
TEST_F(CwPortTest, LeavingTheSerialBoxTestsThePortOnlyForSerialKeying)
{
    enum class Leave { Tab, Click, Done };
    const std::pair<Leave, const char*> leaves[] = {
        {Leave::Tab, "Tab"}, {Leave::Click, "click"}, {Leave::Done, "Done"}};
    for (const KeyingOutput& o : Outputs) {
        for (const auto& [leave, how] : leaves) {
            SCOPED_TRACE(std::string(o.name) + ", left by " + how);
            showWindow();
            QTest::mouseClick(cw->*o.option, Qt::LeftButton);   // the Serial box holds 0: nothing to test
            ASSERT_EQ(G.CWKeyMethod, o.method);
            EXPECT_EQ(told(), QStringList());
            typePort("7");
            switch (leave) {
            case Leave::Tab: QTest::keyClick(cw->Text10, Qt::Key_Tab); break;
            case Leave::Click: QTest::mouseClick(cw->Text1, Qt::LeftButton); break;
            case Leave::Done: QTest::mouseClick(cw->Command1, Qt::LeftButton); break;
            }
            EXPECT_NE(QApplication::focusWidget(), cw->Text10);
            EXPECT_EQ(told(), o.keysOnThePort ? QStringList{InvalidCWPort} : QStringList());
            EXPECT_FALSE(cw->commOpen());
            EXPECT_EQ(cw->isVisible(), leave != Leave::Done);
            if (leave == Leave::Done) {
                EXPECT_EQ(KeyerSettings::readCW(dir.path()).port, QStringLiteral("7"));
            }
            cw->Text10->setText(QStringLiteral("0"));
        }
    }
}

// Settings that name such a port come from CW.txt at start, or stand in the box while another
// keying is chosen: nothing is said until RTS or DTR keying is chosen in the window or used.
// Choosing it tests the port then; with it, the first message sent (the Test button) does.
TEST_F(CwPortTest, ThePortIsTestedWhenSerialKeyingIsChosenOrUsed)
{
    for (const KeyingOutput& o : Outputs) {
        SCOPED_TRACE(o.name);
        CWFrm::unload();
        frmWinKey::unload();
        writeFile(dir.filePath(QStringLiteral("CW.txt")),
                  QByteArray("\"\"\r\n").repeated(8) + "\"E\"\r\n\"7\"\r\n\"20\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n" +
                      QByteArray::number(o.method) + "\r\n\"&H378\"\r\n0\r\n\"0\"\r\n");
        // The station setup's loading.
        KeyerStartup::readFiles();
        KeyerStartup::fillCWWindow();
        cw = &CWFrm::instance();
        ASSERT_TRUE((cw->*o.option)->isChecked());
        EXPECT_EQ(told(), QStringList()) << "at start";

        // The window opened from the main window and the Serial box passed through.
        showWindow();
        typePort("7");
        QTest::keyClick(cw->Text10, Qt::Key_Tab);
        EXPECT_EQ(told(), o.keysOnThePort ? QStringList{InvalidCWPort} : QStringList());

        if (o.keysOnThePort) {
            // Used: the Test button's message.
            QTest::mouseClick(cw->Command4, Qt::LeftButton);
            EXPECT_EQ(told(), QStringList{InvalidCWPort});
        } else {
            // RTS, then DTR, chosen afterwards: each tests the port it is to key.
            for (QRadioButton* serial : {cw->Option1, cw->Option2}) {
                QTest::mouseClick(serial, Qt::LeftButton);
                EXPECT_EQ(told(), QStringList{InvalidCWPort}) << serial->text().toStdString();
            }
        }
        EXPECT_FALSE(cw->commOpen());
        cw->hide();
    }
}
