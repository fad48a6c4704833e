// The station setup's decisions without its window: loading, Done and the key filters.
#include "tests/core/test_stationsetup_support.h"

#include <QSet>

#include "core/Format.h"
#include "core/Module2Prefs.h"
#include "keying/KeyerStartup.h"
#include "mainwindow/MainWindows.h"

using namespace StationSetup;
using SetupFixture::Folder;

namespace {

// Types `keys` into a box whose caret stays at the end, through `press`.
template<class Press>
QString typeInto(QString text, const QString& keys, Press press)
{
    // Each key goes through `press` with the caret at the end of the text. The returned key
    // decides the edit: KeyBackspace chops the last character, a positive key is appended as that
    // character, and 0 drops the key. Backspace is tested first, so it is never appended as a
    // character.
    for (QChar ch : keys) {
        const int key = press(text, int(text.size()), ch.unicode());
        if (key == KeyBackspace)
            text.chop(1);
        else if (key > 0)
            text += QChar(key);
    }
    // The result is the box text as the filter left it after every key, so a test can compare a
    // whole typed word, such as "st joseph" becoming "St Joseph".
    return text;
}

}   // namespace

// ---- Key filters -------------------------------------------------------------------------------

TEST(StationSetupKeys, Cap3CapitalisesLettersAndDropsQuotes)
{
    // Each pair is a key sent to Cap3 and the key it must return. The letters a to z become
    // capitals. Capitals, digits, slash, Tab (9), backspace and 233, a code above plain ASCII, all
    // pass unchanged. A double quote comes back as 0, so it never reaches the box.
    const std::pair<int, int> cases[] = {
        {'a', 'A'}, {'z', 'Z'}, {'Q', 'Q'}, {'7', '7'}, {'/', '/'}, {9, 9}, {KeyBackspace, KeyBackspace},
        {233, 233}, {'"', 0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Cap3(in), out) << in;
}

// The first list is every key NumBerr passes unchanged: backspace, minus, point, slash and the
// digits. Everything in the second list must come back as 0. That includes E, so an exponent
// cannot be typed, and Enter and Tab, which the number filter itself drops.
TEST(StationSetupKeys, NumBerrPassesOnlyNumberCharacters)
{
    for (int key : {int(KeyBackspace), int('-'), int('.'), int('/'), int('0'), int('5'), int('9')})
        EXPECT_EQ(NumBerr(key), key) << key;
    for (int key : {int('a'), int('E'), int(' '), int(','), int('+'), int(':'), int('"'), int(KeyEnter), 9})
        EXPECT_EQ(NumBerr(key), 0) << key;
}

// Enter is handled by boxKey before any filter: for each listed box it sets runDone and swallows
// the key (key 0). This happens whether the box's filter is Cap3 or NumBerr, and NumBerr alone
// would drop Enter.
TEST(StationSetupKeys, EnterRunsDoneInEveryPlainBox)
{
    for (int box : {1, 3, 4, 5, 6, 7, 9, 10, 11, 12}) {
        const KeyResult r = boxKey(box, KeyEnter);
        EXPECT_TRUE(r.runDone) << box;
        EXPECT_EQ(r.key, 0) << box;
    }
    // The county box has its own handler, which takes the current text and caret. Enter there also
    // runs Done and returns 0.
    const KeyResult county = countyKey(QStringLiteral("Allen"), 5, KeyEnter);
    EXPECT_TRUE(county.runDone);
    EXPECT_EQ(county.key, 0);
}

// Boxes 1, 5, 7, 9, 10, 11 and 12 capitalise letters as Cap3 does. Boxes 3, 4 and 6 (longitude,
// latitude and UTC hours, as the loading test shows) use the number filter, which drops a letter
// but passes a minus sign. A capitalised key must not run Done.
TEST(StationSetupKeys, EachBoxUsesItsFilter)
{
    for (int box : {1, 5, 7, 9, 10, 11, 12}) {
        EXPECT_EQ(boxKey(box, 'k').key, 'K') << box;
        EXPECT_FALSE(boxKey(box, 'k').runDone) << box;
    }
    for (int box : {3, 4, 6}) {
        EXPECT_EQ(boxKey(box, 'k').key, 0) << box;
        EXPECT_EQ(boxKey(box, '-').key, '-') << box;
    }
}

TEST(StationSetupKeys, CountyTakesACapitalAtEachWord)
{
    // The lambda fits countyKey to typeInto's press signature and keeps only the returned key.
    // Tracing "st joseph": s at caret 0 becomes S, t stays t, the space passes, and j after the
    // space becomes J.
    auto press = [](const QString& text, int caret, int key) { return countyKey(text, caret, key).key; };
    EXPECT_EQ(typeInto(QString(), QStringLiteral("st joseph"), press), "St Joseph");
    EXPECT_EQ(typeInto(QString(), QStringLiteral("la porte"), press), "La Porte");
    // A letter typed with the caret at the start of a filled box is a capital too.
    EXPECT_EQ(countyKey(QStringLiteral("llen"), 0, 'a').key, 'A');
    // A double quote is dropped in the county box as well, even typed at the end of a finished
    // word.
    EXPECT_EQ(countyKey(QStringLiteral("Marion"), 6, '"').key, 0);
}

TEST(StationSetupKeys, CountryIsCompletedFromTheLastMatchingRow)
{
    // resetGlobals clears G, so the table holds only these four rows. Each row gives a prefix, a
    // country name, a continent, a longitude and a latitude. Matching is on the name: USA and
    // Ukraine both begin with U, and Ukraine is the later row.
    resetGlobals();
    G.CountryTable = {{"CE", "Chile", "SA", 70.67, -33.45},
                      {"K", "USA", "NA", 98.58, 39.83},
                      {"UR", "Ukraine", "EU", -30.5, 50.45},
                      {"VE", "Canada", "NA", 100, 55}};

    // A first letter u becomes U and completes to the last row beginning with U.
    CountryKeyResult r = countryKey(QString(), 0, 'u');
    // Key 0 means countryKey does not type the key: the caller writes the completion into the box
    // instead. selectionStart 1 with length 6 selects "kraine" after the typed U. The row's
    // position numbers come back as text, and its continent is copied as it stands.
    EXPECT_EQ(r.key, 0);
    ASSERT_TRUE(r.completion.has_value());
    EXPECT_EQ(r.completion->text, "Ukraine");
    EXPECT_EQ(r.completion->selectionStart, 1);
    EXPECT_EQ(r.completion->selectionLength, 6);
    EXPECT_EQ(r.completion->longitude, "-30.5");
    EXPECT_EQ(r.completion->latitude, "50.45");
    EXPECT_EQ(r.completion->continent, "EU");

    // The next key replaces the selected rest: what was typed keeps its case.
    r = countryKey(QStringLiteral("Ukraine"), 1, 's');
    // The typed prefix is now "Us" (caret 1 plus the key). Ignoring case, only USA begins with it,
    // so the text is "Us" plus the row's remaining "A". That one letter is selected, and the
    // position fields switch to that row.
    ASSERT_TRUE(r.completion.has_value());
    EXPECT_EQ(r.completion->text, "UsA");
    EXPECT_EQ(r.completion->selectionLength, 1);
    EXPECT_EQ(r.completion->longitude, "98.58");

    // No match: the key is typed as it is.
    r = countryKey(QStringLiteral("Ux"), 2, 'q');
    // "Uxq" matches no row, so the key is returned as typed. The q stays lower case here, while
    // the empty-table test below shows a first letter at caret 0 still being capitalised.
    EXPECT_EQ(r.key, 'q');
    EXPECT_FALSE(r.completion.has_value());
    // Backspace and Enter never match.
    EXPECT_EQ(countryKey(QStringLiteral("Ukraine"), 1, KeyBackspace).key, KeyBackspace);
    // Enter is handed back to the caller unchanged. In the boxes handled by boxKey and countyKey,
    // by contrast, it is swallowed and runs Done.
    EXPECT_EQ(countryKey(QStringLiteral("Chile"), 5, KeyEnter).key, KeyEnter);
    // A double quote never enters the box.
    EXPECT_EQ(countryKey(QStringLiteral("Ux"), 2, '"').key, 0);
}

TEST(StationSetupKeys, CountryWithEmptyTableTypesNormally)
{
    resetGlobals();
    // With no rows at all, the first letter is still capitalised, as Cap3 would do, and no
    // completion is offered.
    const CountryKeyResult r = countryKey(QString(), 0, 'g');
    EXPECT_EQ(r.key, 'G');
    EXPECT_FALSE(r.completion.has_value());
}

// ---- Loading -----------------------------------------------------------------------------------

TEST_F(Folder, LoadingWithEveryFilePresent)
{
    // writeAll puts every input file into the fixture's folder. Loading reads the profile, the
    // country table, the states, wave2.txt and CW.txt without an error box and without asking for
    // input.
    writeAll();
    const LoadResult r = loadData();
    EXPECT_TRUE(r.profileRead);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(errorBoxes(), 0);
    EXPECT_TRUE(prompts.callsOf(QStringLiteral("input")).isEmpty());

    // The values are traced from the fixture files. Ukraine is the third country row (index 2) and
    // Chile's position is the first row's. The state rows fill indices 1 to 50 of a 51-entry list,
    // AK at 1 and WY at 50.
    EXPECT_EQ(G.OwnCall, "W9ABC");
    ASSERT_EQ(G.CountryTable.size(), 4);
    EXPECT_EQ(G.CountryTable[2].country, "Ukraine");
    EXPECT_FLOAT_EQ(float(G.CountryTable[0].longitude), 70.67f);
    EXPECT_FLOAT_EQ(float(G.CountryTable[0].latitude), -33.45f);
    ASSERT_EQ(G.StatePositions.size(), 51);
    EXPECT_EQ(G.StatePositions[1].abbrev, "AK");
    EXPECT_FLOAT_EQ(float(G.StatePositions[1].latitude), 30.5f);
    EXPECT_FLOAT_EQ(float(G.StatePositions[1].longitude), 70.25f);
    EXPECT_EQ(G.StatePositions[50].abbrev, "WY");
    // wave2.txt yields the phone keyer settings, with port "2". CW.txt marks the CW settings
    // complete and sets G.CWKeyMethod to 2.
    ASSERT_TRUE(KeyerStartup::loaded().phone.has_value());
    EXPECT_EQ(KeyerStartup::loaded().phone->port, "2");
    EXPECT_TRUE(KeyerStartup::loaded().cw.complete);
    EXPECT_EQ(G.CWKeyMethod, 2);

    // boxesFromProfile maps profile items to box texts, indexed from 1. Box 1 is the call, 3 the
    // longitude, 4 the latitude, 6 the UTC hours and 8 the county.
    const Boxes b = boxesFromProfile();
    EXPECT_EQ(b[1], "W9ABC");
    EXPECT_EQ(b[6], "5");
    EXPECT_EQ(b[3], "86.15");
    EXPECT_EQ(b[4], "39.77");
    EXPECT_EQ(b[8], "Marion");
    EXPECT_EQ(b[10], "Pat");
    EXPECT_EQ(b[12], "Speedway");
}

TEST_F(Folder, EachLoadingStepFailsOnItsOwn)
{
    // Each case damages one input file and counts the error boxes the load then shows.
    struct Case {
        const char* name;
        const char* file;   // removed, or replaced by `content`
        QByteArray content;
        int boxes;   // error boxes shown
    };
    // A missing country table, a missing CW.txt and a truncated CW.txt show no box. A broken
    // country row, any state-table or wave2.txt fault, and a repeat time replaced by "soon" show
    // exactly one.
    const Case cases[] = {
        {"no QSOpref.txt", "QSOpref.txt", {}, 1},
        {"short QSOpref.txt", "QSOpref.txt", SetupFixture::InStateProfile.left(60), 1},
        {"no arrlpre2.txt", "arrlpre2.txt", {}, 0},
        {"broken arrlpre2.txt row", "arrlpre2.txt", SetupFixture::Countries + "\"ZZ\",\"Nowhere\"\r\n", 1},
        {"no states.txt", "states.txt", {}, 1},
        {"49 states", "states.txt", SetupFixture::stateRows(49), 1},
        {"no wave2.txt", "wave2.txt", {}, 1},
        {"short wave2.txt", "wave2.txt", SetupFixture::waveSettings(12), 1},
        {"repeat time not a number", "wave2.txt", SetupFixture::waveSettings().replace("\"2.5\"", "\"soon\""), 1},
        {"no CW.txt", "CW.txt", {}, 0},
        {"short CW.txt", "CW.txt", SetupFixture::cwSettings().left(40), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp and TearDown are called by hand around each case, so every case starts from the
        // fixture's initial folder and globals. Google Test runs them only once around the whole
        // test body.
        SetUp();
        writeAll();
        // The file is always removed first and rewritten only when the case carries content. An
        // empty content therefore means the file is absent.
        QFile::remove(dir.filePath(QLatin1String(c.file)));
        if (!c.content.isEmpty())
            write(QLatin1String(c.file), c.content);
        const QString file = QLatin1String(c.file);

        const LoadResult r = loadData();
        EXPECT_EQ(errorBoxes(), c.boxes);
        // In every case here, the load counts as failed exactly when it showed a box.
        EXPECT_EQ(r.failed, c.boxes > 0);
        // Every other step did its work.
        if (file != "QSOpref.txt") {
            EXPECT_TRUE(r.profileRead);
            EXPECT_EQ(boxesFromProfile()[1], "W9ABC");
        }
        if (file != "arrlpre2.txt") {
            EXPECT_EQ(G.CountryTable.size(), 4);
        }
        if (file != "states.txt") {
            EXPECT_EQ(G.StatePositions[50].abbrev, "WY");
        }
        // The phone settings exist unless wave2.txt was the damaged file. The CW settings are
        // complete unless CW.txt was, including the truncated CW.txt that showed no box.
        EXPECT_EQ(KeyerStartup::loaded().phone.has_value(), file != "wave2.txt");
        EXPECT_EQ(KeyerStartup::loaded().cw.complete, file != "CW.txt");
        TearDown();
    }
}

TEST_F(Folder, SeveralFailuresShowOneBox)
{
    // Only two files are written. The profile, wave2.txt and CW.txt are absent, and the state
    // table stops after ten rows. These are several failures, yet exactly one error box is shown.
    write(QStringLiteral("states.txt"), SetupFixture::stateRows(10));
    write(QStringLiteral("arrlpre2.txt"), SetupFixture::Countries);
    const LoadResult r = loadData();
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(errorBoxes(), 1);
    // The country table still loads in full beside the failing steps.
    EXPECT_EQ(G.CountryTable.size(), 4);
    // The rows before the shortage stay.
    EXPECT_EQ(G.StatePositions[10].abbrev, "GA");
    EXPECT_TRUE(G.StatePositions[11].abbrev.isEmpty());
}

TEST_F(Folder, FirstRunWithoutProfileStillLoadsTheTables)
{
    // With no QSOpref.txt, the missing profile alone gives the one error box. The tables and the
    // keyer settings still load.
    write(QStringLiteral("arrlpre2.txt"), SetupFixture::Countries);
    write(QStringLiteral("states.txt"), SetupFixture::stateRows(50));
    write(QStringLiteral("wave2.txt"), SetupFixture::waveSettings());
    write(QStringLiteral("CW.txt"), SetupFixture::cwSettings());
    const LoadResult r = loadData();
    EXPECT_FALSE(r.profileRead);
    EXPECT_EQ(errorBoxes(), 1);
    EXPECT_EQ(G.CountryTable.size(), 4);
    EXPECT_EQ(G.StatePositions[50].abbrev, "WY");
    EXPECT_TRUE(KeyerStartup::loaded().phone.has_value());
    EXPECT_TRUE(KeyerStartup::loaded().cw.complete);
    // answersFor takes whether the out-of-state and rover items were read, plus the flag values.
    // With neither read, no answer button is preselected, whatever the flags hold.
    const Answers a = answersFor(r.outOfStateRead, r.roverRead, G.OutOfStateFlag, G.RoverFlag);
    EXPECT_FALSE(a.inStateYes || a.inStateNo || a.roverYes || a.roverNo);
}

TEST_F(Folder, OverlongCountryTableKeepsTenThousandRows)
{
    writeAll();
    // countryRows(10001) writes one row more than the table keeps. The load keeps the first 10000,
    // clears countryTableLoaded and shows one box. The last row kept is named "Land 9999", so the
    // row names count from 0.
    write(QStringLiteral("arrlpre2.txt"), SetupFixture::countryRows(10001));
    const LoadResult r = loadData();
    EXPECT_FALSE(r.countryTableLoaded);
    EXPECT_EQ(errorBoxes(), 1);
    EXPECT_EQ(G.CountryTable.size(), 10000);
    EXPECT_EQ(G.CountryTable.last().country, "Land 9999");
    // The later steps still ran.
    EXPECT_EQ(G.StatePositions[50].abbrev, "WY");
    EXPECT_TRUE(KeyerStartup::loaded().phone.has_value());
}

TEST_F(Folder, TenThousandCountryRowsAreNoFailure)
{
    // Exactly 10000 rows is within the limit, so LoadCountryTable reports success.
    write(QStringLiteral("arrlpre2.txt"), SetupFixture::countryRows(10000));
    EXPECT_TRUE(LoadCountryTable());
    EXPECT_EQ(G.CountryTable.size(), 10000);
}

TEST_F(Folder, CountryTableFolderOrder)
{
    // Each row holds a prefix, a name, a continent, two position numbers and three empty quoted
    // fields. The two names tell apart which copy was read.
    const QByteArray shared = "\"S\",\"Shared Land\",\"EU\",1,2,\"\",\"\",\"\"\r\n";
    const QByteArray data = "\"D\",\"Data Land\",\"EU\",1,2,\"\",\"\",\"\"\r\n";
    // With copies in the root and in Data/, CountryTablePath picks Data's. Once Shared/ has one
    // too, the load reads Shared's single row. The search order is therefore Shared, then Data,
    // then the folder root.
    write(QStringLiteral("arrlpre2.txt"), SetupFixture::Countries);
    write(QStringLiteral("Data/ARRLPRE2.TXT"), data);
    EXPECT_EQ(CountryTablePath(), dir.filePath(QStringLiteral("Data/ARRLPRE2.TXT")));
    write(QStringLiteral("Shared/arrlpre2.txt"), shared);
    EXPECT_TRUE(LoadCountryTable());
    ASSERT_EQ(G.CountryTable.size(), 1);
    EXPECT_EQ(G.CountryTable[0].country, "Shared Land");
}

TEST_F(Folder, NoCountryFileAnywhereIsNoFailure)
{
    // When no folder holds a table, the path is empty and the load still succeeds, leaving the
    // table empty.
    EXPECT_TRUE(CountryTablePath().isEmpty());
    EXPECT_TRUE(LoadCountryTable());
    EXPECT_TRUE(G.CountryTable.isEmpty());
}

TEST_F(Folder, OffsetQuestionFollowsTheProfile)
{
    // clock.set takes a UTC time and the local-minus-UTC offset in seconds. At UTC-4 the PC needs
    // 4 hours added, while the saved profile holds 5. That mismatch brings up exactly one input
    // question, and the answer "4" replaces box 6.
    writeAll();
    // The PC now runs 4 hours behind UTC; the operator accepts the recommendation.
    clock.set(QDateTime(QDate(2024, 7, 2), QTime(15, 0), Qt::UTC), -4 * 3600);
    prompts.answerInput(QStringLiteral("4"));
    loadData();
    EXPECT_EQ(prompts.callsOf(QStringLiteral("input")).size(), 1);
    EXPECT_EQ(boxesFromProfile()[6], "4");
}

// Item 11 is the hours added to the PC clock to get UTC: east of Greenwich it is negative, down
// to -14 at UTC+14. Every zone's offset reads without the error box or the offset question.
TEST_F(Folder, EveryZonesOffsetReadsWithoutABoxOrAQuestion)
{
    // Each case pairs a PC zone with the matching item 11. For example, UTC+5:45 is 345 minutes,
    // and its item is "-5.75".
    struct Case {
        int localMinusUtcMinutes;   // the PC's zone
        const char* line;           // item 11 as saved
        float offset;
    };
    const Case cases[] = {
        {13 * 60, "-13", -13}, {14 * 60, "-14", -14}, {-12 * 60, "12", 12}, {345, "-5.75", -5.75f},
        {-570, "9.5", 9.5f},   {0, "0", 0},           {-5 * 60, "5", 5},    {12 * 60 + 45, "-12.75", -12.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        writeAll();
        // The fixture's lines end in \r before each \n. Index 10 is item 11, and it is replaced
        // keeping the \r.
        QList<QByteArray> lines = SetupFixture::InStateProfile.split('\n');
        lines[10] = QByteArray(c.line) + '\r';
        write(QStringLiteral("QSOpref.txt"), lines.join('\n'));
        // The case's minutes are multiplied by 60 because clock.set takes seconds.
        clock.set(QDateTime(QDate(2024, 3, 2), QTime(15, 0), Qt::UTC), c.localMinusUtcMinutes * 60);

        const LoadResult r = loadData();
        EXPECT_TRUE(r.profileRead);
        EXPECT_EQ(errorBoxes(), 0);
        EXPECT_TRUE(prompts.callsOf(QStringLiteral("input")).isEmpty());
        // Every offset here is a whole number of quarter hours, which float holds exactly, so
        // plain equality is safe.
        EXPECT_EQ(G.UtcOffsetHours, c.offset);
        EXPECT_EQ(boxesFromProfile()[6], QLatin1String(c.line));
        TearDown();
    }
}

// ---- Done --------------------------------------------------------------------------------------

// What the setup shows is what Done writes: a box whose item's line did not read (a quote that
// does not close) shows the installed value, or the PC's own offset (5) in the UTC box, and Done
// writes that value over the damaged line, whether the operator left the box alone or typed a value
// of their own. Every other item as it was.
TEST_F(Folder, DoneWritesWhatTheBoxesShowOverADamagedLine)
{
    // Each of the twelve boxes is tried twice, once left alone and once retyped, with its item's
    // line damaged by an unclosed quote.
    for (int box = 1; box <= 12; ++box) {
        for (bool typed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "Text" << box << (typed ? " typed" : " left alone"));
            SetUp();
            writeAll();
            // itemOfBox gives the 1-based profile item behind a box, so its line sits at index
            // item - 1.
            const int item = itemOfBox(box);
            QList<QByteArray> lines = SetupFixture::InStateProfile.split('\n');
            lines[item - 1] = "\"damaged\r";
            write(QStringLiteral("QSOpref.txt"), lines.join('\n'));
            loadData();
            EXPECT_EQ(errorBoxes(), 1);

            Boxes b = boxesFromProfile();
            // The typed value suits the box's filter: "4" for number boxes, "OH" for boxes 5 and
            // 9, and a call for the rest.
            if (typed)
                b[size_t(box)] = filterOf(box) == Filter::NumBerr ? QStringLiteral("4")
                                 : box == 5 || box == 9           ? QStringLiteral("OH")
                                                                  : QStringLiteral("K9NEW");
            if (box == 8)
                b[8] = QStringLiteral("Marion");   // an in-state station's county, whatever was typed
            // done takes the boxes, the in-state answer and the rover answer. A value means it
            // stored the profile and chose a window.
            ASSERT_TRUE(done(b, true, false).has_value());
            const QList<QByteArray> written = read(dir.filePath(QStringLiteral("QSOpref.txt"))).split('\n');
            // Twenty-five items, each ending in \r\n, split into 26 pieces; the last piece is
            // empty.
            ASSERT_EQ(written.size(), 26);
            // Text items are stored in double quotes and number-filter items bare. Both keep the
            // \r.
            QByteArray stored = "\"" + b[size_t(box)].toLatin1() + "\"\r";
            if (filterOf(box) == Filter::NumBerr)
                stored = b[size_t(box)].toLatin1() + '\r';
            EXPECT_EQ(written[item - 1], stored);
            // Every other item as it was.
            for (int i = 0; i < 25; ++i) {
                if (i != item - 1) {
                    EXPECT_EQ(written[i], lines[i]) << "item " << i + 1;
                }
            }
            TearDown();
        }
    }
    // The twelve boxes hold twelve different items, none of them the answers' or the options'.
    QSet<int> items;
    // Collecting the items into a set would show two boxes sharing an item, because the set would
    // then hold fewer than twelve.
    for (int box = 1; box <= 12; ++box)
        items.insert(itemOfBox(box));
    EXPECT_EQ(items, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}));
}

