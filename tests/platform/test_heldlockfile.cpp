// The held lock file opened again at its name: taken only while the name holds this copy's
// content, so a lock another copy put under the name meanwhile is never held nor written.
#include "platform/LockFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/OtherCopy.h"

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(HeldLockFileTest, OpenedAgainOnlyWhileTheNameHoldsThisCopysContent)
{
    const QByteArray ours = "4242\nvqplog\n0000000001\n";
    const QByteArray others = "77\nvqplog\nfield-laptop\n0000000009\n";
    enum class Then { Kept, ReplacedByAnother, ReplacedByOurOwnCopy, Removed };
    struct Case {
        const char* name;
        Then then;
        bool opened;
    };
    const Case cases[] = {
        {"the name still leads to the file made", Then::Kept, true},
        {"another copy's lock put under the name", Then::ReplacedByAnother, false},
        {"this copy's content under the name in a new file (a mirror mounted again)", Then::ReplacedByOurOwnCopy,
         true},
        {"the name removed", Then::Removed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("vqplog.lock"));
        Platform::HeldLockFile::Made made{};
        auto file = Platform::HeldLockFile::create(path, ours, &made);
        ASSERT_EQ(made, Platform::HeldLockFile::Made::Created);
        ASSERT_TRUE(file);
        switch (c.then) {
        case Then::Kept: break;
        case Then::ReplacedByAnother: replaceLockFile(path, others); break;
        case Then::ReplacedByOurOwnCopy: replaceLockFile(path, ours); break;
        case Then::Removed: ASSERT_TRUE(QFile::remove(path)); break;
        }
        const QByteArray before = readAll(path);

        QString reason;
        EXPECT_EQ(file->reopen({ours, "4242\nvqplog\n0000000002\n"}, &reason), c.opened) << reason.toStdString();
        EXPECT_EQ(reason.isEmpty(), c.opened);
        // A write after it lands in the file at the name only where that file was taken.
        ASSERT_TRUE(file->rewrite(ours.size() - 11, "0000000002\n"));
        const QByteArray after = readAll(path);
        if (c.opened)
            EXPECT_EQ(after, QByteArray("4242\nvqplog\n0000000002\n"));
        else
            EXPECT_EQ(after, before);
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".new")));
    }
}

}   // namespace
