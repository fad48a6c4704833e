#pragma once
// Program start: takes the lock of the program folder, records the program folder, shows the
// logo, resolves the per-user folders and opens the station setup.
#include <QString>

namespace Startup {
// False when another copy of the program runs in this folder, when no lock can be held there (the
// operator was told, before any window opened), or when the operator chose not to take over the
// lock of another computer: the caller ends the program without opening a window.
bool begin();

// begin's first step: takes the lock of the program folder. A lock held by a running copy, on this
// computer or on another computer (named), is said ("Log In Use") and refused; a lock of this
// computer whose copy may still run is first watched for a renewal; for a lock of another computer
// that no running copy is seen to hold the operator is asked whether to open the log here, and Yes
// takes it over unless that copy is then seen to run. Every watch shows a window meanwhile
// (LockWatchWindow). Where no lock can be held (ProgramLock::Result::Unavailable) the box says why
// and what to do ("Log Cannot Be Locked"). False when the program is to end.
bool lockProgramFolder(const QString& folder);
}   // namespace Startup
