/*
 * Shrinks a line edit's font point size until its whole text fits the box, and restores the
 * window's size once it fits again. Typing (textChanged), resizing and a font the window sets all
 * call fit, which measures the text area with textRoom, picks a size with fittingPoints and
 * applies it to a copy of base_.
 */
#include "mainwindow/FitTextToBox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// The room QLineEdit leaves on each side of its text within its contents.
constexpr int LineEditHorizontalMargin = 2;

}   // namespace

FitTextToBox::FitTextToBox(QLineEdit* box) : QObject(box), box_(box), base_(box->font())
{
    box->installEventFilter(this);
    QObject::connect(box, &QLineEdit::textChanged, this, [this] { fit(); });
    fit();
}

double FitTextToBox::fittingPoints(const QFont& base, const QString& text, int room)
{
    // A font set in pixels reports a point size of -1, so the search then starts from 12 points.
    const double basePoints = base.pointSizeF() > 0 ? base.pointSizeF() : 12;
    QFont f = base;
    // Tries sizes half a point apart, largest first: with a 12-point base it tries 12, 11.5, 11
    // and so on down to 6.
    for (double pt = basePoints; pt >= MinPoints; pt -= 0.5) {
        f.setPointSizeF(pt);
        if (QFontMetricsF(f).horizontalAdvance(text) <= room)
            return pt;
    }
    // When no size fits, this is MinPoints, or the base size if that is already below MinPoints.
    return std::min(basePoints, MinPoints);
}

int FitTextToBox::textRoom(const QLineEdit* box)
{
    QStyleOptionFrame o;
    o.initFrom(box);
    o.rect = box->rect();
    o.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &o, box);
    r = r.marginsRemoved(box->textMargins());
    // For example, a contents rect 100 pixels wide with no text margins leaves 100 - 4 - 1 = 95
    // pixels.
    return r.width() - 2 * LineEditHorizontalMargin - 1;
}

bool FitTextToBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_) {
        if (event->type() == QEvent::FontChange && !setting_) {
            // The window set the box's font (its design size, scaled): that is the size to keep.
            base_ = box_->font();
            fit();
        } else if (event->type() == QEvent::Resize) {
            fit();
        }
    }
    return QObject::eventFilter(watched, event);
}

void FitTextToBox::fit()
{
    const double pt = fittingPoints(base_, box_->text(), textRoom(box_));
    QFont f = base_;
    f.setPointSizeF(pt);
    // An equal font is not set again, so typing that keeps the size sends no FontChange.
    if (f == box_->font())
        return;
    // setting_ keeps the FontChange this setFont sends from being taken as a new base font.
    setting_ = true;
    box_->setFont(f);
    setting_ = false;
}
