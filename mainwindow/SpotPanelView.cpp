#include "mainwindow/SpotPanelView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

#include <optional>
#include <utility>

#include "core/Form1.h"
#include "core/Globals.h"
#include "core/ListFormat.h"
#include "core/ModalWindow.h"
#include "core/Module2Prefs.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/MainWindowLog.h"
#include "platform/Clock.h"
#include "platform/PacketEngine.h"
#include "platform/VbControls.h"
#include "spots/BandMap.h"
#include "spots/PacketSpotfrm.h"
#include "spots/HFMapWindow.h"
#include "spots/SpotStore.h"

namespace {

// The spot clicks' road to the one rig. A spot clicked while the rig is being tuned to another has
// already put its call into the entry; the rig tunes to it once that exchange ends, so the radio
// ends on the spot clicked last, the one the entry holds.
void tuneToSpot(float mhz)
{
    if (MainServices::Rig* rig = MainServices::rig()) {
        float f = mhz;
        rig->ChangeFrequency(f);   // lets the event loop run while the radio answers
    }
}

// Before the entry takes a clicked spot's call: the tuning to the spot is pending from here (while
// the rig is followed), so a contact finished before the radio is heard there waits for the radio
// and is logged where it reports.
void followSpot(float mhz)
{
    if (MainServices::Rig* rig = MainServices::rig())
        rig->FollowTuning(mhz);
}

}   // namespace

namespace SpotHookup {

void install()
{
    // The packet-engine source of the DX-spotting window speaks the engine's TCP API; the engine
    // lives as long as the program (the window closes it when its source closes).
    static const std::unique_ptr<Platform::PacketEngine> engine = Platform::createPacketEngine();
    PacketSpotfrm::setPacketEngine(engine.get());
    // Ctrl+D and the menu show the window in its normal state; the main window's shut-down
    // unloads it (its socket, serial port and timer end with it).
    MainServices::setDeviceWindow(MainServices::DeviceWindow::SpotWindow,
                                  {[] {
                                       PacketSpotfrm& f = PacketSpotfrm::instance();
                                       f.setWindowState(f.windowState() & ~Qt::WindowMinimized);
                                       f.show();
                                       f.raise();
                                       f.activateWindow();
                                   },
                                   [] { PacketSpotfrm::unload(); }});
    // Ctrl+B, "&View Spectrum Map" and a double click on the spot panel: the map is made afresh,
    // shown modally and gone when the show returns. Its right click, which has closed it, tunes
    // through the rig window once whatever opened the map has finished: the radio's answer takes
    // a while, and the keys the operator types meanwhile into the main window must not arrive
    // inside the handling of the Ctrl+B that opened it (its character is still to be dropped).
    MainServices::setDeviceWindow(
        MainServices::DeviceWindow::SpectrumMap,
        {[] {
             SpectrumMap map([](float& mhz) {
                 followSpot(mhz);
                 QTimer::singleShot(0, [spot = mhz] { tuneToSpot(spot); });
             });
             ModalWindow::show(map);
         },
         {}});
    MainServices::setSpotPanelFactory([](MainFrame& window) -> std::unique_ptr<MainServices::SpotPanel> {
        return std::make_unique<SpotPanelView>(window);
    });
}

}   // namespace SpotHookup

namespace {

void showSpotWindow() { MainServices::showDeviceWindow(MainServices::DeviceWindow::SpotWindow); }
// A double click on the list or the strip (after its single click) opens the spectrum map.
void showSpectrumMap() { MainServices::showDeviceWindow(MainServices::DeviceWindow::SpectrumMap); }

}   // namespace

SpotPanelView::SpotPanelView(MainFrame& window) : QObject(&window), w_(window)
{
    for (QLabel* l : w_.lblDXSpot) {
        l->installEventFilter(this);
        l->setMouseTracking(true);
    }
    w_.lblDX->installEventFilter(this);
    w_.txtDX->viewport()->installEventFilter(this);
    if (QAction* a = w_.findChild<QAction*>(QStringLiteral("mnuDXSpotting")))
        QObject::connect(a, &QAction::triggered, this, [] {
            Module2::WriteQSOpref();
            showSpotWindow();
        });
}

