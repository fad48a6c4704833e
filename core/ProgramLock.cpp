#include "core/ProgramLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "core/CoreLog.h"
#include "core/Files.h"
#include "platform/Exit.h"
#include "platform/LockFile.h"
#include "platform/Monotonic.h"
#include "platform/Prompts.h"

namespace ProgramLock {

namespace {

using std::chrono::milliseconds;

constexpr milliseconds RenewalDefault{2000};
constexpr milliseconds WatchDefault{10000};
// Copies that make, fill in or replace the lock between two looks at it are judged again, a few
// times at most.
constexpr int Rounds = 6;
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

QString lockName() { return QString::fromLatin1(LockFileName); }

QString nativeFolder(const QString& folder) { return QDir::toNativeSeparators(folder); }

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

// None when the file names no holder: empty, cut short (every copy ends its last line) or no lock of
// ours at all.
std::optional<Owner> ownerOf(const QByteArray& bytes)
{
    if (bytes.size() > MaxLockBytes || !bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return Owner{pid, lines.value(1).trimmed(), QString::fromUtf8(lines.value(2).trimmed()), lines.value(3).trimmed(),
                 lines.value(4).trimmed()};
}

// A lock is this computer's only when machine id and host name both agree: computers cloned from
// one disk image share the machine id but not the host name. A lock naming no machine id (older
// files), or a system that keeps none, leaves the host name; a lock that names no host is this
// computer's.
bool onThisComputer(const Owner& o)
{
    const Platform::Computer ours = Platform::thisComputer();
    if (!o.machineId.isEmpty() && !ours.machineId.isEmpty())
        return o.machineId == ours.machineId && o.host == ours.host;
    return o.host.isEmpty() || o.host == ours.host;
}

// Whether a lock file carries a lease (its sixth line): older copies kept none.
bool carriesLease(const QByteArray& bytes)
{
    const QByteArray lease = bytes.split('\n').value(5);
    return lease.size() == LeaseDigits &&
           std::all_of(lease.begin(), lease.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum class Here { Runs, LeftBehind, Watch };

// Whether a lock of this computer belongs to a running copy (Runs), was left behind, or must be
// watched. Its native lock seen held proves a running copy. Not seen held, it proves nothing: the
// native lock is not seen across every path to the folder (a FUSE mirror of it), so a lock naming
// a process that runs under its program's name since this boot may be a running copy's, reaching
// the folder by another path, or one copied with its folder while its copy runs elsewhere: only
// its lease tells them apart (Watch). A lock without a lease cannot be watched: its native lock
// seen free, it is taken as left behind (copied with its folder), else as its process's.
Here judgeHere(const Owner& o, Platform::NativeLock native, const QByteArray& bytes)
{
    if (native == Platform::NativeLock::Held)
        return Here::Runs;
    const QByteArray boot = Platform::thisComputer().bootId;
    if (!o.bootId.isEmpty() && !boot.isEmpty() && o.bootId != boot)
        return Here::LeftBehind;
    if (!Platform::processRuns(o.pid, QString::fromUtf8(o.program)))
        return Here::LeftBehind;
    if (carriesLease(bytes))
        return Here::Watch;
    return native == Platform::NativeLock::Free ? Here::LeftBehind : Here::Runs;
}

// ---- The lock this copy holds ------------------------------------------------------------------

// The lock this copy holds, and the thread that renews its lease. Everything but `told` is
// shared with the renewal thread under `mutex`. The thread is declared last, so it is stopped and
// joined before the rest goes.
struct Holding {
    QString folder;   // canonical
    QString path;
    QByteArray identity;     // the lines naming this copy
    quint64 confirmed = 0;   // the lease count last written and synced
    quint64 attempted = 0;   // the lease count last tried (a failed write may have left it)
    bool lost = false;
    bool told = false;   // the operator was told of the loss (the program's thread only)
    quint64 generation = 0;
    std::mutex mutex;
    std::unique_ptr<Platform::HeldLockFile> file;
    std::jthread renewer;
};

// Told whenever this copy loses its lock or holds it again (setStateListener).
std::function<void()> stateListener;

// Calls the listener on the program's thread, queued: the loss is recorded under the holding's
// mutex, on the renewal's thread too, and the listener asks lost() again and reloads the log.
void notifyStateChanged()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (stateListener)
                    stateListener();
            },
            Qt::QueuedConnection);
}

std::unique_ptr<Holding>& held()
{
    static std::unique_ptr<Holding> h;
    return h;
}

quint64 nextGeneration()
{
    static quint64 g = 0;
    return ++g;
}

enum class Proof { Ours, Lost, Unknown };

// Whether the lock file at its name is still this copy's: it holds the lines naming this copy
// and the lease this copy wrote last. Called under h.mutex. Unknown (with *reason) when it cannot
// be read now: that proves nothing either way.
Proof prove(const Holding& h, QString* reason = nullptr)
{
    const Platform::LockRead r = Platform::readLockFile(h.path, MaxLockBytes);
    switch (r.found) {
    case Platform::LockRead::Found::Absent:
    case Platform::LockRead::Found::Other: return Proof::Lost;
    case Platform::LockRead::Found::Failed:
        if (reason)
            *reason = r.error;
        return Proof::Unknown;
    case Platform::LockRead::Found::Read: break;
    }
    if (r.bytes == h.identity + leaseField(h.confirmed) || r.bytes == h.identity + leaseField(h.attempted))
        return Proof::Ours;
    return Proof::Lost;
}

// What became of a lost lock, as the lock file shows it now.
struct Loss {
    enum class Kind { OtherComputer, ThisComputer, Removed, Replaced } kind = Kind::Removed;
    QString host;
};

Loss lossNow(const QString& path)
{
    const Platform::LockRead r = Platform::readLockFile(path, MaxLockBytes);
    if (r.found == Platform::LockRead::Found::Absent)
        return {Loss::Kind::Removed, {}};
    const std::optional<Owner> owner = r.found == Platform::LockRead::Found::Read ? ownerOf(r.bytes) : std::nullopt;
    if (!owner)
        return {Loss::Kind::Replaced, {}};
    if (onThisComputer(*owner))
        return {Loss::Kind::ThisComputer, {}};
    return {Loss::Kind::OtherComputer, owner->host};
}

// How the texts name the computer of another copy: by its host name, and where that is this
// computer's own name too, as another computer of that name.
QString computerName(const QString& host)
{
    if (host.isEmpty())
        return QStringLiteral("another computer");
    if (host == Platform::thisComputer().host)
        return QStringLiteral("another computer that is also named \"%1\"").arg(host);
    return QStringLiteral("the computer \"%1\"").arg(host);
}

QString lossCause(const Loss& loss)
{
    switch (loss.kind) {
    case Loss::Kind::OtherComputer:
        return QStringLiteral("a copy of this program on %1 holds it now").arg(computerName(loss.host));
    case Loss::Kind::ThisComputer: return QStringLiteral("another copy of this program on this computer holds it now");
    case Loss::Kind::Removed: return QStringLiteral("its lock file %1 was removed").arg(lockName());
    case Loss::Kind::Replaced:
        return QStringLiteral("its lock file %1 was replaced by one that names no copy of this program")
            .arg(lockName());
    }
    return {};
}

QString lossAdvice(const Loss& loss)
{
    if (loss.kind == Loss::Kind::OtherComputer || loss.kind == Loss::Kind::ThisComputer)
        return QStringLiteral("Go on with the copy that holds the lock.");
    return QStringLiteral("To go on logging, end this copy and start the program again.");
}

// The words of a refused write (inside the failed-write box).
QString refusalText(const Holding& h)
{
    const Loss loss = lossNow(h.path);
    return QStringLiteral("this copy no longer holds the lock of the log: ") + lossCause(loss) +
           QStringLiteral(". Nothing more is written to log.txt from this copy. ") + lossAdvice(loss);
}

// The box of a loss found at a renewal.
QString lostBoxText(const Holding& h)
{
    const Loss loss = lossNow(h.path);
    return QStringLiteral("This copy no longer holds the lock of the log in the folder %1: ")
               .arg(nativeFolder(h.folder)) +
           lossCause(loss) +
           QStringLiteral(".\r\n\r\nThis copy writes nothing more to log.txt, so that no copy overwrites another's "
                          "contacts; the contacts logged here before are in log.txt. ") +
           lossAdvice(loss) + QStringLiteral("\r\n\r\nEnd this copy now? (No leaves it open; it logs nothing more.)");
}

// Tells the operator that the lock is lost, exactly once whichever found the loss first (the
// renewal, through a queued call, or a write): the box names the cause and offers to end this copy.
// On the program's thread, never under h->mutex: Yes ends the program, which releases (and
// destroys) the holding first; *h is not used after the box.
void tellLoss(Holding* h)
{
    if (h->told)
        return;
    h->told = true;
    QString text;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        text = lostBoxText(*h);
    }
    if (Platform::prompts().messageBox(text, LostTitle, Platform::Buttons::YesNo, Platform::Icon::Warning) ==
        Platform::Answer::Yes)
        Platform::endProgramNormally();
}

// On the program's thread, after a renewal found the lock lost: told unless a write told it first.
void announceLoss(quint64 generation)
{
    Holding* h = held().get();
    if (h && h->generation == generation)
        tellLoss(h);
}

void renew(std::stop_token stop, Holding* h, qint64 offset, milliseconds every)
{
    std::mutex m;
    std::condition_variable_any wake;
    std::unique_lock<std::mutex> waiting(m);
    bool failing = false;
    bool unreadable = false;
    // On the dot: each renewal is due one period after the one before, whatever the last took, as
    // a copy of this computer watching the lease expects a change within one renewal and a half.
    // One fallen behind by more than a period (the process stopped) starts again from now. The first
    // comes half a period after the lock was made: a copy starting at the same moment finds the new
    // lock at once and watches it for one renewal and a half, so the renewal falls a whole period
    // before the end of its watch, not half of one.
    auto due = std::chrono::steady_clock::now() - every / 2;
    for (quint64 count = 1;; ++count) {
        due += every;
        wake.wait_until(waiting, stop, due, [] { return false; });
        if (stop.stop_requested())
            return;
        if (const auto now = std::chrono::steady_clock::now(); now - due > every)
            due = now;
        std::unique_lock<std::mutex> lock(h->mutex);
        if (h->lost)
            return;
        QString reason;
        switch (prove(*h, &reason)) {
        case Proof::Lost: {
            h->lost = true;
            const quint64 generation = h->generation;
            lock.unlock();
            qCWarning(lcCore) << "the lock" << h->path
                              << "is no longer this copy's (removed, or taken over by another copy); it is left "
                                 "alone and log.txt is written no more";
            // The operator is told by the program's thread.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [generation] { announceLoss(generation); }, Qt::QueuedConnection);
            // After the box is queued: the main window's sign shows while the box is up.
            notifyStateChanged();
            return;
        }
        case Proof::Unknown:
            // A share out of reach for a moment: looked at again at the next renewal.
            if (!unreadable)
                qCWarning(lcCore) << "the lock" << h->path << "cannot be read now:" << reason;
            unreadable = true;
            continue;
        case Proof::Ours: unreadable = false; break;
        }
        h->attempted = count;
        if (h->file->rewrite(offset, leaseField(count))) {
            h->confirmed = count;
            failing = false;
        } else {
            if (!failing)
                qCWarning(lcCore) << "the lease of the lock" << h->path << "cannot be renewed now";
            failing = true;
        }
    }
}

QString canonicalFolder(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

// The holder of a lock of another computer that the operator was asked about.
std::optional<Owner>& askedAbout()
{
    static std::optional<Owner> o;
    return o;
}

// The run ends when the program's event loop ends (its main window closed, or the loop quit any
// other way): the lock is let go then, as release() lets it go, so a close hands the log over as
// File > Exit does. Connected once for the application.
void releaseAtTheEndOfTheRun()
{
    static QPointer<QCoreApplication> connected;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || connected == app)
        return;
    connected = app;
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, &release);
}

