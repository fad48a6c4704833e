// QSOpref.txt: the 25 items written and read back, short and damaged files, and the UTC offset check.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include "core/Files.h"
#include "core/Globals.h"
#include "core/ListFormat.h"
#include "core/Module2Prefs.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/core/test_prefs_support.h"
#include "tests/core/test_store_fixture.h"

namespace {

using PrefsFixture::fillOutOfStateProfile;
using PrefsFixture::fillProfile;
using PrefsFixture::itemValues;

QByteArray readFile(const QString& path)
{
    QByteArray data;
    Files::readAll(path, data);
    return data;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class QSOprefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        G.ProgramFolder = dir.path();
    }
    void TearDown() override
    {
        Platform::setPrompts(nullptr);
        Platform::setClock(nullptr);
    }
    QString path() const { return dir.filePath(QStringLiteral("QSOpref.txt")); }

    // The PC's clock at 2024/05/04 14:02:11 UTC, its local time `localMinusUtcHours` from UTC.
    void setPcZone(int localMinusUtcHours)
    {
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), localMinusUtcHours * 3600);
        Platform::setClock(&clock);
    }

    // `file` as QSOpref.txt, read at a fresh start: what the reading found.
    Module2::PrefsReading readFresh(const QByteArray& file)
    {
        writeFile(path(), file);
        resetGlobals();
        G.ProgramFolder = dir.path();
        return Module2::ReadQSOpref();
    }
    // The numbers of the items a reading names.
    static QVector<int> unreadNumbers(const Module2::PrefsReading& r)
    {
        QVector<int> numbers;
        for (const Module2::UnreadItem& u : r.unread)
            numbers << u.number;
        return numbers;
    }

    QTemporaryDir dir;
    Platform::FakeClock clock;
};

const QByteArray FullProfileFile =
    "\"W9ABC\"\r\n\"IN\"\r\n\"USA\"\r\n\"IN\"\r\n\"\"\r\n\"SINGLE-OP\"\r\n\"Marion\"\r\n\"Carmel\"\r\n"
    "\"CW\"\r\n\"20\"\r\n5\r\n-86.15\r\n39.77\r\n\"NA\"\r\n80\r\n65280\r\n255\r\n3725.5\r\n\"IN\"\r\n"
    "0\r\n1\r\n2\r\n\"None\"\r\n1\r\n1\r\n";

TEST_F(QSOprefTest, WritesAllItemsLineByLine)
{
    fillProfile();
    Module2::WriteQSOpref();
    const QByteArray data = readFile(path());
    EXPECT_EQ(data, FullProfileFile);
    const QList<QByteArray> lines = data.split('\n');
    ASSERT_EQ(lines.size(), 26);   // 25 lines and nothing after the last CR LF
    EXPECT_EQ(lines[0], "\"W9ABC\"\r");
    EXPECT_EQ(lines[4], "\"\"\r");
    EXPECT_EQ(lines[10], "5\r");
    EXPECT_EQ(lines[11], "-86.15\r");
}

TEST_F(QSOprefTest, ReadsBackEveryValueUnchanged)
{
    fillProfile();
    G.UtcOffsetHours = 5.5f;
    Module2::WriteQSOpref();
    EXPECT_TRUE(readFile(path()).contains("\r\n5.5\r\n"));
    const Globals written = G;

    resetGlobals();
    G.ProgramFolder = dir.path();
    ASSERT_TRUE(Module2::ReadQSOpref());
    EXPECT_EQ(G.OwnCall, written.OwnCall);
    EXPECT_EQ(G.OwnStateProvince, written.OwnStateProvince);
    EXPECT_EQ(G.OwnCountry, written.OwnCountry);
    EXPECT_EQ(G.OwnSection, written.OwnSection);
    EXPECT_EQ(G.OwnName, written.OwnName);
    EXPECT_EQ(G.OwnCategory, written.OwnCategory);
    EXPECT_EQ(G.RoverLine.ownCounty(), written.RoverLine.ownCounty());
    EXPECT_EQ(G.OwnCity, written.OwnCity);
    EXPECT_EQ(G.CurrentMode, written.CurrentMode);
    EXPECT_EQ(G.CurrentBand, written.CurrentBand);
    EXPECT_EQ(G.UtcOffsetHours, 5.5f);
    EXPECT_EQ(G.OwnLongitude, written.OwnLongitude);
    EXPECT_EQ(G.OwnLatitude, written.OwnLatitude);
    EXPECT_EQ(G.OwnContinent, written.OwnContinent);
    EXPECT_EQ(G.FormSizePercent, written.FormSizePercent);
    EXPECT_EQ(G.WorkedColor, written.WorkedColor);
    EXPECT_EQ(G.UnworkedColor, written.UnworkedColor);
    EXPECT_EQ(G.OpSecondsSaved, written.OpSecondsSaved);
    EXPECT_EQ(G.PartyState, written.PartyState);
    EXPECT_EQ(G.OutOfStateFlag, written.OutOfStateFlag);
    EXPECT_EQ(G.RoverFlag, written.RoverFlag);
    EXPECT_EQ(G.VoiceNavLevel, written.VoiceNavLevel);
    EXPECT_EQ(G.RigType, written.RigType);
    EXPECT_EQ(G.TaskbarOption, written.TaskbarOption);
    EXPECT_EQ(G.ListPreviousFlag, written.ListPreviousFlag);

    // Written again from what was read: the same bytes.
    const QByteArray first = readFile(path());
    Module2::WriteQSOpref();
    EXPECT_EQ(readFile(path()), first);
}

TEST_F(QSOprefTest, StartValuesGiveEmptyTextsAndZeros)
{
    Module2::WriteQSOpref();
    EXPECT_EQ(readFile(path()), QByteArray("\"\"\r\n").repeated(10) +
                                    "0\r\n0\r\n0\r\n\"\"\r\n0\r\n0\r\n0\r\n0\r\n\"\"\r\n0\r\n0\r\n0\r\n"
                                    "\"\"\r\n0\r\n0\r\n");
}

TEST_F(QSOprefTest, ShortFileKeepsTheItemsItHoldsAndReportsFailure)
{
    fillProfile();
    G.RigType = QStringLiteral("IC-746");
    G.TaskbarOption = 1;
    const QByteArray full = Module2::QSOprefText();
    resetGlobals();
    G.ProgramFolder = dir.path();
    QList<QByteArray> lines = full.split('\n');
    lines = lines.mid(0, 22);
    writeFile(path(), lines.join('\n') + '\n');

    const Module2::PrefsReading r = Module2::ReadQSOpref();
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.fileRead);
    EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
    EXPECT_EQ(G.UtcOffsetHours, 5.0f);
    EXPECT_EQ(G.PartyState, QStringLiteral("IN"));
    EXPECT_EQ(G.VoiceNavLevel, 2);   // item 22, the last one present
    // Items 23 to 25 take their installed values.
    EXPECT_EQ(G.RigType, QStringLiteral("None"));
    EXPECT_EQ(G.TaskbarOption, 0);
    EXPECT_EQ(G.ListPreviousFlag, 0);
    ASSERT_EQ(r.unread.size(), 3);
    EXPECT_EQ(r.unread[0].number, 23);
    EXPECT_TRUE(r.unread[2].missing);
    EXPECT_EQ(
        r.describe(),
        QStringLiteral("The file ends before item 23 (Rig Interface); items 23 to 25 take their installed values."));
}

