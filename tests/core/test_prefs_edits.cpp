// QSOpref.txt after every hand edit an operator makes in a text editor, one or two of them: a line
// deleted, written twice, emptied, given a value its item cannot take, a blank line added, two
// neighbouring lines swapped. Whatever the edits, no item shows a value from another item's line,
// or a value that is not in the file, without being named in the box.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <optional>
#include <vector>

#include "core/Files.h"
#include "core/Globals.h"
#include "core/ListFormat.h"
#include "core/Module2Prefs.h"
#include "platform/Clock.h"
#include "tests/core/test_prefs_support.h"
#include "tests/support/FakeClock.h"

namespace {

using PrefsFixture::itemValues;

// The items that may hold the empty text (the setup stores an empty box): an emptied line is their
// empty text. Every other item cannot be empty: its line emptied is named, and it takes its
// installed value (the UTC offset the PC's own).
bool isFreeText(int item) { return (item >= 1 && item <= 8) || item == 14; }

// A value each item cannot take, as an operator may type it: a call sign without a digit, a state,
// section or county that is none, text for a number, a number for a text, a band of no menu item,
// a number beyond its item's range, a contest state other than IN, a radio of no list.
QByteArray cannotTake(int item, bool inState)
{
    static const char* const values[26] = {nullptr,      "\"NOCALL\"", "\"IN9\"",  "7",      "\"I-N\"", "5",      "6",
                                           "\"Carmel\"", "8",          "\"RTTY\"", "\"17\"", "13",      "181",    "-91",
                                           "14",         "15",         "16777216", "-1",     "-18",     "\"OH\"", "2",
                                           "2",          "3",          "\"Foo\"",  "2",      "2"};
    // An out-of-state station's county may be any text, but not a number.
    return item == 7 && !inState ? QByteArray("7") : QByteArray(values[item]);
}

// A text as a profile the program writes may hold it for item `item` (1 to 8), by what the setup's
// Done stores: a call sign holds a letter and a digit, a state or province and a section are
// letters only, an in-state station's county is a county of the table (or none yet, as in the
// installed profile); the other texts any text.
// Two neighbouring lines swapped can be told apart where one of them cannot be the other's item.
bool textFits(int item, const QString& text, bool inState)
{
    const auto has = [&text](bool (QChar::*what)() const) {
        return std::any_of(text.begin(), text.end(), [what](QChar c) { return (c.*what)(); });
    };
    const bool letters = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    switch (item) {
    case 1: return text.isEmpty() || (has(&QChar::isLetter) && has(&QChar::isDigit));
    case 2:
    case 4: return letters;
    case 7: return !inState || text.isEmpty() || G.CountyNames.contains(text, Qt::CaseInsensitive);
    default: return true;
    }
}

// One line of an edited file: the item whose line it is (0 for a blank line added), and whether
// the operator emptied it or gave it a value its item cannot take.
struct Line {
    QByteArray bytes;
    int item = 0;
    bool emptied = false;
    bool cannotTake = false;
    QString value;   // what its item shows when it reads this line
    // A line swapped with a neighbour of its kind: the item whose place it took, and what that item
    // shows of it.
    int tookPlaceOf = 0;
    QString alt;
};
using Lines = std::vector<Line>;

// Whether two lines swapped each fit the other's item (the lines of items `a` and `b`, as bytes),
// and if so the values the two items then show.
using FitBoth = std::function<std::optional<std::pair<QString, QString>>(int a, const QByteArray& lineOfA, int b,
                                                                         const QByteArray& lineOfB)>;

// Each hand edit of `lines` that changes it, and what it was; with `inState` set, also a line given
// a value its item cannot take (an in-state profile's). Two lines swapped that each fit the other's
// item may as well be the operator's values of another profile, which no reading can tell: each
// item may then show either line.
void forEachEdit(const Lines& lines, const FitBoth& fitBoth, const std::function<void(Lines, QString)>& f,
                 std::optional<bool> inState = std::nullopt)
{
    const size_t n = lines.size();
    for (size_t k = 0; k < n; ++k) {
        if (inState && lines[k].item) {
            Lines l = lines;
            l[k].bytes = cannotTake(lines[k].item, *inState);
            l[k].cannotTake = true;
            f(l, QStringLiteral("line %1 given %2").arg(k + 1).arg(QString::fromLatin1(l[k].bytes)));
        }
        Lines l = lines;
        l.erase(l.begin() + long(k));
        f(l, QStringLiteral("line %1 deleted").arg(k + 1));
        l = lines;
        l.insert(l.begin() + long(k), lines[k]);
        f(l, QStringLiteral("line %1 written twice").arg(k + 1));
        if (!lines[k].bytes.isEmpty()) {
            l = lines;
            l[k].bytes.clear();
            l[k].emptied = true;
            l[k].cannotTake = false;
            f(l, QStringLiteral("line %1 emptied").arg(k + 1));
        }
        if (k + 1 < n && lines[k].bytes != lines[k + 1].bytes) {
            l = lines;
            std::swap(l[k], l[k + 1]);
            const Line &a = lines[k], &b = lines[k + 1];
            if (a.item && b.item && !a.emptied && !b.emptied && !a.cannotTake && !b.cannotTake) {
                if (const auto values = fitBoth(a.item, b.bytes, b.item, a.bytes)) {
                    l[k + 1].tookPlaceOf = b.item;   // a's line where b's stood
                    l[k + 1].alt = values->second;
                    l[k].tookPlaceOf = a.item;   // b's line where a's stood
                    l[k].alt = values->first;
                }
            }
            f(l, QStringLiteral("lines %1 and %2 swapped").arg(k + 1).arg(k + 2));
        }
    }
    for (size_t k = 0; k <= n; ++k) {
        Lines l = lines;
        l.insert(l.begin() + long(k), Line{});
        f(l, QStringLiteral("a blank line added before line %1").arg(k + 1));
    }
}

QByteArray fileOf(const Lines& lines)
{
    QByteArray out;
    for (const Line& l : lines)
        out += l.bytes + "\r\n";
    return out;
}

// What an edit left of each item: a line with its value, its line emptied, or nothing. A blank line
// added where a deleted line stood (between the lines of its neighbours) is that line emptied.
struct Truth {
    // The value of an item's lines (one value however often written), and what an item shows of a
    // line of its kind swapped into its place.
    std::array<QString, 26> value;
    std::array<bool, 26> valued{};
    std::array<QStringList, 26> swappedIn;
    std::array<bool, 26> emptied{};
    std::array<bool, 26> cannotTake{};
    bool hasValue(int item) const { return valued[size_t(item)]; }
    bool holds(int item, const QString& v) const
    {
        return (hasValue(item) && value[size_t(item)] == v) || swappedIn[size_t(item)].contains(v);
    }
};
Truth truthOf(const Lines& lines)
{
    Truth t;
    for (const Line& l : lines) {
        if (l.item == 0)
            continue;
        if (l.emptied) {
            t.emptied[size_t(l.item)] = true;
        } else if (l.cannotTake) {
            t.cannotTake[size_t(l.item)] = true;
        } else {
            t.value[size_t(l.item)] = l.value;
            t.valued[size_t(l.item)] = true;
        }
    }
    // A line swapped with a neighbour of its kind: the item whose place it took may show it.
    for (const Line& l : lines)
        if (l.tookPlaceOf)
            t.swappedIn[size_t(l.tookPlaceOf)] << l.alt;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].item != 0)
            continue;
        int before = 0;
        for (size_t j = k; j-- > 0;)
            if (lines[j].item != 0) {
                before = lines[j].item;
                break;
            }
        int after = 26;
        for (size_t j = k + 1; j < lines.size(); ++j)
            if (lines[j].item != 0) {
                after = lines[j].item;
                break;
            }
        const int gone = before + 1;
        if (after == gone + 1 && !t.hasValue(gone) && !t.emptied[size_t(gone)] && !t.cannotTake[size_t(gone)])
            t.emptied[size_t(gone)] = true;
    }
    return t;
}

