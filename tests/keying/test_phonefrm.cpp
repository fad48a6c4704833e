// The voice keyer: F-key messages with push-to-talk on a recording key line and the recording
// sound fake (timed on a fake clock), the playback watch, Esc, the repeat, Test and Done.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/Globals.h"
#include "keying/CWFrm.h"
#include "keying/KeyerSettings.h"
#include "keying/KeyerStartup.h"
#include "keying/MMControl.h"
#include "keying/PhoneFrm.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/Sound.h"
#include "platform/VbControls.h"
#include "tests/support/FakeKeyLines.h"
#include "test_sound_wave.h"
#include "KeyingPorts.h"
#include "tests/support/Overlap.h"
#include "tests/support/TextFit.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeMonotonic.h"
#include "platform/ReopenPacer.h"
#include "tests/support/FakeSound.h"
#include "tests/support/PtyPair.h"

#include <functional>

namespace {

constexpr int F1 = 112;
constexpr int F5 = 116;

class PhoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhoneFrm::unload();
        CWFrm::unload();
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        G.ProgramFolder = dir.path();
        G.DataFolder = dir.path();
        qputenv("VQPLOG_COM3", "/dev/fake-com3");
        Platform::setClock(&clock);
        Platform::setPrompts(&prompts);
        f1 = dir.filePath(QStringLiteral("cq.wav"));
        f5 = dir.filePath(QStringLiteral("exchange.wav"));
        ASSERT_TRUE(TestWave::write(f1, TestWave::wave(500)));
        ASSERT_TRUE(TestWave::write(f5, TestWave::wave(800)));
        phone = &PhoneFrm::instance();
        phone->Text1->setText(f1);
        phone->Text5->setText(f5);
        phone->Text10->setText(QStringLiteral("3"));
        setOptionValue(phone->Option1, true);   // RTS
    }
    void TearDown() override
    {
        PhoneFrm::unload();
        CWFrm::unload();
        Platform::setClock(nullptr);
        Platform::setPrompts(nullptr);
        qunsetenv("VQPLOG_COM3");
        resetGlobals();
    }

    // One tick of the playback watch, as the 40 ms timer gives it.
    void tick()
    {
        ASSERT_TRUE(phone->Timer1->isEnabled());
        phone->Timer1_Timer();
    }

    QStringList takeMessages() { return KeyingPorts::takeRefusals(prompts); }
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    QTemporaryDir dir;
    Platform::FakeClock clock;
    Platform::FakeSound sound;
    FakeKeyLines lines;
    Platform::ScriptedPrompts prompts;
    PhoneFrm* phone = nullptr;
    QString f1, f5;
};

const QString InvalidPhonePort = QStringLiteral(
    "The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none.");

// The main window the voice keyer's window is opened from: it has the keyboard until then.
struct StandInWindow : QWidget {
    void showActive()
    {
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
    }
};

// A click on an option button's round indicator: the button is wider than its caption, and a
// press beside the caption is no click.
void clickOption(QRadioButton* option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

struct LineCase {
    const char* name;
    QRadioButton* PhoneFrm::*option;
    const char* port;
    const char* keyedLine;
    QString rts, dtr, lpt;   // what each line went through, open and release included
};

}   // namespace

