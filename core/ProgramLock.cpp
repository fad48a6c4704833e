#include "core/ProgramLock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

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
#include "core/Globals.h"
#include "core/LockWatchWindow.h"
#include "core/LockedOut.h"
#include "core/Module2Log.h"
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

enum class Verdict {
    Runs,         // a running copy holds it: in use
    LeftBehind,   // no copy runs that could hold it: taken over without a word
    Unnamed,      // it names no holder: watched, taken over when it stays so
    Ask,          // its copy may still run: taken over only after the operator's Yes and a long watch
};

// Whether the lines of a lock name this very process (its own lock, or a copy of it put back).
bool namesThisProcess(const QByteArray& bytes, const QByteArray& identity)
{
    return !identity.isEmpty() && bytes.startsWith(identity);
}

// How a lock found in the folder is judged. Its native lock seen held proves a running copy. Not
// seen held, it proves nothing: the native lock is not seen across every path to the folder (a
// FUSE mirror, a share that carries none). A lock whose copy may still run is never taken over
// without the operator's Yes and a watch of its lease longer than two renewals (*asked says which
// question): a lock of another computer; one naming this computer's host name and machine id but
// another boot, which may be this computer before its last start or a clone of its disk image
// still running; one whose process runs on this boot under the program's name (a copy stopped or
// busy for a moment, reaching the folder by another path, or a lock copied with its folder while
// its copy runs elsewhere), asked about only when its lease stays unchanged for localWatch(). A
// lock naming a process of this boot that no longer runs under its program's name was left behind,
// as is one naming this very process while it holds no lock (a copy of its own lock put back after
// it lost it). A lock without a lease cannot be watched: its native lock seen free, it is taken as
// left behind, else as its process's.
Verdict judge(const std::optional<Owner>& o, Platform::NativeLock native, const QByteArray& bytes,
              const QByteArray& identity, Asked* asked)
{
    if (native == Platform::NativeLock::Held)
        return Verdict::Runs;
    if (!o)
        return Verdict::Unnamed;
    if (!onThisComputer(*o)) {
        *asked = Asked::OtherComputer;
        return Verdict::Ask;
    }
    const QByteArray boot = Platform::thisComputer().bootId;
    if (!o->bootId.isEmpty() && !boot.isEmpty() && o->bootId != boot) {
        *asked = Asked::OtherBoot;
        return Verdict::Ask;
    }
    if (namesThisProcess(bytes, identity) || !Platform::processRuns(o->pid, QString::fromUtf8(o->program)))
        return Verdict::LeftBehind;
    if (carriesLease(bytes)) {
        *asked = Asked::Stopped;
        return Verdict::Ask;
    }
    return native == Platform::NativeLock::Free ? Verdict::LeftBehind : Verdict::Runs;
}

// Whether a lock names a computer other than this one, as the texts say it: another computer's, or
// one bearing this computer's host name and machine id but another boot of it (while this copy
// runs, that is another computer: a clone).
bool namesAnotherComputer(const Owner& o)
{
    if (!onThisComputer(o))
        return true;
    const QByteArray boot = Platform::thisComputer().bootId;
    return !o.bootId.isEmpty() && !boot.isEmpty() && o.bootId != boot;
}

// ---- The lock this copy holds ------------------------------------------------------------------

