#include "core/Module2Prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/CoreLog.h"
#include "core/Files.h"
#include "core/Format.h"
#include "core/Globals.h"
#include "core/ListFormat.h"
#include "core/Module2County.h"
#include "core/LockedOut.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The built-in copy of the installed files (core/InstalledFiles.qrc) lives in a static library:
// registering it by hand keeps the linker from dropping it. Outside any namespace, as Qt asks.
static void registerInstalledFiles() { Q_INIT_RESOURCE(InstalledFiles); }

namespace Module2 {

namespace {

const QString FileName = QStringLiteral("QSOpref.txt");
// 25 short values: anything larger is not this file.
constexpr qint64 MaxPrefsBytes = 64 * 1024;
// Item 11, the UTC offset, in file order from 0.
constexpr int UtcOffsetIndex = int(PrefItem::UtcOffsetHours) - 1;

// Item 7, the own county, is held by the county line, which is set only through its members.
using Member =
    std::variant<QString Globals::*, float Globals::*, uint8_t Globals::*, int32_t Globals::*, CountyLine Globals::*>;

// One item of the file, in file order: its variable, and what it can hold. A number: the range
// of what it can mean (and, where `unsetZero`, 0, the value a first run leaves it). A text: the
// names it may hold (`names`; none, or an empty list, for any text), or the shape it has
// (`shape`; none for any text), and what a text that is neither is said to be (`unknown`). A
// shape marked `inStateOnly` holds for an in-state station's profile only.
struct Item {
    const char* name;
    // What the setup window or the menus call it, for the operator.
    const char* caption;
    Member member;
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool unsetZero = false;
    const QStringList& (*names)() = nullptr;
    bool (*shape)(const QString&) = nullptr;
    bool inStateOnly = false;
    const char* unknown = nullptr;
    // What it holds is hardly ever another item's value (a call sign, a mode, a band, an in-state
    // station's county of the table): where the file leaves open which line is its own, but only
    // one of the lines it could be holds such a value, that line is its own (ParseQSOpref).
    bool telling = false;
};

// The rig window's radio models (setRigModels), with "None" and the empty text of a first run
// (which the main window takes as None); empty while none were given: any text.
QStringList& rigTypeList()
{
    static QStringList names;
    return names;
}
const QStringList& rigTypeNames() { return rigTypeList(); }
const QStringList& partyStateNames()
{
    static const QStringList names = {ContestState()};
    return names;
}
// An in-state station's own county: a county of the table by its name or abbreviation, as the
// setup's county box takes it, or none yet (the installed profile's; the setup asks for it at Done).
bool ownCountyOfTheTable(const QString& text)
{
    return text.isEmpty() || G.CountyNames.isEmpty() || !TableCounty(text.trimmed(), CountyForms::Any).isEmpty();
}

// What each item can hold is what the program stores in it: the station setup's Done refuses any
// other call sign, state or province, section, UTC offset or position, and an in-state station's
// county that names no county of the contest state; the band and mode menus give their names, the rig window its models, the colour window
// colours of 24 bits, the form size command 30 to 100; the contest state is always IN. A UTC
// offset beyond the earth's zones (MinUtcOffset to MaxUtcOffset) would store every contact hours
// or years away; a position beyond the globe, a negative operating time, a flag other than 0 and
// 1 or a voice navigation level other than 0, 1 and 2 mean nothing either. So any other value is
// none the program wrote, and is refused like text; and what each item can hold tells which line
// is which where a line is missing, written twice or swapped with its neighbour.
// What stays undecidable is two neighbouring lines that each fit the other's item: two free texts
// (the country, name, category, city; an out-of-state station's county), a state or province
// beside a country or a section, two numbers of one range (the longitude and the latitude, the
// two colours, the 0/1 flags). Such a swap is read as it stands.
const std::array<Item, 25>& items()
{
    static const std::array<Item, 25> table = {{
        {.name = "OwnCall",
         .caption = "Call Sign",
         .member = &Globals::OwnCall,
         .shape = &isCallSign,
         .unknown = "is no call sign",
         .telling = true},
        {.name = "OwnStateProvince",
         .caption = "State / Province",
         .member = &Globals::OwnStateProvince,
         .shape = &isLettersOnly,
         .unknown = "is not letters only"},
        {.name = "OwnCountry", .caption = "Country", .member = &Globals::OwnCountry},
        {.name = "OwnSection",
         .caption = "ARRL Section",
         .member = &Globals::OwnSection,
         .shape = &isLettersOnly,
         .unknown = "is not letters only"},
        {.name = "OwnName", .caption = "Name", .member = &Globals::OwnName},
        {.name = "OwnCategory", .caption = "Category", .member = &Globals::OwnCategory},
        {.name = "CurrentCounty",
         .caption = "County",
         .member = &Globals::RoverLine,
         .shape = &ownCountyOfTheTable,
         .inStateOnly = true,
         .unknown = "is no county of Vazazev",
         .telling = true},
        {.name = "OwnCity", .caption = "City", .member = &Globals::OwnCity},
        {.name = "CurrentMode",
         .caption = "Mode",
         .member = &Globals::CurrentMode,
         .names = &ModeNames,
         .unknown = "is not CW, PH or DG",
         .telling = true},
        {.name = "CurrentBand",
         .caption = "Band",
         .member = &Globals::CurrentBand,
         .names = &BandNames,
         .unknown = "is not 160, 80, 40, 20, 15, 10, 6 or 2",
         .telling = true},
        {.name = "UtcOffsetHours",
         .caption = "Hours added for UTC",
         .member = &Globals::UtcOffsetHours,
         .lo = MinUtcOffset,
         .hi = MaxUtcOffset},
        {.name = "OwnLongitude",
         .caption = "Longitude",
         .member = &Globals::OwnLongitude,
         .lo = MinLongitude,
         .hi = MaxLongitude},
        {.name = "OwnLatitude",
         .caption = "Latitude",
         .member = &Globals::OwnLatitude,
         .lo = MinLatitude,
         .hi = MaxLatitude},
        {.name = "OwnContinent", .caption = "Continent", .member = &Globals::OwnContinent},
        {.name = "FormSizePercent",
         .caption = "Form Size",
         .member = &Globals::FormSizePercent,
         .lo = MinFormSizePercent,
         .hi = 100,
         .unsetZero = true},
        {.name = "WorkedColor", .caption = "Colors, worked", .member = &Globals::WorkedColor, .lo = 0, .hi = MaxColor},
        {.name = "UnworkedColor",
         .caption = "Colors, not worked",
         .member = &Globals::UnworkedColor,
         .lo = 0,
         .hi = MaxColor},
        {.name = "OpSecondsSaved", .caption = "Operating Time", .member = &Globals::OpSecondsSaved, .lo = 0},
        {.name = "PartyState",
         .caption = "Contest State",
         .member = &Globals::PartyState,
         .names = &partyStateNames,
         .unknown = "is not IN"},
        {.name = "OutOfStateFlag", .caption = "In Vazazev", .member = &Globals::OutOfStateFlag, .lo = 0, .hi = 1},
        {.name = "RoverFlag", .caption = "Rover", .member = &Globals::RoverFlag, .lo = 0, .hi = 1},
        {.name = "VoiceNavLevel", .caption = "Voice Navigation", .member = &Globals::VoiceNavLevel, .lo = 0, .hi = 2},
        {.name = "RigType",
         .caption = "Rig Interface",
         .member = &Globals::RigType,
         .names = &rigTypeNames,
         .unknown = "is no radio of the rig window's list"},
        {.name = "TaskbarOption", .caption = "Taskbar", .member = &Globals::TaskbarOption, .lo = 0, .hi = 1},
        {.name = "ListPreviousFlag",
         .caption = "List Previous Contacts",
         .member = &Globals::ListPreviousFlag,
         .lo = 0,
         .hi = 1},
    }};
    return table;
}

// The name of `names` that `text` equals ignoring case, spelled as in `names` ("cw" gives "CW");
// none when it equals none.
std::optional<QString> knownName(const QStringList& names, const QString& text)
{
    for (const QString& n : names)
        if (n.compare(text, Qt::CaseInsensitive) == 0)
            return n;
    return std::nullopt;
}

// Why a value is not taken by an item: none, it is not the item's kind, it does not read as the
// item's type, it lies outside what the item can mean, or it names none of the item's names or
// has not its shape.
enum class Refusal { None, NotText, Unreadable, NotWhole, OutOfRange, UnknownName, NotStorable };

// Takes `v` into the item's variable in G (only says whether it would, without `assign`). The
// shape of a text is misfit's to judge.
Refusal take(const Item& item, const ListFormat::Value& v, bool assign = true)
{
    const auto inRange = [&item](double d) { return (d >= item.lo && d <= item.hi) || (item.unsetZero && d == 0); };
    return std::visit(
        [&](auto member) -> Refusal {
            auto& var = G.*member;
            using T = std::decay_t<decltype(var)>;
            if constexpr (std::is_same_v<T, CountyLine>) {
                if (assign)
                    var.setOwnCounty(v.toText());
                return Refusal::None;
            } else if constexpr (std::is_same_v<T, QString>) {
                if (!item.names || item.names().isEmpty()) {
                    if (assign)
                        var = v.toText();
                    return Refusal::None;
                }
                const std::optional<QString> known = knownName(item.names(), v.toText());
                if (!known)
                    return Refusal::UnknownName;
                if (assign)
                    var = *known;
                return Refusal::None;
            } else if constexpr (std::is_same_v<T, float>) {
                double d = 0;
                if (!v.toNumber(d) || std::fabs(d) > FLT_MAX)
                    return Refusal::Unreadable;
                if (!inRange(d))
                    return Refusal::OutOfRange;
                if (assign)
                    var = static_cast<float>(d);
                return Refusal::None;
            } else {
                const int lo = int(
                    std::max<double>(item.unsetZero ? std::min(item.lo, 0.0) : item.lo, std::numeric_limits<T>::min()));
                const int hi = int(std::min<double>(item.hi, std::numeric_limits<T>::max()));
                double d = 0;
                if (!v.toNumber(d))
                    return Refusal::Unreadable;
                // The program writes a whole number here: a fraction is no value it wrote (a form
                // size of 39.77 is some latitude's line).
                if (std::isfinite(d) && d != std::floor(d))
                    return Refusal::NotWhole;
                const auto whole = v.toWhole(lo, hi);
                if (!whole)
                    return inRange(d) ? Refusal::Unreadable : Refusal::OutOfRange;
                if (!inRange(*whole))
                    return Refusal::OutOfRange;
                if (assign)
                    var = static_cast<T>(*whole);
                return Refusal::None;
            }
        },
        item.member);
}

// What the box says of a refused value.
QString refusalText(const Item& item, Refusal r)
{
    switch (r) {
    case Refusal::None: break;
    case Refusal::NotText: return QStringLiteral("is not a text");
    case Refusal::NotStorable: return QStringLiteral("holds a character the program cannot store");
    case Refusal::Unreadable: return QStringLiteral("does not read");
    case Refusal::NotWhole: return QStringLiteral("is not a whole number");
    case Refusal::UnknownName: return QLatin1String(item.unknown);
    case Refusal::OutOfRange:
        if (std::isinf(item.hi))
            return QStringLiteral("is below %1").arg(ListFormat::formatDouble(item.lo));
        return QStringLiteral("lies outside %1 to %2")
            .arg(ListFormat::formatDouble(item.lo), ListFormat::formatDouble(item.hi));
    }
    return QString();
}

// The installed file's 25 values, read once from the built-in copy.
const QVector<ListFormat::Value>& installedValues()
{
    static const QVector<ListFormat::Value> values = [] {
        registerInstalledFiles();
        QVector<ListFormat::Value> out;
        QByteArray data;
        if (!Files::readAll(QStringLiteral(":/installed/QSOpref.txt"), data))
            qCWarning(lcCore) << "the built-in QSOpref.txt cannot be read";
        ListFormat::Reader r(data);
        ListFormat::Value v;
        while (out.size() < int(items().size()) && r.next(v))
            out.append(v);
        return out;
    }();
    return values;
}

// The item's installed value into G; the value as text, for the operator. The UTC offset takes
// the PC's own instead: the installed 0 would store local time as UTC on any PC not kept at UTC.
QString takeInstalled(int index, bool& pcOffset)
{
    pcOffset = index == UtcOffsetIndex;
    if (pcOffset) {
        G.UtcOffsetHours = PcUtcOffset();
        return Format::single(G.UtcOffsetHours);
    }
    const QVector<ListFormat::Value>& installed = installedValues();
    if (index >= installed.size() || take(items()[index], installed[index]) != Refusal::None) {
        qCWarning(lcCore) << "the built-in QSOpref.txt gives no value for item" << index + 1;
        return QString();
    }
    return installed[index].toText();
}

// A text as the operator may be shown it: control characters as "?", long ones cut.
QString shownText(const QString& text)
{
    QString t = text.left(40);
    for (QChar& c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char('?');
    if (text.size() > 40)
        t += QStringLiteral("...");
    return t;
}

// A value as the operator may be shown it: texts in quotes.
QString shown(const ListFormat::Value& v)
{
    const QString t = shownText(v.text);
    return v.kind == ListFormat::Value::Kind::Text ? QLatin1Char('"') + t + QLatin1Char('"') : t;
}

// With no file read, an item keeps what it had; but a band or mode that is not one of the known
// names would be stored into every contact, so it starts from the installed one.
void keepKnownOrInstalled(QString& var, const QStringList& names, const QString& installed, const char* item)
{
    if (const std::optional<QString> known = knownName(names, var)) {
        var = *known;
        return;
    }
    if (!var.isEmpty())
        qCWarning(lcCore) << "QSOpref.txt: the" << item << var << "is none of" << names.join(QLatin1Char(' '))
                          << "- taken as" << installed;
    var = installed;
}

// The item's value in G, written as the file holds it.
void writeItem(ListFormat::Writer& w, const Item& item)
{
    std::visit(
        [&w](auto member) {
            const auto& var = G.*member;
            using T = std::decay_t<decltype(var)>;
            if constexpr (std::is_same_v<T, CountyLine>)
                w.text(var.ownCounty());
            else if constexpr (std::is_same_v<T, QString>)
                w.text(var);
            else if constexpr (std::is_same_v<T, float>)
                w.single(var);
            else
                w.integer(var);
        },
        item.member);
}

QByteArray itemForm(const Item& item)
{
    ListFormat::Writer w;
    writeItem(w, item);
    return w.data();
}

// A value that did not fit its item, as a rewrite gives it back: a number as a number, anything
// else as a text.
QByteArray keptForm(const ListFormat::Value& v)
{
    ListFormat::Writer w;
    if (v.kind == ListFormat::Value::Kind::Number)
        w.number(v.number);
    else
        w.text(v.text);
    return w.data();
}

// Whether item `index` holds a text, as its installed value does (the others hold numbers).
bool isTextItem(int index)
{
    const QVector<ListFormat::Value>& installed = installedValues();
    return index < installed.size() && installed[index].kind == ListFormat::Value::Kind::Text;
}

// Whether every character of a text is one of Latin-1, in which the program writes its files.
bool isLatin1(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// How a file's lines are judged: an in-state station's profile (its in-state answer reads Yes)
// holds a county of the contest state as its own county.
struct Rules {
    bool inState = false;
};

// Why a value does not fit item `index`: a text item holds a text (a bare number there is some
// number item's line) of the item's names or shape, a number item a number (bare, or quoted as a
// hand may write it), and a value the item can hold. A value that does not fit is never taken:
// the reading that places a line in an item scores it by this, and the item takes only what
// scored as fitting.
Refusal misfit(int index, const ListFormat::Value& v, const Rules& rules)
{
    using Kind = ListFormat::Value::Kind;
    const Item& item = items()[size_t(index)];
    double number = 0;
    if (isTextItem(index) && v.kind != Kind::Text)
        return Refusal::NotText;
    // A text of a file saved as UTF-8 may hold what Latin-1, in which the program keeps its
    // texts and writes its files, cannot.
    if (!isLatin1(v.text))
        return Refusal::NotStorable;
    if (!isTextItem(index) && v.kind != Kind::Number &&
        !(v.kind == Kind::Text && ListFormat::parseNumber(v.text, number)))
        return Refusal::Unreadable;
    if (item.shape && (rules.inState || !item.inStateOnly) && !item.shape(v.text))
        return Refusal::UnknownName;
    return take(item, v, false);
}

// Whether item `index` may hold the empty text, which an emptied line gives it: a free text (the call
// of a first run, a DX station's state, an out-of-state station's county). A number, a name of a
// menu or list, the contest state or an in-state station's county cannot be empty.
bool mayBeEmpty(int index, const Rules& rules)
{
    ListFormat::Value empty;
    empty.kind = ListFormat::Value::Kind::Text;
    return !items()[size_t(index)].names && misfit(index, empty, rules) == Refusal::None;
}

// The text of a line of the file: a line an editor saved as UTF-8 is read as what it says, any other
// as Latin-1, in which the program writes (ListFormat::encodingOf).
QString lineText(QByteArrayView bytes) { return ListFormat::decode(bytes, ListFormat::encodingOf(bytes)); }

// A line of the file as one value, its texts read as lineText does: none when it does not hold
// exactly one.
std::optional<ListFormat::Value> oneValue(const ListFormat::ItemUnit& unit)
{
    QVector<ListFormat::Value> values;
    if (unit.kind != ListFormat::ItemUnit::Kind::Line ||
        !ListFormat::splitLine(unit.bytes, values, ListFormat::encodingOf(unit.bytes)) || values.size() != 1)
        return std::nullopt;
    return values[0];
}

// Whether a line of the file fits item `index` as the program writes it (misfit).
bool fitsItem(int index, const ListFormat::ItemUnit& unit, const Rules& rules)
{
    const std::optional<ListFormat::Value> v = oneValue(unit);
    return v && misfit(index, *v, rules) == Refusal::None;
}

// The units of the file's items, by what each item can hold under `rules`.
ListFormat::ItemReading alignItems(QByteArrayView data, const Rules& rules)
{
    // Each line is read as a value once, whichever items it is tried for: as a text, and a quoted
    // number also as the number a number item takes.
    struct Parsed {
        const char* at;
        qsizetype size;
        std::optional<ListFormat::Value> value;
        std::optional<ListFormat::Value> number;
    };
    std::vector<Parsed> parsed;
    const ListFormat::ItemFits fits = [&parsed, &rules](int index, const ListFormat::ItemUnit& unit) {
        if (unit.kind == ListFormat::ItemUnit::Kind::Blank)
            return mayBeEmpty(index, rules);
        if (unit.kind != ListFormat::ItemUnit::Kind::Line)
            return false;
        auto it = std::find_if(parsed.begin(), parsed.end(), [&unit](const Parsed& p) {
            return p.at == unit.bytes.data() && p.size == unit.bytes.size();
        });
        if (it == parsed.end()) {
            Parsed p{unit.bytes.data(), unit.bytes.size(), oneValue(unit), std::nullopt};
            if (ListFormat::Value n; p.value && p.value->kind == ListFormat::Value::Kind::Text &&
                                     ListFormat::parseNumber(p.value->text, n.number)) {
                n.kind = ListFormat::Value::Kind::Number;
                p.number = n;
            }
            it = parsed.insert(parsed.end(), p);
        }
        if (!it->value)
            return false;
        return misfit(index, it->number && !isTextItem(index) ? *it->number : *it->value, rules) == Refusal::None;
    };
    return ListFormat::readItemLines(data, int(items().size()), fits);
}

// The in-state answer (item 20) a reading gives: 0 (in the state) or 1, where it gives the item one
// line that fits it; none where it does not.
std::optional<int> inStateAnswer(const ListFormat::ItemReading& reading)
{
    constexpr int index = int(PrefItem::OutOfStateFlag) - 1;
    const ListFormat::FoundItem& f = reading.items[index];
    double flag = 0;
    if (const std::optional<ListFormat::Value> v = f.doubtful() ? std::nullopt : oneValue(f.unit());
        v && misfit(index, *v, Rules()) == Refusal::None && v->toNumber(flag))
        return int(flag);
    return std::nullopt;
}

// Whether the file may be an in-state station's: a line the reading may give the in-state answer
// (item 20) reads Yes (0), or a line it may give the county (item 7) is one an in-state station's
// county can be (a county of the table, or none), or a line another text may have is a county of the
// table (the county's line moved). Where none holds, the in-state rules are not
// weighed: they would read the out-of-state station's own county, a county of no table, as a line
// moved, and put the texts around it in doubt for an edit far from them (the last line deleted).
bool mayBeInState(const ListFormat::ItemReading& reading)
{
    constexpr int answer = int(PrefItem::OutOfStateFlag) - 1;
    for (const ListFormat::ItemUnit& u : reading.items[answer].candidates) {
        double flag = 1;
        if (const std::optional<ListFormat::Value> v = oneValue(u);
            v && misfit(answer, *v, Rules()) == Refusal::None && v->toNumber(flag) && flag == 0)
            return true;
    }
    constexpr int county = int(PrefItem::CurrentCounty) - 1;
    const Rules inState{true};
    for (const ListFormat::ItemUnit& u : reading.items[county].candidates)
        if (u.kind == ListFormat::ItemUnit::Kind::Blank ? mayBeEmpty(county, inState) : fitsItem(county, u, inState))
            return true;
    // A county of the table on another text's line: the county's line may have been moved there.
    for (int text = 0; text < int(PrefItem::OwnCity); ++text)
        for (const ListFormat::ItemUnit& u : reading.items[text].candidates)
            if (const std::optional<ListFormat::Value> v = oneValue(u);
                v && !v->toText().isEmpty() && fitsItem(county, u, inState))
                return true;
    return false;
}

// The file's items, and the rules they were judged by. An in-state station's own county is a
// county of the contest state, which tells it from the texts around it (a county and a city
// swapped); an out-of-state station's may be any text. Which the file is, its in-state answer
// says: where it reads Yes (0), the file is read again by the in-state rules, and that reading is
// taken where it still reads Yes by them; where it reads No (1), the first reading stands. Where
// the answer does not read (it is left to the operator), which rules hold is open: an item the
// readings by both give different lines is doubtful, and a value is taken by the first rules (a
// county of another state, the file's own line, is an out-of-state station's).
struct Found {
    ListFormat::ItemReading reading;
    Rules rules;
};
Found findItems(QByteArrayView data)
{
    Found found{alignItems(data, Rules()), Rules()};
    const std::optional<int> answer = inStateAnswer(found.reading);
    if (G.CountyNames.isEmpty() || answer == 1 || !mayBeInState(found.reading))
        return found;
    const Rules inState{true};
    ListFormat::ItemReading strict = alignItems(data, inState);
    if (answer == 0 && inStateAnswer(strict) == 0)
        return Found{std::move(strict), inState};
    found.reading.add(strict);
    return found;
}

// A unit as the operator may be shown it, among the lines a doubtful item could be.
QString shownUnit(const ListFormat::ItemUnit& unit)
{
    switch (unit.kind) {
    case ListFormat::ItemUnit::Kind::Blank: return QStringLiteral("an empty line");
    case ListFormat::ItemUnit::Kind::Missing: break;
    case ListFormat::ItemUnit::Kind::Line: return shownText(lineText(unit.bytes));
    }
    return QString();
}

// What the box says of an item that the readings weighed give different lines: each line it could
// be, and that it could have none (those the best readings give it, where they give more than one).
QString doubtfulLines(const ListFormat::FoundItem& f)
{
    QStringList could;
    bool none = false;
    for (const ListFormat::ItemUnit& c : f.likely.isEmpty() ? f.candidates : f.likely) {
        if (c.kind == ListFormat::ItemUnit::Kind::Missing)
            none = true;
        else
            could << shownUnit(c);
    }
    const QString last = could.takeLast();
    const QString lines = could.isEmpty() ? last : could.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
    return lines + (none ? QStringLiteral(" could be its line, or its line is missing, as the file's changes read "
                                          "more than one way")
                         : QStringLiteral(" could be its line, as the file's changes read more than one way"));
}

// Whether the first bytes of a larger file hold all 25 items, each with a value of its own and the
// last one ended by its line end (so that none of them is cut by the limit): a profile followed by
// blank lines. What follows the head's last line end is not read. An emptied item could as well be
// one of the blank lines before a profile that lies beyond the limit, so a head that takes one is
// not this file's profile.
bool holdsAllItems(QByteArrayView head, QByteArrayView& items)
{
    const qsizetype lastEnd = std::max(head.lastIndexOf('\r'), head.lastIndexOf('\n'));
    items = head.first(lastEnd + 1);
    for (const ListFormat::FoundItem& f : findItems(items).reading.items)
        if (f.doubtful() || f.unit().kind != ListFormat::ItemUnit::Kind::Line)
            return false;
    return true;
}

// The copy that keeps a QSOpref.txt read with items named, in the program folder beside it, for a
// reading at `local`: QSOpref-kept-yyyymmddhhnn.txt, else with the seconds, else with a counter;
// never the name of a file that is there (an earlier copy is never replaced).
QString freeKeptName(const QDateTime& local)
{
    return Files::freeStampedName(G.ProgramFolder, QStringLiteral("QSOpref-kept-"), local, QStringLiteral(".txt"));
}

}   // namespace

QString DefaultBand() { return installedValues().value(9).toText(); }
QString DefaultMode() { return installedValues().value(8).toText(); }

const QStringList& ModeNames()
{
    static const QStringList names = {QStringLiteral("CW"), QStringLiteral("PH"), QStringLiteral("DG")};
    return names;
}

const QStringList& BandNames()
{
    static const QStringList names = {QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"),
                                      QStringLiteral("20"),  QStringLiteral("15"), QStringLiteral("10"),
                                      QStringLiteral("6"),   QStringLiteral("2")};
    return names;
}

QString ContestState() { return QStringLiteral("IN"); }

void LoadContestCounties()
{
    if (!G.CountyNames.isEmpty())
        return;
    const QString party = std::exchange(G.PartyState, ContestState());
    LoadCountyList();
    G.PartyState = party;
}

void setRigModels(const QStringList& models)
{
    rigTypeList() = QStringList{QStringLiteral("None")} + models + QStringList{QString()};
}

bool isCallSign(const QString& text)
{
    return text.isEmpty() || (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }) &&
                              std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }));
}