TEST_F(PhoneTest, FKeyKeysTheSelectedLineWhileTheMessagePlays)
{
    const LineCase cases[] = {
        {"RTS", &PhoneFrm::Option1, "3", "RTS", "010", "0", ""},
        {"DTR", &PhoneFrm::Option2, "3", "DTR", "0", "010", ""},
        {"parallel only", &PhoneFrm::Option3, "0", "LPT", "", "", "10"},
        // A serial port with Parallel selected keys its RTS line as well.
        {"parallel and serial", &PhoneFrm::Option3, "3", "LPT", "010", "0", "10"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        phone->closeCommPhone();
        lines.events.clear();
        sound.played.clear();
        phone->Text10->setText(QString::fromLatin1(c.port));
        setOptionValue(phone->*c.option, true);

        phone->FKeyPhone(F1);
        EXPECT_TRUE(lines.keyed(QString::fromLatin1(c.keyedLine)));
        EXPECT_EQ(sound.played, QStringList{f1});
        clock.advanceMs(499);
        tick();
        EXPECT_TRUE(lines.keyed(QString::fromLatin1(c.keyedLine))) << "released before the message ended";
        clock.advanceMs(1);
        tick();
        EXPECT_FALSE(phone->Timer1->isEnabled());
        EXPECT_EQ(lines.states(QStringLiteral("RTS")), c.rts);
        EXPECT_EQ(lines.states(QStringLiteral("DTR")), c.dtr);
        EXPECT_EQ(lines.states(QStringLiteral("LPT")), c.lpt);
        for (const FakeKeyLines::Event& e : lines.events) {
            if (e.line == QLatin1String("LPT")) {
                EXPECT_EQ(e.address, 0x37A);   // the control register of the port at &H378
            }
        }
    }
    EXPECT_EQ(lines.opened.value(0), QStringLiteral("/dev/fake-com3"));
}

TEST_F(PhoneTest, EscStopsThePlayAndTheWatchReleasesWithoutRepeat)
{
    phone->txtPHLoop->setText(QStringLiteral("2"));
    phone->txtPHLoop_LostFocus();
    phone->FKeyPhone(F1);
    ASSERT_EQ(G.PhoneRepeatOn, 1);
    clock.advanceMs(100);
    // What the main window does on Esc: the key clears the repeat, then the play is stopped.
    G.PhoneRepeatOn = 0;
    phone->tmrRepeat->setEnabled(false);
    ASSERT_EQ(phone->MMControl1->Mode(), MMControl::ModePlay);
    phone->MMControl1->Stop();
    tick();
    EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
    EXPECT_FALSE(phone->tmrRepeat->isEnabled());
    EXPECT_TRUE(sound.events.contains(QStringLiteral("stop ") + f1));
}

TEST_F(PhoneTest, AMessageThatCannotPlayIsReleasedAtTheFirstTick)
{
    struct Case {
        const char* name;
        QByteArray bytes;   // written to the F1 file; empty: the file is missing
        bool device;
    };
    const Case cases[] = {
        {"missing file", QByteArray(), true},
        {"not a wave file", QByteArray("Call\r\n"), true},
        {"no sound output", TestWave::wave(500), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path =
            dir.filePath(QStringLiteral("bad-%1.wav").arg(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        if (!c.bytes.isEmpty()) {
            ASSERT_TRUE(TestWave::write(path, c.bytes));
        }
        sound.deviceAvailable = c.device;
        phone->Text1->setText(path);
        phone->FKeyPhone(F1);
        EXPECT_TRUE(lines.keyed(QStringLiteral("RTS")));
        tick();
        EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
        EXPECT_FALSE(phone->Timer1->isEnabled());
    }
    sound.deviceAvailable = true;
}

TEST_F(PhoneTest, AnEmptyBoxKeysNothingAndEndsTheMessageThatPlays)
{
    phone->Text2->setText(QStringLiteral("   "));
    phone->FKeyPhone(F1);
    clock.advanceMs(100);
    const int before = int(lines.events.size());
    phone->FKeyPhone(F1 + 1);
    EXPECT_EQ(lines.events.size(), before) << "nothing is keyed for an empty box";
    EXPECT_NE(phone->MMControl1->Mode(), MMControl::ModePlay);
    tick();
    EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));

    // Codes outside F1..F9 do nothing at all.
    for (int code : {111, 121, 27}) {
        phone->FKeyPhone(code);
        EXPECT_FALSE(phone->Timer1->isEnabled()) << code;
    }
    EXPECT_EQ(sound.played, QStringList{f1});
}

TEST_F(PhoneTest, ANewKeyDuringPlayKeepsPushToTalkUntilItEnds)
{
    phone->FKeyPhone(F1);
    clock.advanceMs(200);
    tick();
    phone->FKeyPhone(F5);
    clock.advanceMs(500);   // F1 would have ended here
    tick();
    EXPECT_TRUE(lines.keyed(QStringLiteral("RTS")));
    clock.advanceMs(300);
    tick();
    EXPECT_EQ(lines.states(QStringLiteral("RTS")), QStringLiteral("0110"));
    EXPECT_EQ(sound.played, (QStringList{f1, f5}));
}

TEST_F(PhoneTest, TheLineKeyedIsReleasedWhenTheOptionChangesDuringPlay)
{
    phone->FKeyPhone(F1);
    setOptionValue(phone->Option3, true);   // switched to Parallel while the message plays
    clock.advanceMs(500);
    tick();
    EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
    EXPECT_EQ(lines.states(QStringLiteral("LPT")), QString()) << "a line never keyed is not written";
}

TEST_F(PhoneTest, RepeatPauseBox)
{
    struct Case {
        const char* typed;
        const char* shown;
        int intervalMs;
    };
    const Case cases[] = {
        {"2.5", "2.5", 2500}, {"59.9", "59.9", 59900}, {"0", "0", 0}, {"60", "0", 0}, {"abc", "0", 0}, {"", "0", 0},
    };
    for (const Case& c : cases) {
        phone->tmrRepeat->setInterval(1234);
        phone->txtPHLoop->setText(QString::fromLatin1(c.typed));
        phone->txtPHLoop_LostFocus();
        EXPECT_EQ(phone->txtPHLoop->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(phone->tmrRepeat->interval(), c.intervalMs) << c.typed;
    }
}

TEST_F(PhoneTest, F1RepeatsAfterThePauseUntilAKeyClearsIt)
{
    phone->txtPHLoop->setText(QStringLiteral("2.5"));
    phone->txtPHLoop_LostFocus();
    phone->FKeyPhone(F1);
    clock.advanceMs(500);
    tick();
    EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
    ASSERT_TRUE(phone->tmrRepeat->isRunning());
    EXPECT_EQ(phone->tmrRepeat->interval(), 2500);
    phone->tmrRepeat_Timer();
    EXPECT_FALSE(phone->tmrRepeat->isEnabled());
    EXPECT_TRUE(lines.keyed(QStringLiteral("RTS")));
    EXPECT_EQ(sound.played, (QStringList{f1, f1}));
    clock.advanceMs(500);
    tick();
    EXPECT_TRUE(phone->tmrRepeat->isRunning()) << "the repeat re-arms itself";
    // A key in the main window ends the cycle.
    G.PhoneRepeatOn = 0;
    phone->tmrRepeat->setEnabled(false);
    phone->FKeyPhone(F5);
    clock.advanceMs(800);
    tick();
    EXPECT_FALSE(phone->tmrRepeat->isEnabled());
}

// The F1 repeat's pause and the playback watch that ends push-to-talk run on precise timers.
TEST_F(PhoneTest, RepeatAndPlaybackTimersArePrecise)
{
    EXPECT_EQ(phone->tmrRepeat->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(phone->Timer1->timerType(), Qt::PreciseTimer);
}

TEST_F(PhoneTest, ARepeatWithIntervalZeroNeverFires)
{
    // The box holds a pause, but the interval was never set from it (the window was made
    // without settings and the box never left): the timer is enabled yet never counts.
    phone->txtPHLoop->setText(QStringLiteral("3"));
    phone->FKeyPhone(F1);
    clock.advanceMs(500);
    tick();
    EXPECT_TRUE(phone->tmrRepeat->isEnabled());
    EXPECT_FALSE(phone->tmrRepeat->isRunning());
    int fired = 0;
    QObject::connect(phone->tmrRepeat, &VbTimer::timeout, [&] { ++fired; });
    QTest::qWait(50);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(sound.played.size(), 1);
}

TEST_F(PhoneTest, TestButtonPlaysF1AndArmsTheRepeat)
{
    phone->txtPHLoop->setText(QStringLiteral("1"));
    phone->txtPHLoop_LostFocus();
    phone->Command11->click();
    EXPECT_EQ(sound.played, QStringList{f1});
    EXPECT_TRUE(lines.keyed(QStringLiteral("RTS")));
    EXPECT_EQ(G.PhoneRepeatOn, 1);
}

// A push-to-talk port that does not open is reported and the hidden window comes up modally for
// the operator to mend the port; the key waits for its Done. What the operator did there decides
// what follows: with the port left as it was the message does not play (it would go out with the
// transmitter unkeyed); with another port it is keyed there; with "0" for none it plays without
// push-to-talk (VOX or a hand on the key); with the parallel port that keys it.
TEST_F(PhoneTest, APortThatCannotOpenIsReportedAndTheMessagePlaysOnlyOnceMended)
{
    qputenv("VQPLOG_COM4", "/dev/fake-com4");
    struct Case {
        const char* name;
        std::function<void(PhoneFrm&)> mend;
        bool played;
        const char* keyed;   // the line keyed for the message, "" none
    };
    const Case cases[] = {
        {"left as it was", [](PhoneFrm&) {}, false, ""},
        {"another port",
         [](PhoneFrm& w) {
             w.Text10->setFocus();
             w.Text10->selectAll();
             QTest::keyClicks(w.Text10, QStringLiteral("4"));
         },
         true, "RTS"},
        {"0 for none",
         [](PhoneFrm& w) {
             w.Text10->setFocus();
             w.Text10->selectAll();
             QTest::keyClicks(w.Text10, QStringLiteral("0"));
         },
         true, ""},
        {"the parallel port", [](PhoneFrm& w) { clickOption(w.Option3); }, true, "LPT"},
    };
    lines.missingPaths << QStringLiteral("/dev/fake-com3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        phone->closeCommPhone();
        phone->Text10->setText(QStringLiteral("3"));
        setOptionValue(phone->Option1, true);
        prompts.clear();
        sound.played.clear();
        lines.events.clear();
        bool shownModally = false;
        QTimer::singleShot(0, phone, [&] {
            shownModally = phone->isVisible() && QApplication::activeModalWidget() == phone;
            EXPECT_TRUE(sound.played.isEmpty());
            c.mend(*phone);
            QTest::mouseClick(phone->Command1, Qt::LeftButton);
        });
        phone->FKeyPhone(F1);
        EXPECT_TRUE(shownModally);
        EXPECT_FALSE(phone->isVisible());
        EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort});
        EXPECT_EQ(sound.played, c.played ? QStringList{f1} : QStringList());
        for (const char* line : {"RTS", "DTR", "LPT"})
            EXPECT_EQ(lines.keyed(QLatin1String(line)), qstrcmp(line, c.keyed) == 0) << line;
        if (c.played) {
            clock.advanceMs(500);
            tick();
        }
        EXPECT_FALSE(phone->Timer1->isEnabled());
        for (const char* line : {"RTS", "DTR", "LPT"})
            EXPECT_FALSE(lines.keyed(QLatin1String(line))) << line;
    }
    qunsetenv("VQPLOG_COM4");
}

// Push-to-talk on the RTS or DTR line of a port whose modem lines cannot be set (a pty here, on
// this machine's own key lines, as a USB adapter without them) is refused on every path that
// takes or uses the port: the settings of wave2.txt at start (nothing is said until the first
// message), the port typed into the window and left by Tab or a click, the line chosen in the
// window, and a message (F1, the Test button). No message plays with such a port. With
// "Parallel" the port's RTS only goes along with the parallel port, which keys the transmitter,
// so the port is taken as it is.
TEST_F(PhoneTest, APortWhoseModemLinesCannotBeSetIsRefusedForPushToTalk)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    qputenv("VQPLOG_COM7", pty.slavePath().toLocal8Bit());
    Platform::setKeyLineHardware(nullptr);
    const QString other = dir.filePath(QStringLiteral("other.wav"));
    ASSERT_TRUE(TestWave::write(other, TestWave::wave(100)));
    StandInWindow main;
    for (const char* pttLine : {"0", "1"}) {
        SCOPED_TRACE(pttLine[0] == '0' ? "RTS" : "DTR");
        PhoneFrm::unload();
        // wave2.txt of an earlier run, read by the station setup at start.
        writeFile(dir.filePath(QStringLiteral("wave2.txt")), KeyingPorts::wave2(f1, "7", pttLine));
        ASSERT_TRUE(KeyerStartup::readFiles());
        KeyerStartup::fillPhoneWindow();
        phone = &PhoneFrm::instance();
        ASSERT_EQ(phone->Text10->text(), QStringLiteral("7"));
        EXPECT_EQ(takeMessages(), QStringList()) << "at start";

        // F1 in phone mode: refused, the window comes up for the port, nothing plays.
        QTimer::singleShot(0, phone, [&] { QTest::mouseClick(phone->Command1, Qt::LeftButton); });
        phone->FKeyPhone(F1);
        EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort});
        EXPECT_TRUE(sound.played.isEmpty());
        EXPECT_FALSE(phone->Timer1->isEnabled());
        EXPECT_EQ(G.PhoneRepeatOn, 0);

        // In the window opened from the main window: the port typed and left by Tab, by a click,
        // each line chosen, the Test button.
        main.showActive();
        phone->show();
        phone->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(phone));
        QTest::mouseClick(phone->Text10, Qt::LeftButton);
        phone->Text10->selectAll();
        QTest::keyClicks(phone->Text10, QStringLiteral("7"));
        QTest::keyClick(phone->Text10, Qt::Key_Tab);
        EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort}) << "left by Tab";
        QTest::mouseClick(phone->Text10, Qt::LeftButton);
        phone->Text10->selectAll();
        QTest::keyClicks(phone->Text10, QStringLiteral("7"));
        QTest::mouseClick(phone->Text11, Qt::LeftButton);
        EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort}) << "left by a click";
        for (QRadioButton* option : {phone->Option2, phone->Option1}) {
            clickOption(option);
            EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort}) << option->text().toStdString();
        }
        QTest::mouseClick(phone->Command11, Qt::LeftButton);
        EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort}) << "Test";
        EXPECT_TRUE(sound.played.isEmpty());
        EXPECT_FALSE(phone->commPhoneOpen());

        // "Parallel": the port is taken, its RTS goes along, the message plays.
        clickOption(phone->Option3);
        QTest::mouseClick(phone->Text10, Qt::LeftButton);
        phone->Text10->selectAll();
        QTest::keyClicks(phone->Text10, QStringLiteral("7"));
        QTest::keyClick(phone->Text10, Qt::Key_Tab);
        phone->Text1->setText(other);
        QTest::mouseClick(phone->Command11, Qt::LeftButton);
        EXPECT_EQ(takeMessages(), QStringList());
        EXPECT_TRUE(phone->commPhoneOpen());
        EXPECT_EQ(sound.played, QStringList{other});
        clock.advanceMs(100);
        tick();
        sound.played.clear();
        phone->hide();
    }
    Platform::setKeyLineHardware(&lines);
    qunsetenv("VQPLOG_COM7");
}

