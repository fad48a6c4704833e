// The rig window inside a running main window: the load's start-up Test polls the fake radio, the
// window's band and mode follow it, the next contact carries its band, mode and frequency (a
// paper contact typed in post-contest mode none), the menu shows the rig window and the window's
// unload turns a Yaesu's CAT off; Ctrl+G's tuning panel tunes the radio and the window's band and
// mode follow; a contact whose Enter waits for the tuning is dated at the Enter while the program
// clock runs on.
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include "core/Colors.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/RadioSign.h"
#include "mainwindow/MainServices.h"
#include "mainwindow/Outfrm.h"
#include "mainwindow/RigHookup.h"
#include "platform/VbControls.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"
#include "rig/frmRigTune.h"
#include "tests/mainwindow/MainFrameFixture.h"
#include "tests/rig/FakeRadios.h"

namespace {

class RigMainWindowTest : public MainFrameTest {
protected:
    KenwoodRadio radio;

    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_TRUE(radio.pty.ok());
        qputenv("VQPLOG_COM1", radio.pty.slavePath().toLatin1());
        ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, kenwoodOnCom1()));
        G.OutOfStateFlag = 1;
        RigHookup::install();
    }
    std::unique_ptr<MainFrame> w;

    // The window shown, polling a radio on 7.025 MHz CW that takes or ignores set commands.
    void showOn7025(FakeRadio::Sets sets, bool inState = false)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/BandPlan.txt"),
                                dir.filePath(QStringLiteral("BandPlan.txt"))));
        G.RigType = QStringLiteral("Kenwood");
        radio.hz = 7025000;
        radio.mode = QStringLiteral("CW");
        radio.sets = sets;
        if (inState)
            loadPositionTables();
        w = shownMain(inState);
        ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("7.025"); }, 3000));
    }
    // The tuning panel as the operator works it: Ctrl+G, 14.025 and Enter; Alt+D 0.2 s later, and
    // at 0.5 s a click in the call box, then `typing`, all while the tuning runs. False when the
    // panel did not open.
    bool tuneByPanel(std::function<void()> typing)
    {
        bool opened = false;
        QTimer::singleShot(100, [&, typing] {
            if (!qobject_cast<frmRigTune*>(QApplication::activeModalWidget()))
                return;
            opened = true;
            keys(QStringLiteral("14.025"));
            QTimer::singleShot(200, [] { key(Qt::Key_D, Qt::AltModifier); });
            QTimer::singleShot(500, [this, typing] {
                w->activateWindow();
                if (!QTest::qWaitForWindowActive(w.get()))
                    return;
                QTest::mouseClick(w->txtCall, Qt::LeftButton);
                typing();
            });
            key(Qt::Key_Return);
        });
        QTest::keyClick(w->txtCall, Qt::Key_G, Qt::ControlModifier);
        return opened;
    }

    void TearDown() override
    {
        w.reset();
        RigControlfrm::unload();
        qunsetenv("VQPLOG_COM1");
        MainFrameTest::TearDown();
    }
};

TEST_F(RigMainWindowTest, LoadStartsPollingTheSavedRig)
{
    G.RigType = QStringLiteral("Kenwood");
    w = loaded<Outfrm>();
    ASSERT_TRUE(RigControlfrm::loaded());
    EXPECT_TRUE(RigControlfrm::instance().tmrGetData->isEnabled());
    EXPECT_FALSE(RigControlfrm::instance().isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.queries >= 4; }, 2000));
    EXPECT_TRUE(radio.received.startsWith("FA;MD;"));
}