// A line that does not hold one value, a value that does not read as its item, or one that lies
// outside what the item can mean, costs that item only: it takes the installed value (the UTC
// offset the PC's own) with a warning, and every other line is read as its item. (Each value here
// is one that no neighbour's item could hold either: where lines swapped or turned round could
// explain it, those items are named too, as below.)
TEST_F(QSOprefTest, AValueThatDoesNotFitItsItemCostsThatItemOnly)
{
    // The PC runs 5 hours behind UTC, as the profile's offset says.
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
    Platform::setClock(&clock);
    fillProfile();
    G.RigType = QStringLiteral("Kenwood 2");
    const QByteArray good = Module2::QSOprefText();
    struct Case {
        int item;
        QByteArray value;        // the line as the file holds it
        const char* kept;        // the line a rewrite gives back while the item keeps the value it took
        const char* installed;   // the item's value afterwards, as the file would hold it
        const char* shownAs;     // the line of the box, after "Item n (Name): "
    };
    const Case cases[] = {
        {12, "abc", "\"abc\"", "0", "\"abc\" does not read; the installed value 0 is used."},
        {11, "1000000", "1000000", "5", "1000000 lies outside -14 to 12; the PC's own UTC offset 5 is used."},
        {11, "-14.5", "-14.5", "5", "-14.5 lies outside -14 to 12; the PC's own UTC offset 5 is used."},
        {11, "12.25", "12.25", "5", "12.25 lies outside -14 to 12; the PC's own UTC offset 5 is used."},
        {11, "\"abc\"", "\"abc\"", "5", "\"abc\" does not read; the PC's own UTC offset 5 is used."},
        {11, "5,5", "5,5", "5", "5,5 is not one value; the PC's own UTC offset 5 is used."},
        {13, "190.5", "190.5", "0", "190.5 lies outside -90 to 90; the installed value 0 is used."},
        {12, "-180.01", "-180.01", "0", "-180.01 lies outside -180 to 180; the installed value 0 is used."},
        {15, "\"big\"", "\"big\"", "100", "\"big\" does not read; the installed value 100 is used."},
        {15, "300", "300", "100", "300 lies outside 30 to 100; the installed value 100 is used."},
        {15, "101", "101", "100", "101 lies outside 30 to 100; the installed value 100 is used."},
        {15, "29", "29", "100", "29 lies outside 30 to 100; the installed value 100 is used."},
        {16, "16777216", "16777216", "255", "16777216 lies outside 0 to 16777215; the installed value 255 is used."},
        {16, "-3e9", "-3000000000", "255", "-3e9 lies outside 0 to 16777215; the installed value 255 is used."},
        {18, "-1e10", "-10000000000", "0", "-1e10 is below 0; the installed value 0 is used."},
        {18, "3600x", "\"3600x\"", "0", "\"3600x\" does not read; the installed value 0 is used."},
        {10, "\"XX\"", "\"XX\"", "\"40\"",
         "\"XX\" is not 160, 80, 40, 20, 15, 10, 6 or 2; the installed value 40 is used."},
        {10, "\"17\"", "\"17\"", "\"40\"",
         "\"17\" is not 160, 80, 40, 20, 15, 10, 6 or 2; the installed value 40 is used."},
        {23, "\"Foo\"", "\"Foo\"", "\"None\"",
         "\"Foo\" is no radio of the rig window's list; the installed value None is used."},
        {19, "\"OH\"", "\"OH\"", "\"IN\"", "\"OH\" is not IN; the installed value IN is used."},
        {1, "\"NOCALL\"", "\"NOCALL\"", "\"\"", "\"NOCALL\" is no call sign; the installed value \"\" is used."},
        {9, "\"SSB\"", "\"SSB\"", "\"CW\"", "\"SSB\" is not CW, PH or DG; the installed value CW is used."},
        {20, "#TRUE#x", "\"#TRUE#x\"", "0", nullptr},
        // A line that is not one value stays as it stands: a quote that does not close takes no
        // later line with it, and a rewrite keeps the file 25 lines.
        {9, "\"CW", "\"CW", "\"CW\"", "\"CW is not one value; the installed value CW is used."},
        {1, "\"W9ABC", "\"W9ABC", "\"\"", "\"W9ABC is not one value; the installed value \"\" is used."},
        {4, "\"IN\",\"OH\"", "\"IN\",\"OH\"", "\"\"", nullptr},
        {23, "\"Kenwood 2\" x", "\"Kenwood 2\" x", "\"None\"", nullptr},
        {12, "-86.15\"", "-86.15\"", "0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        QList<QByteArray> lines = good.split('\n');
        lines[c.item - 1] = c.value + '\r';
        writeFile(path(), lines.join('\n'));
        resetGlobals();
        G.ProgramFolder = dir.path();
        LogCapture log;

        const Module2::PrefsReading r = Module2::ReadQSOpref();
        EXPECT_FALSE(r);
        ASSERT_EQ(r.unread.size(), 1);
        EXPECT_EQ(r.unread[0].number, c.item);
        if (c.shownAs) {
            EXPECT_EQ(r.describe(), QStringLiteral("Item %1 (%2): ").arg(c.item).arg(r.unread[0].caption) +
                                        QString::fromLatin1(c.shownAs));
        }
        EXPECT_EQ(log.warnings("vqplog.core").size(), 1);
        // Written again: the good file with the item as the file held it, for nobody chose the
        // value it took; that value is the installed one.
        QList<QByteArray> expected = good.split('\n');
        expected[c.item - 1] = QByteArray(c.kept) + '\r';
        EXPECT_EQ(Module2::QSOprefText(), expected.join('\n'));
        EXPECT_EQ(Module2::QSOprefText().count("\r\n"), 25);
        G.UnreadPrefs = {};
        expected[c.item - 1] = QByteArray(c.installed) + '\r';
        EXPECT_EQ(Module2::QSOprefText(), expected.join('\n'));
    }

    // Once the item has a value of its own (the operator typed a longitude), that is written;
    // a new reading forgets what the last one kept.
    {
        QList<QByteArray> lines = good.split('\n');
        lines[11] = "abc\r";
        writeFile(path(), lines.join('\n'));
        ASSERT_FALSE(Module2::ReadQSOpref());
        G.OwnLongitude = 86.25f;
        lines[11] = "86.25\r";
        EXPECT_EQ(Module2::QSOprefText(), lines.join('\n'));
        G.OwnLongitude = 0;
        writeFile(path(), good);
        ASSERT_TRUE(Module2::ReadQSOpref());
        EXPECT_EQ(Module2::QSOprefText(), good);
    }

    // A latitude just off the globe beside a longitude that could be a latitude: the two lines may
    // as well have been swapped (a longitude of 90.5, a latitude of -86.15), so neither item takes
    // a value from them, and the box names both with the lines they could be.
    {
        QList<QByteArray> lines = good.split('\n');
        lines[12] = "90.5\r";
        writeFile(path(), lines.join('\n'));
        const Module2::PrefsReading r = Module2::ReadQSOpref();
        EXPECT_EQ(r.describe(),
                  QStringLiteral("Item 12 (Longitude): -86.15 or 90.5 could be its line, as the file's changes read "
                                 "more than one way; the installed value 0 is used.\r\n"
                                 "Item 13 (Latitude): -86.15 or 90.5 could be its line, as the file's changes read "
                                 "more than one way; the installed value 0 is used."));
        EXPECT_EQ(G.OwnLongitude, 0.0f);
        EXPECT_EQ(G.OwnLatitude, 0.0f);
    }

    // The edges of each range are values the items can mean: a PC at UTC+14 adds -14 hours to
    // get UTC, one at UTC-12 adds 12.
    QList<QByteArray> lines = good.split('\n');
    lines[10] = "-14\r";
    lines[11] = "180\r";
    lines[12] = "-90\r";
    lines[14] = "0\r";
    writeFile(path(), lines.join('\n'));
    EXPECT_TRUE(Module2::ReadQSOpref());
    EXPECT_EQ(G.UtcOffsetHours, -14.0f);
    lines[10] = "12\r";
    writeFile(path(), lines.join('\n'));
    EXPECT_TRUE(Module2::ReadQSOpref());
    EXPECT_EQ(G.UtcOffsetHours, 12.0f);
}

// The file is one item a line. What surrounds the 25 lines does not move them: a byte-order
// mark before the first, blanks and line ends after the last, LF alone as the line end. An
// empty line is the empty value of a text that may be empty; an item that cannot be empty (the
// offset) is named. A file of 25 lines, each fitting its item, is read as it stands, also with an
// emptied line among the texts. Where the file's changes read more than one way, the items they
// could move are named: the lines after the 25th could be the last items' with lines added before
// them (but "more" is no radio), and a file cut short could have lost a line before its cut as well.
TEST_F(QSOprefTest, EachLineIsItsItem)
{
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
    Platform::setClock(&clock);
    fillProfile();
    const QByteArray good = Module2::QSOprefText();
    QList<QByteArray> emptyContinent = good.split('\n');
    emptyContinent[13] = "\r";
    QList<QByteArray> emptyCounty = good.split('\n');
    emptyCounty[6] = "\r";
    QList<QByteArray> emptyOffset = good.split('\n');
    emptyOffset[10] = "\r";
    struct Case {
        const char* name;
        QByteArray file;
        QVector<int> named;
        const char* call;
        const char* county;
        const char* continent;
    };
    const Case cases[] = {
        {"whole", good, {}, "W9ABC", "Marion", "NA"},
        {"byte-order mark", ListFormat::ByteOrderMark + good, {}, "W9ABC", "Marion", "NA"},
        {"blank lines and blanks after the last", good + "\r\n  \r\n\t\r\n", {}, "W9ABC", "Marion", "NA"},
        {"LF line ends", QByteArray(good).replace("\r\n", "\n"), {}, "W9ABC", "Marion", "NA"},
        {"last line without its line end", good.chopped(2), {}, "W9ABC", "Marion", "NA"},
        {"an empty line for a text", emptyContinent.join('\n'), {}, "W9ABC", "Marion", ""},
        {"an empty line for a text among texts", emptyCounty.join('\n'), {}, "W9ABC", "", "NA"},
        {"an empty line for the offset", emptyOffset.join('\n'), {11}, "W9ABC", "Marion", "NA"},
        {"lines after the 25th", good + "\"more\"\r\n1\r\n", {24, 25}, "W9ABC", "Marion", "NA"},
        {"cut before item 7", good.left(good.indexOf("\"Marion\"")), PrefsFixture::items(2, 25), "W9ABC", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.file);
        resetGlobals();
        G.ProgramFolder = dir.path();
        const Module2::PrefsReading r = Module2::ReadQSOpref();
        EXPECT_EQ(unreadNumbers(r), c.named) << r.describe().toStdString();
        EXPECT_EQ(G.OwnCall, QLatin1String(c.call));
        EXPECT_EQ(G.RoverLine.ownCounty(), QLatin1String(c.county));
        EXPECT_EQ(G.OwnContinent, QLatin1String(c.continent));
        EXPECT_EQ(G.RigType, QStringLiteral("None"));
    }
    // The offset of a file cut before it is the PC's own, and the box says so.
    EXPECT_EQ(G.UtcOffsetHours, 5.0f);
    EXPECT_TRUE(Module2::ReadQSOpref().describe().endsWith(
        QStringLiteral("The file ends before item 8 (City); items 8 to 25 take their installed values, and item 11 "
                       "(Hours added for UTC) the PC's own UTC offset, 5.")));
}

// A profile edited by hand or carried between systems: blank lines are no items, any of CR LF,
// LF, CR and LF CR ends a line, and a quoted text runs to its closing quote, line ends and all.
// Every item keeps its own value; an item that cannot be read is named and takes its installed
// value, never its neighbour's.
TEST_F(QSOprefTest, DamagedLayoutsKeepEveryItemInItsPlace)
{
    setPcZone(-5);
    fillOutOfStateProfile();
    const QStringList expected = itemValues();
    const QList<QByteArray> lines = Module2::QSOprefText().chopped(2).split('\n');
    ASSERT_EQ(lines.size(), 25);
    QList<QByteArray> bare;   // the lines without their CR
    for (const QByteArray& l : lines)
        bare << (l.endsWith('\r') ? l.chopped(1) : l);
    const auto joined = [](QList<QByteArray> items, const QByteArray& end) { return items.join(end) + end; };
    const auto withItem = [&bare](int number, const QByteArray& line) {
        QList<QByteArray> l = bare;
        l[number - 1] = line;
        return l;
    };
    QList<QByteArray> twoBlankAfter12 = bare;
    twoBlankAfter12.insert(12, QByteArray());
    twoBlankAfter12.insert(12, QByteArray());
    QList<QByteArray> blanksEverywhere;
    blanksEverywhere << "  "
                     << "\t";
    for (const QByteArray& l : bare)
        blanksEverywhere << l << " \t ";

    struct Case {
        const char* name;
        QByteArray file;
        const char* name5;     // the name as read
        QVector<int> unread;   // the items named as not read
    };
    const Case cases[] = {
        {"two blank lines after item 12", joined(twoBlankAfter12, "\r\n"), "Pat Doe", {}},
        {"LF CR line ends", joined(bare, "\n\r"), "Pat Doe", {}},
        {"CR line ends", joined(bare, "\r"), "Pat Doe", {}},
        {"lines of blanks before and between the items", joined(blanksEverywhere, "\r\n"), "Pat Doe", {}},
        {"mixed line ends",
         bare.mid(0, 8).join("\r\n") + "\n\r" + bare.mid(8, 9).join("\n") + "\r\r" + bare.mid(17).join("\r"),
         "Pat Doe",
         {}},
        {"a quoted name over two lines", joined(withItem(5, "\"Pat\r\nDoe\""), "\r\n"), "Pat\r\nDoe", {}},
        {"a quoted name over two lines, LF CR line ends",
         joined(withItem(5, "\"Pat\n\rDoe\""), "\n\r"),
         "Pat\n\rDoe",
         {}},
        {"a quoted name with a blank line inside",
         joined(withItem(5, "\"Pat\r\n\r\nDoe\""), "\r\n"),
         "Pat\r\n\r\nDoe",
         {}},
        {"a name without its closing quote", joined(withItem(5, "\"Pat Doe"), "\r\n"), "", {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Module2::PrefsReading r = readFresh(c.file);
        EXPECT_EQ(unreadNumbers(r), c.unread);
        QStringList want = expected;
        want[4] = QLatin1String(c.name5);
        EXPECT_EQ(itemValues().join(QLatin1String(" | ")).toStdString(), want.join(QLatin1String(" | ")).toStdString());
    }
}

// The lines of a file as written, without their CR LF.
QList<QByteArray> bareLines(const QByteArray& file)
{
    QList<QByteArray> lines = file.split('\n');
    lines.removeLast();   // the empty rest after the last line end
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

QString joinedValues(const QStringList& values) { return values.join(QLatin1String(" | ")); }

// The items that may hold the empty text (the setup stores an empty box; the mode, band, contest
// state and rig type are names of their own).
bool isPlainTextItem(int item) { return (item >= 1 && item <= 8) || item == 14; }

// What an emptied line gives an item, as itemValues() shows it, on a PC at UTC+2: a text that may
// be empty the empty text, the mode and band the installed ones, the UTC offset the PC's own, any
// other number its installed value.
QString emptiedValue(int item)
{
    if (isPlainTextItem(item))
        return QString();
    switch (item) {
    case 9: return QStringLiteral("CW");
    case 10: return QStringLiteral("40");
    case 11: return QStringLiteral("-2");
    case 15: return QStringLiteral("100");
    case 16: return QStringLiteral("255");
    default: return QStringLiteral("0");
    }
}

// An operator who deletes a value and leaves its line empty means "no value here": no later item
// moves up a line, also where blank lines to spare stand before the first item, between two items
// or after the last. A text that may be empty is the empty text, with nothing to say. Any other
// item cannot be empty: the box names it, and it takes its installed value (the UTC offset the
// PC's own), which the flags' answers are not taken from. A rewrite before Done writes the emptied
// text as "" and keeps the empty line of an item that took a value in its place. A text emptied
// leaves a line for each item, each fitting its own: it is read as it stands.
// But a blank line among numbers that could hold each other's lines reads as well as a blank line
// added where another of them lost its line (the position; the colours,
// form size and operating time; the flags and the voice level; the last two flags, also at the
// file's end): those items are named and take their installed values, so that none shows a
// neighbour's value. A rewrite then writes those values.
TEST_F(QSOprefTest, AnEmptiedLineIsItsItemsEmptyValueAndMovesNothing)
{
    setPcZone(2);
    fillOutOfStateProfile();
    const QStringList full = itemValues();
    const QList<QByteArray> bare = bareLines(Module2::QSOprefText());
    ASSERT_EQ(bare.size(), 25);
    Module2::ParseQSOpref(QByteArray());
    const QList<QByteArray> installedLines = bareLines(Module2::QSOprefText());
    const QStringList installed = itemValues();
    // The items an emptied line of this profile names: those it puts in doubt, or the item alone.
    // A text emptied leaves 25 lines, each fitting its item: read as it stands.
    const auto named = [](int item) {
        if (item <= 8 || item == 14)
            return QVector<int>();
        if (item == 12 || item == 13)
            return PrefsFixture::items(11, 13);
        if (item == 16 || item == 17)
            return PrefsFixture::items(15, 17);
        if (item == 18)
            return PrefsFixture::items(15, 18);
        if (item == 20 || item == 21)
            return PrefsFixture::items(20, 21);
        if (item == 22)
            return PrefsFixture::items(20, 22);
        if (item >= 24)
            return PrefsFixture::items(24, 25);
        return QVector<int>{item};
    };

    struct Layout {
        const char* name;
        std::function<QByteArray(QList<QByteArray>)> file;
    };
    const Layout layouts[] = {
        {"25 lines", [](const QList<QByteArray>& l) { return l.join("\r\n") + "\r\n"; }},
        {"LF line ends", [](const QList<QByteArray>& l) { return l.join("\n") + "\n"; }},
        {"CR line ends, none after the last", [](const QList<QByteArray>& l) { return l.join("\r"); }},
        {"blank lines after the last", [](const QList<QByteArray>& l) { return l.join("\r\n") + "\r\n\r\n \r\n\r\n"; }},
        {"blank lines before the first",
         [](const QList<QByteArray>& l) { return "\r\n\t\r\n" + l.join("\r\n") + "\r\n"; }},
        {"two blank lines between items 12 and 13",
         [](QList<QByteArray> l) {
             l.insert(12, QByteArray());
             l.insert(12, QByteArray(" "));
             return l.join("\r\n") + "\r\n";
         }},
    };
    for (int item = 1; item <= 25; ++item) {
        for (const Layout& layout : layouts) {
            if (item == 25 && QByteArrayView(layout.name).startsWith("CR line ends"))
                continue;   // an empty last line without its line end is no line
            SCOPED_TRACE(testing::Message() << "item " << item << " emptied, " << layout.name);
            QList<QByteArray> lines = bare;
            lines[item - 1] = QByteArray();
            LogCapture log;
            const Module2::PrefsReading r = readFresh(layout.file(lines));
            // Blank lines to spare add readings: more items may be named, never fewer.
            const bool spare =
                QByteArrayView(layout.name).startsWith("blank") || QByteArrayView(layout.name).startsWith("two blank");
            QVector<int> doubtful = named(item);
            if (spare) {
                for (int i : doubtful)
                    EXPECT_TRUE(unreadNumbers(r).contains(i)) << i << ": " << r.describe().toStdString();
                doubtful = unreadNumbers(r);
            }
            EXPECT_EQ(unreadNumbers(r), doubtful) << r.describe().toStdString();
            QStringList want = full;
            QList<QByteArray> written = bare;
            want[item - 1] = emptiedValue(item);
            written[item - 1] = isPlainTextItem(item) ? "\"\"" : "";
            for (int i : doubtful) {
                want[i - 1] = installed[i - 1];
                written[i - 1] = installedLines[i - 1];
            }
            // Named for its empty line alone (not in doubt), it keeps the empty line until a value
            // is stored.
            for (const Module2::UnreadItem& u : r.unread)
                if (u.number == item && u.why == QLatin1String("its line is empty"))
                    written[item - 1] = "";
            EXPECT_EQ(joinedValues(itemValues()).toStdString(), joinedValues(want).toStdString());
            EXPECT_EQ(Module2::QSOprefText(), written.join("\r\n") + "\r\n");
            if (!doubtful.isEmpty())
                continue;
            EXPECT_TRUE(r.whole()) << r.describe().toStdString();
            EXPECT_EQ(r.itemRead(item), isPlainTextItem(item));
            EXPECT_TRUE(log.warnings("vqplog.core").isEmpty()) << log.warnings("vqplog.core").join('\n').toStdString();
        }
    }
}

// Blank lines to spare where either of two readings fits every line: the item emptied before
// them or the one after them? The reader does not guess. The items the readings disagree on are
// named with the lines they could hold and take their installed values; every other item is read.
// Where what an item can hold tells (a voice navigation level of 2 is no rover flag), it is read.
TEST_F(QSOprefTest, SpareBlankLinesWhereEitherReadingFitsLeaveTheDoubtfulItemsNamed)
{
    setPcZone(-5);
    struct Case {
        const char* name;
        int emptied;             // the item whose line is empty
        int blankAfter;          // a spare blank line after this item
        int voiceLevel;          // item 22
        QVector<int> doubtful;   // the items named
        QStringList described;   // the box's lines for the emptied item and the next
    };
    const QString why = QStringLiteral(" could be its line, as the file's changes read more than one way; the "
                                       "installed value %1 is used.");
    const Case cases[] = {
        {"the name emptied, a blank line after the category",
         5,
         6,
         2,
         // The call sign and the mode are told by their shapes: only the texts between are open.
         {2, 3, 4, 5, 6, 7, 8},
         // The box shows the lines the two readings of one change each give them.
         {QStringLiteral("Item 5 (Name): an empty line or \"SINGLE-OP\"") + why.arg(QStringLiteral("\"\"")),
          QStringLiteral("Item 6 (Category): \"SINGLE-OP\" or an empty line") + why.arg(QStringLiteral("\"\""))}},
        {"the rover flag emptied, a blank line after the voice level 1",
         21,
         22,
         1,
         {20, 21, 22},
         {QStringLiteral("Item 21 (Rover): 1 or an empty line") + why.arg(0),
          QStringLiteral("Item 22 (Voice Navigation): 1 or an empty line") + why.arg(0)}},
        {"the rover flag emptied, a blank line after the voice level 2",
         21,
         22,
         2,
         {20, 21},
         {QStringLiteral("Item 21 (Rover): 1 or an empty line") + why.arg(0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillOutOfStateProfile();
        G.RoverFlag = 1;
        G.VoiceNavLevel = uint8_t(c.voiceLevel);
        const QStringList full = itemValues();
        const QList<QByteArray> bare = bareLines(Module2::QSOprefText());
        QList<QByteArray> lines = bare;
        lines[c.emptied - 1] = QByteArray();
        lines.insert(c.blankAfter, QByteArray());
        const Module2::PrefsReading r = readFresh(lines.join("\r\n") + "\r\n");
        EXPECT_EQ(unreadNumbers(r), c.doubtful);
        EXPECT_EQ(r.describe()
                      .split(QStringLiteral("\r\n"))
                      .filter(QRegularExpression(QStringLiteral("^Item (%1|%2) ").arg(c.emptied).arg(c.emptied + 1))),
                  c.described)
            << r.describe().toStdString();
        QStringList want = full;
        want[c.emptied - 1] = c.emptied == 5 ? QString() : QStringLiteral("0");
        for (int item : c.doubtful)
            want[item - 1] = item <= 8 ? QString() : item == 9 ? QStringLiteral("CW") : QStringLiteral("0");
        EXPECT_EQ(joinedValues(itemValues()).toStdString(), joinedValues(want).toStdString());
        for (int item : c.doubtful)
            EXPECT_FALSE(r.itemRead(item));
    }
}

// One line of a program-written profile deleted by hand, or written twice, in a file of one item a
// line and in ones with blank lines between items (and before the first). Where the kinds of the items (a quoted text, a
// bare number, what each can hold) tell which line is gone or left over, every other item is read
// from its own line; where they do not, each item that could take another item's line is named in
// the box, with what the file holds there, and takes its installed value. No item ever shows a
// neighbour's value unnamed, and what a rewrite writes holds none either.
TEST_F(QSOprefTest, ALineDeletedOrWrittenTwiceNeverGivesAnItemItsNeighboursValue)
{
    setPcZone(2);
    // Every item its own value, no two neighbours alike, none the installed value where the item
    // can hold another: a value read from a neighbour's line shows.
    fillOutOfStateProfile();
    G.CurrentMode = QStringLiteral("PH");
    G.RigType = QStringLiteral("Yaesu 990");
    G.ListPreviousFlag = 0;
    const QStringList written = itemValues();
    const QList<QByteArray> bare = bareLines(Module2::QSOprefText());
    ASSERT_EQ(bare.size(), 25);
    // What each item takes when the file does not give it (the UTC offset the PC's own).
    Module2::ParseQSOpref(QByteArray());
    const QStringList installed = itemValues();
    const QList<QByteArray> installedLines = bareLines(Module2::QSOprefText());

    // The file as lines, each item's line followed by the blank lines of the layout: none, one
    // between items, or one after each item.
    struct Layout {
        const char* name;
        int blankAfter;   // after each item but the last
        int blankAfterLast;
        int blankBefore = 0;   // before the first item
    };
    const Layout layouts[] = {{"one item a line", 0, 0},
                              {"a blank line between items", 1, 0},
                              {"a blank line after each item", 1, 1},
                              {"blank lines before the first item and after each", 1, 1, 2}};
    enum class Edit { Deleted, DeletedWithItsBlankLine, Twice, TwiceWithItsBlankLine };
    for (const Layout& layout : layouts) {
        for (const Edit edit :
             {Edit::Deleted, Edit::DeletedWithItsBlankLine, Edit::Twice, Edit::TwiceWithItsBlankLine}) {
            const bool withBlank = edit == Edit::DeletedWithItsBlankLine || edit == Edit::TwiceWithItsBlankLine;
            if (withBlank && layout.blankAfter == 0)
                continue;
            const bool twice = edit == Edit::Twice || edit == Edit::TwiceWithItsBlankLine;
            for (int item = 1; item <= 25; ++item) {
                SCOPED_TRACE(testing::Message() << "line " << item << (twice ? " written twice" : " deleted")
                                                << (withBlank ? " with its blank line" : "") << ", " << layout.name);
                QList<QByteArray> lines(layout.blankBefore);
                for (int i = 1; i <= 25; ++i) {
                    const int blanks = i < 25 ? layout.blankAfter : layout.blankAfterLast;
                    const int copies = i != item ? 1 : twice ? 2 : 0;
                    for (int c = 0; c < copies; ++c) {
                        lines << bare[i - 1];
                        // A copy written with a blank line of its own, or just after the line.
                        if (c + 1 < copies && withBlank)
                            lines << QByteArray();
                    }
                    // A line deleted with its blank line takes the one after it, or for the last
                    // item without one, the one before it.
                    int kept = blanks;
                    if (i == item && !twice && withBlank) {
                        if (blanks > 0)
                            --kept;
                        else if (!lines.isEmpty() && lines.last().isEmpty())
                            lines.removeLast();
                    }
                    for (int b = 0; b < kept; ++b)
                        lines << QByteArray();
                }
                const QByteArray file = lines.join("\r\n") + "\r\n";
                const Module2::PrefsReading r = Module2::ParseQSOpref(file);
                const QVector<int> named = unreadNumbers(r);
                const QStringList box = r.describe().split(QStringLiteral("\r\n"));
                const QStringList values = itemValues();
                const QList<QByteArray> rewritten = bareLines(Module2::QSOprefText());
                // A deleted value is gone: the box says so.
                if (!twice) {
                    EXPECT_FALSE(named.isEmpty()) << r.describe().toStdString();
                }
                for (int i = 1; i <= 25; ++i) {
                    SCOPED_TRACE(testing::Message() << "item " << i);
                    if (!named.contains(i)) {
                        EXPECT_EQ(values[i - 1], written[i - 1]) << r.describe().toStdString();
                        EXPECT_EQ(rewritten[i - 1], bare[i - 1]);
                        continue;
                    }
                    EXPECT_EQ(values[i - 1], installed[i - 1]);
                    EXPECT_EQ(rewritten[i - 1], installedLines[i - 1]);
                    // Its line in the box shows what the file holds there: its own line where the
                    // file still has it, else that its line is missing.
                    const QStringList said = box.filter(QRegularExpression(QStringLiteral("\\b[Ii]tem %1 \\(").arg(i)));
                    ASSERT_EQ(said.size(), 1) << r.describe().toStdString();
                    const bool gone = !twice && i == item;
                    if (!gone)
                        EXPECT_TRUE(said[0].contains(QLatin1String(bare[i - 1]))) << said[0].toStdString();
                    else
                        EXPECT_TRUE(said[0].contains(QLatin1String("missing")) ||
                                    said[0].contains(QLatin1String("ends before")))
                            << said[0].toStdString();
                }
            }
        }
    }
}

// A quoted text over two lines with text after its closing quote ("Pat" CR LF "Doe" jr) is not
// one value: the item runs to the end of the line where its quote closes and is named, as other
// damaged items are, with its installed value. Every later item is read from its own line, also
// with blank lines to spare between items or after the last.
TEST_F(QSOprefTest, AQuotedTextOverLinesWithTextAfterItsQuoteCostsThatItemOnly)
{
    setPcZone(-5);
    fillOutOfStateProfile();
    QStringList want = itemValues();
    want[4] = QString();
    const QList<QByteArray> bare = bareLines(Module2::QSOprefText());

    QList<QByteArray> withName = bare;
    withName[4] = "\"Pat\r\nDoe\" jr";
    QList<QByteArray> spare = withName;
    spare.insert(12, QByteArray());
    spare.insert(12, QByteArray());
    QList<QByteArray> nameOverThreeLines = bare;
    nameOverThreeLines[4] = "\"Pat\r\n\r\nDoe\",\"x\"";
    struct Case {
        const char* name;
        QByteArray file;
        const char* shown;   // item 5 as the box shows it
    };
    const Case cases[] = {
        {"CR LF", withName.join("\r\n") + "\r\n", "\"Pat??Doe\" jr"},
        {"LF", withName.join("\n").replace("\r\n", "\n") + "\n", "\"Pat?Doe\" jr"},
        {"blank lines between items and after the last", spare.join("\r\n") + "\r\n\r\n\r\n", "\"Pat??Doe\" jr"},
        {"over three lines, a second value after it", nameOverThreeLines.join("\r\n") + "\r\n", "\"Pat????Doe\",\"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Module2::PrefsReading r = readFresh(c.file);
        ASSERT_EQ(unreadNumbers(r), QVector<int>{5}) << r.describe().toStdString();
        EXPECT_EQ(r.describe(), QStringLiteral("Item 5 (Name): %1 is not one value; the installed value \"\" is used.")
                                    .arg(QLatin1String(c.shown)));
        EXPECT_EQ(joinedValues(itemValues()).toStdString(), joinedValues(want).toStdString());
        // Written back as 25 lines: the damaged name, which spans lines, as the installed "".
        QList<QByteArray> written = bare;
        written[4] = "\"\"";
        EXPECT_EQ(Module2::QSOprefText(), written.join("\r\n") + "\r\n");
    }
}

// A text that holds line ends (a name carried over from another system) is written as it is and
// reads back to the same value, and to the same file when written again.
TEST_F(QSOprefTest, LineEndsInsideATextReadBackAsWritten)
{
    for (const char* name : {"Pat\r\nDoe", "Pat\n\rDoe", "Pat\rDoe", "\r\n", "Pat\r\n  ", "  \nDoe"}) {
        SCOPED_TRACE(testing::Message() << QByteArray(name).toPercentEncoding().constData());
        resetGlobals();
        G.ProgramFolder = dir.path();
        fillProfile();
        G.OwnName = QLatin1String(name);
        const QStringList expected = itemValues();
        ASSERT_TRUE(Module2::WriteQSOpref());
        const QByteArray written = readFile(path());
        resetGlobals();
        G.ProgramFolder = dir.path();
        EXPECT_TRUE(Module2::ReadQSOpref().whole());
        EXPECT_EQ(itemValues(), expected);
        ASSERT_TRUE(Module2::WriteQSOpref());
        EXPECT_EQ(readFile(path()), written);
    }
}

// Nothing the operator wrote is lost by a rewrite: a file read with items named is copied beside
// it, as it was, by the reading, before the box says where, under a name no file has (an earlier
// copy is never replaced: the minute's name, else with the seconds, else another), once per reading.
// A file read whole is written over without a copy. Where the copy cannot be made (a disk with room
// for nothing more), the box says so, and that QSOpref.txt is left as it is: no rewrite in this run
// replaces it, and the next start reads it as it was.
TEST_F(QSOprefTest, AFileReadWithItemsNamedIsKeptBesideItBeforeItIsWrittenOver)
{
    setPcZone(-5);   // local time 09:02:11
    fillOutOfStateProfile();
    const QByteArray whole = Module2::QSOprefText();
    QList<QByteArray> lines = whole.split('\n');
    lines.removeFirst();   // the call's line deleted: the texts are named
    const QByteArray damaged = lines.join('\n');
    const auto keptFiles = [this] { return QDir(dir.path()).entryList({QStringLiteral("QSOpref-kept-*")}); };
    const QString minute = QStringLiteral("QSOpref-kept-202405040902.txt");
    const QString second = QStringLiteral("QSOpref-kept-20240504090211.txt");

    Module2::PrefsReading r = readFresh(whole);
    EXPECT_TRUE(r.keptAs.isEmpty());
    EXPECT_TRUE(r.keepingText().isEmpty());
    ASSERT_TRUE(Module2::WriteQSOpref());
    EXPECT_TRUE(keptFiles().isEmpty());

    r = readFresh(damaged);
    ASSERT_FALSE(r.unread.isEmpty());
    EXPECT_EQ(r.keptAs, dir.filePath(minute));
    EXPECT_TRUE(r.keepError.isEmpty());
    EXPECT_TRUE(
        r.keepingText().contains(QStringLiteral("is kept as ") + QDir::toNativeSeparators(dir.filePath(minute))));
    EXPECT_EQ(keptFiles(), QStringList{minute});   // before the box shows it
    EXPECT_EQ(readFile(dir.filePath(minute)), damaged);
    ASSERT_TRUE(Module2::WriteQSOpref());
    EXPECT_NE(readFile(path()), damaged);
    ASSERT_TRUE(Module2::WriteQSOpref());   // once per reading
    EXPECT_EQ(keptFiles(), QStringList{minute});

    // The same file read again in the same minute: the earlier copy stays as it is.
    writeFile(dir.filePath(minute), "earlier");
    r = readFresh(damaged);
    EXPECT_EQ(r.keptAs, dir.filePath(second));
    EXPECT_EQ(readFile(dir.filePath(minute)), "earlier");
    EXPECT_EQ(readFile(dir.filePath(second)), damaged);
    ASSERT_TRUE(Module2::WriteQSOpref());
    EXPECT_EQ(keptFiles().size(), 2);

    // No room for the copy: nothing is said to be kept that is not, and the file is left as it is.
    for (const QString& name : keptFiles())
        QFile::remove(dir.filePath(name));
    writeFile(path(), damaged);
    resetGlobals();
    G.ProgramFolder = dir.path();
    {
        FileSizeLimit full(16);
        r = Module2::ReadQSOpref();
    }
    ASSERT_FALSE(r.unread.isEmpty());
    EXPECT_FALSE(r.keepError.isEmpty());
    EXPECT_TRUE(keptFiles().isEmpty());
    const QString text = r.keepingText();
    EXPECT_FALSE(text.contains(QStringLiteral("is kept as"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("could not be kept as ") + QDir::toNativeSeparators(dir.filePath(minute))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QSOpref.txt is left as it is and nothing is written to it in this run")))
        << text.toStdString();
    G.OwnCall = QStringLiteral("W9XYZ");
    Module2::MarkPrefStored(Module2::PrefItem::OwnCall);
    EXPECT_FALSE(Module2::WriteQSOpref());
    EXPECT_EQ(readFile(path()), damaged);
    // The next start, with room again, keeps it and writes it.
    r = readFresh(damaged);
    EXPECT_TRUE(r.keepError.isEmpty());
    EXPECT_EQ(keptFiles(), QStringList{minute});
    EXPECT_TRUE(Module2::WriteQSOpref());
}

// A profile an editor saved as UTF-8 is read as what it says ("Jörg", not "JÃ¶rg"), with or without
// a byte-order mark, also where another of its lines is Latin-1; the program writes it back in the
// encoding it was read in (UTF-8, with its mark where it had one; a file not UTF-8 throughout in
// Latin-1), and reads that back to the same values. A file the program
// wrote reads as before. A character that Latin-1 cannot hold ("Ł") is no value the program can
// keep: its item is named, takes its installed value, and the file is kept as it was before it is
// written over. A text whose Latin-1 bytes would read as UTF-8 ("MÃ¼nster") is written in UTF-8,
// and reads back as it was.
TEST_F(QSOprefTest, AProfileSavedAsUtf8IsReadAsWhatItSays)
{
    setPcZone(-5);
    fillOutOfStateProfile();
    G.OwnName = QString::fromUtf8("J\xC3\xB6rg M\xC3\xBCller");
    G.OwnCity = QString::fromUtf8("M\xC3\xBCnster");
    const QStringList expected = itemValues();
    const QByteArray latin1 = Module2::QSOprefText();
    ASSERT_TRUE(latin1.contains("\"J\xF6rg M\xFCller\"\r\n"));
    QByteArray utf8 = latin1;
    utf8.replace("\"J\xF6rg M\xFCller\"", "\"J\xC3\xB6rg M\xC3\xBCller\"")
        .replace("\"M\xFCnster\"", "\"M\xC3\xBCnster\"");

    QByteArray mixed = utf8;   // the city as an editor saved it, the name as the program wrote it
    mixed.replace("\"J\xC3\xB6rg M\xC3\xBCller\"", "\"J\xF6rg M\xFCller\"");
    const QByteArray marked = ListFormat::ByteOrderMark + utf8;
    // A file is written back in the encoding it was read in; one that is not UTF-8 throughout is
    // Latin-1. An ASCII file with a byte-order mark is an editor's UTF-8 and keeps its mark.
    QByteArray ascii = latin1;
    ascii.replace("\"J\xF6rg M\xFCller\"", "\"Pat\"").replace("\"M\xFCnster\"", "\"Carmel\"");
    const QByteArray markedAscii = ListFormat::ByteOrderMark + ascii;
    const std::pair<QByteArray, QByteArray> files[] = {
        {utf8, utf8}, {marked, marked}, {mixed, latin1}, {latin1, latin1}, {markedAscii, markedAscii}};
    for (const auto& [file, back] : files) {
        SCOPED_TRACE(file.left(40).toStdString());
        const Module2::PrefsReading r = readFresh(file);
        EXPECT_TRUE(r.whole()) << r.describe().toStdString();
        const QStringList values = itemValues();
        if (file != markedAscii) {
            EXPECT_EQ(values, expected);
        }
        EXPECT_EQ(Module2::QSOprefText(), back);
        ASSERT_TRUE(Module2::WriteQSOpref());
        EXPECT_EQ(readFile(path()), back);
        EXPECT_TRUE(readFresh(back).whole());
        EXPECT_EQ(itemValues(), values);
    }

    QByteArray beyond = utf8;
    beyond.replace("\"J\xC3\xB6rg M\xC3\xBCller\"", "\"\xC5\x81ukasz\"");
    const Module2::PrefsReading r = readFresh(beyond);
    EXPECT_EQ(r.describe(), QString::fromUtf8("Item 5 (Name): \"\xC5\x81ukasz\" holds a character the program "
                                              "cannot store; the installed value \"\" is used."));
    EXPECT_EQ(G.OwnName, QString());
    EXPECT_EQ(G.OwnCity, QString::fromUtf8("M\xC3\xBCnster"));
    EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
    ASSERT_TRUE(Module2::WriteQSOpref());
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("QSOpref-kept-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(dir.filePath(kept[0])), beyond);
    QList<QByteArray> written = utf8.split('\n');
    written[4] = "\"\"\r";
    EXPECT_EQ(readFile(path()), written.join('\n'));   // in UTF-8, as it was read

    fillOutOfStateProfile();
    G.OwnCity = QString::fromUtf8("M\xC3\x83\xC2\xBCnster");
    const QStringList odd = itemValues();
    const QByteArray oddFile = Module2::QSOprefText();
    EXPECT_TRUE(oddFile.contains("\r\n\"M\xC3\x83\xC2\xBCnster\"\r\n"));
    EXPECT_TRUE(Module2::ParseQSOpref(oddFile).whole());
    EXPECT_EQ(itemValues(), odd);
    EXPECT_EQ(Module2::QSOprefText(), oddFile);
}

// A whole profile followed by blank lines beyond the size limit is read: its items are all within
// the limit. A file whose items are not is refused whole, takes the PC's own UTC offset, as a
// refused item does, and is never written over, as a FIFO is not.
TEST_F(QSOprefTest, AnOversizedFileIsReadWhenItsItemsAreThereAndOtherwiseNeverWrittenOver)
{
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
    Platform::setClock(&clock);
    fillProfile();
    G.UtcOffsetHours = 4;
    const QByteArray good = Module2::QSOprefText();
    const QStringList expected = itemValues();
    const QByteArray blankLines = QByteArray("\r\n").repeated(40 * 1024);   // 80 KiB
    struct Case {
        const char* name;
        QByteArray file;
        bool read;
    };
    const Case cases[] = {
        {"a whole profile and 80 KiB of blank lines", good + blankLines, true},
        {"80 KiB of blank lines before the profile", blankLines + good, false},
        {"blank lines between items beyond the limit", good.left(100) + blankLines + good.mid(100), false},
        {"the last item cut by the limit", good.chopped(3) + QByteArray(80 * 1024, '1'), false},
        {"a megabyte of digits", QByteArray(1 << 20, '0'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(), c.file);
        resetGlobals();
        G.ProgramFolder = dir.path();
        const Module2::PrefsReading r = Module2::ReadQSOpref();
        EXPECT_EQ(r.whole(), c.read);
        EXPECT_EQ(r.fileRead, c.read);
        if (c.read) {
            EXPECT_EQ(itemValues().join(QLatin1String(" | ")).toStdString(),
                      expected.join(QLatin1String(" | ")).toStdString());
            G.OwnCall = QStringLiteral("K9NEW");
            // Written back as the 25 items, the blank lines gone.
            EXPECT_TRUE(Module2::WriteQSOpref());
            EXPECT_EQ(readFile(path()), Module2::QSOprefText());
            EXPECT_TRUE(readFile(path()).startsWith("\"K9NEW\"\r\n"));
            continue;
        }
        G.OwnCall = QStringLiteral("K9NEW");
        EXPECT_TRUE(r.error.contains(QStringLiteral("larger than 65536 bytes"))) << r.error.toStdString();
        EXPECT_EQ(G.UtcOffsetHours, 5.0f);   // the PC's own
        {
            LogCapture log;
            EXPECT_FALSE(Module2::WriteQSOpref());
            EXPECT_FALSE(log.warnings("vqplog.core").filter(QStringLiteral("QSOpref.txt not written")).isEmpty());
        }
        EXPECT_EQ(readFile(path()), c.file);
        // Once it is gone, the next change is written again.
        QFile::remove(path());
        EXPECT_TRUE(Module2::WriteQSOpref());
        EXPECT_TRUE(readFile(path()).startsWith("\"K9NEW\"\r\n"));
    }
}

// Every item is known by its number in the file. A command that stores an item whose line did not
// read writes what it stores, also the value the item took meanwhile; an item nobody stored keeps
// its line.
TEST_F(QSOprefTest, AStoredItemIsWrittenOverItsDamagedLine)
{
    using Item = Module2::PrefItem;
    const std::pair<Item, const char*> names[] = {
        {Item::OwnCall, "OwnCall"},
        {Item::OwnStateProvince, "OwnStateProvince"},
        {Item::OwnCountry, "OwnCountry"},
        {Item::OwnSection, "OwnSection"},
        {Item::OwnName, "OwnName"},
        {Item::OwnCategory, "OwnCategory"},
        {Item::CurrentCounty, "CurrentCounty"},
        {Item::OwnCity, "OwnCity"},
        {Item::CurrentMode, "CurrentMode"},
        {Item::CurrentBand, "CurrentBand"},
        {Item::UtcOffsetHours, "UtcOffsetHours"},
        {Item::OwnLongitude, "OwnLongitude"},
        {Item::OwnLatitude, "OwnLatitude"},
        {Item::OwnContinent, "OwnContinent"},
        {Item::FormSizePercent, "FormSizePercent"},
        {Item::WorkedColor, "WorkedColor"},
        {Item::UnworkedColor, "UnworkedColor"},
        {Item::OpSecondsSaved, "OpSecondsSaved"},
        {Item::PartyState, "PartyState"},
        {Item::OutOfStateFlag, "OutOfStateFlag"},
        {Item::RoverFlag, "RoverFlag"},
        {Item::VoiceNavLevel, "VoiceNavLevel"},
        {Item::RigType, "RigType"},
        {Item::TaskbarOption, "TaskbarOption"},
        {Item::ListPreviousFlag, "ListPreviousFlag"},
    };
    // Each line a quote that does not close, none like another (25 lines alike would read as one
    // line written 25 times).
    QByteArray damaged;
    for (int i = 1; i <= 25; ++i)
        damaged += "\"damaged " + QByteArray::number(i) + "\r\n";
    writeFile(path(), damaged);
    const Module2::PrefsReading r = Module2::ReadQSOpref();
    ASSERT_EQ(r.unread.size(), 25);
    for (const auto& [item, name] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(r.unread[int(item) - 1].number, int(item));
        EXPECT_EQ(r.unread[int(item) - 1].name, QLatin1String(name));
    }

    // The mode menu stores the mode the damaged item took.
    const QString mode = G.CurrentMode;
    Module2::MarkPrefStored(Item::CurrentMode);
    ASSERT_TRUE(Module2::WriteQSOpref());
    const QList<QByteArray> lines = readFile(path()).split('\n');
    EXPECT_EQ(lines[int(Item::CurrentMode) - 1], "\"" + mode.toLatin1() + "\"\r");
    EXPECT_EQ(lines[int(Item::CurrentBand) - 1], "\"damaged 10\r");
    EXPECT_EQ(lines.size(), 26);   // 25 lines and the empty rest after the last line end
}

TEST_F(QSOprefTest, MissingFileReadsNothing)
{
    G.OwnCall = QStringLiteral("K9ZZ");
    EXPECT_FALSE(Module2::ReadQSOpref());
    EXPECT_EQ(G.OwnCall, QStringLiteral("K9ZZ"));
}

// No contact is ever stored without a band and a mode: what the file does not give of them
// starts from the installed defaults, whatever went wrong with the file.
TEST_F(QSOprefTest, BandAndModeStartFromTheInstalledDefaultsWhateverCouldNotBeRead)
{
    fillProfile();
    G.CurrentBand = QStringLiteral("20");
    G.CurrentMode = QStringLiteral("PH");
    const QList<QByteArray> full = Module2::QSOprefText().split('\n');
    QList<QByteArray> noBandOrMode = full;
    noBandOrMode[8] = "\"\"\r";
    noBandOrMode[9] = "\"\"\r";

    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        bool asFolder;
        const char* band;
        const char* mode;
    };
    const Case cases[] = {
        {"missing", std::nullopt, false, "40", "CW"},
        {"empty", QByteArray(), false, "40", "CW"},
        {"unreadable (a folder)", std::nullopt, true, "40", "CW"},
        {"short, ending before the mode", full.mid(0, 8).join('\n') + '\n', false, "40", "CW"},
        {"short, ending after the mode", full.mid(0, 9).join('\n') + '\n', false, "40", "PH"},
        {"empty band and mode", noBandOrMode.join('\n'), false, "40", "CW"},
        {"whole", full.join('\n'), false, "20", "PH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        QDir(path()).removeRecursively();
        if (c.file)
            writeFile(path(), *c.file);
        if (c.asFolder) {
            ASSERT_TRUE(QDir().mkpath(path()));
        }
        resetGlobals();
        G.ProgramFolder = dir.path();
        Module2::ReadQSOpref();
        EXPECT_EQ(G.CurrentBand, QString::fromLatin1(c.band));
        EXPECT_EQ(G.CurrentMode, QString::fromLatin1(c.mode));
    }
    EXPECT_EQ(Module2::DefaultBand(), QStringLiteral("40"));
    EXPECT_EQ(Module2::DefaultMode(), QStringLiteral("CW"));
}

// A hand-edited or damaged file: a band the Band menu does not give, or a mode other than CW,
// PH and DG, would be stored into every contact. It is read as the installed default with a
// warning; a known name in other letter case is the known name.
TEST_F(QSOprefTest, DamagedBandAndModeAreReadAsTheInstalledDefaultsWithAWarning)
{
    fillProfile();
    const QList<QByteArray> full = Module2::QSOprefText().split('\n');
    struct Case {
        const char* name;
        QByteArray band, mode;   // as the file holds them, without quotes
        const char* readBand;
        const char* readMode;
        int warnings;
    };
    const Case cases[] = {
        {"binary bytes", QByteArray("\x01\x1b\x7f\xc3\xff", 5), QByteArray("\xfe\x02", 2), "40", "CW", 2},
        {"a NUL byte", QByteArray::fromHex("320030"), QByteArray::fromHex("500048"), "40", "CW", 2},
        {"letters", "XX", "XX", "40", "CW", 2},
        {"a number of no band", "9999", "9999", "40", "CW", 2},
        {"a mode the rig knows but the log does not", "20", "SSB", "20", "CW", 1},
        {"a band with a blank", " 20", "PH", "40", "PH", 1},
        {"empty values in a whole file", "", "", "40", "CW", 2},
        {"other letter case", "20", "dg", "20", "DG", 0},
        {"lower case mode", "15", "ph", "15", "PH", 0},
        // The Band menu gives no other band: the main window could show none of these.
        {"bands of the table beyond the menu", "440", "CW", "40", "CW", 1},
        {"microwave band in other letter case", "10g", "dg", "40", "DG", 1},
        {"a band of no menu", "17", "PH", "40", "PH", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> lines = full;
        lines[8] = '"' + c.mode + "\"\r";
        lines[9] = '"' + c.band + "\"\r";
        writeFile(path(), lines.join('\n'));
        resetGlobals();
        G.ProgramFolder = dir.path();
        LogCapture log;
        // A damaged band or mode is an item that did not read.
        EXPECT_EQ(bool(Module2::ReadQSOpref()), c.warnings == 0);
        EXPECT_EQ(G.CurrentBand, QString::fromLatin1(c.readBand));
        EXPECT_EQ(G.CurrentMode, QString::fromLatin1(c.readMode));
        // The items after them are read as usual.
        EXPECT_EQ(G.UtcOffsetHours, 5.0f);
        EXPECT_EQ(G.RigType, QStringLiteral("None"));
        const QStringList warnings = log.warnings("vqplog.core");
        EXPECT_EQ(warnings.size(), c.warnings) << warnings.join(QLatin1Char('\n')).toStdString();
        for (const QString& w : warnings)
            EXPECT_TRUE(w.contains(QLatin1String("QSOpref.txt"))) << w.toStdString();
    }
}

TEST_F(QSOprefTest, FileNameIsFoundWithoutRegardToCase)
{
    fillProfile();
    writeFile(dir.filePath(QStringLiteral("qsopref.TXT")), Module2::QSOprefText());
    resetGlobals();
    G.ProgramFolder = dir.path();
    ASSERT_TRUE(Module2::ReadQSOpref());
    EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));

    G.OwnCall = QStringLiteral("N9XX");
    Module2::WriteQSOpref();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("qsopref.TXT")});
    EXPECT_TRUE(readFile(dir.filePath(QStringLiteral("qsopref.TXT"))).startsWith("\"N9XX\"\r\n"));
}

TEST_F(QSOprefTest, DoubleQuoteNeverShiftsTheFile)
{
    fillProfile();
    G.OwnName = QStringLiteral("Bob \"Doc\" Smith");
    G.OwnCity = QStringLiteral("\"");
    Module2::WriteQSOpref();
    const QByteArray data = readFile(path());
    EXPECT_EQ(data.count('\n'), 25);
    resetGlobals();
    G.ProgramFolder = dir.path();
    ASSERT_TRUE(Module2::ReadQSOpref());
    EXPECT_EQ(G.OwnName, QStringLiteral("Bob 'Doc' Smith"));
    EXPECT_EQ(G.OwnCity, QStringLiteral("'"));
    EXPECT_EQ(G.RigType, QStringLiteral("None"));
    EXPECT_EQ(G.ListPreviousFlag, 1);
}

TEST_F(QSOprefTest, WriteReplacesTheWholeFile)
{
    writeFile(path(), QByteArray(4000, 'x'));
    fillProfile();
    Module2::WriteQSOpref();
    EXPECT_EQ(readFile(path()), FullProfileFile);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QSOpref.txt")});
}

// ---- UTC offset check ----

struct UtcCase {
    const char* name;
    int localMinusUtcMinutes;   // the PC's zone: local = UTC + this
    float saved;
    const char* answer;        // nullptr: no question expected
    const char* recommended;   // the box's default text
    float expected;
    bool written;
};

class UtcCheckTest : public QSOprefTest, public ::testing::WithParamInterface<UtcCase> {};

TEST_P(UtcCheckTest, Answers)
{
    const UtcCase& c = GetParam();
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), c.localMinusUtcMinutes * 60);
    Platform::setClock(&clock);
    Platform::ScriptedPrompts prompts;
    Platform::setPrompts(&prompts);
    if (c.answer)
        prompts.answerInput(QString::fromLatin1(c.answer));
    G.UtcOffsetHours = c.saved;

    Module2::CheckUTCOffset();

    const auto inputs = prompts.callsOf(QStringLiteral("input"));
    if (c.recommended) {
        ASSERT_EQ(inputs.size(), 1);
        EXPECT_EQ(inputs[0].title, QStringLiteral("Update the Local Time / UTC Offset?"));
        EXPECT_EQ(inputs[0].defaultText, QString::fromLatin1(c.recommended));
    } else {
        EXPECT_TRUE(inputs.isEmpty());
    }
    EXPECT_EQ(G.UtcOffsetHours, c.expected);
    EXPECT_EQ(QFile::exists(path()), c.written);
    if (c.written) {
        resetGlobals();
        G.ProgramFolder = dir.path();
        // Written from start values, whose empty band and mode are no band and mode.
        ASSERT_TRUE(Module2::ReadQSOpref().fileRead);
        EXPECT_EQ(G.UtcOffsetHours, c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(QSOpref, UtcCheckTest,
                         ::testing::Values(UtcCase{"SameOffsetAsksNothing", -300, 5, nullptr, nullptr, 5, false},
                                           UtcCase{"OkTakesTheRecommendation", -300, 4, "5", "5", 5, true},
                                           UtcCase{"CancelKeepsTheSetting", -300, 4, "", "5", 4, false},
                                           UtcCase{"NonNumericKeepsTheSetting", -300, 4, "five", "5", 4, false},
                                           UtcCase{"HalfHourZone", -330, 5, "5.5", "5.5", 5.5f, true},
                                           UtcCase{"QuarterHourZone", -345, 5, "5.75", "5.75", 5.75f, true},
                                           UtcCase{"TwentyMinutes", -20, 0, "0.33", "0.33", 0.33f, true},
                                           UtcCase{"EastOfGreenwichIsNegative", 60, 0, "-1", "-1", -1, true},
                                           UtcCase{"TypedAnswerIsStored", -300, 4, "-3.5", "5", -3.5f, true},
                                           UtcCase{"SameFractionalOffsetAsksNothing", -330, 5.5f, nullptr, nullptr,
                                                   5.5f, false}),
                         [](const ::testing::TestParamInfo<UtcCase>& info) { return std::string(info.param.name); });

TEST_F(QSOprefTest, UtcQuestionNamesBothTimesAndBothOffsets)
{
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
    Platform::setClock(&clock);
    Platform::ScriptedPrompts prompts;
    Platform::setPrompts(&prompts);
    G.UtcOffsetHours = -3.5f;
    Module2::CheckUTCOffset();
    ASSERT_EQ(prompts.callsOf(QStringLiteral("input")).size(), 1);
    EXPECT_EQ(
        prompts.callsOf(QStringLiteral("input"))[0].text,
        QStringLiteral("Would you like to adjust the UTC offset in this program for your local time setting?\r\n\r\n"
                       "Current System Time: 14:02\r\n\r\n"
                       "Current Local Time: 09:02\r\n\r\n"
                       "Recommended Offset Setting: 5\r\n\r\n"
                       "Current Offset Setting: -3.5\r\n\r\n"
                       "Please click OK to accept the recommended change or Cancel to keep the current setting."));
}

// A PC clock read twice across a minute boundary would give a wrong offset; the check reads once.
class SteppingClock : public Platform::Clock {
public:
    Platform::TimeReading read() const override
    {
        ++reads;
        // UTC-5, at hh:59:59.9; each later reading is one second on, past the minute.
        const QDateTime utc = QDateTime(QDate(2024, 5, 4), QTime(14, 59, 59, 900), Qt::UTC).addSecs(reads - 1);
        return {utc.addSecs(-5 * 3600), utc};
    }
    qint64 monotonicMs() const override { return 0; }
    mutable int reads = 0;
};

TEST_F(QSOprefTest, UtcCheckReadsTheClockOnce)
{
    SteppingClock clock;
    Platform::setClock(&clock);
    Platform::ScriptedPrompts prompts;
    Platform::setPrompts(&prompts);
    G.UtcOffsetHours = 5;
    Module2::CheckUTCOffset();
    EXPECT_EQ(clock.reads, 1);
    EXPECT_TRUE(prompts.calls().isEmpty());
    EXPECT_EQ(G.UtcOffsetHours, 5.0f);
}

// An answer outside the time zones is refused where it was typed, with a message, and the
// question comes again: nothing is stored with it, and Cancel then keeps the setting.
TEST_F(QSOprefTest, UtcAnswerOutsideTheZonesIsAskedAgain)
{
    struct Case {
        const char* name;
        QStringList answers;
        int refused;      // messages shown
        float expected;   // the offset afterwards
        bool written;
    };
    const Case cases[] = {
        {"50, then Cancel", {QStringLiteral("50"), QString()}, 1, 4, false},
        {"1E+30, then the recommendation", {QStringLiteral("1E+30"), QStringLiteral("5")}, 1, 5, true},
        {"beyond both edges, then the edge",
         {QStringLiteral("-14.5"), QStringLiteral("12.5"), QStringLiteral("-14")},
         2,
         -14,
         true},
        {"12 at once", {QStringLiteral("12")}, 0, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        Platform::FakeClock clock;
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
        Platform::setClock(&clock);
        Platform::ScriptedPrompts prompts;
        for (const QString& a : c.answers)
            prompts.answerInput(a);
        Platform::setPrompts(&prompts);
        G.UtcOffsetHours = 4;

        Module2::CheckUTCOffset();

        EXPECT_EQ(prompts.callsOf(QStringLiteral("input")).size(), c.answers.size());
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), c.refused);
        for (int i = 0; i < c.refused; ++i) {
            EXPECT_EQ(messages[i].title, QStringLiteral("Hours added for UTC"));
            EXPECT_TRUE(messages[i].text.startsWith(c.answers[i] + QStringLiteral(" cannot be the hours added")))
                << messages[i].text.toStdString();
            EXPECT_TRUE(messages[i].text.contains(QStringLiteral("-14 to 12"))) << messages[i].text.toStdString();
        }
        EXPECT_EQ(G.UtcOffsetHours, c.expected);
        EXPECT_EQ(QFile::exists(path()), c.written);
        Platform::setPrompts(nullptr);
        Platform::setClock(nullptr);
    }
}

TEST_F(QSOprefTest, UtcAnswerOutOfRangeKeepsTheSetting)
{
    Platform::FakeClock clock;
    clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), -5 * 3600);
    Platform::setClock(&clock);
    Platform::ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("1e40"));
    Platform::setPrompts(&prompts);
    G.UtcOffsetHours = 4;
    Module2::CheckUTCOffset();
    EXPECT_EQ(G.UtcOffsetHours, 4.0f);
    EXPECT_FALSE(QFile::exists(path()));
}

}   // namespace
