#include "core/ProgramLock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <memory>
#include <optional>

#include "core/CoreLog.h"
#include "core/Files.h"
#include "platform/Exit.h"

namespace ProgramLock {

namespace {

std::unique_ptr<QLockFile>& held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

Result hold(std::unique_ptr<QLockFile> lock)
{
    held() = std::move(lock);
    // Ending at once skips the destructors that would let the lock go.
    Platform::setAtEnd(&release);
    return Result::Held;
}

// Who the lock file names: its lines are the process id, the program, the host name, the
// machine's id and its boot id (the last two missing in files of older Qt versions).
struct Owner {
    QString host;
    QByteArray machineId;
};

std::optional<Owner> ownerOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return Owner{QString::fromUtf8(lines.value(2).trimmed()), lines.value(3).trimmed()};
}

// The rule the lock itself judges a holder by: the machine's id when both sides know one, else
// the host name; a lock that names no host is this machine's. On this machine a lock whose
// process is gone was already taken over by tryLock, so one found here belongs to a running copy.
bool onThisMachine(const Owner& o)
{
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!o.machineId.isEmpty() && !ours.isEmpty())
        return o.machineId == ours;
    return o.host.isEmpty() || o.host == QSysInfo::machineHostName();
}

Result attempt(const QString& folder, bool takeOverOtherMachine, QString* otherHost)
{
    if (held())
        return Result::Held;
    const QString path = Files::resolve(folder, QString::fromLatin1(LockFileName));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process is gone is stale; never one that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return hold(std::move(lock));
    if (lock->error() == QLockFile::LockFailedError) {
        const std::optional<Owner> owner = ownerOf(path);
        if (owner && onThisMachine(*owner))
            return Result::InUse;
        if (owner && !takeOverOtherMachine) {
            if (otherHost)
                *otherHost = owner->host;
            return Result::OtherMachine;
        }
        // A lock file that names no holder (cut short by a power loss) belongs to no running
        // copy; one from another machine the operator let go. Left in place either would keep
        // every later copy out.
        if (lock->removeStaleLockFile() && lock->tryLock(0))
            return hold(std::move(lock));
    }
    qCWarning(lcCore) << "no lock file can be made in" << folder << "- a second copy there would not be stopped";
    return Result::Unavailable;
}

}   // namespace

Result acquire(const QString& folder, QString* otherHost) { return attempt(folder, false, otherHost); }

Result takeOver(const QString& folder) { return attempt(folder, true, nullptr); }

void release() { held().reset(); }

QString inUseText(const QString& folder)
{
    return QStringLiteral("The log in the folder %1 is in use by another copy of this program.")
               .arg(QDir::toNativeSeparators(folder)) +
           QStringLiteral(
               "\r\n\r\nOnly one copy can keep the log of a folder, or each would overwrite the other's contacts. "
               "This copy ends now.");
}

QString otherMachineText(const QString& folder, const QString& host)
{
    const QString where =
        host.isEmpty() ? QStringLiteral("another computer") : QStringLiteral("the computer \"%1\"").arg(host);
    return QStringLiteral("The log in the folder %1 was last opened on %2 and may still be in use there.")
               .arg(QDir::toNativeSeparators(folder), where) +
           QStringLiteral("\r\n\r\nIf the program no longer runs there (the folder was copied or carried here), "
                          "answer Yes to open the log on this computer. If it still runs there, answer No: two "
                          "copies of one log would overwrite each other's contacts.");
}

}   // namespace ProgramLock
