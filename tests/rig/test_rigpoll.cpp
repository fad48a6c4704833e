// The rig poll against fake radios on pty pairs: band and mode follow the radio, the set-frequency
// and mode commands tune it, a silent or flooding radio leaves the window running.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "rig/RadioHeard.h"
#include "tests/rig/RigFixture.h"
#include "tests/support/CpuTime.h"
#include "tests/support/LogCapture.h"

#include <cerrno>
#include <cstring>

namespace {

struct FamilyRow {
    const char* name;
    const char* model;
    std::function<std::unique_ptr<FakeRadio>()> make;
};

void PrintTo(const FamilyRow& r, std::ostream* os) { *os << r.name; }

std::unique_ptr<FakeRadio> kenwood(bool ftdx = false)
{
    auto r = std::make_unique<KenwoodRadio>();
    r->ftdx = ftdx;
    return r;
}

std::unique_ptr<FakeRadio> civ(uint8_t address, int bytes)
{
    auto r = std::make_unique<CivRadio>();
    r->address = address;
    r->frequencyBytes = bytes;
    return r;
}

std::unique_ptr<FakeRadio> yaesu(bool block)
{
    auto r = std::make_unique<YaesuRadio>();
    r->statusBlock = block;
    return r;
}

// A key typed into a call field arrives through the event loop, as the operator's typing does.
void typeThroughEventLoop(QLineEdit& field)
{
    QCoreApplication::postEvent(&field,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("K")));
    QCoreApplication::postEvent(&field,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("K")));
}

class PollFamilies : public RigTest, public ::testing::WithParamInterface<FamilyRow> {};

// The radio moves from 14.025 MHz CW to 7.2 MHz LSB: the main window is handed the new values
// within a poll cycle or two (100 ms cycles; the families asked in turn need two).
TEST_P(PollFamilies, MainWindowFollowsTheRadio)
{
    const FamilyRow& row = GetParam();
    std::unique_ptr<FakeRadio> radio = row.make();
    ASSERT_TRUE(radio->pty.ok());
    writeSettings(QString::fromLatin1(row.model));
    usePort(*radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());

    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000))
        << "received " << radio->received.toHex(' ').toStdString();
    radio->hz = 7200000;
    radio->mode = QStringLiteral("LSB");
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(7.2f, "PH"); }, 1000));
    for (float f : main.freqs)
        EXPECT_GT(f, 0.0f);   // nothing before the first decode
}

// The spot click's road: ChangeFrequency sets the band plan's mode first, then the frequency; the
// radio ends up there and the poll reports it.
TEST_P(PollFamilies, ChangeFrequencyTunesTheRadio)
{
    const FamilyRow& row = GetParam();
    std::unique_ptr<FakeRadio> radio = row.make();
    radio->mode = QStringLiteral("USB");
    writeSettings(QString::fromLatin1(row.model));
    usePort(*radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.freqs.isEmpty(); }, 3000));

    float spot = 7.03f;
    w.ChangeFrequency(spot);
    EXPECT_FLOAT_EQ(spot, 7.03f);   // the caller's value is kept
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio->hz == 7030000; }, 1000)) << radio->hz;
    const bool setsMode = QString::fromLatin1(row.model) != QLatin1String("Icom 735") &&
                          QString::fromLatin1(row.model) != QLatin1String("Ten Tec Orion");
    if (setsMode) {
        EXPECT_EQ(radio->mode, QStringLiteral("CW"));
    }
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return qAbs(main.freqs.last() - 7.03f) < 1e-5f; }, 1000));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A radio that answers each query late: replies to queries asked before the tuning arrive after
// it, still with the old frequency and mode. From the tuning on, the main window is handed the new
// frequency only, and one mode, until the radio is heard elsewhere. The exchange's pauses are cut
// to their yields, so it is over before the late replies come; the hold for them runs on a clock
// the test holds still. The answers come within a poll tick, as the families asked in turn need.
TEST_P(PollFamilies, RepliesAskedForBeforeATuningAreNotTakenAfterIt)
{
    useFakeClock();
    const FamilyRow& row = GetParam();
    std::unique_ptr<FakeRadio> radio = row.make();
    radio->mode = QStringLiteral("USB");
    radio->answerDelayMs = 30;
    writeSettings(QString::fromLatin1(row.model));
    usePort(*radio);
    RigControlfrm& w = startPolling();
    w.timing.pauseFactor = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "PH"); }, 3000));
    // A query has just reached the radio: its answer comes after the tuning.
    const qsizetype heard = radio->received.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->received.size() > heard; }, 2000));

    const qsizetype f0 = main.freqs.size(), m0 = main.modes.size();
    float spot = 7.03f;
    w.ChangeFrequency(spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->hz == 7030000; }, 1000)) << radio->hz;
    // The radio heard again: queries asked after the tuning answered.
    const int after = radio->queries;
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio->queries >= after + 4; }, 4000));
    QTest::qWait(150);
    EXPECT_FALSE(w.poll.tuningPending());

    ASSERT_GT(main.freqs.size(), f0);
    for (qsizetype i = f0; i < main.freqs.size(); ++i)
        EXPECT_FLOAT_EQ(main.freqs[i], 7.03f) << "hand-off " << i - f0;
    ASSERT_GT(main.modes.size(), m0);
    for (qsizetype i = m0; i < main.modes.size(); ++i)
        EXPECT_EQ(main.modes[i], main.modes.last()) << "hand-off " << i - m0;
    EXPECT_TRUE(prompts.messages().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Families, PollFamilies,
                         ::testing::Values(FamilyRow{"Kenwood", "Kenwood", [] { return kenwood(); }},
                                           FamilyRow{"Elecraft", "Elecraft", [] { return kenwood(); }},
                                           FamilyRow{"KenwoodIF", "Kenwood 2", [] { return kenwood(); }},
                                           FamilyRow{"FTdx9000", "Yaesu FTdx9000", [] { return kenwood(true); }},
                                           FamilyRow{"Icom", "Icom", [] { return civ(0x64, 5); }},
                                           FamilyRow{"Icom735", "Icom 735", [] { return civ(0x64, 4); }},
                                           FamilyRow{"OmniVI", "Ten Tec Omni VI", [] { return civ(0x04, 5); }},
                                           FamilyRow{"Yaesu", "Yaesu", [] { return yaesu(false); }},
                                           FamilyRow{"Yaesu990", "Yaesu 990", [] { return yaesu(true); }},
                                           FamilyRow{"Orion", "Ten Tec Orion",
                                                     [] { return std::make_unique<OrionRadio>(); }}),
                         [](const ::testing::TestParamInfo<FamilyRow>& i) { return std::string(i.param.name); });

