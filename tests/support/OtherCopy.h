#pragma once
// Another copy of the program in a process of its own, for the tests of the program folder's lock:
// this test executable started again, running only its test OtherCopyProcess.TakesTheLockUntilItsInputCloses
// (every executable that uses OtherCopy defines it with OTHER_COPY_PROCESS_TEST()). It poses as
// another computer (or runs as this one), takes the lock of a folder (a lock of another computer
// after the operator's Yes, when told to), logs the contacts it is given into log.txt there,
// prints "LOCK HELD", and keeps the lock until its standard input closes (it ends) or it is
// killed (it crashes). Told to, it runs as the program runs instead: its out-of-state main window
// open on the folder's log and its event loop running, until the operator closes the window (its
// standard input closes) or the loop is quit otherwise ("quit" on its input); the process then
// ends with the loop's status, as the program ends, and nothing but that end lets its lock go.
// Told to race, it starts as the program starts (the start-up's lock step, its boxes answered as
// told) at the moment it is told "go", prints the titles of the boxes it showed and whether it holds
// the lock, and, holding it, says on "check" whether it still does.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/LockFile.h"

// Another computer as its lock file names it: its host name, a machine id made from it (unless
// one is given: a computer cloned from this one's disk image names this one's), a boot id.
Platform::Computer otherComputer(const QString& host, const QByteArray& machineId = {});

// A lock file as a copy of the program writes it: process id, program, host name, machine id,
// boot id, lease count.
QByteArray lockFileOf(qint64 pid, const QByteArray& program, const Platform::Computer& c, int lease = 0);

// Puts `bytes` in place of the lock file at `path` in one step, as a copy that takes it over
// leaves it.
void replaceLockFile(const QString& path, const QByteArray& bytes);

struct OtherCopySetup {
    QString host;              // empty: this computer
    QByteArray machineId;      // with a host: the machine id it names (empty: made from the host name)
    bool nativeLocks = true;   // false: its native lock is not seen here (a share that carries none
                               // between computers; a mirror of the folder on this computer)
    int renewalMs = 0;         // its lease renewal (0: the program's own)
    int watchMs = 0;           // its watch of another computer's lease (0: the program's own)
    bool takeOver = false;     // answers Yes for a lock of another computer
    QStringList calls;         // contacts it logs once it holds the lock
    bool mainWindow = false;   // runs as the program: its main window and event loop
    int lateWriteMs = 0;       // the share writes its lock files' content that late (setShareForTests)
    bool hardLinks = true;     // false: the share keeps no hard links
    bool race = false;         // starts on go(); takeOver is then its answer to the question
};

class OtherCopy {
public:
    OtherCopy(const QString& folder, const OtherCopySetup& setup = {});
    ~OtherCopy();
    // Until it says it holds the lock (false when it ended first, or after 20 s).
    bool waitUntilHeld();
    // Until it prints a line beginning with `prefix`: the line, without its end (empty when it
    // ended first, or after 20 s).
    QByteArray waitForLine(const QByteArray& prefix);
    // Its standard input closed: it lets the lock go and ends normally.
    bool end();
    // Killed: its lock stays behind, renewed no more.
    bool crash();
    // A line on its standard input ("quit": a main window's event loop quits).
    void say(const QByteArray& line);
    // Its exit status, once it has ended.
    int exitCode() const { return process_.exitCode(); }
    qint64 pid() const { return process_.processId(); }
    // What it printed on its standard error (why it ended, when it did).
    QByteArray errors() { return process_.readAllStandardError(); }

private:
    QProcess process_;
    QByteArray out_;   // what it printed and no wait has taken yet
};

// The helper's body; skips unless this process was started as an OtherCopy.
void runAsOtherCopy();

#define OTHER_COPY_PROCESS_TEST()                                                                                      \
    TEST(OtherCopyProcess, TakesTheLockUntilItsInputCloses) { runAsOtherCopy(); }
