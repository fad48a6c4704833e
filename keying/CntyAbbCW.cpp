/*
 * Gives the county as it is keyed in CW: the table's abbreviation for a named county when it is
 * shorter, otherwise the county text unchanged.
 */
#include "keying/CntyAbbCW.h"

#include "core/Globals.h"
#include "core/Module2County.h"

namespace CntyAbbCW {

QString GetCntyAbbCW(const QString& county)
{
    if (county.isEmpty())
        return county;
    const int row = Module2::TableCountyRow(county, Module2::CountyForms::NameOnly);
    const QString abbreviation = row >= 0 ? G.CountyAbbreviations.value(row) : QString();
    // The abbreviation replaces the text only when strictly shorter, so a three-letter name with a
    // three-letter abbreviation is returned unchanged.
    if (!abbreviation.isEmpty() && county.size() > abbreviation.size())
        return abbreviation;
    return county;
}

}   // namespace CntyAbbCW