Result hold(std::unique_ptr<Platform::HeldLockFile> file, const QByteArray& identity, const QString& folder,
            const QString& path)
{
    auto h = std::make_unique<Holding>();
    h->folder = canonicalFolder(folder);
    h->path = path;
    h->identity = identity;
    h->generation = nextGeneration();
    h->file = std::move(file);
    h->renewer = std::jthread(renew, h.get(), qint64(identity.size()), timing().renewal);
    held() = std::move(h);
    askedAbout().reset();
    // Ending at once skips the end of the event loop: it lets the lock go first.
    Platform::setAtEnd(&release);
    releaseAtTheEndOfTheRun();
    return Result::Held;
}

// ---- The guard of a removal ---------------------------------------------------------------------

// Two copies that judged one lock left behind must not both remove it: the second would remove the
// lock the first has made meanwhile. So a lock is removed only under a guard, a second short lock
// file beside it, and only while it still holds what was judged: whoever holds the guard is the
// only copy between that look at the lock and its removal. The guard is made as the lock is (whole,
// by a link that fails when the name is taken), so only one copy holds it, whatever path each
// reaches the folder by. A guard is held for a look and a removal, moments; nothing about its
// maker is trusted to tell whether it still holds it (its clock, its ids, its process: another
// computer's, or a clone's), only that it stays unchanged for GuardStale, as one left by a copy
// that crashed holding it does. Such a guard is never removed to take its place (two copies doing
// so at once could each remove the other's): the copies pass on to the guard of the next
// generation ("vqplog.lock.rmlock2", ...), which again only one holds, and its holder removes the
// ones it passed once it is done.
constexpr milliseconds GuardStale{2000};
// How long a copy waits for the guard, held by other copies in turn, before it judges the lock again.
constexpr milliseconds GuardWait{10000};
constexpr qint64 GuardPollMs = 10;
constexpr int GuardGenerations = 8;

