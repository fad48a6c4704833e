// A spot clicked while the cluster keeps sending. Tuning the radio is an exchange that waits for
// the radio with the event loop running, and spots taken in meanwhile move every spot down the
// store and push the oldest rows out of the spot list. The running program against a telnet
// cluster on a loopback port and a radio on a pty that holds the set-mode command until three
// new spots have been taken in and shown: whichever way the spot was clicked (a right click on
// its band-map label, a click on its list row, a right click on its label in the spectrum map,
// which a double click on a list row opens once the row's spot is tuned), in either main window,
// the call field holds the clicked spot's call and the radio its frequency.
#include "MainFrameFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

#include "core/Form1.h"
#include "mainwindow/AppHooks.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/Outfrm.h"
#include "platform/VbControls.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"
#include "spots/HFMapWindow.h"
#include "spots/PacketSpotfrm.h"
#include "spots/SpotSettings.h"
#include "spots/SpotStore.h"
#include "tests/rig/FakeRadios.h"

namespace {

// One cluster spot line.
QByteArray spotLine(const QByteArray& call, const QByteArray& khz)
{
    return "DX de K9AB:      " + khz.rightJustified(7, ' ') + "  " + call.leftJustified(13, ' ') +
           "CW 599                        1423Z IN\r\n";
}

enum class Path { BandMapLabel, ListRow, SpectrumMap, ListRowDoubleClick };
bool listShown(Path p) { return p == Path::ListRow || p == Path::ListRowDoubleClick; }

struct Clicked {
    QByteArray call, khz;
    qint64 hz;
};
// The list's oldest row (pushed out of the list by the spots arriving during the exchange) and a
// spot of the band map's last 50, well apart from the others on the ruler.
const Clicked OldestRow{"DL1ABC", "14025.0", 14025000};
const Clicked MapSpot{"JA1XYZ", "14012.5", 14012500};
constexpr int FirstSpots = 200;   // the list full
constexpr int MapSpotLine = 180;

QByteArray firstSpots()
{
    QByteArray out;
    for (int i = 0; i < FirstSpots; ++i) {
        if (i == 0)
            out += spotLine(OldestRow.call, OldestRow.khz);
        else if (i == MapSpotLine)
            out += spotLine(MapSpot.call, MapSpot.khz);
        else
            out += spotLine("K" + QByteArray::number(i) + "AB", QByteArray::number(14100 + i) + ".0");
    }
    return out;
}
// What the cluster sends while the radio holds the command, the newest last.
const QByteArray DuringTheExchange =
    spotLine("VK2ABC", "7005.0") + spotLine("ZS6AB", "14150.0") + spotLine("G4ABC", "21010.0");
const QString NewestDuring = QStringLiteral("G4ABC");

class SpotClickWindowTest : public MainFrameTest, public ::testing::WithParamInterface<std::tuple<Path, bool>> {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        installAppHooks();   // the program's rig window and spot panel
        Spots::resetSpotStore();
        ASSERT_TRUE(radio.pty.ok());
        radio.hz = 14200000;
        qputenv("VQPLOG_COM1", radio.pty.slavePath().toLatin1());
        ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, kenwoodOnCom1()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/BandPlan.txt"),
                                dir.filePath(QStringLiteral("BandPlan.txt"))));
        G.RigType = QStringLiteral("Kenwood");
        ASSERT_TRUE(cluster.listen(QHostAddress::LocalHost));
        Spots::SpotSettings s;
        s.SpotSource = QStringLiteral("Telnet");
        s.optList = listShown(path());
        s.txtTelnetPort = QString::number(cluster.serverPort());
        s.txtTelnetHost = QStringLiteral("127.0.0.1");
        ASSERT_TRUE(Spots::saveSpotSettings(G.ProgramFolder, s));
    }
    void TearDown() override
    {
        radio.onCommand = {};
        w.reset();
        PacketSpotfrm::unload();
        RigControlfrm::unload();
        qunsetenv("VQPLOG_COM1");
        MainFrameTest::TearDown();
    }
    static Path path() { return std::get<0>(GetParam()); }
    static bool inState() { return std::get<1>(GetParam()); }

    // The main window polling the radio, the spot window's first Done (its saved telnet source
    // opened, the panel shown), and the cluster's first 200 spots in the list and on the map.
    void openWithSpots()
    {
        if (inState()) {
            G.OutOfStateFlag = 0;
            G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
            loadPositionTables();
            w = shown<Infrm>();
        } else {
            G.OutOfStateFlag = 1;
            w = shown<Outfrm>();
        }
        prompts.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.200"); }, 3000));
        PacketSpotfrm::instance().cmdDone_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return cluster.hasPendingConnections(); }, 5000));
        peer = cluster.nextPendingConnection();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        peer->write(firstSpots());
        ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() == QLatin1String("K199AB"); }, 5000));
        ASSERT_EQ(w->txtDX->topLevelItemCount(), FirstSpots);
        ASSERT_EQ(w->txtDX->isVisible(), listShown(path()));
        ASSERT_EQ(w->lblDX->isVisible(), !listShown(path()));
    }
    QString topRow() const
    {
        const QTreeWidgetItem* top = w->txtDX->topLevelItem(0);
        return top ? top->text(0) : QString();
    }
    // The radio holds the set-mode command that goes out before the frequency until the cluster's
    // next spots have been taken in and shown (and the operator's `meanwhile` has been done).
    void holdTheRadio(std::function<void()> meanwhile = {})
    {
        // First it stops answering the poll, so no answer lies unread at the click (each wait of
        // the exchange would last its full 2 s for it): a query sent after this found nothing
        // waiting, and nothing answers it.
        radio.silent = true;
        const qsizetype heardBefore = radio.received.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.indexOf("FA;", heardBefore) >= 0; }, 3000));
        radio.onCommand = [this, meanwhile](const QByteArray& command) {
            if (held || !(command.startsWith("MD") && command.size() == 3))
                return;
            held = true;
            if (meanwhile)
                meanwhile();
            peer->write(DuringTheExchange);
            arrived = QTest::qWaitFor([&] { return topRow() == NewestDuring; }, 5000);
        };
    }
    // Runs `inMap` once, when the spectrum map has opened and become active; it may open inside
    // another handler's wait.
    void whenMapOpens(std::function<void(SpectrumMap*)> inMap)
    {
        mapWatch.setInterval(5);
        QObject::connect(&mapWatch, &QTimer::timeout, [this, inMap] {
            auto* map = qobject_cast<SpectrumMap*>(QApplication::activeModalWidget());
            if (!map || !map->isActiveWindow())
                return;
            mapWatch.stop();
            inMap(map);
        });
        mapWatch.start();
    }
    // The spectrum map's label of `call` right-clicked.
    void rightClickInMap(SpectrumMap* map, const QByteArray& call)
    {
        QLabel* label = labelOf(map->lblDXSpot, call);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::RightButton);
        ++mapClicks;
    }
    // After the modal map: the window manager gives the keyboard back to the main window.
    void backFromMap()
    {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // The label of `labels` that shows `call`.
    static QLabel* labelOf(const QVector<QLabel*>& labels, const QByteArray& call)
    {
        for (QLabel* l : labels)
            if (l->isVisible() && l->toolTip().startsWith(QString::fromLatin1(call + "  ")))
                return l;
        return nullptr;
    }

    KenwoodRadio radio;
    QTcpServer cluster;
    QTcpSocket* peer = nullptr;   // owned by the server
    std::unique_ptr<MainFrame> w;
    bool held = false, arrived = false;
    QTimer mapWatch;
    int mapClicks = 0;
};

