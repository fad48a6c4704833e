/*
 * Translates between a rig type name and the bytes exchanged with that radio over a serial line.
 * The model table maps each name to a Family plus its port settings and query texts, and every
 * public dispatcher (decodeReply, answersError, frequencyCommand, modeCommand, the pause helpers)
 * looks up the family first and then calls the matching per-family namespace. Replies are decoded
 * into Reading values whose unset fields mean "not found", so partial results can be merged.
 * Commands are built from a frequency that frequencyUnits first turns into an exact integer count
 * of units, and an empty QByteArray always means "no command for this input".
 */
#include "rig/RigProtocol.h"

#include "core/Format.h"
#include "core/ListFormat.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace Rig {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `count` characters from `from` that are all decimal digits, as a number; no value when the
// reply is shorter or a character is not a digit.
std::optional<qint64> digitsAt(const QByteArray& reply, qsizetype from, int count)
{
    // Capping count at 18 keeps the result inside qint64, since eighteen nines is below its
    // maximum; a zero or negative count gives no value rather than zero.
    if (from < 0 || reply.size() < from + count || count <= 0 || count > 18)
        return std::nullopt;
    qint64 v = 0;
    for (int i = 0; i < count; ++i) {
        const char c = reply.at(from + i);
        if (!isDigit(c))
            return std::nullopt;
        // Example: "14025000" at from=0, count=8 accumulates to 14025000.
        v = v * 10 + (c - '0');
    }
    return v;
}

// The decimal value of a text of digits (BCD pairs as hex text); no value for any other text.
std::optional<qint64> decimalText(const QString& s)
{
    // The 18-character cap keeps the value inside qint64; an empty text gives no value rather than
    // zero.
    if (s.isEmpty() || s.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        // Any non-digit, including a hex letter from a non-BCD byte, already returned no value
        // above, so only true decimal pairs reach here.
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

// One or two hexadecimal characters as a byte value; -1 when not hexadecimal.
int hexPiece(const QString& piece)
{
    // A single character is accepted, so the last piece of an odd-length text decodes as one
    // nibble.
    if (piece.isEmpty())
        return -1;
    int v = 0;
    for (QChar c : piece) {
        const int d = hexValue(c);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// An unsigned number from hex digits `first`..`last` (1-based, inclusive) of the reply's hex text.
std::optional<qint64> hexDigitsNumber(const QString& hex, int first, int last)
{
    // Callers pass only text from BytesToHexPairs, so every character is a hex digit and hexValue
    // never yields -1 here; `first` must be at least 1.
    if (hex.size() < last)
        return std::nullopt;
    qint64 v = 0;
    for (int k = first; k <= last; ++k)
        v = v * 16 + hexValue(hex.at(k - 1));
    return v;
}

// Builds a Reading with only the frequency set, so Reading::merge leaves the other fields of the
// target untouched.
Reading freqOnly(float f)
{
    Reading r;
    r.freq = f;
    return r;
}

Reading modeOnly(const QString& m)
{
    Reading r;
    r.mode = m;
    return r;
}

// The two mode classes every parser reports: exact "CW" or "PH" for any other recognised mode.
const QString CW = QStringLiteral("CW");
const QString PH = QStringLiteral("PH");

}   // namespace

// Accepts both upper- and lower-case letters; every other character gives -1, which callers treat
// as "not hexadecimal".
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Models

const QVector<Model>& models()
{
    // Built once, on the first call, and kept for the program's life, so pointers returned by
    // findModel stay valid.
    static const QVector<Model> table = [] {
        auto m = [](const char* name, Family f, const char* baud, char data, char stop, char parity, const char* fq,
                    const char* mq, bool hex, bool note) {
            return Model{QString::fromLatin1(name),
                         f,
                         QString::fromLatin1(baud),
                         data,
                         stop,
                         parity,
                         QString::fromLatin1(fq),
                         QString::fromLatin1(mq),
                         hex,
                         note};
        };
        // The data, stop and parity columns are characters, with 0 where the model has no fixed
        // setting; `hex` marks queries written as spaced hex byte text rather than plain text.
        return QVector<Model>{
            m("None", Family::None, "", 0, 0, 0, "", "", false, false),
            m("Elecraft", Family::Kenwood, "4800", '8', '2', 'N', "FA;", "MD;", false, false),
            m("Icom", Family::Icom, "1200", '8', '1', 'N', "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, true),
            m("Icom 735", Family::Icom, "1200", '8', '1', 'N', "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, true),
            m("Kenwood", Family::Kenwood, "4800", '8', '2', 'N', "FA;", "MD;", false, false),
            m("Kenwood 2", Family::KenwoodIF, "4800", '8', '2', 'N', "IF;", "", false, false),
            m("Ten Tec Omni VI", Family::Icom, "1200", '8', '1', 'N', "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD", true,
              false),
            m("Ten Tec Orion", Family::Orion, "56000", '8', '1', 'N', "?AF", "?RMM", false, false),
            m("Ten Tec Fnt Pnl", Family::TenTecPanel, "56000", '8', '1', 'N', "3F 41 0D", "3F 4D 0D", true, false),
            m("Ten Tec Pegasus", Family::Pegasus, "", 0, 0, 0, "", "", false, false),
            m("Yaesu", Family::Yaesu, "4800", '8', '2', 'N', "00 00 00 00 03", "", true, false),
            m("Yaesu 757 GX II", Family::Yaesu757, "4800", '8', '2', 'N', "00 00 00 00 10", "", true, false),
            m("Yaesu 890", Family::Yaesu890, "4800", '8', '2', 'N', "00 00 00 02 10", "", true, false),
            m("Yaesu 920", Family::Yaesu920, "4800", '8', '2', 'N', "00 00 00 02 10", "", true, false),
            m("Yaesu 990", Family::Yaesu990, "4800", '8', '2', 'N', "00 00 00 02 10", "", true, false),
            m("Yaesu 1000 D", Family::Yaesu990, "4800", '8', '2', 'N', "00 00 00 02 10", "", true, false),
            m("Yaesu 1000", Family::Yaesu1000, "4800", '8', '2', 'N', "00 00 00 02 10", "", true, false),
            m("Yaesu FTdx9000", Family::FTdx9000, "4800", 0, 0, 0, "FA;", "MD0;", false, false),
            m("Other", Family::Other, "", 0, 0, 0, "", "", false, false),
        };
    }();
    return table;
}

// Exact, case-sensitive match on the table name; an unknown name gives null.
const Model* findModel(const QString& name)
{
    for (const Model& m : models())
        if (m.name == name)
            return &m;
    return nullptr;
}

// Unknown names fall back to Family::None, which every dispatcher treats as "do nothing".
Family familyOf(const QString& rigType)
{
    const Model* m = findModel(rigType);
    return m ? m->family : Family::None;
}

// True for every name starting with "Yaesu" except the FTdx9000, which uses text commands like the
// Kenwood family.
bool usesYaesuCatOnOff(const QString& rigType)
{
    return rigType.left(5) == QLatin1String("Yaesu") && rigType != QLatin1String("Yaesu FTdx9000");
}

// Five zero bytes.
QByteArray yaesuCatOn() { return QByteArray(5, '\0'); }
// Four zero bytes followed by 0x80.
QByteArray yaesuCatOff() { return QByteArray::fromHex("0000000080"); }
QByteArray orionStart() { return QByteArray("X\r"); }

// ---------------------------------------------------------------------------------------------
// Hexadecimal texts

QString NibbleToHex(int v)
{
    // Out-of-range values give an empty string, so callers must pass 0..15; both callers below
    // mask or shift a byte to stay in range.
    if (v < 0 || v > 15)
        return {};
    return QString(QLatin1Char("0123456789ABCDEF"[v]));
}

// Upper-case digits with no separators, e.g. bytes 0x01 0x40 give "0140"; the parsers below index
// into this text by character position.
QString BytesToHexPairs(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        s += NibbleToHex(b >> 4);
        s += NibbleToHex(b & 15);
    }
    return s;
}

// Each byte is followed by a blank, including the last, e.g. 0x01 0x40 gives "01 40 ".
QString BytesToHexText(const QByteArray& bytes)
{
    QString s;
    s.reserve(bytes.size() * 3);
    for (char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        s += NibbleToHex(b >> 4);
        s += NibbleToHex(b & 15);
        s += QLatin1Char(' ');
    }
    return s;
}

// Reads two characters every three, so the separator character is skipped without being checked;
// any invalid piece discards the whole result.
QByteArray HexTextToBytes(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); i += 3) {
        const int v = hexPiece(text.mid(i, 2));
        if (v < 0)
            return {};
        out.append(static_cast<char>(v));
    }
    return out;
}

// Dense form of HexTextToBytes; an empty text gives an empty array, and any invalid pair gives an
// empty array too.
QByteArray HexPairsToBytes(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); i += 2) {
        const int v = hexPiece(text.mid(i, 2));
        if (v < 0)
            return {};
        out.append(static_cast<char>(v));
    }
    return out;
}

