#include "core/ListFormat.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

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
static void bareValue(QByteArrayView bytes, Value& out, Encoding encoding)
{
    const QByteArrayView token = trimmedToken(bytes);
    out.text = decode(token, encoding);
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
        bareValue(QByteArrayView(data_).sliced(start, pos_ - start), out, Encoding::Latin1);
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

// The order of an item's candidates: file order, and an item without a line of its own after a
// line that starts where it would stand.
bool inFileOrder(const ItemUnit& a, const ItemUnit& b)
{
    return std::make_pair(quint64(a.offset), a.kind == ItemUnit::Kind::Missing) <
           std::make_pair(quint64(b.offset), b.kind == ItemUnit::Kind::Missing);
}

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
        // A line that opens with a quote followed by more is a value of its own, not the close of
        // a text above it: the line above holds a quote that does not close. (A text never holds a
        // quote, so the lines of one over lines never start with one, but its last may be the
        // quote alone.)
        qsizetype start = lines[k].begin;
        while (isBlank(d[start]))
            ++start;
        if (start != at || isBlankLine(data.sliced(at + 1, lines[k].end - at - 1)))
            l.closesAt = int(k);
    }
    return lines;
}

// What a reading costs: the changes it needs to come from the file as the program writes it in
// the file's layout. A hand edit is one change each: a line deleted (an item without a line), a
// line written twice (the copy left unread beside its original), a line emptied, a run of blank
// lines added, two neighbouring lines swapped, the file cut short, each blank line of the layout
// lacking. A value changed into one that does not fit its item is two, and a line with a value of
// its own added among the items three: what no edit of lines makes weighs more than such an edit,
// so that lines moved read as moved, and a damaged value as damaged where no moved line explains it.
constexpr int OneChange = 1;
constexpr int MisfitCost = 2;
constexpr int NewLineCost = 3;
constexpr int Unreachable = std::numeric_limits<int>::max() / 4;

// A file holds at most this many lines with a value beyond its items among them; those after are
// left unread. A run of blank lines counts at most this many lines (each further one costs every
// reading the same). A profile of a few hundred bytes is read whole either way.
constexpr int MaxLinesLeftOver = 25;
constexpr int BlankRunLimit = 8;
// The layouts tried: no blank line between items, or one or two.
constexpr int MaxSeparator = 2;
// The readings looked at first: those of at most this many changes.
constexpr int BandLimit = 3;

