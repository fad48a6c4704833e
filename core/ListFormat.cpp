#include "core/ListFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>
#include <cstdio>
#include <cstdlib>

namespace ListFormat {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

QString shortest(double v, int maxDigits, bool asSingle)
{
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    // QString::number and QByteArray::toDouble use the C locale whatever the system's is.
    QString s;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        s = QString::number(v, 'g', digits);
        const double back = s.toLatin1().toDouble();
        if (asSingle ? static_cast<float>(back) == static_cast<float>(v) : back == v)
            break;
    }
    // 'g' may choose an exponent form; keep plain decimals where they are short enough.
    if (s.contains(QLatin1Char('e'))) {
        const double back = s.toLatin1().toDouble();
        const double mag = std::fabs(back);
        if (mag >= 1e-5 && mag < 1e15) {
            s = QString::number(back, 'f', 15);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        } else {
            s.replace(QLatin1Char('e'), QLatin1Char('E'));
        }
    }
    return s;
}
}   // namespace

// The white space of Latin-1 text as QChar::isSpace knows it.
static bool isLatin1Space(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13) || c == 0x85 || c == 0xA0; }

QByteArrayView trimmedToken(QByteArrayView token)
{
    qsizetype b = 0;
    qsizetype e = token.size();
    while (b < e && isLatin1Space(static_cast<unsigned char>(token[b])))
        ++b;
    while (e > b && isLatin1Space(static_cast<unsigned char>(token[e - 1])))
        --e;
    return token.sliced(b, e - b);
}

bool isTruthToken(QByteArrayView token, bool& truth)
{
    // No Latin-1 letter folds to an ASCII one, so an ASCII comparison is the case-blind one.
    const auto equalsFolded = [&token](const char* word, qsizetype n) {
        if (token.size() != n)
            return false;
        for (qsizetype i = 0; i < n; ++i) {
            char c = token[i];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 32);
            if (c != word[i])
                return false;
        }
        return true;
    };
    if (equalsFolded("#TRUE#", 6)) {
        truth = true;
        return true;
    }
    if (equalsFolded("#FALSE#", 7)) {
        truth = false;
        return true;
    }
    return false;
}

// A bare token as a value: empty, a truth value, a number, or else a text as written.
static void bareValue(QByteArrayView bytes, Value& out)
{
    const QByteArrayView token = trimmedToken(bytes);
    out.text = QString::fromLatin1(token);
    if (token.isEmpty()) {
        out.kind = Value::Kind::Empty;
    } else if (isTruthToken(token, out.boolean)) {
        out.kind = Value::Kind::Bool;
        out.number = out.boolean ? -1 : 0;
    } else if (parseNumber(token, out.number)) {
        out.kind = Value::Kind::Number;
    } else {
        out.kind = Value::Kind::Text;
    }
}

static bool startsWithByteOrderMark(QByteArrayView data) { return data.startsWith(QByteArrayView(ByteOrderMark)); }

QString Value::toText() const
{
    switch (kind) {
    case Kind::Empty: return QString();
    case Kind::Text: return text;
    case Kind::Number: return formatDouble(number);
    case Kind::Bool: return boolean ? QStringLiteral("True") : QStringLiteral("False");
    }
    return QString();
}

bool Value::toNumber(double& out) const
{
    switch (kind) {
    case Kind::Empty: out = 0; return true;
    case Kind::Number: out = number; return true;
    case Kind::Bool: out = boolean ? -1 : 0; return true;
    case Kind::Text: return parseNumber(text, out);
    }
    return false;
}

std::optional<int> wholeIn(double number, int lo, int hi)
{
    const double r = std::nearbyint(number);
    if (!(r >= lo && r <= hi))
        return std::nullopt;
    return static_cast<int>(r);
}

std::optional<int> Value::toWhole(int lo, int hi) const
{
    double d = 0;
    if (!toNumber(d))
        return std::nullopt;
    return wholeIn(d, lo, hi);
}

double Value::toDouble(double fallback) const
{
    double d;
    return toNumber(d) ? d : fallback;
}

int Value::toInt(int fallback) const
{
    double d;
    if (!toNumber(d) || std::fabs(d) > 2147483647.0)
        return fallback;
    return static_cast<int>(std::nearbyint(d));
}

