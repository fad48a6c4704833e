#pragma once
// Whether the controls a window shows stand apart: no two shown controls of one container cover
// each other, and each lies inside its container. The containers are the window (or the area
// given) and, inside it, every frame and plain panel, so the options of a frame are held to the
// frame and to each other too. Controls that Qt builds inside a composite control (a list's
// scroll bars, a tree's header) are that control's own business and are not looked into.
// Rectangles are rounded to whole pixels one by one, so neighbours that meet in twips may share
// one pixel: a pixel more counts. Reads the widgets, changes nothing.
#include <QString>
#include <QStringList>

class QWidget;

namespace Overlap {

// "name at x,y w x h" in the control's parent.
QString describe(const QWidget* w);

// One line per fault: "A overlaps B" for two shown controls of one container that share more than
// a pixel in both directions, "A leaves P, w x h" for a shown control not inside its container
// `P` (a pixel's slack on every side).
QStringList faults(const QWidget* area);

// What a window draws of its texts, for windows whose controls may lie over one another by design
// (segments on a band bar, spot labels on a band strip): one line per fault where the text of a
// shown control (TextFit::drawnText, the machine's fonts) overlaps the text of another one, is
// drawn across a frame that does not hold the control, or is cut by a container it leaves, the
// window included. Texts that meet within a pixel count as apart; a caption drawn in its own
// background's colour is not seen and counts as none.
QStringList textFaults(const QWidget* window);

}   // namespace Overlap
