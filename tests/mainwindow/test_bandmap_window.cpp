// The band-map panel of the running main window: spots from the facade into the spot list and
// onto the band map, the clicks that tune the rig and take the call, removal by a click, and the
// strip that opens the DX-spotting window.
#include "MainFrameFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "core/Form1.h"
#include "mainwindow/Outfrm.h"
#include "platform/VbControls.h"
#include "spots/PacketSpotfrm.h"
#include "spots/SpotStore.h"
#include "tests/support/WaitFor.h"

namespace {

struct TuningRig : MainServices::Rig {
    QVector<float> tuned;
    void Command1_Click() override {}
    void ChangeFrequency(float& f) override { tuned << f; }
};

// A spot handed to the main window as the DX-spotting window hands it on; the panel redraws on
// the next turn of the event loop.
void takeSpot(const QString& call, const QString& khz)
{
    QVariant c(call), f(khz),
        r(QStringLiteral("de K9AB:      ") + khz + QStringLiteral("  ") + call + QStringLiteral("       CW\r\n"));
    Form1::instance().BandMapSpots(c, f, r);
}

void spot(const QString& call, const QString& khz)
{
    takeSpot(call, khz);
    QApplication::processEvents();
}

}   // namespace

class BandMapWindowTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        Spots::resetSpotStore();
        G.OutOfStateFlag = 1;
        MainServices::setRig(&tuning);
        CountryRow dl;
        dl.prefix = QStringLiteral("DL");
        dl.country = QStringLiteral("Germany");
        G.CountryTable << dl;
    }
    void TearDown() override
    {
        PacketSpotfrm::unload();
        MainFrameTest::TearDown();
    }
    TuningRig tuning;
};

TEST_F(BandMapWindowTest, SpotsReachTheListAndTheMapAndClicksTuneAndTakeTheCall)
{
    auto w = shown<Outfrm>();
    ASSERT_NE(w->spotPanel(), nullptr);
    spot(QStringLiteral("DL1ABC"), QStringLiteral("14025.0"));
    spot(QStringLiteral("JA1XYZ"), QStringLiteral("7025"));
    spot(QStringLiteral("K1ABC"), QStringLiteral("14200"));
    spot(QStringLiteral("X"), QStringLiteral("abc"));   // not a number: nothing

    ASSERT_EQ(w->txtDX->topLevelItemCount(), 3);
    QTreeWidgetItem* top = w->txtDX->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("K1ABC"));
    EXPECT_EQ(w->txtDX->topLevelItem(2)->text(1), QStringLiteral("14.025"));
    EXPECT_EQ(w->txtDX->topLevelItem(2)->text(2), QStringLiteral("Germany"));

    // The map, shown here by hand (Done shows it in the test further down).
    w->lblDX->show();
    w->LineDX->show();
    w->DisplayBandMapLabels();
    EXPECT_EQ(w->lblFreqSpot[0]->text(), QStringLiteral("14.024"));
    EXPECT_FALSE(w->lblFreqSpot[4]->text().isEmpty());
    QLabel* dl = w->lblDXSpot[47];
    QLabel* k = w->lblDXSpot[49];
    EXPECT_TRUE(dl->isVisible());
    EXPECT_FALSE(w->lblDXSpot[48]->isVisible());   // 40 m
    EXPECT_TRUE(k->isVisible());
    EXPECT_EQ(dl->text(), QStringLiteral("DL1"));
    EXPECT_EQ(k->toolTip(), QStringLiteral("K1ABC  14.200  14:30:00"));
    EXPECT_LT(dl->x(), k->x());

    // Right click: the rig is asked to tune, the call is taken and Tab moves on from it.
    QTest::mouseClick(k, Qt::RightButton);
    ASSERT_EQ(tuning.tuned.size(), 1);
    EXPECT_FLOAT_EQ(tuning.tuned[0], 14.2f);
    EXPECT_EQ(w->txtCall->text(), QStringLiteral("K1ABC"));
    ASSERT_EVENTUALLY(!w->txtCall->hasFocus(), 5000);

    // Any other click removes the spot from the map for good.
    QTest::mouseClick(dl, Qt::LeftButton);
    EXPECT_EQ(Spots::SpotStore().slot[47].frequency, 0);
    EXPECT_FALSE(dl->isVisible());
    EXPECT_EQ(w->txtDX->topLevelItemCount(), 3);   // it stays in the list

    // A list row takes the call; it tunes only with a rig type other than "None".
    w->lblDX->hide();
    w->txtDX->show();
    auto clickRow = [&](int row) {
        QTreeWidgetItem* item = w->txtDX->topLevelItem(row);
        QTest::mouseClick(w->txtDX->viewport(), Qt::LeftButton, {}, w->txtDX->visualItemRect(item).center());
    };
    w->txtCall->clear();
    clickRow(2);
    EXPECT_EQ(w->txtCall->text(), QStringLiteral("DL1ABC"));
    EXPECT_TRUE(w->txtCall->hasFocus());
    EXPECT_EQ(tuning.tuned.size(), 1);
    G.RigType = QStringLiteral("IC-756");
    clickRow(1);
    EXPECT_EQ(w->txtCall->text(), QStringLiteral("JA1XYZ"));
    ASSERT_EQ(tuning.tuned.size(), 2);
    EXPECT_FLOAT_EQ(tuning.tuned[1], 7.025f);
}

