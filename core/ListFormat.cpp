#include "core/ListFormat.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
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
    int runEnd = -1;     // a blank line: the first line after its run of blank lines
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
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].blank)
            lines[i].runEnd = i + 1 < lines.size() && lines[i + 1].blank ? lines[i + 1].runEnd : int(i + 1);
    return lines;
}

// How good a reading is, lower first: items missing or not fitting, items missing, lines that
// are not blank left unread after the last item, the places where blank lines are passed over
// (each run of them it passes lines of), blank lines passed over.
struct Score {
    int cost = 0;
    int missing = 0;
    int unread = 0;
    int passedRuns = 0;
    int passed = 0;
    auto key() const { return std::tie(cost, missing, unread, passedRuns, passed); }
    bool operator<(const Score& o) const { return key() < o.key(); }
    bool operator==(const Score& o) const { return key() == o.key(); }
    Score operator+(const Score& o) const
    {
        return {cost + o.cost, missing + o.missing, unread + o.unread, passedRuns + o.passedRuns, passed + o.passed};
    }
};

// The readings of a file as paths through (line, item) states: from each state the next item is
// the line there or the quoted text over lines that opens there, or, at a run of blank lines, some
// of them are items and the rest are passed over. Only the states a reading reaches are visited,
// and a path is at most two steps per item long: a run of blank lines is always followed by a
// line that is not blank.
class ItemAligner {
public:
    ItemAligner(QByteArrayView data, int count, const ItemFits& fits)
        : data_(data), count_(std::max(count, 0)), fits_(fits), lines_(fileLines(data)), found_(count_),
          filledFrom_(lines_.size() + 1, 0)
    {
        for (size_t i = lines_.size(); i-- > 0;)
            filledFrom_[i] = filledFrom_[i + 1] + (lines_[i].blank ? 0 : 1);
    }

    QVector<FoundItem> result()
    {
        // Every state on a best reading, and the units its best steps give the items.
        QSet<qint64> seen = {key(0, 0)};
        std::vector<std::pair<int, int>> todo = {{0, 0}};
        while (!todo.empty()) {
            const int line = todo.back().first;
            const int item = todo.back().second;
            todo.pop_back();
            if (item >= count_)
                continue;
            if (line >= int(lines_.size())) {
                for (int i = item; i < count_; ++i)
                    add(i, ItemUnit());
                continue;
            }
            const Score here = best(line, item);
            forEachStep(line, item, [&](const Step& s) {
                if (!(s.score + best(s.nextLine, s.nextItem) == here))
                    return;
                for (int i = 0; i < s.units; ++i)
                    add(item + i, s.lastLine > s.firstLine ? unitOf(s.firstLine, s.lastLine)
                                                           : unitOf(s.firstLine + i, s.firstLine + i));
                if (!seen.contains(key(s.nextLine, s.nextItem))) {
                    seen.insert(key(s.nextLine, s.nextItem));
                    todo.emplace_back(s.nextLine, s.nextItem);
                }
            });
        }
        for (FoundItem& f : found_)
            std::sort(f.candidates.begin(), f.candidates.end(), [](const ItemUnit& a, const ItemUnit& b) {
                return quint64(a.offset) < quint64(b.offset);   // a missing item (-1) last
            });
        return found_;
    }

private:
    // One step of a reading from (firstLine, item): `units` items, each a line from firstLine on,
    // or one item of the lines firstLine to lastLine; then on at (nextLine, nextItem).
    struct Step {
        Score score;
        int firstLine = 0;
        int lastLine = 0;
        int units = 0;
        int nextLine = 0;
        int nextItem = 0;
    };

    qint64 key(int line, int item) const { return qint64(line) * (count_ + 1) + item; }

    ItemUnit unitOf(int first, int last) const
    {
        const FileLine& a = lines_[size_t(first)];
        ItemUnit u;
        u.kind = a.blank ? ItemUnit::Kind::Blank : ItemUnit::Kind::Line;
        u.offset = a.begin;
        u.bytes = data_.sliced(a.begin, lines_[size_t(last)].end - a.begin);
        return u;
    }

    int misfit(int item, int first, int last) const { return fits_(item, unitOf(first, last)) ? 0 : 1; }

    template<class F>
    void forEachStep(int line, int item, F&& f)
    {
        const FileLine& l = lines_[size_t(line)];
        Step s;
        s.firstLine = line;
        s.lastLine = line;
        if (!l.blank) {
            s.units = 1;
            s.nextLine = line + 1;
            s.nextItem = item + 1;
            s.score.cost = misfit(item, line, line);
            f(s);
            if (l.closesAt >= 0) {
                s.lastLine = l.closesAt;
                s.nextLine = l.closesAt + 1;
                s.score.cost = misfit(item, line, l.closesAt);
                f(s);
            }
            return;
        }
        // u of the run's lines are items, the rest passed over, unless the last item is among them.
        const int run = l.runEnd - line;
        s.nextLine = l.runEnd;
        int misfits = 0;
        for (int u = 0; u <= std::min(run, count_ - item); ++u) {
            if (u > 0)
                misfits += misfit(item + u - 1, line + u - 1, line + u - 1);
            s.units = u;
            s.nextItem = item + u;
            const int passed = s.nextItem < count_ ? run - u : 0;
            s.score = Score{misfits, 0, 0, passed > 0 ? 1 : 0, passed};
            f(s);
        }
    }

    Score best(int line, int item)
    {
        if (item >= count_)
            return {0, 0, filledFrom_[size_t(line)], 0, 0};
        if (line >= int(lines_.size()))
            return {count_ - item, count_ - item, 0, 0, 0};
        const qint64 k = key(line, item);
        if (const auto it = best_.constFind(k); it != best_.cend())
            return *it;
        std::optional<Score> b;
        forEachStep(line, item, [&](const Step& s) {
            const Score total = s.score + best(s.nextLine, s.nextItem);
            if (!b || total < *b)
                b = total;
        });
        best_.insert(k, *b);
        return *b;
    }

    void add(int item, const ItemUnit& u)
    {
        QVector<ItemUnit>& c = found_[item].candidates;
        for (const ItemUnit& had : c)
            if (had.sameAs(u))
                return;
        c.append(u);
    }

    QByteArrayView data_;
    int count_;
    const ItemFits& fits_;
    std::vector<FileLine> lines_;
    QVector<FoundItem> found_;
    QHash<qint64, Score> best_;
    std::vector<int> filledFrom_;   // the lines from there on that are not blank
};

}   // namespace

bool ItemUnit::sameAs(const ItemUnit& other) const
{
    return kind == other.kind && (kind != Kind::Line || bytes == other.bytes);
}

QVector<FoundItem> readItemLines(QByteArrayView data, int count, const ItemFits& fits)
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
