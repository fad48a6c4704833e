#pragma once
// A main window (Outfrm) whose copy holds the program folder's lock, for the lock's window tests:
// the lock taken again with a lease renewed as the test says, the window shown and logged on, and
// what the entry row holds.
#include <QLineEdit>

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "core/ProgramLock.h"
#include "mainwindow/Outfrm.h"
#include "platform/LockFile.h"
#include "tests/mainwindow/MainFrameFixture.h"

class LockFrameTest : public MainFrameTest {
protected:
    void TearDown() override
    {
        w.reset();
        MainFrameTest::TearDown();
        ProgramLock::setLeaseTiming(std::chrono::milliseconds(0), std::chrono::milliseconds(0));
        Platform::setThisComputerForTests(std::nullopt);
    }
    QString lockPath() const { return dir.filePath(QString::fromLatin1(ProgramLock::LockFileName)); }
    // This copy's lock taken again with the lease renewed every `renewal`.
    void holdWithRenewal(std::chrono::milliseconds renewal)
    {
        ProgramLock::release();
        ProgramLock::setLeaseTiming(renewal, std::chrono::milliseconds(0));
        ASSERT_EQ(ProgramLock::acquire(dir.path()), ProgramLock::Result::Held);
    }
    void open()
    {
        w = shown<Outfrm>();
        G.LoggedOnFlag = 1;
        prompts.clear();
    }
    QStringList entryTexts() const
    {
        return {w->txtCall->text(), w->txtRSTR->text(), w->txtSec->text(), w->txtRSTS->text()};
    }

    std::unique_ptr<Outfrm> w;
};
