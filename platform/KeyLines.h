#pragma once
// Key lines: the outputs that key a transmitter (the CW key) or switch it to send (push-to-talk).
// A line is either a modem control line of a serial port (RTS or DTR) or the control register of a
// parallel port (3 written: keyed, 2: released). Both keyers (CW and voice) use this layer; tests
// install a recording fake of the hardware (tests/support/FakeKeyLines.h).
//
// Serial: the port is opened for its lines only (no line settings, no data). A port that refuses
// the modem-line calls (a pty, a USB adapter without the lines) still opens, but every line change
// on it fails (the refusal is logged once): its lines key nothing, so both keyers refuse such a
// port for keying on RTS or DTR (openForKeying). A port that has gone (an adapter unplugged, a
// laptop asleep) fails the call too, and says so (gone()), so the caller can close it and open
// the path again once the device is back.
// Thread: the caller's; every call returns at once (no waits). Lifetime: a serial port is open
// while its SerialLines object lives; a parallel port is claimed at its first write and kept for
// the run. Failure: an open that fails gives the system's error text; a write that fails returns
// false and is logged (vqplog.platform), and the next write tries the port afresh.
// Parallel: Linux ppdev. The I/O address is the register's address (base + 2); the port is the
// /dev/parportN whose base address (/proc/sys/dev/parport/*/base-addr) is the given base, and the
// usual first port's base 0x378 means parport0 when no entry matches.
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace Platform {

// The modem control lines of one open serial port. Dropping the object drops both lines and
// closes the port.
class SerialLines {
public:
    virtual ~SerialLines() = default;
    // Raise (true) or drop (false) the line. False when the line could not be set: the port is
    // gone, or it has no such line.
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    // A line change failed because the device has gone from under the open port (not because it
    // refuses the line): the port never works again, but its path may, once the device is back.
    virtual bool gone() const = 0;
};

class KeyLineHardware {
public:
    virtual ~KeyLineHardware() = default;
    // Opens the serial port at `path` for its lines, setting none of them (openForKeying drops
    // them). nullptr and the system's error text in *error when the port is missing or busy.
    virtual std::unique_ptr<SerialLines> openSerial(const QString& path, QString* error) = 0;
    // Writes `value` to the parallel port register at I/O `address`. False when no parallel port
    // answers there (nothing is written then).
    virtual bool writeParallel(int address, uint8_t value) = 0;
};

// The hardware in use (this machine's unless a test installed another). The caller keeps ownership.
KeyLineHardware& keyLineHardware();
void setKeyLineHardware(KeyLineHardware* h);

// The ppdev device (/dev/parportN) of the parallel port at `baseAddress`, looked up under
// `procRoot`; empty when there is none.
QString parportDevice(int baseAddress, const QString& procRoot = QStringLiteral("/proc/sys/dev/parport"));

// One line that keys: down (true) or up (false). False when the line could not be set.
class KeyLine {
public:
    virtual ~KeyLine() = default;
    virtual bool setKeyed(bool down) = 0;
};

enum class ModemLine { Rts, Dtr };

// Opens the serial port at `path` as a keying port, both lines dropped. With `keyed`, the line
// that is to key: a port that cannot set that line (a pty, an adapter without modem lines, one
// pulled out) would key nothing and is refused like one that does not open. nullptr and the reason
// in *error when refused.
std::unique_ptr<SerialLines> openForKeying(const QString& path, std::optional<ModemLine> keyed, QString* error);

// A modem line of an open serial port. The port must outlive the key line.
class SerialKeyLine : public KeyLine {
public:
    SerialKeyLine(SerialLines& port, ModemLine line) : port_(port), line_(line) {}
    bool setKeyed(bool down) override { return line_ == ModemLine::Rts ? port_.setRts(down) : port_.setDtr(down); }

private:
    SerialLines& port_;
    ModemLine line_;
};

// A parallel port's control register at I/O `controlAddress` (base + 2): 3 keyed, 2 released.
class ParallelKeyLine : public KeyLine {
public:
    explicit ParallelKeyLine(int controlAddress) : address_(controlAddress) {}
    bool setKeyed(bool down) override { return keyLineHardware().writeParallel(address_, down ? 3 : 2); }

private:
    int address_;
};

}   // namespace Platform