// The lock this copy holds, and the thread that renews its lease. Everything but `told` is
// shared with the renewal thread under `mutex`. The thread is declared last, so it is stopped and
// joined before the rest goes.
struct Holding {
    QString folder;    // canonical
    QString written;   // as the start named it (absolute)
    QString path;
    QByteArray identity;         // the lines naming this copy
    quint64 confirmed = 0;       // the lease count last written and seen at the lock's name
    quint64 attempted = 0;       // the lease count last tried (a failed write may have left it)
    Platform::FolderLook seen;   // the folder as it stood when the lock was last proved this copy's
    bool lost = false;
    bool doubted = false;       // a proof found the folder out of reach since the last proof of the lock
    bool told = false;          // the operator was told of the loss (the program's thread only)
    bool offerQueued = false;   // the offer to take the log back waits for the program's thread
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
                // The settings held back while the lock could not be proved are written first.
                LockedOut::writeHeldBack();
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

// Why the folder of `h` cannot be reached now, or empty when it can: it cannot be looked into (gone,
// renamed away, a share reconnecting, a mirror whose server is gone), or another folder stands in
// its place, empty (a mount point whose stick or share is not mounted yet). Such a folder proves
// nothing about the lock: it may come back as it was.
QString outOfReach(const Holding& h)
{
    const Platform::FolderLook now = Platform::lookAtFolder(h.folder);
    if (!now.reached)
        return QStringLiteral("the folder %1 cannot be reached (%2)").arg(nativeFolder(h.folder), now.error);
    if (!now.sameFolder(h.seen) && now.empty)
        return QStringLiteral("the folder %1 cannot be reached (an empty folder stands in its place: its drive or "
                              "share is not there)")
            .arg(nativeFolder(h.folder));
    return {};
}

enum class Proof { Ours, Lost, Unknown };

// Whether the lock file at its name is still this copy's: it holds the lines naming this copy
// and the lease this copy wrote last. Called under h.mutex. Unknown (with *reason) when it cannot
// be told now, the folder out of reach or the file unreadable: that proves nothing either way, and
// once the folder is back a lock that still holds this copy's lines and lease is this copy's.
Proof prove(Holding& h, QString* reason = nullptr)
{
    // The folder as it is looked at before the lock is read: a folder unmounted between the read
    // and a look after it (an empty mount point then) must never become the folder this copy's
    // lock was seen in, or it could no longer be told from the folder with its lock removed.
    const Platform::FolderLook before = Platform::lookAtFolder(h.folder);
    const Platform::LockRead r = Platform::readLockFile(h.path, MaxLockBytes);
    switch (r.kind) {
    case Platform::LockRead::Kind::Absent:
        if (const QString why = outOfReach(h); !why.isEmpty()) {
            if (reason)
                *reason = why;
            h.doubted = true;
            return Proof::Unknown;
        }
        return Proof::Lost;
    case Platform::LockRead::Kind::Other: return Proof::Lost;
    case Platform::LockRead::Kind::Failed:
        if (reason) {
            *reason = outOfReach(h);
            if (reason->isEmpty())
                *reason = QStringLiteral("its lock file %1 cannot be read (%2)").arg(lockName(), r.error);
        }
        h.doubted = true;
        return Proof::Unknown;
    case Platform::LockRead::Kind::Read: break;
    }
    if (r.bytes == h.identity + leaseField(h.confirmed) || r.bytes == h.identity + leaseField(h.attempted)) {
        // The lock was read in the folder looked at before and after the read alike: that folder
        // (a mirror or stick mounted again is another device) is the one to know it by from now on.
        if (const Platform::FolderLook after = Platform::lookAtFolder(h.folder);
            before.reached && after.reached && after.sameFolder(before))
            h.seen = after;
        // Back after the folder was out of reach: the listener is told (queued), and the writes
        // held back meanwhile are made.
        if (std::exchange(h.doubted, false))
            notifyStateChanged();
        return Proof::Ours;
    }
    return Proof::Lost;
}

// What became of a lost lock, as the lock file shows it now.
struct Loss {
    enum class Kind {
        Removed,         // no lock: removed (the folder reached)
        OwnOlder,        // this copy's lines, not its last lease: an older copy of its lock put back
        Ended,           // a copy of this computer that no longer runs
        HeldHere,        // another copy of this computer, its native lock seen held
        RunsHere,        // another copy of this computer whose process runs (its native lock not seen)
        OtherComputer,   // a copy of another computer (or of a clone of this one)
        HeldThere,       // the same, its native lock seen held through the share
        NoHolder,        // a file that names no copy
        NoLockFile,      // something that is no file, or a file that cannot be read now
    } kind = Kind::Removed;
    QString host;
    qint64 pid = 0;
    QString what;   // NoLockFile: what stands there, or why it cannot be read
    // OtherComputer, HeldThere: the lock bears this computer's host name and machine id, but names
    // another start of its system (this computer before it was last started, or a clone of its disk).
    bool otherBoot = false;
    // Whether no running copy holds the log: this copy may take it back.
    bool takeable() const
    {
        return kind == Kind::Removed || kind == Kind::OwnOlder || kind == Kind::Ended || kind == Kind::NoHolder;
    }
};

Loss lossNow(const Holding& h)
{
    const Platform::LockRead r = Platform::readLockFile(h.path, MaxLockBytes);
    if (r.kind == Platform::LockRead::Kind::Absent)
        return {Loss::Kind::Removed, {}, 0, {}};
    if (r.kind != Platform::LockRead::Kind::Read)
        return {Loss::Kind::NoLockFile, {}, 0, r.error};
    const std::optional<Owner> owner = ownerOf(r.bytes);
    if (!owner)
        return {Loss::Kind::NoHolder, {}, 0, {}};
    const bool native = Platform::nativeLock(h.path) == Platform::NativeLock::Held;
    if (namesAnotherComputer(*owner))
        return {native ? Loss::Kind::HeldThere : Loss::Kind::OtherComputer, owner->host, owner->pid, {},
                onThisComputer(*owner)};
    if (namesThisProcess(r.bytes, h.identity))
        return {Loss::Kind::OwnOlder, {}, owner->pid, {}};
    if (native)
        return {Loss::Kind::HeldHere, {}, owner->pid, {}};
    if (!Platform::processRuns(owner->pid, QString::fromUtf8(owner->program)))
        return {Loss::Kind::Ended, {}, owner->pid, {}};
    return {Loss::Kind::RunsHere, {}, owner->pid, {}};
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

// What the lock file shows now, in words that claim no more than it proves.
QString lossCause(const Loss& loss)
{
    const QString file = lockName();
    switch (loss.kind) {
    case Loss::Kind::Removed: return QStringLiteral("its lock file %1 was removed").arg(file);
    case Loss::Kind::OwnOlder:
        return QStringLiteral("its lock file %1 was replaced by an older copy of this copy's own lock (it names "
                              "this copy, but not the lease this copy wrote last), so another copy may have kept "
                              "the log meanwhile")
            .arg(file);
    case Loss::Kind::Ended:
        return QStringLiteral("its lock file %1 now names a copy of this program on this computer that has ended "
                              "(process %2)")
            .arg(file)
            .arg(loss.pid);
    case Loss::Kind::HeldHere:
        return QStringLiteral("another copy of this program on this computer holds it now (process %1)").arg(loss.pid);
    case Loss::Kind::RunsHere:
        return QStringLiteral("its lock file %1 now names another copy of this program that runs on this computer "
                              "(process %2)")
            .arg(file)
            .arg(loss.pid);
    case Loss::Kind::HeldThere:
        // Held now while this copy runs: not this computer, but one cloned from its disk.
        if (loss.otherBoot)
            return QStringLiteral("a copy of this program on a computer cloned from this one's disk (named \"%1\", "
                                  "with this computer's machine id) holds it now")
                .arg(loss.host);
        return QStringLiteral("a copy of this program on %1 holds it now").arg(computerName(loss.host));
    case Loss::Kind::OtherComputer:
        // This computer's names in another start of its system: this computer before it was last
        // started (an older lock put back), or a computer cloned from its disk. Which one, the lock
        // cannot tell.
        if (loss.otherBoot)
            return QStringLiteral("its lock file %1 now names a copy of this program on a computer named \"%2\" with "
                                  "this computer's machine id, in another start of its system: this computer before "
                                  "it was last started, or a computer cloned from its disk")
                .arg(file, loss.host);
        return QStringLiteral("its lock file %1 now names a copy of this program on %2")
            .arg(file, computerName(loss.host));
    case Loss::Kind::NoHolder:
        return QStringLiteral("its lock file %1 was replaced by one that names no copy of this program").arg(file);
    case Loss::Kind::NoLockFile:
        return QStringLiteral("its lock file %1 was replaced by something this copy cannot read as a lock (%2)")
            .arg(file, loss.what);
    }
    return {};
}

QString lossAdvice(const Loss& loss)
{
    if (loss.takeable())
        return QStringLiteral("No running copy of the program holds the log now: this copy can take it back (log.txt "
                              "is read again first, so nothing logged meanwhile is lost).");
    if (loss.kind == Loss::Kind::HeldHere || loss.kind == Loss::Kind::HeldThere)
        return QStringLiteral("Go on with the copy that holds the lock.");
    return QStringLiteral("If that copy keeps the log, go on with it; if it does not, end this copy and start the "
                          "program again, which asks about that lock.");
}

// The words of a refused write (inside the failed-write box).
QString refusalText(const Loss& loss)
{
    return QStringLiteral("this copy no longer holds the lock of the log: ") + lossCause(loss) +
           QStringLiteral(". Nothing more is written to log.txt from this copy. ") + lossAdvice(loss);
}

// The "Log Lock Lost" box. It comes up unasked, maybe while the operator types a contact: its
// default (Enter, Esc) keeps this copy open and what is typed in it; taking the log back or ending
// this copy is the other, deliberate answer.
QString lostBoxText(const QString& folder, const Loss& loss)
{
    return QStringLiteral("This copy no longer holds the lock of the log in the folder %1: ")
               .arg(nativeFolder(folder)) +
           lossCause(loss) +
           QStringLiteral(".\r\n\r\nThis copy writes nothing more to log.txt, so that no copy overwrites another's "
                          "contacts; the contacts logged here before are in log.txt. ") +
           lossAdvice(loss) +
           (loss.takeable()
                ? QStringLiteral("\r\n\r\nTake the log back now? (No leaves this copy open, logging nothing; "
                                 "File > Exit ends it.)")
                : QStringLiteral("\r\n\r\nEnd this copy now? (No leaves it open, logging nothing.)"));
}

void takeBackAsked(Holding* h);
void offerWhenAnswered(quint64 generation);
// How often an offer waiting for a box to be answered looks again.
constexpr std::chrono::milliseconds OfferRetry{100};

// Asks about a lost lock: the box names what the lock shows now, and offers to take the log back
// where no running copy holds it, else to end this copy. On the program's thread, never under
// h->mutex: either answer may destroy the holding (ending releases it; a take-back replaces it);
// *h is not used after the box.
void askAboutLoss(Holding* h)
{
    h->told = true;
    Loss loss;
    QString folder;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        loss = lossNow(*h);
        folder = h->folder;
    }
    // Yes is never the default: Enter and Esc keep the copy and what is typed.
    if (Platform::prompts().messageBox(lostBoxText(folder, loss), LostTitle, Platform::Buttons::YesNoDefaultNo,
                                       Platform::Icon::Warning) != Platform::Answer::Yes)
        return;
    if (loss.takeable())
        takeBackAsked(h);
    else
        Platform::endProgramNormally();
}

// Offers to take the log back once the program's thread is done with what it does now: never in
// the middle of a write or of the handler that made it, whose memory a reading of log.txt would
// change under it. Once at a time.
void offerLater(Holding* h)
{
    h->told = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (h->offerQueued || !app)
        return;
    h->offerQueued = true;
    offerWhenAnswered(h->generation);
}

// The offer to take the log back, made once the box of the refusal that queued it (File > New
// refused, a failed write of log.txt) has been answered: that box runs an event loop of its own,
// and an offer shown over it would be answered first, leaving the refusal under it saying the log
// "can be taken back" after it was. The operator reads the refusal, then is asked; the offer's own
// text is made when it is shown, from what the lock shows then.
void offerWhenAnswered(quint64 generation)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [generation] {
            Holding* now = held().get();
            if (!now || now->generation != generation)
                return;
            if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget()) {
                QTimer::singleShot(OfferRetry, QCoreApplication::instance(),
                                   [generation] { offerWhenAnswered(generation); });
                return;
            }
            now->offerQueued = false;
            bool stillLost = false;
            {
                std::lock_guard<std::mutex> lock(now->mutex);
                stillLost = now->lost;
            }
            if (stillLost)
                askAboutLoss(now);
        },
        Qt::QueuedConnection);
}