TEST_F(RigTest, PhoneSegmentsGetTheirSideband)
{
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.freqs.isEmpty(); }, 3000));
    for (auto [mhz, mode] : {std::pair{3.8f, "LSB"}, {7.2f, "LSB"}, {14.2f, "USB"}, {5.3305f + 0.001f, "USB"}}) {
        w.ChangeFrequency(mhz);
        EXPECT_TRUE(QTest::qWaitFor([&] { return radio.mode == QString::fromLatin1(mode); }, 1000)) << mhz;
    }
    // 160 m: no mode command, only the frequency.
    radio.mode = QStringLiteral("AM");
    float top = 1.83f;
    w.ChangeFrequency(top);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == 1830000; }, 1000));
    EXPECT_EQ(radio.mode, QStringLiteral("AM"));
}

TEST_F(RigTest, YaesuCatOnAtOpenAndOffAtUnloadWhilePolling)
{
    YaesuRadio radio;
    radio.statusBlock = true;
    writeSettings(QStringLiteral("Yaesu 757 GX II"));
    usePort(radio);
    startPolling();
    startPolling();   // Test again while polling: the port reopens and CAT on goes out again
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.catOn == 2; }, 1000));
    RigControlfrm::unload();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.catOff == 1; }, 1000));
}

TEST_F(RigTest, OrionGetsItsStartCommandAndHandshake)
{
    OrionRadio radio;
    writeSettings(QStringLiteral("Ten Tec Orion"));
    usePort(radio);
    startPolling();
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.starts == 1; }, 1000));
}

TEST_F(RigTest, PollingStoppedChangesNothing)
{
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = RigControlfrm::instance();   // loaded, not polling
    float f = 7.03f;
    w.ChangeFrequency(f);
    QTest::qWait(50);
    EXPECT_TRUE(radio.received.isEmpty());
    EXPECT_EQ(radio.hz, 14025000);
    EXPECT_TRUE(prompts.calls().isEmpty());
}

