#pragma once
// One copy of the program per program folder. Each copy keeps the log in memory and rewrites
// log.txt from it on an edit or a delete, so two copies in one folder would delete each other's
// contacts. The first copy holds a lock file in the program folder for its whole run; a later
// copy finds it held, says so and ends. A lock left by a copy that crashed (its process is gone)
// is taken over; a lock of a running copy never goes stale, however long the contest runs.
//
// The lock file names the machine beside the process (its host name, and the machine's id where
// the system has one). A lock from another machine (the program folder carried to another PC, a
// copy on a stick) cannot be told running or gone from here: the operator decides whether to
// take it over. A lock that names no machine (written before machines were recorded) is judged
// as this machine's.
#include <QString>

namespace ProgramLock {

inline constexpr char LockFileName[] = "vqplog.lock";

enum class Result {
    Held,           // this copy holds the lock now (also when it already did)
    InUse,          // another running copy on this machine holds it
    OtherMachine,   // a lock left from another machine: ask before taking it over
    Unavailable,    // no lock file can be made there (read-only folder ...): the run goes on
};

// Takes the lock of `folder` for the rest of the run (until release()). For OtherMachine,
// *otherHost is the host the lock names. Reads and changes the lock file only.
Result acquire(const QString& folder, QString* otherHost = nullptr);

// Takes over a lock left from another machine, the operator having agreed: Held, or InUse when a
// copy on this machine took the lock meanwhile, or Unavailable when it cannot be replaced.
Result takeOver(const QString& folder);

// Gives up the lock this copy holds. Ending the program at once (File > Exit, a log that cannot
// be read) does so too; a normal end of the run lets it go with the process.
void release();

// The message a second copy shows before it ends.
QString inUseText(const QString& folder);
inline const QString InUseTitle = QStringLiteral("Log In Use");

// The question asked for a lock left from another machine: Yes opens the log here.
QString otherMachineText(const QString& folder, const QString& host);
inline const QString OtherMachineTitle = QStringLiteral("Log Opened on Another Computer");

}   // namespace ProgramLock
