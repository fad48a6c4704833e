#include "core/Startup.h"

#include <QDir>

#include "core/ProgramLock.h"
#include "core/frmSplash.h"
#include "platform/Prompts.h"

namespace Startup {

bool lockProgramFolder(const QString& folder)
{
    QString host;
    ProgramLock::Result lock = ProgramLock::acquire(folder, &host);
    if (lock == ProgramLock::Result::OtherMachine) {
        // Whether that copy still runs is asked of the operator; takeOver then makes sure it does
        // not renew its lease, and judges the lock as it is after the answer.
        if (!Platform::prompts().yesNo(ProgramLock::otherMachineText(folder, host), ProgramLock::OtherMachineTitle))
            return false;
        lock = ProgramLock::takeOver(folder, &host);
    }
    if (lock == ProgramLock::Result::InUse) {
        Platform::prompts().messageBox(ProgramLock::inUseText(folder, host), ProgramLock::InUseTitle,
                                       Platform::Buttons::Ok);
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
