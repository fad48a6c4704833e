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

// The forms of a county a caller takes: its name only (NameOnly), or every form the contest state's
// operators write (Any): also the words of its name without the table's stops and blanks ("st
// joseph", "dekalb") and its abbreviation, as the help's list of abbreviations invites. Every box
// where a county of the contest state is typed takes Any; an out-of-state station's own county
// takes its name only (a county of another state may be spelt like an abbreviation of ours, "Park"
// is no "PARK" for Parke, or be written "DeKalb" as its state writes it), and so does a county read
// back from a file.
enum class CountyForms { NameOnly, Any };

// How far `typed` runs into the county name `name` as an operator writes it: letters and digits
// equal without regard to case, the stops and blanks between the name's words may be left out
// ("dekalb", "StJo"), and stops or blanks typed stand for the name's own between two words ("st
// joseph", "St.Joseph"), never for a letter. The number of characters of `name` covered: stops
// and blanks typed cover as many of the name's own there as were typed, all of them when the last
// one typed is a blank ("st." covers "St." of "St. Joseph", "st " and "st. " cover "St. "); -1
// when `typed` does not begin `name` so written. An empty `typed` covers nothing (0).
int countyPrefixLength(const QString& typed, const QString& name);

// The row of the table whose abbreviation equals `text` in upper case (the first such row), -1
// for none.
int abbreviationRow(const QString& text);

// The row of the county of the table that `text` names: the first name that `text` equals
// without regard to case ("HAMILTON", "hamilton" and "HAMIlton" all name Hamilton); where the
// caller takes CountyForms::Any, then the first name `text` writes whole by its words (countyPrefixLength:
// "st joseph", "La porte", "DEKALB"), then the county whose abbreviation `text` is
// (abbreviationRow: "hami" names Hamilton). -1 when it names none; nothing is trimmed ("Marion "
// names none).
int TableCountyRow(const QString& text, CountyForms forms);

// The county `text` names (TableCountyRow) as the table spells it; empty when it names none.
// Every county the program stores, own or worked, passes through it, so none is spelt otherwise
// in log.txt, QSOpref.txt, the county lists, the Cabrillo file or the ADIF export.
QString TableCounty(const QString& text, CountyForms forms);

// Keystroke filters: take a key's character code and give the code to use, 0 dropping the key.
// UpperCaseKey turns "a".."z" into capitals and drops a double quote (it would break the list
// format of the files the fields are written to); other codes pass unchanged.
int UpperCaseKey(int keyAscii);
// DigitsOnlyKey lets Backspace and "0".."9" pass and drops every other key.
int DigitsOnlyKey(int keyAscii);

}   // namespace Module2
