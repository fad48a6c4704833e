#include "tests/support/OtherCopy.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/Globals.h"
#include "core/Module2Log.h"
#include "core/ProgramLock.h"
#include "tests/entry/LogBuilder.h"

namespace {

const char* const FolderVariable = "VQPLOG_TEST_COPY_FOLDER";
const char* const HostVariable = "VQPLOG_TEST_COPY_HOST";
const char* const MachineVariable = "VQPLOG_TEST_COPY_MACHINE";
const char* const NoNativeLocksVariable = "VQPLOG_TEST_COPY_NO_NATIVE_LOCKS";
const char* const RenewalVariable = "VQPLOG_TEST_COPY_RENEWAL_MS";
const char* const WatchVariable = "VQPLOG_TEST_COPY_WATCH_MS";
const char* const TakeOverVariable = "VQPLOG_TEST_COPY_TAKE_OVER";
const char* const CallsVariable = "VQPLOG_TEST_COPY_CALLS";

}   // namespace

Platform::Computer otherComputer(const QString& host, const QByteArray& machineId)
{
    return {host,
            machineId.isEmpty() ? QCryptographicHash::hash(host.toUtf8(), QCryptographicHash::Md5).toHex() : machineId,
            "b00t"};
}

QByteArray lockFileOf(qint64 pid, const QByteArray& program, const Platform::Computer& c, int lease)
{
    return QByteArray::number(pid) + '\n' + program + '\n' + c.host.toUtf8() + '\n' + c.machineId + '\n' + c.bootId +
           '\n' + QByteArray::number(lease).rightJustified(20, '0') + '\n';
}

void replaceLockFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}

OtherCopy::OtherCopy(const QString& folder, const OtherCopySetup& setup)
{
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
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=OtherCopyProcess.TakesTheLockUntilItsInputCloses")});
}

OtherCopy::~OtherCopy()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

bool OtherCopy::waitUntilHeld()
{
    QByteArray out;
    while (!(out += process_.readAllStandardOutput()).contains("LOCK HELD")) {
        if (!process_.waitForReadyRead(20000))
            return false;
    }
    return true;
}

bool OtherCopy::end()
{
    process_.closeWriteChannel();
    return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::NormalExit;
}

bool OtherCopy::crash()
{
    process_.kill();
    return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::CrashExit;
}

void runAsOtherCopy()
{
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the other copy of the lock tests";
    const QString host = qEnvironmentVariable(HostVariable);
    if (!host.isEmpty())
        Platform::setThisComputerForTests(otherComputer(host, qgetenv(MachineVariable)),
                                          !qEnvironmentVariableIsSet(NoNativeLocksVariable));
    ProgramLock::setLeaseTiming(std::chrono::milliseconds(qEnvironmentVariableIntValue(RenewalVariable)),
                                std::chrono::milliseconds(qEnvironmentVariableIntValue(WatchVariable)));
    ProgramLock::Result r = ProgramLock::acquire(folder);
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
    std::cout << "LOCK HELD" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {}
    ProgramLock::release();
}