QString guardName(const QString& path, int generation)
{
    return path + QStringLiteral(".rmlock") + (generation > 1 ? QString::number(generation) : QString());
}

class RemovalGuard {
public:
    enum class Taken { Held, Busy, Refused };

    // Takes the guard of the lock at `path`; for Refused, *reason says why no guard can be made.
    Taken take(const QString& path, const QByteArray& identity, QString* reason)
    {
        Platform::Monotonic& clock = Platform::monotonic();
        const qint64 start = clock.nowNs();
        const auto waited = [&](qint64 since) { return milliseconds((clock.nowNs() - since) / 1000000); };
        // Its own bytes, so that no two guards read alike.
        bytes_ = identity + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + '\n';
        for (int generation = 1; generation <= GuardGenerations; ++generation) {
            const QString name = guardName(path, generation);
            std::optional<QByteArray> seen;
            qint64 seenSince = 0;
            for (;;) {
                Platform::HeldLockFile::Made made;
                auto file = Platform::HeldLockFile::create(name, bytes_, &made, reason);
                if (file) {
                    file_ = std::move(file);
                    name_ = name;
                    return Taken::Held;
                }
                if (made == Platform::HeldLockFile::Made::Refused)
                    return Taken::Refused;
                const Platform::LockRead r = Platform::readLockFile(name, MaxLockBytes);
                if (r.found != Platform::LockRead::Found::Absent) {
                    // Something that is no file under the guard's name reads as its kind.
                    const QByteArray now = r.found == Platform::LockRead::Found::Read
                                               ? r.bytes
                                               : "\n" + QByteArray::number(int(r.found)) + r.error.toUtf8();
                    if (now != seen) {
                        seen = now;
                        seenSince = clock.nowNs();
                    } else if (waited(seenSince) >= GuardStale) {
                        qCWarning(lcCore) << "the guard" << name << "was left by a copy that ended holding it; passed";
                        if (r.found == Platform::LockRead::Found::Read)
                            passed_.push_back({name, now});
                        break;
                    }
                }
                if (waited(start) >= GuardWait)
                    return Taken::Busy;
                clock.sleepMs(GuardPollMs);
            }
        }
        return Taken::Busy;
    }

