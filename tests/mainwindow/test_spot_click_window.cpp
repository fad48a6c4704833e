// A spot clicked while the cluster keeps sending and the operator keeps typing. Tuning the radio
// is an exchange that waits for the radio with the event loop running: spots taken in meanwhile
// move every spot down the store and push the oldest rows out of the spot list, and the
// operator's keys arrive. The running program against a telnet cluster on a loopback port and a
// radio on a pty that holds the set-mode command until three new spots have been taken in and
// shown: whichever way the spot was clicked (a right click on its band-map label, a click on its
// list row, a right click on its label in the spectrum map, which a double click on a list row
// opens once the row's spot is tuned), in either main window, the call field holds the clicked
// spot's call and the radio its frequency; keys typed while the radio is tuned go where the click
// left the keyboard and are logged as typed; and a spot clicked while the radio is tuned for
// another wins on both the entry and the radio.
#include "MainFrameFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

#include "core/Form1.h"
#include "mainwindow/AppHooks.h"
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
std::string pathName(Path p)
{
    static const char* const names[] = {"BandMapLabel", "ListRow", "SpectrumMap", "ListRowDoubleClick"};
    return names[int(p)];
}

struct Clicked {
    QByteArray call, khz;
    qint64 hz;
    QByteArray logged;   // the frequency logged once the poll has heard the radio there
};
// The list's oldest row (pushed out of the list by the spots arriving during the exchange) and a
// spot of the band map's last 50, well apart from the others on the ruler.
const Clicked OldestRow{"DL1ABC", "14025.0", 14025000, "14.025"};
const Clicked MapSpot{"JA1XYZ", "14012.5", 14012500, "14.012"};
constexpr int FirstSpots = 200;   // the list full
constexpr int MapSpotLine = 180;
// Phone spots among the store's last 50: one on the band map's band, one on 40 m.
const Clicked PhoneSpot20{"DL9PH", "14260.0", 14260000, "14.260"};
const Clicked PhoneSpot40{"EA7PH", "7200.0", 7200000, "7.200"};
constexpr int PhoneSpot20Line = 185, PhoneSpot40Line = 186;

QByteArray firstSpots()
{
    QByteArray out;
    for (int i = 0; i < FirstSpots; ++i) {
        if (i == 0)
            out += spotLine(OldestRow.call, OldestRow.khz);
        else if (i == MapSpotLine)
            out += spotLine(MapSpot.call, MapSpot.khz);
        else if (i == PhoneSpot20Line)
            out += spotLine(PhoneSpot20.call, PhoneSpot20.khz);
        else if (i == PhoneSpot40Line)
            out += spotLine(PhoneSpot40.call, PhoneSpot40.khz);
        else
            out += spotLine("K" + QByteArray::number(i) + "AB", QByteArray::number(14100 + i) + ".0");
    }
    return out;
}
// What the cluster sends while the radio holds the command, the newest last.
const QByteArray DuringTheExchange =
    spotLine("VK2ABC", "7005.0") + spotLine("ZS6AB", "14150.0") + spotLine("G4ABC", "21010.0");
const QString NewestDuring = QStringLiteral("G4ABC");
// Spots of the first 200 clicked while the radio is tuned for another: a row of the list and a
// label of either map, both in the phone part of the band (their report has two digits).
const Clicked LaterRow{"K150AB", "14250.0", 14250000, "14.250"};
const Clicked LaterMapSpot{"K190AB", "14290.0", 14290000, "14.290"};

