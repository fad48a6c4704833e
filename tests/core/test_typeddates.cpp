// Dates and times typed by the operator (post-contest entry, edit dialogs).
#include <gtest/gtest.h>

#include "core/Format.h"
#include "tests/support/DefaultLocale.h"

TEST(TypedDates, AcceptedFormsAndTheirDates)
{
    const QDate today(2024, 5, 4);
    struct Case {
        const char* text;
        QDate date;   // invalid: refused
    } cases[] = {
        {"12/25/2020", QDate(2020, 12, 25)},
        {"2024/5/4", QDate(2024, 5, 4)},
        {"2024-05-04", QDate(2024, 5, 4)},
        {"1/2/99", QDate(1999, 1, 2)},
        {"1/2/05", QDate(2005, 1, 2)},
        {"12/25", QDate(2023, 12, 25)},   // not yet this year: last year's
        {"13/01/2020", QDate()},
        {"2020/02/30", QDate()},
        {"1/2/123", QDate()},
        {"12:25", QDate()},
        {"", QDate()},
    };
    for (const auto& c : cases) {
        const auto d = Format::parseTypedDate(QString::fromLatin1(c.text), today);
        EXPECT_EQ(d.has_value(), c.date.isValid()) << c.text;
        if (d && c.date.isValid()) {
            EXPECT_EQ(*d, c.date) << c.text;
        }
    }
}

// A date is read in the order the locale writes dates; one that starts with a four-digit year is
// year/month/day everywhere.
TEST(TypedDates, ReadInTheOrderTheLocaleWritesDates)
{
    const QDate today(2024, 5, 4);
    const char* locales[] = {"en_US", "en_GB", "de_DE", "ja_JP", "C"};
    struct Case {
        const char* text;
        QDate date[5];   // in each locale above; invalid: refused
    } cases[] = {
        {"05/12/2026", {{2026, 5, 12}, {2026, 12, 5}, {2026, 12, 5}, {}, {2026, 5, 12}}},
        {"13/12/2026", {{}, {2026, 12, 13}, {2026, 12, 13}, {}, {}}},
        {"12/13/2026", {{2026, 12, 13}, {}, {}, {}, {2026, 12, 13}}},
        {"5.12.26", {{2026, 5, 12}, {2026, 12, 5}, {2026, 12, 5}, {2005, 12, 26}, {2026, 5, 12}}},
        {"26/5/12", {{}, {2012, 5, 26}, {2012, 5, 26}, {2026, 5, 12}, {}}},
        {"5/12", {{2023, 5, 12}, {2023, 12, 5}, {2023, 12, 5}, {2023, 5, 12}, {2023, 5, 12}}},
        {"4/5", {{2024, 4, 5}, {2024, 5, 4}, {2024, 5, 4}, {2024, 4, 5}, {2024, 4, 5}}},
        {"2026/05/12", {{2026, 5, 12}, {2026, 5, 12}, {2026, 5, 12}, {2026, 5, 12}, {2026, 5, 12}}},
        {"2026-5-2", {{2026, 5, 2}, {2026, 5, 2}, {2026, 5, 2}, {2026, 5, 2}, {2026, 5, 2}}},
        {"31/04/2026", {{}, {}, {}, {}, {}}},
        {"29/02/2028", {{}, {2028, 2, 29}, {2028, 2, 29}, {}, {}}},
        {"29/02/2026", {{}, {}, {}, {}, {}}},
        {"05/12/226", {{}, {}, {}, {}, {}}},
    };
    for (const auto& c : cases) {
        for (int l = 0; l < 5; ++l) {
            SCOPED_TRACE(testing::Message() << c.text << " in " << locales[l]);
            const auto d = Format::parseTypedDate(QString::fromLatin1(c.text), today, QLocale(locales[l]));
            EXPECT_EQ(d.value_or(QDate()), c.date[l]);
        }
    }
}

