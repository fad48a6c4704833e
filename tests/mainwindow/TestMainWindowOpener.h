#pragma once
// The station setup's Done opens the main window through the installed opener: in a test it opens
// one the test holds, so that no window outlives the test.
#include <memory>

#include "core/MainWindowChoice.h"
#include "mainwindow/Infrm.h"
#include "mainwindow/MainWindows.h"
#include "mainwindow/Outfrm.h"

// Done opens the window MainWindows::chooseMainWindow() picks into `main`, and shows it.
inline void openMainWindowInto(std::unique_ptr<MainFrame>& main)
{
    MainWindows::setOpener([&main] {
        if (MainWindows::chooseMainWindow() == MainWindows::Which::Out)
            main.reset(new Outfrm);
        else
            main.reset(new Infrm);
        main->Show();
    });
}

// The program's own opener back.
inline void restoreMainWindowOpener() { MainWindows::setOpener(&MainWindows::openMainWindow); }
