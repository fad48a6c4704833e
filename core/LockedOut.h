#pragma once
// A copy that has lost the lock of its program folder (core/ProgramLock.h, ProgramLock::lost()) is
// locked out: the log and the folder are another copy's now (or, the lock removed by hand, no
// copy's until one starts). Until it holds the lock again it
// - writes nothing into the program folder: not log.txt (the log store's gate refuses it), not the
//   folder's settings (QSOpref.txt, CW.txt, wave2.txt, RigCntrl.txt, PackSpot.txt), each writer
//   asking settingsWritable() first; a write refused so (or while the folder is out of reach) is
//   held back and made once this copy holds its lock again, so no setting changed meanwhile is lost;
// - refuses, with a box saying why and before it asks anything or backs anything up, the
//   commands that replace the log (File > New, Restore) and the exports made from the log in
//   memory (the Cabrillo file, ADIF, the export for Dovrel), which the copy holding the log makes
//   from the whole log;
// - says so on its main window all the time (signText), which shows log.txt as read from the disk.
#include <QString>

#include <functional>

namespace LockedOut {

// Whether this copy is locked out now (ProgramLock::lost(): the first to find the loss shows the
// "Log Lock Lost" box).
bool now();

// Whether the settings file `name` of the program folder may be written now: false while this
// copy is locked out (the copy holding the log keeps it) and while the folder cannot be reached
// (ProgramLock::folderWritable), with a warning naming the file. A write refused so is held back:
// `writeLater` (the writer's own write, making the file from this copy's settings as they are when
// it runs) is run once this copy holds its lock again with the folder reached (writeHeldBack), the
// last one held back for a name replacing any earlier; a write let through forgets the one held
// back for its name, as it writes the settings as they are now.
bool settingsWritable(const QString& name, std::function<void()> writeLater);

// Replaces the settings file `name` of `folder` with `content` where settingsWritable() lets it, else
// holds the write of that content back (written once this copy holds its lock again): true when
// written; false when held back (*error empty) or when the write failed (*error says why).
bool writeSettingsFile(const QString& folder, const QString& name, const QByteArray& content,
                       QString* error = nullptr);

// Writes the settings files whose writes were held back, once this copy proves its lock its own at
// its name with the folder reached; nothing while it cannot (the writes stay held back). Run on the
// program's thread whenever the lock's state may have changed (ProgramLock: the lock held again,
// the folder back) and before the lock is let go at the end of the run.
void writeHeldBack();
// Forgets every write held back (the lock let go; tests).
void forgetHeldBack();

// While this copy is locked out, refuses the command `what` ("File > New", "Export ADIF File")
// with a box titled RefusedTitle that says why in the words of a refused write of log.txt (the
// computer whose copy holds the lock now, or that the lock was removed): true when refused (the
// caller does nothing more), false otherwise.
bool refuses(const QString& what);
inline const QString RefusedTitle = QStringLiteral("Locked Out of the Log");

// The main window's sign while locked out. `readAt` is when log.txt was last read for the list and
// score ("14:32:05"), empty when it was not read since the loss.
QString signText(const QString& readAt);

}   // namespace LockedOut