// A day and month typed without a year are the most recent such day on or before today: across the
// year end, and for 29 February back to the last leap year (2100 is none).
TEST(TypedDates, ADayAndMonthAloneAreTheLastSuchDayUpToToday)
{
    struct Case {
        QDate today;
        const char* text;   // month first (the tests' locale)
        QDate date;         // invalid: refused
    } cases[] = {
        {{2027, 1, 1}, "12/31", {2026, 12, 31}},
        {{2027, 1, 1}, "1/1", {2027, 1, 1}},
        {{2027, 1, 1}, "1/2", {2026, 1, 2}},
        {{2027, 1, 1}, "2/29", {2024, 2, 29}},
        {{2028, 5, 15}, "2/29", {2028, 2, 29}},
        {{2028, 5, 15}, "5/15", {2028, 5, 15}},
        {{2028, 5, 15}, "5/16", {2027, 5, 16}},
        {{2028, 2, 28}, "2/29", {2024, 2, 29}},
        {{2028, 2, 29}, "2/29", {2028, 2, 29}},
        {{2104, 1, 1}, "2/29", {2096, 2, 29}},
        {{2027, 1, 1}, "4/31", {}},
        {{2027, 1, 1}, "2/30", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " on " << c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Format::parseTypedDate(QString::fromLatin1(c.text), c.today).value_or(QDate()), c.date);
    }
}

// A refused date names the form the operator types it in: the locale's order, with the "/" the
// date boxes take (de_DE writes "dd.MM.yy", its boxes take no point).
// The form a refusal names, and a date shown in it, which reads back as that day on the same PC.
TEST(TypedDates, TheFormNamedFollowsTheLocalesOrder)
{
    struct Row {
        const char* locale;
        const char* form;
        const char* shown;   // 5 December 2026
    };
    const Row rows[] = {
        {"en_US", "mm/dd/yyyy", "12/05/2026"}, {"en_GB", "dd/mm/yyyy", "05/12/2026"},
        {"de_DE", "dd/mm/yyyy", "05/12/2026"}, {"ja_JP", "yyyy/mm/dd", "2026/12/05"},
        {"C", "mm/dd/yyyy", "12/05/2026"},
    };
    const QDate day(2026, 12, 5);
    for (const Row& r : rows) {
        const QLocale pc(QString::fromLatin1(r.locale));
        EXPECT_EQ(Format::typedDateForm(pc), QString::fromLatin1(r.form)) << r.locale;
        EXPECT_EQ(Format::typedDate(day, pc), QString::fromLatin1(r.shown)) << r.locale;
        EXPECT_EQ(Format::parseTypedDate(Format::typedDate(day, pc), QDate(2027, 1, 1), pc).value_or(QDate()), day)
            << r.locale;
    }
}

TEST(TypedDates, TheOrderComesFromTheLocalesShortDateFormat)
{
    using Format::DateOrder;
    const std::pair<const char*, DateOrder> cases[] = {
        {"en_US", DateOrder::MonthDayYear}, {"en_GB", DateOrder::DayMonthYear}, {"de_DE", DateOrder::DayMonthYear},
        {"fr_FR", DateOrder::DayMonthYear}, {"en_AU", DateOrder::DayMonthYear}, {"ja_JP", DateOrder::YearMonthDay},
        {"sv_SE", DateOrder::YearMonthDay}, {"ko_KR", DateOrder::YearMonthDay}, {"bg_BG", DateOrder::DayMonthYear},
        {"ar_SA", DateOrder::DayMonthYear}, {"C", DateOrder::MonthDayYear},
    };
    for (const auto& [name, order] : cases)
        EXPECT_EQ(Format::dateOrder(QLocale(QString::fromLatin1(name))), order) << name;
}

// Without a locale named, the process's default is followed: the PC's LC_TIME in the program,
// what QLocale::setDefault chose in a test.
TEST(TypedDates, TheDefaultLocaleDecides)
{
    const QDate today(2024, 5, 4);
    for (const auto& [name, date] : {std::pair{"en_GB", QDate(2026, 12, 5)}, std::pair{"de_DE", QDate(2026, 12, 5)},
                                     std::pair{"en_US", QDate(2026, 5, 12)}}) {
        DefaultLocale pc(QString::fromLatin1(name));
        EXPECT_EQ(Format::parseTypedDate(QStringLiteral("05/12/2026"), today).value_or(QDate()), date) << name;
    }
}

TEST(TypedDates, TimesOnTheTwentyFourHourClock)
{
    struct Case {
        const char* text;
        QTime time;
    } cases[] = {
        {"9:30", QTime(9, 30)},
        {"18:45", QTime(18, 45)},
        {"09:30:15", QTime(9, 30, 15)},
        {"24:00", QTime()},
        {"9:5", QTime()},
        {"930", QTime()},
        {"9.30", QTime()},
        {"", QTime()},
    };
    for (const auto& c : cases) {
        const auto t = Format::parseTypedTime(QString::fromLatin1(c.text));
        EXPECT_EQ(t.has_value(), c.time.isValid()) << c.text;
        if (t && c.time.isValid()) {
            EXPECT_EQ(*t, c.time) << c.text;
        }
    }
}