// The contest state's county table, by which an in-state station's county is judged.
void loadCounties()
{
    G.CountyNames = {QStringLiteral("Hamilton"), QStringLiteral("Marion"), QStringLiteral("St. Joseph")};
    G.CountyAbbreviations = {QStringLiteral("HAMI"), QStringLiteral("MARI"), QStringLiteral("STJO")};
}

// Two profiles as the program writes them: an out-of-state station, and an in-state rover with a
// rig, its last two flags apart and no name.
void fillOutOfState()
{
    resetGlobals();
    loadCounties();
    PrefsFixture::fillOutOfStateProfile();
}

void fillInStateRover()
{
    resetGlobals();
    loadCounties();
    PrefsFixture::fillProfile();
    G.RigType = QStringLiteral("Kenwood 2");
    G.TaskbarOption = 0;
}

struct Profile {
    const char* name;
    void (*fill)();
    bool inState;
};
void PrintTo(const Profile& p, std::ostream* os) { *os << p.name; }

class QSOprefHandEdits : public ::testing::TestWithParam<Profile> {
protected:
    void SetUp() override
    {
        resetGlobals();
        ASSERT_TRUE(dir.isValid());
        // A PC at UTC+2: the PC's own offset, -2, is none of the profiles' offsets.
        clock.set(QDateTime(QDate(2024, 5, 4), QTime(14, 2, 11), Qt::UTC), 2 * 3600);
        Platform::setClock(&clock);
        // Thousands of readings name items: their warnings are not what is tested here.
        QLoggingCategory::setFilterRules(QStringLiteral("vqplog.core.warning=false\nvqplog.core.info=false"));
    }
    void TearDown() override
    {
        QLoggingCategory::setFilterRules(QString());
        Platform::setClock(nullptr);
    }