bool SpotPanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == w_.txtDX->viewport())
        return listMouseEvent(w_.txtDX->viewport(), event);
    if (watched == w_.lblDX) {
        // A click on the strip is the left button's: a right click meant for a spot that moved
        // from under the pointer (the map re-zooms as spots arrive) opens nothing, so the keys
        // typed next go to the entry and not into the DX-spotting window's send box.
        const bool left =
            (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (left && event->type() == QEvent::MouseButtonRelease)
            lblDX_Click();
        else if (left)
            showSpectrumMap();
        return false;
    }
    const int index = int(w_.lblDXSpot.indexOf(static_cast<QLabel*>(watched)));
    if (index >= 0) {
        if (event->type() == QEvent::MouseButtonPress) {
            lblDXSpot_MouseDown(index, static_cast<QMouseEvent*>(event)->button());
            return true;
        }
        if (event->type() == QEvent::MouseMove)
            lblDXSpot_MouseMove(index);
    }
    return false;
}

void SpotPanelView::PacketResize()
{
    using SpotPanelLayout::Panel;
    // The only caller is the DX-spotting window's Done: its choices are read from it.
    PacketSpotfrm& spotWindow = PacketSpotfrm::instance();
    const bool listWanted = spotWindow.OptList && spotWindow.OptList->isChecked();
    const QListWidgetItem* item = spotWindow.List1 ? spotWindow.List1->currentItem() : nullptr;
    const bool sourceIsNone = !item || item->text().compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0;
    const Panel before = !w_.txtDX->isHidden() ? Panel::List : !w_.lblDX->isHidden() ? Panel::Map : Panel::Hidden;

    const SpotPanelLayout::Outcome out = SpotPanelLayout::packetResize(
        w_.geometryModel(), layoutMemory_, SpotPanelLayout::Names::mainWindow(w_.sideListNames()), before, listWanted,
        sourceIsNone, w_.clientAreaHeight());
    if (out.geometryChanged)
        w_.applyLayout();
    if (out.bandMapShown)
        Form1::instance().setBandMapShown(*out.bandMapShown);
    if (out.after == before)
        return;

    const bool map = out.after == Panel::Map;
    w_.txtDX->setVisible(out.after == Panel::List);
    w_.lblDX->setVisible(map);
    w_.LineDX->setVisible(map);
    for (QLabel* l : w_.lblFreqSpot)
        l->setVisible(map);
    for (QLabel* l : w_.lblDXSpot)
        l->hide();
    if (out.after != Panel::Hidden)
        SetBandMapRange();
    // The map is drawn from the current spots at once rather than left to the next redraw.
    if (map)
        DisplayBandMapLabels();
}

void SpotPanelView::BandMapSpots(QVariant& qDXSpotCall, QVariant& qDXSpotFreq, QVariant& qDXSpotRecord)
{
    auto row =
        Spots::intake(Spots::SpotStore(), qDXSpotCall, qDXSpotFreq, qDXSpotRecord, Platform::clock().read().local);
    if (!row)
        return;
    newRows_.push_back(std::move(*row));
    if (newRows_.size() > Spots::ListRows)
        newRows_.pop_front();   // pushed out of the list before it was ever shown
    if (redrawQueued_)
        return;
    redrawQueued_ = true;
    QMetaObject::invokeMethod(this, [this] { redrawSpots(); }, Qt::QueuedConnection);
}

