#include "core/LockedOut.h"

#include "core/CoreLog.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/ProgramLock.h"
#include "platform/Prompts.h"

#include <QMap>

#include <utility>

namespace LockedOut {

namespace {

// The writes of settings files held back, by file name.
QMap<QString, std::function<void()>>& heldBack()
{
    static QMap<QString, std::function<void()>> writes;
    return writes;
}

}   // namespace

bool now() { return ProgramLock::lost(); }

bool settingsWritable(const QString& name, std::function<void()> writeLater)
{
    // The copy holding the log keeps the folder's settings: this copy's options would replace its
    // own, and its next start would open with them. A folder out of reach is not written either:
    // what stands in its place meanwhile is not the folder.
    if (ProgramLock::folderWritable()) {
        heldBack().remove(name);
        return true;
    }
    qCWarning(lcCore) << name << "not written now: this copy cannot prove the lock of" << G.ProgramFolder
                      << "its own (lost, or the folder out of reach); it is written once it can";
    // No setting the operator changed is lost because the folder was away or the lock was lost
    // for a while: the write is held back here and made by writeHeldBack() once this copy holds
    // its lock again, from its settings as they are then. A lock never held again is never
    // written through (writeHeldBack proves it first).
    if (writeLater)
        heldBack().insert(name, std::move(writeLater));
    return false;
}

bool writeSettingsFile(const QString& folder, const QString& name, const QByteArray& content, QString* error)
{
    if (error)
        error->clear();
    const auto writeLater = [folder, name, content] {
        QString why;
        if (!writeSettingsFile(folder, name, content, &why) && !why.isEmpty())
            qCWarning(lcCore) << name << "not written:" << why;
    };
    if (!settingsWritable(name, writeLater))
        return false;
    return Files::writeAtomic(Files::resolve(folder, name), content, error);
}

void writeHeldBack()
{
    if (heldBack().isEmpty() || !ProgramLock::folderWritable())
        return;
    // Each write asks settingsWritable() again: one refused meanwhile (the folder gone again) is
    // held back again, under its name.
    const QMap<QString, std::function<void()>> writes = std::exchange(heldBack(), {});
    for (auto it = writes.begin(); it != writes.end(); ++it) {
        qCInfo(lcCore) << it.key() << "is written now that this copy holds the lock of" << G.ProgramFolder << "again";
        it.value()();
    }
}

void forgetHeldBack() { heldBack().clear(); }

bool refuses(const QString& what)
{
    if (!now())
        return false;
    // The same words as a refused write of log.txt: what became of the lock, and what to do.
    const QString why = ProgramLock::writeRefusal(G.ProgramFolder);
    Platform::prompts().messageBox(
        QStringLiteral("%1 is not done here: ").arg(what) + why +
            QStringLiteral("\r\n\r\nA copy without the lock of its log neither replaces the log nor exports it: "
                           "what it holds in memory may no longer be the log."),
        RefusedTitle, Platform::Buttons::Ok, Platform::Icon::Warning);
    return true;
}

QString signText(const QString& readAt)
{
    const QString shown = readAt.isEmpty() ? QStringLiteral("List and score: this copy's log at the loss.")
                                           : QStringLiteral("List and score: log.txt as read at %1.").arg(readAt);
    // True whatever became of the lock (taken over, or removed by hand): the box said which.
    return QStringLiteral("LOCKED OUT: this copy lost the lock of its log and logs nothing. ") + shown;
}

}   // namespace LockedOut