// The readings of a file as paths through states: the line, the items placed so far, the blank
// lines since the last line placed (up to the layout's number), and whether the last step passed
// a spare blank line or gave an item no line. From each state the next item is the line there, or
// the quoted text over lines that opens there, or an emptied line, or has no line at all (or it
// and every later item none, after the file's last value); or it and the next items take the next
// lines crossed (two swapped, three turned round, two swapped around an item without a line); or
// the line is passed over (a blank line, or a value left unread). In a layout of `separator` blank
// lines after each line, each line placed after fewer (an item's, an emptied one, a value left
// unread) costs the ones it lacks, as does the file's end; blank lines beyond them are spare. An
// item without a line may have taken its blank lines with it or left them. The cheapest cost from
// each state to the end is found from the file's end backwards, one table for each layout; the
// cheapest cost from the start to each state forwards, so that every step of every reading within
// the limit is found without listing the readings.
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
        // Blank lines after the file's last value, where it holds a value for every item, are no
        // item's and no change: many editors add one on save. (In a file of fewer values one may be
        // the last item's line emptied.)
        while (tailValues_ == 0 && values >= count_ && !lines_.empty() && lines_.back().blank)
            lines_.pop_back();
        for (FileLine& l : lines_)
            if (l.closesAt >= 0)
                l.closesAt = dpIndex[size_t(l.closesAt)];   // -1 when it closes beyond them
        // In a layout of blank lines between lines, two lines with a value and fewer blank lines
        // between them cost every reading the ones lacking (unless a quoted text over lines takes
        // the second): a layout whose cost that exceeds the limit is not tried, nor one of more
        // blank lines between items than the file holds anywhere.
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
        // A line written twice: the nearest line with a value before it or after it is the same.
        unreadCost_.assign(size_t(n), NewLineCost);
        for (int i = 0; i < n; ++i) {
            if (lines_[size_t(i)].blank)
                continue;
            const QByteArrayView bytes = lineBytes(i);
            for (int step : {-1, 1}) {
                int j = i + step;
                while (j >= 0 && j < n && lines_[size_t(j)].blank)
                    j += step;
                if (j >= 0 && j < n && lineBytes(j) == bytes)
                    unreadCost_[size_t(i)] = OneChange;
            }
        }
        fitCache_.assign(size_t(n) * size_t(count_) * 2, -1);
        crossCache_.assign(size_t(n) * size_t(count_), Crossings{});
        endDifference_ = (valuesFrom_[0] - valuesFrom_[size_t(n)]) - count_;
        multiLine_ = std::any_of(lines_.begin(), lines_.end(), [](const FileLine& l) { return l.closesAt >= 0; });
    }

    ItemReading result()
    {
        // Each layout's table, and what its best reading costs.
        struct Layout {
            int separator = 0;
            int cost = 0;
            std::vector<int> table;
        };
        std::vector<Layout> tried;
        int best = Unreachable;
        for (int separator = 0; separator <= std::min(MaxSeparator, widestGap_); ++separator) {
            // Blank lines between all items are one change of the layout the program writes.
            const int layoutCost = separator > 0 ? OneChange : 0;
            if (best < Unreachable && leastLacking_[size_t(separator)] + layoutCost > best + OneChange)
                continue;
            separator_ = separator;
            // The band of readings up to BandLimit holds the best, and every reading within one
            // change of it, where the best costs less than BandLimit; else every state is looked at.
            limit_ = multiLine_ ? Unreachable : BandLimit;
            fill();
            if (limit_ < Unreachable && table_[index(start())] + OneChange > limit_) {
                limit_ = Unreachable;
                fill();
            }
            const int cost = table_[index(start())] + layoutCost;
            best = std::min(best, cost);
            tried.push_back(Layout{separator, cost, std::move(table_)});
        }
        // A file as the program writes it (no change) is read as it stands. A file with changes
        // may have come from the program's file by one change more than the fewest that explain
        // it, from another profile: every reading within one change of the best is weighed, and
        // an item they give different units is doubtful.
        const int limit = best == 0 ? 0 : best + OneChange;
        ItemReading out;
        out.items.resize(count_);
        std::vector<ItemUnit> bestUnits;
        // The best readings first, for the lines a doubtful item is shown as; then all weighed.
        std::vector<QVector<ItemUnit>> ofBest;
        for (const int upTo : {best, limit}) {
            found_.assign(size_t(count_), {});
            missingInside_.assign(size_t(count_), 0);
            for (Layout& l : tried) {
                if (l.cost > upTo)
                    continue;
                separator_ = l.separator;
                table_.swap(l.table);
                collect(upTo - (l.separator > 0 ? OneChange : 0), out);
                if (l.cost == best && bestUnits.empty())
                    bestUnits = oneBestReading();
                table_.swap(l.table);
            }
            if (ofBest.empty())
                ofBest = found_;
            if (upTo == limit)
                break;
        }
        for (int i = 0; i < count_; ++i) {
            if (QVector<ItemUnit>& b = ofBest[size_t(i)]; b.size() > 1 && b.size() < found_[size_t(i)].size()) {
                std::sort(b.begin(), b.end(), inFileOrder);
                out.items[i].likely = b;
            }
            QVector<ItemUnit>& c = found_[size_t(i)];
            if (missingInside_[size_t(i)] &&
                std::any_of(c.begin(), c.end(), [](const ItemUnit& u) { return u.kind == ItemUnit::Kind::Missing; }))
                out.lineMissing = true;
            // In file order (none after the file's last value last).
            std::sort(c.begin(), c.end(), inFileOrder);
            out.items[i].candidates = c;
            for (qsizetype k = 0; k < c.size() && size_t(i) < bestUnits.size(); ++k)
                if (c[k].sameAs(bestUnits[size_t(i)]))
                    out.items[i].best = int(k);
        }
        return out;
    }