Reader::Reader(QByteArray data) : data_(std::move(data))
{
    if (startsWithByteOrderMark(data_))
        pos_ = 3;
}

void Reader::skipBlanks()
{
    while (pos_ < data_.size() && isBlank(data_[pos_]))
        ++pos_;
}

bool Reader::atEnd() const
{
    for (qsizetype i = pos_; i < data_.size(); ++i)
        if (!isBlank(data_[i]) && !isLineEnd(data_[i]))
            return false;
    return true;
}

bool Reader::next(Value& out)
{
    out = Value();
    if (atEnd()) {
        pos_ = data_.size();
        return false;
    }
    skipBlanks();
    const qsizetype n = data_.size();
    if (pos_ < n && data_[pos_] == '"') {
        const qsizetype start = pos_ + 1;
        qsizetype end = data_.indexOf('"', start);
        if (end < 0)
            end = n;
        out.kind = Value::Kind::Text;
        out.text = fromFileBytes(data_.mid(start, end - start));
        pos_ = end < n ? end + 1 : n;
        // Anything between the closing quote and the separator is passed over.
        while (pos_ < n && data_[pos_] != ',' && !isLineEnd(data_[pos_]))
            ++pos_;
    } else {
        const qsizetype start = pos_;
        while (pos_ < n && data_[pos_] != ',' && !isLineEnd(data_[pos_]))
            ++pos_;
        bareValue(QByteArrayView(data_).sliced(start, pos_ - start), out);
    }
    // Consume the separator: a comma, or one line end (CR LF, CR or LF).
    if (pos_ < n) {
        if (data_[pos_] == ',') {
            ++pos_;
        } else if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < n && data_[pos_] == '\n')
                ++pos_;
        } else if (data_[pos_] == '\n') {
            ++pos_;
        }
    }
    return true;
}

bool Reader::nextText(QString& out)
{
    Value v;
    if (!next(v))
        return false;
    out = v.toText();
    return true;
}

bool Reader::nextNumber(double& out)
{
    Value v;
    if (!next(v))
        return false;
    return v.toNumber(out);
}

LineReader::LineReader(QByteArrayView data) : data_(data)
{
    if (startsWithByteOrderMark(data_))
        pos_ = 3;
}

bool LineReader::next(QByteArrayView& line)
{
    const qsizetype n = data_.size();
    if (pos_ >= n)
        return false;
    // The line ends at the first LF or CR, whichever comes first.
    const char* const start = data_.data() + pos_;
    const void* lf = std::memchr(start, '\n', size_t(n - pos_));
    const qsizetype lfAt = lf ? static_cast<const char*>(lf) - data_.data() : n;
    const void* cr = std::memchr(start, '\r', size_t(lfAt - pos_));
    const qsizetype end = cr ? static_cast<const char*>(cr) - data_.data() : lfAt;
    line = data_.sliced(pos_, end - pos_);
    ++lineNumber_;
    if (end < n && data_[end] == '\r' && end + 1 < n && data_[end + 1] == '\n')
        pos_ = end + 2;
    else
        pos_ = end + 1;
    return true;
}