// Takes exactly `count` spaced pairs from the start of the text and ignores what follows; a short
// text or a one-character piece gives no value.
std::optional<QByteArray> spacedQueryBytes(const QString& text, int count)
{
    QByteArray out;
    for (int k = 0; k < count; ++k) {
        const QString piece = text.mid(3 * k, 2);
        if (piece.size() != 2)
            return std::nullopt;
        const int v = hexPiece(piece);
        if (v < 0)
            return std::nullopt;
        out.append(static_cast<char>(v));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Replies

void Reading::merge(const Reading& r)
{
    // Copies only the fields the other reading actually holds, so a frequency-only and a mode-only
    // reading combine into one.
    if (r.freq)
        freq = r.freq;
    if (r.mode)
        mode = r.mode;
    if (r.vfo)
        vfo = r.vfo;
}

float mhzFromUnits(qint64 units, qint64 unitsPerMHz)
{
    // Scales to tens of hertz and rounds there. Example: 14025000 Hz with 1000000 units per MHz
    // gives 1402500, then 14.025 MHz.
    const double tenHz = std::nearbyint(double(units) * 100000.0 / double(unitsPerMHz));
    return static_cast<float>(tenHz / 100000.0);
}

namespace Kenwood {

Reading parseFreq(const QByteArray& reply, const QString& freqQuery)
{
    // A query shorter than three characters gives no reading.
    if (freqQuery.size() < 3)
        return {};
    // The reply is searched for the query's first two characters, so "FA;" finds the answer
    // "FA00014025000;".
    const qsizetype p = reply.indexOf(freqQuery.left(2).toLatin1());
    // The eleven digits and one more character (the terminator) must be there.
    if (p < 0 || reply.size() < p + 14)
        return {};
    // Example: "FA00014025000;" has digits 00014025000, which give 14.025 MHz.
    const auto hz = digitsAt(reply, p + 2, 11);
    return hz ? freqOnly(mhzFromUnits(*hz, 1000000)) : Reading{};
}

// Only the first digit after "MD" counts; 3 or 7 mean CW, matching the codes setMode sends.
Reading parseMode(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("MD");
    if (p < 0 || reply.size() < p + 3 || !isDigit(reply.at(p + 2)))
        return {};
    const char c = reply.at(p + 2);
    return modeOnly(c == '3' || c == '7' ? CW : PH);
}

Reading parseIF(const QByteArray& reply)
{
    Reading r;
    const qsizetype p = reply.indexOf("IF");
    // Fourteen bytes cover the marker, eleven frequency digits and one more character.
    if (p < 0 || reply.size() < p + 14)
        return r;
    if (const auto hz = digitsAt(reply, p + 2, 11))
        r.freq = mhzFromUnits(*hz, 1000000);
    // Mode and VFO sit at fixed offsets 29 and 30 from the marker; each is read only when present
    // and a digit, so a short answer still yields its frequency.
    if (reply.size() > p + 29 && isDigit(reply.at(p + 29))) {
        const char c = reply.at(p + 29);
        r.mode = (c == '3' || c == '7') ? CW : PH;
    }
    if (reply.size() > p + 30 && isDigit(reply.at(p + 30)))
        r.vfo = reply.at(p + 30) - '0';
    return r;
}

QByteArray setFrequency(const QString& marker, float mhz)
{
    const auto hz = frequencyUnits(mhz, 6);
    // Example: 14.025 MHz becomes 14025000 Hz, then "00014025000"; a frequency needing more than
    // eleven digits gives an empty command.
    const QString digits = hz ? fixedDigits(*hz, 11) : QString();
    if (marker.size() < 2 || digits.isEmpty())
        return {};
    // The marker selects the target, e.g. "FA" or "FB" from frequencyCommand, giving
    // "FA00014025000;".
    return (marker.left(2) + digits + QLatin1Char(';')).toLatin1();
}

// Unknown modes give an empty command; RTTY and FSK share one code.
QByteArray setMode(const QString& mode)
{
    static const QVector<QPair<QString, const char*>> codes = {
        {QStringLiteral("CW"), "MD3;"},  {QStringLiteral("LSB"), "MD1;"}, {QStringLiteral("USB"), "MD2;"},
        {QStringLiteral("AM"), "MD5;"},  {QStringLiteral("FM"), "MD4;"},  {QStringLiteral("RTTY"), "MD6;"},
        {QStringLiteral("FSK"), "MD6;"},
    };
    for (const auto& c : codes)
        if (c.first == mode)
            return QByteArray(c.second);
    return {};
}

bool isError(const QByteArray& reply)
{
    qsizetype start = 0;
    // Splits the reply at each ';' and tests every answer on its own; text after the last ';' is
    // not tested.
    for (qsizetype end; (end = reply.indexOf(';', start)) >= 0; start = end + 1) {
        const QByteArrayView answer(reply.constData() + start, end - start);
        // Only an answer that is exactly one of these characters counts as an error, so "FA…;"
        // never matches.
        if (answer == "?" || answer == "E" || answer == "O")
            return true;
    }
    return false;
}

}   // namespace Kenwood

namespace FTdx9000 {

// Either field may be missing; each query is used only when long enough, and absent answers leave
// their field unset.
Reading parse(const QByteArray& reply, const QString& freqQuery, const QString& modeQuery)
{
    Reading r;
    if (freqQuery.size() >= 2) {
        // Eight digits of hertz follow the marker, e.g. "FA14025000;" gives 14.025 MHz.
        const qsizetype p = reply.indexOf(freqQuery.left(2).toLatin1());
        if (p >= 0)
            if (const auto hz = digitsAt(reply, p + 2, 8))
                r.freq = mhzFromUnits(*hz, 1000000);
    }
    if (modeQuery.size() >= 3) {
        const qsizetype p = reply.indexOf(modeQuery.left(3).toLatin1());
        // The mode character may be any hex digit, but only 3 and 7 mean CW; every other accepted
        // character means PH.
        if (p >= 0 && reply.size() > p + 3 && hexValue(QLatin1Char(reply.at(p + 3))) >= 0) {
            const char c = reply.at(p + 3);
            r.mode = (c == '3' || c == '7') ? CW : PH;
        }
    }
    return r;
}

QByteArray setFrequency(const QString& freqQuery, float mhz)
{
    const auto hz = frequencyUnits(mhz, 6);
    // Eight digits cap the command at 99.999999 MHz; anything larger gives an empty command.
    const QString digits = hz ? fixedDigits(*hz, 8) : QString();
    if (freqQuery.size() < 2 || digits.isEmpty())
        return {};
    return (freqQuery.left(2) + digits + QLatin1Char(';')).toLatin1();
}

// The first three characters of the mode query ("MD0" in the table) prefix the digit, e.g. "MD03;"
// for CW.
QByteArray setMode(const QString& modeQuery, const QString& mode)
{
    static const QVector<QPair<QString, char>> digits = {
        {QStringLiteral("CW"), '3'},   {QStringLiteral("CW-R"), '7'}, {QStringLiteral("LSB"), '1'},
        {QStringLiteral("USB"), '2'},  {QStringLiteral("AM"), '5'},   {QStringLiteral("FM"), '4'},
        {QStringLiteral("RTTY"), '6'},
    };
    // A short mode query gives no command for any mode.
    if (modeQuery.size() < 3)
        return {};
    for (const auto& d : digits)
        if (d.first == mode)
            return (modeQuery.left(3) + QLatin1Char(d.second) + QLatin1Char(';')).toLatin1();
    return {};
}

}   // namespace FTdx9000

namespace Orion {

// Reads from the "@AF" marker up to the next carriage return; with no return yet the answer is
// taken as incomplete.
Reading parseFreq(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("@AF");
    if (p < 0)
        return {};
    const qsizetype cr = reply.indexOf('\r', p + 3);
    if (cr < 0)
        return {};
    // Below 10 MHz the radio pads the field with blanks on the left ("@AF 7030000").
    qsizetype from = p + 3;
    while (from < cr && reply.at(from) == ' ')
        ++from;
    // An all-blank field gives n of zero, which digitsAt rejects.
    const int n = int(cr - from);
    const auto hz = digitsAt(reply, from, n);
    // More than eleven digits is rejected even though digitsAt could read up to eighteen. Example:
    // "@AF14025000\r" gives 14.025 MHz.
    return hz && n <= 11 ? freqOnly(mhzFromUnits(*hz, 1000000)) : Reading{};
}

Reading parseMode(const QByteArray& reply)
{
    const qsizetype p = reply.indexOf("@RMM");
    if (p < 0 || reply.size() < p + 5 || !isDigit(reply.at(p + 4)))
        return {};
    const char c = reply.at(p + 4);
    // Mode digits 2 and 3 are CW; any other digit is PH.
    return modeOnly(c == '2' || c == '3' ? CW : PH);
}

QByteArray setFrequency(float mhz)
{
    const auto hz = frequencyUnits(mhz, 6);
    // The same eleven-digit cap as the parser; the decimal number is not padded.
    if (!hz || *hz > 99999999999LL)
        return {};
    return "*AF" + QByteArray::number(*hz) + '\r';
}

}   // namespace Orion

namespace TenTecPanel {

// A frequency answer starts with 'A' followed by a four-byte big-endian count of hertz.
Reading parseFreq(const QByteArray& reply)
{
    if (reply.size() < 5 || reply.at(0) != 'A')
        return {};
    // Hex digits 3..10 are bytes 1..4. Example: bytes 'A' 00 D6 01 28 give 0x00D60128 = 14025000
    // Hz, 14.025 MHz.
    const auto hz = hexDigitsNumber(BytesToHexPairs(reply.left(5)), 3, 10);
    return hz ? freqOnly(mhzFromUnits(*hz, 1000000)) : Reading{};
}

Reading parseMode(const QByteArray& reply)
{
    if (reply.size() < 3 || reply.at(0) != 'M')
        return {};
    // Only the low nibble of byte 1 is read: 3 is CW, 0..4 otherwise PH, and anything above 4 is
    // no reading.
    const int nibble = static_cast<unsigned char>(reply.at(1)) & 15;
    if (nibble == 3)
        return modeOnly(CW);
    if (nibble <= 4)
        return modeOnly(PH);
    return {};
}

QByteArray setFrequency(float mhz)
{
    const auto hz = frequencyUnits(mhz, 6);
    // The count must fit the four bytes the command carries.
    if (!hz || *hz > 0xFFFFFFFFLL)
        return {};
    // Example: 14025000 Hz becomes "00D60128", eight upper-case digits padded with zeros.
    const QString hex = QStringLiteral("%1").arg(*hz, 8, 16, QLatin1Char('0')).toUpper();
    // The hertz bytes sit between fixed prefix and suffix bytes, so the command is seven bytes
    // long.
    return HexPairsToBytes(QStringLiteral("2A41") + hex + QStringLiteral("0D"));
}

}   // namespace TenTecPanel

namespace Yaesu {

namespace {

// The status-block models: a frequency from hex digits first..last divided by `unitsPerMHz`,
// and a mode from hex digit 16 (the low nibble of byte 8) by `modeOf`.
Reading parseBlock(const QByteArray& reply, int first, int last, qint64 unitsPerMHz,
                   std::optional<QString> (*modeOf)(int))
{
    // Fewer than five bytes gives an empty reading; five or more means hex digits up to 10 exist,
    // so the frequency is always read.
    Reading r;
    if (reply.size() < 5)
        return r;
    const QString hex = BytesToHexPairs(reply);
    if (const auto units = hexDigitsNumber(hex, first, last))
        r.freq = mhzFromUnits(*units, unitsPerMHz);
    // The mode needs at least eight bytes; when modeOf gives no value the mode stays unset.
    if (hex.size() >= 16)
        r.mode = modeOf(hexValue(hex.at(15)));
    return r;
}

// Digits 8..15 and -1 give no mode.
std::optional<QString> modeDigit2IsCW(int d)
{
    if (d == 2)
        return CW;
    if (d >= 0 && d <= 7)
        return PH;
    return std::nullopt;
}

// Every digit other than 1 is PH, including values another model would reject.
std::optional<QString> modeDigit1IsCW(int d) { return d == 1 ? CW : PH; }

}   // namespace

// The first four bytes hold eight BCD digits in tens of hertz and byte five is the mode code.
Reading parseStatus(const QByteArray& reply)
{
    Reading r;
    if (reply.size() < 5)
        return r;
    // Example: bytes 01 40 25 00 02 become "0140250002"; "01402500" gives 1402500, 14.025 MHz, and
    // "02" is CW.
    const QString hex = BytesToHexPairs(reply.left(5));
    // A non-BCD byte in the frequency gives no reading at all, mode included.
    const auto units = decimalText(hex.left(8));
    if (!units)
        return r;
    r.freq = mhzFromUnits(*units, 100000);
    const QString m = hex.mid(8, 2);
    // A mode code in neither list leaves the mode unset while keeping the frequency.
    static const QStringList phone = {"00", "01", "04", "08", "84", "88"};
    static const QStringList cw = {"02", "03", "82", "83"};
    if (phone.contains(m))
        r.mode = PH;
    else if (cw.contains(m))
        r.mode = CW;
    return r;
}

// Bytes 5..8 hold the frequency least-significant pair first; byte 9 holds the mode code.
Reading parse757(const QByteArray& reply)
{
    Reading r;
    if (reply.size() < 9)
        return r;
    const QString hex = BytesToHexPairs(reply);
    // Reversing the pairs restores decimal order, e.g. 00 25 40 01 becomes "01402500", 14.025 MHz.
    const QString joined = hex.mid(16, 2) + hex.mid(14, 2) + hex.mid(12, 2) + hex.mid(10, 2);
    if (const auto units = decimalText(joined))
        r.freq = mhzFromUnits(*units, 100000);
    if (reply.size() >= 10) {
        const QString pair = hex.mid(18, 2);
        // The mode pair is read as decimal and stops at the first non-digit, so "1A" gives 1 and
        // "A1" gives 0.
        int code = 0;
        for (QChar c : pair) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                break;
            code = code * 10 + (c.unicode() - '0');
        }
        // Codes 0..5 map through this table; larger codes leave the mode unset.
        static const char* names[] = {"PH", "PH", "CW", "CW", "AM", "FM"};
        if (code >= 0 && code <= 5)
            r.mode = QString::fromLatin1(names[code]);
    }
    return r;
}

// Each model differs only in where its frequency digits sit and in the units per MHz.
Reading parse890(const QByteArray& reply) { return parseBlock(reply, 5, 10, 100000, modeDigit2IsCW); }
Reading parse1000(const QByteArray& reply) { return parseBlock(reply, 4, 9, 100000, modeDigit2IsCW); }
Reading parse990(const QByteArray& reply) { return parseBlock(reply, 3, 8, 100000, modeDigit2IsCW); }
Reading parse920(const QByteArray& reply) { return parseBlock(reply, 3, 10, 1000000, modeDigit1IsCW); }

// Eight BCD digits in tens of hertz, most significant first, then a fixed command byte.
QByteArray setFrequencyGeneric(float mhz)
{
    const auto units = frequencyUnits(mhz, 5);
    const QString digits = units ? fixedDigits(*units, 8) : QString();
    if (digits.isEmpty())
        return {};
    // Example: 14.025 MHz gives 1402500, "01402500", so bytes 01 40 25 00 01.
    return HexPairsToBytes(digits + QStringLiteral("01"));
}

// Same digits as the generic form but least significant pair first, so 14.025 MHz gives bytes 00
// 25 40 01 0A.
QByteArray setFrequencyReversed(float mhz)
{
    const auto units = frequencyUnits(mhz, 5);
    const QString digits = units ? fixedDigits(*units, 8) : QString();
    if (digits.isEmpty())
        return {};
    return HexPairsToBytes(pairsReversed(digits) + QStringLiteral("0A"));
}

// The mode code is sent first, then four fixed bytes; unknown modes give an empty command.
QByteArray setModeGeneric(const QString& mode)
{
    static const QVector<QPair<QString, const char*>> codes = {
        {QStringLiteral("CW"), "02"},  {QStringLiteral("LSB"), "00"}, {QStringLiteral("USB"), "01"},
        {QStringLiteral("AM"), "04"},  {QStringLiteral("FM"), "08"},  {QStringLiteral("RTTY"), "0A"},
        {QStringLiteral("DIG"), "0A"}, {QStringLiteral("PKT"), "0C"},
    };
    for (const auto& c : codes)
        if (c.first == mode)
            return HexPairsToBytes(QLatin1String(c.second) + QStringLiteral("00000007"));
    return {};
}

// The mode code sits in the fourth of five bytes, after three zero bytes.
QByteArray setModeReversed(const QString& mode)
{
    static const QVector<QPair<QString, const char*>> codes = {
        {QStringLiteral("CW"), "02"},   {QStringLiteral("CW-R"), "03"}, {QStringLiteral("LSB"), "00"},
        {QStringLiteral("USB"), "01"},  {QStringLiteral("AM"), "04"},   {QStringLiteral("FM"), "06"},
        {QStringLiteral("RTTY"), "08"}, {QStringLiteral("PKT"), "0A"},
    };
    for (const auto& c : codes)
        if (c.first == mode)
            return HexPairsToBytes(QStringLiteral("000000") + QLatin1String(c.second) + QStringLiteral("0C"));
    return {};
}

}   // namespace Yaesu

namespace Icom {

namespace {

// Whole CI-V frames of command `cmd` in the reply, each as its data bytes.
QVector<QByteArray> framesOf(const QByteArray& reply, char cmd)
{
    // Scans the whole reply, so one buffer holding the query echo and the answer yields both
    // frames.
    QVector<QByteArray> frames;
    const qsizetype n = reply.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        if (reply.at(i) != char(0xFE) || reply.at(i + 1) != char(0xFE)) {
            ++i;
            continue;
        }
        // Preamble found: two addresses, the command, the data up to FD.
        const qsizetype cmdAt = i + 4;
        // Preamble at i, two more bytes, then the command at i+4; a reply ending before it stops
        // the scan.
        if (cmdAt >= n)
            break;
        // Skipping to the command position also skips a second 0xFE pair inside the addresses.
        if (reply.at(cmdAt) != cmd) {
            i = cmdAt;   // not ours: look for the next preamble after it
            continue;
        }
        // The data runs from after the command up to the first 0xFD, which therefore ends the
        // frame.
        const qsizetype end = reply.indexOf(char(0xFD), cmdAt + 1);
        if (end < 0)
            break;   // the frame is not complete
        frames.append(reply.mid(cmdAt + 1, end - cmdAt - 1));
        i = end + 1;
    }
    return frames;
}

}   // namespace

// The four-byte form is used by the model named "Icom 735"; others send five bytes.
Reading parseFreq(const QByteArray& reply, bool fourByteFrequency)
{
    const int expected = fourByteFrequency ? 4 : 5;
    Reading r;
    // Every matching frame is decoded, so the last valid one in the reply wins.
    for (const QByteArray& data : framesOf(reply, 0x03)) {
        if (data.size() != expected)
            continue;   // the echo of the query (no data) or a frame of another length
        QString digits;
        // Prepending each byte reverses them into decimal order. Example: data 00 50 02 14 00
        // builds "0014025000", 14025000 Hz, 14.025 MHz.
        for (char c : data)
            digits.prepend(BytesToHexPairs(QByteArray(1, c)));
        // The value is divided straight into MHz, without the ten-hertz rounding of mhzFromUnits.
        if (const auto hz = decimalText(digits))
            r.freq = static_cast<float>(double(*hz) / 1000000.0);
    }
    return r;
}

Reading parseMode(const QByteArray& reply)
{
    for (const QByteArray& data : framesOf(reply, 0x04)) {
        if (data.isEmpty())
            continue;
        const int code = static_cast<unsigned char>(data.at(0));
        // Only the first non-empty frame counts; codes 0x03 and 0x07 are CW and all others PH.
        return modeOnly(code == 0x03 || code == 0x07 ? CW : PH);
    }
    return {};
}

// The address pair is taken from characters 6-7 of the spaced query text, i.e. its third byte.
QByteArray setFrequency(const QString& freqQuery, float mhz, bool fourByteFrequency)
{
    // A query shorter than eight characters gives no address and so no command.
    const QString address = freqQuery.mid(6, 2);
    const auto hz = frequencyUnits(mhz, 6);
    const QString digits = hz ? fixedDigits(*hz, fourByteFrequency ? 8 : 10) : QString();
    if (address.size() != 2 || digits.isEmpty())
        return {};
    // Example: 14.025 MHz gives "0014025000", reversed by pairs to "0050021400", the same order
    // parseFreq reads back.
    return HexPairsToBytes(QStringLiteral("FEFE") + address + QStringLiteral("E005") + pairsReversed(digits) +
                           QStringLiteral("FD"));
}

// True when any frame of command 0xFA carries no data; the scan runs over the whole reply.
bool isNg(const QByteArray& reply)
{
    for (const QByteArray& data : framesOf(reply, char(0xFA)))
        if (data.isEmpty())
            return true;
    return false;
}

QByteArray setMode(const QString& freqQuery, const QString& mode)
{
    static const QVector<QPair<QString, const char*>> codes = {
        {QStringLiteral("CW"), "03"},   {QStringLiteral("CW-R"), "07"},   {QStringLiteral("LSB"), "00"},
        {QStringLiteral("USB"), "01"},  {QStringLiteral("AM"), "02"},     {QStringLiteral("FM"), "05"},
        {QStringLiteral("RTTY"), "04"}, {QStringLiteral("RTTY-R"), "08"},
    };
    // The same address rule as setFrequency; a mode without a code gives an empty command.
    const QString address = freqQuery.mid(6, 2);
    if (address.size() != 2)
        return {};
    for (const auto& c : codes)
        if (c.first == mode)
            return HexPairsToBytes(QStringLiteral("FEFE") + address + QStringLiteral("E006") + QLatin1String(c.second) +
                                   QStringLiteral("FD"));
    return {};
}

}   // namespace Icom