private:
    enum class StepKind { Take, Emptied, Missing, Cut, Crossed, Pass };
    static constexpr int NoLine = -1;
    struct State {
        int line = 0;
        int item = 0;
        int gap = 0;
        bool lastSpare = false;     // the last step passed a spare blank line (of a run: one change)
        bool lastMissing = false;   // the last step gave an item no line (never both)
    };
    static constexpr int Flags = 3;
    // One step from a state: the item there takes lines firstLine..lastLine (Take), a blank line
    // (Emptied) or none (Missing); it and every later item none (Cut); it and the next items take
    // the lines `crossed`, NoLine for none (Crossed); or line firstLine is passed over (Pass).
    struct Step {
        StepKind kind = StepKind::Pass;
        int cost = 0;
        int firstLine = 0;
        int lastLine = 0;
        std::array<int, 3> crossed{};
        int crossedCount = 0;
        State next;
    };

    // No blank line is due before the first line.
    State start() const { return State{0, 0, separator_, false, false}; }

    size_t index(const State& s) const
    {
        const size_t cell = (size_t(s.line) * size_t(count_ + 1) + size_t(s.item)) * size_t(separator_ + 1);
        return (cell + size_t(s.gap)) * Flags + (s.lastSpare ? 1 : s.lastMissing ? 2 : 0);
    }

    QByteArrayView lineBytes(int line) const
    {
        const FileLine& l = lines_[size_t(line)];
        return data_.sliced(l.begin, l.end - l.begin);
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
        const State placed{s.line + 1, s.item + 1, 0, false, false};
        // Before the file's last value, no line next to a spare blank line is that line emptied
        // (or deleted and a blank line written in its place): the reading that empties it stands.
        const bool beforeLastValue = valuesFrom_[size_t(s.line)] > 0;
        Step st;
        st.firstLine = s.line;
        st.lastLine = s.line;
        if (items && !(s.lastSpare && beforeLastValue)) {
            // No line of its own, its blank lines gone with it, or still there.
            st.kind = StepKind::Missing;
            st.cost = OneChange;
            st.next = State{s.line, s.item + 1, s.gap, false, true};
            f(st);
            if (lacking < separator_) {
                st.cost = OneChange + lacking;
                st.next.gap = 0;
                f(st);
            }
        }
        if (items) {
            // After the file's last value: the file cut short before this item, one change
            // however many items it takes.
            if (valuesFrom_[size_t(s.line)] == 0) {
                st.kind = StepKind::Cut;
                st.cost = OneChange;
                st.next = State{s.line, count_, s.gap, false, true};
                f(st);
            }
        }
        if (s.line >= int(lines_.size()))
            return;
        const FileLine& l = lines_[size_t(s.line)];
        if (l.blank) {
            if (items) {
                st.kind = StepKind::Emptied;
                st.cost = OneChange + lacking;
                st.next = placed;
                f(st);
            }
            // One of the layout's blank lines, or a spare one: a run of them is one change. In a
            // layout of blank lines between items, those before the first value and after the
            // last are part of it; in the program's own, they are spare.
            const bool before = s.item == 0 && valuesFrom_[size_t(s.line)] == valuesFrom_[0];
            const bool spare = spareBlankAt(s);
            if (spare && s.lastMissing && beforeLastValue)
                return;
            st.kind = StepKind::Pass;
            st.cost = spare && !s.lastSpare ? OneChange : 0;
            const int gap = before && !spare ? s.gap : std::min(s.gap + 1, separator_);
            st.next = State{s.line + 1, s.item, gap, spare, false};
            f(st);
            return;
        }
        if (items) {
            st.kind = StepKind::Take;
            st.cost = misfit(s.item, s.line, s.line) * MisfitCost + lacking;
            st.next = placed;
            f(st);
            if (l.closesAt >= 0) {
                st.lastLine = l.closesAt;
                st.cost = misfit(s.item, s.line, l.closesAt) * MisfitCost + lacking;
                st.next.line = l.closesAt + 1;
                f(st);
                st.lastLine = s.line;
            }
            crossedSteps(s, lacking, f);
        }
        // A value left unread: a line written twice, or one added; with the layout's blank lines
        // before it as any line has them. After the last item's line, the file's last line, where
        // the file holds more lines with a value than items, is beyond the items when the last
        // item could hold it (the file holds its items and never one more): an added line of
        // the last item's kind, which weighs as a value changed, so that it stands within one
        // change of the last line written twice over another value (1, 1, 0 may be 1, 0 with the 1
        // written twice, or 1, 1 with a 0 added) and the last item they read differently is named.
        st.kind = StepKind::Pass;
        st.cost = unreadCost_[size_t(s.line)] + lacking;
        if (!items && endDifference_ > 0 && valuesFrom_[size_t(s.line)] == 1 && misfit(count_ - 1, s.line, s.line) == 0)
            st.cost = std::min(st.cost, MisfitCost + lacking);
        st.next = State{s.line + 1, s.item, 0, false, false};
        f(st);
    }

    // Whether the blank line at a state's line is a spare one (not one of the layout's).
    bool spareBlankAt(const State& s) const
    {
        if (s.line >= int(lines_.size()) || !lines_[size_t(s.line)].blank)
            return false;
        const bool edge =
            (s.item == 0 && valuesFrom_[size_t(s.line)] == valuesFrom_[0]) || valuesFrom_[size_t(s.line)] == 0;
        return separator_ == 0 || (!edge && s.gap >= separator_);
    }
    // Lines in another order than their items': two neighbouring lines swapped (a run of blank lines
    // between them passed over), or three turned round by two swaps that share a line. Only where
    // the lines do not all fit their items as they stand, and each fits the item it is given: lines
    // that fit either way are read as they stand.
    template<class F>
    void crossedSteps(const State& s, int lacking, F&& f)
    {
        if (s.item + 1 >= count_)
            return;
        const Crossings& x = crossings(s.line, s.item);
        if (!x.ways)
            return;
        const int b = x.second;
        Step st;
        st.kind = StepKind::Crossed;
        st.firstLine = s.line;
        st.lastLine = s.line;
        // The blank lines between them: the layout's, those it lacks, or a spare run.
        const int blanks = b - s.line - 1;
        const int between = std::max(0, separator_ - blanks) + (blanks > separator_ ? OneChange : 0);
        if (x.ways & 1) {
            st.cost = OneChange + lacking + between;
            st.crossed = {b, s.line, 0};
            st.crossedCount = 2;
            st.next = State{b + 1, s.item + 2, 0, false, false};
            f(st);
        }
        if (x.ways & 8) {
            // Swapped with the line of the item after next, the item between without a line.
            st.cost = 2 * OneChange + lacking + between;
            st.crossed = {b, NoLine, s.line};
            st.crossedCount = 3;
            st.next = State{b + 1, s.item + 3, 0, false, false};
            f(st);
        }
        const int c = b + 1;
        st.cost = 2 * OneChange + lacking + 2 * separator_;
        st.crossedCount = 3;
        st.next = State{c + 1, s.item + 3, 0, false, false};
        if (x.ways & 2) {
            st.crossed = {b, c, s.line};
            f(st);
        }
        if (x.ways & 4) {
            st.crossed = {c, s.line, b};
            f(st);
        }
    }

    // The crossed readings that start at a line for an item (crossedSteps): the swap with the next
    // line with a value (ways 1), the three lines turned round one way (2) or the other (4), the
    // swap of the item's line with the line of the item after next, the item between without one
    // (8: a line deleted and its neighbours swapped).
    struct Crossings {
        int8_t ways = -1;   // -1: not found yet
        int second = 0;     // the next line with a value
    };
    const Crossings& crossings(int line, int item)
    {
        Crossings& x = crossCache_[size_t(line) * size_t(count_) + size_t(item)];
        if (x.ways >= 0)
            return x;
        x.ways = 0;
        const int n = int(lines_.size());
        const auto single = [this](int l) { return !lines_[size_t(l)].blank && lines_[size_t(l)].closesAt < 0; };
        const auto fitAll = [this, item](std::initializer_list<int> order) {
            int i = item;
            for (int l : order)
                if (misfit(i++, l, l))
                    return false;
            return true;
        };
        if (!single(line))
            return x;
        int b = line + 1;
        while (b < n && lines_[size_t(b)].blank)
            ++b;
        if (b >= n || !single(b))
            return x;
        x.second = b;
        // Lines that fit their items as they stand are read so.
        const bool pairFits = fitAll({line, b});
        if (!pairFits && fitAll({b, line}))
            x.ways |= 1;
        if (item + 2 < count_ && !(misfit(item, line, line) == 0 && misfit(item + 2, b, b) == 0) &&
            misfit(item, b, b) == 0 && misfit(item + 2, line, line) == 0)
            x.ways |= 8;
        const int c = b + 1;
        if (b != line + 1 || item + 2 >= count_ || c >= n || !single(c) || (pairFits && fitAll({line, b, c})))
            return x;
        if (fitAll({b, c, line}))
            x.ways |= 2;
        if (fitAll({c, line, b}))
            x.ways |= 4;
        return x;
    }

    // The end of the lines looked at, all items placed: the values after them are left unread. The
    // layout's blank lines after the last value are never due (blank lines there are no change).
    int atEnd(const State&) const { return tailValues_ * NewLineCost; }

    // A step that changes how many lines with a value are passed against how many items are placed
    // (a value left unread: up; an item without a line or an emptied one: down) costs at least one
    // change; a quoted text over lines goes up for none, and the file's cut goes down to the end at
    // once, but only at the file's end. So a reading that strays x above the span between the
    // start's difference (0) and the end's costs at least x + 1, one that strays x below it at least
    // 2x: a reading of `limit_` changes stays within the band that inBand gives, and the states
    // beyond it are left out (none, where the file holds a quoted text over lines).
    bool inBand(int line, int item) const
    {
        if (limit_ >= Unreachable)
            return true;
        const int d = (valuesFrom_[0] - valuesFrom_[size_t(line)]) - item;
        return d >= std::min(0, endDifference_) - limit_ / 2 && d <= std::max(0, endDifference_) + limit_ - 1;
    }

    void fill()
    {
        const int n = int(lines_.size());
        table_.assign((size_t(n) + 1) * size_t(count_ + 1) * size_t(separator_ + 1) * Flags, Unreachable);
        for (int line = n; line >= 0; --line)
            for (int item = count_; item >= 0; --item)
                for (int gap = 0; gap <= separator_ && inBand(line, item); ++gap)
                    for (int flags = 0; flags < Flags; ++flags) {
                        const State s{line, item, gap, flags == 1, flags == 2};
                        if (line == n && item == count_) {
                            table_[index(s)] = atEnd(s);
                            continue;
                        }
                        int b = Unreachable;
                        forEachStep(s, [&](const Step& st) { b = std::min(b, st.cost + table_[index(st.next)]); });
                        table_[index(s)] = b;
                    }
    }

    // The units that the steps of every reading of this layout costing at most `limit` give the
    // items: states in the order of the readings, each with the least a reading costs to reach it.
    void collect(int limit, ItemReading& out)
    {
        const int n = int(lines_.size());
        std::vector<int> reach(table_.size(), Unreachable);
        reach[index(start())] = 0;
        for (int line = 0; line <= n; ++line)
            for (int item = 0; item <= count_; ++item)
                for (int gap = 0; gap <= separator_ && inBand(line, item); ++gap)
                    for (int flags = 0; flags < Flags; ++flags) {
                        const State s{line, item, gap, flags == 1, flags == 2};
                        const int here = reach[index(s)];
                        if (here == Unreachable || here + table_[index(s)] > limit)
                            continue;
                        forEachStep(s, [&](const Step& st) {
                            const int to = here + st.cost;
                            if (to + table_[index(st.next)] > limit)
                                return;
                            int& next = reach[index(st.next)];
                            next = std::min(next, to);
                            take(s, st, out);
                        });
                    }
    }

    // The units a step within the limit gives.
    void take(const State& s, const Step& st, ItemReading& out)
    {
        unitsOf(s, st, [this](int item, const ItemUnit& u) { add(item, u); });
        if (st.kind == StepKind::Missing && valuesFrom_[size_t(s.line)] > 0)
            missingInside_[size_t(s.item)] = 1;   // before a line with a value: not the file's end
        if (st.kind == StepKind::Crossed && st.crossed[1] == NoLine)
            missingInside_[size_t(s.item) + 1] = 1;
        if (st.kind == StepKind::Pass && s.item < count_ && !lines_[size_t(st.firstLine)].blank)
            out.lineLeftOver = true;
    }

    // The units a step gives the items, to `give` (item, unit).
    template<class F>
    void unitsOf(const State& s, const Step& st, F&& give) const
    {
        switch (st.kind) {
        case StepKind::Take:
        case StepKind::Emptied: give(s.item, unitOf(st.firstLine, st.lastLine)); break;
        case StepKind::Crossed:
            for (int k = 0; k < st.crossedCount; ++k) {
                const int line = st.crossed[size_t(k)];
                give(s.item + k, line == NoLine ? missingAt(st.crossed[0]) : unitOf(line, line));
            }
            break;
        case StepKind::Missing: give(s.item, missingAt(s.line)); break;
        case StepKind::Cut:
            for (int item = s.item; item < count_; ++item)
                give(item, missingAt(s.line));
            break;
        case StepKind::Pass: break;
        }
    }

    // The units one best reading of this layout gives the items.
    std::vector<ItemUnit> oneBestReading()
    {
        std::vector<ItemUnit> units(static_cast<size_t>(count_));
        State s = start();
        const int n = int(lines_.size());
        while (s.line < n || s.item < count_) {
            // Of the best steps, one that gives the item a line where there is one.
            std::optional<Step> chosen;
            forEachStep(s, [&](const Step& st) {
                if (st.cost + table_[index(st.next)] != table_[index(s)])
                    return;
                if (!chosen || (st.kind == StepKind::Take && chosen->kind != StepKind::Take))
                    chosen = st;
            });
            if (!chosen)
                break;
            unitsOf(s, *chosen, [&units](int item, const ItemUnit& u) { units[size_t(item)] = u; });
            s = chosen->next;
        }
        return units;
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
    std::vector<FileLine> lines_;         // the lines a reading looks at
    qsizetype end_ = 0;                   // where the lines after them begin (the end of the data)
    int tailValues_ = 0;                  // the lines with a value after them
    std::vector<int> valuesFrom_;         // the lines with a value from there on, those after lines_ too
    std::vector<int> unreadCost_;         // what leaving a line with a value unread costs
    std::vector<int8_t> fitCache_;        // misfit() of a line, or of a quoted text over lines, for an item
    std::vector<Crossings> crossCache_;   // crossings() of a line for an item
    int widestGap_ = 0;                   // the most blank lines between two lines with a value
    std::array<int, MaxSeparator + 1> leastLacking_{};   // what each layout costs every reading
    int separator_ = 0;
    int limit_ = Unreachable;   // the readings that the states looked at hold (inBand)
    int endDifference_ = 0;     // the lines with a value less the items
    bool multiLine_ = false;    // a quoted text may run over lines
    std::vector<int> table_;    // the least each state costs to the end
    std::vector<QVector<ItemUnit>> found_;
    std::vector<char> missingInside_;   // an item without a line before a line with a value
};

}   // namespace

