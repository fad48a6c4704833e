#pragma once
// What the keyer tests share about keying ports: the voice keyer's settings file of an earlier
// run, and the "Invalid port." refusals the operator was shown.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/ScriptedPrompts.h"

namespace KeyingPorts {

// wave2.txt with `f1` as the F1 message, push-to-talk on serial port `port` and line `pttLine`
// ("0" RTS, "1" DTR, "2" Parallel), no repeat, the usual parallel address.
inline QByteArray wave2(const QString& f1, const char* port, const char* pttLine)
{
    return "\"" + f1.toLocal8Bit() + "\"\r\n" + QByteArray("\"\"\r\n").repeated(8) + "\"" + port + "\"\r\n" + pttLine +
           "\r\n\"0\"\r\n\"&H378\"\r\n";
}

// What the operator was told since the last look (the record is cleared): every message came with
// a beep and the title "Invalid port.".
inline QStringList takeRefusals(Platform::ScriptedPrompts& prompts)
{
    const QStringList m = prompts.messages();
    EXPECT_EQ(prompts.beeps(), m.size());
    for (const auto& call : prompts.callsOf(QStringLiteral("message")))
        EXPECT_EQ(call.title, QStringLiteral("Invalid port."));
    prompts.clear();
    return m;
}

}   // namespace KeyingPorts
