#pragma once
// Text forms of numbers, dates and times used across the program. Later modules add their own
// patterns here so every format lives in one place.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace Format {

// A text that reads as a number (blanks around it allowed, ".5" and exponents accepted).
bool isNumeric(const QString& s);
// The number a numeric text holds; `fallback` for any other text.
double toNumber(const QString& s, double fallback = 0);

// Blanks (spaces only, not tabs or line ends) trimmed from both ends.
QString trimBlanks(const QString& s);

// Shortest plain forms with a point: 5, 5.5, -3.5, 0.33.
QString number(double v);
QString single(float v);
// Rounds half away from zero to `decimals` places.
double roundTo(double v, int decimals);
// A frequency in MHz with three decimals and no grouping ("14.025", "7.000").
QString frequency(double mhz);

// Contact date and time texts as the log stores them, and the short forms the lists show.
QString logDate(const QDate& d);      // yyyy/mm/dd
QString logTime(const QTime& t);      // hh:mm:ss
QString hourMinute(const QTime& t);   // hh:nn
QString monthDay(const QDate& d);     // mm/dd
QString stamp(const QDateTime& dt);   // yyyymmddhhnn (backup names)

// A whole number with its thousands grouped by commas and at least one digit: "0", "1,234",
// "12,345,678" (the score labels' "###,##0" form). Fractions are rounded half away from zero.
QString grouped(double v);

// An operating time of `seconds` as hh:mm:ss ("01:02:05"); hours of 100 or more keep their last
// two digits.
QString operatingTime(double seconds);

// The order in which a locale writes the figures of a date, read from its short date format
// (en_US "M/d/yy", en_GB "dd/MM/yyyy", ja_JP "yyyy/MM/dd"). The C locale's short format names the
// month ("d MMM yyyy") and so gives no order of figures: month/day/year then, as C's own %x writes.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };
DateOrder dateOrder(const QLocale& locale);

// Dates and times the operator types (post-contest entry, edit dialogs). A date that starts with a
// four-digit year is year/month/day whatever the locale; any other is read in the order `locale`
// writes dates (by default the process's locale, which is the PC's LC_TIME unless
// QLocale::setDefault chose another): day/month/year, month/day/year or year/month/day, a two-digit
// year being 1930 to 2029, or day and month alone in the locale's order of the two. A day and month
// without a year are the most recent such day on or before `today` (the program's UTC date): on
// 1 January, 31/12 is the day before, and 29/02 the last 29 February there was. "/", "-" and "."
// separate. A time is h:mm or h:mm:ss on the 24-hour clock. No value for anything else, a day or
// month out of range included (13/12/2026 is no date where the month comes first).
std::optional<QDate> parseTypedDate(const QString& s, const QDate& today, const QLocale& locale = QLocale());
std::optional<QTime> parseTypedTime(const QString& s);

// The form a date is typed in where `locale` writes dates, with the "/" the date boxes take:
// "mm/dd/yyyy", "dd/mm/yyyy" or "yyyy/mm/dd" (de_DE's "dd.MM.yy" is "dd/mm/yyyy"). A refused date
// names it, so the operator learns the order the program reads.
QString typedDateForm(const QLocale& locale = QLocale());

// `d` written in that form ("13/12/2026" where the PC writes day/month/year), as a refusal shows a
// date to the operator who typed it.
QString typedDate(const QDate& d, const QLocale& locale = QLocale());

// Whether a contact typed in (post-contest entry, an edit) on `date` at `time` could have been
// made by `utcNow`, the program's UTC (the PC clock plus the UTC offset, as logging takes it): a
// date after today's, or a time after now on today's date, lies in the future. A null `time`
// judges the date alone.
enum class ContactMoment { Possible, DateAfterToday, TimeAfterNow };
ContactMoment contactMoment(const QDate& date, const QTime& time, const QDateTime& utcNow);

// A stored contact date: exactly "yyyy/mm/dd" (blanks around it allowed) naming a real calendar
// day; no value for anything else. Exports read dates only this way, whatever the locale.
std::optional<QDate> parseLogDate(const QString& s);

}   // namespace Format