// The answers are Done's to store: an in-state answer given where item 20 was damaged is
// written, even when it is the value the damaged line took.
TEST_F(Folder, DoneWritesTheAnswersOverADamagedLine)
{
    // Index 19 (item 20) gets an unclosed quote, and index 20 (item 21) gets "yes", which is not a
    // number. Neither reads. Done with in-state yes and rover no still writes both items as bare
    // 0.
    writeAll();
    QList<QByteArray> lines = SetupFixture::InStateProfile.split('\n');
    lines[19] = "\"0\r";
    lines[20] = "yes\r";
    write(QStringLiteral("QSOpref.txt"), lines.join('\n'));
    const LoadResult r = loadData();
    EXPECT_FALSE(r.outOfStateRead);
    EXPECT_FALSE(r.roverRead);
    const Answers a = answersFor(r.outOfStateRead, r.roverRead, G.OutOfStateFlag, G.RoverFlag);
    EXPECT_FALSE(a.inStateYes || a.inStateNo || a.roverYes || a.roverNo);
    Boxes b = boxesFromProfile();
    EXPECT_EQ(done(b, true, false), MainWindows::Which::In);
    const QList<QByteArray> written = read(dir.filePath(QStringLiteral("QSOpref.txt"))).split('\n');
    EXPECT_EQ(written[19], "0\r");
    EXPECT_EQ(written[20], "0\r");
}

