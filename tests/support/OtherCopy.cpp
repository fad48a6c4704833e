/*
 * Starts this test executable again as a child process, configured only through environment
 * variables, and talks to it over its standard input and output. OtherCopy's constructor turns an
 * OtherCopySetup into those variables and runs only the OtherCopyProcess test. In the child,
 * runAsOtherCopy reads them back, sets the computer identity, share behaviour and lease timing,
 * and then either races the start-up lock step, holds the lock with any contacts logged, or runs
 * the main window. The parent waits on printed lines such as "LOCK HELD" and ends the child by
 * closing its input, by saying lines or by killing it.
 */
#include "tests/support/OtherCopy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Globals.h"
#include "core/Module2Log.h"
#include "core/ProgramLock.h"
#include "core/Startup.h"
#include "mainwindow/Outfrm.h"
#include "platform/Prompts.h"
#include "tests/entry/LogBuilder.h"
#include "tests/support/ScriptedPrompts.h"

namespace {

// Set by OtherCopy's constructor and read by runAsOtherCopy in the child; a variable left unset
// means the default in each case.
const char* const FolderVariable = "VQPLOG_TEST_COPY_FOLDER";
const char* const HostVariable = "VQPLOG_TEST_COPY_HOST";
const char* const MachineVariable = "VQPLOG_TEST_COPY_MACHINE";
const char* const NoNativeLocksVariable = "VQPLOG_TEST_COPY_NO_NATIVE_LOCKS";
const char* const RenewalVariable = "VQPLOG_TEST_COPY_RENEWAL_MS";
const char* const WatchVariable = "VQPLOG_TEST_COPY_WATCH_MS";
const char* const TakeOverVariable = "VQPLOG_TEST_COPY_TAKE_OVER";
const char* const CallsVariable = "VQPLOG_TEST_COPY_CALLS";
const char* const MainWindowVariable = "VQPLOG_TEST_COPY_MAIN_WINDOW";
const char* const LateWriteVariable = "VQPLOG_TEST_COPY_LATE_WRITE_MS";
const char* const NoHardLinksVariable = "VQPLOG_TEST_COPY_NO_HARD_LINKS";
const char* const RaceVariable = "VQPLOG_TEST_COPY_RACE";

// The out-of-state main window on the log of `folder`, as the program opens it (the existing log
// opened), and its event loop until the window is closed or the loop quit, told on the standard
// input. Returns the loop's status.
int runMainWindow(const QString& folder)
{
    // The globals, the data and backup folders and the county list must be in place before Outfrm
    // is made and loaded.
    G.ProgramFolder = folder;
    G.DataFolder = folder + QStringLiteral("/Vazazev");
    QDir().mkpath(G.DataFolder + QStringLiteral("/BACKUP"));
    QFile::copy(QStringLiteral(VQPLOG_SOURCE_DIR "/data/county2.txt"), folder + QStringLiteral("/county2.txt"));
    G.PartyState = QStringLiteral("IN");
    G.CurrentMode = QStringLiteral("CW");
    G.CurrentBand = QStringLiteral("20");
    G.FormSizePercent = 100;
    G.RigType = QStringLiteral("None");
    Platform::ScriptedPrompts prompts;
    Platform::setPrompts(&prompts);
    // Every box the window shows is answered Yes.
    prompts.answer(Platform::Answer::Yes);
    auto w = std::make_unique<Outfrm>();
    w->Form_Load();
    w->show();
    // Printed only after Form_Load, so the parent's waitUntilHeld returns once the window has
    // loaded the log.
    std::cout << "LOCK HELD" << std::endl;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&w, &input] {
        char buf[64];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // Only a read beginning with "quit" ends the loop directly; any other text is ignored.
        if (n > 0 && QByteArray(buf, int(n)).startsWith("quit")) {
            QCoreApplication::quit();
            return;
        }
        // End of input or a read error: the notifier is disabled first so the closed input does
        // not fire it again.
        if (n <= 0) {
            input.setEnabled(false);
            // As the operator closes it (its close box).
            w->close();
        }
    });
    const int status = QApplication::exec();
    // The window goes before the prompts are uninstalled, so any box it shows while being
    // destroyed still gets an answer.
    w.reset();
    Platform::setPrompts(nullptr);
    return status;
}