// Tells the operator of a loss that a write or lost() found: once, in the box; where no running
// copy holds the log, at every refusal, as the offer to take it back made after the refused write.
// The box ending this copy is shown at once, before the write's own failure.
void tellLoss(Holding* h, bool takeable)
{
    if (takeable)
        offerLater(h);
    else if (!h->told)
        askAboutLoss(h);
}

// On the program's thread, after a renewal found the lock lost: told unless a write told it first.
void announceLoss(quint64 generation)
{
    Holding* h = held().get();
    if (h && h->generation == generation) {
        notifyStateChanged();
        if (!h->told)
            askAboutLoss(h);
    }
}

// One renewal of the lease, the lock proved this copy's: written through the file this copy holds
// and seen at the lock's name. A write that does not arrive there (the opening no longer leads to
// the name after the folder was out of reach: a stick or a mirror mounted again) is done again
// through the file opened anew at its name. Under h.mutex.
void renewOnce(Holding& h, qint64 offset, quint64 count, bool* failing)
{
    const QByteArray field = leaseField(count);
    const auto arrived = [&] {
        const Platform::LockRead r = Platform::readLockFile(h.path, MaxLockBytes);
        return r.kind == Platform::LockRead::Kind::Read && r.bytes == h.identity + field;
    };
    const quint64 before = h.attempted;
    h.attempted = count;
    bool done = h.file->rewrite(offset, field) && arrived();
    if (!done) {
        // The name held what this copy wrote last when proved just before, or holds this very write;
        // a lock put in its place since then is neither, and is left alone for the next proof.
        QString reason;
        if (h.file->reopen({h.identity + leaseField(h.confirmed), h.identity + leaseField(before), h.identity + field},
                           &reason))
            done = h.file->rewrite(offset, field) && arrived();
        else
            qCWarning(lcCore) << "the lock" << h.path << "cannot be opened again:" << reason;
    }
    if (done) {
        h.confirmed = count;
        *failing = false;
        return;
    }
    if (!*failing)
        qCWarning(lcCore) << "the lease of the lock" << h.path << "cannot be renewed now";
    *failing = true;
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
    // lock at once and watches it for localWatch(), so the renewal falls well before its end.
    auto due = std::chrono::steady_clock::now() - every / 2;
    for (quint64 count = 1;; ++count) {
        due += every;
        wake.wait_until(waiting, stop, due, [] { return false; });
        if (stop.stop_requested())
            return;
        if (const auto now = std::chrono::steady_clock::now(); now - due > every)
            due = now;
        std::unique_lock<std::mutex> lock(h->mutex);
        if (h->lost) {
            qCWarning(lcCore) << "the lease of the lock" << h->path << "is renewed no more: the lock is lost";
            return;
        }
        QString reason;
        switch (prove(*h, &reason)) {
        case Proof::Lost: {
            h->lost = true;
            const quint64 generation = h->generation;
            lock.unlock();
            // The operator is told by the program's thread: asked for before the warning is
            // written, so whoever reads the warning finds the telling already on its way.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [generation] { announceLoss(generation); }, Qt::QueuedConnection);
            qCWarning(lcCore) << "the lock" << h->path
                              << "is no longer this copy's (removed, or taken over by another copy); it is left "
                                 "alone and log.txt is written no more";
            return;
        }
        case Proof::Unknown:
            // The folder out of reach for a moment (a share reconnecting, a stick mounted again):
            // looked at again at the next renewal; nothing is lost by it.
            if (!unreadable)
                qCWarning(lcCore) << "the lock" << h->path << "cannot be proved now:" << reason;
            unreadable = true;
            continue;
        case Proof::Ours:
            if (unreadable)
                qCWarning(lcCore) << "the lock" << h->path << "can be read again and is still this copy's";
            unreadable = false;
            break;
        }
        renewOnce(*h, offset, count, &failing);
    }
}

