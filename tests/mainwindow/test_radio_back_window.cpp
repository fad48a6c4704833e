// The radio's USB link goes away and comes back under the same device path (the adapter pulled out
// and plugged in again, or gone while the laptop slept), with the main window running and the rig
// window never opened. The port is a link named as serial port 1 that points at a fake radio's
// pty: removed when the radio goes, made again pointing at a new pty when it comes back.
//
// What must hold at every moment the link can go (idle, a query waiting for its answer, a tuning
// not yet judged, a contact half typed) and whatever comes back (the radio at once, a radio that
// answers only later, a path that is there before it opens, another radio under the same path):
//   - while the radio is not heard the band and mode boxes show the sign, band and mode stay as
//     shown, and a contact logged then takes them and no frequency;
//   - once the device is back, polling opens it again without a window or a key, the main window
//     follows the radio again and the sign goes;
//   - no box comes up, except the one a tuning that cannot finish has always given.
// Waits run on a monotonic clock that the waits themselves move on, so the once-a-second tries
// pass without real time.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "core/Colors.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "mainwindow/RadioSign.h"
#include "mainwindow/RigHookup.h"
#include "platform/Monotonic.h"
#include "platform/VbControls.h"
#include "rig/RadioHeard.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/rig/FakeRadios.h"
#include "tests/support/DeviceLink.h"
#include "tests/support/FakeMonotonic.h"
#include "tests/support/LogCapture.h"

namespace {

// The values of the last line of log.txt.
// What the prompts were asked, for a failure's message.
std::string asked(const QVector<Platform::ScriptedPrompts::Call>& calls)
{
    QStringList out;
    for (const auto& c : calls)
        out << c.kind + QLatin1Char(' ') + c.title + QLatin1Char(' ') + c.text;
    return out.join(QStringLiteral(" | ")).toStdString();
}

QStringList lastContact(const QByteArray& log)
{
    const QList<QByteArray> lines = log.trimmed().split('\n');
    QStringList values;
    for (const QByteArray& v : lines.last().trimmed().split(','))
        values << QString::fromLatin1(v).remove(QLatin1Char('"'));
    return values;
}

class RadioBackTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_TRUE(links.isValid());
        link = links.filePath(QStringLiteral("ttyUSB-rig"));
        qputenv("VQPLOG_COM1", QFile::encodeName(link));
        ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, kenwoodOnCom1()));
        G.RigType = QStringLiteral("Kenwood");
        G.RoverLine.setOwnCounty(QStringLiteral("Adams"));
        G.LoggedOnFlag = 1;   // "Time On" logged: the contacts are typed without its reminder
        RigHookup::install();
        Platform::setMonotonic(&fakeClock);
    }
    void TearDown() override
    {
        window.reset();
        RigControlfrm::unload();
        Platform::setMonotonic(nullptr);
        qunsetenv("VQPLOG_COM1");
        MainFrameTest::TearDown();
    }

    // The device path names `radio`'s pty (made anew, as a plugged-in adapter's node is).
    void plugIn(FakeRadio& radio) { ASSERT_TRUE(plugInAt(link, radio.pty)); }
    // Runs the event loop, moving the clock on a quarter second at each look, until `cond`.
    bool eventually(const std::function<bool()>& cond, int ms = 5000)
    {
        return eventuallyMovingClock(fakeClock, cond, ms);
    }
    bool signShown() const
    {
        for (QLabel* l : {window->Label24, window->Label30})
            if (l->palette().color(QPalette::Window) != Colors::fromNumber(RadioSign::NotHeardBack) ||
                l->toolTip() != RadioSign::notHeardTip())
                return false;
        return true;
    }
    bool followsTo(const char* band, const char* mode) const
    {
        return G.CurrentBand == QLatin1String(band) && G.CurrentMode == QLatin1String(mode) &&
               window->Label24->text() == QLatin1String(band) && window->Label30->text() == QLatin1String(mode);
    }
    void openWindow(bool inState)
    {
        G.OutOfStateFlag = inState ? 0 : 1;
        if (inState)
            window = shown<Infrm>();
        else
            window = shown<Outfrm>();
        prompts.clear();
    }
    // The contact's keys up to its last field, from the call field on; `from` characters of it
    // were typed already.
    QString contactKeys(bool inState, int from = 0) const
    {
        return (inState ? QStringLiteral("k9xyz 579 oh 599") : QStringLiteral("k9abc599mari ")).mid(from);
    }
    void typeFromCall(const QString& text)
    {
        window->activateWindow();
        if (text.isEmpty())
            return;
        if (focused() != window->txtCall && window->txtCall->text().isEmpty())
            window->txtCall->setFocus(Qt::TabFocusReason);
        keys(text);
    }
    void enter() { key(Qt::Key_Return); }

    QTemporaryDir links;
    QString link;
    Platform::FakeMonotonic fakeClock;
    std::unique_ptr<MainFrame> window;
};

