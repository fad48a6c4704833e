#pragma once
// Reopening a lost serial device without busy loops: when a try is due (rig port, keyer device).
#include <QString>
#include <QtGlobal>

#include <functional>

namespace Platform {

// Paces the reopening of a serial device that was lost (an adapter pulled out, a laptop asleep),
// so that waiting for it to come back under its path costs next to nothing: a try is due at most
// once a second, and only while the path names something (a stat that follows a link, no open).
// A device found at the path that would not open is tried again only once the path names another
// device node (it was made anew: unplugged and plugged in again, another pty), or after a pause
// that doubles from 2 s to 30 s while it stays the same: an open of a present but silent device
// may wait for its answer, and the program must not spend its time in such waits.
// Reads the monotonic clock and the file system; changes nothing.
class ReopenPacer {
public:
    static constexpr qint64 TryEveryMs = 1000;
    static constexpr qint64 FirstRetryMs = 2000;
    static constexpr qint64 LongestRetryMs = 30000;

    // A new loss: the first try is due at once.
    void reset();
    // Whether to try to open the device at the path `path` gives now; a true counts as the try.
    // `path` is asked only when a try may be due (it may read a settings file).
    bool due(const std::function<QString()>& path);
    // The try that due() allowed did not open the device.
    void failed();

private:
    struct Node {
        quint64 dev = 0, ino = 0, rdev = 0;
        qint64 ctimeNs = 0;
        bool operator==(const Node&) const = default;
    };
    bool started_ = false;
    qint64 nextNs_ = 0;
    Node tried_;
    bool haveFailed_ = false;
    Node failedNode_;
    qint64 retrySameNs_ = 0;
    qint64 retryMs_ = 0;
};

}   // namespace Platform
