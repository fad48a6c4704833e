#pragma once
// One copy of the program per program folder. Each copy keeps the log in memory and rewrites
// log.txt from it on an edit or a delete, so two copies writing one log.txt would delete each
// other's contacts. The first copy holds a lock file in the program folder for its whole run; a
// later copy finds it held, says so and ends. A lock left by a copy that crashed is taken over; a
// lock of a running copy never goes stale, however long the contest runs.
//
// The lock file ("vqplog.lock") holds, one a line: the process id, the program, the host name,
// the machine's id and the boot id (the layout other copies, older ones included, read), then the
// lease count. It appears under its name whole (written under a name of its own and linked to its
// name, which fails when the name is taken) and is held with a native lock (flock) for the run.
//
// Whose lock it is: a lock is this computer's only when it names this computer's machine id and
// host name (cloned computers share a machine id, not a host name); a lock naming no machine id
// (older files) is this computer's when it names this host or no host. Any other lock is another
// computer's, also one naming this computer's host name (another computer of the same name: the
// texts say so, rather than naming it as if it were this one).
//
// A lock of this computer belongs to a running copy while its native lock is seen held. Where it
// is not, a lock naming another boot, or a process that no longer runs under its program's name
// (its id taken by another program), was left behind. Otherwise the copy it names may still run:
// the native lock is not seen across every path to one folder (a FUSE mirror of it, a share that
// carries no locks), so a running copy reaching the folder by another path looks the same as a lock
// copied with its folder while its copy runs elsewhere. The running copy renews its lease on the
// dot every leaseRenewal(), so the lock is watched for localWatch(), a little more than one
// renewal: renewed (or replaced), it is a running copy's and the log is in use on this computer;
// unchanged, it was left behind. A lock that carries no lease (older copies kept none) cannot be
// watched: its native lock seen free, it was left behind; else its running process is the proof.
// A lock left behind is taken over without a word, as is one naming no holder (empty or cut short,
// as a power loss leaves it) that stays so for localWatch(): where the file system keeps no hard
// links, a copy makes its lock under its name, and it names no holder until its content arrives.
//
// A lock of another computer (the folder shared by two PCs, or carried or copied here) cannot be
// judged by its process, nor by its age (the two clocks need not agree). The running copy shows it
// runs in two ways:
// - its native lock, which this computer sees where the shared folder carries locks: then the log
//   is in use on that computer, said at once;
// - its lease: a thread of the holder rewrites the lease count every leaseRenewal() (2 s), synced
//   to the disk or server, whatever the program's window is doing. Only the operator's Yes to the
//   question lets this copy take such a lock over, and only after watching the file for
//   leaseWatch() (10 s, five renewals) without a change: a lock that changes meanwhile (renewed,
//   or replaced by a third copy) belongs to a running copy and is not taken; the log is in use on
//   the computer it names. A lock that the question did not name (replaced while the question was
//   up) is not taken either. Locks written by copies that kept no lease never change, and are
//   taken over after the watch.
// The removal of a lock judged left behind is done under a short second lock ("vqplog.lock.rmlock",
// made as the lock is; one left by a crash is passed for the next, "vqplog.lock.rmlock2" ...) and
// only while the file still holds what was judged, so two copies taking over at once cannot both
// win; the new lock is then made by the link, which only one copy passes.
//
// Of any number of copies started at one moment, at most one passes acquire() or takeOver(); every
// other is told at its start as of a running copy (in use, or the question about the other
// computer). This holds at every step of a start: a lock is made by one copy only and is whole when
// another sees it; one that names no holder yet is watched, not taken; a lock is removed only under
// the guard, only while it holds what was judged; and a new lock is first renewed half a renewal
// after it is made, well inside the watch of a copy of this computer starting beside it. No file
// can prove more: a copy stopped in the middle of its start (its computer asleep) for longer than a
// watch, or, without hard links, a lock whose content arrives later than localWatch(), is beyond it.
// The margins are meant for a loaded machine: a renewal may come a renewal and a half late within
// localWatch(), and a removal guard is judged abandoned only after 10 s unchanged.
//
// When a lock is there and a running copy holds it, the copy says that the log is in use and ends.
// When no lock can be held (a full disk or a read-only folder, something that is no lock file
// under its name, a lock left behind that cannot be removed, one that cannot be read), the copy
// says why and what to do, and ends: a run without its lock could not keep a second copy out.
//
// The lock is held for the run, and every normal end of the run lets it go as release() does (the
// end of the program's event loop, its main window closed or otherwise, and ending at once through
// Platform::endProgram or File > Exit), so the next start, here or on the other computer of a
// shared folder, finds no lock and asks nothing. A crash, a kill or a signal leaves it behind, to
// be judged at the next start.
//
// Holding the lock is proved by what its name holds: the lines naming this copy and the lease it
// wrote last (inode numbers are not trusted; a FUSE mirror may change them). A folder that cannot
// be reached proves nothing (a share reconnecting at wake, a stick mounted again, a mirror
// unmounted: the folder gone, unreadable, or an empty folder standing in its place): while it is
// out of reach every write is refused saying so, and nothing is lost; once it is back, a lock that
// still holds this copy's lines and lease is held, its lease renewed through the file opened again
// at its name where the old opening no longer reaches it. A holder that was stopped or asleep
// longer than another computer's watch, or whose lock was removed or replaced by hand, finds its
// lock gone or another copy's at its next renewal or at its next write (writeRefusal, lost()),
// whichever comes first. It has then lost the lock: it writes nothing more to log.txt, leaves the
// new lock alone (never renewed, never removed), and tells its operator in the "Log Lock Lost" box,
// which says only what the lock shows now. Where no running copy holds the log (the lock removed,
// an older copy of this copy's own lock, one naming a copy that has ended or no copy), the box
// offers to take it back (takeBack(): the lock made as at the start, log.txt read again); else it
// offers to end this copy. It comes up unasked: No (Enter, Esc) keeps the copy and what is typed.
#include <QString>