bool isLettersOnly(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

QString QSOprefPath() { return Files::resolve(G.ProgramFolder, FileName); }

QByteArray QSOprefText()
{
    // In the encoding the file was read in: a file an editor saved as UTF-8 stays UTF-8 (and keeps
    // its byte-order mark), so that the editor shows it as it was next time.
    QByteArray out = G.QSOprefByteOrderMark ? QByteArray(ListFormat::ByteOrderMark) : QByteArray();
    for (size_t i = 0; i < items().size(); ++i) {
        // An item that did not read and still has the value it took instead keeps the file's own
        // line: a rewrite never replaces what the operator had with a value nobody chose. A kept
        // line never holds a line break, so every item stays on its own line.
        const std::optional<Globals::UnreadPref>& kept = G.UnreadPrefs[i];
        const QByteArray form = itemForm(items()[i]);
        const QByteArray keptLine = kept ? ListFormat::toFileBytes(kept->found) : QByteArray();
        QByteArray line =
            kept && form == kept->takenForm && !keptLine.contains('\r') && !keptLine.contains('\n') ? keptLine : form;
        // Otherwise every line in Latin-1, as the program writes all its files; but a line whose
        // Latin-1 bytes would read as UTF-8 (a text such as "Ã¼") in UTF-8, so that it reads back
        // as it was.
        if (G.QSOprefUtf8 || ListFormat::encodingOf(line) == ListFormat::Encoding::Utf8)
            line = ListFormat::fromFileBytes(line).toUtf8();
        out += line + "\r\n";
    }
    return out;
}

PrefsReading ParseQSOpref(const QByteArray& data)
{
    PrefsReading res;
    res.fileRead = true;
    G.UnreadPrefs = {};
    // A file that is UTF-8 as a whole with a character beyond ASCII, or that opens with a byte-order
    // mark, was saved as UTF-8 by an editor; any other is Latin-1, as the program writes it.
    G.QSOprefByteOrderMark = data.startsWith(ListFormat::ByteOrderMark);
    G.QSOprefUtf8 = G.QSOprefByteOrderMark || ListFormat::encodingOf(data) == ListFormat::Encoding::Utf8;
    // Each item shows its own line's value, or is named with what the file holds there and takes
    // its installed value: an item takes a line only where every reading weighed gives it that
    // line, and only a line that fits it (the reading scored it so); a line that does not read as
    // its item costs that item only, and every later line is still the item of its number.
    // A line the program wrote is Latin-1; one an editor saved as UTF-8 is read as what it says.
    const Found found = findItems(data);
    const ListFormat::ItemReading& reading = found.reading;
    const Rules& rules = found.rules;
    res.lineMissing = reading.lineMissing;
    res.lineLeftOver = reading.lineLeftOver;
    for (int i = 0; i < int(items().size()); ++i) {
        const Item& item = items()[i];
        const ListFormat::FoundItem& f = reading.items[i];
        // A doubtful item that could only be given lines, none of them fitting it, takes its
        // installed value whichever is its own: it is the damaged line a best reading gives it.
        bool doubtful = f.doubtful();
        ListFormat::ItemUnit unit = f.unit();
        if (doubtful &&
            std::all_of(f.candidates.begin(), f.candidates.end(), [i, &rules](const ListFormat::ItemUnit& c) {
                return c.kind == ListFormat::ItemUnit::Kind::Line && !fitsItem(i, c, rules);
            })) {
            doubtful = false;
            unit = f.bestUnit();
        }
        // An item whose values are hardly ever another item's (a call sign, a mode, a band, an
        // in-state county of the table), where only one of the lines it could be holds such a value: that
        // line is its own in every reading but those that give it no line and its line to a
        // neighbour it would fit only by chance (a county as a category). It is taken.
        if (doubtful && item.telling && (rules.inState || !item.inStateOnly)) {
            QVector<ListFormat::ItemUnit> fitting;
            // The empty text is any free text's: it tells nothing.
            for (const ListFormat::ItemUnit& c : f.candidates)
                if (const std::optional<ListFormat::Value> v = oneValue(c);
                    v && !v->text.isEmpty() && misfit(i, *v, rules) == Refusal::None)
                    fitting.append(c);
            if (fitting.size() == 1) {
                doubtful = false;
                unit = fitting.front();
            }
        }
        UnreadItem u;
        std::optional<QString> keptLine;
        QVector<ListFormat::Value> values;
        if (doubtful) {
            // Which line is its own cannot be told: none of them is taken, so that it never shows
            // its neighbour's value.
            u.found = doubtfulLines(f);
        } else if (unit.kind == ListFormat::ItemUnit::Kind::Missing) {
            u.missing = unit.offset < 0;
            u.noLine = !u.missing;
            u.why = u.missing ? QStringLiteral("the file ends before it") : QStringLiteral("its line is missing");
        } else if (unit.kind == ListFormat::ItemUnit::Kind::Blank) {
            // An emptied line is the empty text of a free text that may be empty (the call of a
            // first run, a DX station's state, an out-of-state station's county). Any other item
            // cannot be empty: a number, a name of a menu or list, the contest state, an in-state
            // station's county. It is named, as a value it cannot take would be, and takes its
            // installed value, which the setup and the main window then show and Done writes.
            if (mayBeEmpty(i, rules)) {
                ListFormat::Value empty;
                empty.kind = ListFormat::Value::Kind::Text;
                take(item, empty);
                continue;
            }
            keptLine = QString();
            u.why = QStringLiteral("its line is empty");
        } else if (!ListFormat::splitLine(unit.bytes, values, ListFormat::encodingOf(unit.bytes)) ||
                   values.size() != 1) {
            // A quote that does not close, or more than one value: the line as it stands.
            keptLine = lineText(unit.bytes);
            u.found = shownText(*keptLine);
            u.why = QStringLiteral("is not one value");
        } else {
            u.why = refusalText(item, misfit(i, values[0], rules));
            if (u.why.isEmpty()) {
                take(item, values[0]);
                continue;
            }
            u.found = shown(values[0]);
            if (isLatin1(values[0].text))
                keptLine = ListFormat::fromFileBytes(keptForm(values[0]));
        }
        u.number = i + 1;
        u.name = QLatin1String(item.name);
        u.caption = QLatin1String(item.caption);
        u.installed = takeInstalled(i, u.pcOffset);
        // A line is given back as it stood where the program's files (Latin-1) can hold it.
        if (keptLine && isLatin1(*keptLine))
            G.UnreadPrefs[size_t(i)] = Globals::UnreadPref{*keptLine, itemForm(item)};
        qCWarning(lcCore).noquote() << "QSOpref.txt: item" << u.number << u.name << u.what() << "- taken as"
                                    << u.installed << (u.pcOffset ? "(the PC's own UTC offset)" : "");
        res.unread.append(u);
    }
    return res;
}

bool PrefsReading::itemRead(int number) const
{
    if (!fileRead)
        return false;
    for (const UnreadItem& u : unread)
        if (u.number == number)
            return false;
    return true;
}

void MarkPrefStored(int number)
{
    if (number >= 1 && number <= int(G.UnreadPrefs.size()))
        G.UnreadPrefs[size_t(number - 1)].reset();
}

void MarkPrefStored(PrefItem item) { MarkPrefStored(int(item)); }

bool isUtcOffset(double hours) { return hours >= MinUtcOffset && hours <= MaxUtcOffset; }

bool isLongitude(double degrees) { return degrees >= MinLongitude && degrees <= MaxLongitude; }

bool isLatitude(double degrees) { return degrees >= MinLatitude && degrees <= MaxLatitude; }

QString UtcOffsetRefusedText(const QString& typed)
{
    return QStringLiteral("%1 cannot be the hours added to the PC clock to get UTC: the time zones need %2 to %3 "
                          "(a PC at UTC+13 needs -13, one at UTC-5 needs 5). Nothing was stored.")
        .arg(typed.trimmed().isEmpty() ? QStringLiteral("An empty box") : typed.trimmed(),
             ListFormat::formatDouble(MinUtcOffset), ListFormat::formatDouble(MaxUtcOffset));
}

QString UtcOffsetRefusedTitle() { return QStringLiteral("Hours added for UTC"); }

float PcUtcOffset()
{
    const Platform::TimeReading now = Platform::clock().read();
    return RecommendedUTCOffset(now.local, now.utc);
}

QString UnreadItem::what() const
{
    if (found.isEmpty())
        return why;
    return why.isEmpty() ? found : found + QLatin1Char(' ') + why;
}

QString PrefsReading::keepingText() const
{
    if (keepError.isEmpty() && keptAs.isEmpty())
        return QString();
    if (keepError.isEmpty())
        return QStringLiteral("The file as it is now is kept as %1, so that nothing it holds is lost when it is "
                              "written over.")
            .arg(QDir::toNativeSeparators(keptAs));
    return QStringLiteral("The file could not be kept as %1 (%2), so QSOpref.txt is left as it is and nothing is "
                          "written to it in this run: what you store now is used until the program ends, but not "
                          "saved for the next start.")
        .arg(keptAs.isEmpty() ? QStringLiteral("a copy") : QDir::toNativeSeparators(keptAs), keepError);
}

QString PrefsReading::describe() const
{
    QStringList lines;
    // A line deleted or added among items of one kind moves them all: the box says so first.
    if (lineMissing && lineLeftOver)
        lines << QStringLiteral("Lines of the file seem to be missing and others added, so some items cannot be "
                                "told from their neighbours.");
    else if (lineMissing)
        lines << QStringLiteral("A line of the file seems to be missing, so some items cannot be told from their "
                                "neighbours.");
    else if (lineLeftOver)
        lines << QStringLiteral("A line of the file seems to be written twice or added, so some items cannot be "
                                "told from their neighbours.");
    for (qsizetype at = 0; at < unread.size(); ++at) {
        const UnreadItem& u = unread[at];
        if (u.missing) {
            // The items missing at the file's end share one line.
            qsizetype end = at;
            while (end + 1 < unread.size() && unread[end + 1].missing)
                ++end;
            const int last = unread[end].number;
            QString line = u.number == last
                               ? QStringLiteral("The file ends before item %1 (%2); it takes its installed value")
                                     .arg(u.number)
                                     .arg(u.caption)
                               : QStringLiteral("The file ends before item %1 (%2); items %1 to %3 take their "
                                                "installed values")
                                     .arg(u.number)
                                     .arg(u.caption)
                                     .arg(last);
            // The UTC offset among them (never the last item) takes the PC's own.
            for (qsizetype o = at; o <= end; ++o)
                if (unread[o].pcOffset)
                    line += QStringLiteral(", and item %1 (%2) the PC's own UTC offset, %3")
                                .arg(unread[o].number)
                                .arg(unread[o].caption, unread[o].installed);
            for (qsizetype o = at; o <= end; ++o)
                if (!unread[o].leftOpen.isEmpty())
                    line += QStringLiteral("; \"%1\" is left for you to answer").arg(unread[o].leftOpen);
            lines << line + QLatin1Char('.');
            at = end;
            continue;
        }
        if (!u.leftOpen.isEmpty()) {
            lines << QStringLiteral("Item %1 (%2): %3; \"%4\" is left for you to answer.")
                         .arg(u.number)
                         .arg(u.caption, u.what(), u.leftOpen);
            continue;
        }
        lines << (u.pcOffset ? QStringLiteral("Item %1 (%2): %3; the PC's own UTC offset %4 is used.")
                             : QStringLiteral("Item %1 (%2): %3; the installed value %4 is used."))
                     .arg(u.number)
                     .arg(u.caption, u.what(), u.installed.isEmpty() ? QStringLiteral("\"\"") : u.installed);
    }
    return lines.join(QStringLiteral("\r\n"));
}

PrefsReading ReadQSOpref()
{
    // Read as log.txt is read: a regular file of bounded size. A FIFO would block the start and a
    // device read without end. A larger file is read when its first bytes hold the 25 items (a
    // profile followed by blank lines); what follows them is not read, as in any file.
    const QString path = QSOprefPath();
    G.QSOprefRefused = false;
    QByteArray data;
    QString error;
    bool cut = false;
    // A file read with items named is copied as it is now before the box that names them is shown,
    // so that the box says what became of it: kept under the copy's name, or, where the copy could
    // not be made (a full disk), left as it is and never written over in this run.
    const auto keepIfNamed = [&path](PrefsReading res) {
        if (res.unread.isEmpty())
            return res;
        const QString name = freeKeptName(Platform::clock().read().local);
        res.keptAs = name.isEmpty() ? QString() : Files::resolve(G.ProgramFolder, name);
        QString error = QStringLiteral("every name of this second is taken");
        if (name.isEmpty() || !Files::copyReplace(path, res.keptAs, &error)) {
            res.keepError = error;
            G.QSOprefRefused = true;
            qCWarning(lcCore) << "QSOpref.txt is not written in this run: the file as it was could not be kept as"
                              << res.keptAs << error;
        }
        return res;
    };
    if (Files::readRegular(path, MaxPrefsBytes, data, &error, &cut)) {
        // An in-state station's own county is judged by the contest state's county table.
        LoadContestCounties();
        if (!cut)
            return keepIfNamed(ParseQSOpref(data));
        if (QByteArrayView head; holdsAllItems(data, head)) {
            qCWarning(lcCore) << "QSOpref.txt is larger than" << MaxPrefsBytes
                              << "bytes: its 25 items are read from its start, the rest is not read:" << path;
            return keepIfNamed(ParseQSOpref(head.toByteArray()));
        }
        error = QStringLiteral("the file is larger than %1 bytes, and its first %1 bytes do not hold its 25 items")
                    .arg(MaxPrefsBytes);
    }
    // No file (a first run) or one that cannot be read: nothing is taken from it.
    PrefsReading res;
    // A link whose target is gone is there too: it is not a first run. What is there and refused
    // is left as it is, and the UTC offset is the PC's own, as for an item that does not read.
    if (const QFileInfo info(path); info.exists() || info.isSymLink()) {
        res.error = error;
        G.QSOprefRefused = true;
        G.UtcOffsetHours = PcUtcOffset();
        qCWarning(lcCore) << "QSOpref.txt not read:" << path << error << "- the UTC offset is the PC's own,"
                          << G.UtcOffsetHours;
    }
    G.UnreadPrefs = {};
    keepKnownOrInstalled(G.CurrentBand, BandNames(), DefaultBand(), "band");
    keepKnownOrInstalled(G.CurrentMode, ModeNames(), DefaultMode(), "mode");
    return res;
}

bool WriteQSOpref()
{
    // A copy that has lost the program folder's lock leaves the folder to the copy that holds it
    // now: its options and operating time would replace that copy's profile. Held back, the profile
    // is written as it is then once this copy holds its lock again.
    if (!LockedOut::settingsWritable(QStringLiteral("QSOpref.txt"), [] { WriteQSOpref(); }))
        return false;
    const QString path = QSOprefPath();
    // What is there under the name and is not a file (a FIFO, a device or a link to one, a
    // folder), or what the start refused, is not this program's to replace: the start said it
    // cannot be read, and it stays.
    if (const QFileInfo info(path); info.exists() || info.isSymLink()) {
        if (!Files::isRegularFile(path)) {
            qCWarning(lcCore) << "QSOpref.txt not written:" << path << "is not a regular file";
            return false;
        }
        if (G.QSOprefRefused) {
            qCWarning(lcCore) << "QSOpref.txt not written:" << path
                              << "could not be read, or kept as it was, at the start and is left as it is";
            return false;
        }
    }
    // Replaced through a temporary file: a failed write leaves the previous file whole.
    QString error;
    if (Files::writeAtomic(path, QSOprefText(), &error))
        return true;
    qCWarning(lcCore) << "QSOpref.txt not written:" << path << error;
    return false;
}

float RecommendedUTCOffset(const QDateTime& local, const QDateTime& utc)
{
    // Minute boundaries from the local time to UTC: both taken to the whole minute.
    auto wholeMinutes = [](const QDateTime& t) { return std::floor(double(t.toSecsSinceEpoch()) / 60.0); };
    const QDateTime localAsUtc(local.date(), local.time(), Qt::UTC);
    const QDateTime utcAsUtc(utc.date(), utc.time(), Qt::UTC);
    const double minutes = wholeMinutes(utcAsUtc) - wholeMinutes(localAsUtc);
    return static_cast<float>(Format::roundTo(minutes / 60.0, 2));
}

void CheckUTCOffset()
{
    const float current = G.UtcOffsetHours;
    // One reading: UTC and local time can never straddle a minute boundary between two reads.
    const Platform::TimeReading now = Platform::clock().read();
    const float recommended = RecommendedUTCOffset(now.local, now.utc);
    if (G.UtcOffsetHours == recommended)
        return;

    const QString crlf2 = QStringLiteral("\r\n\r\n");
    const QString prompt =
        QStringLiteral("Would you like to adjust the UTC offset in this program for your local time setting?") + crlf2 +
        QStringLiteral("Current System Time: ") + Format::hourMinute(now.utc.time()) + crlf2 +
        QStringLiteral("Current Local Time: ") + Format::hourMinute(now.local.time()) + crlf2 +
        QStringLiteral("Recommended Offset Setting: ") + Format::single(recommended) + crlf2 +
        QStringLiteral("Current Offset Setting: ") + Format::single(current) + crlf2 +
        QStringLiteral("Please click OK to accept the recommended change or Cancel to keep the current setting.");
    for (;;) {
        const QString answer = Platform::prompts().inputBox(
            prompt, QStringLiteral("Update the Local Time / UTC Offset?"), Format::single(recommended));
        if (!Format::isNumeric(answer))
            return;
        const double value = Format::toNumber(answer);
        if (!isUtcOffset(value)) {
            // Refused where it was typed, and asked again; Cancel keeps the current setting.
            Platform::prompts().messageBox(UtcOffsetRefusedText(answer), UtcOffsetRefusedTitle(),
                                           Platform::Buttons::Ok);
            continue;
        }
        G.UtcOffsetHours = static_cast<float>(value);
        MarkPrefStored(PrefItem::UtcOffsetHours);
        WriteQSOpref();
        return;
    }
}

}   // namespace Module2