// The running program with a telnet cluster and a polled radio; the way a spot is clicked and the
// main window are the test's.
class SpotClickFixture : public MainFrameTest {
protected:
    virtual Path path() const = 0;
    virtual bool inState() const = 0;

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
    // The main window polling the radio, the spot window's first Done (its saved telnet source
    // opened, the panel shown), and the cluster's first 200 spots in the list and on the map.
    void openWithSpots()
    {
        if (inState())
            loadPositionTables();
        w = shownMain(inState());
        prompts.clear();
        // The first reading comes one poll interval after the start (5 s at the slowest rate).
        ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String("14.200"); }, 12000));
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
    // next spots have been taken in and shown, after the operator's `meanwhile` has been done; it
    // answers again from then on.
    // `later` is done while it holds the next tuning's set-mode command.
    void holdTheRadio(std::function<void()> meanwhile = {}, std::function<void()> later = {})
    {
        // First it stops answering the poll: while the radio is tuned, what arrives is the
        // cluster's spots and the operator's keys.
        radio.silent = true;
        const qsizetype heardBefore = radio.received.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.received.indexOf("FA;", heardBefore) >= 0; }, 3000));
        radio.onCommand = [this, meanwhile, later](const QByteArray& command) mutable {
            if (!(command.startsWith("MD") && command.size() == 3))
                return;
            if (held) {
                if (later)
                    std::exchange(later, {})();
                return;
            }
            held = true;
            if (meanwhile)
                meanwhile();
            peer->write(DuringTheExchange);
            arrived = QTest::qWaitFor([&] { return topRow() == NewestDuring; }, 5000);
            // It answers the question that follows the tuning's commands.
            radio.silent = false;
        };
    }
    // The report received typed at once after the click: a band-map click has left the call field
    // as by Tab; the other clicks leave the keyboard in the call field, which Tab leaves.
    void typeTheReport(const QString& report = QStringLiteral("579")) const
    {
        if (path() != Path::BandMapLabel)
            key(Qt::Key_Tab);
        keys(report);
    }
    // Runs `inMap` once, when the spectrum map has opened and become active; it may open inside
    // another handler's wait.
    void whenMapOpens(std::function<void(SpectrumMap*)> inMap)
    {
        mapWatch.setInterval(5);
        mapWatch.disconnect();   // a map opened earlier was handled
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
    // The list row of `call` clicked.
    void clickRow(const QByteArray& call)
    {
        const QList<QTreeWidgetItem*> rows = w->txtDX->findItems(QString::fromLatin1(call), Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        w->txtDX->scrollToItem(rows.first());
        QTest::mouseClick(w->txtDX->viewport(), Qt::LeftButton, {}, w->txtDX->visualItemRect(rows.first()).center());
    }
    // The label of `labels` that shows `call`.
    static QLabel* labelOf(const QVector<QLabel*>& labels, const QByteArray& call)
    {
        for (QLabel* l : labels)
            if (l->isVisible() && l->toolTip().startsWith(QString::fromLatin1(call + "  ")))
                return l;
        return nullptr;
    }
    // `spot` clicked the way of `path()`: a right click on its band-map label, a click on its list
    // row, or Ctrl+B and a right click on its label in the spectrum map, which closes the map (the
    // radio is tuned once Ctrl+B's handling has ended).
    void clickSpot(const Clicked& spot)
    {
        switch (path()) {
        case Path::BandMapLabel: {
            QLabel* label = labelOf(w->lblDXSpot, spot.call);
            ASSERT_NE(label, nullptr);
            QTest::mouseClick(label, Qt::RightButton);
            break;
        }
        case Path::ListRow:
        case Path::ListRowDoubleClick: clickRow(spot.call); break;
        case Path::SpectrumMap: {
            const int before = mapClicks;
            whenMapOpens([this, call = spot.call](SpectrumMap* map) { rightClickInMap(map, call); });
            key(Qt::Key_B, Qt::ControlModifier);
            ASSERT_EQ(mapClicks, before + 1);
            break;
        }
        }
    }

    KenwoodRadio radio;
    QTcpServer cluster;
    QTcpSocket* peer = nullptr;   // owned by the server
    std::unique_ptr<MainFrame> w;
    bool held = false, arrived = false;
    QTimer mapWatch;
    int mapClicks = 0;
};

class SpotClickWindowTest : public SpotClickFixture, public ::testing::WithParamInterface<std::tuple<Path, bool>> {
protected:
    Path path() const override { return std::get<0>(GetParam()); }
    bool inState() const override { return std::get<1>(GetParam()); }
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
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->txtCall->hasFocus(); }, 1000));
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return mapClicks == 1; }, 5000));
        EXPECT_TRUE(polledAtOpen);
        EXPECT_EQ(callAtOpen.toStdString(), OldestRow.call.toStdString());
        backFromMap();
        break;
    }
    }
    // The spots did arrive while the radio was being tuned (for a click in the spectrum map, once
    // the map's show has returned).
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 5000));
    EXPECT_TRUE(arrived);
    EXPECT_EQ(Spots::SpotStore().slot[Spots::SpotStoreT::Slots - 1].call, NewestDuring);

    EXPECT_EQ(w->txtCall->text().toStdString(), want.call.toStdString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == want.hz; }, 5000)) << radio.hz;
    EXPECT_TRUE(radio.received.contains("MD3;FA" + QByteArray::number(want.hz).rightJustified(11, '0') + ';'))
        << radio.received.right(80).toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// Keys typed at once after the click, while the radio is still being tuned, go where the click