void SpotPanelView::redrawSpots()
{
    redrawQueued_ = false;
    if (w_.lblDX->isVisible())
        DisplayBandMapLabels();
    Spots::redrawSpectrumMap();
    QTreeWidget* list = w_.txtDX;
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(newRows_.size()));
    for (auto it = newRows_.rbegin(); it != newRows_.rend(); ++it) {
        auto* item = new QTreeWidgetItem(
            QStringList{it->call, it->frequency, it->qth, it->status, it->comments, it->prefix, it->time, it->from});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, Qt::UserRole, QVariant::fromValue(it->serial));
        items << item;
    }
    newRows_.clear();
    const int keep = Spots::ListRows - int(items.size());
    // A row clicked earlier stays the list's current row; once it is pushed out, the view would
    // make the next row current and scroll down to it on every spot, so the newest rows were never
    // seen again. The row leaves the list, and the list stays where the operator left it.
    if (QTreeWidgetItem* current = list->currentItem(); current && list->indexOfTopLevelItem(current) >= keep)
        list->setCurrentItem(nullptr);
    while (list->topLevelItemCount() > keep)
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    list->insertTopLevelItems(0, items);
}

void SpotPanelView::SetBandMapRange()
{
    const Spots::BandRange range = Spots::zoomRange(Spots::SpotStore(), Spots::bandEdges(G.CurrentBand));
    const QStringList ticks = Spots::tickCaptions(range);
    for (int k = 0; k < 5 && k < w_.lblFreqSpot.size(); ++k)
        w_.lblFreqSpot[k]->setText(ticks[k]);
}

void SpotPanelView::DisplayBandMapLabels()
{
    if (w_.lblDX->isHidden())
        return;
    for (QLabel* l : w_.lblDXSpot)
        l->hide();
    shown_.fill(Spots::Spot{});
    SetBandMapRange();
    double low = 0, high = 0;
    if (!ListFormat::parseNumber(w_.lblFreqSpot[0]->text(), low) ||
        !ListFormat::parseNumber(w_.lblFreqSpot[4]->text(), high))
        return;
    const QPoint a = w_.LineDX->end1(), b = w_.LineDX->end2();
    const int lift = int(0.004 * w_.height());
    for (const Spots::LabelPlacement& p :
         Spots::placeLabels(Spots::SpotStore(), low, high, Platform::clock().read().local, G.UtcOffsetHours)) {
        QLabel* l = w_.lblDXSpot[p.slot];
        l->setToolTip(p.toolTip);
        l->setText(p.caption);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, p.color);
        l->setPalette(pal);
        const int x = int(a.x() + p.position * (b.x() - a.x()) - l->width() / 2.0);
        l->move(x, a.y() - l->height() - lift);
        l->show();
        l->raise();
        shown_[p.slot] = p.spot;
    }
}

void SpotPanelView::RefreshBandMap()
{
    if (w_.lblDX->isVisible())
        DisplayBandMapLabels();
}

void SpotPanelView::lblDXSpot_MouseDown(int Index, Qt::MouseButton Button)
{
    if (Index < 0 || Index >= int(shown_.size()))
        return;
    // The spot the label shows, taken now: spots taken in before the next redraw, or while the rig
    // tunes, move the store under the labels.
    const Spots::SpotPress press = Spots::pressOnSpot(Spots::SpotStore(), shown_[Index], Button == Qt::RightButton);
    if (press.redraw) {
        DisplayBandMapLabels();
        return;
    }
    if (!press.tune)
        return;
    // The entry takes the spot before the rig is asked: tuning lets the event loop run, and what
    // the operator types meanwhile goes where the keyboard is after the click.
    followSpot(press.frequency);
    QLineEdit* call = w_.txtCall;
    call->setFocus(Qt::MouseFocusReason);
    call->setText(press.call);
    // A Tab through the window's own key handling, as if the operator had pressed it: the call
    // field's leave handling runs and the keyboard moves on to the report received.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(call, &tab);
    if (QWidget* at = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(at, &release);
    }
    if (tune(press.frequency))
        openMapAskedMeanwhile();
}

bool SpotPanelView::tune(float mhz)
{
    QPointer<SpotPanelView> self(this);
    ++tuning_;
    tuneToSpot(mhz);
    if (!self)
        return false;
    --tuning_;
    return true;
}

void SpotPanelView::openMapAskedMeanwhile()
{
    if (tuning_ == 0 && std::exchange(mapAfterTuning_, false))
        showSpectrumMap();
}

void SpotPanelView::lblDXSpot_MouseMove(int Index) { w_.lblDupe->setText(w_.lblDXSpot[Index]->toolTip()); }