// A UTC box holding a number outside the time zones: Done says so and stores nothing, writes no
// tag and chooses no window.
TEST_F(Folder, DoneRefusesAnOffsetOutsideTheZones)
{
    // Each value lies outside -14 to 12. 1e40 is also beyond a float. After the refusal, the box
    // keeps the typed text, and G, the profile and the prefs file are untouched.
    for (const char* typed : {"50", "130", "-14.5", "12.01", "-1000000", "1e40"}) {
        SCOPED_TRACE(typed);
        SetUp();
        writeAll();
        loadData();
        const QByteArray before = read(dir.filePath(QStringLiteral("QSOpref.txt")));
        Boxes b = boxesFromProfile();
        b[1] = QStringLiteral("K9NEW");
        b[6] = QLatin1String(typed);
        EXPECT_FALSE(done(b, true, false).has_value());
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QStringLiteral("Hours added for UTC"));
        EXPECT_TRUE(messages[0].text.startsWith(QLatin1String(typed) + QStringLiteral(" cannot be the hours added")))
            << messages[0].text.toStdString();
        EXPECT_EQ(b[6], QLatin1String(typed));
        EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
        EXPECT_EQ(G.UtcOffsetHours, 5.0f);
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
        EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
        TearDown();
    }
    // The limits themselves are accepted, and each becomes G.UtcOffsetHours.
    for (const char* edge : {"-14", "12"}) {
        SCOPED_TRACE(edge);
        Boxes b = boxesFromProfile();
        b[6] = QLatin1String(edge);
        EXPECT_TRUE(done(b, true, false).has_value());
        EXPECT_EQ(G.UtcOffsetHours, Format::toNumber(QLatin1String(edge)));
    }
}