QString canonicalFolder(const QString& folder) { return QFileInfo(folder).canonicalFilePath(); }

// Whether `folder` is the folder of the lock `h`: by its canonical path, and while it cannot be
// reached (no canonical path then) by its path as written.
bool sameFolder(const QString& folder, const Holding& h)
{
    const QString canonical = canonicalFolder(folder);
    if (!canonical.isEmpty())
        return canonical == h.folder;
    const QString written = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return written == h.folder || written == h.written;
}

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
    h->written = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    h->path = path;
    h->identity = identity;
    h->seen = Platform::lookAtFolder(h->folder);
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
// Judged on a loaded machine too: a holder descheduled for seconds between its look and its removal
// must not be passed.
constexpr milliseconds GuardStale{10000};
// How long a copy waits for the guard, held by other copies in turn, before it judges the lock again.
constexpr milliseconds GuardWait{25000};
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
                if (r.kind != Platform::LockRead::Kind::Absent) {
                    // Something that is no file under the guard's name reads as its kind.
                    const QByteArray now = r.kind == Platform::LockRead::Kind::Read
                                               ? r.bytes
                                               : "\n" + QByteArray::number(int(r.kind)) + r.error.toUtf8();
                    if (now != seen) {
                        seen = now;
                        seenSince = clock.nowNs();
                    } else if (waited(seenSince) >= GuardStale) {
                        qCWarning(lcCore) << "the guard" << name << "was left by a copy that ended holding it; passed";
                        if (r.kind == Platform::LockRead::Kind::Read)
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
            if (r.kind == Platform::LockRead::Kind::Read && r.bytes == bytes && !QFile::remove(name))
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
    if (now.kind != Platform::LockRead::Kind::Read || now.bytes != judged ||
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
        switch (now.kind) {
        case Platform::LockRead::Kind::Absent: return Watched::Gone;
        case Platform::LockRead::Kind::Other:
        case Platform::LockRead::Kind::Failed: return Watched::Changed;
        case Platform::LockRead::Kind::Read:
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
        found->host = owner && namesAnotherComputer(*owner) ? owner->host : QString();
    return Result::InUse;
}

// A watched lock changed: in use by the copy it names now (the one watched, when it cannot be read).
Result inUseAfterChange(const QString& path, std::optional<Owner> owner, Found* found)
{
    const Platform::LockRead now = Platform::readLockFile(path, MaxLockBytes);
    if (now.kind == Platform::LockRead::Kind::Read && ownerOf(now.bytes))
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

// The lines naming this copy in its lock file.
QByteArray thisIdentity()
{
    const Platform::Computer ours = Platform::thisComputer();
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + Platform::programName().toUtf8() + '\n' +
           ours.host.toUtf8() + '\n' + ours.machineId + '\n' + ours.bootId + '\n';
}

// Makes the lock where none stands: Held, or Unavailable (why in found->why); none when another
// copy made it meanwhile.
std::optional<Result> makeLock(const QString& folder, const QString& path, const QByteArray& identity, Found* found)
{
    Platform::HeldLockFile::Made made;
    QString reason;
    int error = 0;
    auto file = Platform::HeldLockFile::create(path, identity + leaseField(0), &made, &reason, &error);
    if (file)
        return hold(std::move(file), identity, folder, path);
    if (made == Platform::HeldLockFile::Made::Refused)
        return unavailable(
            found, folder,
            QStringLiteral("its lock file %1 cannot be made there (%2).\r\n\r\n").arg(lockName(), reason) +
                makeRemedy(error));
    return std::nullopt;
}

// What a watch of a lock whose copy may still run says, by the question asked about it.
QString askedWatchText(const QString& folder, Asked asked, const QString& host, milliseconds whole, milliseconds left);

// Makes the lock of `folder`, judging what stands at its name (see the header). The operator
// agreed to take over the lock of the copy asked about (askedAbout) when `operatorAgreed`.
Result attempt(const QString& folder, bool operatorAgreed, Found* found, const WatchProgress& progress)
{
    const QString path = Files::resolve(folder, lockName());
    const QByteArray identity = thisIdentity();
    // Every watch: the lock read as `judged` watched for `whole`, the window titled as a watch.
    const auto watch = [&](const QByteArray& judged, milliseconds whole,
                           const std::function<QString(milliseconds whole, milliseconds left)>& text) {
        return watchLease(
            path, judged, whole,
            [&](milliseconds left) {
                return Watch{WatchTitle, text(whole, left), whole, left};
            },
            progress);
    };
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
            if (const std::optional<Result> made = makeLock(folder, path, identity, found))
                return *made;
            continue;   // made meanwhile by another copy: judged at the next round
        }
        const Platform::LockRead r = Platform::readLockFile(path, MaxLockBytes);
        if (r.kind == Platform::LockRead::Kind::Absent || r.kind == Platform::LockRead::Kind::Other)
            continue;   // let go or replaced meanwhile: looked at again
        if (r.kind == Platform::LockRead::Kind::Failed)
            return unavailable(found, folder,
                               QStringLiteral("its lock file %1 cannot be read (%2), so whether a copy of the "
                                              "program holds it cannot be told.\r\n\r\nIf no copy uses this folder "
                                              "on any computer, remove %1")
                                   .arg(lockName(), r.error));
        owner = ownerOf(r.bytes);
        Asked asked = Asked::OtherComputer;
        Watched w = Watched::Unchanged;
        switch (judge(owner, Platform::nativeLock(path), r.bytes, identity, &asked)) {
        case Verdict::Runs: return inUse(owner, found);
        case Verdict::LeftBehind: break;
        case Verdict::Unnamed:
            // Naming no holder, it may be a lock that a copy is making at this moment: where the file
            // system keeps no hard links it is made under its name and shows empty (or cut short)
            // until its content arrives, late on a share. What a power loss leaves looks the same and
            // never changes: only a lock that stays so for the watch is taken over; one filled in
            // meanwhile is judged as it reads then.
            w = watch(r.bytes, localWatch(),
                      [&](milliseconds, milliseconds left) { return unnamedWatchText(folder, left); });
            if (w != Watched::Unchanged)
                continue;
            break;
        case Verdict::Ask: {
            const QString host = owner->host;
            const auto text = [&](milliseconds whole, milliseconds left) {
                return askedWatchText(folder, asked, host, whole, left);
            };
            if (!operatorAgreed) {
                // A copy of this computer that still runs shows it by renewing its lease: then the
                // log is in use, said with no question. Only one that does not is asked about.
                if (asked == Asked::Stopped) {
                    w = watch(r.bytes, localWatch(), text);
                    if (w == Watched::Gone)
                        continue;
                    if (w == Watched::Changed)
                        return inUseAfterChange(path, owner, found);
                }
                askedAbout() = owner;
                if (found) {
                    found->host = host;
                    found->asked = asked;
                    found->pid = owner->pid;
                }
                return Result::OtherMachine;
            }
            // Only the holder the operator was asked about, and only when it does not renew.
            if (owner != askedAbout())
                return inUse(owner, found);
            w = watch(r.bytes, leaseWatch(), text);
            if (w == Watched::Gone)
                continue;
            if (w == Watched::Changed)
                return inUseAfterChange(path, owner, found);
            break;
        }
        }
        // Left behind: by a copy that is gone (or a lock copied with its folder, its lease still), by
        // a power loss (no holder named, unchanged for the watch), or by a copy whose lease the
        // operator's Yes let us watch run out.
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

// The lock this copy holds, when it does: Held; when it held one and lost it, InUse as the lock
// shows it now. Empty when it holds none.
std::optional<Result> alreadyHeld(Found* found)
{
    Holding* h = held().get();
    if (!h)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(h->mutex);
    if (!h->lost)
        return Result::Held;
    const Loss loss = lossNow(*h);
    if (found)
        found->host =
            loss.kind == Loss::Kind::OtherComputer || loss.kind == Loss::Kind::HeldThere ? loss.host : QString();
    return Result::InUse;
}

// Takes back the lock this copy lost, where no running copy holds it: the lock is made as at the
// start (judged as a start judges it, so of copies doing so at once one passes), then log.txt is
// read again into memory, as what another copy may have logged meanwhile is the log now. Result as
// acquire()'s; the copy stays without the lock unless Held.
Result takeBackLock(Found* found, const WatchProgress& progress)
{
    Holding* h = held().get();
    if (!h)
        return Result::Unavailable;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        if (!h->lost)
            return Result::Held;
    }
    // The old lock is let go (its file closed, its name left alone) before the new one is made.
    h->renewer.request_stop();
    if (h->renewer.joinable())
        h->renewer.join();
    const QString folder = h->folder;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        h->file.reset();
    }
    std::unique_ptr<Holding> old = std::move(held());
    const Result r = attempt(folder, false, found, progress);
    if (r != Result::Held) {
        held() = std::move(old);   // still without its lock, as it was
        return r;
    }
    qCWarning(lcCore) << "the lock of" << folder << "was taken back; log.txt is read again";
    if (QFileInfo(G.ProgramFolder).canonicalFilePath() == folder)
        Module2::LoadLog();
    notifyStateChanged();
    return r;
}

// After the operator's Yes to take the lost lock back: taken back, or told why not.
void takeBackAsked(Holding* h)
{
    std::unique_ptr<LockWatchWindow> window;
    Found found;
    const QString folder = h->folder;
    const Result r = takeBackLock(&found, LockWatchWindow::progressInto(window));
    window.reset();
    if (r == Result::Held)
        return;
    QString why;
    switch (r) {
    case Result::InUse: why = inUseText(folder, found.host).section(QStringLiteral("\r\n\r\n"), 0, 0); break;
    case Result::OtherMachine: why = questionText(folder, found).section(QStringLiteral("\r\n\r\n"), 0, 0); break;
    case Result::Unavailable: why = unavailableText(folder, found.why).section(QStringLiteral("\r\n\r\n"), 0, 0); break;
    case Result::Held: break;
    }
    Platform::prompts().messageBox(QStringLiteral("The log was not taken back: ") + why +
                                       QStringLiteral("\r\n\r\nThis copy stays open, logging nothing."),
                                   LostTitle, Platform::Buttons::Ok, Platform::Icon::Warning);
}

}   // namespace

Result acquire(const QString& folder, Found* found, const WatchProgress& progress)
{
    if (const std::optional<Result> r = alreadyHeld(found))
        return *r;
    return attempt(folder, false, found, progress);
}

Result takeOver(const QString& folder, Found* found, const WatchProgress& progress)
{
    if (const std::optional<Result> r = alreadyHeld(found))
        return *r;
    return attempt(folder, true, found, progress);
}

Result takeBack(Found* found, const WatchProgress& progress) { return takeBackLock(found, progress); }

void release()
{
    std::unique_ptr<Holding>& h = held();
    if (!h)
        return;
    // Settings held back while the folder was away are written while the lock is still this copy's;
    // what cannot be written then is not written without the lock (and a lock lost is not told now:
    // the run ends).
    bool ours = false;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        ours = !h->lost && prove(*h) == Proof::Ours;
    }
    if (ours)
        LockedOut::writeHeldBack();
    h->renewer.request_stop();
    if (h->renewer.joinable())
        h->renewer.join();
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        // A lock taken from this copy, or removed and made again by another, is not this copy's to
        // remove.
        if (!h->lost && h->file && prove(*h) == Proof::Ours)
            h->file->removeName();
    }
    h.reset();
    LockedOut::forgetHeldBack();
}

