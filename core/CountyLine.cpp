#include "core/CountyLine.h"

#include "core/Globals.h"

namespace {

int indexOf(const QStringList& list, const QString& county)
{
    for (int i = 0; i < list.size(); ++i)
        if (QString::compare(list[i], county, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}   // namespace

int CountyLine::add(const QString& county)
{
    int at = 0;
    while (at < counties_.size() && QString::compare(counties_[at], county, Qt::CaseInsensitive) <= 0)
        ++at;
    counties_.insert(at, county);
    return at;
}

void CountyLine::removeAt(int index)
{
    if (index >= 0 && index < counties_.size())
        counties_.removeAt(index);
}

QString CountyLine::ownCounty() const { return G.CurrentCounty; }

bool CountyLine::chooseOwnCounty(const QString& county)
{
    G.CurrentCounty = county;
    if (counties_.isEmpty() || indexOf(counties_, county) >= 0)
        return false;
    counties_.clear();
    return true;
}

QStringList CountyLine::furtherCounties() const
{
    QStringList further = counties_;
    const int own = indexOf(further, G.CurrentCounty);
    if (own < 0)
        return {};
    further.removeAt(own);
    return further;
}
