#pragma once
// The sequential list format of every settings file and of log.txt: values separated by commas,
// texts in double quotes, numbers bare with a point, truth values as #TRUE#/#FALSE#, CR LF line
// ends. Line ends only separate values, so a reader takes "the next N values" wherever they stand.
// Files are single-byte text (Latin-1), kept byte for byte; only the lines of QSOpref.txt are also
// read as UTF-8 where an editor saved them so (encodingOf).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <functional>
#include <optional>

namespace ListFormat {

// A number as a whole-number variable of range [lo, hi] receives it: rounded, halves to even; no
// value when the result lies outside the range (or the number is not finite).
std::optional<int> wholeIn(double number, int lo, int hi);

struct Value {
    enum class Kind { Empty, Text, Number, Bool };
    Kind kind = Kind::Empty;
    QString text;        // the text as written (quotes removed) for Text; the bare token otherwise
    double number = 0;   // Number and Bool (-1 true, 0 false)
    bool boolean = false;

    bool isEmpty() const { return kind == Kind::Empty; }
    // The value as a text variable receives it: a number as its shortest form, #TRUE# as "True".
    QString toText() const;
    // The value as a numeric variable receives it; false when it is not a number.
    bool toNumber(double& out) const;
    double toDouble(double fallback = 0) const;
    // The value as a whole-number variable of range [lo, hi] receives it (wholeIn); no value when
    // it is not a number or does not fit.
    std::optional<int> toWhole(int lo, int hi) const;
    int toInt(int fallback = 0) const;
};

// A UTF-8 byte-order mark that an editor may put before the first value; readers skip it.
inline constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";

// Reads values one after another, wherever the line ends stand (settings files).
class Reader {
public:
    explicit Reader(QByteArray data);
    // True when only blanks and line ends remain.
    bool atEnd() const;
    // Reads the next value; false at the end of the data (out is then Empty).
    bool next(Value& out);
    // Convenience: the next value as text / number; false at the end or for a non-number.
    bool nextText(QString& out);
    bool nextNumber(double& out);
    qsizetype position() const { return pos_; }

private:
    void skipBlanks();
    QByteArray data_;
    qsizetype pos_ = 0;
};

// Hands out the lines of a file one at a time, numbered from 1, for files that hold one record
// per line (log.txt). CR LF, LF or a lone CR ends a line; a byte-order mark at the very start
// of the data is skipped. The last line needs no line end.
class LineReader {
public:
    explicit LineReader(QByteArrayView data);
    // The next line without its line end; false at the end of the data.
    bool next(QByteArrayView& line);
    int lineNumber() const { return lineNumber_; }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
    int lineNumber_ = 0;
};

// The items of a file that holds one value a line (QSOpref.txt), found by readItemLines.
//
// The file's lines: any of CR LF, LF CR, CR and LF ends a line (a pair counts once), a byte-order
// mark at the very start is skipped, and the last line needs no line end. A line whose first
// character past blanks is a double quote that does not close on that line may hold a quoted text
// over lines: it then runs to the end of the line where its quote closes (the next double quote
// of the file), whatever stands after the quote there, unless that quote opens a line with more
// after it (a value of its own: the line above holds a quote that does not close).
//
// A reading gives the items in order one unit each: a line, or such a quoted text over lines, or
// a line of nothing but blanks (an emptied item), or no line at all (its line was deleted). A line
// it gives no item is passed over: a blank line is a spare one, a line with a value is left unread.
// `fits` says whether a line fits an item (a quoted text for a text item, a number for a number
// item, a value the item can hold). A reading costs the changes it takes to come from the file as
// the program writes it, in the file's layout (no blank line between lines, one, or two: blank
// lines between all items are one change): one for each hand edit that reads it, a line deleted
// (an item without a line, also one between two lines swapped), a line written twice (the copy
// left unread beside its original), a line emptied, two neighbouring lines swapped (three turned
// round are two swaps), a run of spare blank lines, the file cut short (however many items it
// loses), each blank line of the layout lacking; two for a line given to an item it does not fit
// (a value changed); three for a line with a value of its own left unread (a line added and
// typed). Two swapped lines that fit their items as they stand are read as they stand, and no
// item lacks a line next to a spare blank line before the last value (that is its line emptied).
//
// The invariant kept here: no item is given a line that another reading as good as the taken one,
// or one change worse, gives another unit. A file as the program writes it (no change) is read as
// it stands. A file with changes may have come from a profile by the changes of the best reading,
// or by one more from another profile (a line deleted where a blank line was added, the last line
// emptied or the file cut before it, a line swapped or deleted beside its neighbour's): an item
// that the readings within one change of the best give different units is doubtful, with all of
// them as its candidates. So an item given one unit holds it in every such reading, and it is its
// own line wherever the file came from a profile by one or two hand edits, whichever.
struct ItemUnit {
    enum class Kind { Line, Blank, Missing };
    Kind kind = Kind::Missing;
    // Line: the item's line, or its lines, without the last line end; Blank: its line of blanks.
    QByteArrayView bytes;
    // Where the unit starts in the data; for a missing item, where its line would stand, or -1
    // after the file's last value (the file ends before it).
    qsizetype offset = -1;
    // Two units are the same value: the same kind, and for a line the same bytes.
    bool sameAs(const ItemUnit& other) const;
};
struct FoundItem {
    QVector<ItemUnit> candidates;   // one, or for a doubtful item each unit it could be, in file order
    int best = 0;                   // the candidate that one of the best readings gives it
    // Of a doubtful item, the candidates the best readings give it where they give more than one
    // (what the operator is shown: a reading of one change more may leave any neighbour's line
    // open, but these are the lines the fewest edits make its own); else empty.
    QVector<ItemUnit> likely;
    bool doubtful() const { return candidates.size() > 1; }
    const ItemUnit& unit() const { return candidates.front(); }
    const ItemUnit& bestUnit() const { return candidates[best]; }
};
// Whether a line (or a quoted text over lines) fits item `index`; for a blank unit, whether the
// item may be empty.
using ItemFits = std::function<bool(int index, const ItemUnit& unit)>;
struct ItemReading {
    QVector<FoundItem> items;   // index 0 is the first item
    // A reading weighed gives an item no line before a line with a value (a line seems deleted),
    // or leaves a line with a value unread before its last item (a line seems added).
    bool lineMissing = false;
    bool lineLeftOver = false;
    // Weighs the readings of `other` (the same data read by other fits) with these: each item
    // also may be the units `other` gives it, in file order, and its best unit stays this
    // reading's; an item the two give different units is doubtful.
    void add(const ItemReading& other);
};
// The `count` items of `data`, by the rules above; but a file of `count` lines before any blank
// lines at its end, each fitting its item (a blank line an item that may be empty), is read one
// item a line with no weighing. Blank lines after the last of `count` values are never an item's.
// Only the lines up to the 25th with a value beyond `count` are given to items (those after are
// left unread), and at most 8 lines of a run of blank lines are told apart, so the work is bounded
// whatever the data.
ItemReading readItemLines(QByteArrayView data, int count, const ItemFits& fits);

// True when the line holds nothing but blanks (spaces and tabs). Such a line is no record: it
// separates nothing and is passed over wherever it stands.
bool isBlankLine(QByteArrayView line);

// How a line's texts are written: Latin-1 (every file the program writes), or UTF-8 (a profile an
// editor saved so).
enum class Encoding { Latin1, Utf8 };
// UTF-8 for bytes that are valid UTF-8 and hold a character beyond ASCII, else Latin-1. Latin-1
// text is valid UTF-8 only where it holds such unlikely pairs as "Ã¼".
Encoding encodingOf(QByteArrayView data);
// Bytes as text in their encoding.
QString decode(QByteArrayView bytes, Encoding encoding);

// Splits one line into its values, strictly, so that a damaged line is never taken for a
// different record. Blanks around a value are passed over. A quoted text runs to the next
// double quote on the same line and is followed by a comma or the line's end; a bare value runs
// to the next comma or the line's end and holds no double quote. False for anything else (a
// quote that does not close on its line, characters after a closing quote, a quote inside a
// bare value); `out` is then unspecified.
bool splitLine(QByteArrayView line, QVector<Value>& out, Encoding encoding = Encoding::Latin1);

// One value of a line as it stands in the data, without any conversion: the bytes between the
// quotes of a quoted text, or the bare token (leading blanks passed over, the rest up to the
// comma as written). The view points into the line's data and lives as long as that data.
struct ValueView {
    QByteArrayView bytes;
    bool quoted = false;
};
using LineViews = QVarLengthArray<ValueView, 24>;

// splitLine without converting anything: the same rules, the values as views into `line`.
bool splitLineViews(QByteArrayView line, LineViews& out);

// A view as splitLine gives it: a quoted text as it stands, a bare token by bareValue's rules.
Value toValue(const ValueView& v, Encoding encoding = Encoding::Latin1);

// A bare token without the white space that QString::trimmed removes from Latin-1 text (space,
// tab, the line and page breaks, NEL, no-break space).
QByteArrayView trimmedToken(QByteArrayView token);

// True when a trimmed bare token is a truth value (#TRUE# or #FALSE#, in any case); `truth` says
// which.
bool isTruthToken(QByteArrayView token, bool& truth);

// Builds list-format text. Values on one line are separated by commas; endLine() writes CR LF.
class Writer {
public:
    Writer& text(const QString& s);
    Writer& number(double v);   // double precision: up to 15 significant digits
    Writer& single(float v);    // single precision: up to 7 significant digits
    Writer& integer(long long v);
    Writer& boolean(bool v);
    Writer& empty();   // an unset value: nothing between its commas
    Writer& endLine();
    const QByteArray& data() const { return out_; }

private:
    void separate();
    QByteArray out_;
    bool lineHasValue_ = false;
};

// Shortest decimal forms with a point, whatever the locale ("5.5", "-86.15", "0", "0.33").
QString formatDouble(double v);
QString formatSingle(float v);

// Strict number parse: optional blanks, sign, digits with an optional point (".33" accepted),
// optional exponent. No NaN, no infinities, no thousands separators, no locale forms.
bool parseNumber(const QString& s, double& out);
bool parseNumber(QByteArrayView s, double& out);

QByteArray toFileBytes(const QString& s);
QString fromFileBytes(const QByteArray& b);

}   // namespace ListFormat
