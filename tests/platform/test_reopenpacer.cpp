// When a lost serial device is tried again: never more than once a second, never while its path is
// missing, and a device that is there but would not open again only once another node stands at
// the path (plugged in again) or after a pause that grows to 30 s. A row per step of one wait for
// a device, on a fake clock; the path is a link as a port's device path often is.
#include "platform/ReopenPacer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include "platform/Monotonic.h"
#include "tests/support/FakeMonotonic.h"

namespace {

class ReopenPacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Platform::setMonotonic(&clock);
    }
    void TearDown() override { Platform::setMonotonic(nullptr); }
    // A device node made anew at `name`, with the path a link to it.
    void plugIn(const QString& name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(dir.filePath(name), path));
    }
    void pullOut()
    {
        QFile::remove(path);
    }
    QTemporaryDir dir;
    Platform::FakeMonotonic clock;
    QString path;
    const std::function<QString()> at = [this] { return path; };
};

TEST_F(ReopenPacerTest, TriesAtMostOnceASecondAndOnlyWhileThePathIsThere)
{
    path = dir.filePath(QStringLiteral("port"));
    Platform::ReopenPacer pacer;
    enum Do { Nothing, PlugInA, PlugInB, PullOut, Fail };
    const struct {
        const char* step;
        qint64 afterMs;   // the clock moved on before the look
        Do before;
        bool due;
        bool fails;   // the try it allows does not open
    } rows[] = {
        {"lost, nothing at the path", 0, PullOut, false, false},
        {"a second later, still nothing", 1000, Nothing, false, false},
        {"the device is back", 1000, PlugInA, true, true},
        {"within the second after a try", 500, Nothing, false, false},
        {"the same node, 1 s later: it would not open", 500, Nothing, false, false},
        {"the same node, 2 s after the failure", 1000, Nothing, true, true},
        {"the same node, 2 s after the second failure", 2000, Nothing, false, false},
        {"the same node, 4 s after the second failure", 2000, Nothing, true, true},
        {"plugged in again: another node", 1000, PlugInB, true, false},
        {"at once again", 0, Nothing, false, false},
        {"a second later", 1000, Nothing, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.step);
        clock.advanceNs(r.afterMs * 1000000);
        switch (r.before) {
        case PlugInA: plugIn(QStringLiteral("nodeA")); break;
        case PlugInB: plugIn(QStringLiteral("nodeB")); break;
        case PullOut: pullOut(); break;
        default: break;
        }
        EXPECT_EQ(pacer.due(at), r.due);
        if (r.due && r.fails)
            pacer.failed();
    }
}

TEST_F(ReopenPacerTest, TheRetryOfADeviceThatWillNotOpenGrowsTo30Seconds)
{
    path = dir.filePath(QStringLiteral("port"));
    plugIn(QStringLiteral("node"));
    Platform::ReopenPacer pacer;
    ASSERT_TRUE(pacer.due(at));
    pacer.failed();
    qint64 gap = Platform::ReopenPacer::FirstRetryMs;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        clock.advanceNs((gap - Platform::ReopenPacer::TryEveryMs) * 1000000);
        EXPECT_FALSE(pacer.due(at));   // a second short of the pause
        clock.advanceNs(Platform::ReopenPacer::TryEveryMs * 1000000);
        EXPECT_TRUE(pacer.due(at)) << gap;
        pacer.failed();
        gap = std::min(gap * 2, Platform::ReopenPacer::LongestRetryMs);
    }
    // A new loss starts afresh.
    pacer.reset();
    EXPECT_TRUE(pacer.due(at));
}

}   // namespace