TEST_F(RigMainWindowTest, BandAndModeFollowTheRadioAndTheNextContactCarriesThem)
{
    G.RigType = QStringLiteral("Kenwood");
    radio.hz = 7200000;
    radio.mode = QStringLiteral("LSB");
    w = shown<Outfrm>();
    prompts.clear();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return G.CurrentBand == QLatin1String("40") && G.CurrentMode == QLatin1String("PH"); }, 3000));
    EXPECT_EQ(G.CurrentFrequency, QStringLiteral("7.200"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label24"))->text(), QStringLiteral("40"));

    // The operator tunes to 14.025 MHz CW: within a poll cycle or two the window follows.
    radio.hz = 14025000;
    radio.mode = QStringLiteral("CW");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return G.CurrentBand == QLatin1String("20") && G.CurrentMode == QLatin1String("CW"); }, 1000));
    EXPECT_EQ(G.CurrentFrequency, QStringLiteral("14.025"));

    // A contact typed now is logged on the radio's band and mode with its frequency.
    w->activateWindow();
    w->txtCall->setFocus();
    auto type = [](const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    type(QStringLiteral("k9abc599mari "));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(readLog(), QByteArray("\"K9ABC\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\","
                                    "\"2024/05/04\",\"14:30:00\",\"CW\",\"20\",0,\"\",\"\",\"14.025\"\r\n"));
}

// The radio on 7.012 MHz CW is lost (its adapter pulled out, or the operator sets the rig to
// "None"); the operator then picks 80 m from the Band menu and logs. log.txt holds the contact on
// 80 m without the radio's last frequency, which lies on 40 m: the frequency of a radio no longer
// heard is not kept, and none outside the contact's band is stored.
class LostRadioTest : public RigMainWindowTest {
protected:
    void SetUp() override
    {
        RigMainWindowTest::SetUp();
        G.RigType = QStringLiteral("Kenwood");
        G.RoverLine.setOwnCounty(QStringLiteral("Adams"));
        radio.hz = 7012000;
        radio.mode = QStringLiteral("CW");
    }
    // The window follows the radio to 40 m and keeps its frequency for the next contact.
    void followTheRadio(MainFrame& window)
    {
        prompts.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentBand == QLatin1String("40"); }, 3000));
        ASSERT_EQ(G.CurrentFrequency, QStringLiteral("7.012"));
        ASSERT_EQ(window.Label24->text(), QStringLiteral("40"));
    }
    void unplug()
    {
        radio.unplug();
        RigControlfrm& rigWindow = RigControlfrm::instance();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rigWindow.Label2->text() == QLatin1String("Comm Port Lost"); }, 3000));
    }
    // Ctrl+R's menu item, "None" clicked in the model list, Done.
    void chooseNone(MainFrame& window)
    {
        window.action(QStringLiteral("mnuRigInterface"))->trigger();
        RigControlfrm& rigWindow = RigControlfrm::instance();
        ASSERT_TRUE(rigWindow.isVisible());
        const QList<QListWidgetItem*> none = rigWindow.List1->findItems(QStringLiteral("None"), Qt::MatchExactly);
        ASSERT_EQ(none.size(), 1);
        rigWindow.List1->scrollToItem(none.first());
        QTest::mouseClick(rigWindow.List1->viewport(), Qt::LeftButton, {},
                          rigWindow.List1->visualItemRect(none.first()).center());
        ASSERT_EQ(G.RigType, QStringLiteral("None"));
        QTest::mouseClick(rigWindow.cmdDone, Qt::LeftButton);
        ASSERT_FALSE(rigWindow.isVisible());
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void pick80(MainFrame& window)
    {
        window.action(QStringLiteral("mnuBand80Ch"))->trigger();
        ASSERT_EQ(G.CurrentBand, QStringLiteral("80"));
        // The poll has stopped: nothing brings the old frequency back.
        QTest::qWait(300);
        EXPECT_EQ(G.CurrentFrequency, QString());
    }
    // 80 m picked and K9ABC in Marion typed and logged in the out-of-state window: stored without
    // a frequency.
    void logOn80(Outfrm& window)
    {
        pick80(window);
        keys(window.txtCall, QStringLiteral("k9abc599mari "));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(readLog(), QByteArray("\"K9ABC\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\","
                                        "\"2024/05/04\",\"14:30:00\",\"CW\",\"80\",0,\"\",\"\",\"\"\r\n"));
    }
    // Keys typed from `field` on, each where the focus is (the entry carries it on).
    static void keys(QWidget* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
};

TEST_F(LostRadioTest, OutOfStateContactOn80AfterTheRadioWasUnpluggedHasNoFrequency)
{
    w = shown<Outfrm>();
    followTheRadio(*w);
    unplug();
    EXPECT_EQ(G.CurrentFrequency, QString());
    logOn80(static_cast<Outfrm&>(*w));
}

TEST_F(LostRadioTest, OutOfStateContactOn80AfterTheRigWasSetToNoneHasNoFrequency)
{
    w = shown<Outfrm>();
    followTheRadio(*w);
    chooseNone(*w);
    EXPECT_EQ(G.CurrentFrequency, QString());
    logOn80(static_cast<Outfrm&>(*w));
}

TEST_F(LostRadioTest, InStateContactOn80AfterTheRadioWasUnpluggedHasNoFrequency)
{
    G.OutOfStateFlag = 0;
    auto in = shown<Infrm>();
    followTheRadio(*in);
    unplug();
    pick80(*in);
    keys(in->txtCall, QStringLiteral("K9XYZ"));
    keys(in->txtRSTR, QStringLiteral("579"));
    keys(in->txtCntry, QStringLiteral("OH"));
    keys(in->txtRSTS, QStringLiteral("599"));
    QTest::keyClick(in->txtRSTS, Qt::Key_Return);
    EXPECT_EQ(readLog(), QByteArray("\"K9XYZ\",\"599\",\"579\",\"OH\",\"\",\"\",\"Adams\",\"\",\"\",\"\",\"\","
                                    "\"2024/05/04\",\"14:30:00\",\"CW\",\"80\",0,\"\",\"\",\"\"\r\n"));
}

// A paper log typed in post-contest mode while the radio is polled on 14.025 MHz: the radio's
// present frequency is not the one the paper contact was made on, so log.txt holds none for it.
// In both main windows (true: the in-state one).
class PostContestRigTest : public RigMainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PostContestRigTest, APaperContactStoresNoRigFrequency)
{
    const bool inState = GetParam();
    G.RigType = QStringLiteral("Kenwood");
    G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    G.OutOfStateFlag = inState ? 0 : 1;
    loadPositionTables();
    radio.hz = 14025000;
    radio.mode = QStringLiteral("CW");
    std::unique_ptr<MainFrame> window;
    if (inState)
        window = shown<Infrm>();
    else
        window = shown<Outfrm>();
    prompts.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.025"); }, 3000));
    window->action(QStringLiteral("mnuPostContest"))->trigger();

