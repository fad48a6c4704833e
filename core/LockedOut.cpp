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
    // own, and its next start would open with them.
    if (!now())
        return true;
    qCWarning(lcCore) << name << "not written: this copy no longer holds the lock of" << G.ProgramFolder;
    return false;
}

bool refuses(const QString& what)
{
    if (!now())
        return false;
    // The same words as a refused write of log.txt: who holds the lock now, and what to do.
    const QString why = ProgramLock::writeRefusal(G.ProgramFolder);
    Platform::prompts().messageBox(
        QStringLiteral("%1 is not done here: ").arg(what) + why +
            QStringLiteral("\r\n\r\nThe copy that holds the lock keeps the whole log: start a new log, restore or "
                           "export there."),
        RefusedTitle, Platform::Buttons::Ok, Platform::Icon::Warning);
    return true;
}

QString signText(const QString& readAt)
{
    const QString shown = readAt.isEmpty() ? QStringLiteral("List and score: this copy's log at the loss.")
                                           : QStringLiteral("List and score: log.txt as read at %1.").arg(readAt);
    return QStringLiteral("LOCKED OUT: another copy keeps this log; nothing is logged here. ") + shown;
}

}   // namespace LockedOut