namespace {

// One line of a file that holds one value a line.
struct FileLine {
    qsizetype begin = 0;
    qsizetype end = 0;   // where its line end starts
    bool blank = false;
    int closesAt = -1;   // a quote opened here that does not close here: the line where it closes
};

std::vector<FileLine> fileLines(QByteArrayView data)
{
    std::vector<FileLine> lines;
    const qsizetype n = data.size();
    const char* const d = data.data();
    qsizetype pos = startsWithByteOrderMark(data) ? 3 : 0;
    while (pos < n) {
        FileLine l;
        l.begin = pos;
        l.end = pos;
        while (l.end < n && !isLineEnd(d[l.end]))
            ++l.end;
        l.blank = isBlankLine(data.sliced(l.begin, l.end - l.begin));
        lines.push_back(l);
        if (l.end >= n)
            break;
        // CR LF and LF CR are one line end each.
        const char next = l.end + 1 < n ? d[l.end + 1] : 0;
        const bool pair = (d[l.end] == '\r' && next == '\n') || (d[l.end] == '\n' && next == '\r');
        pos = l.end + (pair ? 2 : 1);
    }
    // The lines between a quote that opens a line and the line where it closes hold no quote, so
    // the searches never cover a line twice.
    for (size_t i = 0; i < lines.size(); ++i) {
        FileLine& l = lines[i];
        if (l.blank)
            continue;
        qsizetype first = l.begin;
        while (isBlank(d[first]))
            ++first;
        if (d[first] != '"' || std::memchr(d + first + 1, '"', size_t(l.end - first - 1)))
            continue;
        const void* q = std::memchr(d + l.end, '"', size_t(n - l.end));
        if (!q)
            continue;
        const qsizetype at = static_cast<const char*>(q) - d;
        size_t k = i + 1;
        while (lines[k].end <= at)
            ++k;
        l.closesAt = int(k);
    }
    return lines;
}

// How good a reading is, lower first: the changes it needs to come from the file as the program
// writes it in the file's layout (each item missing, emptied or given a line that does not fit,
// each line with a value left unread, each blank line of the layout lacking, each run of spare
// blank lines); then the places where it leaves items without a value or lines unread (a run of
// them is one place); then the blank lines that stray from the layout between the first value and
// the last (spare ones, or lacking ones).
struct Score {
    int cost = 0;
    int places = 0;
    int stray = 0;
    auto key() const { return std::tie(cost, places, stray); }
    bool operator<(const Score& o) const { return key() < o.key(); }
    bool operator==(const Score& o) const { return key() == o.key(); }
    Score operator+(const Score& o) const { return {cost + o.cost, places + o.places, stray + o.stray}; }
};

// A file holds at most this many lines with a value beyond its items among them; those after are
// left unread. A run of blank lines counts at most this many lines (each further one costs every
// reading the same). A profile of a few hundred bytes is read whole either way.
constexpr int MaxLinesLeftOver = 25;
constexpr int BlankRunLimit = 8;
// The layouts tried: no blank line between items, or one or two.
constexpr int MaxSeparator = 2;

// The readings of a file as paths through states: the line, the items placed so far, the blank
// lines since the last line placed (up to the layout's number), whether the last item or line
// placed was an item without a value or a line with a value left unread, and whether the last
// step passed a spare blank line. From each
// state the next item is the line there, or the quoted text over lines that opens there, or an
// emptied line, or has no line at all; or the line is passed over (a blank line, or a value left
// unread). In a layout of `separator` blank lines after each line, each line placed after fewer
// (an item's, an emptied one, a value left unread) costs the ones it lacks, as does the file's
// end; blank lines beyond them are spare. An item without a line may have taken its blank lines
// with it or left them. The costs are found from the file's
// end backwards, one table for each layout; the layout that reads the file best is taken (the
// fewest blank lines between items where equal).
class ItemAligner {
public:
    ItemAligner(QByteArrayView data, int count, const ItemFits& fits)
        : data_(data), count_(std::max(count, 0)), fits_(fits)
    {
        const std::vector<FileLine> all = fileLines(data);
        // The lines a reading looks at: long runs of blank lines shortened, and nothing beyond the
        // lines with a value that the items and the lines left over can take.
        std::vector<int> dpIndex(all.size(), -1);
        int values = 0;
        int run = 0;
        size_t k = 0;
        for (; k < all.size(); ++k) {
            if (all[k].blank) {
                if (run++ < BlankRunLimit) {
                    dpIndex[k] = int(lines_.size());
                    lines_.push_back(all[k]);
                }
                continue;
            }
            if (values == count_ + MaxLinesLeftOver)
                break;
            ++values;
            run = 0;
            dpIndex[k] = int(lines_.size());
            lines_.push_back(all[k]);
        }
        end_ = k < all.size() ? all[k].begin : data.size();
        for (; k < all.size(); ++k)
            tailValues_ += all[k].blank ? 0 : 1;
        for (FileLine& l : lines_)
            if (l.closesAt >= 0)
                l.closesAt = dpIndex[size_t(l.closesAt)];   // -1 when it closes beyond them
        // In a layout of blank lines between lines, two lines with a value and fewer blank lines
        // between them cost every reading the ones lacking (unless a quoted text over lines takes
        // the second): a layout whose cost that exceeds the best reading of another is not tried,
        // nor one of more blank lines between items than the file holds anywhere.
        std::vector<char> inQuote(lines_.size(), 0);
        for (size_t i = 0; i < lines_.size(); ++i)
            for (int j = int(i) + 1; j <= lines_[i].closesAt; ++j)
                inQuote[size_t(j)] = 1;
        int blanks = 0;
        bool valueBefore = false;
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (lines_[i].blank) {
                ++blanks;
                continue;
            }
            if (valueBefore && !inQuote[i])
                for (int sep = 1; sep <= MaxSeparator; ++sep)
                    leastLacking_[size_t(sep)] += std::max(0, sep - blanks);
            if (valueBefore)
                widestGap_ = std::max(widestGap_, blanks);
            valueBefore = true;
            blanks = 0;
        }
        const int n = int(lines_.size());
        valuesFrom_.assign(size_t(n) + 1, tailValues_);
        for (int i = n - 1; i >= 0; --i)
            valuesFrom_[size_t(i)] = valuesFrom_[size_t(i) + 1] + (lines_[size_t(i)].blank ? 0 : 1);
        fitCache_.assign(size_t(n) * size_t(count_) * 2, -1);
    }