// left the keyboard: the report received holds what was typed, and the contact finished
// afterwards is logged with it and with the clicked spot's call.
TEST_P(SpotClickWindowTest, KeysTypedWhileTheRadioIsTunedAreLoggedAsTyped)
{
    openWithSpots();
    const Clicked want = path() == Path::ListRow ? OldestRow : MapSpot;
    QTreeWidgetItem* oldestRow = w->txtDX->topLevelItem(FirstSpots - 1);
    w->txtDX->scrollToItem(oldestRow);
    const QPoint onOldestRow = w->txtDX->visualItemRect(oldestRow).center();
    QWidget* list = w->txtDX->viewport();
    // The map closes with its click; the window manager gives the keyboard back to the main
    // window while the radio is tuned.
    auto typeAfterTheMap = [&] {
        backFromMap();
        typeTheReport();
    };
    switch (path()) {
    case Path::BandMapLabel: {
        holdTheRadio([this] { typeTheReport(); });
        QLabel* label = labelOf(w->lblDXSpot, want.call);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::RightButton);
        break;
    }
    case Path::ListRow:
        holdTheRadio([this] { typeTheReport(); });
        QTest::mouseClick(list, Qt::LeftButton, {}, onOldestRow);
        break;
    case Path::SpectrumMap:
        holdTheRadio(typeAfterTheMap);
        whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, want.call); });
        QTest::keyClick(w->txtCall, Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(mapClicks, 1);
        break;
    case Path::ListRowDoubleClick:
        // The keys come while the radio is tuned to the spot clicked in the map that the double
        // click opened.
        holdTheRadio(
            [&] {
                QTest::mousePress(list, Qt::LeftButton, {}, onOldestRow);
                QTest::mouseDClick(list, Qt::LeftButton, {}, onOldestRow);
                QTest::mouseRelease(list, Qt::LeftButton, {}, onOldestRow);
            },
            typeAfterTheMap);
        whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, want.call); });
        QTest::mouseClick(list, Qt::LeftButton, {}, onOldestRow);
        ASSERT_TRUE(QTest::qWaitFor([&] { return mapClicks == 1; }, 5000));
        break;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 5000));
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == want.hz; }, 5000)) << radio.hz;
    EXPECT_EQ(w->txtCall->text().toStdString(), want.call.toStdString());
    EXPECT_EQ(w->txtRSTR->text(), QStringLiteral("579"));
    EXPECT_EQ(focused(), w->txtRSTR);

    // The radio answers the poll again and the main window follows it; the operator finishes
    // the contact (the in-state window has filled in the country of the call).
    radio.silent = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return G.CurrentFrequency == QLatin1String(want.logged); }, 3000));
    if (!inState())
        keys(QStringLiteral(" mari"));
    key(Qt::Key_Return);
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith('"' + want.call + "\",\"599\",\"579\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"" + want.logged + "\"\r\n")) << log.toStdString();
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A second spot clicked while the radio is still being tuned to the first: the entry takes the
// second spot's call at its click, and the radio is tuned to it once the first tuning has ended,
// so the entry and the radio end on the spot clicked last, in its mode. The keys typed after it
// are kept.
class LaterSpotClickWindowTest : public SpotClickWindowTest {};

TEST_P(LaterSpotClickWindowTest, TheSpotClickedLastWinsOnTheEntryAndTheRadio)
{
    openWithSpots();
    const Clicked first = path() == Path::ListRow ? OldestRow : MapSpot;
    const Clicked later = path() == Path::ListRow ? LaterRow : LaterMapSpot;
    switch (path()) {
    case Path::BandMapLabel:
        holdTheRadio([&] {
            QLabel* label = labelOf(w->lblDXSpot, later.call);
            ASSERT_NE(label, nullptr);
            QTest::mouseClick(label, Qt::RightButton);
            typeTheReport(QStringLiteral("57"));
        });
        ASSERT_NE(labelOf(w->lblDXSpot, first.call), nullptr);
        QTest::mouseClick(labelOf(w->lblDXSpot, first.call), Qt::RightButton);
        break;
    case Path::ListRow:
        holdTheRadio([&] {
            clickRow(later.call);
            typeTheReport(QStringLiteral("57"));
        });
        clickRow(first.call);
        break;
    case Path::SpectrumMap:
        // Ctrl+B again while the radio is tuned to the spot first clicked in the map.
        holdTheRadio([&] {
            backFromMap();
            whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, later.call); });
            key(Qt::Key_B, Qt::ControlModifier);
            ASSERT_EQ(mapClicks, 2);
            backFromMap();
            typeTheReport(QStringLiteral("57"));
        });
        whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, first.call); });
        key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(mapClicks, 1);
        break;
    case Path::ListRowDoubleClick: FAIL() << "a double click is not two spots";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 5000));
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == later.hz; }, 5000)) << radio.hz;
    const qsizetype tunedFirst = radio.received.indexOf("FA" + QByteArray::number(first.hz).rightJustified(11, '0'));
    const qsizetype tunedLater = radio.received.indexOf("FA" + QByteArray::number(later.hz).rightJustified(11, '0'));
    EXPECT_GE(tunedFirst, 0);
    EXPECT_GT(tunedLater, tunedFirst);
    EXPECT_EQ(w->txtCall->text().toStdString(), later.call.toStdString());
    EXPECT_EQ(w->txtRSTR->text(), QStringLiteral("57"));
    // The report sent that the first click filled in follows the later spot's mode.
    EXPECT_EQ(G.CurrentMode, QStringLiteral("PH"));
    EXPECT_EQ(w->txtRSTS->text(), QStringLiteral("59"));
    EXPECT_EQ(focused(), w->txtRSTR);
    EXPECT_TRUE(RigControlfrm::instance().tmrGetData->isEnabled());
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// A contact finished at once after a click on a phone spot, while the radio is still being tuned
// there and before it has reported anything there: the Enter waits for the radio's answer right
// after the tuning's commands, and the contact is logged where the radio then reports, the
// clicked spot's frequency, band and mode, with the reports in that mode's form. The list and the
// spectrum map click a spot on another band; the band map shows only the band the radio is on.
class ContactDuringTuningTest : public SpotClickWindowTest {};

