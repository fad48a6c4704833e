#pragma once
// Whether the radio that the main window's band and mode follow is heard. While the rig is polled
// it is heard as long as its port is open (the Pegasus has none) and its latest polls were
// answered: a radio not heard (its adapter pulled out, asleep, switched off, or silent for
// unansweredToSilence polls in a row) no longer moves the band and mode, and the main window says
// so (a sign on its band and mode boxes) until the radio is heard again. A rig not polled (None,
// End Test, a Test that failed and said so) is not followed by the operator's choice: no sign.
// Counted in polls, not in time: a clock that jumps (a laptop waking) proves no silence.
//
// One per run, as the rig is. The rig window tells it what happens to the poll; the main windows
// show changed().
#include <QObject>

#include <algorithm>

namespace Rig {

class RadioHeard : public QObject {
    Q_OBJECT
public:
    static RadioHeard& instance();

    // Polls left unanswered in a row that make a radio polled every `tickMs` ms (a poll takes two
    // ticks) silent: about 3 s of polls, and never fewer than three.
    static int unansweredToSilence(int tickMs)
    {
        const int pollMs = std::max(1, 2 * tickMs);
        return std::max(3, (3000 + pollMs - 1) / pollMs);
    }

    // Polling starts (Test): heard until it proves silent.
    void started();
    // A poll was answered: a reading came from the radio.
    void heard();
    // A poll's read step found no reading.
    void unanswered(int tickMs);
    // The radio's port is gone.
    void portGone();
    // Polling stopped by the operator or the program's end: nothing is followed, no sign.
    void stopped();

    bool polling() const { return polling_; }
    bool notHeard() const { return notHeard_; }
    // Whether the main window's mode follows the radio ("Mode by: Don't Use" says it does not):
    // the sign stands only on what follows it. A change is told by changed() too.
    void setModeFollowed(bool followed);
    bool modeFollowed() const { return modeFollowed_; }

signals:
    // The radio is no longer heard (true), or heard again or no longer polled (false); also when
    // whether the mode follows it changes.
    void changed(bool notHeard);

private:
    void set(bool notHeard);
    bool polling_ = false;
    bool notHeard_ = false;
    bool modeFollowed_ = true;
    int unanswered_ = 0;
};

}   // namespace Rig
