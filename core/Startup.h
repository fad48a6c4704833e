#pragma once
// Program start: takes the lock of the program folder, records the program folder, shows the
// logo, resolves the per-user folders and opens the station setup.
#include <QString>

namespace Startup {
// False when another copy of the program runs in this folder (the operator was told), or when
// the operator chose not to take over the lock left from another machine: the caller ends the
// program without opening a window.
bool begin();

// begin's first step: takes the lock of the program folder. A lock of a running copy on this
// machine is said ("Log In Use") and refused; for one left from another machine the operator is
// asked whether to open the log here, and Yes takes it over. False when the program is to end.
bool lockProgramFolder(const QString& folder);
}   // namespace Startup
