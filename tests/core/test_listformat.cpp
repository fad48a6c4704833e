#include <gtest/gtest.h>

#include <QVector>
#include <cmath>

#include "core/ListFormat.h"

using namespace ListFormat;

namespace {
QVector<Value> readAll(const QByteArray& data)
{
    Reader r(data);
    QVector<Value> out;
    Value v;
    while (r.next(v))
        out.push_back(v);
    return out;
}
}   // namespace

TEST(ListFormat, LogLinesRoundTripByteForByte)
{
    const QByteArray lines = "\"K9XYZ\",\"599\",\"599\",\"OH\",\"\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"2024/05/"
                             "04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"14.025\"\r\n"
                             "\"K9XYZ\",\"599\",\"599\",\"\",\"Marion\",\"\",\"\",\"\",\"\",\"\",\"\",\"2024/05/"
                             "04\",\"14:02:11\",\"CW\",\"20\",0,\"\",\"\",\"\"\r\n";
    const QVector<Value> values = readAll(lines);
    ASSERT_EQ(values.size(), 38);
    Writer w;
    for (int i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (i % 19 == 15) {
            ASSERT_EQ(v.kind, Value::Kind::Number);
            w.number(v.number);
        } else {
            ASSERT_EQ(v.kind, Value::Kind::Text) << i;
            w.text(v.text);
        }
        if (i % 19 == 18)
            w.endLine();
    }
    EXPECT_EQ(w.data(), lines);
    EXPECT_EQ(values[6].text, "Marion");
    EXPECT_EQ(values[19 + 4].text, "Marion");
}

TEST(ListFormat, ValuesAreTakenWhereverTheyStand)
{
    // Line ends only separate values: a short line borrows from the next one.
    const QVector<Value> v = readAll("\"a\",\"b\"\r\n\"c\"\r\n1.5,#TRUE#,#FALSE#\r\n,,\"\"\r\n\r\n  \r\n");
    ASSERT_EQ(v.size(), 9);
    EXPECT_EQ(v[2].text, "c");
    EXPECT_EQ(v[3].kind, Value::Kind::Number);
    EXPECT_DOUBLE_EQ(v[3].number, 1.5);
    EXPECT_EQ(v[4].kind, Value::Kind::Bool);
    EXPECT_TRUE(v[4].boolean);
    EXPECT_FALSE(v[5].boolean);
    EXPECT_EQ(v[6].kind, Value::Kind::Empty);   // unset values between commas
    EXPECT_EQ(v[7].kind, Value::Kind::Empty);
    EXPECT_EQ(v[8].kind, Value::Kind::Text);   // "" is an empty text, not unset
    EXPECT_TRUE(v[8].text.isEmpty());
}

TEST(ListFormat, BlankRemainderIsEndOfFile)
{
    Reader r("\"x\"\r\n   \r\n\r\n");
    Value v;
    EXPECT_TRUE(r.next(v));
    EXPECT_TRUE(r.atEnd());
    EXPECT_FALSE(r.next(v));
    EXPECT_TRUE(Reader("").atEnd());
    EXPECT_TRUE(Reader(" \r\n").atEnd());
}

TEST(ListFormat, NumbersReadStrictly)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"5", true, 5},       {"-86.15", true, -86.15}, {".33", true, 0.33}, {"-.5", true, -0.5},
        {"1E+07", true, 1e7}, {"2.5e-3", true, 0.0025}, {" 7 ", true, 7},    {"nan", false, 0},
        {"inf", false, 0},    {"1,5", false, 0},        {"", false, 0},      {"1e", false, 0},
        {".", false, 0},      {"12a", false, 0},        {"&H10", false, 0},  {"1 000", false, 0},
    };
    for (const Case& c : cases) {
        double d = 0;
        EXPECT_EQ(parseNumber(QString::fromLatin1(c.text), d), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(d, c.value, 1e-12) << c.text;
        }
    }
}