namespace Pegasus {

// The largest frequency a serial answer can carry: eleven digits of hertz.
constexpr double MaxStatusMHz = 99999.99999;

// The input is file contents read as a list: first a number in MHz, then an optional mode text.
Reading parseStatus(const QByteArray& fileData)
{
    Reading r;
    // Values must be read in this order; a missing or non-numeric first value gives an empty
    // reading.
    ListFormat::Reader reader(fileData);
    ListFormat::Value v;
    double f = 0;
    // A frequency no radio can have (below 0, beyond what a serial answer holds) is no reading.
    if (!reader.next(v) || !v.toNumber(f) || !(f >= 0 && f <= MaxStatusMHz))
        return r;
    // The comparison is written negated so that NaN, which fails both bounds, is rejected too.
    r.freq = static_cast<float>(f);
    // Only an exact "CW" is CW; any other non-empty text is PH, and an empty or absent value
    // leaves the mode unset.
    if (reader.next(v)) {
        const QString m = v.toText();
        if (m == CW)
            r.mode = CW;
        else if (!m.isEmpty())
            r.mode = PH;
    }
    return r;
}

// The frequency is only checked by frequencyUnits, then written as its shortest text; frequency
// and trimmed mode each end with CR LF.
QByteArray command(float mhz, const QString& mode)
{
    if (!frequencyUnits(mhz, 6))
        return {};
    // Example: 14.025 and "CW" give "14.025\r\nCW\r\n".
    return (mhzText(mhz) + QStringLiteral("\r\n") + mode.trimmed() + QStringLiteral("\r\n")).toLatin1();
}

// An explicit environment variable wins; otherwise the Wine prefix, defaulting to ~/.wine, is
// used.
QString folder()
{
    const QString own = qEnvironmentVariable("VQPLOG_PEGASUS_DIR");
    if (!own.isEmpty())
        return own;
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    return prefix + QStringLiteral("/drive_c/Pegasus");
}

}   // namespace Pegasus