// A press handled before the redraw that follows new spots: every spot has moved down the store
// under the labels. The press acts on the spot its label shows, not on the one now in that slot.
TEST_F(BandMapWindowTest, APressBeforeTheRedrawActsOnTheSpotItsLabelShows)
{
    auto w = shown<Outfrm>();
    spot(QStringLiteral("DL1ABC"), QStringLiteral("14025"));
    spot(QStringLiteral("K1ABC"), QStringLiteral("14200"));
    w->lblDX->show();
    w->LineDX->show();
    w->DisplayBandMapLabels();
    QLabel* dl = w->lblDXSpot[48];
    ASSERT_EQ(dl->text(), QStringLiteral("DL1"));

    takeSpot(QStringLiteral("VK2ABC"), QStringLiteral("7010"));
    QTest::mouseClick(dl, Qt::LeftButton);
    const Spots::SpotStoreT& store = Spots::SpotStore();
    EXPECT_EQ(store.slot[47].call, QStringLiteral("DL1ABC"));
    EXPECT_EQ(store.slot[47].frequency, 0);
    EXPECT_FLOAT_EQ(store.slot[48].frequency, 14.2f);   // K1ABC, now in the pressed slot
    EXPECT_FLOAT_EQ(store.slot[49].frequency, 7.01f);

    // The press redrew the map: K1ABC's label is now 48. A spot comes in before the next redraw.
    QLabel* k = w->lblDXSpot[48];
    ASSERT_EQ(k->text(), QStringLiteral("K1"));
    ASSERT_TRUE(k->isVisible());
    takeSpot(QStringLiteral("G4ABC"), QStringLiteral("14010"));
    QTest::mouseClick(k, Qt::RightButton);
    EXPECT_EQ(tuning.tuned, QVector<float>{14.2f});
    EXPECT_EQ(w->txtCall->text(), QStringLiteral("K1ABC"));
}

