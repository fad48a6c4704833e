#include "platform/LockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/PlatformLog.h"

namespace Platform {

namespace {

struct Posing {
    std::optional<Computer> computer;
    bool nativeLocks = true;
    int lateWriteMs = 0;
    bool hardLinks = true;
};

Posing& posing()
{
    static Posing p;
    return p;
}

// The target of a link, without the mark of a deleted file; empty when it cannot be read.
QByteArray linkTarget(const QByteArray& link, int* error)
{
    char buf[4096];
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    if (n < 0) {
        *error = errno;
        return {};
    }
    QByteArray target(buf, int(n));
    static const QByteArray deleted = " (deleted)";
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

// The name the system shows for process `pid` (its first 15 characters), readable for every
// user's processes; empty when it cannot be read.
QByteArray processComm(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readLine(64).trimmed();
}

bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// What a file type is, as the operator reads it.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

}   // namespace

Computer thisComputer()
{
    if (posing().computer)
        return *posing().computer;
    return {QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

QString programName()
{
    int error = 0;
    const QByteArray self = linkTarget("/proc/self/exe", &error);
    return QFileInfo(QFile::decodeName(self)).fileName();
}

bool processRuns(qint64 pid, const QString& program)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) == -1 && errno == ESRCH)
        return false;
    if (program.isEmpty())
        return true;
    const QString name = QFileInfo(program).fileName();
    int error = 0;
    const QByteArray exe = linkTarget("/proc/" + QByteArray::number(pid) + "/exe", &error);
    if (!exe.isEmpty())
        return QFileInfo(QFile::decodeName(exe)).fileName() == name;
    if (error == ENOENT)
        return false;   // gone meanwhile
    // Another user's process does not show its program; its name (cut to 15 characters) does.
    const QByteArray comm = processComm(pid);
    if (!comm.isEmpty())
        return comm == QFile::encodeName(name).left(15);
    return true;
}

NativeLock nativeLock(const QString& path)
{
    if (!posing().nativeLocks)
        return NativeLock::Unknown;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return NativeLock::Unknown;
    // A shared lock conflicts with the holder's exclusive one, and needs only the right to read.
    NativeLock state = NativeLock::Unknown;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        state = NativeLock::Free;
    } else if (errno == EWOULDBLOCK) {
        state = NativeLock::Held;
    }
    ::close(fd);
    return state;
}

AtName lookAt(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno == ENOENT)
            return {AtName::Kind::Nothing, {}};
        return {AtName::Kind::Failed, systemReason(errno)};
    }
    if (S_ISREG(st.st_mode))
        return {AtName::Kind::File, {}};
    if (!S_ISLNK(st.st_mode))
        return {AtName::Kind::Other, kindOf(st.st_mode)};
    // The program never makes its lock a link: whatever a link leads to, it is no lock of a copy.
    int error = 0;
    const QString target = QFile::decodeName(linkTarget(name, &error));
    struct stat to {};
    if (::stat(name.constData(), &to) != 0)
        return {AtName::Kind::Other, QStringLiteral("a link to %1, which does not exist").arg(target)};
    const QString kind = S_ISREG(to.st_mode) ? QStringLiteral("a file") : kindOf(to.st_mode);
    return {AtName::Kind::Other, QStringLiteral("a link to %1, which is %2").arg(target, kind)};
}

FolderLook lookAtFolder(const QString& folder)
{
    FolderLook look;
    const QByteArray name = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        look.error = systemReason(errno);
        return look;
    }
    if (!S_ISDIR(st.st_mode)) {
        look.error = QStringLiteral("%1 stands there").arg(kindOf(st.st_mode));
        return look;
    }
    DIR* d = ::opendir(name.constData());
    if (!d) {
        look.error = systemReason(errno);
        return look;
    }
    look.reached = true;
    look.device = quint64(st.st_dev);
    look.inode = quint64(st.st_ino);
    look.empty = true;
    errno = 0;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            look.empty = false;
            break;
        }
    }
    ::closedir(d);
    return look;
}

LockRead readLockFile(const QString& path, qint64 maxBytes)
{
    // Not through a link, and never waiting for the writer of a FIFO put under the name.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT)
            return {LockRead::Kind::Absent, {}, {}};
        // O_NOFOLLOW refuses a link with ELOOP; a folder opens read-only and is told by fstat.
        if (errno == ELOOP)
            return {LockRead::Kind::Other, {}, QStringLiteral("a link")};
        return {LockRead::Kind::Failed, {}, systemReason(errno)};
    }
    LockRead r{LockRead::Kind::Read, {}, {}};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r = {LockRead::Kind::Failed, {}, systemReason(errno)};
    } else if (!S_ISREG(st.st_mode)) {
        r = {LockRead::Kind::Other, {}, kindOf(st.st_mode)};
    } else {
        QByteArray data(qsizetype(maxBytes + 1), Qt::Uninitialized);
        qint64 have = 0;
        while (have < data.size()) {
            const ssize_t n = ::read(fd, data.data() + have, size_t(data.size() - have));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                r = {LockRead::Kind::Failed, {}, systemReason(errno)};
                break;
            }
            if (n == 0)
                break;
            have += n;
        }
        if (r.kind == LockRead::Kind::Read) {
            data.truncate(qsizetype(have));
            r.bytes = data;
        }
    }
    ::close(fd);
    return r;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