// A radio that does not answer: the labels say "No Response", nothing is handed to the main
// window, typing goes on, and a tuning it does not answer is told. One that stops answering
// leaves the last values shown and handed.
TEST_F(RigTest, SilentRadioLeavesWindowResponsive)
{
    useFakeClock();
    KenwoodRadio radio;
    radio.silent = true;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = RigControlfrm::instance();
    w.show();
    w.Command1_Click();
    QLineEdit call;
    call.show();
    QTest::qWait(300);
    EXPECT_FALSE(radio.received.isEmpty());
    EXPECT_EQ(w.lblFreq->text(), QStringLiteral("No Response"));
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("No Response"));
    EXPECT_TRUE(main.freqs.isEmpty());
    EXPECT_TRUE(w.Label2->isVisible());

    typeThroughEventLoop(call);
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.text() == QLatin1String("K"); }, 200));
    // A frequency change against a silent radio ends once its question after the commands has
    // gone unanswered (here 100 ms for the program's 2 s) and polling goes on. The main window is
    // handed nothing: the radio never said where it is.
    w.timing.confirmLimitMs = 100;
    float f = 7.03f;
    w.ChangeFrequency(f);
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(main.freqs.isEmpty());
    // Still silent when the hold runs out: the operator is told.
    holdRunsOut();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 2000));
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("The radio did not tune to 7.03 MHz: it did not answer.")});
    EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).value(0).title, QStringLiteral("Error Changing Frequency"));
    EXPECT_TRUE(main.freqs.isEmpty());

    // The radio answers, then goes quiet.
    radio.silent = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.lblFreq->text() == QLatin1String("7.03000"); }, 2000));
    EXPECT_TRUE(main.lastIs(7.03f, "CW"));
    radio.silent = true;
    QTest::qWait(100);
    const qsizetype handed = main.freqs.size();
    QTest::qWait(300);
    EXPECT_EQ(main.freqs.size(), handed);
    EXPECT_EQ(w.lblFreq->text(), QStringLiteral("7.03000"));
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("CW"));
}

// A power line the device refuses (a pty has no modem lines) is no open failure.
TEST_F(RigTest, RefusedPowerLineIsNoFailure)
{
    for (const char* line : {"R", "D"}) {
        KenwoodRadio radio;
        writeSettings(QStringLiteral("Kenwood"));
        QFile f(dir.filePath("RigCntrl.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray data = f.readAll();
        f.close();
        data.replace("\r\n\"N\"\r\n\"F\"", QByteArray("\r\n\"") + line + "\"\r\n\"F\"");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        f.close();
        usePort(radio);
        RigControlfrm& w = startPolling();
        EXPECT_EQ(w.RigPowerLine, QString::fromLatin1(line));
        EXPECT_TRUE(w.comComm1.isOpen()) << line;
        EXPECT_TRUE(prompts.messages().isEmpty()) << line;
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 2000)) << line;
        RigControlfrm::unload();
        main.freqs.clear();
    }
}

// A radio that floods the line: each read step takes a bounded slice, the window keeps running,
// and the garbage never becomes a frequency.
TEST_F(RigTest, FloodingRadioLeavesWindowResponsive)
{
    KenwoodRadio radio;
    radio.silent = true;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = RigControlfrm::instance();
    w.show();
    radio.startFlood(QByteArray(1024, 'x'));
    w.Command1_Click();
    QLineEdit call;
    call.show();
    QTest::qWait(300);
    typeThroughEventLoop(call);
    EXPECT_TRUE(QTest::qWaitFor([&] { return call.text() == QLatin1String("K"); }, 200));
    EXPECT_LE(w.lblUnProcess->text().size(), Rig::RigPoll::MaxReadPerTick);
    EXPECT_FALSE(w.lblUnProcess->text().isEmpty());
    EXPECT_EQ(w.lblFreq->text(), QStringLiteral("No Response"));
    EXPECT_TRUE(main.freqs.isEmpty());
    // Each wait of the exchange ends at its bound however much arrives (here 100 ms for the
    // program's 2 s), said in a warning, and so does the question after the commands, which no
    // answer confirms; the exchange ends and polling goes on.
    w.timing.waitLimitMs = 100;
    w.timing.confirmLimitMs = 100;
    LogCapture log;
    float f = 7.03f;
    w.ChangeFrequency(f);
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    QStringList bounded = log.warnings("vqplog.rig");
    EXPECT_EQ(bounded.takeLast(), QStringLiteral("the radio did not answer within 100 ms after the tuning; the "
                                                 "poll judges it"));
    EXPECT_GE(bounded.size(), 3);
    for (const QString& warning : bounded)
        EXPECT_EQ(warning, QStringLiteral("the rig line was not quiet within 100 ms"));
    EXPECT_TRUE(main.freqs.isEmpty());
    radio.stopFlood();
}