    ItemReading result()
    {
        // The layout that reads the file best, and its table.
        std::optional<Score> bestScore;
        std::vector<Score> bestTable;
        int bestSeparator = 0;
        for (int separator = 0; separator <= std::min(MaxSeparator, widestGap_); ++separator) {
            if (bestScore && leastLacking_[size_t(separator)] + 1 > bestScore->cost)
                continue;
            separator_ = separator;
            fill();
            Score s = best(start());
            // Blank lines between all items are one change of the layout the program writes.
            if (separator > 0)
                s.cost += 1;
            if (!bestScore || s < *bestScore) {
                bestScore = s;
                bestTable.swap(table_);
                bestSeparator = separator;
            }
        }
        separator_ = bestSeparator;
        table_.swap(bestTable);
        return collect();
    }

private:
    enum class StepKind { Take, Emptied, Missing, Pass };
    // What was placed last: an item's line, an item without a value (missing or emptied), or a
    // line with a value left unread. A run of the last two is one place.
    enum class Last { Value, NoValue, Unread };
    struct State {
        int line = 0;
        int item = 0;
        int gap = 0;
        Last last = Last::Value;
        bool lastSpare = false;   // the last step passed a spare blank line (of a run: one change)
    };
    static constexpr int Flags = 6;
    // One step from a state: the item there takes lines firstLine..lastLine (Take), a blank line
    // (Emptied) or none (Missing), or line firstLine is passed over (Pass).
    struct Step {
        StepKind kind = StepKind::Pass;
        Score score;
        int firstLine = 0;
        int lastLine = 0;
        State next;
    };

    // No blank line is due before the first line.
    State start() const { return State{0, 0, separator_, Last::Value, false}; }

    size_t index(const State& s) const
    {
        const size_t cell = (size_t(s.line) * size_t(count_ + 1) + size_t(s.item)) * size_t(separator_ + 1);
        return (cell + size_t(s.gap)) * Flags + size_t(s.last) * 2 + (s.lastSpare ? 1 : 0);
    }

    ItemUnit unitOf(int first, int last) const
    {
        const FileLine& a = lines_[size_t(first)];
        ItemUnit u;
        u.kind = a.blank ? ItemUnit::Kind::Blank : ItemUnit::Kind::Line;
        u.offset = a.begin;
        u.bytes = data_.sliced(a.begin, lines_[size_t(last)].end - a.begin);
        return u;
    }
    ItemUnit missingAt(int line) const
    {
        ItemUnit u;
        if (valuesFrom_[size_t(line)] > 0)
            u.offset = line < int(lines_.size()) ? lines_[size_t(line)].begin : end_;
        return u;
    }

    int misfit(int item, int first, int last)
    {
        int8_t& cached = fitCache_[(size_t(first) * size_t(count_) + size_t(item)) * 2 + (last > first ? 1 : 0)];
        if (cached < 0)
            cached = fits_(item, unitOf(first, last)) ? 0 : 1;
        return cached;
    }