// A port that was taken and then stops setting its line (a USB adapter pulled out between two
// messages) is refused at the next message as at set-up; nothing plays.
TEST_F(PhoneTest, APortThatLosesItsLineIsRefusedAtTheNextMessage)
{
    phone->FKeyPhone(F1);
    clock.advanceMs(500);
    tick();
    ASSERT_EQ(sound.played, QStringList{f1});
    lines.failAfter = 0;   // every change fails from now on
    QTimer::singleShot(0, phone, [&] { QTest::mouseClick(phone->Command1, Qt::LeftButton); });
    phone->FKeyPhone(F5);
    EXPECT_EQ(takeMessages(), QStringList{InvalidPhonePort});
    EXPECT_EQ(sound.played, QStringList{f1});
    EXPECT_FALSE(phone->commPhoneOpen());
    EXPECT_FALSE(phone->Timer1->isEnabled());
}

TEST_F(PhoneTest, OnlyOneKeyingPortIsOpen)
{
    phone->FKeyPhone(F1);
    ASSERT_TRUE(phone->commPhoneOpen());
    clock.advanceMs(500);
    tick();
    CWFrm& cw = CWFrm::instance();
    cw.Text10->setText(QStringLiteral("3"));
    cw.CWSetup();
    EXPECT_TRUE(cw.commOpen());
    EXPECT_FALSE(phone->commPhoneOpen());
    phone->FKeyPhone(F1);
    EXPECT_FALSE(cw.commOpen());
    EXPECT_TRUE(phone->commPhoneOpen());
    EXPECT_EQ(lines.openPorts, 1);
}