// Bytes that reach the line while the radio is tuned answer nothing the program still asks: a poll
// reply the radio sends late, after the exchange has read away what waited at its start, or the
// bus echo and the acknowledgement of each command. The exchange reads them away and each of its
// waits ends once the line goes quiet, not at its 2 s bound; nothing is left for the poll to take
// as a reply, and the poll then follows the radio to its new frequency.
TEST_F(RigTest, BytesArrivingWhileTheRadioIsTunedAreReadAwayAndTheTuningEndsWhenTheLineIsQuiet)
{
    struct Case {
        const char* name;
        const char* model;
        std::function<std::unique_ptr<FakeRadio>()> make;
    };
    const Case cases[] = {
        {"a Kenwood answering each poll query 150 ms late", "Kenwood",
         [] {
             auto r = kenwood();
             r->answerDelayMs = 150;
             return r;
         }},
        {"an Icom whose bus echoes each frame and which acknowledges each command", "Icom",
         [] { return civ(0x64, 5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FakeRadio> radio = c.make();
        RigControlfrm& w = startPolling(*radio, c.model);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !main.freqs.isEmpty(); }, 3000));
        // A poll query has just gone out: its answer is on its way when the tuning begins.
        const qsizetype heard = radio->received.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio->received.size() > heard; }, 1000));
        const int answered = radio->queries;

        LogCapture log;
        float spot = 7.03f;
        w.ChangeFrequency(spot);

        EXPECT_GT(radio->queries, answered) << "the radio sent nothing while it was tuned";
        EXPECT_EQ(w.comComm1.bytesWaiting(), 0);
        // No wait ran to its bound: each ended once the line was quiet.
        EXPECT_TRUE(log.warnings("vqplog.rig").isEmpty()) << log.warnings("vqplog.rig").join(" | ").toStdString();
        EXPECT_TRUE(w.tmrGetData->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return radio->hz == 7030000; }, 1000)) << radio->hz;
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(7.03f, "CW"); }, 2000));
        EXPECT_TRUE(prompts.messages().isEmpty());
        RigControlfrm::unload();
        main.freqs.clear();
        main.modes.clear();
    }
}

// The radio's USB adapter is pulled out while the hidden window polls: the port is closed, the
// program goes idle (polling goes on, and only looks for the device now and then), and the window
// says the port was lost where "Polling Rig" stood. Nothing pops up from the timer. Once a device
// is back under the port's path, polling opens it and follows the radio with no Test.
TEST_F(RigTest, UnpluggedAdapterIsSaidAsLostAndPolledAgainOnceBack)
{
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));

    LogCapture log;
    radio.unplug();
    const double before = processCpuSeconds();
    QTest::qWait(2000);
    const double used = processCpuSeconds() - before;
    EXPECT_LT(used, 0.2) << "the program kept polling or writing a port that is gone";
    // The warning names what the device itself answers now (a gone pty: an I/O error), not an
    // error number left over from an earlier call.
    const QString cause = QString::fromLocal8Bit(std::strerror(EIO));
    EXPECT_EQ(log.warnings("vqplog.rig"),
              QStringList{QStringLiteral("rig port 1 lost, opened again when it is back: \"%1\"").arg(cause)});

    EXPECT_FALSE(w.comComm1.isOpen());
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(prompts.calls().isEmpty());
    w.show();   // the operator opens the window (Ctrl+R)
    EXPECT_TRUE(w.Label2->isVisible());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Comm Port Lost"));
    EXPECT_EQ(w.lblFreq->text(), QStringLiteral("No Response"));
    EXPECT_EQ(w.lblMode->text(), QStringLiteral("No Response"));
    EXPECT_TRUE(w.Command2->isEnabled());   // End Test stops the waiting
    float spot = 7.03f;
    w.ChangeFrequency(spot);   // no radio to tune: nothing happens
    EXPECT_TRUE(prompts.calls().isEmpty());

    KenwoodRadio back(7030000, QStringLiteral("CW"));
    usePort(back);
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(7.03f, "CW"); }, 5000));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Polling Rig"));
    EXPECT_TRUE(prompts.calls().isEmpty());
}

// While the radio is not heard the main window is told so; End Test, pressed while the port is
// gone, stops the waiting for it and the sign (the rig is no longer followed by choice), and a
// Test then polls what is under the port's path.
TEST_F(RigTest, EndTestWhileThePortIsGoneStopsWaitingAndTheSign)
{
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = startPolling();
    Rig::RadioHeard& heard = Rig::RadioHeard::instance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
    EXPECT_FALSE(heard.notHeard());
    radio.unplug();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.notHeard(); }, 3000));
    w.show();
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_FALSE(w.tmrGetData->isEnabled());
    EXPECT_FALSE(heard.notHeard());
    EXPECT_FALSE(heard.polling());

    KenwoodRadio back(7030000, QStringLiteral("CW"));
    usePort(back);
    QTest::mouseClick(w.Command1, Qt::LeftButton);
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(7.03f, "CW"); }, 3000));
    EXPECT_FALSE(heard.notHeard());
    EXPECT_TRUE(prompts.calls().isEmpty());
}

// A frequency change asked while the radio's port is gone (here: a spot clicked in the same pass of
// the event loop as the poll tick that found it gone, before the loss is told) tunes nothing and
// says nothing, forgets the frequency the radio last reported (the next contact does not carry
// it), and polling goes on to open the port again.
TEST_F(RigTest, FailedFrequencyChangeForgetsTheLastFrequency)
{
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
    G.CurrentFrequency = QStringLiteral("14.025");   // what the main window keeps of it

    radio.unplug();
    for (int tick = 0; tick < 2 * Platform::DeviceFailureWatch::FailuresToLose && w.comComm1.isOpen(); ++tick)
        w.tmrGetData_Timer();
    ASSERT_FALSE(w.comComm1.isOpen());
    ASSERT_TRUE(w.tmrGetData->isEnabled());   // the loss is told from the event loop, not yet
    float spot = 7.03f;
    w.ChangeFrequency(spot);
    EXPECT_TRUE(prompts.calls().isEmpty());
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_EQ(G.CurrentFrequency, QString());
    EXPECT_FLOAT_EQ(spot, 7.03f);
}

