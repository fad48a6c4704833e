#include "core/Startup.h"

#include <QDir>

#include "core/ProgramLock.h"
#include "core/frmSplash.h"
#include "platform/Prompts.h"

namespace Startup {

bool lockProgramFolder(const QString& folder)
{
    QString otherHost;
    ProgramLock::Result lock = ProgramLock::acquire(folder, &otherHost);
    if (lock == ProgramLock::Result::OtherMachine) {
        // Whether that copy still runs cannot be seen from here: the operator knows.
        if (!Platform::prompts().yesNo(ProgramLock::otherMachineText(folder, otherHost),
                                       ProgramLock::OtherMachineTitle))
            return false;
        lock = ProgramLock::takeOver(folder);
    }
    if (lock == ProgramLock::Result::InUse) {
        Platform::prompts().messageBox(ProgramLock::inUseText(folder), ProgramLock::InUseTitle, Platform::Buttons::Ok);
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