    // Lets the guard go (while it still holds this copy's bytes), and removes the guards left by a
    // crash that it passed (while they still hold what was seen).
    ~RemovalGuard()
    {
        if (!file_)
            return;
        const auto removeIfStill = [](const QString& name, const QByteArray& bytes) {
            const Platform::LockRead r = Platform::readLockFile(name, MaxLockBytes);
            if (r.found == Platform::LockRead::Found::Read && r.bytes == bytes && !QFile::remove(name))
                qCWarning(lcCore) << "cannot remove the guard" << name;
        };
        removeIfStill(name_, bytes_);
        file_.reset();
        for (const auto& [name, bytes] : passed_)
            removeIfStill(name, bytes);
    }

private:
    std::unique_ptr<Platform::HeldLockFile> file_;
    QString name_;
    QByteArray bytes_;
    std::vector<std::pair<QString, QByteArray>> passed_;
};

// ---- Judging a lock found in the folder ---------------------------------------------------------

enum class Removal { Removed, Changed, Refused };

// Removes the lock file judged left behind, only while it still holds `judged` and no process
// holds its native lock, under the guard that keeps two copies from doing so at once. For
// Refused, *reason says why it cannot be removed.
Removal removeIfUnchanged(const QString& path, const QByteArray& judged, const QByteArray& identity, QString* reason)
{
    RemovalGuard guard;
    switch (guard.take(path, identity, reason)) {
    case RemovalGuard::Taken::Held: break;
    case RemovalGuard::Taken::Busy: return Removal::Changed;
    case RemovalGuard::Taken::Refused: return Removal::Refused;
    }
    const Platform::LockRead now = Platform::readLockFile(path, MaxLockBytes);
    if (now.found != Platform::LockRead::Found::Read || now.bytes != judged ||
        Platform::nativeLock(path) == Platform::NativeLock::Held)
        return Removal::Changed;
    QFile file(path);
    if (file.remove())
        return Removal::Removed;
    if (!QFileInfo::exists(path))
        return Removal::Changed;
    *reason = file.errorString();
    return Removal::Refused;
}