bool ItemUnit::sameAs(const ItemUnit& other) const
{
    return kind == other.kind && (kind != Kind::Line || bytes == other.bytes);
}

void ItemReading::add(const ItemReading& other)
{
    for (qsizetype i = 0; i < items.size() && i < other.items.size(); ++i) {
        FoundItem& f = items[i];
        const ItemUnit best = f.bestUnit();
        for (const ItemUnit& u : other.items[i].candidates)
            if (std::none_of(f.candidates.begin(), f.candidates.end(), [&u](const ItemUnit& c) { return c.sameAs(u); })) {
                f.candidates.append(u);
                f.likely.clear();   // the other rules' lines are shown too
            }
        std::sort(f.candidates.begin(), f.candidates.end(), inFileOrder);
        f.best = int(std::find_if(f.candidates.begin(), f.candidates.end(),
                                  [&best](const ItemUnit& c) { return c.sameAs(best); }) -
                     f.candidates.begin());
    }
    lineMissing = lineMissing || other.lineMissing;
    lineLeftOver = lineLeftOver || other.lineLeftOver;
}

namespace {
// The reading of a file whose lines are its items one a line, each fitting its item (a blank line
// an item that may be empty), before any blank lines at its end: none, where it is not such a file.
std::optional<ItemReading> lineByLine(QByteArrayView data, int count, const ItemFits& fits)
{
    std::vector<FileLine> lines = fileLines(data);
    while (!lines.empty() && lines.back().blank)
        lines.pop_back();
    if (int(lines.size()) != count)
        return std::nullopt;
    ItemReading out;
    out.items.resize(count);
    for (int i = 0; i < count; ++i) {
        const FileLine& l = lines[size_t(i)];
        if (l.closesAt >= 0)
            return std::nullopt;
        ItemUnit u;
        u.kind = l.blank ? ItemUnit::Kind::Blank : ItemUnit::Kind::Line;
        u.offset = l.begin;
        u.bytes = data.sliced(l.begin, l.end - l.begin);
        if (!fits(i, u))
            return std::nullopt;
        out.items[i].candidates = {u};
    }
    return out;
}
}   // namespace