TEST_P(ContactDuringTuningTest, WaitsForTheRadioAndIsLoggedWhereItReports)
{
    openWithSpots();
    ASSERT_EQ(G.CurrentBand, QStringLiteral("20"));
    ASSERT_EQ(G.CurrentMode, QStringLiteral("CW"));
    const Clicked want = path() == Path::BandMapLabel ? PhoneSpot20 : PhoneSpot40;
    const QByteArray band = path() == Path::BandMapLabel ? "20" : "40";
    // The report received in phone form, the county for the out-of-state window, Enter.
    auto finish = [&] {
        if (path() != Path::BandMapLabel)
            key(Qt::Key_Tab);
        keys(inState() ? QStringLiteral("57") : QStringLiteral("57 mari"));
        key(Qt::Key_Return);
    };
    switch (path()) {
    case Path::BandMapLabel: {
        holdTheRadio(finish);
        QLabel* label = labelOf(w->lblDXSpot, want.call);
        ASSERT_NE(label, nullptr);
        QTest::mouseClick(label, Qt::RightButton);
        break;
    }
    case Path::ListRow:
        holdTheRadio(finish);
        clickRow(want.call);
        break;
    case Path::SpectrumMap:
        holdTheRadio([&] {
            backFromMap();
            finish();
        });
        whenMapOpens([&](SpectrumMap* map) { rightClickInMap(map, want.call); });
        key(Qt::Key_B, Qt::ControlModifier);
        ASSERT_EQ(mapClicks, 1);
        break;
    case Path::ListRowDoubleClick: FAIL() << "the list row's click is its single click";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return held; }, 5000));
    EXPECT_TRUE(arrived);
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith('"' + want.call + "\",\"59\",\"57\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"PH\",\"" + band + "\",0,\"\",\"\",\"" + want.logged + "\"\r\n")) << log.toStdString();
    EXPECT_EQ(log.count('\n'), 1);

    // The radio answers again; the poll hears it where the contact was logged.
    radio.silent = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == want.hz; }, 5000)) << radio.hz;
    EXPECT_EQ(radio.mode, path() == Path::BandMapLabel ? QStringLiteral("USB") : QStringLiteral("LSB"));
    const int answered = radio.queries;
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.queries >= answered + 4; }, 3000));
    QTest::qWait(100);   // the poll reads the last answers
    EXPECT_EQ(G.CurrentFrequency, QLatin1String(want.logged));
    EXPECT_EQ(G.CurrentBand, QLatin1String(band));
    EXPECT_EQ(G.CurrentMode, QStringLiteral("PH"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// The operator presses a row of the spot list, and before the button is released the cluster's
// next spots go on top of the list: the row under the pointer at the release shows another spot,
// or the pressed row has left the list. The click takes the pressed row's spot: its call in the
// call field, which keeps the keyboard, the radio tuned to its frequency, and the row the list's
// current one while it is in the list. A key that moves the list's current row between the press
// and the release changes nothing of that. A double click whose second press comes after a spot
// has moved the rows is the double click of the first click's row: the spectrum map opens, and
// the entry and the radio stay on that row's spot.
enum class Between { OneSpot, RowPushedOut, KeyDown, DoubleClickAfterASpot };

class PressedRowTest : public SpotClickFixture, public ::testing::WithParamInterface<std::tuple<Between, bool>> {
protected:
    Path path() const override { return Path::ListRow; }
    bool inState() const override { return std::get<1>(GetParam()); }
    static Between between() { return std::get<0>(GetParam()); }
    // A spot from the cluster, on top of the list once it is shown.
    void spotArrives(const QByteArray& call, const QByteArray& khz)
    {
        peer->write(spotLine(call, khz));
        ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() == QString::fromLatin1(call); }, 5000));
    }
    QByteArray tuneCommand(qint64 hz) const { return "FA" + QByteArray::number(hz).rightJustified(11, '0') + ';'; }
};