// A value read into a whole-number setting: halves go to the even neighbour, and anything that
// does not fit the setting's range (or is no number) is refused rather than wrapped.
TEST(ListFormat, WholeNumbersRoundToEvenAndStayInRange)
{
    const QVector<Value> values = readAll("2.5,3.5,-0.5,255.4,255.5,-1,\"12\",\"x\",,#TRUE#");
    struct Case {
        const char* what;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-0.5", 0},
        {"255.4", 255},
        {"255.5 rounds past the top", std::nullopt},
        {"-1 below the bottom", std::nullopt},
        {"a number in quotes", 12},
        {"a text", std::nullopt},
        {"an empty value is 0", 0},
        {"#TRUE# is -1", std::nullopt},
    };
    ASSERT_EQ(values.size(), std::size(cases));
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i].toWhole(0, 255), cases[i].expected) << cases[i].what;
    EXPECT_EQ(wholeIn(-32768.4, -32768, 32767), -32768);
    EXPECT_EQ(wholeIn(std::nan(""), -32768, 32767), std::nullopt);
}

TEST(ListFormat, ShortestNumberForms)
{
    EXPECT_EQ(formatSingle(5.0f), "5");
    EXPECT_EQ(formatSingle(5.5f), "5.5");
    EXPECT_EQ(formatSingle(-86.15f), "-86.15");
    EXPECT_EQ(formatSingle(0.33f), "0.33");
    EXPECT_EQ(formatSingle(-3.5f), "-3.5");
    EXPECT_EQ(formatSingle(39.7684f), "39.7684");
    EXPECT_EQ(formatSingle(1.0f / 3.0f), "0.3333333");   // at most 7 significant digits
    EXPECT_EQ(formatSingle(0.0f), "0");
    EXPECT_EQ(formatSingle(12345.67f), "12345.67");
    EXPECT_EQ(formatDouble(14.025), "14.025");
    EXPECT_EQ(formatDouble(0), "0");
    EXPECT_EQ(formatDouble(1e20), "1E+20");
    EXPECT_EQ(formatDouble(0.00002), "0.00002");
    // A single-precision value written and read back is the same value.
    for (float f : {5.75f, -0.33f, 86.15f, 123456.7f, 0.001f}) {
        double back = 0;
        ASSERT_TRUE(parseNumber(formatSingle(f), back));
        EXPECT_EQ(static_cast<float>(back), f);
    }
}

TEST(ListFormat, WriterSeparatesAndQuotes)
{
    Writer w;
    w.text("W9ABC").single(5.0f).empty().boolean(true).integer(-7).endLine().text("").endLine();
    EXPECT_EQ(w.data(), QByteArray("\"W9ABC\",5,,#TRUE#,-7\r\n\"\"\r\n"));
}

TEST(ListFormat, DoubleQuoteNeverReachesTheFile)
{
    Writer w;
    w.text("say \"hi\"").text("next").endLine();
    const QVector<Value> v = readAll(w.data());
    ASSERT_EQ(v.size(), 2);   // nothing shifted
    EXPECT_EQ(v[0].text, "say 'hi'");
    EXPECT_EQ(v[1].text, "next");
}

TEST(ListFormat, TextValueConversions)
{
    const QVector<Value> v = readAll("\"12\",3.5,#TRUE#,,\"abc\"");
    EXPECT_EQ(v[0].toInt(), 12);
    EXPECT_EQ(v[1].toText(), "3.5");
    EXPECT_EQ(v[2].toText(), "True");
    EXPECT_EQ(v[3].toDouble(9), 0);   // an unset value reads as 0
    double d = 0;
    EXPECT_FALSE(v[4].toNumber(d));
    EXPECT_EQ(v[4].toInt(-1), -1);
}

TEST(ListFormat, Latin1BytesKept)
{
    const QByteArray line("\"Montr\xe9"
                          "al\"\r\n");
    Reader r(line);
    QString s;
    ASSERT_TRUE(r.nextText(s));
    Writer w;
    w.text(s).endLine();
    EXPECT_EQ(w.data(), line);
}