// Started as the program starts, at the moment the test says "go": the start-up's lock step, the
// question answered `yes`. It prints "BOXES" with the titles of the boxes shown (in order, "|"
// between them) and "LOCK HELD" or "LOCK NOT HELD". Holding the lock, it answers each "check"
// with "STILL HELD" or "LOST", and lets the lock go when its input closes.
void raceToStart(const QString& folder, bool yes)
{
    Platform::ScriptedPrompts prompts;
    Platform::setPrompts(&prompts);
    prompts.answer(yes ? Platform::Answer::Yes : Platform::Answer::No);
    // Printed before waiting, so the parent can tell the child is ready before it says "go".
    std::cout << "READY" << std::endl;
    std::string line;
    // Closed input or any line other than "go" ends the child without trying the lock.
    if (!std::getline(std::cin, line) || line != "go")
        return;
    const bool held = Startup::lockProgramFolder(folder);
    QStringList titles;
    for (const auto& call : prompts.calls())
        titles << call.title;
    std::cout << "BOXES " << titles.join(QLatin1Char('|')).toStdString() << '\n'
              << (held ? "LOCK HELD" : "LOCK NOT HELD") << std::endl;
    // Not holding, it skips straight to release. A "check" reads as held when writeRefusal returns
    // empty; other lines are ignored.
    while (held && std::getline(std::cin, line)) {
        if (line == "check")
            std::cout << (ProgramLock::writeRefusal(folder).isEmpty() ? "STILL HELD" : "LOST") << std::endl;
    }
    ProgramLock::release();
    Platform::setPrompts(nullptr);
}

}   // namespace

// Without a given machine id, the id is the hex MD5 of the host name, so one host name always
// yields the same id. The boot id is a fixed string.
Platform::Computer otherComputer(const QString& host, const QByteArray& machineId)
{
    return {host,
            machineId.isEmpty() ? QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Md5).toHex() : machineId,
            "b00t"};
}

QByteArray lockFileOf(qint64 pid, const QByteArray& program, const Platform::Computer& c, int lease)
{
    // Each field ends with a newline, and the lease is zero-padded to 20 digits: lease 7 becomes
    // "00000000000000000007".
    return QByteArray::number(pid) + '\n' + program + '\n' + c.host.toUtf8() + '\n' + c.machineId + '\n' + c.bootId +
           '\n' + QByteArray::number(lease).rightJustified(20, '0') + '\n';
}