// The trailing space in "K9XYZ " is stored inside the quotes, so the call is not trimmed. The
// emptied box 10 becomes an empty quoted item. Items 20 and 21 become 0 and 1 from the in-state
// and rover answers.
TEST_F(Folder, DoneWritesTheProfileInFileOrder)
{
    writeAll();
    loadData();
    Boxes b = boxesFromProfile();
    b[1] = QStringLiteral("K9XYZ ");
    b[5] = QStringLiteral("IN");
    b[8] = QStringLiteral("St Joseph");
    b[6] = QStringLiteral("5.5");
    b[3] = QStringLiteral("-86.25");
    b[4] = QStringLiteral("41.6");
    b[10] = QString();
    EXPECT_EQ(done(b, true, true), MainWindows::Which::In);

    const QByteArray expected =
        "\"K9XYZ \"\r\n\"IN\"\r\n\"USA\"\r\n\"IN\"\r\n\"\"\r\n\"SOLP\"\r\n\"St Joseph\"\r\n\"Speedway\"\r\n"
        "\"CW\"\r\n\"20\"\r\n5.5\r\n-86.25\r\n41.6\r\n\"NA\"\r\n80\r\n255\r\n8421504\r\n3600\r\n"
        "\"IN\"\r\n0\r\n1\r\n1\r\n\"None\"\r\n1\r\n0\r\n";
    EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), expected);
}

