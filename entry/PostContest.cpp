/*
 * Key rules and the date a focused, empty post-contest date box takes. Typing never changes the
 * text; the caller applies the returned action.
 */
#include "entry/PostContest.h"

namespace PostContest {

KeyAction keyPress(Box box, int keyAscii)
{
    if (keyAscii == 32)
        return KeyAction::NextField;
    if (keyAscii == 13)
        return KeyAction::Log;
    if (keyAscii == 8)
        return KeyAction::Type;
    // In ASCII, ':' follows '9' and '/' precedes '0', so each range is the ten digits plus that
    // box's separator.
    const bool ok = box == Box::Time ? (keyAscii >= '0' && keyAscii <= ':') : (keyAscii >= '/' && keyAscii <= '9');
    return ok ? KeyAction::Type : KeyAction::Discard;
}

QString dateOnFocus(const QString& text, const QDate& utcToday)
{
    if (!text.isEmpty())
        return text;
    return utcToday.toString(QStringLiteral("yyyy/MM/dd"));
}

}   // namespace PostContest
