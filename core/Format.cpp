/*
 * Formats numbers, dates and times, and reads the dates and times an operator types. A typed date
 * first goes through typedNumbers, which splits it into runs of digits. dateOrder then reads the
 * locale's short format to decide which run is the day, the month and the year, and lastOnOrBefore
 * picks the year when none was typed. A typed time reuses typedNumbers with ':' as separator, and
 * number text goes through ListFormat both ways.
 */
#include "core/Format.h"

#include "core/ListFormat.h"

#include <QVector>

#include <cmath>

namespace Format {

QString trimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    // Only the space character is stripped; a string of spaces alone gives an empty result, as b
    // meets e.
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

bool isNumeric(const QString& s)
{
    double d;
    return ListFormat::parseNumber(s, d);
}

double toNumber(const QString& s, double fallback)
{
    double d;
    return ListFormat::parseNumber(s, d) ? d : fallback;
}

QString number(double v) { return ListFormat::formatDouble(v); }
QString single(float v) { return ListFormat::formatSingle(v); }

double roundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero: 1.25 to one place scales to 12.5, rounds to 13 and
    // gives 1.3.
    return std::round(v * scale) / scale;
}

QString frequency(double mhz) { return QString::number(mhz, 'f', 3); }

QString logDate(const QDate& d) { return d.toString(QStringLiteral("yyyy/MM/dd")); }
QString logTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString hourMinute(const QTime& t) { return t.toString(QStringLiteral("HH:mm")); }
QString monthDay(const QDate& d) { return d.toString(QStringLiteral("MM/dd")); }
QString stamp(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyyMMddHHmm")); }

QString grouped(double v)
{
    const double r = std::round(v);
    QString digits = QString::number(std::fabs(r), 'f', 0);
    // Commas go in from the right every three digits of the magnitude: "1234567" gets one at 4,
    // then one at 1, giving "1,234,567". The sign is added afterwards, so -0.4 rounds to -0, fails
    // r < 0 and shows "0".
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return r < 0 ? QLatin1Char('-') + digits : digits;
}

QString operatingTime(double seconds)
{
    // A damaged saved value (negative, beyond any contest, not a number) is clamped, so every
    // conversion below stays within a 64-bit integer: 2^53 s is where whole seconds end in a double.
    constexpr double MaxSeconds = 9007199254740992.0;
    // The negated test also catches NaN, which fails every comparison.
    if (!(seconds > 0))
        seconds = 0;
    else if (seconds > MaxSeconds)
        seconds = MaxSeconds;
    const double t = std::floor(seconds);
    // For 3725 s: h is 1, m is floor(62.08 - 60) = 2, s is 3725 - 62 * 60 = 5, giving "01:02:05";
    // 125 hours shows as "25".
    const long long h = (long long)std::floor(t / 3600);
    const long long m = (long long)std::floor(t / 60 - double(h) * 60);
    const long long s = (long long)(t - std::floor(t / 60) * 60);
    auto part = [](long long v) {
        const QString digits = QString::number(v);
        return v < 10 ? QStringLiteral("0") + digits : digits.right(2);
    };
    return part(h) + QLatin1Char(':') + part(m) + QLatin1Char(':') + part(s);
}

namespace {
// Splits "a/b/c" into 2 or 3 whole numbers of digits only; the digit counts go to `widths`.
bool typedNumbers(const QString& s, QChar sep1, QChar sep2, QVector<int>& values, QVector<int>& widths)
{
    const QString t = s.trimmed();
    QString part;
    auto flush = [&]() {
        // An empty run (separators side by side, a separator at either end, an empty text) is
        // refused, and so is a run of more than four digits, which also keeps toInt in range.
        if (part.isEmpty() || part.size() > 4)
            return false;
        values.append(part.toInt());
        widths.append(int(part.size()));
        part.clear();
        return true;
    };
    for (QChar c : t) {
        if (c.unicode() >= '0' && c.unicode() <= '9')
            part.append(c);
        else if (c == sep1 || c == sep2 || c == QLatin1Char('.')) {
            if (!flush())
                return false;
        } else
            return false;
    }
    return flush();
}
// The most recent `month`/`day` on or before `today`; none for a day no month has (31/04, 30/02).
// 29 February goes back to the last leap year, at most eight years (1896 to 1904 had none).
std::optional<QDate> lastOnOrBefore(int month, int day, const QDate& today)
{
    // Nine years are tried, today's and the eight before; a day that no month has fails in each
    // and gives no value. On 2026/01/01, 12/31 skips 2026/12/31 as later and returns 2025/12/31.
    for (int y = today.year(); y >= today.year() - 8; --y) {
        const QDate date(y, month, day);
        if (date.isValid() && date <= today)
            return date;
    }
    return std::nullopt;
}

}   // namespace

DateOrder dateOrder(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Where each field first appears, quoted literals ('г') left out; -1 for a field not written.
    qsizetype day = -1, month = -1, year = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('d') && day < 0)
            day = i;
        else if (c == QLatin1Char('M') && month < 0)
            month = i;
        else if (c == QLatin1Char('y') && year < 0)
            year = i;
    }
    // A format that lacks a day or month figure, or names the month in words, falls back to
    // month/day/year.
    if (day < 0 || month < 0 || format.contains(QLatin1String("MMM")))
        return DateOrder::MonthDayYear;
    if (year >= 0 && year < day && year < month)
        return DateOrder::YearMonthDay;
    return day < month ? DateOrder::DayMonthYear : DateOrder::MonthDayYear;
}