    // Call, reports and county (the in-state window's state field offers the contest state, a
    // Space takes it), Space into the time box, 0010, Space into the date box (filled with today's
    // date), Enter.
    ASSERT_EQ(QApplication::focusWidget(), window->txtCall);
    const QString typed =
        inState ? QStringLiteral("k9abc 579  marion  0010 ") : QStringLiteral("k9abc 579 marion  0010 ");
    for (QChar c : typed)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    ASSERT_EQ(QApplication::focusWidget(), window->txtPostConDate);
    ASSERT_EQ(G.CurrentFrequency, QStringLiteral("14.025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(readLog(), inState
                             ? QByteArray("\"K9ABC\",\"599\",\"579\",\"IN\",\"Marion\",\"\",\"Marion\",\"\",\"\",\"\","
                                          "\"\",\"2024/05/04\",\"00:10\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n")
                             : QByteArray("\"K9ABC\",\"599\",\"579\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\","
                                          "\"\",\"2024/05/04\",\"00:10\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n"));
}

INSTANTIATE_TEST_SUITE_P(BothWindows, PostContestRigTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

TEST_F(RigMainWindowTest, MenuShowsTheRigWindowAndUnloadTurnsYaesuCatOff)
{
    YaesuRadio yaesu;
    qputenv("VQPLOG_COM1", yaesu.pty.slavePath().toLatin1());
    QByteArray settings;
    {
        QFile f(dir.filePath(QStringLiteral("RigCntrl.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        settings = f.readAll();
    }
    settings.replace("\"MD;\"", "\"\"").replace("\"FA;\"", "\"00 00 00 00 03\"").replace("\"Kenwood\"", "\"Yaesu\"");
    {
        QFile f(dir.filePath(QStringLiteral("RigCntrl.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(settings);
    }
    G.RigType = QStringLiteral("Yaesu");
    w = shown<Outfrm>();
    EXPECT_TRUE(QTest::qWaitFor([&] { return yaesu.catOn == 1 && yaesu.queries > 0; }, 2000));
    EXPECT_FALSE(RigControlfrm::instance().isVisible());
    w->findChild<QAction*>(QStringLiteral("mnuRigInterface"))->trigger();
    EXPECT_TRUE(RigControlfrm::instance().isVisible());
    EXPECT_TRUE(RigControlfrm::instance().tmrGetData->isEnabled());
    w->close();   // the main window's unload releases the rig window
    EXPECT_FALSE(RigControlfrm::loaded());
    EXPECT_TRUE(QTest::qWaitFor([&] { return yaesu.catOff == 1; }, 1000));
}

TEST_F(RigMainWindowTest, CtrlGTuningPanelMovesTheRadioAndTheWindowFollows)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/BandPlan.txt"),
                            dir.filePath(QStringLiteral("BandPlan.txt"))));
    G.RigType = QStringLiteral("Kenwood");
    radio.hz = 7025000;
    radio.mode = QStringLiteral("CW");
    w = shown<Outfrm>();
    prompts.clear();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return G.CurrentBand == QLatin1String("40") && G.CurrentMode == QLatin1String("CW"); }, 3000));

    // The panel is modal: the operator's clicks run while Ctrl+G's show is open.
    auto busy = [] { return !RigControlfrm::instance().tmrGetData->isEnabled(); };
    bool opened = false, followed20 = false, stepped = false, followedCW = false;
    QTimer::singleShot(100, [&] {
        auto* p = qobject_cast<frmRigTune*>(QApplication::activeModalWidget());
        if (!p)
            return;
        opened = true;
        p->cmdBand[5]->click();   // "20": 14.175 MHz, USB by the band plan
        followed20 =
            QTest::qWaitFor(
                [&] { return G.CurrentBand == QLatin1String("20") && G.CurrentMode == QLatin1String("PH"); }, 3000) &&
            radio.mode == QLatin1String("USB");
        p->cmdTune[6]->click();   // 1 KHz up
        p->cmdTune[5]->click();   // 5 KHz down
        stepped = QTest::qWaitFor([&] { return !busy() && G.CurrentFrequency == QLatin1String("14.171"); }, 3000);
        // Every frequency change sets the band plan's mode first; the operator's mode comes after.
        p->cmdCW->click();
        followedCW = QTest::qWaitFor([&] { return !busy() && G.CurrentMode == QLatin1String("CW"); }, 3000);
        p->cmdDone->click();
    });
    QTest::keyClick(w->txtCall, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(followed20) << G.CurrentBand.toStdString() << " " << G.CurrentMode.toStdString();
    EXPECT_TRUE(stepped) << G.CurrentFrequency.toStdString();
    EXPECT_TRUE(followedCW) << G.CurrentMode.toStdString();
    EXPECT_EQ(radio.hz, 14171000);
    EXPECT_EQ(radio.mode, QStringLiteral("CW"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label24"))->text(), QStringLiteral("20"));
    EXPECT_TRUE(w->txtCall->text().isEmpty());   // Ctrl+G typed nothing
    // The panel went with its show.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w->findChildren<frmRigTune*>().isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmRigTune*>(top), nullptr);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The tuning panel's band button against a radio whose dial is locked (it ignores the set
// commands without a word): the window never shows the band the radio was not heard on, the
// operator is told, and the contact typed afterwards is stored on the radio's band and frequency.
TEST_F(RigMainWindowTest, CtrlGTuningPanelAgainstALockedDialLeavesTheWindowAndTheContactOnTheRadio)
{
    ASSERT_NO_FATAL_FAILURE(showOn7025(FakeRadio::Sets::Ignore));
    prompts.clear();

    QStringList bandsShown;
    bool opened = false;
    QTimer::singleShot(100, [&] {
        auto* p = qobject_cast<frmRigTune*>(QApplication::activeModalWidget());
        if (!p)
            return;
        opened = true;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] { bandsShown << w->Label24->text(); });
        watch.start(5);
        p->cmdBand[5]->click();   // "20": 14.175 MHz
        watch.stop();
        p->cmdDone->click();
    });
    QTest::keyClick(w->txtCall, Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(opened);
    EXPECT_TRUE(radio.received.contains("FA00014175000;"));
    EXPECT_FALSE(bandsShown.contains(QStringLiteral("20"))) << bandsShown.join(' ').toStdString();
    EXPECT_EQ(w->Label24->text(), QStringLiteral("40"));
    EXPECT_EQ(prompts.messages(),
              QStringList{QStringLiteral("The radio did not tune to 14.175 MHz: it stays on 7.025 MHz.")});

    // Back from the modal panel, the keyboard in the call field.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::mouseClick(w->txtCall, Qt::LeftButton);
    keys(QStringLiteral("W9XYZ"));
    key(Qt::Key_Tab);
    keys(QStringLiteral("579 mari"));
    key(Qt::Key_Return);
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith("\"W9XYZ\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"CW\",\"40\",0,\"\",\"\",\"7.025\"\r\n")) << log.toStdString();
}

// Both main windows: the contact a DX station's, its exchange as each window takes it after the
// call, and how its record begins.
QString dxExchange(bool inState) { return inState ? QStringLiteral("579") : QStringLiteral("579 mari"); }
QByteArray dxStored(bool inState) { return inState ? "\"DL1XYZ\"," : "\"DL1XYZ\",\"599\",\"579\",\"\",\"Marion\","; }

class RigBothWindowsTest : public RigMainWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    static bool inState() { return GetParam(); }
    static QString exchange() { return dxExchange(inState()); }
    static QByteArray stored() { return dxStored(inState()); }
};

// The tuning panel as an operator uses it against a radio that ignores the set (a locked dial), with
// the program's own boxes: 14.025 typed and Enter, Alt+D a moment later, a click in the call box,
// and the contact typed one key every 0.1 s while the tuning is judged and refused. The refusal
// comes up as a box that takes no key: every key typed goes to the entry, the contact is stored as
// typed on the band and frequency the radio stays on, and the box stays up until its OK is clicked.
TEST_P(RigBothWindowsTest, KeysTypedWhileALockedDialsTuningIsRefusedAllReachTheEntry)
{
    ASSERT_NO_FATAL_FAILURE(showOn7025(FakeRadio::Sets::Ignore, inState()));
    // The program's own boxes; a modal one left up is closed so that the test ends.
    Platform::setPrompts(nullptr);
    const auto restore = qScopeGuard([&] { Platform::setPrompts(&prompts); });

    QStringList typed;
    for (QChar c : QStringLiteral("DL1XYZ\t") + exchange())
        typed << QString(c);
    int next = 0;
    QTimer typist;
    typist.setInterval(100);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (next == typed.size()) {
            typist.stop();
            key(Qt::Key_Return);
            return;
        }
        const QString k = typed[next++];
        if (k == QLatin1String("\t"))
            key(Qt::Key_Tab);
        else
            keys(k);
    });
    QTimer::singleShot(8000, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    ASSERT_TRUE(tuneByPanel([&] { typist.start(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().startsWith('"'); }, 6000)) << w->txtCall->text().toStdString();
    EXPECT_TRUE(radio.received.contains("FA00014025000;"));
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith(stored()) && log.contains(",\"579\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"CW\",\"40\",0,\"\",\"\",\"7.025\"\r\n")) << log.toStdString();
    EXPECT_TRUE(w->txtCall->text().isEmpty());
    // The refusal is up, beside the window that keeps the keyboard, until its OK is clicked.
    QMessageBox* box = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(top); m && m->isVisible())
            box = m;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error Changing Frequency"));
    EXPECT_EQ(box->text(), QStringLiteral("The radio did not tune to 14.025 MHz: it stays on 7.025 MHz."));
    EXPECT_NE(QApplication::activeWindow(), box);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr, w.get());
    QPointer<QMessageBox> gone(box);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 2000));
}