TEST_P(PressedRowTest, TheReleaseTakesTheSpotOfThePressedRow)
{
    openWithSpots();
    const Clicked want = between() == Between::RowPushedOut ? OldestRow : LaterRow;
    const QList<QTreeWidgetItem*> rows = w->txtDX->findItems(QString::fromLatin1(want.call), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    w->txtDX->scrollToItem(rows.first());
    const QPoint at = w->txtDX->visualItemRect(rows.first()).center();
    QWidget* list = w->txtDX->viewport();
    const QString wantCall = QString::fromLatin1(want.call);
    auto underThePointer = [&] {
        const QTreeWidgetItem* item = w->txtDX->itemAt(at);
        return item ? item->text(0) : QString();
    };

    bool mapOpened = false;
    switch (between()) {
    case Between::OneSpot:
        QTest::mousePress(list, Qt::LeftButton, {}, at);
        spotArrives("VK2ABC", "7005.0");
        ASSERT_NE(underThePointer(), wantCall);
        QTest::mouseRelease(list, Qt::LeftButton, {}, at);
        break;
    case Between::RowPushedOut:
        QTest::mousePress(list, Qt::LeftButton, {}, at);
        peer->write(DuringTheExchange);
        ASSERT_TRUE(QTest::qWaitFor([&] { return topRow() == NewestDuring; }, 5000));
        ASSERT_TRUE(w->txtDX->findItems(wantCall, Qt::MatchExactly).isEmpty());
        QTest::mouseRelease(list, Qt::LeftButton, {}, at);
        break;
    case Between::KeyDown:
        QTest::mousePress(list, Qt::LeftButton, {}, at);
        ASSERT_EQ(focused(), w->txtDX);
        key(Qt::Key_Down);
        ASSERT_NE(w->txtDX->currentItem()->text(0), wantCall);
        QTest::mouseRelease(list, Qt::LeftButton, {}, at);
        break;
    case Between::DoubleClickAfterASpot:
        // The first click tunes the radio to its row; a spot then moves the rows down before the
        // second press.
        QTest::mouseClick(list, Qt::LeftButton, {}, at);
        ASSERT_EQ(w->txtCall->text(), wantCall);
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.hz == want.hz; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return RigControlfrm::instance().tmrGetData->isEnabled(); }, 5000));
        spotArrives("VK2ABC", "7005.0");
        ASSERT_NE(underThePointer(), wantCall);
        whenMapOpens([&](SpectrumMap* map) {
            mapOpened = true;
            map->close();
        });
        // The second press of a double click comes as a press and a double click.
        QTest::mousePress(list, Qt::LeftButton, {}, at);
        QTest::mouseDClick(list, Qt::LeftButton, {}, at);
        QTest::mouseRelease(list, Qt::LeftButton, {}, at);
        EXPECT_TRUE(mapOpened);
        backFromMap();
        break;
    }
    EXPECT_EQ(w->txtCall->text().toStdString(), want.call.toStdString());
    if (between() != Between::DoubleClickAfterASpot) {   // its second press gave the list the keyboard
        EXPECT_EQ(focused(), w->txtCall);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == want.hz; }, 5000)) << radio.hz;
    EXPECT_TRUE(radio.received.contains(tuneCommand(want.hz))) << radio.received.right(80).toStdString();
    const QTreeWidgetItem* current = w->txtDX->currentItem();
    if (between() == Between::RowPushedOut)
        EXPECT_EQ(current, nullptr);
    else
        EXPECT_EQ(current ? current->text(0).toStdString() : std::string(), want.call.toStdString());
    // No other row's spot was tuned to.
    EXPECT_EQ(radio.received.count("FA0"), 1) << radio.received.right(80).toStdString();
    EXPECT_TRUE(prompts.messages().isEmpty());
}

std::string momentName(const ::testing::TestParamInfo<std::tuple<Between, bool>>& info)
{
    static const char* const names[] = {"OneSpot", "RowPushedOut", "KeyDown", "DoubleClickAfterASpot"};
    return std::string(names[int(std::get<0>(info.param))]) + (std::get<1>(info.param) ? "_Infrm" : "_Outfrm");
}

INSTANTIATE_TEST_SUITE_P(EveryMomentInBothWindows, PressedRowTest,
                         ::testing::Combine(::testing::Values(Between::OneSpot, Between::RowPushedOut, Between::KeyDown,
                                                              Between::DoubleClickAfterASpot),
                                            ::testing::Bool()),
                         momentName);

// Only the left button clicks the spot list. A right or a middle click on a row (a press and a
// release) takes no row and tunes nothing: the call field stays empty, the list's current row
// stays, and the keyboard is back in the call field; nor does another button's press and release
// between the press and the release of a left click on another row change the spot that click
// takes. The one tuning the radio hears is the left click's.
class ListButtonTest : public SpotClickFixture, public ::testing::WithParamInterface<bool> {
protected:
    Path path() const override { return Path::ListRow; }
    bool inState() const override { return GetParam(); }
    QPoint rowPoint(const char* call) const
    {
        const QList<QTreeWidgetItem*> rows = w->txtDX->findItems(QString::fromLatin1(call), Qt::MatchExactly);
        return rows.size() == 1 ? w->txtDX->visualItemRect(rows.first()).center() : QPoint(-1, -1);
    }
};