// Done writes the prefs file even for an out-of-state answer. It holds the XML declaration, then
// nine tags in a fixed order, each line ending in \r\n. OWN_UTC carries -5.5 as typed.
TEST_F(Folder, DoneWritesTheNineSharedTags)
{
    writeAll();
    loadData();
    Boxes b = boxesFromProfile();
    b[6] = QStringLiteral("-5.5");
    done(b, false, false);
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                                "<OWN_CALL>W9ABC</OWN_CALL>\r\n"
                                "<OWN_SPC>IN</OWN_SPC>\r\n"
                                "<OWN_UTC>-5.5</OWN_UTC>\r\n"
                                "<OWN_COUNTY>Marion</OWN_COUNTY>\r\n"
                                "<OWN_COUNTRY>USA</OWN_COUNTRY>\r\n"
                                "<OWN_LONGITUDE>86.15</OWN_LONGITUDE>\r\n"
                                "<OWN_LATITUDE>39.77</OWN_LATITUDE>\r\n"
                                "<OWN_CONTINENT>NA</OWN_CONTINENT>\r\n"
                                "<OWN_ARRL_SECTION>IN</OWN_ARRL_SECTION>\r\n";
    EXPECT_EQ(read(modGlobalPreferences::PrefsPath()), expected);
}

