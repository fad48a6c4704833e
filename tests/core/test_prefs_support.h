#pragma once
// Profiles and their 25 items at a glance, for the tests of QSOpref.txt.
#include <QStringList>
#include <QVector>

#include "core/Globals.h"
#include "core/ListFormat.h"

namespace PrefsFixture {

// A full in-state rover profile with every item set.
inline void fillProfile()
{
    G.OwnCall = QStringLiteral("W9ABC");
    G.OwnStateProvince = QStringLiteral("IN");
    G.OwnCountry = QStringLiteral("USA");
    G.OwnSection = QStringLiteral("IN");
    G.OwnName = QString();
    G.OwnCategory = QStringLiteral("SINGLE-OP");
    G.RoverLine.setOwnCounty(QStringLiteral("Marion"));
    G.OwnCity = QStringLiteral("Carmel");
    G.CurrentMode = QStringLiteral("CW");
    G.CurrentBand = QStringLiteral("20");
    G.UtcOffsetHours = 5;
    G.OwnLongitude = -86.15f;
    G.OwnLatitude = 39.77f;
    G.OwnContinent = QStringLiteral("NA");
    G.FormSizePercent = 80;
    G.WorkedColor = 65280;
    G.UnworkedColor = 255;
    G.OpSecondsSaved = 3725.5f;
    G.PartyState = QStringLiteral("IN");
    G.OutOfStateFlag = 0;
    G.RoverFlag = 1;
    G.VoiceNavLevel = 2;
    G.RigType = QStringLiteral("None");
    G.TaskbarOption = 1;
    G.ListPreviousFlag = 1;
}

// fillProfile for an out-of-state station with a name: a file read shifted would start it as
// an in-state one.
inline void fillOutOfStateProfile()
{
    fillProfile();
    G.OwnName = QStringLiteral("Pat Doe");
    G.OutOfStateFlag = 1;
    G.RoverFlag = 0;
}

// The 25 items in file order as text, for a whole profile's values at a glance.
inline QStringList itemValues()
{
    const auto n = [](double v) { return ListFormat::formatDouble(v); };
    const auto f = [](float v) { return ListFormat::formatSingle(v); };
    return {
        G.OwnCall,           G.OwnStateProvince,      G.OwnCountry,        G.OwnSection,       G.OwnName,
        G.OwnCategory,       G.RoverLine.ownCounty(), G.OwnCity,           G.CurrentMode,      G.CurrentBand,
        f(G.UtcOffsetHours), f(G.OwnLongitude),       f(G.OwnLatitude),    G.OwnContinent,     n(G.FormSizePercent),
        n(G.WorkedColor),    n(G.UnworkedColor),      f(G.OpSecondsSaved), G.PartyState,       n(G.OutOfStateFlag),
        n(G.RoverFlag),      n(G.VoiceNavLevel),      G.RigType,           n(G.TaskbarOption), n(G.ListPreviousFlag)};
}

// Items `from` to `to` by their numbers.
inline QVector<int> items(int from, int to)
{
    QVector<int> numbers;
    for (int i = from; i <= to; ++i)
        numbers << i;
    return numbers;
}

}   // namespace PrefsFixture
