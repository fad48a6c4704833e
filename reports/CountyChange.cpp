#include "reports/CountyChange.h"

#include "core/Globals.h"
#include "core/Module2County.h"

namespace CountyChange {

Key keyPress(Entry::TextBox& box, int keyAscii)
{
    if (keyAscii == Entry::KeyEnter)
        return Key::Enter;
    if (keyAscii <= 0 || keyAscii == Entry::KeyQuote)
        return Key::Typed;
    // A Space that would move on in the entry row leaves the county the box names shown whole; the
    // keyboard stays for Enter (Done, or the rover's add).
    const Entry::CountyKey k = Entry::countyBoxKey(box, keyAscii);
    if (k.result == Entry::CountyKey::Result::Typed)
        box.type(k.key);
    return Key::Typed;
}

QString countyOf(const QString& text) { return Module2::TableCounty(text.trimmed(), Module2::CountyForms::Any); }

}   // namespace CountyChange