namespace {

// Takes the native lock of a file this process makes, from its first moment (not where posing as a
// computer whose share carries none).
void lockNatively(int fd, const QString& path)
{
    if (posing().nativeLocks && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        qCWarning(lcPlatform) << "no native lock on" << path << ":" << std::strerror(errno);
}

// Writes a new file's content and syncs it; false with errno set when either failed.
bool writeContent(int fd, const QByteArray& content)
{
    if (posing().lateWriteMs > 0)
        ::usleep(useconds_t(posing().lateWriteMs) * 1000);
    return writeAllAt(fd, content, 0) && ::fdatasync(fd) == 0;
}

// Holds a file just made (under `madeAs`) natively and writes its content: 0, or the system's reason
// when it cannot be written, the file then removed and closed.
int fill(int fd, const QByteArray& madeAs, const QString& path, const QByteArray& content)
{
    lockNatively(fd, path);
    if (writeContent(fd, content))
        return 0;
    const int e = errno;
    ::unlink(madeAs.constData());
    ::close(fd);
    return e;
}

// Whether link() failed because the file system keeps no hard links.
bool noHardLinks(int error) { return error == EPERM || error == EOPNOTSUPP || error == ENOSYS; }

}   // namespace

std::unique_ptr<HeldLockFile> HeldLockFile::create(const QString& path, const QByteArray& content, Made* made,
                                                   QString* error, int* errorNumber)
{
    const QByteArray name = QFile::encodeName(path);
    const auto refused = [&](int e, const char* what) -> std::unique_ptr<HeldLockFile> {
        qCWarning(lcPlatform) << what << path << ":" << std::strerror(e);
        if (error)
            *error = systemReason(e);
        if (errorNumber)
            *errorNumber = e;
        *made = Made::Refused;
        return nullptr;
    };
    // A lock file is whole before it appears under its name: a copy looking at the name sees no
    // lock or a whole one, never one still empty or cut short, which it could not tell from one a
    // power loss left (and on a share, or through a FUSE mirror, the content reaches the others well
    // after the file). So it is written and synced under a name of its own beside it, held natively,
    // and then linked to its name, which fails when the name is taken: only one copy makes it.
    // Where the file system keeps no hard links, it is made under its name by an exclusive create
    // and written there; core/ProgramLock watches a lock naming no holder before it takes one over.
    if (posing().hardLinks) {
        QByteArray temp;
        int fd = -1;
        for (int tries = 0; fd < 0 && tries < 8; ++tries) {
            temp = name + ".new-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
            fd = ::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            return refused(errno, "cannot make the lock file");
        if (const int e = fill(fd, temp, path, content))
            return refused(e, "cannot write the lock file");
        int linked = ::link(temp.constData(), name.constData()) == 0 ? 0 : errno;
        struct stat st {};
        // A share may lose the reply of a link that was made: the file then has its two names.
        if (linked != 0 && ::fstat(fd, &st) == 0 && st.st_nlink >= 2)
            linked = 0;
        if (::unlink(temp.constData()) != 0)
            qCWarning(lcPlatform) << "cannot remove" << QFile::decodeName(temp) << ":" << std::strerror(errno);
        if (linked == 0) {
            *made = Made::Created;
            return std::unique_ptr<HeldLockFile>(new HeldLockFile(path, fd));
        }
        ::close(fd);
        if (linked == EEXIST) {
            *made = Made::Exists;
            return nullptr;
        }
        if (!noHardLinks(linked))
            return refused(linked, "cannot make the lock file");
    }
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            *made = Made::Exists;
            return nullptr;
        }
        return refused(errno, "cannot make the lock file");
    }
    // Held from the first moment, so a copy that finds the file still empty here sees it held.
    if (const int e = fill(fd, name, path, content))
        return refused(e, "cannot write the lock file");
    *made = Made::Created;
    return std::unique_ptr<HeldLockFile>(new HeldLockFile(path, fd));
}

bool HeldLockFile::rewrite(qint64 offset, const QByteArray& bytes)
{
    return writeAllAt(fd_, bytes, offset) && ::fdatasync(fd_) == 0;
}

bool HeldLockFile::reopen(const QList<QByteArray>& mayHold, QString* error)
{
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = fd < 0 ? errno : EINVAL;
        if (fd >= 0)
            ::close(fd);
        if (error)
            *error = systemReason(e);
        return false;
    }
    // What this opening reads, read through it: a file put under the name after the caller looked
    // is told here, and the one read is the one written later whatever the name leads to then.
    qsizetype longest = 0;
    for (const QByteArray& b : mayHold)
        longest = std::max(longest, b.size());
    QByteArray data(longest + 1, Qt::Uninitialized);
    qsizetype have = 0;
    while (have < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + have, size_t(data.size() - have), off_t(have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += n;
    }
    data.truncate(have);
    if (!mayHold.contains(data)) {
        ::close(fd);
        if (error)
            *error = QStringLiteral("the file under its name is not this copy's lock now");
        return false;
    }
    // The old opening may still hold the native lock of this very file (a folder renamed away and
    // back): it is let go first, so the new one takes it.
    if (posing().nativeLocks && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        lockNatively(fd, path_);
    } else {
        ::close(fd_);
    }
    fd_ = fd;
    return true;
}

bool HeldLockFile::removeName()
{
    if (::unlink(QFile::encodeName(path_).constData()) == 0)
        return true;
    qCWarning(lcPlatform) << "cannot remove the lock file" << path_ << ":" << std::strerror(errno);
    return false;
}

HeldLockFile::~HeldLockFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void setThisComputerForTests(const std::optional<Computer>& computer, bool nativeLocks)
{
    posing() = {computer, nativeLocks};
}

void setShareForTests(int lateWriteMs, bool hardLinks)
{
    posing().lateWriteMs = lateWriteMs;
    posing().hardLinks = hardLinks;
}

}   // namespace Platform