// Spots clicked one after another on a locked dial while the operator types the call: each
// tuning is refused, and the program's own box shows one refusal at a time, the newest, beside the
// window that keeps the keyboard; every key typed meanwhile lands in the call box. The operator
// then clicks the box and Esc closes it; the keyboard is back in the call box, and the contact is
// stored as typed on the band and frequency the radio stayed on.
TEST_P(RigBothWindowsTest, RepeatedRefusalsWhileTypingShowOneBoxWithTheNewest)
{
    ASSERT_NO_FATAL_FAILURE(showOn7025(FakeRadio::Sets::Ignore, inState()));
    Platform::setPrompts(nullptr);
    const auto restore = qScopeGuard([&] { Platform::setPrompts(&prompts); });
    QTest::mouseClick(w->txtCall, Qt::LeftButton);

    const QString call = QStringLiteral("DL1XYZ");
    qsizetype next = 0;
    // One key a second, spread over the four tunings (each judged within 2 s).
    QTimer typist;
    typist.setInterval(1000);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (next < call.size())
            keys(call.mid(next++, 1));
    });
    typist.start();
    RigControlfrm& rig = RigControlfrm::instance();
    const QList<float> spots{14.021f, 14.022f, 14.023f, 14.024f};
    for (float spot : spots)
        rig.ChangeFrequency(spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return next == call.size(); }, 8000));
    typist.stop();
    EXPECT_EQ(w->txtCall->text(), call);

    QList<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMessageBox*>(top); m && m->isVisible())
            boxes << m;
    ASSERT_EQ(boxes.size(), 1);
    QPointer<QMessageBox> box(boxes[0]);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error Changing Frequency"));
    EXPECT_EQ(box->text(), QStringLiteral("The radio did not tune to 14.024 MHz: it stays on 7.025 MHz."));
    EXPECT_EQ(QApplication::activeWindow(), w.get());
    EXPECT_EQ(focused(), w->txtCall);

    QTest::mouseClick(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == box.data(); }));
    key(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w.get(); }));
    EXPECT_EQ(focused(), w->txtCall);
    key(Qt::Key_Tab);
    keys(exchange());
    key(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().startsWith('"'); }, 6000)) << w->txtCall->text().toStdString();
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith(stored()) && log.contains(",\"579\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"CW\",\"40\",0,\"\",\"\",\"7.025\"\r\n")) << log.toStdString();
}