TEST_F(PhoneTest, DoneWritesWave2AndTheSetupReadsItBack)
{
    phone->show();
    phone->Text1->setText(QStringLiteral("  C:\\msgs\\cq.wav  "));
    phone->Text5->setText(QString());
    phone->Text10->setText(QStringLiteral("0"));
    setOptionValue(phone->Option2, true);
    phone->txtPHLoop->setText(QStringLiteral("2.5"));
    phone->Text11->setText(QStringLiteral("&H278"));
    phone->Command1->click();
    EXPECT_FALSE(phone->isVisible());

    QFile f(dir.filePath(QStringLiteral("wave2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = QByteArray("\"C:\\msgs\\cq.wav\"\r\n") + QByteArray("\"\"\r\n").repeated(8) +
                                "\"0\"\r\n1\r\n\"2.5\"\r\n\"&H278\"\r\n";
    EXPECT_EQ(f.readAll(), expected);

    const std::optional<KeyerSettings::PhoneSettings> back = KeyerSettings::readPhone(dir.path());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->wavePaths[0], QStringLiteral("C:\\msgs\\cq.wav"));
    EXPECT_EQ(back->pttLine, 1);
    EXPECT_EQ(back->repeatIntervalMs, 2500);
    EXPECT_EQ(back->parallelAddress, QStringLiteral("&H278"));
}

// Browse of each F-key: the chosen .wav goes into that key's box and the focus to Done, and Done
// writes it trimmed and quoted on that key's line; Cancel beeps and leaves the box as it was.
TEST_F(PhoneTest, BrowseFillsTheKeysBoxAndDoneWritesIt)
{
    phone->show();
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        QPushButton* browse = phone->Command[n + 1];
        ASSERT_EQ(browse->objectName(), QStringLiteral("Command%1").arg(n + 1));
        EXPECT_EQ(browse->text(), QStringLiteral("Browse"));
        phone->Text[n]->setText(QStringLiteral("old%1.wav").arg(n));
        phone->Text[n]->setFocus();
        prompts.clear();

        // Cancel.
        browse->click();
        EXPECT_EQ(prompts.beeps(), 1);
        EXPECT_EQ(phone->Text[n]->text(), QStringLiteral("old%1.wav").arg(n));

        // A file chosen.
        const QString chosen = QStringLiteral(" %1/msg %2.wav ").arg(dir.path()).arg(n);
        prompts.answerFile(chosen);
        browse->click();
        EXPECT_EQ(phone->Text[n]->text(), chosen);
        EXPECT_EQ(prompts.beeps(), 1);
        EXPECT_EQ(phone->focusWidget(), phone->Command1);
        const auto opened = prompts.callsOf(QStringLiteral("open"));
        ASSERT_EQ(opened.size(), 2);
        for (const auto& call : opened) {
            EXPECT_EQ(call.filter, QStringLiteral("(*.wav)"));
            EXPECT_EQ(call.defaultText, QString());   // no file name proposed
        }
    }

    phone->Command1->click();
    QFile f(dir.filePath(QStringLiteral("wave2.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 9);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(lines[n - 1], QStringLiteral("\"%1/msg %2.wav\"\r").arg(dir.path()).arg(n).toLatin1()) << n;
}

// What typing lets into the repeat and address boxes.
TEST_F(PhoneTest, RepeatAndAddressBoxesFilterTyping)
{
    phone->show();
    struct Case {
        QLineEdit* PhoneFrm::*box;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {&PhoneFrm::txtPHLoop, "2.5s -1", "2.51"},
        {&PhoneFrm::Text11, "&h3\"7a", "&H37A"},
    };
    for (const Case& c : cases) {
        QLineEdit* box = phone->*c.box;
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    QTest::keyClick(phone->txtPHLoop, Qt::Key_Backspace);
    EXPECT_EQ(phone->txtPHLoop->text(), QStringLiteral("2.5"));
    phone->hide();
}

// Entering the port box selects its text from the caret on: all of it from a caret at the start
// or by Tab, the rest from a caret inside.
TEST_F(PhoneTest, EnteringThePortBoxSelectsFromTheCaret)
{
    struct Case {
        const char* name;
        int caret;
        Qt::FocusReason reason;
        const char* selected;
    };
    const Case cases[] = {
        {"caret at the start", 0, Qt::MouseFocusReason, "12"},
        {"caret inside", 1, Qt::MouseFocusReason, "2"},
        {"tab", 1, Qt::TabFocusReason, "12"},
    };
    for (const Case& c : cases) {
        phone->Text10->setText(QStringLiteral("12"));
        phone->Text10->setCursorPosition(c.caret);
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QCoreApplication::sendEvent(phone->Text10, &in);
        QCoreApplication::processEvents();
        EXPECT_EQ(phone->Text10->selectedText(), QString::fromLatin1(c.selected)) << c.name;
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(phone->Text10, &out);
    }
}

TEST_F(PhoneTest, UnloadingWhileAMessagePlaysReleasesPushToTalk)
{
    phone->FKeyPhone(F1);
    ASSERT_TRUE(lines.keyed(QStringLiteral("RTS")));
    PhoneFrm::unload();
    phone = nullptr;
    EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
    EXPECT_EQ(lines.openPorts, 0);
}

// The push-to-talk port's device goes from under it (an adapter pulled out, a laptop asleep)
// while idle or while a message plays, and comes back under its path, or as another device, or
// never. Kept in every row: a message that finds the port gone is refused as a port that does not
// open is and does not play unkeyed; a loss found when a message ends is waited for without a
// word; the port comes back with both lines dropped (never keyed) and the next message keys it
// without a restart; the wait never opens an absent path and paces a device that will not key.
TEST_F(PhoneTest, APushToTalkPortLostAndBackKeysAgainAndNeverComesBackKeyed)
{
    using namespace KeyingPorts;
    Platform::FakeMonotonic mono;
    Platform::setMonotonic(&mono);
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    qputenv("VQPLOG_COM3", QFile::encodeName(path));
    phone->show();   // visible: a refusal does not show it again
    auto seconds = [&](int n) {
        for (int i = 0; i < n; ++i) {
            mono.advanceNs(Platform::ReopenPacer::TryEveryMs * 1000000);
            clock.advanceMs(Platform::ReopenPacer::TryEveryMs);
            if (phone->tmrReopen->isEnabled())
                emit phone->tmrReopen->timeout();
        }
    };
    auto playOut = [&] {
        clock.advanceMs(1000);
        tick();
    };
    const QString refusal = lostText("Phone keying", false, 3, path);
    for (const Loss& r : Losses) {
        SCOPED_TRACE(r.name);
        lines.plugIn(path);
        phone->closeCommPhone();
        QTest::mouseClick(phone->Command11, Qt::LeftButton);   // Test: plays F1, the port opens
        ASSERT_TRUE(phone->commPhoneOpen());
        playOut();
        prompts.clear();
        sound.played.clear();
        lines.events.clear();
        bool refused = false;
        if (r.moment == Moment::Idle) {
            pullOut(lines, path, r.back);
            phone->FKeyPhone(F5);
            refused = r.back != Back::Before;
            EXPECT_EQ(sound.played, refused ? QStringList() : QStringList{f5});
            EXPECT_EQ(lines.keyed(QStringLiteral("RTS")), !refused) << "keyed exactly while the message plays";
            if (!refused) {
                expectDroppedFirst(lines);
                playOut();
            }
        } else {
            phone->FKeyPhone(F5);
            EXPECT_EQ(sound.played, QStringList{f5});
            pullOut(lines, path, r.back);
            playOut();   // the release finds the port gone
        }
        EXPECT_EQ(takeMessages(), refused ? QStringList{refusal} : QStringList());
        const bool waiting = !(r.moment == Moment::Idle && r.back == Back::Before);
        EXPECT_EQ(phone->lblPortLost->isVisible(), waiting);
        EXPECT_EQ(phone->tmrReopen->isEnabled(), waiting);
        if (waiting) {   // the sign reads whole and covers nothing
            EXPECT_TRUE(TextFit::check(phone->lblPortLost).isEmpty());
            EXPECT_EQ(Overlap::faults(phone), QStringList());
        }
        EXPECT_FALSE(phone->Timer1->isEnabled());

        // The wait opens the port again a second after its device is there, with its lines down.
        if (r.back == Back::After)
            lines.plugIn(path);
        const bool back = r.back == Back::Before || r.back == Back::After;
        lines.opened.clear();
        lines.events.clear();
        seconds(1);
        EXPECT_EQ(lines.opened.size(), waiting && r.back != Back::Never ? 1 : 0);
        if (waiting && back)
            expectDroppedFirst(lines);
        EXPECT_EQ(phone->lblPortLost->isVisible(), !back);
        // Paced: an absent path is never opened, a device that will not key is tried again only
        // after the pacer's pause (2 s, then 4 s).
        lines.opened.clear();
        seconds(6);
        EXPECT_EQ(lines.opened.size(), r.back == Back::Another ? 2 : 0);
        EXPECT_TRUE(prompts.calls().isEmpty()) << "the wait says nothing";
        if (back) {
            EXPECT_FALSE(lines.keyed(QStringLiteral("RTS")));
            EXPECT_FALSE(lines.keyed(QStringLiteral("DTR")));
        }

        // The next message keys the port that came back; one still gone is refused again.
        sound.played.clear();
        phone->FKeyPhone(F1);
        EXPECT_EQ(sound.played, back ? QStringList{f1} : QStringList());
        EXPECT_EQ(lines.keyed(QStringLiteral("RTS")), back);
        EXPECT_EQ(takeMessages(), back ? QStringList() : QStringList{refusal});
        if (back)
            playOut();
        EXPECT_FALSE(phone->Timer1->isEnabled());
    }
    phone->closeCommPhone();
    EXPECT_FALSE(phone->tmrReopen->isEnabled());
    phone->hide();
    Platform::setMonotonic(nullptr);
}

// The F1 repeat plays on its own while the operator may be typing in the main window: when it
// finds the push-to-talk port gone it says so in a notice that takes no key, shows no window,
// plays nothing unkeyed, and stops.
TEST_F(PhoneTest, TheRepeatThatFindsThePortGoneSaysSoWithoutTakingAKey)
{
    Platform::FakeMonotonic mono;
    Platform::setMonotonic(&mono);
    const QString path = dir.filePath(QStringLiteral("ttyUSB0"));
    qputenv("VQPLOG_COM3", QFile::encodeName(path));
    lines.plugIn(path);
    phone->txtPHLoop->setText(QStringLiteral("2"));
    phone->txtPHLoop_LostFocus();
    phone->FKeyPhone(F1);
    clock.advanceMs(500);
    tick();
    ASSERT_TRUE(phone->tmrRepeat->isEnabled());
    lines.unplug(path);   // during the pause
    sound.played.clear();
    EXPECT_FALSE(KeyingPorts::windowCameUp(phone, phone->Command1, [&] { emit phone->tmrRepeat->timeout(); }));
    EXPECT_TRUE(sound.played.isEmpty());
    KeyingPorts::expectOneNotice(prompts, KeyingPorts::lostText("Phone keying", false, 3, path));
    EXPECT_EQ(G.PhoneRepeatOn, 0);
    EXPECT_FALSE(phone->tmrRepeat->isEnabled());
    EXPECT_TRUE(phone->tmrReopen->isEnabled()) << "the port is still waited for";
    Platform::setMonotonic(nullptr);
}