TEST_P(ListButtonTest, OnlyTheLeftButtonTakesARowAndTunes)
{
    openWithSpots();
    const QList<QTreeWidgetItem*> rows = w->txtDX->findItems(QString::fromLatin1(LaterRow.call), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    w->txtDX->scrollToItem(rows.first(), QAbstractItemView::PositionAtCenter);
    QWidget* list = w->txtDX->viewport();
    const QPoint other = rowPoint("K149AB");   // the row under the later one
    ASSERT_TRUE(list->rect().contains(other));
    const QTreeWidgetItem* currentBefore = w->txtDX->currentItem();
    const qsizetype heardBefore = radio.received.size();
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(b == Qt::RightButton ? "right" : "middle");
        QTest::mousePress(list, b, {}, other);
        QTest::mouseRelease(list, b, {}, other);
        EXPECT_EQ(w->txtCall->text(), QString());
        EXPECT_EQ(w->txtDX->currentItem(), currentBefore);
        EXPECT_EQ(focused(), w->txtCall);
    }
    // A left click on the later row with a right and a middle click inside it.
    QTest::mousePress(list, Qt::LeftButton, {}, rowPoint(LaterRow.call));
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(list, b, {}, other);
        QTest::mouseRelease(list, b, {}, other);
    }
    QTest::mouseRelease(list, Qt::LeftButton, {}, rowPoint(LaterRow.call));
    EXPECT_EQ(w->txtCall->text(), QString::fromLatin1(LaterRow.call));
    EXPECT_EQ(focused(), w->txtCall);
    ASSERT_NE(w->txtDX->currentItem(), nullptr);
    EXPECT_EQ(w->txtDX->currentItem()->text(0), QString::fromLatin1(LaterRow.call));
    EXPECT_TRUE(QTest::qWaitFor([&] { return radio.hz == LaterRow.hz; }, 5000)) << radio.hz;
    EXPECT_EQ(radio.received.mid(heardBefore).count("FA0"), 1) << radio.received.mid(heardBefore).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothWindows, ListButtonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Infrm" : "Outfrm");
                         });

// A spot clicked while the radio sits on 14.200 MHz CW, and the radio does not tune: its line
// drops at the tuning's first command, or it answers each command with its error. While the
// failing tuning waits, the cluster's spots arrive and, in half the cases, the operator clicks a
// second spot, which is tuned after the failing one (and fails the same way, or is not tuned
// once the line is gone). The main window comes back to the radio's band and mode, and to its
// frequency while the radio is still heard; the operator is told once, in the "Error Changing
// Frequency" box; the radio is followed again while its line is there; and the contact the
// operator then finishes in the entry row, with the call clicked last, is stored on the radio's
// band, mode and frequency, not the spot's.
enum class Refusal { LineDrops, AnswersError };

class RefusedTuningTest : public SpotClickFixture,
                          public ::testing::WithParamInterface<std::tuple<Path, Refusal, bool, bool>> {
protected:
    Path path() const override { return std::get<0>(GetParam()); }
    bool inState() const override { return std::get<3>(GetParam()); }
    static Refusal refusal() { return std::get<1>(GetParam()); }
    static bool secondClick() { return std::get<2>(GetParam()); }
};