enum class Watched { Unchanged, Changed, Gone };

// Watches a lock for `whole`: its holder renews it while it runs. `shown` makes what the watch
// window shows from the time left.
Watched watchLease(const QString& path, const QByteArray& judged, milliseconds whole,
                   const std::function<Watch(milliseconds left)>& shown, const WatchProgress& progress)
{
    Platform::Monotonic& clock = Platform::monotonic();
    // Looked at often enough for the window that shows the watch to follow it.
    const qint64 pollMs = std::clamp<qint64>(timing().renewal.count() / 4, 10, 100);
    const qint64 end = clock.nowNs() + qint64(whole.count()) * 1000000;
    const auto left = [&] { return milliseconds(std::max<qint64>(0, (end - clock.nowNs()) / 1000000)); };
    if (progress)
        progress(shown(left()));
    while (clock.nowNs() < end) {
        clock.sleepMs(std::min<qint64>(pollMs, std::max<qint64>(1, left().count())));
        const Platform::LockRead now = Platform::readLockFile(path, MaxLockBytes);
        switch (now.found) {
        case Platform::LockRead::Found::Absent: return Watched::Gone;
        case Platform::LockRead::Found::Other:
        case Platform::LockRead::Found::Failed: return Watched::Changed;
        case Platform::LockRead::Found::Read:
            if (now.bytes != judged || Platform::nativeLock(path) == Platform::NativeLock::Held)
                return Watched::Changed;
            break;
        }
        if (progress)
            progress(shown(left()));
    }
    return Watched::Unchanged;
}

Result inUse(const std::optional<Owner>& owner, Found* found)
{
    if (found)
        found->host = owner && !onThisComputer(*owner) ? owner->host : QString();
    return Result::InUse;
}