// A tuning the radio does not take, every way it can fail. The main window is never handed the
// tuned frequency before the radio reports it: until the tuning is judged it keeps what the radio
// reported, and then gets where the radio is. The judgement comes from the question asked right
// after the tuning's commands, or, for a radio that does not answer it, from the poll once its hold
// has run out. The operator is told in one "Error Changing Frequency" box, and the poll follows the
// radio again, unless its port is gone, which leaves no frequency for the next contact. A radio
// that refuses only the mode, or is turned by hand elsewhere right after the tuning, is no failure.
TEST_F(RigTest, ARefusedTuningLeavesTheMainWindowWhereTheRadioIsAndTellsTheOperator)
{
    enum class After { Polling, PortGone };
    struct Case {
        const char* name;
        const char* model;
        std::function<std::unique_ptr<FakeRadio>()> make;
        // Done before the tuning; `unplug` pulls the radio's line out once the running handler
        // has returned.
        std::function<void(FakeRadio&, std::function<void()> unplug)> arrange;
        bool holdRunsOut;   // the judgement waits for the poll's hold to run out
        bool told;
        float mhz;   // what the main window is handed last
        const char* mode;
        After after;
    };
    auto onFirst = [](const char* prefix, std::function<void(FakeRadio&)> act) {
        return [prefix, act](FakeRadio& r, std::function<void()>) {
            r.onCommand = [&r, prefix, act, done = false](const QByteArray& c) mutable {
                if (!done && c.startsWith(prefix)) {
                    done = true;
                    act(r);
                }
            };
        };
    };
    auto dropAt = [](const char* prefix) {
        return [prefix](FakeRadio& r, std::function<void()> unplug) {
            r.onCommand = [&r, prefix, unplug, done = false](const QByteArray& c) mutable {
                if (!done && c.startsWith(prefix)) {
                    done = true;
                    r.silent = true;   // gone with the command: nothing more comes back
                    QTimer::singleShot(0, unplug);
                }
            };
        };
    };
    auto sets = [](FakeRadio::Sets how, int answerDelayMs = 0) {
        return [how, answerDelayMs](FakeRadio& r, std::function<void()>) {
            r.sets = how;
            r.answerDelayMs = answerDelayMs;
        };
    };
    const Case cases[] = {
        {"the line drops at the tuning's first command", "Kenwood", [] { return kenwood(); }, dropAt("MD"), false, true,
         14.025f, "CW", After::PortGone},
        {"the line drops at the frequency command", "Kenwood", [] { return kenwood(); }, dropAt("FA0"), false, true,
         14.025f, "CW", After::PortGone},
        {"the radio answers an error to each command", "Kenwood", [] { return kenwood(); },
         sets(FakeRadio::Sets::RefuseAll), false, true, 14.025f, "CW", After::Polling},
        {"a slow radio answers an error to each command", "Kenwood", [] { return kenwood(); },
         sets(FakeRadio::Sets::RefuseAll, 150), false, true, 14.025f, "CW", After::Polling},
        {"a CI-V radio answers NG to each command", "Icom", [] { return civ(0x64, 5); },
         sets(FakeRadio::Sets::RefuseAll), false, true, 14.025f, "CW", After::Polling},
        {"the radio ignores the commands", "Kenwood", [] { return kenwood(); }, sets(FakeRadio::Sets::Ignore), false,
         true, 14.025f, "CW", After::Polling},
        {"a CI-V radio ignores the commands", "Icom", [] { return civ(0x64, 5); }, sets(FakeRadio::Sets::Ignore), false,
         true, 14.025f, "CW", After::Polling},
        {"a slow radio ignores the commands", "Kenwood", [] { return kenwood(); }, sets(FakeRadio::Sets::Ignore, 150),
         false, true, 14.025f, "CW", After::Polling},
        {"the radio falls silent at the frequency command", "Kenwood", [] { return kenwood(); },
         onFirst("FA0", [](FakeRadio& r) { r.silent = true; }), true, true, 14.025f, "CW", After::Polling},
        {"the radio refuses only the mode", "Kenwood", [] { return kenwood(); }, sets(FakeRadio::Sets::RefuseMode),
         false, false, 7.2f, "CW", After::Polling},
        {"a CI-V radio refuses only the mode", "Icom", [] { return civ(0x64, 5); }, sets(FakeRadio::Sets::RefuseMode),
         false, false, 7.2f, "CW", After::Polling},
        {"the radio is turned by hand as it is tuned", "Kenwood", [] { return kenwood(); },
         onFirst("FA0", [](FakeRadio& r) { QTimer::singleShot(0, [&r] { r.hz = 7100000; }); }), false, false, 7.1f,
         "PH", After::Polling},
    };
    useFakeClock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FakeRadio> radio = c.make();
        RigControlfrm& w = startPolling(*radio, c.model);
        w.timing.pauseFactor = 0;   // the pauses before the commands: yields only
        w.timing.confirmLimitMs = 300;
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
        G.CurrentFrequency = QStringLiteral("14.025");   // what the main window keeps of it
        c.arrange(*radio, [&radio] { radio->unplug(); });
        const qsizetype before = main.freqs.size();

        float spot = 7.2f;   // phone: the band plan sets LSB
        w.ChangeFrequency(spot);
        if (c.holdRunsOut) {
            // Nothing is judged before the hold has run out.
            QTest::qWait(300);
            EXPECT_TRUE(prompts.messages().isEmpty());
            EXPECT_TRUE(w.poll.tuningPending());
            holdRunsOut();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(c.mhz, QString::fromLatin1(c.mode)); }, 3000))
            << main.freqs.last() << " " << main.modes.last().toStdString();
        if (c.told) {
            // The tuned frequency, which the radio never reported, never reached the main window.
            for (qsizetype i = before; i < main.freqs.size(); ++i)
                EXPECT_FLOAT_EQ(main.freqs[i], c.mhz) << "hand-off " << i - before;
            EXPECT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 3000));
            EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).size(), 1);
            EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).value(0).title,
                      QStringLiteral("Error Changing Frequency"));
        } else {
            QTest::qWait(200);
            EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
        }
        EXPECT_FALSE(w.poll.tuningPending());
        // The radio is followed again: a move is handed on, with no hold left from the tuning.
        if (c.after == After::Polling) {
            EXPECT_TRUE(w.tmrGetData->isEnabled());
            radio->silent = false;
            radio->hz = 3550000;
            const QString reported = radio->mode.startsWith(QLatin1String("CW")) ? "CW" : "PH";
            EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(3.55f, reported); }, 3000));
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return w.Label2->text() == QLatin1String("Comm Port Lost"); }, 3000));
            EXPECT_TRUE(w.tmrGetData->isEnabled());   // polling waits for the device to come back
            EXPECT_FALSE(w.comComm1.isOpen());
            EXPECT_EQ(G.CurrentFrequency, QString());
        }
        EXPECT_FLOAT_EQ(spot, 7.2f);
        RigControlfrm::unload();
        radio->onCommand = {};
        main.freqs.clear();
        main.modes.clear();
        prompts.clear();
    }
}