std::optional<Spots::SpotRow> SpotPanelView::rowAt(const QPoint& pos) const
{
    const QTreeWidgetItem* item = w_.txtDX->itemAt(pos);
    if (!item)
        return std::nullopt;
    Spots::SpotRow row;
    row.call = item->text(0);
    row.frequency = item->text(1);
    row.serial = item->data(0, Qt::UserRole).toULongLong();
    return row;
}

bool SpotPanelView::listMouseEvent(QWidget* viewport, QEvent* event)
{
    // The row under the press is the spot a click takes. New spots go on top of the list at any
    // moment, so between the press and the release the rows move down under a still pointer (and
    // the oldest leave the list): the spot is taken at the press, by its row's texts and serial,
    // and the release acts on it wherever its row is now, or whether it is still in the list. A
    // release outside the list clicks nothing. The second press of a double click belongs to the
    // row its first click took, whatever row lies under the pointer by then. Qt's view sees none
    // of these presses: it would select, or take a double click on, the row under the pointer at
    // each moment; the click makes its row the current one itself. The list has the keyboard only
    // from a press to the click (which gives it to the call field): a key there moves the current
    // row and takes nothing.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: break;
    default: return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A click on the list is the left button's: a right or middle press or release takes no row
    // and tunes nothing (the view does not see it either, so it selects nothing). A press of the
    // left button taken before stays taken through another button's press and release. Such a
    // press gave the list the keyboard (Qt's click focus comes before this filter): its release
    // hands it to the call field, where a click leaves it, so that the next keys are not lost in
    // the list.
    if (event->type() != QEvent::MouseMove && mouse->button() != Qt::LeftButton) {
        if (event->type() == QEvent::MouseButtonRelease && !(mouse->buttons() & Qt::LeftButton) &&
            w_.txtDX->hasFocus())
            w_.txtCall->setFocus(Qt::MouseFocusReason);
        return true;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: pressedRow_ = rowAt(mouse->position().toPoint()); return true;
    case QEvent::MouseMove: return mouse->buttons() != Qt::NoButton;   // no drag selection either
    case QEvent::MouseButtonDblClick:
        pressedRow_.reset();   // its release is not a click
        if (std::exchange(lastClickOnRow_, false))
            txtDX_DblClick();
        return true;
    case QEvent::MouseButtonRelease: {
        const std::optional<Spots::SpotRow> row = std::exchange(pressedRow_, std::nullopt);
        lastClickOnRow_ = row && viewport->rect().contains(mouse->position().toPoint());
        if (lastClickOnRow_)
            txtDX_Click(*row);
        return true;
    }
    default: return false;
    }
}

void SpotPanelView::txtDX_Click(const Spots::SpotRow& pressed)
{
    w_.txtCall->setFocus(Qt::MouseFocusReason);
    // The row taken is the list's current one, while it is still in the list.
    QTreeWidget* list = w_.txtDX;
    QTreeWidgetItem* shownRow = nullptr;
    for (int i = 0; i < list->topLevelItemCount() && !shownRow; ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toULongLong() == pressed.serial)
            shownRow = list->topLevelItem(i);
    if (shownRow)
        list->setCurrentItem(shownRow);
    const Spots::SpotPress press = Spots::clickOnRow(pressed);
    if (!press.tune)
        return;
    // The call first: what the operator types while the rig tunes follows it in the entry.
    const bool rig = G.RigType.compare(QStringLiteral("None"), Qt::CaseInsensitive) != 0;
    if (rig)
        followSpot(press.frequency);
    w_.txtCall->setText(press.call);
    if (rig && !tune(press.frequency))
        return;
    openMapAskedMeanwhile();
}

void SpotPanelView::txtDX_DblClick()
{
    // The double click's first click may still be tuning the rig (its second click came while the
    // rig's exchange let events through): the map opens once that click has taken its call.
    if (tuning_ > 0)
        mapAfterTuning_ = true;
    else
        showSpectrumMap();
}

void SpotPanelView::lblDX_Click() { showSpotWindow(); }