#include <chrono>
#include <functional>

namespace ProgramLock {

inline constexpr char LockFileName[] = "vqplog.lock";

enum class Result {
    Held,           // this copy holds the lock now (also when it already did)
    InUse,          // a running copy holds it (on this computer, or on the computer named)
    OtherMachine,   // a lock of another computer that no running copy is seen to hold: ask first
    Unavailable,    // no lock can be held in the folder (Found::why says why and what to do)
};

// What the operator is asked about (Result::OtherMachine): a lock whose copy may still run.
enum class Asked {
    OtherComputer,   // a lock of another computer
    OtherBoot,       // one naming this computer's host name and machine id, but another boot of it:
                     // this computer before its last start, or a clone of its disk image
    Stopped,         // one whose process runs on this computer under the program's name, but whose
                     // lease did not change for localWatch() (stopped, busy, or a copied folder's)
};

// What acquire(), takeOver() and takeBack() found besides the result. (Not to be confused with
// Platform::LockRead::Kind, what stands at the lock file's name.)
struct Found {
    QString host;   // InUse: the other computer whose copy holds it (empty: this one);
                    // OtherMachine: the computer to ask about (it may bear this computer's name)
    QString why;    // Unavailable: what keeps the lock from being held, and what to do
    // OtherMachine: which question to ask (questionText), and the process the lock names.
    Asked asked = Asked::OtherComputer;
    qint64 pid = 0;
};

// What a watch of a lease shows (LockWatchWindow), when it begins and after each look at the lock.
struct Watch {
    QString title;
    QString text;   // whose copy it watches for and the time left
    std::chrono::milliseconds whole{0};
    std::chrono::milliseconds left{0};
};
using WatchProgress = std::function<void(const Watch&)>;

// Takes the lock of `folder` for the rest of the run (until release()). Blocks for up to
// localWatch() while it watches the lease of a lock of this computer whose copy may still run,
// calling `progress` as it goes (WatchTitle).
Result acquire(const QString& folder, Found* found = nullptr, const WatchProgress& progress = {});

// Takes over the lock whose copy may still run that acquire() reported (OtherMachine), the operator
// having agreed to questionText():
// Held; InUse (with found->host) when a running copy holds it, or holds one that replaced it
// meanwhile; Unavailable when it cannot be removed. Blocks for up to leaseWatch() while it watches
// the lease, calling `progress` as it goes (WatchTitle).
Result takeOver(const QString& folder, Found* found = nullptr, const WatchProgress& progress = {});

// Takes back the lock this copy held and lost, where no running copy holds it now (the "Log Lock
// Lost" box offers it then, the operator answering Yes): the old lock's file is let go, the lock is
// made as at the start (judged as acquire() judges it: of copies doing so at once, one passes),
// and log.txt is read again into memory (Module2::LoadLog), what another copy may have logged
// meanwhile being the log now. Held, then the state listener is told; otherwise the copy stays
// without its lock, and Found says why as for acquire(). Only the program's (GUI) thread calls it.
Result takeBack(Found* found = nullptr, const WatchProgress& progress = {});

// Called on the program's (GUI) thread, queued, whenever lost() would change: the loss found (at a
// renewal, a write, or lost()) and the lock taken back; also when the lock is proved this copy's
// again after the folder was out of reach. Before the listener, the settings files whose writes
// were held back meanwhile are written (LockedOut::writeHeldBack).
void setStateListener(std::function<void()> f);

// Gives up the lock this copy holds: the file is removed while it still holds what this copy
// wrote (a lock taken from this copy is left alone). The end of the program's event loop calls it
// (connected when the lock is taken), and so does ending the program at once (File > Exit, a log
// that cannot be read).
void release();

// Whether this copy may write log.txt of `folder` now: empty when it holds that folder's lock at
// this moment (read at its name: still the lines naming this copy and the lease it wrote last);
// otherwise why not, in words for the failed-write box, naming only what the lock shows. While the
// folder cannot be reached the write is refused saying so, and nothing is lost: once it is back, a
// lock that still holds this copy's lines and lease is held. A lock found gone or another copy's is
// lost (until taken back); when this call is the first to find the loss, or no running copy holds
// the log, the "Log Lock Lost" box (the cause, with its offer) is shown before it returns, so the
// operator reads it before the write's own failure box. A take-back there does not let this write
// through (memory was read again). Only the program's (GUI) thread calls it.
QString writeRefusal(const QString& folder);

// Whether this copy held a lock and has lost it (proved at the lock file's name now, as
// writeRefusal proves it): a copy that has lost its lock writes nothing more into the program
// folder, its settings (QSOpref.txt) included. False while it holds its lock, when it holds none
// (tests, tools) and when the lock cannot be read at this moment. The first to find the loss shows
// the "Log Lock Lost" box, as writeRefusal does. Only the program's (GUI) thread calls it.
bool lost();

// Whether this copy may write into its program folder now: it holds no lock (tests, tools), or its
// lock is proved its own at its name this moment. False while it has lost its lock (told as lost()
// tells it) and while the folder cannot be reached: a file written then would land in whatever
// stands in the folder's place (an empty mount point), which would then look like the folder with
// its lock removed. Only the program's (GUI) thread calls it.
bool folderWritable();

// Whether the program folder can be reached now: this copy holds no lock (tests, tools), or the
// folder of its lock is there as it was seen (not gone, not an empty folder standing in its place),
// held or lost. A log.txt read from a folder out of reach reads as no log at all. Only the
// program's (GUI) thread calls it.
bool folderReached();

// The message a second copy shows before it ends: `host` names the other computer where the
// running copy is, and is empty when it runs on this one.
QString inUseText(const QString& folder, const QString& host = {});
inline const QString InUseTitle = QStringLiteral("Log In Use");

// The question asked for a lock left from another machine: Yes opens the log here.
QString otherMachineText(const QString& folder, const QString& host);
inline const QString OtherMachineTitle = QStringLiteral("Log Opened on Another Computer");
inline const QString StoppedCopyTitle = QStringLiteral("Log Lock Not Renewed");
// The question acquire() asks for (Result::OtherMachine, by found.asked): Yes lets takeOver() watch
// the lease and take the lock; its title.
QString questionText(const QString& folder, const Found& found);
QString questionTitle(const Found& found);
// What the window shown during the watch after that Yes says, with the time left.
QString watchText(const QString& folder, const QString& host, std::chrono::milliseconds left);
// What the window shown during the watch of a lock of this computer says, with the time left.
QString localWatchText(const QString& folder, std::chrono::milliseconds left);
// What the watch window says after a watch that ended with the lock held, until the next window.
QString openingText(const QString& folder);
// What it says during the watch of a lock that names no holder (being made, or cut short).
QString unnamedWatchText(const QString& folder, std::chrono::milliseconds left);
// The title of every watch window: its own, not the question's that came before it.
inline const QString WatchTitle = QStringLiteral("Checking the Log Lock");
inline const QString& LocalWatchTitle = WatchTitle;

// The box shown when no lock can be held, before any window opens: `why` from Found::why.
QString unavailableText(const QString& folder, const QString& why);
inline const QString UnavailableTitle = QStringLiteral("Log Cannot Be Locked");

// The box a holder shows when it finds (at its renewal, or at a write) that its lock is gone or
// another copy's: it says only what the lock shows now (removed; an older copy of this copy's own
// lock; naming a copy that has ended, one that runs, one that holds it, another computer's). Where
// no running copy holds the log it offers to take it back (Yes: takeBack()), else to end this copy
// (Yes ends it at once). It comes up unasked, maybe while a contact is typed: No is its default,
// Enter and Esc answer No, which leaves the copy open, logging nothing, with what is typed. It is
// shown once for the loss, and again at each refused write while the log can be taken back, once the
// refusal's own box has been answered (never over it, where it would leave that box saying the log
// can be taken back after it was). A loss found by the renewal is shown as soon as the program's
// thread runs its events.
inline const QString LostTitle = QStringLiteral("Log Lock Lost");

// How often the holder renews its lease; how long a takeover watches another computer's lease;
// how long a lock of this computer whose copy may run is watched (two renewals and a half: a renewal
// late by a renewal and a half on a loaded machine is still seen).
std::chrono::milliseconds leaseRenewal();
std::chrono::milliseconds leaseWatch();
std::chrono::milliseconds localWatch();
// Tests: other timings; zero restores the program's own.
void setLeaseTiming(std::chrono::milliseconds renewal, std::chrono::milliseconds watch);

}   // namespace ProgramLock
