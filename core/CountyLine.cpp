/*
 * Keeps the own county and the line together: every county taken in goes through spelled(), and
 * every comparison goes through sameCounty, so spelling and case never make two entries of one
 * county. add keeps counties_ sorted as it inserts, and furtherCounties works out the rest of the
 * line from own_ at each call.
 */
#include "core/CountyLine.h"

#include "core/Module2County.h"

namespace {

bool sameCounty(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

int indexOf(const QStringList& list, const QString& county)
{
    for (int i = 0; i < list.size(); ++i)
        if (sameCounty(list[i], county))
            return i;
    return -1;
}

// `county` as the table spells the county it names; as given when it names none (a table not
// loaded yet, a county of another state).
QString spelled(const QString& county, Module2::CountyForms forms)
{
    const QString inTable = Module2::TableCounty(county, forms);
    return inTable.isEmpty() ? county : inTable;
}

}   // namespace

void CountyLine::setOwnCounty(const QString& county)
{
    own_ = spelled(county, Module2::CountyForms::NameOnly);
    counties_.clear();
}

bool CountyLine::changeOwnCounty(const QString& county)
{
    own_ = spelled(county, Module2::CountyForms::Any);
    const bool ended = !counties_.isEmpty();
    counties_.clear();
    return ended;
}

bool CountyLine::takeLine(const CountyLine& edited)
{
    counties_ = edited.counties_;
    if (counties_.isEmpty())
        return false;
    own_ = counties_.first();
    return true;
}

int CountyLine::add(const QString& county)
{
    const QString name = spelled(county, Module2::CountyForms::Any);
    if (indexOf(counties_, name) >= 0)
        return -1;
    int at = 0;
    // Walks past every entry that sorts at or before the name; with "Boone" and "Marion" listed,
    // "Clay" stops at Marion and goes in at index 1.
    while (at < counties_.size() && QString::compare(counties_[at], name, Qt::CaseInsensitive) <= 0)
        ++at;
    counties_.insert(at, name);
    return at;
}

void CountyLine::removeAt(int index)
{
    if (index >= 0 && index < counties_.size())
        counties_.removeAt(index);
}

QStringList CountyLine::furtherCounties() const
{
    // A line that lacks the own county yields nothing, not the whole line.
    if (indexOf(counties_, own_) < 0)
        return {};
    QStringList further;
    for (const QString& county : counties_)
        if (!sameCounty(county, own_))
            further << county;
    return further;
}