// A watched lock changed: in use by the copy it names now (the one watched, when it cannot be read).
Result inUseAfterChange(const QString& path, std::optional<Owner> owner, Found* found)
{
    const Platform::LockRead now = Platform::readLockFile(path, MaxLockBytes);
    if (now.found == Platform::LockRead::Found::Read && ownerOf(now.bytes))
        owner = ownerOf(now.bytes);
    return inUse(owner, found);
}

Result unavailable(Found* found, const QString& folder, const QString& why)
{
    qCWarning(lcCore) << "no lock can be held in" << folder << ":" << why;
    if (found)
        found->why = why;
    return Result::Unavailable;
}

// What to do when no lock file can be made, by the system's reason.
QString makeRemedy(int error)
{
    if (error == ENOSPC || error == EDQUOT || error == EFBIG)
        return QStringLiteral("Make room on the disk");
    return QStringLiteral("Make the folder writable for you, or start the program in a folder you can write to");
}

Result attempt(const QString& folder, bool operatorAgreed, Found* found, const WatchProgress& progress)
{
    if (Holding* h = held().get()) {
        std::lock_guard<std::mutex> lock(h->mutex);
        if (!h->lost)
            return Result::Held;
        const Loss loss = lossNow(h->path);
        if (found)
            found->host = loss.kind == Loss::Kind::OtherComputer ? loss.host : QString();
        return Result::InUse;
    }
    const QString path = Files::resolve(folder, lockName());
    const Platform::Computer ours = Platform::thisComputer();
    const QByteArray identity = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                Platform::programName().toUtf8() + '\n' + ours.host.toUtf8() + '\n' + ours.machineId +
                                '\n' + ours.bootId + '\n';
    std::optional<Owner> owner;
    for (int round = 0; round < Rounds; ++round) {
        const Platform::AtName at = Platform::lookAt(path);
        if (at.kind == Platform::AtName::Kind::Other)
            return unavailable(found, folder,
                               QStringLiteral("%1 there is not a lock file but %2.\r\n\r\nRemove or rename it")
                                   .arg(lockName(), at.what));
        if (at.kind == Platform::AtName::Kind::Failed)
            return unavailable(found, folder,
                               QStringLiteral("the folder cannot be looked into (%1).\r\n\r\n").arg(at.what) +
                                   makeRemedy(0));
        if (at.kind == Platform::AtName::Kind::Nothing) {
            Platform::HeldLockFile::Made made;
            QString reason;
            int error = 0;
            auto file = Platform::HeldLockFile::create(path, identity + leaseField(0), &made, &reason, &error);
            if (file)
                return hold(std::move(file), identity, folder, path);
            if (made == Platform::HeldLockFile::Made::Refused) {
                return unavailable(
                    found, folder,
                    QStringLiteral("its lock file %1 cannot be made there (%2).\r\n\r\n").arg(lockName(), reason) +
                        makeRemedy(error));
            }
            continue;   // made meanwhile by another copy: judged at the next round
        }
        const Platform::LockRead r = Platform::readLockFile(path, MaxLockBytes);
        if (r.found == Platform::LockRead::Found::Absent || r.found == Platform::LockRead::Found::Other)
            continue;   // let go or replaced meanwhile: looked at again
        if (r.found == Platform::LockRead::Found::Failed)
            return unavailable(found, folder,
                               QStringLiteral("its lock file %1 cannot be read (%2), so whether a copy of the "
                                              "program holds it cannot be told.\r\n\r\nIf no copy uses this folder "
                                              "on any computer, remove %1")
                                   .arg(lockName(), r.error));
        owner = ownerOf(r.bytes);
        const Platform::NativeLock native = Platform::nativeLock(path);
        if (native == Platform::NativeLock::Held)
            return inUse(owner, found);
        if (!owner) {
            // Naming no holder, it may be a lock that a copy is making at this moment: where the file
            // system keeps no hard links it is made under its name and shows empty (or cut short)
            // until its content arrives, late on a share. What a power loss leaves looks the same and
            // never changes: only a lock that stays so for the watch is taken over; one filled in
            // meanwhile is judged as it reads then.
            const Watched w = watchLease(
                path, r.bytes, localWatch(),
                [&](milliseconds left) {
                    return Watch{LocalWatchTitle, unnamedWatchText(folder, left), localWatch(), left};
                },
                progress);
            if (w != Watched::Unchanged)
                continue;
        } else if (!onThisComputer(*owner)) {
            if (!operatorAgreed) {
                askedAbout() = owner;
                if (found)
                    found->host = owner->host;
                return Result::OtherMachine;
            }
            // Only the holder the operator was asked about, and only when it does not renew.
            if (owner != askedAbout())
                return inUse(owner, found);
            const QString host = owner->host;
            const Watched w = watchLease(
                path, r.bytes, leaseWatch(),
                [&](milliseconds left) {
                    return Watch{OtherMachineTitle, watchText(folder, host, left), leaseWatch(), left};
                },
                progress);
            if (w == Watched::Gone)
                continue;
            if (w == Watched::Changed)
                return inUseAfterChange(path, owner, found);
        } else if (owner) {
            switch (judgeHere(*owner, native, r.bytes)) {
            case Here::Runs: return inUse(owner, found);
            case Here::LeftBehind: break;
            case Here::Watch: {
                const Watched w = watchLease(
                    path, r.bytes, localWatch(),
                    [&](milliseconds left) {
                        return Watch{LocalWatchTitle, localWatchText(folder, left), localWatch(), left};
                    },
                    progress);
                if (w == Watched::Gone)
                    continue;
                if (w == Watched::Changed)
                    return inUseAfterChange(path, owner, found);
                break;
            }
            }
        }
        // Left behind: by a copy of this computer that is gone (or a lock copied with its folder, its
        // lease still), by a power loss (no holder named, unchanged for the watch), or by another
        // computer whose lease the operator's Yes let us watch run out.
        QString reason;
        switch (removeIfUnchanged(path, r.bytes, identity, &reason)) {
        case Removal::Removed:
        case Removal::Changed: continue;
        case Removal::Refused:
            return unavailable(found, folder,
                               QStringLiteral("its lock file %1 was left there by a copy that no longer runs, but "
                                              "it cannot be removed (%2).\r\n\r\nMake the folder writable for you, "
                                              "or remove %1 by hand")
                                   .arg(lockName(), reason));
        }
    }
    // Replaced again at every look: other copies are starting in this folder now.
    return inUseAfterChange(path, owner, found);
}

}   // namespace

