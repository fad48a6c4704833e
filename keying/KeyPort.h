#pragma once
// A serial keying port (the CW key line, push-to-talk) kept across the loss of its device.
//
// Kept here: a keying port whose device is lost (an adapter pulled out, a laptop asleep) and comes
// back under its path keys again without a restart, and never comes back keyed. It is opened again
// only through Platform::openForKeying, which drops both lines before anything else, and nothing
// keyed before the loss is raised on the port that came back: the caller keys it afresh for the
// next message only.
//
// Plain C++: the window that owns one asks reopenWhenBack() once a second while lost() and shows
// the loss. Thread: the GUI's. Failure: a loss and a reopening leave a line in vqplog.keying.
#include <QString>

#include <memory>
#include <optional>

#include "platform/KeyLines.h"
#include "platform/ReopenPacer.h"

class KeyPort {
public:
    // `what` names the port in the log ("CW keying port").
    explicit KeyPort(QString what) : what_(std::move(what)) {}
    ~KeyPort() { close(); }
    KeyPort(const KeyPort&) = delete;
    KeyPort& operator=(const KeyPort&) = delete;

    // Opens serial port `number` at `path` for keying (Platform::openForKeying: both lines dropped,
    // a port that cannot set `keyed` refused, the reason in *error). A port open before is closed
    // first and a lost one is no longer waited for.
    bool open(int number, const QString& path, std::optional<Platform::ModemLine> keyed, QString* error);
    // Drops both lines and closes the port; a lost one is no longer waited for.
    void close();

    // The open port's lines (nullptr when closed or lost).
    Platform::SerialLines* lines() const { return port_.get(); }
    bool isOpen() const { return port_ != nullptr; }
    // Its device went from under it and the port is waited for.
    bool lost() const { return lost_; }

    // A line change on the open port just failed. When its device has gone, the dead port is let
    // go and waited for (lost() from now on) and true is returned; a line the device only refuses
    // leaves the port as it is (false).
    bool lineFailed();

    // While lost: opens the port again once its device is back at `path`, tried at most once a
    // second and only while the path names something (Platform::ReopenPacer), without a word when
    // it fails. True when it is open again, both lines dropped.
    bool reopenWhenBack(const QString& path, std::optional<Platform::ModemLine> keyed);
    // While lost, at the operator's ask (a message): one try at once, unpaced. True when open again.
    bool reopenNow(const QString& path, std::optional<Platform::ModemLine> keyed);

    // What the operator is told when a message finds the port lost: `keying` is "CW keying" or
    // "Phone keying"; `cut`: part of the message had gone out before the port went.
    QString lostText(const QString& keying, bool cut) const;
    // Tells it ("Invalid port.", with a beep) as a port that does not open is told: in a box, and
    // true is returned so the caller shows its window for the operator to choose another port or
    // none. `unasked` (a repeat that went out on its own while the operator may be typing): in a
    // notice that takes no key, and false.
    bool tellLost(const QString& keying, bool cut, bool unasked) const;

    // The port number and path the port was opened on (for what the operator is told).
    int number() const { return number_; }
    const QString& path() const { return path_; }

private:
    bool tryOpen(const QString& path, std::optional<Platform::ModemLine> keyed);
    QString what_;
    std::unique_ptr<Platform::SerialLines> port_;
    int number_ = 0;
    QString path_;
    bool lost_ = false;
    Platform::ReopenPacer pacer_;
};
