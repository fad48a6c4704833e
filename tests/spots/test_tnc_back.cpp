// The TNC's USB link goes away and comes back (the adapter pulled out and plugged in again, or gone
// while the laptop slept), with the spot source open and its window hidden. The port is a link
// named as serial port 3 that points at a fake TNC's pty: removed (or turned to another pty) when
// the TNC goes, made again pointing at a new pty when it comes back.
//
// What must hold at every moment the link can go (idle, a line half received) and whatever comes
// back (under the same path, as another device node, a path there before the device opens, never):
//   - while the TNC is gone the terminal says so in its last line, the source stays on, a warning
//     is logged and no box comes up;
//   - once the device is back the timer opens it again with the line settings as set, without a
//     key or a window, and its spots reach the spot list and the band map again;
//   - no spot is made of bytes from both sides of the loss: the line the loss cut is dropped.
// The reopening is paced on a monotonic clock that the test moves on, so no real time is waited.
#include "SpotWindowFixture.h"

#include <QDir>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <termios.h>

#include "platform/Monotonic.h"
#include "platform/VbControls.h"
#include "tests/support/DeviceLink.h"
#include "tests/support/FakeMonotonic.h"
#include "tests/support/LogCapture.h"

namespace {

const QByteArray SpotDL = "DX de K9AB:      14025.0  DL1ABC       CW 599                     1423Z IN\r\n";
const QByteArray SpotJA = "DX de W9ZZ:       7025.5  JA1XYZ       up 1                       1424Z\r\n";
const QByteArray SpotVK = "DX de N9XX:      14230.0  VK2ABC       SSB                        1425Z\r\n";
const QString LostText = QStringLiteral("** TNC Serial Port lost, opened again when it is back **\r\n");
const QString OpenText = QStringLiteral("** TNC Serial Port Open **\r\n\r\n");

class TncBackTest : public SpotWindowTest {
protected:
    void SetUp() override
    {
        SpotWindowTest::SetUp();
        ASSERT_TRUE(links.isValid());
        link = links.filePath(QStringLiteral("ttyUSB-tnc"));
        qputenv("VQPLOG_COM3", QFile::encodeName(link));
        Platform::setMonotonic(&fakeClock);
    }
    void TearDown() override
    {
        PacketSpotfrm::unload();
        Platform::setMonotonic(nullptr);
        qunsetenv("VQPLOG_COM4");
        SpotWindowTest::TearDown();
    }
    // The device path names `tnc`'s pty (made anew, as a plugged-in adapter's node is).
    void plugIn(PtyPair& tnc) { ASSERT_TRUE(plugInAt(link, tnc)); }
    bool eventually(const std::function<bool()>& cond) { return eventuallyMovingClock(fakeClock, cond); }
    // Runs the event loop until the window's timer has ticked `n` more times.
    bool ticks(int n)
    {
        PacketSpotfrm& w = PacketSpotfrm::instance();
        const float from = w.reception.LabelUpdateTimeCounter;
        return eventually([&] { return w.reception.LabelUpdateTimeCounter >= from + float(n); });
    }
    QStringList calls() const
    {
        QStringList out;
        for (const auto& r : main.rows)
            out << r.call;
        return out;
    }
    // The line the TNC was opened with, read on the device's side: 4800 baud (not the TNC choice's
    // 9600) and RTS/CTS handshaking, as the file sets them. (A pty keeps neither parity nor a data
    // size other than 8.)
    static void expectLineAsSet(const PtyPair& tnc)
    {
        termios t{};
        ASSERT_EQ(tcgetattr(tnc.slave(), &t), 0);
        EXPECT_EQ(cfgetospeed(&t), speed_t(B4800));
        EXPECT_TRUE(t.c_cflag & CRTSCTS);
    }