Result acquire(const QString& folder, Found* found, const WatchProgress& progress)
{
    return attempt(folder, false, found, progress);
}

Result takeOver(const QString& folder, Found* found, const WatchProgress& progress)
{
    return attempt(folder, true, found, progress);
}

void release()
{
    std::unique_ptr<Holding>& h = held();
    if (!h)
        return;
    h->renewer.request_stop();
    if (h->renewer.joinable())
        h->renewer.join();
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        // A lock taken from this copy, or removed and made again by another, is not this copy's to
        // remove.
        if (!h->lost && prove(*h) == Proof::Ours)
            h->file->removeName();
    }
    h.reset();
}

namespace {

// Whether the lock of `h` is lost: already known, or proved now at its name (then lost for the rest
// of the run). Unknown when it cannot be read at this moment (*reason says why). Under h.mutex.
Proof findLoss(Holding& h, QString* reason = nullptr)
{
    if (h.lost)
        return Proof::Lost;
    const Proof p = prove(h, reason);
    if (p == Proof::Lost) {
        h.lost = true;
        notifyStateChanged();
        qCWarning(lcCore) << "the lock" << h.path << "is no longer this copy's; log.txt is written no more";
    }
    return p;
}

}   // namespace

QString writeRefusal(const QString& folder)
{
    Holding* h = held().get();
    if (!h)
        return QStringLiteral("this copy holds no lock of the folder %1.").arg(nativeFolder(folder));
    QString refusal;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        // A lost lock is said at every refusal after it, whatever the folder: the operator is never
        // refused without a word.
        if (!h->lost && canonicalFolder(folder) != h->folder)
            return QStringLiteral("this copy holds the lock of the folder %1, not of %2.")
                .arg(nativeFolder(h->folder), nativeFolder(folder));
        QString reason;
        switch (findLoss(*h, &reason)) {
        case Proof::Ours: return {};
        case Proof::Unknown:
            return QStringLiteral("the lock of the log (%1) cannot be read now (%2), so this copy cannot be sure "
                                  "that it still keeps the log.")
                .arg(lockName(), reason);
        case Proof::Lost: break;
        }
        refusal = refusalText(*h);
    }
    // The cause first, with the offer to end, then (from the caller) the write's own failure.
    tellLoss(h);
    return refusal;
}