TEST_F(BandMapWindowTest, TheListKeeps200RowsAndTheStripOpensTheSpotWindow)
{
    auto w = shown<Outfrm>();
    for (int i = 0; i < 201; ++i)
        spot(QStringLiteral("W%1AB").arg(i), QStringLiteral("%1").arg(14001 + i));
    ASSERT_EQ(w->txtDX->topLevelItemCount(), 200);
    EXPECT_EQ(w->txtDX->topLevelItem(0)->text(0), QStringLiteral("W200AB"));
    EXPECT_EQ(w->txtDX->topLevelItem(199)->text(0), QStringLiteral("W1AB"));

    // Only the left button's click opens it: a right click that misses a spot (it moved as the map
    // re-zoomed) opens no window for the operator's next keys to land in.
    w->lblDX->show();
    for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(w->lblDX, b);
        EXPECT_FALSE(PacketSpotfrm::loaded() && PacketSpotfrm::instance().isVisible()) << b;
    }
    QTest::mouseClick(w->lblDX, Qt::LeftButton);
    ASSERT_TRUE(PacketSpotfrm::loaded());
    EXPECT_TRUE(PacketSpotfrm::instance().isVisible());
    EXPECT_EQ(PacketSpotfrm::instance().SpotSource, QStringLiteral("None"));

    // Ctrl+D brings it back after it was unloaded, and the window's shut-down unloads it.
    PacketSpotfrm::unload();
    int key = 'D', shift = 2;
    w->Form_KeyDown(key, shift);
    ASSERT_TRUE(PacketSpotfrm::loaded());
    EXPECT_TRUE(PacketSpotfrm::instance().isVisible());
    MainServices::unloadDeviceWindow(MainServices::DeviceWindow::SpotWindow);
    EXPECT_FALSE(PacketSpotfrm::loaded());
}

// The DX-spotting window's help, as its source None shows it, says what the panel does: the list
// holds as many posts as it does, a click on a list row tunes the rig and takes the call, and a
// click on the band map between the spots brings the window back.
TEST_F(BandMapWindowTest, TheSpotWindowsHelpSaysWhatThePanelDoes)
{
    auto w = shown<Outfrm>();
    w->lblDX->show();
    QTest::mouseClick(w->lblDX, Qt::LeftButton);
    PacketSpotfrm& spotWindow = PacketSpotfrm::instance();
    ASSERT_TRUE(spotWindow.isVisible());
    const QString help = spotWindow.txtUnProcessed->toPlainText();
    EXPECT_TRUE(help.contains(QStringLiteral("A click on the band map between its spots brings this window back")))
        << help.toStdString();

    const QRegularExpressionMatch held = QRegularExpression(QStringLiteral("The list holds the last (\\d+) posts, "
                                                                           "the newest on top"))
                                             .match(help);
    ASSERT_TRUE(held.hasMatch()) << help.toStdString();
    const int posts = held.captured(1).toInt();
    w->lblDX->hide();
    w->txtDX->show();
    for (int i = 0; i <= posts; ++i)
        takeSpot(QStringLiteral("W%1AB").arg(i), QStringLiteral("%1").arg(14001 + i));
    QApplication::processEvents();
    EXPECT_EQ(w->txtDX->topLevelItemCount(), posts);
    EXPECT_EQ(w->txtDX->topLevelItem(0)->text(0), QStringLiteral("W%1AB").arg(posts));

    EXPECT_TRUE(help.contains(QStringLiteral(
        "A click on a post in the list puts its call in the entry and, with rig control, tunes the rig to it.")))
        << help.toStdString();
    G.RigType = QStringLiteral("Kenwood");
    QTreeWidgetItem* row = w->txtDX->topLevelItem(1);
    QTest::mouseClick(w->txtDX->viewport(), Qt::LeftButton, {}, w->txtDX->visualItemRect(row).center());
    EXPECT_EQ(w->txtCall->text(), row->text(0));
    EXPECT_EQ(tuning.tuned, QVector<float>{float(14001 + posts - 1) / 1000});
}

