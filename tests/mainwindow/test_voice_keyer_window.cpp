// The voice keyer reached from the running main window in phone mode, on this machine's own key
// lines: push-to-talk on the RTS or DTR line of a port whose modem lines cannot be set (a pty
// here, a USB adapter without them at a station) is refused when a function key plays a message,
// and the message does not go out with the transmitter unkeyed.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Globals.h"
#include "keying/KeyerStartup.h"
#include "keying/PhoneFrm.h"
#include "mainwindow/Outfrm.h"
#include "platform/KeyLines.h"
#include "tests/keying/KeyingPorts.h"
#include "tests/keying/test_sound_wave.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/support/FakeSound.h"
#include "tests/support/PtyPair.h"

namespace {

class VoiceKeyerWindowTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_TRUE(pty.ok());
        qputenv("VQPLOG_COM7", pty.slavePath().toLocal8Bit());
        G.CurrentMode = QStringLiteral("PH");
        message = dir.filePath(QStringLiteral("cq.wav"));
        ASSERT_TRUE(TestWave::write(message, TestWave::wave(300)));
    }
    void TearDown() override
    {
        window.reset();
        PhoneFrm::unload();
        qunsetenv("VQPLOG_COM7");
        MainFrameTest::TearDown();
    }

    PtyPair pty;
    Platform::FakeSound sound;
    QString message;
    std::unique_ptr<Outfrm> window;
};

}   // namespace

TEST_F(VoiceKeyerWindowTest, F1OnAPortWithoutModemLinesIsRefusedAndPlaysNothing)
{
    for (const char* pttLine : {"0", "1"}) {
        SCOPED_TRACE(pttLine[0] == '0' ? "RTS" : "DTR");
        PhoneFrm::unload();
        // wave2.txt of an earlier run: F1's message, push-to-talk on port 7.
        writeFile(dir.filePath(QStringLiteral("wave2.txt")), KeyingPorts::wave2(message, "7", pttLine));
        ASSERT_TRUE(KeyerStartup::readFiles());
        KeyerStartup::fillPhoneWindow();
        window = shown<Outfrm>();
        QTest::keyClicks(window->txtCall, QStringLiteral("k9abc"));
        prompts.clear();   // logged off: each key beeps for "Time On"

        // The refusal brings the voice keyer's window up for the port; the operator leaves it by
        // Done without mending it.
        bool windowShown = false;
        QTimer::singleShot(0, [&] {
            PhoneFrm& phone = PhoneFrm::instance();
            windowShown = QApplication::activeModalWidget() == &phone;
            QTest::mouseClick(phone.Command1, Qt::LeftButton);
        });
        QTest::keyClick(window->txtCall, Qt::Key_F1);
        EXPECT_TRUE(windowShown);
        EXPECT_EQ(KeyingPorts::takeRefusals(prompts),
                  QStringList{QStringLiteral("The port you have selected for Phone keying is invalid.  Please "
                                             "select another or enter 0 for none.")});
        EXPECT_EQ(sound.played, QStringList());
        EXPECT_FALSE(PhoneFrm::instance().commPhoneOpen());
        EXPECT_EQ(window->txtCall->text(), QStringLiteral("K9ABC"));
        window.reset();
    }
}