// `toggle` matters only for the Icom and TenTecPanel families, where 1 decodes a frequency answer
// and any other value a mode answer.
Reading decodeReply(const QString& rigType, const QByteArray& reply, int toggle, const QString& freqQuery,
                    const QString& modeQuery)
{
    Reading r;
    // Each family gets the parser matching what its queries ask for; unknown names fall to
    // Family::None and give an empty reading.
    switch (familyOf(rigType)) {
    case Family::Kenwood:
        r.merge(Kenwood::parseFreq(reply, freqQuery));
        r.merge(Kenwood::parseMode(reply));
        break;
    case Family::KenwoodIF: r = Kenwood::parseIF(reply); break;
    case Family::Icom:
        // Only the model named "Icom 735" uses four frequency bytes.
        r = toggle == 1 ? Icom::parseFreq(reply, rigType == QLatin1String("Icom 735")) : Icom::parseMode(reply);
        break;
    case Family::Yaesu: r = Yaesu::parseStatus(reply); break;
    case Family::Yaesu757: r = Yaesu::parse757(reply); break;
    case Family::Yaesu890: r = Yaesu::parse890(reply); break;
    case Family::Yaesu920: r = Yaesu::parse920(reply); break;
    case Family::Yaesu990: r = Yaesu::parse990(reply); break;
    case Family::Yaesu1000: r = Yaesu::parse1000(reply); break;
    case Family::FTdx9000: r = FTdx9000::parse(reply, freqQuery, modeQuery); break;
    case Family::TenTecPanel: r = toggle == 1 ? TenTecPanel::parseFreq(reply) : TenTecPanel::parseMode(reply); break;
    case Family::Orion:
        r.merge(Orion::parseFreq(reply));
        r.merge(Orion::parseMode(reply));
        break;
    // Pegasus status is read from a file by Pegasus::parseStatus, so serial replies are not
    // decoded for it.
    case Family::Pegasus:
    case Family::None:
    case Family::Other: break;
    }
    return r;
}

