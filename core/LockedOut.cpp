#include "core/LockedOut.h"

#include "core/CoreLog.h"
#include "core/Globals.h"
#include "core/ProgramLock.h"
#include "platform/Prompts.h"

namespace LockedOut {

bool now() { return ProgramLock::lost(); }

bool settingsWritable(const QString& name)
{
    // The copy holding the log keeps the folder's settings: this copy's options would replace its
    // own, and its next start would open with them. A folder out of reach is not written either:
    // what stands in its place meanwhile is not the folder.
    if (ProgramLock::folderWritable())
        return true;
    qCWarning(lcCore) << name << "not written: this copy cannot prove the lock of" << G.ProgramFolder
                      << "its own now (lost, or the folder out of reach)";
    return false;
}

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
