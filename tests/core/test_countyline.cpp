// The rover's county line: its counties in list order, the own county one of them, and what a
// county change does to it.
#include <gtest/gtest.h>

#include "core/Globals.h"

namespace {

class CountyLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        G.CurrentCounty = QStringLiteral("Hendricks");
    }
    static CountyLine line(const QStringList& counties)
    {
        CountyLine l;
        for (const QString& c : counties)
            l.add(c);
        return l;
    }
};

TEST_F(CountyLineTest, KeepsAlphabeticalOrderAndRepeats)
{
    CountyLine l;
    l.add(QStringLiteral("Wayne"));
    l.add(QStringLiteral("Henry"));
    l.add(QStringLiteral("henry"));
    EXPECT_EQ(l.add(QStringLiteral("Adams")), 0);
    EXPECT_EQ(l.counties(), (QStringList{"Adams", "Henry", "henry", "Wayne"}));
    l.removeAt(0);
    l.removeAt(7);   // out of range: nothing
    EXPECT_EQ(l.counties(), (QStringList{"Henry", "henry", "Wayne"}));
}

// The further counties are the line without one entry of the own county; without the own
// county on it, the line logs nothing more.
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
        {"the own county in another case", {"Morgan", "Hendricks"}, "MORGAN", {"Hendricks"}},
        {"listed twice: once more", {"Henry", "Henry"}, "Henry", {"Henry"}},
        {"the own county not on the line", {"Morgan", "Marion"}, "Putnam", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G.CurrentCounty = c.own;
        EXPECT_EQ(line(c.line).furtherCounties(), c.further);
    }
}

// The operator's county change: a county off the line ends it, one on it keeps it and becomes the
// county sent first; the own county is always the one chosen.
TEST_F(CountyLineTest, ChoosingACountyOffTheLineEndsIt)
{
    struct Case {
        const char* name;
        QString chosen;
        bool ended;
        QStringList lineAfter, further;
    };
    const QStringList three = {"Hendricks", "Marion", "Morgan"};
    const Case cases[] = {
        {"a county off the line", "Putnam", true, {}, {}},
        {"the own county again", "Hendricks", false, three, {"Marion", "Morgan"}},
        {"another county of the line", "marion", false, three, {"Hendricks", "Morgan"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G.CurrentCounty = QStringLiteral("Hendricks");
        G.RoverLine = line(three);
        EXPECT_EQ(G.RoverLine.chooseOwnCounty(c.chosen), c.ended);
        EXPECT_EQ(G.CurrentCounty, c.chosen);
        EXPECT_EQ(G.RoverLine.ownCounty(), c.chosen);
        EXPECT_EQ(G.RoverLine.counties(), c.lineAfter);
        EXPECT_EQ(G.RoverLine.furtherCounties(), c.further);
    }
    // Without a line a county change ends nothing.
    G.RoverLine.clear();
    EXPECT_FALSE(G.RoverLine.chooseOwnCounty(QStringLiteral("Vigo")));
    EXPECT_EQ(G.CurrentCounty, QStringLiteral("Vigo"));
}

}   // namespace
