#pragma once
// The system's side of the program folder's lock file (what a lock means, and when one may be
// taken over, is decided in core/ProgramLock): which computer and process this is, whether a
// process of this computer still runs, and a lock file made in one exclusive create, held open
// with a native lock (flock) for the holder's whole run, rewritten in place and removed only while
// its name still leads to it.
//
// The native lock is seen by every process of this computer, and by other computers only where
// the shared folder's file system carries locks between them (many do not), so its absence never
// proves that no copy holds the file.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace Platform {

// This computer as a lock file names it.
struct Computer {
    QString host;           // the host name
    QByteArray machineId;   // the machine's id; empty where the system keeps none
    QByteArray bootId;      // changes at every start of the system; may be empty
};
Computer thisComputer();

// The name this process runs under, as the system shows it for its process id.
QString programName();

// Whether process `pid` of this computer still runs `program` (a process id taken by another
// program since counts as gone). Where the system does not tell, it counts as running.
bool processRuns(qint64 pid, const QString& program);

// Whether a process holds the native lock of the file at `path` (false where it cannot be told).
bool nativeLockHeld(const QString& path);

class HeldLockFile {
public:
    enum class Made {
        Created,   // the file is new and this process holds it
        Exists,    // something is there under that name already
        Refused,   // no file can be made there (a read-only folder, no rights, a full disk ...)
    };
    // Makes `path` exclusively, writes `content` and syncs it; null unless *made is Created.
    static std::unique_ptr<HeldLockFile> create(const QString& path, const QByteArray& content, Made* made);

    enum class Rewritten {
        Done,
        NotNamed,   // the name no longer leads to this file (removed, or replaced by another copy's)
        Failed,     // the write or the sync failed (a full disk, a share out of reach for a moment)
    };
    // Writes `bytes` at `offset` of this file and syncs them, so a reader on another computer
    // sees them; nothing is written when the name no longer leads to this file.
    Rewritten rewrite(qint64 offset, const QByteArray& bytes);

    // Removes the file when its name still leads to it, and closes it.
    ~HeldLockFile();

    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;

private:
    HeldLockFile(const QString& path, int fd) : path_(path), fd_(fd) {}
    bool stillNamed() const;
    QString path_;
    int fd_ = -1;
};

// Tests: this process poses as `computer` (its lock files name it, and locks are judged from it),
// and with nativeLocks false holds no native lock, as on a shared folder whose file system does
// not carry locks between computers. std::nullopt restores the real computer with native locks.
void setThisComputerForTests(const std::optional<Computer>& computer, bool nativeLocks = true);

}   // namespace Platform