// FTdx9000 answers share the Kenwood error format; families without a check report no error.
bool answersError(const QString& rigType, const QByteArray& bytes)
{
    switch (familyOf(rigType)) {
    case Family::Kenwood:
    case Family::KenwoodIF:
    case Family::FTdx9000: return Kenwood::isError(bytes);
    case Family::Icom: return Icom::isNg(bytes);
    default: return false;
    }
}

// Each row is an open interval, so the exact edges (7.125, 10.1) match no row and give no mode.
std::optional<QString> modeFromFrequency(float mhz)
{
    struct Row {
        float low, high;
        const char* mode;
    };
    static const Row rows[] = {
        {3.5f, 3.6f, "CW"},      {3.6f, 4.0f, "PH"},     {7.0f, 7.125f, "CW"},   {7.125f, 7.3f, "PH"},
        {10.1f, 10.15f, "CW"},   {14.0f, 14.15f, "CW"},  {14.15f, 14.35f, "PH"}, {18.068f, 18.11f, "CW"},
        {18.11f, 18.168f, "PH"}, {21.0f, 21.2f, "CW"},   {21.2f, 21.45f, "PH"},  {24.89f, 24.93f, "CW"},
        {24.93f, 24.99f, "PH"},  {28.0f, 28.3f, "CW"},   {28.3f, 29.7f, "PH"},   {50.0f, 50.1f, "CW"},
        {50.1f, 54.0f, "PH"},    {144.0f, 144.1f, "CW"}, {144.1f, 148.0f, "PH"},
    };
    std::optional<QString> mode;
    // No two rows overlap, so at most one row matches. Example: 14.1 MHz is in 14.0..14.15 and
    // gives CW.
    for (const Row& r : rows)
        if (r.low < mhz && mhz < r.high)
            mode = QString::fromLatin1(r.mode);
    return mode;
}

