#include "mainwindow/RadioSign.h"

#include <QLabel>

#include "core/Colors.h"
#include "rig/RadioHeard.h"

QString RadioSign::notHeardTip()
{
    return QStringLiteral("The radio is not heard: band and mode no longer follow it.");
}

RadioSign::RadioSign(QObject* window, QLabel* band, QLabel* mode)
    : QObject(window), band_(band), mode_(mode), back_(band->palette().color(QPalette::Window)), tip_(band->toolTip())
{
    Rig::RadioHeard& heard = Rig::RadioHeard::instance();
    connect(&heard, &Rig::RadioHeard::changed, this, [this](bool notHeard) { show(notHeard); });
    show(heard.notHeard());
}

void RadioSign::show(bool notHeard)
{
    if (notHeard == shown_)
        return;
    shown_ = notHeard;
    for (QLabel* l : {band_, mode_}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, notHeard ? Colors::fromNumber(NotHeardBack) : back_);
        l->setPalette(pal);
        l->setToolTip(notHeard ? notHeardTip() : tip_);
    }
}
