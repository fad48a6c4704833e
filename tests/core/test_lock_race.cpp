// Copies of the program started at the same instant in one folder: at most one of them opens the
// log, and every other is told at its start as it is told of a running copy ("Log In Use", or the
// question about the other computer, and after Yes "Log In Use"); the one that opened it still holds
// its lock after its renewals. The copies are real processes (this test executable, OtherCopy)
// posing as this computer or as others, with and without native locks between them, on a share
// that writes a lock file's content a moment after the file is made (as a FUSE mirror or a slow
// server shows it to the other computers), with and without hard links, in a folder with no lock
// in it or with one left behind. Each case runs several rounds.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ProgramLock.h"
#include "platform/LockFile.h"
#include "tests/support/OtherCopy.h"

namespace {

using namespace std::chrono_literals;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy as the computer it runs on: empty, this one; a machine id only for a clone of this one.
struct Racer {
    QString host;
    bool cloneOfThisComputer = false;
};

enum class Left { Nothing, ByACrashHere, ByAnotherComputer };

struct RaceCase {
    const char* name;
    std::vector<Racer> racers;
    bool nativeLocks;   // the share carries native locks between the copies
    bool hardLinks;     // the share keeps hard links
    Left left;          // what the folder holds under the lock's name before they start
    bool yes;           // the operators' answer to "Log Opened on Another Computer"
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class LockRace : public ::testing::TestWithParam<RaceCase> {};

// The titles of the questions a start asks about a lock whose copy may still run.
bool isQuestion(const QString& title)
{
    return title == ProgramLock::OtherMachineTitle || title == ProgramLock::StoppedCopyTitle;
}

// Starts every racer at once in `folder`, rounds times over: one opens the log, each other is told.
TEST_P(LockRace, OneOfTheCopiesStartedAtOnceOpensTheLogAndEveryOtherIsToldAtItsStart)
{
    const RaceCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Platform::Computer me{QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(10000));
    const qint64 gonePid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(10000));
    constexpr int Rounds = 3;
    for (int round = 1; round <= Rounds; ++round) {
        SCOPED_TRACE(round);
        const QString folder = dir.filePath(QStringLiteral("round%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString lockPath = folder + QLatin1Char('/') + QString::fromLatin1(ProgramLock::LockFileName);
        if (c.left != Left::Nothing) {
            QFile f(lockPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.left == Left::ByACrashHere
                        ? lockFileOf(gonePid, "vqplog", me, 3)
                        : lockFileOf(4242, "vqplog", otherComputer(QStringLiteral("shack-pc")), 3));
        }
        std::vector<std::unique_ptr<OtherCopy>> copies;
        for (const Racer& r : c.racers) {
            OtherCopySetup setup;
            setup.host = r.host;
            setup.machineId = r.cloneOfThisComputer ? me.machineId : QByteArray();
            setup.nativeLocks = c.nativeLocks;
            setup.renewalMs = 200;
            setup.watchMs = 1000;   // five renewals, as the program watches
            setup.takeOver = c.yes;
            setup.lateWriteMs = 30;
            setup.hardLinks = c.hardLinks;
            setup.race = true;
            copies.push_back(std::make_unique<OtherCopy>(folder, setup));
        }
        for (auto& copy : copies)
            ASSERT_FALSE(copy->waitForLine("READY").isEmpty()) << copy->errors().constData();
        for (auto& copy : copies)
            copy->say("go");

        std::vector<int> holders;
        for (int i = 0; i < int(copies.size()); ++i) {
            SCOPED_TRACE(i);
            const QByteArray boxes = copies[i]->waitForLine("BOXES");
            const QByteArray verdict = copies[i]->waitForLine("LOCK ");
            ASSERT_FALSE(verdict.isEmpty()) << copies[i]->errors().constData();
            const QStringList titles = QString::fromUtf8(boxes.mid(6)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
            if (verdict == "LOCK HELD") {
                holders.push_back(i);
                for (const QString& title : titles)
                    EXPECT_TRUE(isQuestion(title)) << title.toStdString();
                continue;
            }
            EXPECT_EQ(verdict, "LOCK NOT HELD");
            // Told as of a running copy: the log is in use (after Yes, too), or the question.
            ASSERT_FALSE(titles.isEmpty());
            const bool told = titles.last() == ProgramLock::InUseTitle ||
                              (!c.yes && titles.size() == 1 && isQuestion(titles.first()));
            EXPECT_TRUE(told) << boxes.constData();
        }
        ASSERT_EQ(holders.size(), 1u);
        // The one that opened the log keeps its lock over its renewals: two of them seen in the file.
        OtherCopy& holder = *copies[holders.front()];
        for (int renewal = 0; renewal < 2; ++renewal) {
            const QByteArray before = readFile(lockPath);
            ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(lockPath) != before; }, 10000));
        }
        holder.say("check");
        EXPECT_EQ(holder.waitForLine("STILL HELD"), "STILL HELD");
        EXPECT_TRUE(readFile(lockPath).startsWith(QByteArray::number(holder.pid()) + '\n'));
        EXPECT_TRUE(holder.end());
        EXPECT_FALSE(QFile::exists(lockPath));
    }
}

Racer thisComputer() { return {}; }
Racer computer(const char* host) { return {QString::fromLatin1(host)}; }

INSTANTIATE_TEST_SUITE_P(
    , LockRace,
    ::testing::Values(
        RaceCase{"ThisComputer", {thisComputer(), thisComputer(), thisComputer()}, true, true, Left::Nothing, false},
        // Two paths to the folder whose native locks do not meet (a mirror of it).
        RaceCase{"ThisComputerByTwoPaths",
                 {thisComputer(), thisComputer(), thisComputer()},
                 false,
                 true,
                 Left::Nothing,
                 false},
        RaceCase{"ComputersOnAShareCarryingLocks",
                 {computer("pc1"), computer("pc2"), computer("pc3")},
                 true,
                 true,
                 Left::Nothing,
                 false},
        RaceCase{"ComputersOnAShareCarryingNoLocks",
                 {computer("pc1"), computer("pc2"), computer("pc3")},
                 false,
                 true,
                 Left::Nothing,
                 false},
        RaceCase{"ComputersOnAShareCarryingNoLocksAnsweringYes",
                 {computer("pc1"), computer("pc2")},
                 false,
                 true,
                 Left::Nothing,
                 true},
        RaceCase{"ThisComputerItsCloneAndAnother",
                 {thisComputer(), Racer{QStringLiteral("pc3"), true}, computer("pc2")},
                 false,
                 true,
                 Left::Nothing,
                 false},
        RaceCase{"ComputersOnAShareWithoutHardLinks",
                 {computer("pc1"), computer("pc2"), computer("pc3")},
                 false,
                 false,
                 Left::Nothing,
                 false},
        RaceCase{"ThisComputerOnAShareWithoutHardLinks",
                 {thisComputer(), thisComputer(), thisComputer()},
                 false,
                 false,
                 Left::Nothing,
                 false},
        RaceCase{"ALockLeftByACrashHere",
                 {thisComputer(), thisComputer(), computer("pc2")},
                 false,
                 true,
                 Left::ByACrashHere,
                 true},
        RaceCase{"ALockLeftByAnotherComputer",
                 {computer("pc1"), computer("pc2"), computer("pc3")},
                 false,
                 true,
                 Left::ByAnotherComputer,
                 true}),
    [](const ::testing::TestParamInfo<RaceCase>& info) { return std::string(info.param.name); });

}   // namespace