TEST_F(Folder, DoneTakesTheFlagsFromTheAnswers)
{
    // An in-state yes gives OutOfStateFlag 0 and the In window; no gives 1 and Out. RoverFlag
    // follows the rover answer, and PartyState stays "IN" in every case.
    struct Case {
        bool inStateYes, roverYes;
        uint8_t outOfState, rover;
        MainWindows::Which window;
    };
    const Case cases[] = {
        {true, true, 0, 1, MainWindows::Which::In},
        {true, false, 0, 0, MainWindows::Which::In},
        {false, false, 1, 0, MainWindows::Which::Out},
        {false, true, 1, 1, MainWindows::Which::Out},   // a loaded profile with both flags keeps both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inStateYes << c.roverYes);
        Boxes b = boxesFromProfile();
        // The cases run in turn on one fixture state. Each checks that done returns the same
        // window chooseMainWindow later picks from the globals done set.
        EXPECT_EQ(done(b, c.inStateYes, c.roverYes), c.window);
        EXPECT_EQ(G.OutOfStateFlag, c.outOfState);
        EXPECT_EQ(G.RoverFlag, c.rover);
        EXPECT_EQ(G.PartyState, "IN");
        EXPECT_EQ(MainWindows::chooseMainWindow(), c.window);
    }
}

