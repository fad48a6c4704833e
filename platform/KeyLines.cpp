/*
 * Drives the key lines on Linux. Serial ports are opened only to toggle their modem lines through
 * ioctl calls, and parallel ports are claimed through ppdev. keyLineHardware hands out the
 * installed hardware, or this machine's when none is installed. openForKeying opens a port through
 * it, drops both lines, and refuses the port when the line meant to key cannot be set. Parallel
 * descriptors are cached per base address until a write fails, and parportDevice finds the device
 * for a base address by scanning the proc entries.
 */
#include "platform/KeyLines.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/PlatformLog.h"

namespace Platform {

namespace {

// A refusal of the modem-line calls by a device that has no such lines (pty, some adapters),
// as opposed to a port that has gone away: logged once, not at every element.
bool refusedByDevice(int err) { return err == ENOTTY || err == EINVAL || err == ENOTSUP; }

class PosixSerialLines : public SerialLines {
public:
    PosixSerialLines(int fd, QString path) : fd_(fd), path_(std::move(path)) {}
    ~PosixSerialLines() override
    {
        // A gone port is only closed, since every line change on it fails at once.
        if (!gone_) {
            setDtr(false);
            setRts(false);
        }
        ::close(fd_);
    }
    bool setDtr(bool on) override { return setLine(TIOCM_DTR, on); }
    bool setRts(bool on) override { return setLine(TIOCM_RTS, on); }
    bool gone() const override { return gone_; }

private:
    bool setLine(int bit, bool on)
    {
        if (gone_)
            return false;   // a hung-up descriptor stays so: said once
        // TIOCMBIS raises and TIOCMBIC clears the lines whose bits are set in the mask, so only
        // the one line changes.
        if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0)
            return true;
        // errno is saved before logging, which may overwrite it.
        const int err = errno;
        if (refusedByDevice(err)) {
            if (!refusalLogged_)
                qCWarning(lcPlatform) << "serial port" << path_ << "refuses its modem lines:" << std::strerror(err);
            // A refusal does not mark the port gone: later calls still try the ioctl, and only the
            // warning stops.
            refusalLogged_ = true;
            return false;
        }
        // Anything else (EIO of a hung-up port, ENXIO, ENODEV) is a device gone from under it.
        gone_ = true;
        qCWarning(lcPlatform) << "serial port" << path_ << "gone:" << std::strerror(err);
        return false;
    }

    int fd_;
    QString path_;
    bool refusalLogged_ = false;
    bool gone_ = false;
};

class LinuxKeyLines : public KeyLineHardware {
public:
    ~LinuxKeyLines() override
    {
        for (int fd : parports_)
            ::close(fd);
    }

    std::unique_ptr<SerialLines> openSerial(const QString& path, QString* error) override
    {
        // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps
        // open from waiting for carrier.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return nullptr;
        }
        return std::make_unique<PosixSerialLines>(fd, path);
    }

    bool writeParallel(int address, uint8_t value) override
    {
        // The given address is the control register's, so for example 0x37A gives base 0x378.
        const int base = address - 2;
        int fd = parports_.value(base, -1);
        if (fd < 0) {
            const QString device = parportDevice(base);
            if (device.isEmpty()) {
                qCWarning(lcPlatform) << "no parallel port at base address" << Qt::hex << base;
                return false;
            }
            fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_CLOEXEC);
            if (fd < 0) {
                qCWarning(lcPlatform) << "cannot open" << device << std::strerror(errno);
                return false;
            }
            if (::ioctl(fd, PPCLAIM) != 0) {
                qCWarning(lcPlatform) << "cannot claim" << device << std::strerror(errno);
                ::close(fd);
                return false;
            }
            // Kept claimed for the run, so later writes skip the open and claim.
            parports_.insert(base, fd);
        }
        unsigned char v = value;
        if (::ioctl(fd, PPWCONTROL, &v) == 0)
            return true;
        qCWarning(lcPlatform) << "parallel port write failed:" << std::strerror(errno);
        ::close(fd);
        parports_.remove(base);
        return false;
    }

private:
    QHash<int, int> parports_;   // base address -> claimed ppdev descriptor
};

KeyLineHardware* current = nullptr;

}   // namespace

KeyLineHardware& keyLineHardware()
{
    // Built at the first call even while a test's hardware is installed; it is used whenever
    // `current` is null.
    static LinuxKeyLines machine;
    return current ? *current : machine;
}

void setKeyLineHardware(KeyLineHardware* h) { current = h; }

std::unique_ptr<SerialLines> openForKeying(const QString& path, std::optional<ModemLine> keyed, QString* error)
{
    std::unique_ptr<SerialLines> port = keyLineHardware().openSerial(path, error);
    if (!port)
        return nullptr;
    // Both lines dropped, so nothing is keyed before it is meant to be; whether they could be
    // tells whether the port takes them at all.
    const bool dtr = port->setDtr(false);
    const bool rts = port->setRts(false);
    // Without `keyed`, the port is returned even if neither line could be dropped.
    if (!keyed || (*keyed == ModemLine::Dtr ? dtr : rts))
        return port;
    if (error)
        *error = *keyed == ModemLine::Dtr ? QStringLiteral("its DTR line cannot be set")
                                           : QStringLiteral("its RTS line cannot be set");
    return nullptr;
}

QString parportDevice(int baseAddress, const QString& procRoot)
{
    const QDir root(procRoot);
    const QStringList ports = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : ports) {
        if (!name.startsWith(QLatin1String("parport")))
            continue;
        QFile f(root.filePath(name + QStringLiteral("/base-addr")));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // "888\t1912": the first number is the base address, in decimal.
        const QList<QByteArray> parts = f.readAll().simplified().split(' ');
        bool ok = false;
        const int base = parts.isEmpty() ? -1 : parts.first().toInt(&ok);
        if (ok && base == baseAddress)
            return QStringLiteral("/dev/") + name;
    }
    // Applies when no entry matches, including when procRoot cannot be listed.
    if (baseAddress == 0x378)
        return QStringLiteral("/dev/parport0");
    return {};
}

}   // namespace Platform
