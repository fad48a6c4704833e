#include "core/ProgramLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "core/CoreLog.h"
#include "core/Files.h"
#include "platform/Exit.h"
#include "platform/LockFile.h"
#include "platform/Monotonic.h"

namespace ProgramLock {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds RenewalDefault{2000};
constexpr milliseconds WatchDefault{10000};
// Copies that replace the lock between two looks at it are judged again, a few times at most.
constexpr int Rounds = 4;
// A lock file is a few short lines; more is not a lock of ours.
constexpr qint64 MaxLockBytes = 4096;
// The lease count's field: fixed width, so a renewal rewrites it in place and the file never
// changes length under a reader.
constexpr int LeaseDigits = 20;

struct Timing {
    milliseconds renewal = RenewalDefault;
    milliseconds watch = WatchDefault;
};
Timing& timing()
{
    static Timing t;
    return t;
}

QByteArray leaseField(quint64 count) { return QByteArray::number(count).rightJustified(LeaseDigits, '0') + '\n'; }

// The lock this copy holds, and the thread that renews its lease. The thread is declared last, so
// it is stopped and joined before the file goes.
struct Holding {
    std::unique_ptr<Platform::HeldLockFile> file;
    std::jthread renewer;
};

std::unique_ptr<Holding>& held()
{
    static std::unique_ptr<Holding> h;
    return h;
}

void renew(std::stop_token stop, Platform::HeldLockFile* file, qint64 offset, milliseconds every, QString path)
{
    std::mutex m;
    std::condition_variable_any wake;
    std::unique_lock<std::mutex> lock(m);
    bool failing = false;
    for (quint64 count = 1;; ++count) {
        wake.wait_for(lock, stop, every, [] { return false; });
        if (stop.stop_requested())
            return;
        switch (file->rewrite(offset, leaseField(count))) {
        case Platform::HeldLockFile::Rewritten::Done: failing = false; break;
        case Platform::HeldLockFile::Rewritten::Failed:
            // A share out of reach for a moment: tried again at the next renewal.
            if (!failing)
                qCWarning(lcCore) << "the lease of the lock" << path << "cannot be renewed now";
            failing = true;
            break;
        case Platform::HeldLockFile::Rewritten::NotNamed:
            qCWarning(lcCore) << "the lock" << path
                              << "is no longer this copy's (removed, or taken over by another copy); it is left alone";
            return;
        }
    }
}

// Who a lock file names: its lines are the process id, the program, the host name, the
// machine's id and its boot id (the last two missing in files of older copies).
struct Owner {
    qint64 pid = 0;
    QByteArray program;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
    bool operator==(const Owner&) const = default;
};

std::optional<Owner> ownerOf(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return Owner{pid, lines.value(1).trimmed(), QString::fromUtf8(lines.value(2).trimmed()), lines.value(3).trimmed(),
                 lines.value(4).trimmed()};
}

// The machine's id when both sides know one, else the host name; a lock that names no host is
// this machine's.
bool onThisMachine(const Owner& o)
{
    const Platform::Computer ours = Platform::thisComputer();
    if (!o.machineId.isEmpty() && !ours.machineId.isEmpty())
        return o.machineId == ours.machineId;
    return o.host.isEmpty() || o.host == ours.host;
}

// A holder on this machine runs while its process does, since this boot, under its program.
bool runsHere(const Owner& o)
{
    const QByteArray boot = Platform::thisComputer().bootId;
    if (!o.bootId.isEmpty() && !boot.isEmpty() && o.bootId != boot)
        return false;
    return Platform::processRuns(o.pid, QString::fromUtf8(o.program));
}

enum class Found { Absent, Read, Unreadable };

Found readLock(const QString& path, QByteArray* bytes)
{
    bool cut = false;
    if (Files::readRegular(path, MaxLockBytes, *bytes, nullptr, &cut))
        return Found::Read;
    return QFileInfo::exists(path) ? Found::Unreadable : Found::Absent;
}

enum class Removal { Removed, Changed, Refused };

// Removes the lock file judged left behind, only while it still holds `judged` and no process
// holds its native lock, under a second lock that keeps two copies from doing so at once.
Removal removeIfUnchanged(const QString& path, const QByteArray& judged)
{
    QLockFile guard(path + QStringLiteral(".rmlock"));
    if (!guard.tryLock(2000))
        return guard.error() == QLockFile::LockFailedError ? Removal::Changed : Removal::Refused;
    QByteArray now;
    if (readLock(path, &now) != Found::Read || now != judged || Platform::nativeLockHeld(path))
        return Removal::Changed;
    if (QFile::remove(path))
        return Removal::Removed;
    return QFileInfo::exists(path) ? Removal::Refused : Removal::Changed;
}

enum class Watched { Unchanged, Changed, Gone };

// Watches a lock of another computer for leaseWatch(): its holder renews it while it runs.
Watched watchLease(const QString& path, const QByteArray& judged)
{
    Platform::Monotonic& clock = Platform::monotonic();
    const qint64 pollMs = std::max<qint64>(10, timing().renewal.count() / 4);
    const qint64 end = clock.nowNs() + qint64(timing().watch.count()) * 1000000;
    while (clock.nowNs() < end) {
        clock.sleepMs(pollMs);
        QByteArray now;
        switch (readLock(path, &now)) {
        case Found::Absent: return Watched::Gone;
        case Found::Unreadable: return Watched::Changed;
        case Found::Read:
            if (now != judged || Platform::nativeLockHeld(path))
                return Watched::Changed;
            break;
        }
    }
    return Watched::Unchanged;
}

// The holder of a lock of another computer that the operator was asked about.
std::optional<Owner>& askedAbout()
{
    static std::optional<Owner> o;
    return o;
}

Result hold(std::unique_ptr<Platform::HeldLockFile> file, qint64 leaseOffset, const QString& path)
{
    auto h = std::make_unique<Holding>();
    h->file = std::move(file);
    h->renewer = std::jthread(renew, h->file.get(), leaseOffset, timing().renewal, path);
    held() = std::move(h);
    askedAbout().reset();
    // Ending at once skips the destructors that would let the lock go.
    Platform::setAtEnd(&release);
    return Result::Held;
}

Result inUse(const std::optional<Owner>& owner, QString* host)
{
    if (host)
        *host = owner && !onThisMachine(*owner) ? owner->host : QString();
    return Result::InUse;
}

Result attempt(const QString& folder, bool operatorAgreed, QString* host)
{
    if (held())
        return Result::Held;
    const QString path = Files::resolve(folder, QString::fromLatin1(LockFileName));
    const Platform::Computer ours = Platform::thisComputer();
    const QByteArray identity = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                Platform::programName().toUtf8() + '\n' + ours.host.toUtf8() + '\n' + ours.machineId +
                                '\n' + ours.bootId + '\n';
    std::optional<Owner> owner;
    for (int round = 0; round < Rounds; ++round) {
        Platform::HeldLockFile::Made made;
        auto file = Platform::HeldLockFile::create(path, identity + leaseField(0), &made);
        if (file)
            return hold(std::move(file), identity.size(), path);
        if (made == Platform::HeldLockFile::Made::Refused && !QFileInfo::exists(path)) {
            qCWarning(lcCore) << "no lock file can be made in" << folder
                              << "- a second copy there would not be stopped";
            return Result::Unavailable;
        }
        if (QFileInfo::exists(path) && !Files::isRegularFile(path)) {
            qCWarning(lcCore) << path << "is not a file; no lock can be held in" << folder
                              << "- a second copy there would not be stopped";
            return Result::Unavailable;
        }
        QByteArray bytes;
        const Found found = readLock(path, &bytes);
        if (found == Found::Absent)
            continue;   // let go meanwhile
        owner = found == Found::Read ? ownerOf(bytes) : std::nullopt;
        if (found == Found::Unreadable || Platform::nativeLockHeld(path))
            return inUse(owner, host);
        if (owner && !onThisMachine(*owner)) {
            if (!operatorAgreed) {
                askedAbout() = owner;
                if (host)
                    *host = owner->host;
                return Result::OtherMachine;
            }
            // Only the holder the operator was asked about, and only when it does not renew.
            if (owner != askedAbout())
                return inUse(owner, host);
            const Watched w = watchLease(path, bytes);
            if (w == Watched::Gone)
                continue;
            if (w == Watched::Changed) {
                QByteArray now;
                if (readLock(path, &now) == Found::Read && ownerOf(now))
                    owner = ownerOf(now);
                return inUse(owner, host);
            }
        } else if (owner && runsHere(*owner)) {
            return inUse(owner, host);
        }
        // Left behind: by a copy of this machine that is gone, by a power loss (no holder named),
        // or by another computer whose lease the operator's Yes let us watch run out.
        switch (removeIfUnchanged(path, bytes)) {
        case Removal::Removed:
        case Removal::Changed: continue;
        case Removal::Refused:
            qCWarning(lcCore) << "the lock" << path << "was left behind but cannot be removed";
            return inUse(owner, host);
        }
    }
    // Replaced again at every look: other copies are starting in this folder now.
    return inUse(owner, host);
}

}   // namespace