// A line is UTF-8 where it is valid UTF-8 holding a character beyond ASCII (what an editor saves as
// UTF-8), else Latin-1 (every file the program writes, and any byte that is no UTF-8): a split line's
// texts are read in it.
TEST(ListFormat, TextsReadInTheFilesEncoding)
{
    struct Case {
        const char* name;
        QByteArray data;
        Encoding encoding;
        const char* text;   // the first value's text, as UTF-8
    };
    const Case cases[] = {
        {"ASCII", "\"Pat\"\r\n", Encoding::Latin1, "Pat"},
        {"UTF-8", "\"J\xC3\xB6rg\"\r\n", Encoding::Utf8, "J\xC3\xB6rg"},
        {"UTF-8 beyond Latin-1", "\"\xC5\x81ukasz\"\r\n", Encoding::Utf8, "\xC5\x81ukasz"},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF\"J\xC3\xB6rg\"\r\n", Encoding::Utf8, "J\xC3\xB6rg"},
        {"Latin-1", "\"J\xF6rg\"\r\n", Encoding::Latin1, "J\xC3\xB6rg"},
        {"Latin-1 with bytes that start UTF-8 sequences", "\"\xC3 \xB6\"\r\n", Encoding::Latin1, "\xC3\x83 \xC2\xB6"},
        {"UTF-8 cut inside a character", "\"J\xC3\"\r\n", Encoding::Latin1, "J\xC3\x83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodingOf(c.data), c.encoding);
        const QByteArray line = c.data.startsWith(ByteOrderMark) ? c.data.mid(3).chopped(2) : c.data.chopped(2);
        QVector<Value> values;
        ASSERT_TRUE(splitLine(line, values, encodingOf(c.data)));
        ASSERT_EQ(values.size(), 1);
        EXPECT_EQ(values[0].text, QString::fromUtf8(c.text));
    }
}

