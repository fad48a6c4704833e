#pragma once
// The county as it is sent in CW for the "^" wildcard.
#include <QString>

namespace CntyAbbCW {

// The county's abbreviation when the text names a county of the table by its name (the table's
// one lookup, Module2::TableCountyRow: ignoring case, the first such row) and that abbreviation is
// not empty and shorter than the text; else the text itself. Reads the county table; changes
// nothing.
QString GetCntyAbbCW(const QString& county);

}   // namespace CntyAbbCW