// A row clicked in the list is pushed out by the spots after it: the list goes on showing the
// newest rows at its top, instead of following the rows that leave at its bottom.
TEST_F(BandMapWindowTest, AClickedRowPushedOutLeavesTheNewestRowsInSight)
{
    auto w = shown<Outfrm>();
    w->txtDX->show();
    for (int i = 0; i < 30; ++i)
        spot(QStringLiteral("W%1AB").arg(i), QStringLiteral("%1").arg(14001 + i));
    QTreeWidgetItem* row = w->txtDX->topLevelItem(0);
    QTest::mouseClick(w->txtDX->viewport(), Qt::LeftButton, {}, w->txtDX->visualItemRect(row).center());
    ASSERT_EQ(w->txtCall->text(), QStringLiteral("W29AB"));
    // Qt's view scrolls to a pressed row once more when the double-click time has passed after the
    // press; by then the operator's row is still in sight. Spots come slower than this test gives
    // them, so that time is let pass first, as it would in the program.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    ASSERT_EQ(w->txtDX->verticalScrollBar()->value(), 0);

    for (int i = 0; i < 200; ++i) {
        spot(QStringLiteral("K%1AB").arg(i), QStringLiteral("%1").arg(7001 + i));
        ASSERT_EQ(w->txtDX->verticalScrollBar()->value(), 0) << "after spot " << i;
    }
    const QTreeWidgetItem* top = w->txtDX->itemAt(QPoint(2, 2));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(0), QStringLiteral("K199AB"));
    EXPECT_TRUE(w->txtDX->selectedItems().isEmpty());
}

TEST_F(BandMapWindowTest, DoneShowsSwitchesAndHidesThePanelAndGivesTheRoomBack)
{
    auto w = shown<Outfrm>();
    spot(QStringLiteral("K1ABC"), QStringLiteral("14200"));
    PacketSpotfrm& f = PacketSpotfrm::instance();
    auto choose = [&](const QString& source, bool list) {
        f.List1->blockSignals(true);
        f.List1->setCurrentItem(f.List1->findItems(source, Qt::MatchExactly).value(0));
        f.List1->blockSignals(false);
        (list ? f.OptList : f.OptBand)->setChecked(true);
        Form1::instance().PacketResize();
    };
    const QRect call = w->txtCall->geometry();
    const QRect contacts = w->ListView1->geometry();

    // Source None while hidden: nothing.
    choose(QStringLiteral("None"), true);
    EXPECT_TRUE(w->txtDX->isHidden());
    EXPECT_TRUE(w->lblDX->isHidden());
    EXPECT_EQ(w->txtCall->geometry(), call);

    // A source and the list: the list fills the bottom below the compressed content.
    choose(QStringLiteral("Telnet"), true);
    EXPECT_TRUE(w->txtDX->isVisible());
    EXPECT_TRUE(w->lblDX->isHidden());
    EXPECT_LT(w->ListView1->geometry().bottom(), contacts.bottom());
    EXPECT_GE(w->txtDX->geometry().top(), w->ListView1->geometry().bottom());
    EXPECT_FALSE(Form1::instance().BandMapShown());
    const QRect list = w->txtDX->geometry();

    // To the map: the strip takes the list's place, the ruler and ticks show and the spot is drawn.
    choose(QStringLiteral("Telnet"), false);
    EXPECT_TRUE(w->txtDX->isHidden());
    EXPECT_TRUE(w->lblDX->isVisible());
    EXPECT_TRUE(w->LineDX->isVisible());
    EXPECT_EQ(w->lblDX->geometry(), list);
    EXPECT_TRUE(Form1::instance().BandMapShown());
    EXPECT_FALSE(w->lblFreqSpot[4]->text().isEmpty());
    EXPECT_TRUE(w->lblDXSpot[49]->isVisible());
    EXPECT_GT(w->LineDX->end1().y(), list.top());
    EXPECT_LT(w->LineDX->end1().y(), list.bottom());

    // None hides it and every control returns to where it was; a new show lands on the same place.
    choose(QStringLiteral("None"), false);
    EXPECT_TRUE(w->lblDX->isHidden());
    EXPECT_TRUE(w->LineDX->isHidden());
    EXPECT_FALSE(w->lblDXSpot[49]->isVisible());
    EXPECT_FALSE(Form1::instance().BandMapShown());
    EXPECT_EQ(w->txtCall->geometry(), call);
    EXPECT_EQ(w->ListView1->geometry(), contacts);
    choose(QStringLiteral("Telnet"), true);
    EXPECT_EQ(w->txtDX->geometry(), list);
}