    // `file` as QSOpref.txt in a program folder, read at a start and written back, as Done does:
    // what the reading found. Where it named items, the file as it was is kept beside it; where it
    // named none, nothing is kept.
    Module2::PrefsReading readAndWriteBack(const QByteArray& file)
    {
        QFile f(dir.filePath(QStringLiteral("QSOpref.txt")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(file);
        f.close();
        G.ProgramFolder = dir.path();
        const Module2::PrefsReading r = Module2::ReadQSOpref();   // sets every item
        EXPECT_TRUE(Module2::WriteQSOpref());
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("QSOpref-kept-*")}, QDir::Files);
        if (r.unread.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty());
        } else {
            EXPECT_EQ(kept.size(), 1);
            QByteArray copy;
            EXPECT_TRUE(Files::readAll(dir.filePath(kept.value(0)), copy));
            EXPECT_EQ(copy, file);
        }
        for (const QString& name : kept)
            QFile::remove(dir.filePath(name));
        return r;
    }

    QTemporaryDir dir;
    Platform::FakeClock clock;
};

// Every file that one or two hand edits make of a program-written profile: no item ever shows a
// value from another item's line, or one the file does not hold, unnamed. An item shows the value
// its own line held, or the empty text where its line was emptied and it may be empty, or it is
// named with its installed value; an item whose line was emptied and cannot be empty, or given a
// value the item cannot take, is named. Where edits of the profile make one file in several ways,
// that holds for every way. Files that one edit makes are also read from a program folder and
// written back: the file as it was is kept beside it whenever the reading named an item. A file
// that is itself a profile as the program writes it (25 lines, each fitting its item) is read as
// it stands: no reading can tell such edits.
TEST_P(QSOprefHandEdits, NoItemShowsAnotherItemsLineUnnamed)
{
    const bool inState = GetParam().inState;
    // The text of a line holding one quoted text.
    const auto textOf = [](const QByteArray& line) {
        QVector<ListFormat::Value> values;
        return ListFormat::splitLine(line, values) && values.size() == 1 &&
                       values[0].kind == ListFormat::Value::Kind::Text
                   ? std::optional<QString>(values[0].text)
                   : std::nullopt;
    };
    // Whether the texts of a file of 25 lines are a profile's, as the setup stores them for the
    // station its in-state answer (line 20) says.
    // An emptied line is the empty text of a free text.
    const auto textsFit = [&](const QByteArray& file) {
        const QList<QByteArray> lines = file.split('\n');
        const bool fileInState = lines.value(19) == "0\r";
        for (int i = 1; i <= 8; ++i) {
            const QByteArray line = lines.value(i - 1).chopped(1);
            const std::optional<QString> t = line.isEmpty() ? QString() : textOf(line);
            if (!t || !textFits(i, *t, fileInState))
                return false;
        }
        return true;
    };
    // What each item takes when the file does not give it.
    Module2::ParseQSOpref(QByteArray());
    const QStringList installed = itemValues();

    struct Origin {
        Truth truth;
        QString edits;
        int count = 0;   // one edit or two
    };
    GetParam().fill();
    const QStringList own = itemValues();
    const QByteArray written = Module2::QSOprefText();
    Lines base;
    const QList<QByteArray> bare = written.chopped(2).split('\n');
    for (int i = 0; i < bare.size(); ++i)
        base.push_back(Line{bare[i].endsWith('\r') ? bare[i].chopped(1) : bare[i], i + 1, false, false, own[i]});
    ASSERT_EQ(fileOf(base), written);
    ASSERT_EQ(base.size(), 25u);

    // Two lines fit each other's items when the profile with just them swapped reads whole; two
    // texts when each has the other item's shape.
    QHash<QByteArray, std::optional<std::pair<QString, QString>>> fitting;
    const FitBoth fitBoth = [&](int a, const QByteArray& lineOfA, int b, const QByteArray& lineOfB) {
        if (a <= 8 && b <= 8) {
            const std::optional<QString> ta = textOf(lineOfA), tb = textOf(lineOfB);
            if (ta && tb && textFits(a, *ta, inState) && textFits(b, *tb, inState))
                return std::optional(std::make_pair(*ta, *tb));
            return std::optional<std::pair<QString, QString>>();
        }
        Lines l = base;
        l[size_t(a - 1)].bytes = lineOfA;
        l[size_t(b - 1)].bytes = lineOfB;
        const QByteArray file = fileOf(l);
        auto it = fitting.find(file);
        if (it == fitting.end()) {
            std::optional<std::pair<QString, QString>> values;
            if (Module2::ParseQSOpref(file).whole())
                values = std::make_pair(itemValues()[a - 1], itemValues()[b - 1]);
            it = fitting.insert(file, values);
        }
        return *it;
    };
    // Every file one or two edits make, with every way it was made.
    QHash<QByteArray, std::vector<Origin>> made;
    std::vector<QByteArray> order;
    const auto record = [&](const Lines& l, const QString& how, int count) {
        const QByteArray file = fileOf(l);
        auto it = made.find(file);
        if (it == made.end()) {
            order.push_back(file);
            it = made.insert(file, {});
        }
        it->push_back(Origin{truthOf(l), how, count});
    };
    // A value its item cannot take is itself a value changed, which a further edit can make another
    // profile's line as it stands (a call sign without a digit is a state where the state's line
    // is gone): such a file is read alone.
    forEachEdit(
        base, fitBoth,
        [&](const Lines& once, const QString& first) {
            record(once, first, 1);
            if (std::any_of(once.begin(), once.end(), [](const Line& l) { return l.cannotTake; }))
                return;
            forEachEdit(once, fitBoth, [&](const Lines& twice, const QString& second) {
                record(twice, first + QStringLiteral(", then ") + second, 2);
            });
        },
        inState);
    ASSERT_GT(order.size(), 5000u);

    int failures = 0;
    for (const QByteArray& file : order) {
        const std::vector<Origin>& origins = made[file];
        const bool oneEdit = std::any_of(origins.begin(), origins.end(), [](const Origin& o) { return o.count == 1; });
        const Module2::PrefsReading r = oneEdit ? readAndWriteBack(file) : Module2::ParseQSOpref(file);
        const QStringList shown = itemValues();
        QVector<int> named;
        for (const Module2::UnreadItem& u : r.unread)
            named << u.number;
        const bool cannotTake = std::any_of(origins.begin(), origins.end(), [](const Origin& o) {
            return std::find(o.truth.cannotTake.begin(), o.truth.cannotTake.end(), true) != o.truth.cannotTake.end();
        });
        // Blank lines after the last value are no item's.
        QByteArray items = file;
        while (items.endsWith("\r\n\r\n"))
            items.chop(2);
        if (items.count("\r\n") == 25 && r.whole() && !cannotTake && textsFit(items))
            continue;
        for (const Origin& o : origins) {
            for (int i = 1; i <= 25; ++i) {
                const QString& v = shown[i - 1];
                const bool namedInstalled = named.contains(i) && v == installed[i - 1];
                // A deleted line's item may show its own value where a neighbour held the same.
                const bool ok = o.truth.cannotTake[size_t(i)] && !o.truth.hasValue(i)
                                    ? namedInstalled
                                    : (o.truth.hasValue(i) ? o.truth.holds(i, v) : v == own[i - 1]) ||
                                          (o.truth.emptied[size_t(i)] && isFreeText(i) && v.isEmpty()) ||
                                          namedInstalled;
                if (ok)
                    continue;
                // The first few are enough to see what went wrong.
                if (++failures <= 20)
                    ADD_FAILURE() << o.edits.toStdString() << ": item " << i << " shows \"" << v.toStdString()
                                  << "\" (its own line: \"" << own[i - 1].toStdString() << "\")"
                                  << (named.contains(i) ? ", named" : ", unnamed") << "\n"
                                  << file.toStdString() << "\n"
                                  << r.describe().toStdString();
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, QSOprefHandEdits,
                         ::testing::Values(Profile{"OutOfState", &fillOutOfState, false},
                                           Profile{"InStateRover", &fillInStateRover, true}),
                         [](const ::testing::TestParamInfo<Profile>& info) { return std::string(info.param.name); });

}   // namespace

namespace {

// The hand edits an operator commonly makes in a text editor, each on its own, on both profiles:
// the items each names in the start's box. Blank lines after the last item, other line ends, a
// byte-order mark, blanks after a value and a text emptied to a blank line (a file of 25 lines, each
// fitting its item) name nothing. A line deleted or a blank line added names only the items whose
// line the file leaves open: a call sign, a mode, a band and an in-state county of the table are
// told by what they hold, and the lines a deleted line cannot have been keep their items.
TEST_P(QSOprefHandEdits, CommonHandEditsNameOnlyTheItemsInDoubt)
{
    const bool inState = GetParam().inState;
    GetParam().fill();
    const QByteArray written = Module2::QSOprefText();
    QList<QByteArray> lines = written.chopped(2).split('\n');
    for (QByteArray& l : lines)
        l = l.endsWith('\r') ? l.chopped(1) : l;
    ASSERT_EQ(lines.size(), 25);
    const auto file = [](const QList<QByteArray>& l, const QByteArray& end = "\r\n") { return l.join(end) + end; };
    const auto deleted = [&](int line) {
        QList<QByteArray> l = lines;
        l.removeAt(line - 1);
        return file(l);
    };
    const auto blankBefore = [&](int line) {
        QList<QByteArray> l = lines;
        l.insert(line - 1, QByteArray());
        return file(l);
    };
    const auto changed = [&](int line, const QByteArray& to) {
        QList<QByteArray> l = lines;
        l[line - 1] = to;
        return file(l);
    };
    const QVector<int> none;
    const QVector<int> texts = inState ? QVector<int>{2, 3, 4, 5, 6, 8} : PrefsFixture::items(2, 8);
    // The out-of-state profile's last two flags are both 1: a blank line beside them may be the
    // first one emptied, the second then written twice.
    const QVector<int> lastFlags = inState ? none : QVector<int>{24, 25};
    struct Case {
        const char* name;
        QByteArray file;
        QVector<int> named;
    };
    const Case cases[] = {
        {"as the program writes it", written, none},
        {"one empty line at the end", written + "\r\n", none},
        {"two empty lines at the end", written + "\r\n\r\n", none},
        {"three empty lines at the end, one of blanks", written + "\r\n \t\r\n\r\n", none},
        {"LF line ends", file(lines, "\n"), none},
        {"LF line ends, an empty line at the end", file(lines, "\n") + "\n", none},
        {"a byte-order mark", QByteArray(ListFormat::ByteOrderMark) + written, none},
        {"a trailing space on the call", changed(1, lines[0] + " "), none},
        {"a trailing tab on the in-state answer", changed(20, lines[19] + "\t"), none},
        {"the name emptied to a blank line", changed(5, QByteArray()), none},
        {"the category emptied to a blank line", changed(6, QByteArray()), none},
        {"the call's line deleted", deleted(1), {1}},
        {"the state's line deleted", deleted(2), texts},
        {"the category's line deleted", deleted(6), texts},
        // The in-state profile's name is empty: its line of two quotes looks empty to the operator
        // (and a name emptied to a blank line, that line then deleted, is this file too).
        {"the name's line deleted", deleted(5), texts},
        {"the mode's line deleted", deleted(9), {9}},
        {"the band's line deleted", deleted(10), {10}},
        {"the continent's line deleted", deleted(14), {14}},
        {"the contest state's line deleted", deleted(19), {19}},
        {"the rig type's line deleted", deleted(23), {23}},
        {"the last line deleted", deleted(25), {24, 25}},
        {"an empty line added before the state", blankBefore(2), none},
        {"an empty line added before the mode", blankBefore(9), none},
        {"an empty line added before the longitude", blankBefore(12), none},
        {"an empty line added before the rig type", blankBefore(23), none},
        {"an empty line added before the last line", blankBefore(25), lastFlags},
        // A flag's line after the last: the line before it may as well have been written twice
        // over another value, so the last item is named, never read from either line unnamed (the
        // in-state profile's 0, 1, 0 may also be its flags' lines swapped); a copy of the last line
        // changes nothing.
        {"a line of 0 added after the last", written + "0\r\n", inState ? QVector<int>{24, 25} : QVector<int>{25}},
        {"a line of 1 added after the last", written + "1\r\n", none},
    };
    // An out-of-state station with no category and a county of no table (as the setup stores
    // them), its last flags read in doubt: nothing in the file says the station is in the state, so
    // the in-state rules, which would read that county as a line moved, put no text in doubt for a
    // line deleted among its last flags.
    QList<QByteArray> noCategory = lines;
    noCategory[5] = "\"\"";
    noCategory[6] = "\"Hartford\"";
    noCategory[7] = "\"Newington\"";
    noCategory[21] = "0";   // voice navigation off, as the rover flag: the answer's line may be missing
    const auto without = [](QList<QByteArray> l, int line) {
        l.removeAt(line - 1);
        return l;
    };
    const Case outOfStateCases[] = {
        {"no category, a county of no table, the last line deleted", file(without(noCategory, 25)), {20, 21, 22, 24, 25}},
        {"no category, a county of no table, line 24 deleted", file(without(noCategory, 24)), {20, 21, 22, 24, 25}},
        {"no category, a county of no table, the category's line deleted", file(without(noCategory, 6)),
         PrefsFixture::items(2, 8)},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    if (!inState)
        all.insert(all.end(), std::begin(outOfStateCases), std::end(outOfStateCases));
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        resetGlobals();
        loadCounties();
        const Module2::PrefsReading r = Module2::ParseQSOpref(c.file);
        QVector<int> named;
        for (const Module2::UnreadItem& u : r.unread)
            named << u.number;
        EXPECT_EQ(named, c.named) << r.describe().toStdString();
    }
    // A text's line deleted: a text named is shown only the lines the fewest edits make its own,
    // its own line as the file now holds it or a neighbour, never a line further off.
    for (int line = 2; line <= 8; ++line) {
        SCOPED_TRACE(line);
        resetGlobals();
        loadCounties();
        QList<QByteArray> left = lines;
        left.removeAt(line - 1);
        const Module2::PrefsReading r = Module2::ParseQSOpref(file(left));
        for (const Module2::UnreadItem& u : r.unread) {
            const QByteArray near[] = {left.value(u.number - 2), left.value(u.number - 1), left.value(u.number)};
            for (int other = 0; other < left.size(); ++other) {
                if (std::find(std::begin(near), std::end(near), left[other]) == std::end(near) &&
                    left[other].startsWith('"') && left[other].size() > 2) {
                    EXPECT_FALSE(u.found.contains(QString::fromLatin1(left[other])))
                        << u.number << ": " << u.found.toStdString();
                }
            }
        }
    }
}

}   // namespace

namespace {

// Item numbers as a short text: "2-8, 15".
QString numbersText(const QVector<int>& n)
{
    QStringList parts;
    for (qsizetype i = 0; i < n.size();) {
        qsizetype j = i;
        while (j + 1 < n.size() && n[j + 1] == n[j] + 1)
            ++j;
        parts << (j == i ? QString::number(n[i]) : QStringLiteral("%1-%2").arg(n[i]).arg(n[j]));
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

// Every file one hand edit makes of each profile, and the items its reading names (edits that name
// nothing are left out of the tables). What these show: an emptied text or a blank line added is
// read without a box; a line deleted among the texts names the texts whose line it leaves open, never
// the call sign, and for an in-state station never its county; a line deleted among numbers of one
// range names those numbers; a value an item cannot take names that item; a line written twice among
// items of its kind names nothing.
TEST_P(QSOprefHandEdits, EveryOneEditFileNamesTheItemsItLeavesOpen)
{
    // The edits both profiles name alike, then each profile's own.
    static const std::map<std::string, std::string> both = {
        {"line 1 deleted", "1"},
        {"line 1 given \"NOCALL\"", "1"},
        {"line 10 deleted", "10"},
        {"line 10 emptied", "10"},
        {"line 10 given \"17\"", "10"},
        {"line 11 deleted", "11"},
        {"line 11 emptied", "11"},
        {"line 11 given 13", "11"},
        {"line 12 deleted", "11-13, 15"},
        {"line 12 emptied", "11-13"},
        {"line 12 given 181", "12"},
        {"line 13 deleted", "11-13, 15"},
        {"line 13 emptied", "11-13"},
        {"line 13 given -91", "12-13"},
        {"line 14 deleted", "14"},
        {"line 14 given 14", "14"},
        {"line 15 deleted", "15"},
        {"line 15 emptied", "15"},
        {"line 15 given 15", "15"},
        {"line 16 deleted", "15-17"},
        {"line 16 emptied", "15-17"},
        {"line 16 given 16777216", "16"},
        {"line 17 deleted", "15-17"},
        {"line 17 emptied", "15-17"},
        {"line 17 given -1", "17"},
        {"line 18 deleted", "15-18, 20-21"},
        {"line 18 emptied", "15-18"},
        {"line 18 given -18", "18"},
        {"line 19 deleted", "19"},
        {"line 19 emptied", "19"},
        {"line 19 given \"OH\"", "19"},
        {"line 2 given \"IN9\"", "1-4"},
        {"line 20 deleted", "20-21"},
        {"line 20 emptied", "20-21"},
        {"line 20 given 2", "20"},
        {"line 21 deleted", "20-21"},
        {"line 21 emptied", "20-21"},
        {"line 21 given 2", "20-21"},
        {"line 22 deleted", "20-22, 24-25"},
        {"line 22 emptied", "20-22"},
        {"line 22 given 3", "22"},
        {"line 23 deleted", "23"},
        {"line 23 emptied", "23"},
        {"line 23 given \"Foo\"", "23"},
        {"line 24 deleted", "24-25"},
        {"line 24 emptied", "24-25"},
        {"line 24 given 2", "24"},
        {"line 25 emptied", "24-25"},
        {"line 25 given 2", "25"},
        {"line 3 given 7", "3"},
        {"line 5 given 5", "5"},
        {"line 6 given 6", "6"},
        {"line 8 given 8", "8"},
        {"line 9 deleted", "9"},
        {"line 9 emptied", "9"},
        {"line 9 given \"RTTY\"", "9"},
        {"lines 1 and 2 swapped", "2-3"},
        {"lines 11 and 12 swapped", "11-13"},
        {"lines 13 and 14 swapped", "12-13"},
        {"lines 15 and 16 swapped", "15-17"},
        {"lines 17 and 18 swapped", "16-18"},
        {"lines 19 and 20 swapped", "20-21"},
        {"lines 21 and 22 swapped", "20-22"},
    };
    static const std::map<std::string, std::map<std::string, std::string>> ofProfile = {
        {"OutOfState",
         {
             {"a blank line added before line 24", "24"},
             {"a blank line added before line 25", "24-25"},
             {"line 2 deleted", "2-8"},
             {"line 3 deleted", "2-8"},
             {"line 4 deleted", "2-8"},
             {"line 4 given \"I-N\"", "2-5"},
             {"line 5 deleted", "2-8"},
             {"line 6 deleted", "2-8"},
             {"line 7 deleted", "2-8"},
             {"line 7 given 7", "7"},
             {"line 8 deleted", "2-8"},
             {"lines 4 and 5 swapped", "2-6"},
             {"lines 8 and 9 swapped", "7-8"},
         }},
        {"InStateRover",
         {
             {"line 2 deleted", "2-6, 8"},
             {"line 24 written twice", "25"},
             {"line 25 deleted", "24-25"},
             {"line 3 deleted", "2-6, 8"},
             {"line 4 deleted", "2-6, 8"},
             {"line 4 given \"I-N\"", "2-6"},
             {"line 5 deleted", "2-6, 8"},
             {"line 6 deleted", "2-6, 8"},
             {"line 7 deleted", "2-7"},
             {"line 7 given \"Carmel\"", "2-7"},
             {"line 8 deleted", "2-6, 8"},
             {"lines 23 and 24 swapped", "24-25"},
             {"lines 6 and 7 swapped", "5-6, 8"},
             {"lines 7 and 8 swapped", "5-6, 8"},
             {"lines 8 and 9 swapped", "8"},
         }},
    };
    std::map<std::string, std::string> expected = ofProfile.at(GetParam().name);
    expected.insert(both.begin(), both.end());
    const bool inState = GetParam().inState;
    GetParam().fill();
    const QByteArray written = Module2::QSOprefText();
    const QStringList own = itemValues();
    Lines base;
    const QList<QByteArray> bare = written.chopped(2).split('\n');
    for (int i = 0; i < bare.size(); ++i)
        base.push_back(Line{bare[i].endsWith('\r') ? bare[i].chopped(1) : bare[i], i + 1, false, false, own[i]});
    const FitBoth noFit = [](int, const QByteArray&, int, const QByteArray&) {
        return std::optional<std::pair<QString, QString>>();
    };
    std::map<std::string, std::string> actual;
    QSet<QByteArray> seen;
    forEachEdit(
        base, noFit,
        [&](const Lines& once, const QString& how) {
            const QByteArray file = fileOf(once);
            if (seen.contains(file))
                return;
            seen.insert(file);
            resetGlobals();
            loadCounties();
            QVector<int> named;
            for (const Module2::UnreadItem& u : Module2::ParseQSOpref(file).unread)
                named << u.number;
            if (!named.isEmpty())
                actual[how.toStdString()] = numbersText(named).toStdString();
        },
        inState);
    EXPECT_EQ(actual, expected);
    if (actual != expected) {
        std::string table;
        for (const auto& [how, named] : actual)
            table += "{\"" + how + "\", \"" + named + "\"},\n";
        ADD_FAILURE() << "the items named:\n" << table;
    }
}

}   // namespace