    template<class F>
    void forEachStep(const State& s, F&& f)
    {
        const int lacking = separator_ - s.gap;   // the layout's blank lines missing before a line here
        const bool items = s.item < count_;
        State placed{s.line + 1, s.item + 1, 0, Last::Value, false};
        Step st;
        st.firstLine = s.line;
        st.lastLine = s.line;
        if (items) {
            // No line of its own (in one place with the items just before it that have no value),
            // its blank lines gone with it, or still there.
            st.kind = StepKind::Missing;
            st.score = {1, s.last == Last::NoValue ? 0 : 1, 0};
            st.next = State{s.line, s.item + 1, s.gap, Last::NoValue, false};
            f(st);
            if (lacking < separator_) {
                st.score = {1 + lacking, s.last == Last::NoValue ? 0 : 1, lacking};
                st.next.gap = 0;
                f(st);
            }
        }
        if (s.line >= int(lines_.size()))
            return;
        const FileLine& l = lines_[size_t(s.line)];
        if (l.blank) {
            if (items) {
                st.kind = StepKind::Emptied;
                st.score = {1 + lacking, s.last == Last::NoValue ? 0 : 1, lacking};
                st.next = placed;
                st.next.last = Last::NoValue;
                f(st);
            }
            // One of the layout's blank lines, or a spare one: a run of them is one change. In a
            // layout of blank lines between items, those before the first value and after the
            // last are part of it; in the program's own, those after the last are the spare ones
            // it passes over soonest.
            const bool before = s.item == 0 && valuesFrom_[size_t(s.line)] == valuesFrom_[0];
            const bool after = valuesFrom_[size_t(s.line)] == 0;
            const bool edge = before || after;
            const bool spare = separator_ == 0 || (!edge && s.gap >= separator_);
            st.kind = StepKind::Pass;
            st.score = {spare && !s.lastSpare ? 1 : 0, 0, spare && !after ? 1 : 0};
            const int gap = before && !spare ? s.gap : std::min(s.gap + 1, separator_);
            st.next = State{s.line + 1, s.item, gap, s.last, spare};
            f(st);
            return;
        }
        if (items) {
            st.kind = StepKind::Take;
            st.score = {misfit(s.item, s.line, s.line) + lacking, 0, lacking};
            st.next = placed;
            f(st);
            if (l.closesAt >= 0) {
                st.lastLine = l.closesAt;
                st.score = {misfit(s.item, s.line, l.closesAt) + lacking, 0, lacking};
                st.next.line = l.closesAt + 1;
                f(st);
                st.lastLine = s.line;
            }
        }
        // A value left unread, with the layout's blank lines before it as any line has them; in one
        // place with the values left unread just before it.
        st.kind = StepKind::Pass;
        st.score = {1 + lacking, s.last == Last::Unread ? 0 : 1, lacking};
        st.next = State{s.line + 1, s.item, 0, Last::Unread, false};
        f(st);
    }

    // The end of the lines looked at, all items placed: the values after them are left unread. At
    // the file's end the layout's blank lines after the last line are due as between two lines.
    Score atEnd(const State& s) const
    {
        if (tailValues_ > 0)
            return {tailValues_, s.last == Last::Unread ? 0 : 1, 0};
        return {separator_ - s.gap, 0, 0};
    }

    Score best(const State& s) const { return table_[index(s)]; }

    void fill()
    {
        const int n = int(lines_.size());
        table_.assign((size_t(n) + 1) * size_t(count_ + 1) * size_t(separator_ + 1) * Flags, Score());
        for (int line = n; line >= 0; --line)
            for (int item = count_; item >= 0; --item)
                for (int gap = 0; gap <= separator_; ++gap)
                    for (int flags = 0; flags < Flags; ++flags) {
                        const State s{line, item, gap, Last(flags / 2), (flags & 1) != 0};
                        if (line == n && item == count_) {
                            table_[index(s)] = atEnd(s);
                            continue;
                        }
                        std::optional<Score> b;
                        forEachStep(s, [&](const Step& st) {
                            const Score total = st.score + best(st.next);
                            if (!b || total < *b)
                                b = total;
                        });
                        table_[index(s)] = *b;
                    }
    }