// The Enter of a contact that waits for the radio after the tuning panel's tuning, in both windows:
// the wait ends when the radio reports (it answers each query a second late) or when its limit
// runs out (the radio goes silent at the set command); meanwhile the PC clock runs on or is stepped.
// The contact is the operator's at the Enter: dated at the Enter's second, on the band and
// frequency the radio is heard on when the wait ends. The program clock is never held for it:
// what reads the clock while the contact is stored (Time On, the rates) and the clock panel after
// it read the time as it runs, so the operating time counts from the logging, not from a time the
// clock has left.
enum class WaitEnds { RadioReports, LimitRunsOut };
enum class ClockMoves { RunsOn22s, StepsBack2h, StepsOn57min };
struct EnterWait {
    const char* name;
    WaitEnds ends;
    ClockMoves moves;
    const char* rate20;   // the 20-minute rate shown after the contact, at the running time
};
const EnterWait EnterWaits[] = {
    {"RadioReports_ClockRunsOn", WaitEnds::RadioReports, ClockMoves::RunsOn22s, "3"},
    {"RadioReports_ClockStepsBack2h", WaitEnds::RadioReports, ClockMoves::StepsBack2h, "3"},
    {"LimitRunsOut_ClockRunsOn", WaitEnds::LimitRunsOut, ClockMoves::RunsOn22s, "3"},
    {"LimitRunsOut_ClockStepsOn57min", WaitEnds::LimitRunsOut, ClockMoves::StepsOn57min, "0"},
};