// MidEntry: the link goes while a contact is half typed, and comes back while the next one is.
enum class Moment { Idle, MidPoll, TuningPending, MidEntry };
enum class Fault { Gone, Back, BackSlow, PathBeforeDevice, Replaced };

TEST_F(RadioBackTest, TheMainWindowShowsTheRadioGoneAndFollowsItBackWithNoWindowOpened)
{
    const struct {
        Moment moment;
        const char* momentName;
    } moments[] = {{Moment::Idle, "idle"},
                   {Moment::MidPoll, "a query waits for its answer"},
                   {Moment::TuningPending, "a tuning is not yet judged"},
                   {Moment::MidEntry, "a contact is half typed"}};
    const struct {
        Fault fault;
        const char* faultName;
    } faults[] = {{Fault::Gone, "gone for good"},
                  {Fault::Back, "back"},
                  {Fault::BackSlow, "back, answering only later"},
                  {Fault::PathBeforeDevice, "its path there before the device opens"},
                  {Fault::Replaced, "the path turned to another radio before the old one went"}};
    int row = 0;
    for (const auto& [moment, momentName] : moments)
        for (const auto& [fault, faultName] : faults) {
            const bool inState = row++ % 2 == 1;   // both main windows, by turns
            SCOPED_TRACE(std::string(momentName) + ", " + faultName + (inState ? ", Infrm" : ", Outfrm"));
            auto radio = std::make_unique<KenwoodRadio>(7012000, QStringLiteral("CW"));
            ASSERT_TRUE(radio->pty.ok());
            plugIn(*radio);
            openWindow(inState);
            ASSERT_TRUE(eventually([&] { return followsTo("40", "CW") && !signShown(); }));
            ASSERT_EQ(G.CurrentFrequency, QStringLiteral("7.012"));
            RigControlfrm& rig = RigControlfrm::instance();

            // The link goes at the moment of the row.
            auto another = std::make_unique<KenwoodRadio>(14025000, QStringLiteral("CW"));
            auto pullOut = [&] {
                if (fault == Fault::Replaced) {
                    // The path never stands empty; the new radio answers once the sign was seen
                    // (answering at once, it may be heard before the sign could show).
                    another->silent = true;
                    plugIn(*another);
                }
                else
                    QFile::remove(link);
                radio->unplug();
            };
            int typed = 0;
            switch (moment) {
            case Moment::Idle: pullOut(); break;
            case Moment::MidPoll:
                radio->onCommand = [&, done = false](const QByteArray& c) mutable {
                    if (done || c != "FA")
                        return;
                    done = true;
                    radio->silent = true;   // heard, not answered
                    QTimer::singleShot(0, pullOut);
                };
                break;
            case Moment::TuningPending: {
                // A radio that takes no set and answers nothing after it: the tuning stays
                // pending, and the main window keeps what the radio was heard on.
                radio->sets = FakeRadio::Sets::Ignore;
                radio->silent = true;
                float spot = 14.025f;
                rig.ChangeFrequency(spot);
                ASSERT_TRUE(rig.TuningPending());
                ASSERT_TRUE(followsTo("40", "CW"));
                pullOut();
                break;
            }
            case Moment::MidEntry:
                typed = 4;
                typeFromCall(contactKeys(inState).left(typed));
                pullOut();
                break;
            }
            ASSERT_TRUE(eventually([&] { return signShown(); })) << "no sign that the radio is not heard";
            if (fault == Fault::Replaced)
                another->silent = false;
            EXPECT_TRUE(followsTo("40", "CW"));
            EXPECT_EQ(G.CurrentFrequency, QString());
            EXPECT_TRUE(rig.tmrGetData->isEnabled()) << "polling stopped";
            EXPECT_FALSE(rig.isVisible());
            if (moment == Moment::TuningPending) {
                EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).size(), 1);
                EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).value(0).title,
                          QStringLiteral("Error Changing Frequency"));
            } else {
                EXPECT_TRUE(prompts.calls().isEmpty()) << asked(prompts.calls());
            }
            prompts.clear();

            // A contact logged while the radio is gone: the band and mode shown, no frequency.
            typeFromCall(contactKeys(inState, typed));
            enter();
            QStringList stored = lastContact(readLog());
            ASSERT_EQ(stored.size(), 19);
            EXPECT_EQ(stored.mid(13, 2), (QStringList{"CW", "40"}));
            EXPECT_EQ(stored.at(18), QString());
            EXPECT_TRUE(signShown());

            // The device comes back as the row says; mid-entry, while the next contact is half
            // typed.
            const QString next = inState ? QStringLiteral("w9aaa 579 oh 599") : QStringLiteral("w9aaa599mari ");
            const int nextTyped = moment == Moment::MidEntry && fault != Fault::Gone ? 4 : 0;
            typeFromCall(next.left(nextTyped));
            switch (fault) {
            case Fault::Gone: break;
            case Fault::Back: plugIn(*another); break;
            case Fault::BackSlow: {
                another->silent = true;
                plugIn(*another);
                ASSERT_TRUE(eventually([&] { return rig.comComm1.isOpen(); })) << "the port was not opened again";
                // Open but not heard: nothing is followed yet.
                const int asked = another->received.count("FA;");
                ASSERT_TRUE(eventually([&] { return another->received.count("FA;") >= asked + 3; }));
                EXPECT_TRUE(signShown());
                EXPECT_TRUE(followsTo("40", "CW"));
                another->silent = false;
                break;
            }
            case Fault::PathBeforeDevice: {
                // The node is there before it can be opened (here: a folder in its place).
                LogCapture log;
                QFile::remove(link);
                ASSERT_TRUE(QDir().mkdir(link));
                ASSERT_TRUE(eventually([&] {
                    return log.warnings("vqplog.rig").join(' ').contains(QLatin1String("not opened again"));
                }));
                EXPECT_FALSE(rig.comComm1.isOpen());
                EXPECT_TRUE(signShown());
                ASSERT_TRUE(QDir().rmdir(link));
                plugIn(*another);
                break;
            }
            case Fault::Replaced: break;   // the path names it already
            }
            if (fault == Fault::Gone) {
                EXPECT_TRUE(rig.tmrGetData->isEnabled());
                EXPECT_FALSE(rig.comComm1.isOpen());
            } else {
                ASSERT_TRUE(eventually([&] { return followsTo("20", "CW") && !signShown(); }))
                    << G.CurrentBand.toStdString() << " " << G.CurrentMode.toStdString();
                EXPECT_EQ(G.CurrentFrequency, QStringLiteral("14.025"));
                EXPECT_EQ(rig.Label2->text(), QStringLiteral("Polling Rig"));
                EXPECT_FALSE(rig.isVisible());
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                // The next contact is on the radio's band with its frequency.
                if (nextTyped == 0)
                    window->txtCall->setFocus(Qt::TabFocusReason);
                EXPECT_EQ(window->txtCall->text(), next.left(nextTyped).toUpper());
                typeFromCall(next.mid(nextTyped));
                enter();
                stored = lastContact(readLog());
                ASSERT_EQ(stored.size(), 19);
                EXPECT_EQ(stored.at(0), QStringLiteral("W9AAA"));
                EXPECT_EQ(stored.mid(13, 2), (QStringList{"CW", "20"}));
                EXPECT_EQ(stored.at(18), QStringLiteral("14.025"));
            }
            EXPECT_TRUE(prompts.calls().isEmpty()) << asked(prompts.calls());

            window.reset();
            RigControlfrm::unload();
            EXPECT_FALSE(Rig::RadioHeard::instance().notHeard());
            another.reset();
            radio.reset();
            QFile::remove(link);
            QFile::remove(dir.filePath(QStringLiteral("log.txt")));
            G.CurrentBand = QStringLiteral("20");
            G.CurrentMode = QStringLiteral("CW");
            prompts.clear();
        }
}

