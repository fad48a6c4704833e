#pragma once
// The own county of an in-state station, changed during the contest: the county box of the county
// change windows (frmCountyChange, frmCountyChangeRover), without widgets. The rover's county line
// and the own county are kept by G.RoverLine (core/CountyLine.h).
//
// The county box completes a county from the table as it is typed, by the rules of the entry row's
// county field (Entry::countyBoxKey: an abbreviation typed whole is its county, otherwise from the
// last county up, the rest selected; a Space after a county shows it whole, one after the first
// word of a two-word name offers the next word), and takes no double quote. A county is accepted
// when it is a name of the county table, written by its words or by its abbreviation (ignoring
// case), and is taken as the table spells it.
#include <QString>

#include "entry/EntryKeys.h"

namespace CountyChange {

// One key typed into a county box: Enter changes nothing and says so (the window then runs its
// Done or adds the county). Any other key follows Entry::countyBoxKey; a Space that moves on in
// the entry row leaves the county shown whole here, the caret at its end, and a key nothing
// completes is typed as the box types it.
enum class Key { Typed, Enter };
Key keyPress(Entry::TextBox& box, int keyAscii);

// The county of the table that `text` names, by its name, its words or its abbreviation, as the
// table spells it ("HAMILTON", "hami" and "st joseph" give "Hamilton" and "St. Joseph"); blanks
// around it (a pasted " Adams ") are no part of it. Empty when it names none.
QString countyOf(const QString& text);

}   // namespace CountyChange
