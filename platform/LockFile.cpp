#include "platform/LockFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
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
};

Posing& posing()
{
    static Posing p;
    return p;
}

// The target of a /proc link, without the mark of a deleted file; empty when it cannot be read.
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

bool writeAllAt(int fd, const QByteArray& bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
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
    int error = 0;
    const QByteArray exe = linkTarget("/proc/" + QByteArray::number(pid) + "/exe", &error);
    if (exe.isEmpty())
        return error != ENOENT;   // gone meanwhile; another user's process may not be shown
    return QFileInfo(QFile::decodeName(exe)).fileName() == QFileInfo(program).fileName();
}

bool nativeLockHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A shared lock conflicts with the holder's exclusive one, and needs only the right to read.
    bool held = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

std::unique_ptr<HeldLockFile> HeldLockFile::create(const QString& path, const QByteArray& content, Made* made)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *made = errno == EEXIST ? Made::Exists : Made::Refused;
        if (*made == Made::Refused)
            qCWarning(lcPlatform) << "cannot make the lock file" << path << ":" << std::strerror(errno);
        return nullptr;
    }
    // Held from the first moment, so a copy that finds the file still empty sees it held.
    if (posing().nativeLocks && ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        qCWarning(lcPlatform) << "no native lock on" << path << ":" << std::strerror(errno);
    if (!writeAllAt(fd, content, 0) || ::fdatasync(fd) != 0) {
        qCWarning(lcPlatform) << "cannot write the lock file" << path << ":" << std::strerror(errno);
        ::unlink(name.constData());
        ::close(fd);
        *made = Made::Refused;
        return nullptr;
    }
    *made = Made::Created;
    return std::unique_ptr<HeldLockFile>(new HeldLockFile(path, fd));
}

bool HeldLockFile::stillNamed() const
{
    struct stat mine, named;
    if (::fstat(fd_, &mine) != 0 || ::stat(QFile::encodeName(path_).constData(), &named) != 0)
        return false;
    return mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

HeldLockFile::Rewritten HeldLockFile::rewrite(qint64 offset, const QByteArray& bytes)
{
    if (!stillNamed())
        return Rewritten::NotNamed;
    return writeAllAt(fd_, bytes, offset) && ::fdatasync(fd_) == 0 ? Rewritten::Done : Rewritten::Failed;
}

HeldLockFile::~HeldLockFile()
{
    if (stillNamed() && ::unlink(QFile::encodeName(path_).constData()) != 0)
        qCWarning(lcPlatform) << "cannot remove the lock file" << path_ << ":" << std::strerror(errno);
    ::close(fd_);
}

void setThisComputerForTests(const std::optional<Computer>& computer, bool nativeLocks)
{
    posing() = {computer, nativeLocks};
}

}   // namespace Platform