void replaceLockFile(const QString& path, const QByteArray& bytes)
{
    // Written beside the target and renamed over it, so a reader sees either the old bytes or the
    // new ones. A failed ASSERT returns only from this function: the test is marked failed but the
    // caller goes on.
    QFile f(path + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}

OtherCopy::OtherCopy(const QString& folder, const OtherCopySetup& setup)
{
    // The child inherits the rest of the parent's environment; a setting at its default adds no
    // variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(FolderVariable), folder);
    if (!setup.host.isEmpty())
        env.insert(QString::fromLatin1(HostVariable), setup.host);
    if (!setup.machineId.isEmpty())
        env.insert(QString::fromLatin1(MachineVariable), QString::fromLatin1(setup.machineId));
    if (!setup.nativeLocks)
        env.insert(QString::fromLatin1(NoNativeLocksVariable), QStringLiteral("1"));
    if (setup.renewalMs > 0)
        env.insert(QString::fromLatin1(RenewalVariable), QString::number(setup.renewalMs));
    if (setup.watchMs > 0)
        env.insert(QString::fromLatin1(WatchVariable), QString::number(setup.watchMs));
    if (setup.takeOver)
        env.insert(QString::fromLatin1(TakeOverVariable), QStringLiteral("1"));
    if (!setup.calls.isEmpty())
        env.insert(QString::fromLatin1(CallsVariable), setup.calls.join(QLatin1Char(',')));
    if (setup.lateWriteMs > 0)
        env.insert(QString::fromLatin1(LateWriteVariable), QString::number(setup.lateWriteMs));
    if (!setup.hardLinks)
        env.insert(QString::fromLatin1(NoHardLinksVariable), QStringLiteral("1"));
    if (setup.race)
        env.insert(QString::fromLatin1(RaceVariable), QStringLiteral("1"));
    if (setup.mainWindow) {
        env.insert(QString::fromLatin1(MainWindowVariable), QStringLiteral("1"));
        // It ends as the program does, from inside the test with the application still up: what
        // the libraries hold then (fontconfig's caches) is no leak of ours.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        // Appends to any options already set, with ':' between them.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   asan + (asan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    }
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    // The executable must define OtherCopyProcess.TakesTheLockUntilItsInputCloses
    // (OTHER_COPY_PROCESS_TEST) or the child runs no test.
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=OtherCopyProcess.TakesTheLockUntilItsInputCloses")});
}

OtherCopy::~OtherCopy()
{
    // A child still running is killed, with up to 10 s to end.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool OtherCopy::waitUntilHeld() { return !waitForLine("LOCK HELD").isEmpty(); }

QByteArray OtherCopy::waitForLine(const QByteArray& prefix)
{
    for (;;) {
        // Lines ahead of the match are dropped with it; an unfinished last line stays in out_ for
        // the next wait. The 20 s limit restarts at each wait for output.
        out_ += process_.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype end; (end = out_.indexOf('\n', start)) >= 0; start = end + 1) {
            const QByteArray line = out_.mid(start, end - start);
            if (line.startsWith(prefix)) {
                out_.remove(0, end + 1);
                return line;
            }
        }
        if (!process_.waitForReadyRead(20000))
            return {};
    }
}

bool OtherCopy::end()
{
    // Closing its input ends the child's wait on standard input (or closes its main window);
    // success means it exited normally within 20 s.
    process_.closeWriteChannel();
    return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::NormalExit;
}

void OtherCopy::say(const QByteArray& line)
{
    process_.write(line + '\n');
    process_.waitForBytesWritten(10000);
}

bool OtherCopy::crash()
{
    process_.kill();
    // True only when the kill is seen as a crash exit within 20 s.
    return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::CrashExit;
}

void runAsOtherCopy()
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    // A normal run of the executable skips this test, as the folder variable is unset.
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the other copy of the lock tests";
    const QString host = qEnvironmentVariable(HostVariable);
    const bool nativeLocks = !qEnvironmentVariableIsSet(NoNativeLocksVariable);
    // A host gives another computer's identity; no host but native locks off keeps this computer's
    // identity with native locks off; otherwise the identity is untouched.
    if (!host.isEmpty())
        Platform::setThisComputerForTests(otherComputer(host, qgetenv(MachineVariable)), nativeLocks);
    else if (!nativeLocks)
        Platform::setThisComputerForTests(Platform::thisComputer(), false);
    // Unset numeric variables read as 0, the value OtherCopySetup leaves for the program's own
    // behaviour.
    Platform::setShareForTests(qEnvironmentVariableIntValue(LateWriteVariable),
                               !qEnvironmentVariableIsSet(NoHardLinksVariable));
    ProgramLock::setLeaseTiming(std::chrono::milliseconds(qEnvironmentVariableIntValue(RenewalVariable)),
                                std::chrono::milliseconds(qEnvironmentVariableIntValue(WatchVariable)));
    if (qEnvironmentVariableIsSet(RaceVariable)) {
        raceToStart(folder, qEnvironmentVariableIsSet(TakeOverVariable));
        return;
    }
    ProgramLock::Result r = ProgramLock::acquire(folder);
    // A take-over is tried only for a lock of another computer. Any result but Held fails the test
    // and the child ends without "LOCK HELD", so the parent's wait returns false.
    if (r == ProgramLock::Result::OtherMachine && qEnvironmentVariableIsSet(TakeOverVariable))
        r = ProgramLock::takeOver(folder);
    ASSERT_EQ(r, ProgramLock::Result::Held);

    // Its contacts, logged as a main window logs them: after the log is loaded.
    const QStringList calls = qEnvironmentVariable(CallsVariable).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!calls.isEmpty()) {
        G.ProgramFolder = folder;
        ASSERT_TRUE(Module2::LoadLog());
        for (const QString& call : calls) {
            TestLog::Contact c;
            c.call = call;
            c.county = QStringLiteral("Marion");
            c.time = QStringLiteral("14:40:00");
            c.mode = QStringLiteral("CW");
            TestLog::add(c);
            QString error;
            ASSERT_TRUE(Module2::AppendContact(&error)) << error.toStdString();
        }
    }
    if (qEnvironmentVariableIsSet(MainWindowVariable)) {
        // Ends as the program ends: with the loop's status, nothing else letting the lock go.
        const int status = runMainWindow(folder);
        std::fflush(nullptr);
        std::exit(status);
    }
    // Printed after the contacts are logged, so a parent waiting for it also waits for them.
    std::cout << "LOCK HELD" << std::endl;
    std::string line;
    // Waits until standard input closes; any lines are ignored.
    while (std::getline(std::cin, line)) {}
    ProgramLock::release();
}
