// The county table from county2.txt and the keystroke filters.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Module2County.h"

namespace {

class CountyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        G.ProgramFolder = dir.path();
        G.PartyState = QStringLiteral("IN");
    }
    void writeCounties(const QByteArray& data)
    {
        QFile f(dir.filePath(QStringLiteral("county2.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    QTemporaryDir dir;
};

const QByteArray kThreeStates = "\"OHAdams\",\"ADAM\"\r\n"
                                "\"INMarion\",\"MARI\"\r\n"
                                "\"INAdams\",\"ADAM\"\r\n"
                                "\"inLake\",\"LAKE\"\r\n"
                                "\"KYBoone\",\"BOON\"\r\n"
                                "\"INLa Porte\",\"LAPO\"\r\n"
                                "\"INSt. Joseph\",\"stjo\"\r\n"
                                "\"INAllen\",\"MARI\"\r\n";

}   // namespace

TEST_F(CountyTest, KeepsOnlyTheContestStatesRowsInFileOrder)
{
    writeCounties(kThreeStates);
    EXPECT_TRUE(Module2::LoadCountyList());
    EXPECT_EQ(G.CountyNames, QStringList({"Marion", "Adams", "La Porte", "St. Joseph", "Allen"}));
    EXPECT_EQ(G.CountyAbbreviations, QStringList({"MARI", "ADAM", "LAPO", "stjo", "MARI"}));
}

// An abbreviation names the county of the first row that has it, by the one lookup.
TEST_F(CountyTest, AbbreviationGivesTheFirstCountyWithIt)
{
    writeCounties(kThreeStates);
    ASSERT_TRUE(Module2::LoadCountyList());
    struct Case {
        const char* typed;
        const char* county;
    };
    const Case cases[] = {
        {"MARI", "Marion"},   // shared with Allen further down: the earlier row wins
        {"mari", "Marion"}, {"Lapo", "La Porte"}, {"ADAM", "Adams"},   // the IN row, not the OH row before it
        {"stjo", ""},                                                  // stored in lower case: never found
        {"STJO", ""},       {"Marion", "Marion"},                      // a full name names its county all the same
        {"LAKE", ""},                                                  // its row was not the contest state's
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module2::TableCounty(c.typed, Module2::CountyForms::Any), c.county) << c.typed;
}

TEST_F(CountyTest, EmptyTableFindsNothing)
{
    for (const char* typed : {"MARI", "Marion", "marion"})
        EXPECT_EQ(Module2::TableCounty(typed, Module2::CountyForms::Any), "") << typed;
}

// The one lookup of a county: the table's name for a name in any case, and, where the caller
// takes every form, for the words of a name and an abbreviation; nothing for any other text.
TEST_F(CountyTest, TheTablesCountyForATextIgnoringCase)
{
    writeCounties(kThreeStates);
    ASSERT_TRUE(Module2::LoadCountyList());
    struct Case {
        const char* entered;
        const char* byName;     // CountyForms::NameOnly
        const char* orAbbrev;   // CountyForms::Any
    };
    const Case cases[] = {
        {"MARION", "Marion", "Marion"},
        {"marion", "Marion", "Marion"},
        {"MARIon", "Marion", "Marion"},
        {"la porte", "La Porte", "La Porte"},
        {"ST. JOSEPH", "St. Joseph", "St. Joseph"},
        {"Allen", "Allen", "Allen"},
        {"Lake", "", ""},         // no county of the contest state
        {"MARI", "", "Marion"},   // an abbreviation is no name
        {"lapo", "", "La Porte"},
        // The words of a name as people write them, without the table's stop or blank.
        {"st joseph", "", "St. Joseph"},
        {"StJoseph", "", "St. Joseph"},
        {"st.joseph", "", "St. Joseph"},
        {"laporte", "", "La Porte"},
        {"LA  PORTE", "", "La Porte"},
        {"s t. joseph", "", ""},   // a blank never stands for a letter
        {"st", "", ""},            // one word of a name is no county
        {"saint joseph", "", ""},
        {"stjo", "", ""},   // stored in lower case: never found
        {"Mario", "", ""},
        {"Marion ", "", ""},   // nothing is trimmed
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Module2::TableCounty(c.entered, Module2::CountyForms::NameOnly), c.byName) << c.entered;
        EXPECT_EQ(Module2::TableCounty(c.entered, Module2::CountyForms::Any), c.orAbbrev) << c.entered;
    }
}

// How far a text typed runs into a county name as operators write it: the stops and blanks
// between the name's words may be left out or written otherwise, but stand for no letter.
TEST(CountyPrefix, StopsAndBlanksBetweenWordsAreTheOperatorsToWrite)
{
    const struct {
        const char* typed;
        const char* name;
        int covered;
    } cases[] = {
        {"", "St. Joseph", 0},     {"s", "St. Joseph", 1},          {"ST", "St. Joseph", 2},  {"st.", "St. Joseph", 3},
        {"st ", "St. Joseph", 4},  {"st. ", "St. Joseph", 4},       {"stj", "St. Joseph", 5}, {"st j", "St. Joseph", 5},
        {"st.j", "St. Joseph", 5}, {"st joseph", "St. Joseph", 10}, {"dek", "De Kalb", 4},    {"de k", "De Kalb", 4},
        {"Adams", "Adams", 5},     {"adamsx", "Adams", -1},         {"st ", "Starke", -1},    {" st", "St. Joseph", -1},
        {"s t", "St. Joseph", -1}, {"st\b", "St. Joseph", -1},   // a control key is no blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(Module2::countyPrefixLength(QString::fromLatin1(c.typed), QString::fromLatin1(c.name)), c.covered)
            << c.typed << " / " << c.name;
}

TEST_F(CountyTest, MissingFileLeavesAnEmptyTableAndFails)
{
    G.CountyNames = QStringList({"Old"});
    G.CountyAbbreviations = QStringList({"OLD"});
    EXPECT_FALSE(Module2::LoadCountyList());
    EXPECT_TRUE(G.CountyNames.isEmpty());
    EXPECT_TRUE(G.CountyAbbreviations.isEmpty());
}

// A table without a county of the contest state would refuse every county with no word why: the
// load fails as for a missing file, so the caller says so.
TEST_F(CountyTest, AFileWithoutACountyOfTheStateFails)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    const Case cases[] = {
        {"empty", ""},
        {"blank lines only", "\r\n\r\n"},
        {"other states only", "\"OHAdams\",\"ADAM\"\r\n\"inLake\",\"LAKE\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeCounties(c.data);
        EXPECT_FALSE(Module2::LoadCountyList());
        EXPECT_TRUE(G.CountyNames.isEmpty());
    }
}

TEST_F(CountyTest, LoadStopsAtAFileEndingInsideARowKeepingTheRowsRead)
{
    writeCounties("\"INMarion\",\"MARI\"\r\n\"INAllen\"\r\n");
    EXPECT_FALSE(Module2::LoadCountyList());
    EXPECT_EQ(G.CountyNames, QStringList({"Marion"}));
}

TEST_F(CountyTest, TableHoldsAtMost1000Counties)
{
    QByteArray data;
    for (int i = 1; i <= 1001; ++i)
        data += "\"INC" + QByteArray::number(i) + "\",\"A" + QByteArray::number(i) + "\"\r\n";
    writeCounties(data);
    EXPECT_FALSE(Module2::LoadCountyList());
    EXPECT_EQ(G.CountyNames.size(), 1000);
    EXPECT_EQ(G.CountyNames.last(), "C1000");
    EXPECT_EQ(G.CountyAbbreviations.size(), 1000);
}

TEST_F(CountyTest, FileNameIsFoundWithoutRegardToCase)
{
    QFile f(dir.filePath(QStringLiteral("COUNTY2.TXT")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\"INMarion\",\"MARI\"\r\n");
    f.close();
    EXPECT_TRUE(Module2::LoadCountyList());
    EXPECT_EQ(G.CountyNames, QStringList({"Marion"}));
}

TEST(KeyFilters, UpperCaseKey)
{
    struct Case {
        int in, out;
    };
    const Case cases[] = {
        {'q', 'Q'},
        {'a', 'A'},
        {'z', 'Z'},
        {'Q', 'Q'},
        {'7', '7'},
        {'/', '/'},
        {8, 8},
        {9, 9},
        {13, 13},
        {' ', ' '},
        {0xE9, 0xE9} /* e acute */,
        {'{', '{'},
        {'`', '`'},
        {'"', 0},   // a double quote never enters a list-format text
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module2::UpperCaseKey(c.in), c.out) << c.in;
}

TEST(KeyFilters, DigitsOnlyKey)
{
    struct Case {
        int in, out;
    };
    const Case cases[] = {
        {'5', '5'}, {'0', '0'}, {'9', '9'}, {8, 8}, {'a', 0}, {' ', 0}, {'/', 0}, {13, 0}, {'"', 0}, {'-', 0}, {':', 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Module2::DigitsOnlyKey(c.in), c.out) << c.in;
}
