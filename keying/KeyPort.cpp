/*
 * Keeps a serial keying port usable across the loss of its device. open and tryOpen get the port
 * only through Platform::openForKeying. lineFailed turns a failed line change on a gone device
 * into the lost state. reopenWhenBack, paced by pacer_, or reopenNow leaves that state by opening
 * the port again at the given path. close drops both lines and clears the lost state. lostText and
 * tellLost word the loss for the operator.
 */
#include "keying/KeyPort.h"

#include "keying/KeyingLog.h"
#include "platform/ComPorts.h"
#include "platform/Prompts.h"

bool KeyPort::open(int number, const QString& path, std::optional<Platform::ModemLine> keyed, QString* error)
{
    // Closing first drops the lines of any earlier port and clears lost_, so a port that was being
    // waited for is given up.
    close();
    number_ = number;
    path_ = path;
    port_ = Platform::openForKeying(path, keyed, error);
    return port_ != nullptr;
}

void KeyPort::close()
{
    // Cleared even when nothing is open, so after close the port is never reopened by
    // reopenWhenBack or reopenNow.
    lost_ = false;
    if (port_) {
        port_->setDtr(false);
        port_->setRts(false);
    }
    port_.reset();
}

bool KeyPort::lineFailed()
{
    if (!port_ || !port_->gone())
        return false;
    qCWarning(lcKeying).noquote() << what_ << number_ << path_ << "lost; opened again when it is back";
    port_.reset();   // dead for good: its lines key nothing any more
    lost_ = true;
    pacer_.reset();
    return true;
}

bool KeyPort::reopenWhenBack(const QString& path, std::optional<Platform::ModemLine> keyed)
{
    if (!lost_)
        return false;
    if (!pacer_.due([&] { return path; }))
        return false;
    if (tryOpen(path, keyed))
        return true;
    // Only the paced path reports failures to the pacer; reopenNow leaves it untouched.
    pacer_.failed();
    return false;
}

bool KeyPort::reopenNow(const QString& path, std::optional<Platform::ModemLine> keyed)
{
    // Nothing happens unless the port is lost, so an open port or one closed on purpose is never
    // replaced here.
    return lost_ && tryOpen(path, keyed);
}

bool KeyPort::tryOpen(const QString& path, std::optional<Platform::ModemLine> keyed)
{
    QString error;
    // Both lines are dropped before anything else: a port that comes back never comes back keyed.
    port_ = Platform::openForKeying(path, keyed, &error);
    if (!port_) {
        qCInfo(lcKeying).noquote() << what_ << number_ << path << "not opened again yet:" << error;
        return false;
    }
    path_ = path;
    lost_ = false;
    qCInfo(lcKeying).noquote() << what_ << number_ << path << "open again";
    return true;
}

QString KeyPort::lostText(const QString& keying, bool cut) const
{
    return QStringLiteral("The port you have selected for %1 has gone (unplugged, or lost while the computer slept), "
                          "so %2 was not sent.  It is used again as soon as it is back.  Please plug it in again, "
                          "select another port or enter 0 for none.\n\n")
               .arg(keying, cut ? QStringLiteral("the rest of the message") : QStringLiteral("the message")) +
           Platform::portTriedText(number_, path_, QString());
}

bool KeyPort::tellLost(const QString& keying, bool cut, bool unasked) const
{
    const QString title = QStringLiteral("Invalid port.");
    Platform::prompts().beep();
    if (unasked) {
        Platform::prompts().notice(lostText(keying, cut), title);
        return false;
    }
    Platform::prompts().messageBox(lostText(keying, cut), title);
    return true;
}
