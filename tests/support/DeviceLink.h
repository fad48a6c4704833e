#pragma once
// A serial device that a test unplugs and plugs in again under one path (a link naming a pty's
// slave, made anew at each plug-in as an adapter's device node is), and a wait that moves a fake
// monotonic clock on at each look, so the paced reopening of a lost device passes without real
// time.
#include <QFile>
#include <QString>
#include <QTest>

#include <functional>

#include "tests/support/FakeMonotonic.h"
#include "tests/support/PtyPair.h"

// `path` names `device`'s pty from now on (whatever stood there is removed first); false when the
// link could not be made.
inline bool plugInAt(const QString& path, const PtyPair& device)
{
    QFile::remove(path);
    return QFile::link(device.slavePath(), path);
}

// Runs the event loop, moving `clock` on a quarter second at each look, until `cond` holds (true)
// or `ms` milliseconds of real time have passed (false).
inline bool eventuallyMovingClock(Platform::FakeMonotonic& clock, const std::function<bool()>& cond, int ms = 5000)
{
    return QTest::qWaitFor(
        [&] {
            clock.advanceNs(250 * 1000000LL);
            return cond();
        },
        ms);
}
