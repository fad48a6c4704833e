/*
 * A process-wide singleton for whether the polled radio is heard. The poll's events feed an
 * unanswered count and notHeard_, and set() emits changed() only when the flag flips.
 */
#include "rig/RadioHeard.h"

namespace Rig {

RadioHeard& RadioHeard::instance()
{
    static RadioHeard r;
    return r;
}

void RadioHeard::started()
{
    polling_ = true;
    unanswered_ = 0;
    set(false);
}

void RadioHeard::heard()
{
    unanswered_ = 0;
    if (polling_)
        set(false);
}

void RadioHeard::unanswered(int tickMs)
{
    // Counts only while polling. At tickMs 100 a poll takes 200 ms, so silence needs
    // (3000+199)/200 = 15 unanswered polls in a row.
    if (polling_ && ++unanswered_ >= unansweredToSilence(tickMs))
        set(true);
}

void RadioHeard::portGone()
{
    if (polling_)
        set(true);
}

void RadioHeard::stopped()
{
    polling_ = false;
    unanswered_ = 0;
    set(false);
}

void RadioHeard::setModeFollowed(bool followed)
{
    if (followed == modeFollowed_)
        return;
    modeFollowed_ = followed;
    emit changed(notHeard_);
}

void RadioHeard::set(bool notHeard)
{
    if (notHeard == notHeard_)
        return;
    notHeard_ = notHeard;
    emit changed(notHeard);
}

}   // namespace Rig