bool lost()
{
    Holding* h = held().get();
    if (!h)
        return false;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        if (findLoss(*h) != Proof::Lost)
            return false;
    }
    tellLoss(h);
    return true;
}

QString inUseText(const QString& folder, const QString& host)
{
    const QString where = host.isEmpty()
                              ? QStringLiteral("is in use by another copy of this program on this computer.")
                              : QStringLiteral("is in use by a copy of this program on %1.").arg(computerName(host));
    return QStringLiteral("The log in the folder %1 ").arg(nativeFolder(folder)) + where +
           QStringLiteral(
               "\r\n\r\nOnly one copy can keep the log of a folder, or each would overwrite the other's contacts. "
               "This copy ends now.");
}

namespace {

// Whole seconds, rounded up: "1 second" is left until the last moment.
QString seconds(milliseconds ms)
{
    const qint64 s = (ms.count() + 999) / 1000;
    return s == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(s);
}

}   // namespace

QString otherMachineText(const QString& folder, const QString& host)
{
    return QStringLiteral("The log in the folder %1 was last opened on %2 and may still be in use there.")
               .arg(nativeFolder(folder), computerName(host)) +
           QStringLiteral("\r\n\r\nIf the program no longer runs there (the folder was copied or carried here), "
                          "answer Yes to open the log on this computer; this takes %1, to be sure. If it "
                          "still runs there, answer No: two copies of one log would overwrite each other's contacts.")
               .arg(seconds(leaseWatch()));
}

namespace {

// What a watch window says: whose use of the log it makes sure of, how long the lock must stay
// unchanged, and the time left.
QString watching(const QString& folder, const QString& user, milliseconds whole, milliseconds left)
{
    return QStringLiteral("Making sure that the log in the folder %1 is no longer in use %2: its lock must stay "
                          "unchanged for %3.")
               .arg(nativeFolder(folder), user, seconds(whole)) +
           QStringLiteral("\r\n\r\n%1 left.").arg(seconds(left));
}

}   // namespace

QString watchText(const QString& folder, const QString& host, milliseconds left)
{
    return watching(folder, QStringLiteral("on ") + computerName(host), leaseWatch(), left);
}

QString localWatchText(const QString& folder, milliseconds left)
{
    return watching(folder, QStringLiteral("by another copy of this program on this computer"), localWatch(), left);
}

QString unnamedWatchText(const QString& folder, milliseconds left)
{
    return watching(folder, QStringLiteral("by another copy of this program (its lock names no copy yet)"),
                    localWatch(), left);
}

QString unavailableText(const QString& folder, const QString& why)
{
    return QStringLiteral("The log in the folder %1 cannot be locked for this copy: ").arg(nativeFolder(folder)) + why +
           QStringLiteral(", then start the program again.\r\n\r\nWithout its lock a second copy of the program "
                          "could open the same log and overwrite this copy's contacts, so this copy ends now.");
}

void setStateListener(std::function<void()> f) { stateListener = std::move(f); }

milliseconds leaseRenewal() { return timing().renewal; }

milliseconds leaseWatch() { return timing().watch; }

milliseconds localWatch() { return timing().renewal * 3 / 2; }

void setLeaseTiming(milliseconds renewal, milliseconds watch)
{
    timing().renewal = renewal.count() > 0 ? renewal : RenewalDefault;
    timing().watch = watch.count() > 0 ? watch : WatchDefault;
}

}   // namespace ProgramLock
