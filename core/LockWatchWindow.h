#pragma once
// The small window shown while a takeover watches the lock of another computer (after Yes to
// "Log Opened on Another Computer"): it says which computer's copy is watched for and how long is
// left, so the start never looks frozen. It only shows what it is given; the start-up
// (Startup::lockProgramFolder) runs the events between two looks at the lock and closes it when
// the watch has ended. A close by the operator is refused: the watch ends by itself.
#include <chrono>

#include "core/DesignWindow.h"

class QLabel;
class QProgressBar;

class LockWatchWindow : public DesignWindow {
    Q_OBJECT
public:
    LockWatchWindow(const QString& folder, const QString& host);

    // Shows the window (the first time) with the time left.
    void showLeft(std::chrono::milliseconds left);

    QLabel* lblWatch = nullptr;
    QProgressBar* prgWatch = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString folder_;
    QString host_;
};