namespace {

// Whether the lock of `h` is lost: already known, or proved now at its name (then lost for the rest
// of the run, unless taken back). Unknown when it cannot be told at this moment (*reason says why).
// Under h.mutex.
Proof findLoss(Holding& h, QString* reason = nullptr)
{
    if (h.lost)
        return Proof::Lost;
    const Proof p = prove(h, reason);
    if (p == Proof::Lost) {
        h.lost = true;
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
    bool takeable = false;
    bool foundNow = false;
    QString refusal;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        // A lost lock is said at every refusal after it, whatever the folder: the operator is never
        // refused without a word.
        if (!h->lost && !sameFolder(folder, *h))
            return QStringLiteral("this copy holds the lock of the folder %1, not of %2.")
                .arg(nativeFolder(h->folder), nativeFolder(folder));
        const bool wasLost = h->lost;
        QString reason;
        switch (findLoss(*h, &reason)) {
        case Proof::Ours: return {};
        case Proof::Unknown:
            // Out of reach proves nothing: nothing is written now, and nothing is lost either.
            return reason + QStringLiteral(" now, so this copy cannot make sure that it still keeps the log. "
                                           "Nothing is written until it can; try again once the folder is back.");
        case Proof::Lost: break;
        }
        foundNow = !wasLost;
        const Loss loss = lossNow(*h);
        takeable = loss.takeable();
        refusal = refusalText(loss);
    }
    if (foundNow)
        notifyStateChanged();
    // The cause first, with its offer to end this copy (Yes ends it, releasing the holding: *h is
    // not used after), then (from the caller) the write's own failure; where no running copy holds
    // the log, the offer to take it back comes after the refused write, as the refusal says.
    tellLoss(h, takeable);
    return refusal;
}

namespace {

// The proof of this copy's lock at its name now: Ours also when it holds none (tests, tools). A loss
// found now is told as every finder tells it.
Proof proveHeld()
{
    Holding* h = held().get();
    if (!h)
        return Proof::Ours;
    bool foundNow = false;
    bool takeable = false;
    {
        std::lock_guard<std::mutex> lock(h->mutex);
        const bool wasLost = h->lost;
        const Proof p = findLoss(*h);
        if (p != Proof::Lost)
            return p;
        foundNow = !wasLost;
        takeable = lossNow(*h).takeable();
    }
    if (foundNow)
        notifyStateChanged();
    if (foundNow || !h->told)
        tellLoss(h, takeable);
    return Proof::Lost;
}

}   // namespace

bool lost() { return proveHeld() == Proof::Lost; }

bool folderWritable() { return proveHeld() == Proof::Ours; }

bool folderReached()
{
    Holding* h = held().get();
    if (!h)
        return true;
    std::lock_guard<std::mutex> lock(h->mutex);
    return outOfReach(*h).isEmpty();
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

QString askedWatchText(const QString& folder, Asked asked, const QString& host, milliseconds whole, milliseconds left)
{
    switch (asked) {
    case Asked::OtherComputer: return watching(folder, QStringLiteral("on ") + computerName(host), whole, left);
    case Asked::OtherBoot:
        return watching(folder, QStringLiteral("on a computer named \"%1\" with this computer's machine id").arg(host),
                        whole, left);
    case Asked::Stopped:
        return watching(folder, QStringLiteral("by another copy of this program on this computer"), whole, left);
    }
    return {};
}

}   // namespace

QString questionText(const QString& folder, const Found& found)
{
    const QString folderName = nativeFolder(folder);
    const QString sure = seconds(leaseWatch());
    const QString overwrite = QStringLiteral("answer No: two copies of one log would overwrite each other's contacts.");
    switch (found.asked) {
    case Asked::OtherComputer: return otherMachineText(folder, found.host);
    case Asked::OtherBoot:
        return QStringLiteral("The log in the folder %1 was last opened by a copy of this program on a computer named "
                              "\"%2\" with this computer's machine id, but in another start of its system: this "
                              "computer before it was last started, or a computer cloned from its disk, where it "
                              "may still be in use.")
                   .arg(folderName, found.host) +
               QStringLiteral("\r\n\r\nIf the program runs on no other computer with this folder, answer Yes to "
                              "open the log on this computer; this takes %1, to be sure. If it runs there, ")
                   .arg(sure) +
               overwrite;
    case Asked::Stopped:
        return QStringLiteral("The log in the folder %1 is locked by another copy of this program that runs on this "
                              "computer (process %2), but its lock was not renewed for %3: that copy may be stopped "
                              "or busy, or the lock came here with a copy of its folder.")
                   .arg(folderName)
                   .arg(found.pid)
                   .arg(seconds(localWatch())) +
               QStringLiteral("\r\n\r\nIf that copy does not keep the log of this folder, answer Yes to open the "
                              "log here; this takes %1, to be sure. If it does, ")
                   .arg(sure) +
               overwrite;
    }
    return {};
}

QString questionTitle(const Found& found)
{
    return found.asked == Asked::Stopped ? StoppedCopyTitle : OtherMachineTitle;
}

QString watchText(const QString& folder, const QString& host, milliseconds left)
{
    return watching(folder, QStringLiteral("on ") + computerName(host), leaseWatch(), left);
}

QString localWatchText(const QString& folder, milliseconds left)
{
    return watching(folder, QStringLiteral("by another copy of this program on this computer"), localWatch(), left);
}

QString openingText(const QString& folder)
{
    return QStringLiteral("The log in the folder %1 is this copy's now: opening it.").arg(nativeFolder(folder));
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

milliseconds localWatch() { return timing().renewal * 5 / 2; }

void setLeaseTiming(milliseconds renewal, milliseconds watch)
{
    timing().renewal = renewal.count() > 0 ? renewal : RenewalDefault;
    timing().watch = watch.count() > 0 ? watch : WatchDefault;
}

}   // namespace ProgramLock
