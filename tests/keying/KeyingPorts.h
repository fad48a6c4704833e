#pragma once
// What the keyer tests share about keying ports: the voice keyer's settings file of an earlier
// run, the "Invalid port." refusals the operator was shown, and the losses of a port's device
// that both keyers are driven through.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/FakeKeyLines.h"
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

// When a keying port's device goes (while idle, or while a message goes out) and how it comes
// back under its path: before the next message (or before the message ends), only after it, as
// another device that has no modem lines, or never.
enum class Moment { Idle, MidMessage };
enum class Back { Before, After, Another, Never };
struct Loss {
    const char* name;
    Moment moment;
    Back back;
};
inline constexpr Loss Losses[] = {
    {"lost while idle, back before the message", Moment::Idle, Back::Before},
    {"lost while idle, back after the message", Moment::Idle, Back::After},
    {"lost while idle, back as a device without modem lines", Moment::Idle, Back::Another},
    {"lost while idle, never back", Moment::Idle, Back::Never},
    {"lost mid-message, back before it ends", Moment::MidMessage, Back::Before},
    {"lost mid-message, back after it", Moment::MidMessage, Back::After},
    {"lost mid-message, back as a device without modem lines", Moment::MidMessage, Back::Another},
    {"lost mid-message, never back", Moment::MidMessage, Back::Never},
};

// The device pulled out at `path`, and plugged in again at once when it comes back before the
// message (Before) or as another device (Another).
inline void pullOut(FakeKeyLines& lines, const QString& path, Back back)
{
    lines.unplug(path);
    if (back == Back::Before)
        lines.plugIn(path);
    else if (back == Back::Another)
        lines.plugIn(path, false);
}

// Both lines dropped first, before anything was keyed, since the events were last cleared.
inline void expectDroppedFirst(const FakeKeyLines& lines)
{
    ASSERT_GE(lines.events.size(), 2);
    EXPECT_EQ(lines.events[0].value, 0);
    EXPECT_EQ(lines.events[1].value, 0);
}

// What a message that finds the port of `keying` gone tells the operator.
inline QString lostText(const char* keying, bool cut, int port, const QString& path)
{
    return QStringLiteral("The port you have selected for %1 has gone (unplugged, or lost while the computer slept), "
                          "so %2 was not sent.  It is used again as soon as it is back.  Please plug it in again, "
                          "select another port or enter 0 for none.\n\nComm port %3 is %4")
        .arg(QLatin1String(keying), cut ? QStringLiteral("the rest of the message") : QStringLiteral("the message"))
        .arg(port)
        .arg(path);
}

// Whether `window` came up while `act` ran (closed again by its Done button if it did, so a modal
// show returns).
inline bool windowCameUp(QWidget* window, QPushButton* done, const std::function<void()>& act)
{
    bool shown = false;
    // A timer of this frame's own: when nothing came up it is stopped unfired with the frame.
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, window, [&] {
        if ((shown = window->isVisible()))
            QTest::mouseClick(done, Qt::LeftButton);
    });
    look.start(0);
    act();
    return shown;
}

// The one thing the operator was told since the last look, as a notice that takes no key (an
// unasked repeat found the port gone): `text`, titled "Invalid port.", with a beep; no box.
inline void expectOneNotice(Platform::ScriptedPrompts& prompts, const QString& text)
{
    EXPECT_TRUE(prompts.callsOf(QStringLiteral("message")).isEmpty());
    const auto notices = prompts.callsOf(QStringLiteral("notice"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices.first().text, text);
    EXPECT_EQ(notices.first().title, QStringLiteral("Invalid port."));
    EXPECT_EQ(prompts.beeps(), 1);
    prompts.clear();
}

}   // namespace KeyingPorts