TEST_P(SpotClickWindowTest, TheEntryHoldsTheClickedSpotsCallAndTheRadioItsFrequency)
{
    openWithSpots();
    const Clicked want = path() == Path::ListRow ? OldestRow : MapSpot;
    QTreeWidgetItem* oldestRow = w->txtDX->topLevelItem(FirstSpots - 1);
    ASSERT_EQ(oldestRow->text(0), QString::fromLatin1(OldestRow.call));
    w->txtDX->scrollToItem(oldestRow);
    const QPoint onOldestRow = w->txtDX->visualItemRect(oldestRow).center();
    QWidget* list = w->txtDX->viewport();
    switch (path()) {
    case Path::BandMapLabel: {
        holdTheRadio();
        QLabel* label = labelOf(w->lblDXSpot, want.call);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::RightButton);
        // The Tab queued by the click moves on from the call field.
        QTRY_VERIFY(!w->txtCall->hasFocus());
        break;
    }
    case Path::ListRow:
        holdTheRadio();
        QTest::mouseClick(list, Qt::LeftButton, {}, onOldestRow);
        EXPECT_TRUE(w->txtCall->hasFocus());
        break;
    case Path::SpectrumMap:
        holdTheRadio();
        whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, want.call); });
        QTest::keyClick(w->txtCall, Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(mapClicks, 1);
        backFromMap();
        EXPECT_TRUE(w->txtCall->hasFocus());
        break;
    case Path::ListRowDoubleClick: {
        // The second click of the double click comes while the radio is tuned for the first. The
        // map opens once the row's spot is tuned and its call taken; a right click in it then
        // tunes the radio again.
        holdTheRadio([&] {
            QTest::mousePress(list, Qt::LeftButton, {}, onOldestRow);
            QTest::mouseDClick(list, Qt::LeftButton, {}, onOldestRow);
            QTest::mouseRelease(list, Qt::LeftButton, {}, onOldestRow);
        });
        bool polledAtOpen = false;
        QString callAtOpen;
        whenMapOpens([&](SpectrumMap* map) {
            polledAtOpen = RigControlfrm::instance().tmrGetData->isEnabled();
            callAtOpen = w->txtCall->text();
            rightClickInMap(map, want.call);
        });
        QTest::mouseClick(list, Qt::LeftButton, {}, onOldestRow);
        QTRY_COMPARE(mapClicks, 1);
        EXPECT_TRUE(polledAtOpen);
        EXPECT_EQ(callAtOpen.toStdString(), OldestRow.call.toStdString());
        backFromMap();
        break;
    }
    }
    // The spots did arrive while the radio was being tuned.
    ASSERT_TRUE(held);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(Spots::SpotStore().slot[Spots::SpotStoreT::Slots - 1].call, NewestDuring);

    EXPECT_EQ(w->txtCall->text().toStdString(), want.call.toStdString());
    QTRY_COMPARE(radio.hz, want.hz);
    EXPECT_TRUE(radio.received.contains("MD3;FA" + QByteArray::number(want.hz).rightJustified(11, '0') + ';'))
        << radio.received.right(80).toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Path, bool>>& info)
{
    static const char* const paths[] = {"BandMapLabel", "ListRow", "SpectrumMap", "ListRowDoubleClick"};
    return std::string(paths[int(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "_Infrm" : "_Outfrm");
}

INSTANTIATE_TEST_SUITE_P(EveryWayInBothWindows, SpotClickWindowTest,
                         ::testing::Combine(::testing::Values(Path::BandMapLabel, Path::ListRow, Path::SpectrumMap,
                                                              Path::ListRowDoubleClick),
                                            ::testing::Bool()),
                         caseName);

}   // namespace