Result acquire(const QString& folder, QString* host) { return attempt(folder, false, host); }

Result takeOver(const QString& folder, QString* host) { return attempt(folder, true, host); }

void release() { held().reset(); }

QString inUseText(const QString& folder, const QString& host)
{
    const QString where = host.isEmpty()
                              ? QStringLiteral("is in use by another copy of this program.")
                              : QStringLiteral("is in use by a copy of this program on the computer \"%1\".").arg(host);
    return QStringLiteral("The log in the folder %1 ").arg(QDir::toNativeSeparators(folder)) + where +
           QStringLiteral(
               "\r\n\r\nOnly one copy can keep the log of a folder, or each would overwrite the other's contacts. "
               "This copy ends now.");
}

QString otherMachineText(const QString& folder, const QString& host)
{
    const QString where =
        host.isEmpty() ? QStringLiteral("another computer") : QStringLiteral("the computer \"%1\"").arg(host);
    return QStringLiteral("The log in the folder %1 was last opened on %2 and may still be in use there.")
               .arg(QDir::toNativeSeparators(folder), where) +
           QStringLiteral("\r\n\r\nIf the program no longer runs there (the folder was copied or carried here), "
                          "answer Yes to open the log on this computer; this takes a few seconds, to be sure. If it "
                          "still runs there, answer No: two copies of one log would overwrite each other's contacts.");
}

milliseconds leaseRenewal() { return timing().renewal; }

milliseconds leaseWatch() { return timing().watch; }

void setLeaseTiming(milliseconds renewal, milliseconds watch)
{
    timing().renewal = renewal.count() > 0 ? renewal : RenewalDefault;
    timing().watch = watch.count() > 0 ? watch : WatchDefault;
}

}   // namespace ProgramLock
