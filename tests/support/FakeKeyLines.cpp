/*
 * Records each key-line change the code under test makes, whether through serial ports it opens by
 * path or through parallel-port writes, into the events list of the FakeKeyLines that is installed
 * as the key-line hardware while it exists. Each FakeSerialLines port keeps a reference to its
 * owner: it counts itself in openPorts and reads the owner's unplug counts and no-line paths. Each
 * change it accepts goes through record, which applies the failAfter/failTimes schedule before
 * stamping the event with the monotonic clock. states and keyed read the events back per line, and
 * decodeMorse turns a states string into text.
 */
#include "tests/support/FakeKeyLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "keying/CwEngine.h"
#include "platform/Monotonic.h"

// A port on one path; it holds a reference to its FakeKeyLines, so it must be destroyed before
// that object is.
class FakeSerialLines : public Platform::SerialLines {
public:
    // The unplug count is taken at opening, so any later unplug of the path makes gone() true for
    // this port for good, even after plugIn. Whether the path lacks modem lines is also fixed
    // here.
    FakeSerialLines(FakeKeyLines& owner, QString path)
        : owner_(owner), path_(std::move(path)), unplugged_(owner_.unplugged_.value(path_)),
          noLines_(owner_.noLinePaths.contains(path_))
    {
        ++owner_.openPorts;
    }
    ~FakeSerialLines() override
    {
        // Drops both lines on close, so a port closed normally leaves its lines released in the
        // events. On a gone port or one without lines, these changes fail and nothing is recorded.
        setDtr(false);
        setRts(false);
        --owner_.openPorts;
    }
    bool setDtr(bool on) override { return change(QStringLiteral("DTR"), on); }
    bool setRts(bool on) override { return change(QStringLiteral("RTS"), on); }
    bool gone() const override { return owner_.unplugged_.value(path_) != unplugged_; }

private:
    bool change(const QString& line, bool on)
    {
        // Such a port refuses every change without touching the failure schedule.
        if (gone() || noLines_)
            return false;
        return owner_.record(line, 0, on ? 1 : 0);
    }
    FakeKeyLines& owner_;
    QString path_;
    int unplugged_;   // the path's unplug count when this port was opened
    bool noLines_;
};

FakeKeyLines::FakeKeyLines() { Platform::setKeyLineHardware(this); }
FakeKeyLines::~FakeKeyLines() { Platform::setKeyLineHardware(nullptr); }

// A path in missingPaths fails with the error text. Any other path opens, is appended to opened
// and counts in openPorts until the returned port is destroyed.
std::unique_ptr<Platform::SerialLines> FakeKeyLines::openSerial(const QString& path, QString* error)
{
    if (missingPaths.contains(path)) {
        if (error)
            *error = QStringLiteral("No such file or directory");
        return nullptr;
    }
    opened << path;
    return std::make_unique<FakeSerialLines>(*this, path);
}

void FakeKeyLines::unplug(const QString& path)
{
    // Raising the count is what turns every port already open on the path gone.
    ++unplugged_[path];
    if (!missingPaths.contains(path))
        missingPaths << path;
    if (!path.startsWith(QLatin1String("/dev/")))
        QFile::remove(path);
}

void FakeKeyLines::plugIn(const QString& path, bool modemLines)
{
    // Removing first makes each plug-in a fresh node.
    QFile::remove(path);
    // A node only in a folder of the test's own (never under /dev).
    if (!path.startsWith(QLatin1String("/dev/")) && QFileInfo(path).dir().exists()) {
        QFile node(path);
        node.open(QIODevice::WriteOnly);
    }
    // Both lists are cleared and noLinePaths refilled only for modemLines false, so the latest
    // plugIn decides.
    missingPaths.removeAll(path);
    noLinePaths.removeAll(path);
    if (!modemLines)
        noLinePaths << path;
}

bool FakeKeyLines::writeParallel(int address, uint8_t value) { return record(QStringLiteral("LPT"), address, value); }

bool FakeKeyLines::record(const QString& line, int address, int value)
{
    // failAfter counts the changes still allowed; at 0, the next failTimes changes fail. Example:
    // failAfter 2 and failTimes 1 record two changes (failAfter 2 to 1 to 0), fail the third
    // (failTimes 1 to 0), and on the fourth set failAfter to -1 and record again. failTimes -1
    // never reaches 0, so then every change fails.
    if (failAfter == 0) {
        if (failTimes != 0) {
            if (failTimes > 0)
                --failTimes;
            return false;
        }
        failAfter = -1;   // working again
    }
    if (failAfter > 0)
        --failAfter;
    events.push_back({Platform::monotonic().nowNs(), line, address, value});
    return true;
}

QString FakeKeyLines::states(const QString& line) const
{
    QString out;
    // LPT counts as keyed only for byte 3, and a serial line only for value 1; any other value
    // gives '0'.
    for (const Event& e : events)
        if (e.line == line)
            out += (line == QLatin1String("LPT") ? e.value == 3 : e.value == 1) ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

bool FakeKeyLines::keyed(const QString& line) const
{
    // Scans from the newest event back; a line never changed reads as released.
    for (auto it = events.crbegin(); it != events.crend(); ++it)
        if (it->line == line)
            return line == QLatin1String("LPT") ? it->value == 3 : it->value == 1;
    return false;
}

QString decodeMorse(const QString& units)
{
    // Built once; each key is an element string without its trailing three-unit gap, matching the
    // strings cut out below.
    static const QHash<QString, QChar> byElements = [] {
        QHash<QString, QChar> h;
        const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/[];\\=-");
        for (QChar c : chars) {
            QString e = CwEngine::elements(c);
            e.chop(3);   // the letter gap
            h.insert(e, c);
        }
        return h;
    }();
    QString out;
    QString current;
    int zeros = 0;
    auto flush = [&] {
        if (!current.isEmpty())
            out += byElements.value(current, QLatin1Char('~'));
        current.clear();
    };
    // Leading key-up units (the line dropped when the port opened) carry nothing.
    qsizetype first = units.indexOf(QLatin1Char('1'));
    // Empty input or input with no key-down unit gives empty text.
    if (first < 0)
        return {};
    // Appending three key-up units makes a trailing gap three units longer, which is why the final
    // blank needs 11 + 3.
    for (QChar u : units.mid(first) + QStringLiteral("000")) {
        if (u == QLatin1Char('1')) {
            // A gap of one or two units stays inside the element string; three or more ends it.
            // Example: "1011100011101" cuts into "10111" and "11101", each looked up on its own.
            if (zeros >= 3) {
                flush();
                if (zeros >= 11)
                    out += QLatin1Char(' ');
            } else if (zeros > 0) {
                current += QString(zeros, QLatin1Char('0'));
            }
            zeros = 0;
            current += QLatin1Char('1');
        } else {
            ++zeros;
        }
    }
    flush();
    if (zeros >= 11 + 3)
        out += QLatin1Char(' ');
    return out;
}