// ---------------------------------------------------------------------------------------------
// Commands

QString mhzText(float mhz) { return Format::single(mhz); }

// Returns the frequency as an integer count of 10^-exp10 MHz, e.g. exp10 6 gives hertz, exp10 5
// tens of hertz; no value for non-finite, zero or negative input.
std::optional<qint64> frequencyUnits(float mhz, int exp10)
{
    // NaN, infinities and non-positive values never reach the text conversion.
    if (!std::isfinite(mhz) || mhz <= 0)
        return std::nullopt;
    const QString text = mhzText(mhz);
    // The shortest text is plain digits with at most one point for every frequency a radio has.
    qint64 mantissa = 0;
    int decimals = 0, digits = 0;
    bool point = false;
    // Works on the decimal text rather than the float so that 14.025 gives exactly 14025 with
    // three decimals, not a binary approximation.
    for (QChar c : text) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // A second point or any other character, such as an exponent, rejects the text; more than
        // fifteen digits are rejected before the mantissa can overflow.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits > 15)
            return std::nullopt;
        mantissa = mantissa * 10 + (c.unicode() - '0');
        if (point)
            ++decimals;
    }
    qint64 units = mantissa;
    // Example: mantissa 14025 with 3 decimals and exp10 6 is multiplied by 10 three times, giving
    // 14025000; each step checks for overflow.
    if (decimals <= exp10) {
        for (int i = decimals; i < exp10; ++i) {
            if (units > std::numeric_limits<qint64>::max() / 10)
                return std::nullopt;
            units *= 10;
        }
    } else {
        // Extra decimals are divided away; at most fifteen digits keep div within qint64.
        qint64 div = 1;
        for (int i = exp10; i < decimals; ++i)
            div *= 10;
        const qint64 q = units / div, rem = units % div;
        // Rounds half to even. Example: "7.0000005" with exp10 6 gives q 7000000, rem 5, div 10;
        // the tie and the even q leave 7000000.
        units = q + ((2 * rem > div || (2 * rem == div && (q & 1))) ? 1 : 0);
    }
    // A positive value that rounds down to zero units is rejected, not sent as zero.
    if (units <= 0)
        return std::nullopt;
    return units;
}