// A radio whose port stays open but that stops answering (switched off behind a powered
// interface): after its silence the window shows it is not heard and keeps band and mode, no
// frequency is kept; answering again, it is followed and the sign goes. Both main windows.
TEST_F(RadioBackTest, ARadioThatStopsAnsweringIsShownNotHeardUntilItAnswersAgain)
{
    for (const bool inState : {false, true}) {
        SCOPED_TRACE(inState ? "Infrm" : "Outfrm");
        KenwoodRadio radio(7012000, QStringLiteral("CW"));
        plugIn(radio);
        openWindow(inState);
        ASSERT_TRUE(eventually([&] { return followsTo("40", "CW") && !signShown(); }));
        radio.silent = true;
        radio.hz = 3550000;   // turned while it does not answer: not followed
        const int asked = radio.received.count("FA;");
        ASSERT_TRUE(QTest::qWaitFor([&] { return signShown(); }, 10000)) << "no sign for a silent radio";
        EXPECT_GE(radio.received.count("FA;") - asked,
                  Rig::RadioHeard::unansweredToSilence(RigControlfrm::instance().tmrGetData->interval()));
        EXPECT_TRUE(followsTo("40", "CW"));
        EXPECT_EQ(G.CurrentFrequency, QString());
        radio.silent = false;
        ASSERT_TRUE(eventually([&] { return followsTo("80", "CW") && !signShown(); }));
        EXPECT_EQ(G.CurrentFrequency, QStringLiteral("3.550"));
        EXPECT_TRUE(prompts.calls().isEmpty());
        window.reset();
        RigControlfrm::unload();
        G.CurrentBand = QStringLiteral("20");
    }
}

}   // namespace
