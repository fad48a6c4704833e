#include "core/LockWatchWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include "core/ProgramLock.h"

LockWatchWindow::LockWatchWindow(const QString& folder, const QString& host)
    : DesignWindow(5400, 2160), folder_(folder), host_(host)
{
    setObjectName(QStringLiteral("LockWatchWindow"));
    setWindowTitle(ProgramLock::OtherMachineTitle);
    lblWatch = design().addLabel(QStringLiteral("lblWatch"), QString(), 120, 120, 5160, 1440);
    lblWatch->setWordWrap(true);
    lblWatch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Scaled as a picture is: its box with the window, no font of its own.
    prgWatch = add<QProgressBar>(QStringLiteral("prgWatch"), ControlGeometry::Kind::Image, 120, 1680, 5160, 255);
    prgWatch->setTextVisible(false);
    resizeForm();
}

void LockWatchWindow::showLeft(std::chrono::milliseconds left)
{
    const auto whole = ProgramLock::leaseWatch();
    lblWatch->setText(ProgramLock::watchText(folder_, host_, left));
    prgWatch->setRange(0, int(whole.count()));
    prgWatch->setValue(int(std::max<qint64>(0, whole.count() - left.count())));
    if (!isVisible())
        show();
}

void LockWatchWindow::closeEvent(QCloseEvent* event) { event->ignore(); }