// Left-pads with zeros to exactly `digits` characters; a negative value or one needing more digits
// gives an empty string, which every caller treats as "no command".
QString fixedDigits(qint64 value, int digits)
{
    const QString s = QString::number(value);
    if (value < 0 || s.size() > digits)
        return {};
    return s.rightJustified(digits, QLatin1Char('0'));
}

// Reverses the order of two-character pairs, keeping each pair intact: "01402500" gives
// "00254001". Callers pass even-length text from fixedDigits.
QString pairsReversed(const QString& digits)
{
    QString out;
    // Starting at size-2 and stepping by two covers every pair of an even-length text.
    for (int i = digits.size() - 2; i >= 0; i -= 2)
        out += digits.mid(i, 2);
    return out;
}

// An empty result means the family has no frequency command or the frequency could not be encoded.
QByteArray frequencyCommand(const QString& rigType, float mhz, const QString& freqQuery, int vfo)
{
    switch (familyOf(rigType)) {
    case Family::Kenwood:
        // The model named "Elecraft" always uses the "FA" marker; other Kenwood models take theirs
        // from the frequency query.
        return Kenwood::setFrequency(rigType == QLatin1String("Elecraft") ? QStringLiteral("FA") : freqQuery.left(2),
                                     mhz);
    // `vfo` equal to 1 selects the "FB" marker; any other value selects "FA".
    case Family::KenwoodIF: return Kenwood::setFrequency(vfo == 1 ? QStringLiteral("FB") : QStringLiteral("FA"), mhz);
    case Family::Icom: return Icom::setFrequency(freqQuery, mhz, rigType == QLatin1String("Icom 735"));
    case Family::TenTecPanel: return TenTecPanel::setFrequency(mhz);
    case Family::Orion: return Orion::setFrequency(mhz);
    case Family::Yaesu: return Yaesu::setFrequencyGeneric(mhz);
    case Family::Yaesu757:
    case Family::Yaesu890:
    case Family::Yaesu920:
    case Family::Yaesu990:
    case Family::Yaesu1000: return Yaesu::setFrequencyReversed(mhz);
    case Family::FTdx9000: return FTdx9000::setFrequency(freqQuery, mhz);
    case Family::Pegasus:
    case Family::None:
    case Family::Other: break;
    }
    return {};
}