// The strict line rule of files with one record per line: what one line splits into, and which
// lines are refused rather than read as some other record.
TEST(ListFormat, SplitLineTakesOneLineStrictly)
{
    struct Case {
        const char* name;
        QByteArray line;
        int values;
        const char* firstText;
    };
    const Case cases[] = {
        {"quoted and bare", "\"K9XYZ\",0,\"\",#TRUE#", 4, "K9XYZ"},
        {"blanks around values", "  \"A\" , 1.5 ,\t\"\"", 3, "A"},
        {"empty values between commas", ",,", 3, ""},
        {"a comma at the end adds an empty value", "\"A\",", 2, "A"},
        {"a comma inside quotes", "\"A,B\",\"C\"", 2, "A,B"},
        {"Latin-1 kept",
         "\"M\xFC"
         "ller\"",
         1, "M\u00FCller"},
        {"unclosed quote", "\"A,\"B", -1, nullptr},
        {"text after a closing quote", "\"A\"B,\"C\"", -1, nullptr},
        {"a stray quote inside a quoted value", "\"A\"\"B\"", -1, nullptr},
        {"a quote inside a bare value", "A\"B,1", -1, nullptr},
        {"a quote that would close on a later line", "\"A", -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<Value> v;
        const bool ok = splitLine(c.line, v);
        if (c.values < 0) {
            EXPECT_FALSE(ok);
            continue;
        }
        ASSERT_TRUE(ok);
        ASSERT_EQ(v.size(), c.values);
        EXPECT_EQ(v[0].text, QString::fromUtf8(c.firstText));
    }
}

TEST(ListFormat, LineReaderNumbersLinesAndSkipsALeadingByteOrderMark)
{
    LineReader r(QByteArrayView("\xEF\xBB\xBF"
                                "a\r\nb\n\r\n  \rc"));
    QByteArrayView line;
    QList<QByteArray> lines;
    while (r.next(line))
        lines << line.toByteArray() + "|" + QByteArray::number(r.lineNumber());
    EXPECT_EQ(lines, (QList<QByteArray>{"a|1", "b|2", "|3", "  |4", "c|5"}));
    EXPECT_TRUE(isBlankLine(" \t"));
    EXPECT_FALSE(isBlankLine(" ,"));

    // The value reader of settings files skips the mark as well.
    Reader settings(QByteArray("\xEF\xBB\xBF\"W9ABC\"\r\n"));
    QString first;
    ASSERT_TRUE(settings.nextText(first));
    EXPECT_EQ(first, "W9ABC");
}

// readItemLines: each item's line, or the lines it could be. A file as the program writes it is
// read one item a line. A file with changes is read by every reading that needs at most one change
// more than the fewest (a line deleted, written twice, emptied, swapped with its neighbour, a run of
// blank lines added, the file cut short: one change each; a value that does not fit its item two; a
// line with a value of its own added three); an item they give different lines is given with every
// line it could be, or none. Blank lines after the last value are never an item's, and a file of a
// line for each item, each fitting its own, is read one item a line. Here "T" is an item that holds a quoted text and "N" one that holds a
// bare number; an empty line fits either.
TEST(ListFormat, ReadItemLinesFindsEachItemsLine)
{
    struct Case {
        const char* name;
        const char* kinds;
        QByteArray data;
        QStringList items;   // each item's candidates joined by " or "
    };
    const Case cases[] = {
        {"one a line", "TNT", "\"a\"\r\n1\r\n\"c\"\r\n", {"\"a\"", "1", "\"c\""}},
        // A line for each item, each fitting its own: read one item a line, with no weighing.
        {"an emptied line", "TNNT", "\"a\"\r\n1\r\n\r\n\"d\"\r\n", {"\"a\"", "1", "<empty>", "\"d\""}},
        {"an emptied line among items of one kind",
         "NTTTN",
         "1\r\n\"b\"\r\n\r\n\"d\"\r\n5\r\n",
         {"1", "\"b\"", "<empty>", "\"d\"", "5"}},
        // Emptied, or the file cut before it and a blank line added at its end.
        {"an emptied last line",
         "TNTN",
         "\"a\"\r\n1\r\n\"c\"\r\n\r\n",
         {"\"a\"", "1", "\"c\"", "<empty> or <missing>"}},
        {"blank lines after the last", "TNTN", "\"a\"\r\n1\r\n\"c\"\r\n4\r\n\r\n \r\n", {"\"a\"", "1", "\"c\"", "4"}},
        {"blank lines before the first",
         "TNTN",
         "\r\n\t\r\n\"a\"\r\n1\r\n\"c\"\r\n4\r\n",
         {"\"a\"", "1", "\"c\"", "4"}},
        {"a blank line added between items", "TNTN", "\"a\"\r\n1\r\n\r\n\"c\"\r\n4\r\n", {"\"a\"", "1", "\"c\"", "4"}},
        {"a blank line between items rather than a value left unread",
         "NNN",
         "1\r\n\r\n2\r\n\r\n3\r\n",
         {"1", "2", "3"}},
        {"a quoted text over lines", "TT", "\"a\r\nb\"\r\n\"c\"\r\n", {"\"a\r\nb\"", "\"c\""}},
        {"a quoted text over lines with a blank line in it", "TT", "\"a\n\nb\"\n\"c\"\n", {"\"a\n\nb\"", "\"c\""}},
        {"a quoted text over lines with text after its quote",
         "TNT",
         "\"a\r\nb\" x\r\n2\r\n\"c\"\r\n",
         {"\"a\r\nb\" x", "2", "\"c\""}},
        {"a quote that does not close on its line, before a quoted line",
         "NTT",
         "1\r\n\"a\r\n\"b\"\r\n",
         {"1", "\"a", "\"b\""}},
        {"LF CR, CR and LF line ends, a byte-order mark",
         "TNTN",
         "\xEF\xBB\xBF\"a\"\n\r1\r\"c\"\n\n\r4\n",
         {"\"a\"", "1", "\"c\"", "4"}},
        {"a file cut short",
         "TTNNTT",
         "\"a\"\r\n\"b\"\r\n3\r\n",
         {"\"a\"", "\"b\"", "3 or <missing>", "3 or <missing>", "<missing>", "<missing>"}},
        {"a line deleted where the kinds tell which",
         "TTNTT",
         "\"a\"\r\n\"b\"\r\n\"d\"\r\n\"e\"\r\n",
         {"\"a\"", "\"b\"", "<missing>", "\"d\"", "\"e\""}},
        {"a line deleted among items of one kind",
         "NTTTNT",
         "1\r\n\"b\"\r\n\"d\"\r\n5\r\n\"f\"\r\n",
         {"1", "\"b\" or <missing>", "\"b\" or \"d\" or <missing>", "\"d\" or <missing> or \"f\"", "5",
          "\"f\" or <missing>"}},
        {"a line written twice", "TNTN", "\"a\"\r\n1\r\n1\r\n\"c\"\r\n4\r\n", {"\"a\"", "1", "\"c\"", "4"}},
        {"a line written twice among items of one kind",
         "NTTN",
         "1\r\n\"b\"\r\n\"b\"\r\n\"c\"\r\n4\r\n",
         {"1", "\"b\"", "\"c\"", "4"}},
        // Swapped, or the two texts swapped as well and the three lines turned round.
        {"two lines swapped",
         "TTNNTT",
         "\"a\"\r\n3\r\n\"b\"\r\n4\r\n\"e\"\r\n\"f\"\r\n",
         {"\"a\" or \"b\"", "\"a\" or \"b\"", "3 or 4", "3 or 4", "\"e\"", "\"f\""}},
        {"two lines swapped, a blank line between them",
         "TTNNTT",
         "\"a\"\r\n3\r\n\r\n\"b\"\r\n4\r\n\"e\"\r\n\"f\"\r\n",
         {"\"a\"", "\"b\"", "3", "4", "\"e\"", "\"f\""}},
        {"two lines of one kind swapped", "TTNN", "\"b\"\r\n\"a\"\r\n3\r\n4\r\n", {"\"b\"", "\"a\"", "3", "4"}},
        {"three lines turned round",
         "TTNNTT",
         "\"a\"\r\n3\r\n4\r\n\"b\"\r\n\"e\"\r\n\"f\"\r\n",
         {"\"a\"", "\"b\"", "3", "4", "\"e\"", "\"f\""}},
        // Blank lines read as emptied items to leave the values after them unread would hide a
        // value that does not fit.
        {"spare blank lines before a value that does not fit",
         "TNN",
         "\"a\"\r\n\r\n\r\n\"2\"\r\n3\r\n",
         {"\"a\"", "\"2\"", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray kinds(c.kinds);
        const auto fits = [&kinds](int index, const ItemUnit& unit) {
            if (unit.kind == ItemUnit::Kind::Blank)
                return true;
            QVector<Value> v;
            return splitLine(unit.bytes, v) && v.size() == 1 &&
                   v[0].kind == (kinds[index] == 'T' ? Value::Kind::Text : Value::Kind::Number);
        };
        const QVector<FoundItem> found = readItemLines(c.data, int(kinds.size()), fits).items;
        QStringList items;
        for (const FoundItem& f : found) {
            QStringList could;
            for (const ItemUnit& u : f.candidates)
                could << (u.kind == ItemUnit::Kind::Blank     ? QStringLiteral("<empty>")
                          : u.kind == ItemUnit::Kind::Missing ? QStringLiteral("<missing>")
                                                              : QString::fromLatin1(u.bytes));
            items << could.join(QStringLiteral(" or "));
        }
        EXPECT_EQ(items, c.items) << items.join(QStringLiteral(" | ")).toStdString();
    }
}
