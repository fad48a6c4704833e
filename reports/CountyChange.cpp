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
    if (box.selStart == 0)
        box.setText(QString());
    if (Entry::countyCapitalises(box.text, box.selStart))
        keyAscii = Module2::UpperCaseKey(keyAscii);
    if (const auto c = Entry::countyTypeAhead(box.text, box.selStart, keyAscii, G.CountyNames)) {
        box.text = c->text;
        box.selStart = c->selStart;
        box.selLength = c->selLength;
        return Key::Typed;
    }
    box.type(keyAscii);
    return Key::Typed;
}

QString countyOf(const QString& text) { return Module2::TableCounty(text, Module2::Abbreviation::Accepted); }

}   // namespace CountyChange