    // Every state on a best reading, and the units its best steps give the items.
    ItemReading collect()
    {
        ItemReading out;
        out.items.resize(count_);
        found_.assign(size_t(count_), {});
        std::vector<char> seen(table_.size(), 0);
        std::vector<char> missingInside(size_t(count_), 0);
        std::vector<char> blankAtEdge(size_t(count_), 0);   // an emptied line before all values or after them
        std::vector<State> todo = {start()};
        seen[index(start())] = 1;
        while (!todo.empty()) {
            const State s = todo.back();
            todo.pop_back();
            const Score here = best(s);
            forEachStep(s, [&](const Step& st) {
                if (!(st.score + best(st.next) == here))
                    return;
                switch (st.kind) {
                case StepKind::Take: add(s.item, unitOf(st.firstLine, st.lastLine)); break;
                case StepKind::Emptied:
                    add(s.item, unitOf(st.firstLine, st.lastLine));
                    if (valuesFrom_[size_t(s.line)] == 0 || valuesFrom_[size_t(s.line)] == valuesFrom_[0])
                        blankAtEdge[size_t(s.item)] = 1;
                    break;
                case StepKind::Missing:
                    add(s.item, missingAt(s.line));
                    // Before a line with a value: a line seems to be missing, not the file's end.
                    if (valuesFrom_[size_t(s.line)] > 0)
                        missingInside[size_t(s.item)] = 1;
                    break;
                case StepKind::Pass:
                    if (s.item < count_ && !lines_[size_t(st.firstLine)].blank)
                        out.lineLeftOver = true;
                    break;
                }
                if (seen[index(st.next)])
                    return;
                seen[index(st.next)] = 1;
                todo.push_back(st.next);
            });
        }
        for (int i = 0; i < count_; ++i) {
            QVector<ItemUnit>& c = found_[size_t(i)];
            // Before the file's first value or after its last, an emptied line or none give the item
            // no value from the file either way, and no neighbour's: the blank line there is taken.
            const auto isLine = [](const ItemUnit& u) { return u.kind == ItemUnit::Kind::Line; };
            const auto isBlank = [](const ItemUnit& u) { return u.kind == ItemUnit::Kind::Blank; };
            if (blankAtEdge[size_t(i)] && std::none_of(c.begin(), c.end(), isLine))
                c.erase(std::remove_if(c.begin(), c.end(), [&](const ItemUnit& u) { return !isBlank(u); }), c.end());
            if (missingInside[size_t(i)] &&
                std::any_of(c.begin(), c.end(), [](const ItemUnit& u) { return u.kind == ItemUnit::Kind::Missing; }))
                out.lineMissing = true;
            // In file order (none after the file's last value last); no line of its own after a line
            // that starts where it would stand.
            std::sort(c.begin(), c.end(), [](const ItemUnit& a, const ItemUnit& b) {
                return std::make_pair(quint64(a.offset), a.kind == ItemUnit::Kind::Missing) <
                       std::make_pair(quint64(b.offset), b.kind == ItemUnit::Kind::Missing);
            });
            out.items[i].candidates = c;
        }
        return out;
    }

    void add(int item, const ItemUnit& u)
    {
        QVector<ItemUnit>& c = found_[size_t(item)];
        for (const ItemUnit& had : c)
            if (had.sameAs(u))
                return;
        c.append(u);
    }

    QByteArrayView data_;
    int count_;
    const ItemFits& fits_;
    std::vector<FileLine> lines_;    // the lines a reading looks at
    qsizetype end_ = 0;              // where the lines after them begin (the end of the data)
    int tailValues_ = 0;             // the lines with a value after them
    std::vector<int> valuesFrom_;    // the lines with a value from there on, those after lines_ too
    std::vector<int8_t> fitCache_;   // misfit() of a line, or of a quoted text over lines, for an item
    int widestGap_ = 0;              // the most blank lines between two lines with a value
    std::array<int, MaxSeparator + 1> leastLacking_{};   // what each layout costs every reading
    int separator_ = 0;
    std::vector<Score> table_;
    std::vector<QVector<ItemUnit>> found_;
};

}   // namespace

