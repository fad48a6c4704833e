#pragma once
// A fake radio on a pty as COM1 (Kenwood commands), polled by the main window from its load.
#include <QString>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "mainwindow/RigHookup.h"
#include "rig/RigControlfrm.h"
#include "rig/RigSettings.h"
#include "tests/rig/FakeRadios.h"

// Before the window's load: COM1 is the radio's pty, the rig settings name it, the rig window is
// hooked up to the main windows and the station's rig type starts polling at the load.
inline void pollRadioOnCom1(const FakeRadio& radio)
{
    ASSERT_TRUE(radio.pty.ok());
    qputenv("VQPLOG_COM1", radio.pty.slavePath().toLatin1());
    ASSERT_TRUE(Rig::writeRigSettings(G.ProgramFolder, kenwoodOnCom1()));
    RigHookup::install();
    G.RigType = QStringLiteral("Kenwood");
}

// After the window is gone: the rig window unloaded and COM1 back to its default.
inline void stopPolledRadio()
{
    RigControlfrm::unload();
    qunsetenv("VQPLOG_COM1");
}
