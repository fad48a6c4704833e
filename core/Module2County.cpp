#include "core/Module2County.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/ListFormat.h"

namespace Module2 {

namespace {
constexpr int MaxCounties = 1000;

QString valueText(const ListFormat::Value& v)
{
    // A bare value keeps its characters as written.
    return v.kind == ListFormat::Value::Kind::Bool ? v.toText() : v.text;
}
}   // namespace

bool LoadCountyList()
{
    G.CountyNames.clear();
    G.CountyAbbreviations.clear();
    QByteArray data;
    if (!Files::readAll(Files::resolve(G.ProgramFolder, QStringLiteral("county2.txt")), data))
        return false;
    ListFormat::Reader reader(std::move(data));
    ListFormat::Value first, second;
    while (!reader.atEnd()) {
        if (!reader.next(first) || !reader.next(second))
            return false;   // the file ends inside a row
        const QString stateAndName = valueText(first);
        if (stateAndName.left(2) != G.PartyState)
            continue;
        if (G.CountyNames.size() == MaxCounties)
            return false;
        G.CountyNames.append(stateAndName.mid(2));
        G.CountyAbbreviations.append(valueText(second));
    }
    // A table without a county of the state would refuse every county entered, with no word
    // why: the caller reports it as it reports a missing file.
    return !G.CountyNames.isEmpty();
}

namespace {
// A stop, blank or other mark between the words of a name; a control character is none.
bool isWordBreak(QChar c) { return c.isSpace() || c.isPunct() || c.isSymbol(); }
}   // namespace

int countyPrefixLength(const QString& typed, const QString& name)
{
    const qsizetype n = name.size();
    qsizetype j = 0;
    for (qsizetype i = 0; i < typed.size();) {
        if (isWordBreak(typed[i])) {
            // Marks typed between words stand for the name's own there, whichever they are: as
            // many of them as were typed, or all of them when the last one typed is a blank ("St."
            // covers "St." of "St. Joseph", "St " and "St. " cover "St. ").
            const qsizetype from = i;
            while (i < typed.size() && isWordBreak(typed[i]))
                ++i;
            if (j >= n || !isWordBreak(name[j]))
                return -1;
            const qsizetype runStart = j;
            while (j < n && isWordBreak(name[j]))
                ++j;
            if (!typed[i - 1].isSpace())
                j = qMin(j, runStart + (i - from));
            continue;
        }
        // The name's marks between words may be left out.
        while (j < n && isWordBreak(name[j]))
            ++j;
        if (j >= n || typed[i].toCaseFolded() != name[j].toCaseFolded())
            return -1;
        ++i;
        ++j;
    }
    return int(j);
}

int abbreviationRow(const QString& text)
{
    const QString wanted = text.toUpper();
    const qsizetype n = qMin(G.CountyNames.size(), G.CountyAbbreviations.size());
    for (qsizetype i = 0; i < n; ++i)
        if (G.CountyAbbreviations[i] == wanted)
            return int(i);
    return -1;
}

int TableCountyRow(const QString& text, CountyForms forms)
{
    const QStringList& names = G.CountyNames;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    if (forms == CountyForms::NameOnly || text.isEmpty())
        return -1;
    for (qsizetype i = 0; i < names.size(); ++i)
        if (countyPrefixLength(text, names[i]) == names[i].size())
            return int(i);
    return abbreviationRow(text);
}

QString TableCounty(const QString& text, CountyForms forms)
{
    const int row = TableCountyRow(text, forms);
    return row < 0 ? QString() : G.CountyNames[row];
}

int UpperCaseKey(int keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        return keyAscii - 32;
    if (keyAscii == '"')
        return 0;
    return keyAscii;
}

int DigitsOnlyKey(int keyAscii)
{
    if (keyAscii == 8 || (keyAscii >= '0' && keyAscii <= '9'))
        return keyAscii;
    return 0;
}

}   // namespace Module2
