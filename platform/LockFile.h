#pragma once
// The system's side of the program folder's lock file (what a lock means, and when one may be
// taken over, is decided in core/ProgramLock): which computer and process this is, whether a
// process of this computer still runs, what stands under the lock's name, the file read as it is
// at its name, and a lock file that appears under its name whole, held open with a native lock
// (flock) for the holder's whole run and rewritten in place.
//
// The native lock is seen by every process of this computer that reaches the file through the
// same file system, and by other computers only where the shared folder's file system carries
// locks between them (many do not), so its absence never proves that no copy of another computer
// holds the file. Inode numbers are not trusted either (a FUSE mirror may give one file other
// numbers): whose a lock is, is told by what the file holds.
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

// The native lock of the file at `path` as this process sees it.
enum class NativeLock {
    Held,      // a process holds it: on this computer, or on one whose share carries locks here
    Free,      // nobody holds it, and the file system carries native locks for this computer
    Unknown,   // it cannot be told (the file cannot be opened, or the file system keeps no locks)
};
NativeLock nativeLock(const QString& path);

// What stands under a name where a lock file is to be (the name itself, not followed).
struct AtName {
    enum class Kind {
        Nothing,   // no entry of that name
        File,      // a regular file
        Other,     // anything that cannot be a lock file: `what` says what it is
        Failed,    // it cannot be looked at: `what` holds the system's reason
    };
    Kind kind = Kind::Nothing;
    QString what;   // "a folder", "a link to /dev/zero, which is a device", ...
};
AtName lookAt(const QString& path);

// The folder at a path as it stands now: whether it can be reached, which folder it is (its device
// and inode, to tell it from another folder put or mounted in its place) and whether it is empty
// (a mount point whose drive or share is not mounted).
struct FolderLook {
    bool reached = false;
    QString error;   // not reached: the system's reason
    quint64 device = 0;
    quint64 inode = 0;
    bool empty = false;
    bool sameFolder(const FolderLook& o) const { return device == o.device && inode == o.inode; }
};
FolderLook lookAtFolder(const QString& folder);

// A lock file read at its name, without following a link and without waiting for a writer.
struct LockRead {
    enum class Kind {
        Read,     // `bytes` holds the file (at most the bytes asked for, and one more when larger)
        Absent,   // no file of that name
        Other,    // something that is no file stands there (a folder, a FIFO, a link ...)
        Failed,   // it cannot be read now (no rights, a share out of reach ...): `error` says why
    };
    Kind kind = Kind::Absent;
    QByteArray bytes;
    QString error;
};
LockRead readLockFile(const QString& path, qint64 maxBytes);

// The system's reason for the last failed call (errno), as the operator reads it.
QString systemReason(int error);

class HeldLockFile {
public:
    enum class Made {
        Created,   // the file is new and this process holds it
        Exists,    // something is there under that name already
        Refused,   // no file can be made there (a read-only folder, no rights, a full disk ...)
    };
    // Makes `path` exclusively, holding `content`, synced: written under a name of its own beside
    // it and linked to `path`, so that it appears there whole (on a file system that keeps no hard
    // links: made at `path` and written there, so that it shows empty for a moment). Null unless
    // *made is Created. For Refused, *error holds the system's reason and *errorNumber its number.
    static std::unique_ptr<HeldLockFile> create(const QString& path, const QByteArray& content, Made* made,
                                                QString* error = nullptr, int* errorNumber = nullptr);

    // Writes `bytes` at `offset` of this file (the one this process made, whatever its name leads
    // to now) and syncs them, so a reader on another computer sees them. Whether the name still
    // leads to it is the caller's to check first, by what the name holds. False when the write or
    // the sync failed (a full disk, a share out of reach for a moment).
    bool rewrite(qint64 offset, const QByteArray& bytes);

    // Opens the file at the name again and holds it from now on, in place of the one made (held
    // natively when the old one no longer is): after the folder was out of reach, a write through
    // the old opening may fail (a stick mounted again) or reach a file no longer under the name (a
    // mirror mounted again). Taken only when what the new opening reads is one of `mayHold` (this
    // copy's content): the name may have been given to another copy's lock since the caller looked,
    // and that file is never held nor written. False with the reason in *error when it cannot be
    // opened or holds anything else; the old opening is kept then.
    bool reopen(const QList<QByteArray>& mayHold, QString* error = nullptr);

    // Removes the name, which the caller has just found holding this file's content. False with a
    // warning when it cannot be removed.
    bool removeName();

    // Closes the file (and lets its native lock go); the name is left as it is.
    ~HeldLockFile();

    HeldLockFile(const HeldLockFile&) = delete;
    HeldLockFile& operator=(const HeldLockFile&) = delete;

private:
    HeldLockFile(const QString& path, int fd) : path_(path), fd_(fd) {}
    QString path_;
    int fd_ = -1;
};

// Tests: this process poses as `computer` (its lock files name it, and locks are judged from it),
// and with nativeLocks false neither holds nor sees a native lock, as on a shared folder whose
// file system does not carry locks between computers. std::nullopt restores the real computer
// with native locks, and the folder's file system as it is (setShareForTests undone).
void setThisComputerForTests(const std::optional<Computer>& computer, bool nativeLocks = true);

// Tests: the file system of the folder as this process reaches it. `lateWriteMs`: the content of
// a file HeldLockFile::create makes is written that long after the file is made, as a write reaches
// the other computers of a share (or a FUSE mirror) late; `hardLinks` false: it keeps no hard links.
void setShareForTests(int lateWriteMs, bool hardLinks = true);

}   // namespace Platform