// Families without a case, including Orion, TenTecPanel and Pegasus, get no mode command.
QByteArray modeCommand(const QString& rigType, const QString& mode, const QString& freqQuery, const QString& modeQuery)
{
    switch (familyOf(rigType)) {
    case Family::Kenwood:
    case Family::KenwoodIF: return Kenwood::setMode(mode);
    case Family::FTdx9000: return FTdx9000::setMode(modeQuery, mode);
    case Family::Yaesu: return Yaesu::setModeGeneric(mode);
    case Family::Yaesu757:
    case Family::Yaesu890:
    case Family::Yaesu920:
    case Family::Yaesu990:
    case Family::Yaesu1000: return Yaesu::setModeReversed(mode);
    case Family::Icom:
        // The model named "Icom 735" gets no mode command at all.
        if (rigType == QLatin1String("Icom 735"))
            return {};
        return Icom::setMode(freqQuery, mode);
    default: return {};
    }
}

// A per-family pause in milliseconds after a frequency command; None and Other get no pause, and
// families without their own case share the default.
int frequencyCommandPauseMs(const QString& rigType)
{
    switch (familyOf(rigType)) {
    case Family::None:
    case Family::Other: return 0;
    case Family::Icom: return 140;
    case Family::Yaesu1000: return 10;
    default: return 205;
    }
}

// An extra pause on top of frequencyCommandPauseMs, chosen by exact model name; all other models
// add none.
int frequencyCommandExtraPauseMs(const QString& rigType)
{
    if (rigType == QLatin1String("Elecraft"))
        return 1000;
    if (rigType == QLatin1String("Ten Tec Omni VI"))
        return 220;
    return 0;
}

}   // namespace Rig
