/*
 * Checks a laid-out window for placement faults and returns them as readable strings. faults walks
 * a container's visible children, reporting those that leave the container or overlap a sibling,
 * and descends into group boxes and plain panels. textFaults instead takes the rectangle each
 * visible control's text is drawn in, from TextFit::drawnText mapped into window coordinates, and
 * reports texts that overlap, cross a group box they are not inside, or leave an ancestor.
 * describe names a control with its geometry for every message.
 */
#include "tests/support/Overlap.h"
#include "tests/support/TextFit.h"

#include <QGroupBox>
#include <QPalette>
#include <QVector>
#include <QWidget>

namespace Overlap {

namespace {

// A container whose children the program places: a frame, or a plain panel (a QWidget or QFrame
// of no more special kind). Composite controls (lists, spin boxes, scroll areas) place their own.
bool placesChildren(const QWidget* w)
{
    // Group boxes count, then only the exact class names, so subclasses of QWidget or QFrame are
    // not entered.
    if (qobject_cast<const QGroupBox*>(w))
        return true;
    const char* kind = w->metaObject()->className();
    return qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0;
}

QString name(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

void check(const QWidget* container, QStringList& out)
{
    QVector<const QWidget*> shown;
    // Top-level windows and hidden children are left out.
    for (const QObject* o : container->children())
        if (auto* c = qobject_cast<const QWidget*>(o); c && !c->isWindow() && c->isVisible())
            shown << c;
    // One pixel of slack on each side: a child may stick out by one pixel.
    const QRect inside = container->rect().adjusted(-1, -1, 1, 1);
    // Shared edges are not overlaps; the common part must exceed one pixel both ways. Example: a
    // 10-wide widget at x 0 and one at x 9 share width 1, no fault; at x 8 they share 2 and
    // overlap when the heights also do.
    auto cover = [](const QRect& a, const QRect& b) {
        const QRect both = a.intersected(b);
        return both.width() > 1 && both.height() > 1;
    };
    for (int i = 0; i < shown.size(); ++i) {
        if (!inside.contains(shown[i]->geometry()))
            out << describe(shown[i]) + QStringLiteral(" leaves %1, %2 x %3")
                                            .arg(name(container))
                                            .arg(container->width())
                                            .arg(container->height());
        // Each pair is compared once.
        for (int j = i + 1; j < shown.size(); ++j)
            if (cover(shown[i]->geometry(), shown[j]->geometry()))
                out << describe(shown[i]) + QStringLiteral(" overlaps ") + describe(shown[j]);
    }
    // Nested containers are checked after the whole level.
    for (const QWidget* c : shown)
        if (placesChildren(c))
            check(c, out);
}

}   // namespace

QString describe(const QWidget* w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1 at %2,%3 %4 x %5").arg(name(w)).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

QStringList faults(const QWidget* area)
{
    QStringList out;
    check(area, out);
    return out;
}

QStringList textFaults(const QWidget* window)
{
    struct Text {
        const QWidget* control;
        QRect rect;   // in the window
    };
    QVector<Text> texts;
    QVector<const QWidget*> frames;
    for (const QWidget* c : window->findChildren<QWidget*>()) {
        // Controls of another window, such as a dialog's, are skipped.
        if (c->isWindow() || !c->isVisible() || c->window() != window)
            continue;
        // Recorded as a frame before the colour test, so a box whose caption cannot be seen still
        // counts as a frame.
        if (qobject_cast<const QGroupBox*>(c))
            frames << c;
        // A caption drawn in its own background's colour is not seen (a band bar under its
        // segments); nothing of it can be covered.
        const QPalette& p = c->palette();
        if (c->autoFillBackground() && p.color(c->foregroundRole()) == p.color(c->backgroundRole()))
            continue;
        const QRect r = TextFit::drawnText(c);
        // A control with no drawn text gives an empty rectangle and takes no part.
        if (!r.isEmpty())
            texts.push_back({c, QRect(c->mapTo(window, r.topLeft()), r.size())});
    }
    auto meet = [](const QRect& a, const QRect& b) {
        const QRect both = a.intersected(b);
        return both.width() > 1 && both.height() > 1;
    };
    auto inWindow = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    QStringList out;
    for (int i = 0; i < texts.size(); ++i) {
        const Text& t = texts[i];
        for (int j = i + 1; j < texts.size(); ++j)
            if (meet(t.rect, texts[j].rect))
                out << QStringLiteral("the text of %1 overlaps the text of %2").arg(describe(t.control),
                                                                                    describe(texts[j].control));
        // A frame counts only when it is neither the control nor one of its ancestors, since a
        // text inside its own box lies over it by design.
        for (const QWidget* f : frames)
            if (f != t.control && !f->isAncestorOf(t.control) && meet(t.rect, inWindow(f)))
                out << QStringLiteral("the text of %1 is drawn across the frame %2").arg(describe(t.control),
                                                                                         describe(f));
        // Walks up to the window, stopping at the first ancestor the text leaves, so each text
        // gets at most one such fault.
        for (const QWidget* p = t.control->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
            const QRect room = p == window ? window->rect() : inWindow(p);
            if (!room.adjusted(-1, -1, 1, 1).contains(t.rect)) {
                out << QStringLiteral("the text of %1 leaves %2, %3 x %4")
                           .arg(describe(t.control), name(p))
                           .arg(p->width())
                           .arg(p->height());
                break;
            }
        }
    }
    return out;
}

}   // namespace Overlap