TEST_P(RefusedTuningTest, TheWindowIsBackOnTheRadiosBandAndAContactIsStoredThere)
{
    openWithSpots();
    ASSERT_EQ(G.CurrentBand, QStringLiteral("20"));
    ASSERT_EQ(G.CurrentMode, QStringLiteral("CW"));
    // The band map shows the radio's band only: a phone spot there; the others one on 40 m.
    const Clicked first = path() == Path::BandMapLabel ? PhoneSpot20 : PhoneSpot40;
    const Clicked later = path() == Path::ListRow ? LaterRow : LaterMapSpot;
    const Clicked last = secondClick() ? later : first;
    if (refusal() == Refusal::AnswersError)
        radio.sets = FakeRadio::Sets::RefuseAll;
    radio.onCommand = [&](const QByteArray& command) {
        if (held || !(command.startsWith("MD") && command.size() == 3))
            return;
        held = true;
        peer->write(DuringTheExchange);
        arrived = QTest::qWaitFor([&] { return topRow() == NewestDuring; }, 5000);
        if (secondClick()) {
            if (path() == Path::SpectrumMap)
                backFromMap();
            clickSpot(later);
        }
        if (refusal() == Refusal::LineDrops)
            QTimer::singleShot(0, [&] { radio.unplug(); });
    };
    clickSpot(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.messages().isEmpty(); }, 5000));
    EXPECT_TRUE(held);
    EXPECT_TRUE(arrived);
    QTest::qWait(100);   // nothing more is told
    EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).size(), 1) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).value(0).title, QStringLiteral("Error Changing Frequency"));

    const QByteArray frequency = refusal() == Refusal::LineDrops ? "" : "14.200";
    EXPECT_EQ(G.CurrentBand, QStringLiteral("20"));
    EXPECT_EQ(w->Label24->text(), QStringLiteral("20"));
    EXPECT_EQ(G.CurrentMode, QStringLiteral("CW"));
    EXPECT_EQ(G.CurrentFrequency.toStdString(), frequency.toStdString());
    RigControlfrm& rigWindow = RigControlfrm::instance();
    if (refusal() == Refusal::LineDrops) {
        EXPECT_EQ(rigWindow.Label2->text(), QStringLiteral("Comm Port Lost"));
    } else {
        EXPECT_TRUE(rigWindow.tmrGetData->isEnabled());
        EXPECT_EQ(radio.hz, 14200000);
    }
    EXPECT_EQ(w->txtCall->text().toStdString(), last.call.toStdString());

    // The operator finishes the contact: the report received (the county too for the
    // out-of-state window) and Enter. The band-map click has Tabbed on into the report received,
    // where the mode's change back has put the CW default in place of the selected phone one: it
    // is erased first.
    if (path() == Path::SpectrumMap)
        backFromMap();
    if (path() != Path::BandMapLabel) {
        key(Qt::Key_Tab);
    } else {
        ASSERT_EQ(focused(), w->txtRSTR);
        key(Qt::Key_End);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Backspace);
    }
    keys(inState() ? QStringLiteral("579") : QStringLiteral("579 mari"));
    key(Qt::Key_Return);
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith('"' + last.call + "\",\"599\",\"579\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"CW\",\"20\",0,\"\",\"\",\"" + frequency + "\"\r\n")) << log.toStdString();
    EXPECT_EQ(log.count('\n'), 1);
}

std::string refusalName(const ::testing::TestParamInfo<std::tuple<Path, Refusal, bool, bool>>& info)
{
    return pathName(std::get<0>(info.param)) +
           (std::get<1>(info.param) == Refusal::LineDrops ? "_LineDrops" : "_AnswersError") +
           (std::get<2>(info.param) ? "_SecondClickQueued" : "") + (std::get<3>(info.param) ? "_Infrm" : "_Outfrm");
}

INSTANTIATE_TEST_SUITE_P(EachWayInBothWindows, RefusedTuningTest,
                         ::testing::Combine(::testing::Values(Path::BandMapLabel, Path::ListRow, Path::SpectrumMap),
                                            ::testing::Values(Refusal::LineDrops, Refusal::AnswersError),
                                            ::testing::Bool(), ::testing::Bool()),
                         refusalName);

// A spot clicked while the radio sits on 14.200 MHz CW, and a contact typed and logged a second
// after the click: the call typed over the clicked one, Tab, the report, Enter, all through the
// entry's own keys. A radio that ignores the set commands without a word (a locked dial) keeps the
// main window and the contact on its own band and frequency, at every poll rate: the spot's band
// is never shown, and the operator is told once. One that takes them has the contact on the
// spot's band, frequency and mode, confirmed by its answer right after the commands. One that
// answers each query a second late (at the fast rates its answers to the poll's earlier queries
// come first) has the Enter wait, which the window says, and the contact stored where the radio
// then reports.
enum class Dial { Locked, Takes, AnswersLate };

class ContactAfterSpotClickTest
    : public SpotClickFixture,
      public ::testing::WithParamInterface<std::tuple<Dial, const char*, Path, bool>> {
protected:
    Path path() const override { return std::get<2>(GetParam()); }
    bool inState() const override { return std::get<3>(GetParam()); }
    static Dial dial() { return std::get<0>(GetParam()); }
    static QString rate() { return QString::fromLatin1(std::get<1>(GetParam())); }
};