// The question asked right after a tuning is answered: the main window takes the radio's answer at
// once, whatever the poll's rate, before the poll has asked again. A radio that answers slowly is
// waited for within the question's bound.
TEST_F(RigTest, TheTuningIsConfirmedByTheAnswerRightAfterItsCommandsAtEveryPollRate)
{
    useFakeClock();
    for (const char* rate : {"F", "M", "S", "R"}) {
        for (int answerDelayMs : {0, 400}) {
            SCOPED_TRACE(std::string(rate) + " answering after " + std::to_string(answerDelayMs) + " ms");
            KenwoodRadio radio;
            writeSettings(QStringLiteral("Kenwood"), QString::fromLatin1(rate));
            usePort(radio);
            RigControlfrm& w = startPolling();
            w.timing.pauseFactor = 0;
            ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 12000));
            radio.answerDelayMs = answerDelayMs;
            float spot = 7.2f;
            w.ChangeFrequency(spot);
            EXPECT_FALSE(w.poll.tuningPending());
            EXPECT_FLOAT_EQ(main.freqs.last(), 7.2f);
            EXPECT_EQ(radio.hz, 7200000);
            EXPECT_TRUE(prompts.messages().isEmpty());
            RigControlfrm::unload();
            main.freqs.clear();
            main.modes.clear();
        }
    }
}

