#pragma once
// The contest state's county table (county2.txt) and the keystroke filters that the entry fields
// share.
#include <QString>

namespace Module2 {

// Fills G.CountyNames / G.CountyAbbreviations from county2.txt in the program folder: rows of two
// values, "<state code><county name>" and the abbreviation; only rows whose first two characters
// equal G.PartyState exactly enter the table, in file order (at most 1000). False when the file
// is missing or unreadable, holds no row of the state, or a 1001st row of the state is met; the
// rows read so far stay.
bool LoadCountyList();

// The county whose abbreviation equals `abbrev` in upper case (the first such row), or an
// empty text when none does.
QString CountyNameFromAbbrev(const QString& abbrev);

// Whether a caller takes a county's abbreviation for the county: logging and the county change
// windows do, as the help's list of abbreviations invites; the edit dialog and an out-of-state
// station's own county do not (a county of another state may be spelt like an abbreviation of
// ours: "Park" is no "PARK" for Parke).
enum class Abbreviation { Refused, Accepted };

// The county of the table that `text` names, as the table spells it: the name that `text` equals
// without regard to case ("HAMILTON", "hamilton" and "HAMIlton" all give "Hamilton"), or, where
// the caller accepts abbreviations, the county whose abbreviation `text` is (CountyNameFromAbbrev:
// "hami" gives "Hamilton"). Empty when it names none; nothing is trimmed ("Marion " names none).
// Every county the program stores, own or worked, passes through it, so none is spelt otherwise
// in log.txt, QSOpref.txt, the county lists, the Cabrillo file or the ADIF export.
QString TableCounty(const QString& text, Abbreviation abbreviation);

// Keystroke filters: take a key's character code and give the code to use, 0 dropping the key.
// UpperCaseKey turns "a".."z" into capitals and drops a double quote (it would break the list
// format of the files the fields are written to); other codes pass unchanged.
int UpperCaseKey(int keyAscii);
// DigitsOnlyKey lets Backspace and "0".."9" pass and drops every other key.
int DigitsOnlyKey(int keyAscii);

}   // namespace Module2