    QTemporaryDir links;
    QString link;
    Platform::FakeMonotonic fakeClock;
};

enum class Moment { Idle, MidLine };
enum class Fault { BackSamePath, BackAnotherNode, PathBeforeDevice, NeverBack };

TEST_F(TncBackTest, ALostTncIsSaidAndOpenedAgainWhenBackAndNoSpotJoinsBothSidesOfTheLoss)
{
    const struct {
        Moment moment;
        const char* name;
    } moments[] = {{Moment::Idle, "lost while idle"}, {Moment::MidLine, "lost mid-line"}};
    const struct {
        Fault fault;
        const char* name;
    } faults[] = {{Fault::BackSamePath, "back under the same path"},
                  {Fault::BackAnotherNode, "the path turned to another device node as the old one went"},
                  {Fault::PathBeforeDevice, "its path there before the device opens"},
                  {Fault::NeverBack, "never back; the operator picks another port"}};
    for (const auto& [moment, momentName] : moments)
        for (const auto& [fault, faultName] : faults) {
            SCOPED_TRACE(std::string(momentName) + ", " + faultName);
            Spots::resetSpotStore();
            main.rows.clear();
            prompts.clear();
            auto tnc = std::make_unique<PtyPair>();
            auto back = std::make_unique<PtyPair>();
            ASSERT_TRUE(tnc->ok() && back->ok());
            plugIn(*tnc);
            writeSettings("\"4800\",\"N\",\"8\",\"1\",3,\"N\",\"TNC\",0,3,0,#FALSE#,\"03\",\"\",\"\"\r\n");
            PacketSpotfrm& w = PacketSpotfrm::instance();
            ASSERT_TRUE(w.comComm1.isOpen());
            ASSERT_FALSE(w.isVisible());
            tnc->write(SpotDL);
            ASSERT_TRUE(eventually([&] { return main.rows.size() == 1; }));

            if (moment == Moment::MidLine) {
                // Cut in the call: "DX de N9XX:      14230.0  VK2A".
                tnc->write(SpotVK.left(30));
                ASSERT_TRUE(eventually([&] { return w.reception.TNCReceiveBuffer.endsWith(QLatin1String("VK2A")); }));
            }

            LogCapture log;
            if (fault == Fault::BackAnotherNode)
                plugIn(*back);   // the path never stands empty
            else
                QFile::remove(link);
            tnc->closeMaster();
            ASSERT_TRUE(eventually([&] { return terminal().contains(LostText); })) << terminal().toStdString();
            EXPECT_TRUE(log.warnings("vqplog.spots").join(' ').contains(QLatin1String("lost")));
            EXPECT_EQ(prompts.beeps(), 1);
            EXPECT_TRUE(w.listening());
            EXPECT_TRUE(w.Timer1->isEnabled());
            EXPECT_EQ(w.reception.TNCReceiveBuffer.toStdString(), "\n") << "the cut line is kept";

            if (fault != Fault::BackAnotherNode) {
                // Gone: the terminal's last line says so while the ticks go on.
                ASSERT_TRUE(ticks(3));
                EXPECT_FALSE(w.comComm1.isOpen());
                EXPECT_TRUE(w.tncLost());
                EXPECT_TRUE(terminal().endsWith(LostText));
            }

            switch (fault) {
            case Fault::BackSamePath: plugIn(*back); break;
            case Fault::BackAnotherNode: break;   // opened by the first try
            case Fault::PathBeforeDevice: {
                // Something is at the path that will not open (here a folder): tried, refused, and
                // tried again only after a pause that grows, never at every tick.
                ASSERT_TRUE(QDir().mkdir(link));
                for (int i = 0; i < 180; ++i) {   // a minute of ticks
                    fakeClock.advanceNs(333 * 1000000LL);
                    w.Timer1_Timer();
                }
                const qsizetype tries = log.warnings("vqplog.spots").filter(QLatin1String("not opened again")).size();
                EXPECT_GE(tries, 3);
                EXPECT_LE(tries, 7);
                EXPECT_FALSE(w.comComm1.isOpen());
                EXPECT_TRUE(terminal().endsWith(LostText));
                ASSERT_TRUE(QDir().rmdir(link));
                plugIn(*back);
                break;
            }
            case Fault::NeverBack: {
                for (int i = 0; i < 600; ++i)   // ten minutes of ticks
                {
                    fakeClock.advanceNs(1000 * 1000000LL);
                    w.Timer1_Timer();
                }
                ASSERT_TRUE(ticks(2));
                EXPECT_FALSE(w.comComm1.isOpen());
                EXPECT_TRUE(terminal().endsWith(LostText));
                // The operator plugs the TNC into another port, chooses it and opens it.
                qputenv("VQPLOG_COM4", back->slavePath().toLatin1());
                w.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
                // On the button's circle: its text is short, and the middle of its box is past it.
                QTest::mouseClick(w.optComm[3], Qt::LeftButton, {}, QPoint(6, w.optComm[3]->height() / 2));
                EXPECT_FALSE(w.listening());
                EXPECT_FALSE(w.tncLost());
                QTest::mouseClick(w.Command1, Qt::LeftButton);
                break;
            }
            }
            ASSERT_TRUE(eventually([&] { return w.comComm1.isOpen(); })) << "not opened again";
            EXPECT_FALSE(w.tncLost());
            EXPECT_TRUE(w.listening());
            EXPECT_TRUE(terminal().endsWith(OpenText)) << terminal().right(200).toStdString();
            expectLineAsSet(*back);
            EXPECT_TRUE(prompts.callsOf(QStringLiteral("message")).isEmpty());

            // The TNC types on: for a cut line, the rest of it first, then a spot.
            if (moment == Moment::MidLine)
                back->write(SpotVK.mid(30));
            back->write(SpotJA);
            ASSERT_TRUE(eventually([&] { return main.rows.size() == 2; })) << calls().join(' ').toStdString();
            EXPECT_EQ(calls(), (QStringList{"DL1ABC", "JA1XYZ"}));
            EXPECT_EQ(main.rows[1].frequency, QStringLiteral("7.0255"));
            EXPECT_EQ(drawnOn(QStringLiteral("40")), (QStringList{"JA1XYZ"}));
            EXPECT_EQ(drawnOn(QStringLiteral("20")), (QStringList{"DL1ABC"}));
            EXPECT_FALSE(terminal().contains(QLatin1String("VK2ADX")) || terminal().contains(QLatin1String("VK2ABC")))
                << "a line of bytes from both sides of the loss";

            PacketSpotfrm::unload();
            QFile::remove(link);
            qunsetenv("VQPLOG_COM4");
        }
}

}   // namespace