// A tuning asked for while another's exchange runs (the tuning panel's Enter, or a spot clicked,
// while the radio is being asked whether it tuned) is tuned once that exchange ends: its command
// goes out, and the radio ends where the operator asked last. A locked dial refuses it in words
// naming it; a contact waiting takes the radio's answer after the last tuning.
TEST_F(RigTest, ATuningAskedForDuringAnotherIsTunedOnceThatOneEnds)
{
    useFakeClock();
    for (const auto sets : {FakeRadio::Sets::Take, FakeRadio::Sets::Ignore}) {
        SCOPED_TRACE(sets == FakeRadio::Sets::Take ? "the radio takes it" : "a locked dial");
        KenwoodRadio radio;
        radio.sets = sets;
        RigControlfrm& w = startPolling(radio, "Kenwood");
        w.timing.pauseFactor = 0;
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
        // While the first tuning's command is at the radio, the operator asks for 21.03, then 7.03.
        bool asked = false;
        radio.onCommand = [&](const QByteArray& command) {
            if (!asked && command.startsWith("FA000")) {
                asked = true;
                float second = 21.03f;
                w.ChangeFrequency(second);
                float third = 7.03f;
                w.ChangeFrequency(third);
            }
        };
        float logged = 0;
        float first = 14.03f;
        w.ChangeFrequency(first);
        w.AfterTuning([&] { logged = main.freqs.isEmpty() ? 0 : main.freqs.last(); });
        EXPECT_TRUE(asked);
        const QByteArray sent = radio.received;
        const qsizetype at14 = sent.indexOf("FA00014030000;");
        const qsizetype at7 = sent.indexOf("FA00007030000;");
        ASSERT_GE(at14, 0) << sent.constData();
        ASSERT_GT(at7, at14) << sent.constData();
        EXPECT_LT(sent.indexOf("FA00021030000;"), 0) << sent.constData();   // only the latest waits
        if (sets == FakeRadio::Sets::Take) {
            EXPECT_EQ(radio.hz, 7030000);
            ASSERT_TRUE(QTest::qWaitFor([&] { return logged != 0; }, 5000));
            EXPECT_FLOAT_EQ(logged, 7.03f);
            EXPECT_TRUE(prompts.messages().isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 5000));
            EXPECT_TRUE(prompts.messages().last().contains(QStringLiteral("7.03"))) << prompts.messages().last().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return logged != 0; }, 5000));
            EXPECT_FLOAT_EQ(logged, 14.025f);
        }
        RigControlfrm::unload();
        main.freqs.clear();
        main.modes.clear();
        prompts.clear();
    }
}

// A contact logged while a tuning is pending that no exchange is confirming any more (the radio did
// not answer in time, and the poll has not heard it yet): the radio is asked there and then, and
// the contact takes its answer. With no tuning pending it is logged at once; a radio that stays
// silent leaves the contact with what the radio reported before, after the bounded wait.
TEST_F(RigTest, AContactWaitingForAPendingTuningTakesTheRadiosAnswer)
{
    useFakeClock();
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the radio answers again" : "the radio stays silent");
        KenwoodRadio radio;
        RigControlfrm& w = startPolling(radio, "Kenwood");
        w.timing.pauseFactor = 0;
        w.timing.confirmLimitMs = 100;
        w.timing.waitLimitMs = 100;
        ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
        float logged = 0;
        w.AfterTuning([&] { logged = main.freqs.last(); });
        EXPECT_FLOAT_EQ(logged, 14.025f);

        radio.silent = true;
        float spot = 7.03f;
        w.ChangeFrequency(spot);
        ASSERT_TRUE(w.poll.tuningPending());
        EXPECT_TRUE(main.lastIs(14.025f, "CW"));
        radio.silent = !answers;
        logged = 0;
        w.AfterTuning([&] { logged = main.freqs.last(); });
        EXPECT_FLOAT_EQ(logged, answers ? 7.03f : 14.025f);
        EXPECT_EQ(w.poll.tuningPending(), !answers);
        EXPECT_TRUE(w.tmrGetData->isEnabled());
        EXPECT_TRUE(prompts.messages().isEmpty());
        RigControlfrm::unload();
        main.freqs.clear();
        main.modes.clear();
    }
}

