#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

#include "core/LockWatchWindow.h"
#include "core/ProgramLock.h"
#include "core/frmSplash.h"
#include "platform/Prompts.h"

namespace Startup {

bool lockProgramFolder(const QString& folder)
{
    // A watch of a lease takes its time: a window says what it waits for and how long is left, and
    // stays responsive between two looks at the lock. It closes before the next box.
    std::unique_ptr<LockWatchWindow> window;
    const ProgramLock::WatchProgress progress = LockWatchWindow::progressInto(window);
    ProgramLock::Found found;
    ProgramLock::Result lock = ProgramLock::acquire(folder, &found, progress);
    window.reset();
    if (lock == ProgramLock::Result::OtherMachine) {
        // Whether that copy still runs is asked of the operator; takeOver then makes sure it does
        // not renew its lease, and judges the lock as it is after the answer.
        if (!Platform::prompts().yesNo(ProgramLock::questionText(folder, found), ProgramLock::questionTitle(found)))
            return false;
        lock = ProgramLock::takeOver(folder, &found, progress);
        window.reset();
    }
    if (lock == ProgramLock::Result::InUse) {
        Platform::prompts().messageBox(ProgramLock::inUseText(folder, found.host), ProgramLock::InUseTitle,
                                       Platform::Buttons::Ok);
        return false;
    }
    if (lock == ProgramLock::Result::Unavailable) {
        // Without its lock no copy keeps a second one out of the log: the run ends, and the box
        // says why and what to do (every copy started there is told the same).
        Platform::prompts().messageBox(ProgramLock::unavailableText(folder, found.why), ProgramLock::UnavailableTitle,
                                       Platform::Buttons::Ok, Platform::Icon::Critical);
        return false;
    }
    return true;
}

bool begin()
{
    // The program folder is the working directory at start; nothing is read from it before it
    // is known to be this copy's alone.
    if (!lockProgramFolder(QDir::currentPath()))
        return false;
    // The start form runs the whole start-up in its load and unloads itself; it is never shown.
    auto* splash = new frmSplash();
    splash->Form_Load();
    return true;
}

}   // namespace Startup
