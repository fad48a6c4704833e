#pragma once
// The small window shown while the start-up watches the lease of a lock (after Yes to "Log Opened
// on Another Computer", or while a lock of this computer whose copy may still run is checked): it
// says whose copy is watched for and how long is left, so the start never looks frozen. It only
// shows what it is given (ProgramLock::Watch); the start-up (Startup::lockProgramFolder) runs the
// events between two looks at the lock and closes it when the watch has ended. A close by the
// operator is refused: the watch ends by itself.
#include "core/DesignWindow.h"
#include "core/ProgramLock.h"

#include <memory>

class QLabel;
class QProgressBar;

class LockWatchWindow : public DesignWindow {
    Q_OBJECT
public:
    LockWatchWindow();

    // A watch's progress shown in the window held by `window` (made at the first call), the events
    // run between two looks at the lock. The caller resets `window` when the watch has ended.
    static ProgramLock::WatchProgress progressInto(std::unique_ptr<LockWatchWindow>& window);

    // After a watch that ended with the lock held: says that the log is opened, until the start-up
    // shows its next window (Startup closes it then).
    void showOpening(const QString& folder);

    // Shows the window (the first time) with what the watch says now.
    void showWatch(const ProgramLock::Watch& watch);

    QLabel* lblWatch = nullptr;
    QProgressBar* prgWatch = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};
