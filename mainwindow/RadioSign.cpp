/*
 * RadioSign marks the band and mode boxes while the radio is not heard. It follows the changed
 * signal of RadioHeard and keeps each box's own colour and tooltip so it can restore them.
 */
#include "mainwindow/RadioSign.h"

#include <QLabel>

#include <tuple>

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
    // A window made while the radio is already unheard shows the sign from the start.
    show(heard.notHeard());
}

void RadioSign::show(bool notHeard)
{
    // Only what follows the radio bears the sign: the mode box not while the mode is not taken
    // from it.
    const bool onMode = notHeard && Rig::RadioHeard::instance().modeFollowed();
    for (auto [l, on, was] : {std::tuple{band_, notHeard, shown_}, std::tuple{mode_, onMode, shownOnMode_}}) {
        // Only a box whose state changes gets a new palette and tooltip.
        if (on == was)
            continue;
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, on ? Colors::fromNumber(NotHeardBack) : back_);
        l->setPalette(pal);
        l->setToolTip(on ? notHeardTip() : tip_);
    }
    shown_ = notHeard;
    shownOnMode_ = onMode;
}
