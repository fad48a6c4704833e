#pragma once
// The own county of an in-state station, changed during the contest: the county box of the county
// change windows (frmCountyChange, frmCountyChangeRover), without widgets. The rover's county line
// and the own county are kept by G.RoverLine (core/CountyLine.h).
//
// The county box completes a county from the table as it is typed, with the type-ahead of the
// entry row's county field (Entry::countyTypeAhead: from the last county up, the rest selected),
// and takes no double quote. A county is accepted when it is a name of the county table or a
// county's abbreviation (ignoring case, otherwise exactly), and is taken as the table spells it.
#include <QString>

#include "entry/EntryKeys.h"

namespace CountyChange {

// One key typed into a county box: Enter changes nothing and says so (the window then runs its
// Done or adds the county). Any other key: a key with the caret at the start empties the box
// first (typing there starts a new county; Backspace there empties it), the first letter and a
// letter after a blank inside the text become capitals, and the type-ahead completes the county;
// without a completion the key is typed as the box types it.
enum class Key { Typed, Enter };
Key keyPress(Entry::TextBox& box, int keyAscii);

// The county of the table that `text` names, by its name or its abbreviation, as the table spells
// it ("HAMILTON" and "hami" give "Hamilton"); empty when it names none.
QString countyOf(const QString& text);

}   // namespace CountyChange