void PrintTo(const EnterWait& row, std::ostream* os) { *os << row.name; }

class EnterWaitTest : public RigMainWindowTest, public ::testing::WithParamInterface<std::tuple<bool, EnterWait>> {
protected:
    static bool inState() { return std::get<0>(GetParam()); }
    static const EnterWait& row() { return std::get<1>(GetParam()); }
};

TEST_P(EnterWaitTest, TheContactIsDatedAtTheEnterAndTheProgramClockRunsOn)
{
    ASSERT_NO_FATAL_FAILURE(showOn7025(FakeRadio::Sets::Take, inState()));
    ASSERT_EQ(G.LoggedOnFlag, 0);   // the Enter starts the operating time
    if (row().ends == WaitEnds::RadioReports) {
        radio.answerDelayMs = 1000;
    } else {
        radio.onCommand = [this](const QByteArray& command) {
            if (command.startsWith("FA"))
                radio.silent = true;
        };
    }
    const QDateTime enter = clock.read().utc;   // the program's UTC is the PC's (offset 4 h, local -4 h)

    bool waited = false;
    ASSERT_TRUE(tuneByPanel([&] {
        keys(QStringLiteral("DL1XYZ"));
        key(Qt::Key_Tab);
        keys(dxExchange(inState()));
        QTimer::singleShot(50, [&] {
            waited = readLog() == "<missing>";
            switch (row().moves) {
            case ClockMoves::RunsOn22s: clock.advanceMs(22000); break;
            case ClockMoves::StepsBack2h: clock.set(enter.addSecs(-2 * 3600), -4 * 3600); break;
            case ClockMoves::StepsOn57min: clock.set(enter.addSecs(57 * 60), -4 * 3600); break;
            }
        });
        key(Qt::Key_Return);
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().startsWith('"'); }, 6000)) << w->txtCall->text().toStdString();
    EXPECT_TRUE(waited);
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith(dxStored(inState())) && log.contains(",\"579\",")) << log.toStdString();
    const QByteArray where = row().ends == WaitEnds::RadioReports ? "\"20\",0,\"\",\"\",\"14.025\"" : "\"40\",0,\"\",\"\",\"7.025\"";
    EXPECT_TRUE(log.endsWith(",\"2024/05/04\",\"14:30:00\",\"CW\"," + where + "\r\n")) << log.toStdString();

    // Time On and the rates of the logging read the running clock.
    const Platform::TimeReading running = clock.read();
    EXPECT_EQ(G.LoggedOnFlag, 1);
    EXPECT_EQ(G.LogOnTime.toString(Qt::ISODate).toStdString(), running.local.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(w->lblAQSO60->text().toStdString(), "1");
    EXPECT_EQ(w->lblAQSO20->text().toStdString(), row().rate20);
    // Five seconds on, the clock panel's next tick shows the running time and five seconds of
    // operating time.
    clock.advanceMs(5000);
    const QString utcText = running.utc.addSecs(5).toString(QStringLiteral("hh:mm:ss"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->lblutctime->text() == utcText; }, 3000))
        << w->lblutctime->text().toStdString() << " for " << utcText.toStdString();
    EXPECT_EQ(w->lblttrack->text().toStdString(), "00:00:05");
    radio.onCommand = {};
}