ItemReading readItemLines(QByteArrayView data, int count, const ItemFits& fits)
{
    // A file of one line for each item, every line fitting its own, is read as it stands, as a
    // reader that takes the items one a line reads it: no weighing of moved lines can make it read
    // better, and an emptied text among texts of one kind must not shift its neighbours.
    if (std::optional<ItemReading> plain = lineByLine(data, count, fits))
        return *plain;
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

Value toValue(const ValueView& v, Encoding encoding)
{
    Value out;
    if (v.quoted) {
        out.kind = Value::Kind::Text;
        out.text = decode(v.bytes, encoding);
    } else {
        bareValue(v.bytes, out, encoding);
    }
    return out;
}

bool splitLine(QByteArrayView line, QVector<Value>& out, Encoding encoding)
{
    out.clear();
    LineViews views;
    if (!splitLineViews(line, views))
        return false;
    out.reserve(views.size());
    for (const ValueView& v : views)
        out.push_back(toValue(v, encoding));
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

Encoding encodingOf(QByteArrayView data)
{
    // Text the program writes is Latin-1; a Latin-1 text with a character beyond ASCII is valid
    // UTF-8 only where it holds such unlikely pairs as "Ã¶", so valid UTF-8 with a multi-byte
    // sequence is taken for what an editor saved as UTF-8.
    if (std::none_of(data.begin(), data.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return Encoding::Latin1;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(data);
    return utf8.hasError() ? Encoding::Latin1 : Encoding::Utf8;
}

QString decode(QByteArrayView bytes, Encoding encoding)
{
    return encoding == Encoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

}   // namespace ListFormat
