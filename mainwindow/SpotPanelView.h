#pragma once
// The band-map panel of a main window: the spot list txtDX and the band map (lblDX, the ruler
// LineDX, the spot labels lblDXSpot(0..49) and the tick labels lblFreqSpot(0..4)). It takes each
// spot into the program's SpotStore and the list, draws the map from the store (what to draw is
// decided by spots/BandMap), and handles the clicks: a right click on a spot takes the call with a
// Tab after it and tunes the rig, another click removes the spot, a list row takes the call and
// tunes, a click on the strip opens the DX-spotting window. A click acts on the spot its label or
// row showed, taken at the press, and the entry takes it before the rig is asked: tuning lets the
// event loop run, spots arriving meanwhile shift the store and the list, and the operator's keys
// go where the click left the keyboard. A spot clicked while the rig is tuned to another is tuned
// to once that exchange has ended: the radio ends on the spot the entry holds.
//
// A spot taken in is stored at once; the list, the band map and the spectrum map are redrawn on
// the next turn of the event loop, once for all spots taken in meanwhile: a source hands on a
// slice of lines per turn, so a burst costs one redraw per slice rather than one per spot.
//
// The rig is reached through MainServices::rig(); with none installed a click still takes the
// call. PacketResize shows, switches and hides the panel after the DX-spotting window's Done; where
// everything goes is decided by mainwindow/SpotPanelLayout on the window's geometry model.
#include <QObject>

#include <array>
#include <deque>
#include <optional>

#include "mainwindow/MainServices.h"
#include "mainwindow/SpotPanelLayout.h"
#include "spots/SpotStore.h"

class QTreeWidgetItem;

namespace SpotHookup {
// Installs the panel factory (every main window made afterwards gets a panel), the DX-spotting
// window's calls in MainServices and its packet engine, and the spectrum map's opening.
void install();
}   // namespace SpotHookup

class SpotPanelView : public QObject, public MainServices::SpotPanel {
public:
    explicit SpotPanelView(MainFrame& window);

    void PacketResize() override;
    // Takes the spot into the SpotStore (the caller's frequency and record change as intake says)
    // and keeps its list row for the redraw it queues.
    void BandMapSpots(QVariant& qDXSpotCall, QVariant& qDXSpotFreq, QVariant& qDXSpotRecord) override;
    void DisplayBandMapLabels() override;
    void SetBandMapRange() override;
    void RefreshBandMap() override;

    // A press on spot label `Index` acts on the spot the label showed when pressed (a right press
    // takes its call, Tabs on and tunes to it; any other removes it), never on a spot that has
    // moved into its slot since.
    void lblDXSpot_MouseDown(int Index, Qt::MouseButton Button);
    void lblDXSpot_MouseMove(int Index);
    // A click on a list row, `pressed` being the spot the row showed when the button went down:
    // its call goes into the call field, which keeps the keyboard, and the rig is tuned to its
    // frequency.
    void txtDX_Click(const Spots::SpotRow& pressed);
    // A double click on the list after a click on a row: the spectrum map, once that click's
    // tuning has ended.
    void txtDX_DblClick();
    void lblDX_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The queued redraw: the new rows go on top of txtDX (which keeps Spots::ListRows), then the band
    // map when shown and the spectrum map when open are drawn from the store.
    void redrawSpots();
    // Asks the rig to tune to `mhz` (the event loop runs meanwhile; while another spot is being
    // tuned to, after that one); false when the panel went away during the wait.
    bool tune(float mhz);
    // At the end of a click that tuned: the spectrum map a double click asked for meanwhile, once
    // no click is tuning any more.
    void openMapAskedMeanwhile();
    // The mouse on the list's rows; true when the event is taken here and Qt's view must not see it.
    bool listMouseEvent(QWidget* viewport, QEvent* event);
    // The spot the row at `pos` of the list's viewport shows; none on the empty part of the list.
    std::optional<Spots::SpotRow> rowAt(const QPoint& pos) const;

    MainFrame& w_;
    std::deque<Spots::SpotRow> newRows_;   // taken in since the last redraw, oldest first
    // What each spot label showed at the last redraw; a press acts on that spot.
    std::array<Spots::Spot, Spots::SpotStoreT::Slots> shown_;
    // The spot of the list row under the last press, until its release: the release acts on it.
    std::optional<Spots::SpotRow> pressedRow_;
    bool lastClickOnRow_ = false;   // the last click on the list took a row (a double click's first)
    int tuning_ = 0;                // clicks whose rig exchange is running
    bool mapAfterTuning_ = false;   // a double click asked for the spectrum map meanwhile
    bool redrawQueued_ = false;
    SpotPanelLayout::Memory layoutMemory_;   // the window's rectangles before the panel's show
};
