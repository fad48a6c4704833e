// The own county and the rover's county line: the counties in list order, each once, the own
// county one of them, and what the profile, a plain county change and the rover window's Done do
// to them. Every county is taken in as the county table spells it.
#include <gtest/gtest.h>

#include "core/Globals.h"

namespace {

class CountyLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        G.CountyNames = {"Adams", "Hamilton", "Hendricks", "Henry", "Marion", "Morgan", "Putnam", "Vigo", "Wayne"};
        G.CountyAbbreviations = {"ADAM", "HAMI", "HEND", "HENR", "MARI", "MORG", "PUTN", "VIGO", "WAYN"};
    }
    // The own county `own` on a line of `counties`, added as the rover window adds them.
    static CountyLine line(const QString& own, const QStringList& counties)
    {
        CountyLine l;
        l.setOwnCounty(own);
        for (const QString& c : counties)
            l.add(c);
        return l;
    }
};

// Alphabetical, each county once whatever case or abbreviation names it again.
TEST_F(CountyLineTest, KeepsAlphabeticalOrderAndEachCountyOnce)
{
    CountyLine l;
    EXPECT_EQ(l.add(QStringLiteral("wayne")), 0);
    EXPECT_EQ(l.add(QStringLiteral("Henry")), 0);
    EXPECT_EQ(l.add(QStringLiteral("henry")), -1);
    EXPECT_EQ(l.add(QStringLiteral("WAYN")), -1);
    EXPECT_EQ(l.add(QStringLiteral("mari")), 1);
    EXPECT_EQ(l.add(QStringLiteral("Adams")), 0);
    EXPECT_EQ(l.counties(), (QStringList{"Adams", "Henry", "Marion", "Wayne"}));
    l.removeAt(0);
    l.removeAt(7);   // out of range: nothing
    EXPECT_EQ(l.counties(), (QStringList{"Henry", "Marion", "Wayne"}));
}

// The further counties are the line without the own county; without the own county on it, the
// line logs nothing more.
TEST_F(CountyLineTest, FurtherCountiesAreTheLineWithoutTheOwnCounty)
{
    struct Case {
        const char* name;
        QStringList line;
        QString own;
        QStringList further;
    };
    const Case cases[] = {
        {"no line", {}, "Hendricks", {}},
        {"the own county alone", {"Hendricks"}, "Hendricks", {}},
        {"three counties, the own one first", {"Morgan", "Hendricks", "Marion"}, "Hendricks", {"Marion", "Morgan"}},
        {"the own county in the middle", {"Morgan", "Hendricks", "Marion"}, "Marion", {"Hendricks", "Morgan"}},
        {"the own county entered in another case", {"Morgan", "Hendricks"}, "MORGAN", {"Hendricks"}},
        {"a county entered twice is listed once", {"Henry", "Henry"}, "Henry", {}},
        {"twice beside the own county", {"Adams", "adams", "Marion"}, "Adams", {"Marion"}},
        {"the own county not on the line", {"Morgan", "Marion"}, "Putnam", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(line(c.own, c.line).furtherCounties(), c.further);
    }
}

// A plain county change names the one county the station is in: it ends the line, whichever
// county it names, the own county included. The own county is always the one chosen, as the table
// spells it.
TEST_F(CountyLineTest, APlainChangeEndsTheLineWhicheverCountyItNames)
{
    struct Case {
        const char* name;
        QString chosen;
        QString own;
    };
    const Case cases[] = {
        {"a county off the line", "Putnam", "Putnam"},
        {"another county of the line", "Marion", "Marion"},
        {"another county of the line in capitals", "MORGAN", "Morgan"},
        {"another county of the line by its abbreviation", "mari", "Marion"},
        {"the own county again", "Hendricks", "Hendricks"},
        {"the own county in another case", "hendricks", "Hendricks"},
        {"the own county by its abbreviation", "HEND", "Hendricks"},
    };
    const QStringList three = {"Hendricks", "Marion", "Morgan"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G.RoverLine = line(QStringLiteral("Hendricks"), {});
        ASSERT_TRUE(G.RoverLine.takeLine(line(QString(), three)));
        ASSERT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Hendricks"));
        EXPECT_TRUE(G.RoverLine.changeOwnCounty(c.chosen));
        EXPECT_EQ(G.RoverLine.ownCounty(), c.own);
        EXPECT_EQ(G.RoverLine.counties(), QStringList());
        EXPECT_EQ(G.RoverLine.furtherCounties(), QStringList());
    }
    // Without a line a county change ends nothing.
    G.RoverLine = CountyLine();
    EXPECT_FALSE(G.RoverLine.changeOwnCounty(QStringLiteral("VIGO")));
    EXPECT_EQ(G.RoverLine.ownCounty(), QStringLiteral("Vigo"));
}

// The rover window edits a copy of the line; its Done puts the copy in force, its first county
// the own county. An empty copy ends the line and leaves the own county to the county change.
TEST_F(CountyLineTest, TheRoverWindowsDonePutsItsLineInForce)
{
    const QStringList three = {"Hendricks", "Marion", "Morgan"};
    CountyLine inForce = line(QStringLiteral("Hendricks"), {});
    ASSERT_TRUE(inForce.takeLine(line(QString(), three)));
    EXPECT_EQ(inForce.ownCounty(), QStringLiteral("Hendricks"));

    // The rover drives on: Hendricks taken off a copy, Putnam added. Nothing is in force yet.
    CountyLine edited = inForce;
    edited.removeAt(0);
    edited.add(QStringLiteral("putnam"));
    EXPECT_EQ(inForce.counties(), three);
    EXPECT_EQ(inForce.furtherCounties(), (QStringList{"Marion", "Morgan"}));

    EXPECT_TRUE(inForce.takeLine(edited));
    EXPECT_EQ(inForce.ownCounty(), QStringLiteral("Marion"));
    EXPECT_EQ(inForce.counties(), (QStringList{"Marion", "Morgan", "Putnam"}));
    EXPECT_EQ(inForce.furtherCounties(), (QStringList{"Morgan", "Putnam"}));

    // Every county taken off: no line, the own county as it was.
    EXPECT_FALSE(inForce.takeLine(CountyLine()));
    EXPECT_EQ(inForce.ownCounty(), QStringLiteral("Marion"));
    EXPECT_EQ(inForce.counties(), QStringList());
    EXPECT_EQ(inForce.furtherCounties(), QStringList());
}

// The profile's own county (QSOpref.txt, the setup's Done): a county of the table in its
// spelling, anything else as given; the station is on no line.
TEST_F(CountyLineTest, TheProfilesOwnCountyIsSpelledAsTheTableSpellsIt)
{
    struct Case {
        const char* given;
        const char* own;
    };
    const Case cases[] = {
        {"HAMILTON", "Hamilton"},
        {"hamilton", "Hamilton"},
        {"HAMI", "HAMI"},   // an abbreviation only where the station is known to be in the state
        {"Cook", "Cook"},   // a county of another state
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CountyLine l = line(QStringLiteral("Hendricks"), {"Hendricks", "Marion"});
        l.setOwnCounty(QLatin1String(c.given));
        EXPECT_EQ(l.ownCounty(), QLatin1String(c.own));
        EXPECT_EQ(l.counties(), QStringList());
    }
}

}   // namespace