TEST_P(ContactAfterSpotClickTest, IsStoredOnTheBandAndFrequencyTheRadioIsHeardOn)
{
    Rig::RigSettings settings = kenwoodOnCom1();
    settings.RigPollRate = rate();
    ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, settings));
    openWithSpots();
    ASSERT_EQ(G.CurrentBand, QStringLiteral("20"));
    ASSERT_EQ(G.CurrentMode, QStringLiteral("CW"));
    if (dial() == Dial::Locked)
        radio.sets = FakeRadio::Sets::Ignore;
    else if (dial() == Dial::AnswersLate)
        radio.answerDelayMs = 1000;
    // The band map shows the radio's band only: a phone spot there; the others one on 40 m.
    const Clicked spot = path() == Path::BandMapLabel ? PhoneSpot20 : PhoneSpot40;
    const bool reached = dial() != Dial::Locked;
    const QByteArray band = !reached || path() == Path::BandMapLabel ? "20" : "40";
    const QByteArray frequency = reached ? spot.logged : "14.200";
    const QByteArray mode = reached ? "PH" : "CW";

    QString bandAtEnter, dialogAtEnter;
    qsizetype storedAtEnter = -1;
    QTimer::singleShot(1000, [&] {
        if (path() == Path::SpectrumMap)
            backFromMap();
        QTest::mouseClick(w->txtCall, Qt::LeftButton);
        key(Qt::Key_End);
        for (qsizetype i = w->txtCall->text().size(); i > 0; --i)
            key(Qt::Key_Backspace);
        keys(QStringLiteral("DL1XYZ"));
        key(Qt::Key_Tab);
        keys(inState() ? QStringLiteral("57") : QStringLiteral("57 mari"));
        bandAtEnter = w->Label24->text();
        key(Qt::Key_Return);
        dialogAtEnter = w->lblDialog->text();
        storedAtEnter = readLog().count('\n');
    });
    clickSpot(spot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readLog().count('\n') == 1; }, 8000)) << readLog().toStdString();
    ASSERT_GE(storedAtEnter, 0);

    // What the window showed when Enter was pressed: never a band the radio had not reported.
    EXPECT_EQ(bandAtEnter, dial() == Dial::Takes ? QString::fromLatin1(band) : QStringLiteral("20"));
    if (dial() == Dial::Takes) {
        EXPECT_EQ(storedAtEnter, 1);   // confirmed before: stored at once
    } else {
        EXPECT_EQ(storedAtEnter, 0);   // the Enter waited for the radio, and said so
        EXPECT_EQ(dialogAtEnter, QStringLiteral("Waiting for the radio to report its frequency..."));
    }
    const QByteArray log = readLog();
    EXPECT_TRUE(log.startsWith("\"DL1XYZ\",")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(",\"" + mode + "\",\"" + band + "\",0,\"\",\"\",\"" + frequency + "\"\r\n"))
        << log.toStdString();
    EXPECT_EQ(G.CurrentBand, QLatin1String(band));
    EXPECT_EQ(w->Label24->text(), QLatin1String(band));
    EXPECT_EQ(G.CurrentMode, QLatin1String(mode));
    EXPECT_NE(w->lblDialog->text(), QStringLiteral("Waiting for the radio to report its frequency..."));
    if (reached) {
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
    } else {
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("The radio did not tune to %1 MHz: it stays on "
                                                                 "14.2 MHz.")
                                                      .arg(QString::fromLatin1(spot.logged).toDouble())});
        EXPECT_EQ(prompts.callsOf(QStringLiteral("notice")).value(0).title, QStringLiteral("Error Changing Frequency"));
        EXPECT_EQ(radio.hz, 14200000);
    }
    EXPECT_TRUE(RigControlfrm::instance().tmrGetData->isEnabled());
}

std::string contactAfterName(const ::testing::TestParamInfo<std::tuple<Dial, const char*, Path, bool>>& info)
{
    static const char* const dials[] = {"Locked", "Takes", "AnswersLate"};
    return std::string(dials[int(std::get<0>(info.param))]) + "_" + std::get<1>(info.param) + "_" +
           pathName(std::get<2>(info.param)) + (std::get<3>(info.param) ? "_Infrm" : "_Outfrm");
}

INSTANTIATE_TEST_SUITE_P(EveryPollRate, ContactAfterSpotClickTest,
                         ::testing::Combine(::testing::Values(Dial::Locked, Dial::Takes, Dial::AnswersLate),
                                            ::testing::Values("F", "M", "S", "R"), ::testing::Values(Path::ListRow),
                                            ::testing::Bool()),
                         contactAfterName);

INSTANTIATE_TEST_SUITE_P(EveryOtherWay, ContactAfterSpotClickTest,
                         ::testing::Combine(::testing::Values(Dial::Locked, Dial::Takes, Dial::AnswersLate),
                                            ::testing::Values("M"),
                                            ::testing::Values(Path::BandMapLabel, Path::SpectrumMap),
                                            ::testing::Bool()),
                         contactAfterName);

std::string caseName(const ::testing::TestParamInfo<std::tuple<Path, bool>>& info)
{
    return pathName(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_Infrm" : "_Outfrm");
}

INSTANTIATE_TEST_SUITE_P(EveryWayInBothWindows, SpotClickWindowTest,
                         ::testing::Combine(::testing::Values(Path::BandMapLabel, Path::ListRow, Path::SpectrumMap,
                                                              Path::ListRowDoubleClick),
                                            ::testing::Bool()),
                         caseName);

INSTANTIATE_TEST_SUITE_P(EachWayInBothWindows, ContactDuringTuningTest,
                         ::testing::Combine(::testing::Values(Path::BandMapLabel, Path::ListRow, Path::SpectrumMap),
                                            ::testing::Bool()),
                         caseName);

INSTANTIATE_TEST_SUITE_P(EachWayInBothWindows, LaterSpotClickWindowTest,
                         ::testing::Combine(::testing::Values(Path::BandMapLabel, Path::ListRow, Path::SpectrumMap),
                                            ::testing::Bool()),
                         caseName);

}   // namespace
