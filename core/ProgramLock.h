#pragma once
// One copy of the program per program folder. Each copy keeps the log in memory and rewrites
// log.txt from it on an edit or a delete, so two copies in one folder would delete each other's
// contacts. The first copy holds a lock file in the program folder for its whole run; a later
// copy finds it held, says so and ends. A lock left by a copy that crashed (its process is gone)
// is taken over; a lock of a running copy never goes stale, however long the contest runs.
//
// The lock file ("vqplog.lock") holds, one a line: the process id, the program, the host name,
// the machine's id and the boot id (the layout other copies, older ones included, read), then the
// lease count. It is made in one exclusive create and held with a native lock (flock) for the run.
//
// Whose lock it is: a lock naming this machine (by the machine's id where both sides know one,
// else by host name; a lock naming no host counts as this machine's) belongs to a running copy
// while its process runs under its program's name since this boot; otherwise it is taken over
// without a word. A lock naming no holder at all (cut short by a power loss) is taken over too.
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
// The removal of a lock judged left behind is done under a short second lock ("vqplog.lock.rmlock")
// and only while the file still holds what was judged, so two copies taking over at once cannot
// both win; the new lock is then made by the exclusive create, which only one copy passes.
//
// When a lock is there and cannot be taken (it is held, or cannot be removed), the copy says that
// the log is in use and ends. Only where no lock file is there and none can be made (a read-only
// folder, a folder by the lock's name) does the run go on without one: no other copy can hold a
// lock there either. A holder whose lock was taken from it meanwhile (it was stopped longer than
// the watch) notices at its next renewal, leaves the new lock alone and warns in vqplog.core.
#include <QString>

#include <chrono>

namespace ProgramLock {

inline constexpr char LockFileName[] = "vqplog.lock";

enum class Result {
    Held,           // this copy holds the lock now (also when it already did)
    InUse,          // a running copy holds it (on this machine, or on the computer named in *host)
    OtherMachine,   // a lock of another computer that no running copy is seen to hold: ask first
    Unavailable,    // no lock file is there and none can be made (read-only folder ...): the run goes on
};

// Takes the lock of `folder` for the rest of the run (until release()). For InUse, *host is the
// other computer the lock names (empty for this one); for OtherMachine, the computer to ask about.
Result acquire(const QString& folder, QString* host = nullptr);

// Takes over the lock of another computer that acquire() reported, the operator having agreed:
// Held; InUse (with *host) when a running copy holds it, or holds one that replaced it meanwhile,
// or it cannot be removed; blocks for up to leaseWatch() while it watches the lease.
Result takeOver(const QString& folder, QString* host = nullptr);

// Gives up the lock this copy holds. Ending the program at once (File > Exit, a log that cannot
// be read) does so too; a normal end of the run lets it go with the process.
void release();

// The message a second copy shows before it ends: `host` names the other computer where the
// running copy is, and is empty when it runs on this one.
QString inUseText(const QString& folder, const QString& host = {});
inline const QString InUseTitle = QStringLiteral("Log In Use");

// The question asked for a lock left from another machine: Yes opens the log here.
QString otherMachineText(const QString& folder, const QString& host);
inline const QString OtherMachineTitle = QStringLiteral("Log Opened on Another Computer");

// How often the holder renews its lease, and how long a takeover watches for a renewal.
std::chrono::milliseconds leaseRenewal();
std::chrono::milliseconds leaseWatch();
// Tests: other timings; zero restores the program's own.
void setLeaseTiming(std::chrono::milliseconds renewal, std::chrono::milliseconds watch);

}   // namespace ProgramLock