// The VFO turned by hand right after a tuning, before the radio answered the question after it:
// the main window follows it at once, without a word.
TEST_F(RigTest, ARadioTurnedRightAfterATuningIsFollowed)
{
    useFakeClock();
    KenwoodRadio radio;
    writeSettings(QStringLiteral("Kenwood"));
    usePort(radio);
    RigControlfrm& w = startPolling();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 3000));
    // Turned before it answers the first query after the tuning.
    bool tuned = false;
    radio.onCommand = [&](const QByteArray& command) {
        if (command.startsWith("FA0"))
            tuned = true;
        else if (tuned && command == "FA")
            radio.hz = 7100000;
    };
    const qsizetype before = main.freqs.size();
    float spot = 7.03f;
    w.ChangeFrequency(spot);
    EXPECT_FALSE(w.poll.tuningPending());
    EXPECT_TRUE(main.lastIs(7.1f, "CW"));
    EXPECT_FALSE(main.freqs.mid(before).contains(7.03f));
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(RigTest, PortThatDoesNotOpenShowsTheMessageAndTheWindow)
{
    writeSettings(QStringLiteral("Kenwood"));
    qputenv("VQPLOG_COM1", QByteArray("/nonexistent/tty-rig"));
    RigControlfrm& w = RigControlfrm::instance();
    // The operator chooses "None" in the modal window and presses Done.
    bool sawModal = false;
    QTimer::singleShot(100, [&] {
        sawModal = w.isVisible();
        w.List1->setCurrentRow(0);
        w.cmdDone->click();
    });
    w.Command1_Click();
    EXPECT_TRUE(sawModal);
    // The box names the device the port stood for, and why it did not open.
    EXPECT_EQ(
        prompts.messages(),
        QStringList{QStringLiteral(
            "The comm port that you selected for rig interface is either in use, invalid or the settings that you have "
            "selected are invalid.  Please select another combination or choose None for your rig selection.\n\n"
            "Comm port 1 is /nonexistent/tty-rig: No such file or directory")});
    EXPECT_EQ(prompts.callsOf(QStringLiteral("message")).first().title, QStringLiteral("Invalid Comm Settings."));
    EXPECT_EQ(prompts.beeps(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.tmrGetData->isEnabled());
    EXPECT_EQ(G.RigType, QStringLiteral("None"));
}

// A radio not yet plugged in at the start: the box names the path tried, the window shown meanwhile
// says that polling waits for the port (End Test stops it), and once the radio is plugged in at
// that path it is followed with no Test, as a port lost under the poll is.
TEST_F(RigTest, RadioMissingAtTheStartIsFollowedOnceItIsPluggedIn)
{
    KenwoodRadio radio;
    ASSERT_TRUE(radio.pty.ok());
    writeSettings(QStringLiteral("Kenwood"));
    const QString path = dir.filePath(QStringLiteral("tty-radio"));
    qputenv("VQPLOG_COM1", path.toLocal8Bit());
    RigControlfrm& w = RigControlfrm::instance();
    QString label2, freq;
    bool shown = false, label2Visible = false, endTest = false, polling = false;
    QTimer::singleShot(100, [&] {
        shown = w.isVisible();
        label2 = w.Label2->text();
        label2Visible = w.Label2->isVisible();
        freq = w.lblFreq->text();
        endTest = w.Command2->isEnabled();
        polling = w.tmrGetData->isEnabled();
        w.close();   // the operator closes the window by its title bar
    });
    w.Command1_Click();
    ASSERT_TRUE(shown);
    EXPECT_EQ(label2, QStringLiteral("Comm Port Not Open"));
    EXPECT_TRUE(label2Visible);
    EXPECT_EQ(freq, QStringLiteral("No Response"));
    EXPECT_TRUE(endTest);
    EXPECT_TRUE(polling);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages().first().endsWith(QStringLiteral("Comm port 1 is %1: No such file or directory").arg(path)))
        << prompts.messages().first().toStdString();
    EXPECT_TRUE(Rig::RadioHeard::instance().notHeard());

    // Plugged in: the device appears at the path.
    ASSERT_TRUE(QFile::link(radio.pty.slavePath(), path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "CW"); }, 5000));
    EXPECT_TRUE(w.comComm1.isOpen());
    EXPECT_EQ(w.Label2->text(), QStringLiteral("Polling Rig"));
    EXPECT_FALSE(Rig::RadioHeard::instance().notHeard());
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(RigTest, PegasusPollsItsStatusFileWithoutAPort)
{
    QTemporaryDir pegasus;
    qputenv("VQPLOG_PEGASUS_DIR", pegasus.path().toLatin1());
    QFile out(pegasus.filePath("PEGASUS.OUT"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("14.025,\"USB\"\r\n");
    out.close();
    writeSettings(QStringLiteral("Ten Tec Pegasus"));
    qputenv("VQPLOG_COM1", QByteArray("/nonexistent/tty-rig"));
    RigControlfrm& w = startPolling();
    EXPECT_TRUE(w.tmrGetData->isEnabled());
    EXPECT_FALSE(w.comComm1.isOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.025f, "PH"); }, 1000));
    float f = 7.03f;
    w.ChangeFrequency(f);
    QFile in(pegasus.filePath("PEGASUS.IN"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("7.03\r\nPH\r\n"));
    EXPECT_TRUE(prompts.messages().isEmpty());
    qunsetenv("VQPLOG_PEGASUS_DIR");
}

TEST_F(RigTest, ModeByFrequencyAndDontUse)
{
    KenwoodRadio radio(14200000, QStringLiteral("CW"));
    writeSettings(QStringLiteral("Kenwood"), QStringLiteral("F"), 2);
    usePort(radio);
    startPolling();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.lastIs(14.2f, "PH"); }, 3000));
    RigControlfrm::unload();
    main.modes.clear();
    writeSettings(QStringLiteral("Kenwood"), QStringLiteral("F"), 3);
    startPolling();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.freqs.size() > 3; }, 3000));
    EXPECT_TRUE(main.modes.isEmpty());
}

}   // namespace