bool ItemUnit::sameAs(const ItemUnit& other) const
{
    return kind == other.kind && (kind != Kind::Line || bytes == other.bytes);
}

ItemReading readItemLines(QByteArrayView data, int count, const ItemFits& fits)
{
    return ItemAligner(data, count, fits).result();
}

bool isBlankLine(QByteArrayView line)
{
    for (char c : line)
        if (!isBlank(c))
            return false;
    return true;
}

bool splitLineViews(QByteArrayView line, LineViews& out)
{
    out.clear();
    const char* const data = line.data();
    const qsizetype n = line.size();
    qsizetype pos = 0;
    for (;;) {
        ValueView v;
        while (pos < n && isBlank(data[pos]))
            ++pos;
        if (pos < n && data[pos] == '"') {
            const qsizetype start = pos + 1;
            qsizetype end = start;
            while (end < n && data[end] != '"')
                ++end;
            if (end == n)
                return false;   // the quote does not close on this line
            v.bytes = line.sliced(start, end - start);
            v.quoted = true;
            pos = end + 1;
            while (pos < n && isBlank(data[pos]))
                ++pos;
            if (pos < n && data[pos] != ',')
                return false;   // something after the closing quote
        } else {
            const qsizetype start = pos;
            while (pos < n && data[pos] != ',') {
                if (data[pos] == '"')
                    return false;   // a quote inside a bare value
                ++pos;
            }
            v.bytes = line.sliced(start, pos - start);
        }
        out.push_back(v);
        if (pos == n)
            return true;
        ++pos;   // the comma; a comma at the end of the line leaves one more, empty value
    }
}

Value toValue(const ValueView& v)
{
    Value out;
    if (v.quoted) {
        out.kind = Value::Kind::Text;
        out.text = QString::fromLatin1(v.bytes);
    } else {
        bareValue(v.bytes, out);
    }
    return out;
}

bool splitLine(QByteArrayView line, QVector<Value>& out)
{
    out.clear();
    LineViews views;
    if (!splitLineViews(line, views))
        return false;
    out.reserve(views.size());
    for (const ValueView& v : views)
        out.push_back(toValue(v));
    return true;
}

void Writer::separate()
{
    if (lineHasValue_)
        out_.append(',');
    lineHasValue_ = true;
}

Writer& Writer::text(const QString& s)
{
    separate();
    QString clean = s;
    // The format has no escape for a double quote; one that slipped through would shift every
    // later value when the file is read back.
    clean.replace(QLatin1Char('"'), QLatin1Char('\''));
    out_.append('"');
    out_.append(toFileBytes(clean));
    out_.append('"');
    return *this;
}

Writer& Writer::number(double v)
{
    separate();
    out_.append(formatDouble(v).toLatin1());
    return *this;
}

Writer& Writer::single(float v)
{
    separate();
    out_.append(formatSingle(v).toLatin1());
    return *this;
}

Writer& Writer::integer(long long v)
{
    separate();
    out_.append(QByteArray::number(v));
    return *this;
}

Writer& Writer::boolean(bool v)
{
    separate();
    out_.append(v ? "#TRUE#" : "#FALSE#");
    return *this;
}

Writer& Writer::empty()
{
    separate();
    return *this;
}

Writer& Writer::endLine()
{
    out_.append("\r\n");
    lineHasValue_ = false;
    return *this;
}

QString formatDouble(double v) { return shortest(v, 15, false); }
QString formatSingle(float v) { return shortest(static_cast<double>(v), 7, true); }

bool parseNumber(const QString& s, double& out)
{
    // Past the trimming, any character outside Latin-1 fails the grammar either way ('?').
    return parseNumber(QByteArrayView(s.trimmed().toLatin1()), out);
}

bool parseNumber(QByteArrayView s, double& out)
{
    const QByteArrayView t = trimmedToken(s);
    if (t.isEmpty())
        return false;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (t[i] == '+' || t[i] == '-')
        ++i;
    int digits = 0;
    while (i < n && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QByteArray toFileBytes(const QString& s) { return s.toLatin1(); }
QString fromFileBytes(const QByteArray& b) { return QString::fromLatin1(b); }

}   // namespace ListFormat