std::optional<QDate> parseTypedDate(const QString& s, const QDate& today, const QLocale& locale)
{
    QVector<int> v, w;
    if (!typedNumbers(s, QLatin1Char('/'), QLatin1Char('-'), v, w) || v.size() < 2 || v.size() > 3)
        return std::nullopt;
    // Which of the typed numbers is the day, the month and the year (-1: none typed).
    int di, mi, yi = -1;
    const DateOrder order = dateOrder(locale);
    // A four-digit first number forces year/month/day in any locale: "2026-3-5" read in en_GB is 5
    // March 2026.
    if (v.size() == 3 && (w[0] == 4 || order == DateOrder::YearMonthDay))
        yi = 0, mi = 1, di = 2;
    else if (order == DateOrder::DayMonthYear)
        di = 0, mi = 1, yi = v.size() == 3 ? 2 : -1;
    else
        mi = 0, di = 1, yi = v.size() == 3 ? 2 : -1;
    if (yi < 0)
        return lastOnOrBefore(v[mi], v[di], today);
    int y = v[yi];
    // A one- or two-digit year below 30 is 20xx, else 19xx: "29" is 2029, "30" is 1930, "5" is
    // 2005; a three-digit year is refused.
    if (w[yi] <= 2)
        y += y < 30 ? 2000 : 1900;
    else if (w[yi] != 4)
        return std::nullopt;
    const QDate date(y, v[mi], v[di]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString typedDateForm(const QLocale& locale)
{
    switch (dateOrder(locale)) {
    case DateOrder::DayMonthYear: return QStringLiteral("dd/mm/yyyy");
    case DateOrder::YearMonthDay: return QStringLiteral("yyyy/mm/dd");
    case DateOrder::MonthDayYear: break;
    }
    return QStringLiteral("mm/dd/yyyy");
}

QString typedDate(const QDate& d, const QLocale& locale)
{
    // Qt reads "mm" as minutes, so the month is written "MM"; "dd" and "yyyy" already mean day and
    // year.
    return d.toString(typedDateForm(locale).replace(QLatin1String("mm"), QLatin1String("MM")));
}

ContactMoment contactMoment(const QDate& date, const QTime& time, const QDateTime& utcNow)
{
    const QDate today = utcNow.date();
    if (date > today)
        return ContactMoment::DateAfterToday;
    // A time is judged only on today's date, and a null time never is.
    if (date == today && time.isValid() && time > utcNow.time())
        return ContactMoment::TimeAfterNow;
    return ContactMoment::Possible;
}

std::optional<QDate> parseLogDate(const QString& s)
{
    const QString t = s.trimmed();
    if (t.size() != 10 || t[4] != QLatin1Char('/') || t[7] != QLatin1Char('/'))
        return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return std::nullopt;
    const QDate date(t.left(4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTypedTime(const QString& s)
{
    QVector<int> v, w;
    if (!typedNumbers(s, QLatin1Char(':'), QLatin1Char(':'), v, w) || v.size() < 2 || v.size() > 3 ||
        s.contains(QLatin1Char('.')))
        return std::nullopt;
    // The hour takes one or two digits, minutes and seconds exactly two: "9:05" passes and "9:5"
    // does not; QTime then refuses hours past 23.
    if (w[0] > 2 || w[1] != 2 || (v.size() == 3 && w[2] != 2))
        return std::nullopt;
    const QTime t(v[0], v[1], v.size() == 3 ? v[2] : 0);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

}   // namespace Format