// A contact whose Enter waited for the radio (silent after the set command, so the wait runs out
// on the band it was heard on), and whose write the disk refuses (log.txt on a full device): the
// program's own box comes up while the contact is being logged, and the window goes on beside it.
// While the box is up the PC clock moves on; the clock panel's tick shows the running time, not the
// Enter's. OK keeps the contact in the entry and nothing stored.
TEST_P(RigBothWindowsTest, WhileTheBoxOfARefusedWriteAfterTheWaitIsUpTheClockPanelRunsOn)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_NO_FATAL_FAILURE(showOn7025(FakeRadio::Sets::Take, inState()));
    radio.onCommand = [this](const QByteArray& command) {
        if (command.startsWith("FA"))
            radio.silent = true;
    };
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), logPath()));
    Platform::setPrompts(nullptr);   // the program's own boxes
    const auto restore = qScopeGuard([&] { Platform::setPrompts(&prompts); });

    QString text, shownWhileUp;
    const QString running = clock.read().utc.addSecs(40).toString(QStringLiteral("hh:mm:ss"));
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        watch.stop();
        text = box->text();
        clock.advanceMs(40000);
        if (!QTest::qWaitFor([&] { return w->lblutctime->text() == running; }, 3000))
            ADD_FAILURE() << "the clock panel stood still while the box was up";
        shownWhileUp = w->lblutctime->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    bool entered = false;
    ASSERT_TRUE(tuneByPanel([&] {
        keys(QStringLiteral("DL1XYZ"));
        key(Qt::Key_Tab);
        keys(dxExchange(inState()));
        watch.start();
        key(Qt::Key_Return);
        entered = true;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered && !watch.isActive() && !QApplication::activeModalWidget(); }, 8000));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error writing the log file log.txt:"))) << text.toStdString();
    EXPECT_EQ(shownWhileUp, running);
    ASSERT_TRUE(QFile::remove(logPath()));
    EXPECT_EQ(G.QSOCount, 0);
    EXPECT_EQ(w->txtCall->text(), QStringLiteral("DL1XYZ"));   // the contact is still typed
    radio.onCommand = {};
}

