/*
 * Builds and drives the spectrum map window. Form_Load lays out eleven navy strips with rulers, 55
 * tick labels and 50 spot labels, scales them to the desktop work area, and draws the scales once.
 * BandMapLabelDisplay asks the model for a picture, applies it, and records each label's spot in
 * shown_. Presses on spot labels arrive through eventFilter and go to lblDXSpot_MouseDown, which
 * hands the recorded spot to Spots::pressOnSpot. The intake's redraw hook is set on show and
 * cleared on hide and in the destructor.
 */
#include "spots/HFMapWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "core/DeviceLayout.h"
#include "core/Form1.h"
#include "core/Globals.h"
#include "core/MainLogWindow.h"
#include "platform/Clock.h"
#include "platform/Fonts.h"
#include "platform/Screen.h"
#include "platform/VbControls.h"
#include "spots/HFMapModel.h"
#include "spots/SpotStore.h"
#include "spots/SpotsLog.h"

namespace {

// For example, indexed("lineHF", 3) gives "lineHF(3)", the control name the design layout is keyed
// by.
QString indexed(const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

constexpr double SpotFontPt = 6.75;

void setTextColor(QLabel* l, const QColor& c)
{
    // The label's own palette is copied, so only the text role changes.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// A transparent label with white text in the maps' small serif font, centred across and written
// from its top, so ticks of different heights line up under their ruler.
QLabel* spotLabel(DesignLayout& d, const QString& name, const QString& text, double width, double height)
{
    QLabel* l = d.addLabel(name, text, 0, 0, width, height, nullptr, SpotFontPt);
    if (ControlGeometry* c = d.control(name))
        c->fontName = Platform::DesignSerifFont;
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setAttribute(Qt::WA_TranslucentBackground);
    setTextColor(l, Qt::white);
    l->hide();
    return l;
}

}   // namespace

// The design canvas is 9480 by 6795 in design units; Form_Load scales it to the work area.
SpectrumMap::SpectrumMap(Tuner tune, QWidget* parent)
    : QWidget(parent, Qt::Window), design_(this, 9480, 6795), tune_(std::move(tune))
{
    setObjectName(QStringLiteral("SpectrumMap"));
    setWindowTitle(QStringLiteral(" HF Spectrum Map"));
    // A fixed single border with a close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Form_Load();
}

// Clearing the hook here as well as on hide means the intake never calls into a destroyed window.
SpectrumMap::~SpectrumMap() { Spots::setSpectrumMapRedraw({}); }

void SpectrumMap::Form_Load()
{
    DesignLayout& d = design_;
    for (int b = 0; b < Spots::SpectrumBandCount; ++b) {
        // Strips are stacked 600 design units apart from 120, with band 0 (160 m) at the top.
        QLabel* strip = d.addLabel(indexed("lblHFSpots", b), QString(), 120, 120 + 600 * b, 9255, 495);
        strip->setFrameShape(QFrame::Box);
        QPalette pal = strip->palette();
        pal.setColor(QPalette::Window, QColor(0, 0, 128));
        strip->setPalette(pal);
        strip->setAutoFillBackground(true);
        lblHFSpots << strip;
    }
    for (int b = 0; b < Spots::SpectrumBandCount; ++b) {
        VbLine* line = d.addLine(indexed("lineHF", b), 360, 360 + 600 * b, 9120, 360 + 600 * b);
        line->setColor(Qt::white);
        lineHF << line;
    }
    for (int i = 0; i < Spots::SpectrumBandCount * Spots::SpectrumTicksPerBand; ++i)
        lblFreqSpot << spotLabel(d, indexed("lblFreqSpot", i), QString(), 615, i == 0 || i == 2 || i == 3 ? 180 : 255);
    for (int i = 0; i < Spots::SpotStoreT::Slots; ++i) {
        QLabel* l = spotLabel(d, indexed("lblDXSpot", i), QStringLiteral("DXLBL"), 600, 180);
        // The filter routes each label's mouse presses to eventFilter.
        l->installEventFilter(this);
        lblDXSpot << l;
    }

    // The whole desktop work area: every design position and size grows by the work area over the
    // design window, the fonts by the screen width / 9600 (at most 1.5).
    const Platform::Screen s = Platform::Screen::current();
    FormGeometry& g = d.geometry();
    // Window fonts grow with the screen width over the design screen width; controls are scaled by
    // the work area over the design size.
    g.fontSize *= s.width / ModFormResize::DesignScreenWidth;
    DeviceLayout::scaleControls(g, s.workWidth / g.width, s.workHeight / g.height, DeviceLayout::fontFactor(s.width));
    g.setOuterSize(s.workWidth, s.workHeight);
    g.left = s.workLeft;
    g.top = s.workTop;
    d.apply();
    // The size is frozen only after apply() has set it from the scaled geometry.
    setFixedSize(size());
    // This is kept in pixels for applyScales, which hangs ticks 0.4 % of it below each ruler.
    windowHeightPx_ = s.toPixelsY(g.height);

    lblDXSpot.last()->raise();
    Spots::SpectrumMapPicture picture;
    // The scales come from the store at load time; spot labels stay hidden until the first redraw,
    // which activation triggers.
    Spots::drawBandScales(Spots::SpotStore(), picture);
    applyScales(picture);
    for (QLabel* t : lblFreqSpot)
        t->show();
}

int SpectrumMap::leftOnRuler(int band, double along, int width) const
{
    // This interpolates between the ruler's ends and subtracts half the width. With ends at x 100
    // and 900, along 0.5 and width 60, the result is 470.
    const QPoint a = lineHF[band]->end1(), b = lineHF[band]->end2();
    return int(a.x() + along * (b.x() - a.x()) - width / 2.0);
}

void SpectrumMap::applyScales(const Spots::SpectrumMapPicture& picture)
{
    for (int i = 0; i < lblFreqSpot.size(); ++i) {
        QLabel* t = lblFreqSpot[i];
        const int band = i / Spots::SpectrumTicksPerBand;
        t->setText(picture.ticks[i].text);
        t->move(leftOnRuler(band, picture.ticks[i].along, t->width()),
                int(lineHF[band]->end1().y() + 0.004 * windowHeightPx_));
    }
}

void SpectrumMap::BandMapLabelDisplay()
{
    // The wait cursor is pushed here and popped at the end; nothing in between returns early.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QLabel* l : lblDXSpot)
        l->hide();
    // Default spots in shown_ stand for labels the walk did not reach.
    shown_.fill(Spots::Spot{});
    const Spots::SpectrumMapPicture picture =
        Spots::spectrumMapPicture(Spots::SpotStore(), Platform::clock().read().local, G.UtcOffsetHours);
    applyScales(picture);
    for (int i = 0; i < lblDXSpot.size(); ++i) {
        const Spots::SpectrumLabel& p = picture.labels[i];
        // Unreached labels were hidden above and keep their old text.
        if (!p.reached)
            continue;
        QLabel* l = lblDXSpot[i];
        l->setToolTip(p.toolTip);
        l->setText(p.text);
        if (p.band >= 0)
            l->move(leftOnRuler(p.band, p.along, l->width()), lineHF[p.band]->end1().y() - l->height());
        // An invalid colour, given to the slot that stopped the walk, keeps the previous colour;
        // that label is hidden anyway.
        if (p.color.isValid())
            setTextColor(l, p.color);
        l->setVisible(p.visible);
        shown_[i] = p.spot;
    }
    QApplication::restoreOverrideCursor();
}

void SpectrumMap::lblDXSpot_MouseDown(int Index, Qt::MouseButton Button)
{
    // Guards calls that do not come from the event filter.
    if (Index < 0 || Index >= int(shown_.size()))
        return;
    // The spot the label shows, taken now: spots arriving before the next redraw or while the rig
    // tunes move the store under the labels.
    const Spots::SpotPress press = Spots::pressOnSpot(Spots::SpotStore(), shown_[Index], Button == Qt::RightButton);
    // A press that changed the store (a removal) just redraws and tunes nothing.
    if (press.redraw) {
        BandMapLabelDisplay();
        return;
    }
    if (!press.tune)
        return;
    // The entry takes the call and the map closes before the rig is asked: tuning lets events
    // through meanwhile (new spots, further clicks, the operator's keys), and keys typed while
    // the radio answers go to the main window's call field.
    MainLogWindow* main = Form1::target();
    QLineEdit* call = main ? main->txtCall : nullptr;
    if (call)
        call->setText(press.call);
    else
        qCWarning(lcSpots) << "Spectrum map: no main window call field for" << press.call;
    hide();
    if (call)
        call->setFocus(Qt::MouseFocusReason);
    // The tuner takes its argument by non-const reference, so a local copy is passed.
    float mhz = press.frequency;
    if (tune_)
        tune_(mhz);
}

bool SpectrumMap::event(QEvent* e)
{
    // Each activation redraws from the store before the base class handles the event.
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(e);
}

bool SpectrumMap::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const int index = int(lblDXSpot.indexOf(qobject_cast<QLabel*>(watched)));
        if (index >= 0) {
            lblDXSpot_MouseDown(index, static_cast<QMouseEvent*>(e)->button());
            // The press is consumed, so the label does no other handling of it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void SpectrumMap::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    QPointer<SpectrumMap> self(this);
    // The QPointer makes a late hook call a no-op once the window is gone, and the visibility test
    // skips redraws while hidden.
    Spots::setSpectrumMapRedraw([self] {
        if (self && self->isVisible())
            self->BandMapLabelDisplay();
    });
}

void SpectrumMap::hideEvent(QHideEvent* e)
{
    Spots::setSpectrumMapRedraw({});
    QWidget::hideEvent(e);
}
