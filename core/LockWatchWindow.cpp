/*
 * Shows a lock watch's progress in a wrapped label and a bar without text. progressInto hands out
 * a callback that makes the window at its first call, fills it through showWatch and runs pending
 * events so it repaints between looks at the lock. Every close request is ignored, so the window
 * goes only when its owner resets it.
 */
#include "core/LockWatchWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

LockWatchWindow::LockWatchWindow() : DesignWindow(5400, 2160)
{
    setObjectName(QStringLiteral("LockWatchWindow"));
    lblWatch = design().addLabel(QStringLiteral("lblWatch"), QString(), 120, 120, 5160, 1440);
    lblWatch->setWordWrap(true);
    lblWatch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Scaled as a picture is: its box with the window, no font of its own.
    prgWatch = add<QProgressBar>(QStringLiteral("prgWatch"), ControlGeometry::Kind::Image, 120, 1680, 5160, 255);
    prgWatch->setTextVisible(false);
    resizeForm();
}

ProgramLock::WatchProgress LockWatchWindow::progressInto(std::unique_ptr<LockWatchWindow>& window)
{
    // Captures the pointer by reference, so it must outlive the callback.
    return [&window](const ProgramLock::Watch& watch) {
        if (!window)
            window = std::make_unique<LockWatchWindow>();
        window->showWatch(watch);
        QCoreApplication::processEvents();
    };
}

void LockWatchWindow::showWatch(const ProgramLock::Watch& watch)
{
    setWindowTitle(watch.title);
    lblWatch->setText(watch.text);
    prgWatch->setRange(0, int(watch.whole.count()));
    // Shows the elapsed part, clamped to the bar: whole 30, left 12 gives 18; left above whole
    // gives 0.
    prgWatch->setValue(int(std::clamp<qint64>(watch.whole.count() - watch.left.count(), 0, watch.whole.count())));
    if (!isVisible())
        show();
}

void LockWatchWindow::showOpening(const QString& folder)
{
    setWindowTitle(ProgramLock::WatchTitle);
    lblWatch->setText(ProgramLock::openingText(folder));
    // A range of 0 to 1 at 1 shows a full bar.
    prgWatch->setRange(0, 1);
    prgWatch->setValue(1);
    show();
    QCoreApplication::processEvents();
}

void LockWatchWindow::closeEvent(QCloseEvent* event) { event->ignore(); }