// A UTC, longitude or latitude box that is not one number would store 0: every contact hours off,
// every bearing wrong; so would a position off the globe. Done refuses the first such box in the
// window's order (UTC, longitude, latitude) with a message naming it, and stores nothing. The
// globe's edges are positions.
TEST_F(Folder, DoneRefusesABoxThatIsNotOneNumber)
{
    struct Case {
        const char* utc;
        const char* longitude;
        const char* latitude;
        int refused;         // the box Done refuses
        const char* title;   // its message's title
    };
    // The order of checks shows in "5-" with a bad longitude and an empty latitude: only the UTC
    // box is refused. "91.8786.16" is two numbers run together. "-180.01" with latitude 97.5 is
    // refused at the longitude first.
    const Case cases[] = {
        {"", "86.15", "39.77", 6, "Hours added for UTC"},
        {"-", "86.15", "39.77", 6, "Hours added for UTC"},
        {"5-", "86/15", "", 6, "Hours added for UTC"},
        {"5", "91.8786.16", "39.77", 3, "Your Longitude"},
        {"5", "86/15", "39.77", 3, "Your Longitude"},
        {"5", "", "", 3, "Your Longitude"},
        {"5", "-", "39.77", 3, "Your Longitude"},
        {"5", "86.15", "39.7739.83", 4, "Your Latitude"},
        {"5", "86.15", "1e40", 4, "Your Latitude"},   // does not fit a single-precision number
        {"5", "86.15", "", 4, "Your Latitude"},
        {"5", "186.15", "39.77", 3, "Your Longitude"},   // off the globe
        {"5", "-180.01", "97.5", 3, "Your Longitude"},
        {"5", "86.15", "97.5", 4, "Your Latitude"},
        {"5", "86.15", "-90.0001", 4, "Your Latitude"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.utc << " / " << c.longitude << " / " << c.latitude);
        SetUp();
        writeAll();
        loadData();
        const QByteArray before = read(dir.filePath(QStringLiteral("QSOpref.txt")));
        Boxes b = boxesFromProfile();
        b[1] = QStringLiteral("K9NEW");
        b[6] = QLatin1String(c.utc);
        b[3] = QLatin1String(c.longitude);
        b[4] = QLatin1String(c.latitude);
        // refusedBox names the box Done would refuse, or 0 when every box is one storable number
        // in range.
        EXPECT_EQ(refusedBox(b), c.refused);
        EXPECT_FALSE(done(b, true, false).has_value());
        const auto messages = prompts.callsOf(QStringLiteral("message"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].title, QLatin1String(c.title));
        EXPECT_EQ(b[6], QLatin1String(c.utc));
        EXPECT_EQ(b[3], QLatin1String(c.longitude));
        EXPECT_EQ(b[4], QLatin1String(c.latitude));
        EXPECT_EQ(G.OwnCall, QStringLiteral("W9ABC"));
        EXPECT_EQ(G.UtcOffsetHours, 5.0f);
        EXPECT_EQ(G.OwnLongitude, 86.15f);
        EXPECT_EQ(G.OwnLatitude, 39.77f);
        EXPECT_EQ(read(dir.filePath(QStringLiteral("QSOpref.txt"))), before);
        EXPECT_FALSE(QFile::exists(modGlobalPreferences::PrefsPath()));
        TearDown();
    }
    Boxes b = boxesFromProfile();
    // Spaces around a number are accepted, and ".5" reads as 0.5. The globe's edges, ±180
    // longitude and ±90 latitude, pass as positions.
    b[3] = QStringLiteral(" -86.25 ");
    b[4] = QStringLiteral(".5");
    EXPECT_EQ(refusedBox(b), 0);
    EXPECT_TRUE(done(b, true, false).has_value());
    EXPECT_EQ(G.OwnLongitude, -86.25f);
    EXPECT_EQ(G.OwnLatitude, 0.5f);
    for (const auto& [longitude, latitude] : {std::pair{"180", "-90"}, std::pair{"-180", "90"}}) {
        b[3] = QLatin1String(longitude);
        b[4] = QLatin1String(latitude);
        EXPECT_EQ(refusedBox(b), 0) << longitude << " / " << latitude;
    }
}

TEST(StationSetupNumbers, StorableNumbers)
{
    // Surrounding spaces and an exponent are accepted while the value fits a float, so 1e3 passes
    // and 1e40 does not. A comma, letters, a lone sign or point, and "&H10" are all rejected.
    for (const char* s : {"5", "-3.5", ".33", "0", " 7 ", "1e3"})
        EXPECT_TRUE(isStorableNumber(QLatin1String(s))) << s;
    for (const char* s : {"", "-", ".", "5a", "1,5", "1e40", "nan", "&H10"})
        EXPECT_FALSE(isStorableNumber(QLatin1String(s))) << s;
}

TEST(StationSetupParty, PartyStateButtons)
{
    // partyStateIndex ignores case, so "in" gives 14, whose caption is "IN". WY is 49. Empty text
    // and a name not among the captions, such as "ON", give -1.
    EXPECT_EQ(partyStateIndex(QStringLiteral("in")), 14);
    EXPECT_STREQ(PartyStateCaptions[14], "IN");
    EXPECT_EQ(partyStateIndex(QStringLiteral("WY")), 49);
    EXPECT_EQ(partyStateIndex(QString()), -1);
    EXPECT_EQ(partyStateIndex(QStringLiteral("ON")), -1);
}