INSTANTIATE_TEST_SUITE_P(BothWindows, EnterWaitTest, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(EnterWaits)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, EnterWait>>& info) {
                             return std::string(std::get<0>(info.param) ? "Infrm_" : "Outfrm_") +
                                    std::get<1>(info.param).name;
                         });

// The sign that the radio is not heard stands only on what follows it: with "Mode by: Don't Use"
// the band box turns dark red when the radio's adapter is pulled out, the mode box keeps its
// colour and tooltip; with "Mode by: Rig" both do.
TEST_F(RigMainWindowTest, NotHeardSignStandsOnlyOnWhatFollowsTheRadio)
{
    for (const int modeSource : {3, 1}) {
        SCOPED_TRACE(modeSource);
        KenwoodRadio radio2;
        ASSERT_TRUE(radio2.pty.ok());
        qputenv("VQPLOG_COM1", radio2.pty.slavePath().toLatin1());
        Rig::RigSettings settings = kenwoodOnCom1();
        settings.modeSource = modeSource;
        ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, settings));
        G.RigType = QStringLiteral("Kenwood");
        w = shown<Outfrm>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.025"); }, 3000));
        const QColor modeBack = w->Label30->palette().color(QPalette::Window);
        const QString modeTip = w->Label30->toolTip();
        const QColor dark = Colors::fromNumber(RadioSign::NotHeardBack);
        radio2.unplug();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->Label24->palette().color(QPalette::Window) == dark; }, 3000));
        EXPECT_EQ(w->Label24->toolTip(), RadioSign::notHeardTip());
        if (modeSource == 3) {
            EXPECT_EQ(w->Label30->palette().color(QPalette::Window), modeBack);
            EXPECT_EQ(w->Label30->toolTip(), modeTip);
        } else {
            EXPECT_EQ(w->Label30->palette().color(QPalette::Window), dark);
            EXPECT_EQ(w->Label30->toolTip(), RadioSign::notHeardTip());
        }
        w.reset();
        RigControlfrm::unload();
    }
}

INSTANTIATE_TEST_SUITE_P(BothWindows, RigBothWindowsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

TEST_F(RigMainWindowTest, NoRigNoWindow)
{
    G.RigType = QStringLiteral("None");
    w = loaded<Outfrm>();
    EXPECT_FALSE(RigControlfrm::loaded());
    QTest::qWait(100);
    EXPECT_TRUE(radio.received.isEmpty());
}

}   // namespace
