#include "core/Startup.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDir>
#include <QEvent>

#include <memory>

#include "core/LockWatchWindow.h"
#include "core/ProgramLock.h"
#include "core/frmSplash.h"
#include "platform/Prompts.h"

namespace Startup {

namespace {

// Closes the window it keeps at the first other window the start-up shows (the station setup, the
// main window), so that after a watch the operator is never left with no window while the start
// reads its files.
class UntilNextWindow : public QObject {
public:
    explicit UntilNextWindow(std::unique_ptr<LockWatchWindow> w) : window_(std::move(w))
    {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched != window_.get() && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            window_.reset();
        return false;
    }

private:
    std::unique_ptr<LockWatchWindow> window_;
};

bool lockFolder(const QString& folder, std::unique_ptr<LockWatchWindow>* keep)
{
    // A watch of a lease takes its time: a window says what it waits for and how long is left, and
    // stays responsive between two looks at the lock. It closes before the next box; after a watch
    // that ends with the lock held it is handed to `keep`, where given.
    std::unique_ptr<LockWatchWindow> window;
    const ProgramLock::WatchProgress progress = LockWatchWindow::progressInto(window);
    ProgramLock::Found found;
    ProgramLock::Result lock = ProgramLock::acquire(folder, &found, progress);
    if (lock != ProgramLock::Result::Held)
        window.reset();
    if (lock == ProgramLock::Result::OtherMachine) {
        // Whether that copy still runs is asked of the operator; takeOver then makes sure it does
        // not renew its lease, and judges the lock as it is after the answer.
        if (!Platform::prompts().yesNo(ProgramLock::questionText(folder, found), ProgramLock::questionTitle(found)))
            return false;
        lock = ProgramLock::takeOver(folder, &found, progress);
        if (lock != ProgramLock::Result::Held)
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
    if (window && keep) {
        window->showOpening(folder);
        *keep = std::move(window);
    }
    return true;
}

}   // namespace

bool lockProgramFolder(const QString& folder) { return lockFolder(folder, nullptr); }

bool begin()
{
    // The program folder is the working directory at start; nothing is read from it before it
    // is known to be this copy's alone.
    std::unique_ptr<LockWatchWindow> watched;
    if (!lockFolder(QDir::currentPath(), &watched))
        return false;
    // After a watch its window stays, saying the log is opened, until the start-up shows a window.
    std::unique_ptr<UntilNextWindow> bridge;
    if (watched)
        bridge = std::make_unique<UntilNextWindow>(std::move(watched));
    // The start form runs the whole start-up in its load and unloads itself; it is never shown.
    auto* splash = new frmSplash();
    splash->Form_Load();
    return true;
}

}   // namespace Startup
