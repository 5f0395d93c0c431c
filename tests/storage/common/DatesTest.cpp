/*
 * Tests the Date value type and the text-date helpers built on it. A default Date is the zero
 * date: it is not valid and sorts before every real date. Day numbers count 1 January 1900 as day
 * 1 and are stored as five-digit text, with blanks for the zero date. The parsers clamp an
 * out-of-range day, month or early year to the nearest allowed value, and return the zero date
 * when the text has no usable digits. Two-digit years 00..79 read as 20xx and 80..99 as 19xx.
 */
#include "storage/common/Dates.h"

#include <gtest/gtest.h>

namespace srw {
namespace {

TEST(Date, CalendarRules) {
    EXPECT_FALSE(Date::IsLeapYear(1900));
    EXPECT_TRUE(Date::IsLeapYear(2000));
    EXPECT_TRUE(Date::IsLeapYear(2004));
    EXPECT_FALSE(Date::IsLeapYear(2100));
    EXPECT_EQ(Date::DaysInMonth(2001, 2), 28);
    EXPECT_EQ(Date::DaysInMonth(2000, 2), 29);
    // A month outside 1..12 gives 0 days rather than an error.
    EXPECT_EQ(Date::DaysInMonth(2000, 13), 0);

    EXPECT_TRUE(Date().isZero());
    EXPECT_FALSE(Date().isValid());
    EXPECT_FALSE(Date(2001, 2, 29).isValid());
    EXPECT_LT(Date(), Date(1900, 1, 1));
    EXPECT_LT(Date(2019, 12, 31), Date(2020, 1, 1));

    EXPECT_EQ(Date(2000, 2, 28).AddDays(1), Date(2000, 2, 29));
    EXPECT_EQ(Date(2000, 2, 28).AddDays(2), Date(2000, 3, 1));
    EXPECT_EQ(Date(2005, 1, 1).AddDays(-1), Date(2004, 12, 31));
    // Days of the week run from 1 for Monday to 7 for Sunday.
    EXPECT_EQ(Date(1900, 1, 1).DayOfWeek(), 1);   // Monday
    EXPECT_EQ(Date(2026, 12, 13).DayOfWeek(), 7); // Sunday
    // Today depends on the system clock, so only its validity is checked.
    EXPECT_TRUE(Date::Today().isValid());
}

TEST(Date, DayNumbersCountFromFirstJanuary1900) {
    EXPECT_EQ(Date(1900, 1, 1).ToDayNumber(), 1);
    // January's 31 days plus February's 28 days is 59, so 1 March is day 60.
    EXPECT_EQ(Date(1900, 3, 1).ToDayNumber(), 60);  // 1900 was not a leap year
    // The 100 years 1900..1999 hold 36500 days plus 24 leap days (1904..1996), giving 36524 days
    // before 1 January 2000, which is therefore day 36525.
    EXPECT_EQ(Date(2000, 1, 1).ToDayNumber(), 36525);
    // A step of 37 samples about 2160 days across roughly 219 years. Each sample checks that the
    // day-number conversion is its own inverse and that it agrees with AddDays.
    for (long n = 1; n < 80000; n += 37) {
        const Date d = Date::FromDayNumber(n);
        ASSERT_TRUE(d.isValid()) << n;
        ASSERT_EQ(d.ToDayNumber(), n);
        ASSERT_EQ(d.AddDays(1), Date::FromDayNumber(n + 1));
    }
    EXPECT_EQ(DateToDayNumber(Date(1900, 1, 1)), "00001");
    // The zero date is written as five spaces, and both blanks and "00000" read back as the zero
    // date.
    EXPECT_EQ(DateToDayNumber(Date()), "     ");
    EXPECT_EQ(DayNumberToDate("36525"), Date(2000, 1, 1));
    EXPECT_TRUE(DayNumberToDate("     ").isZero());
    EXPECT_TRUE(DayNumberToDate("00000").isZero());
}

TEST(Dates, CompactToDateClamps) {
    struct Case { const char* in; Date out; };
    // Each case shows one clamp: year 1899 becomes 1900 with month and day kept, month 13 becomes
    // 12 and day 40 becomes 31, day 0 becomes 1, and 31 April becomes 30. Blank, empty, gapped or
    // non-digit text gives the zero date.
    const Case cases[] = {{"20000229", Date(2000, 2, 29)}, {"20010229", Date(2001, 2, 28)},
                          {"18991231", Date(1900, 12, 31)}, {"20051340", Date(2005, 12, 31)},
                          {"20050400", Date(2005, 4, 1)},   {"20050431", Date(2005, 4, 30)},
                          {"        ", Date()},              {"", Date()},
                          {"2005  01", Date()},              {"abcdefgh", Date()}};
    for (const Case& c : cases) EXPECT_EQ(CompactToDate(c.in), c.out) << '"' << c.in << '"';
    EXPECT_EQ(DateToCompact(Date(2005, 3, 7)), "20050307");
    EXPECT_EQ(DateToCompact(Date()), "        ");
}

TEST(Dates, TextToDate) {
    // A fixed "today" supplies missing day, month or year, so the results do not depend on the
    // clock.
    const Date today(2007, 6, 15);
    struct Case { const char* in; Date out; };
    // "01.13.2005" clamps the month to 12. "  .03.2005" takes today's day 15 for its blank day.
    // "1-2-05" shows that separators and field widths may vary.
    const Case cases[] = {
        {"01.02.85", Date(1985, 2, 1)},   {"01.02.05", Date(2005, 2, 1)},   {"29.02.2000", Date(2000, 2, 29)},
        {"29.02.2001", Date(2001, 2, 28)}, {"31.04.2005", Date(2005, 4, 30)}, {"01.13.2005", Date(2005, 12, 1)},
        {"01.02.79", Date(2079, 2, 1)},   {"01.02.80", Date(1980, 2, 1)},
        {"20050301", Date(2005, 3, 1)},   // compact
        {"15", Date(2007, 6, 15)},        // missing month and year from today
        {"15.03", Date(2007, 3, 15)},
        {"  .03.2005", Date(2005, 3, 15)},
        {"1-2-05", Date(2005, 2, 1)},     // not in its columns
        {"1.2.2005", Date(2005, 2, 1)},
        {"", Date()}, {"  -  -  ", Date()}, {"xx.01.2005", Date()},
    };
    for (const Case& c : cases) EXPECT_EQ(TextToDate(c.in, today), c.out) << '"' << c.in << '"';
}

TEST(Dates, DayMonthYearTexts) {
    EXPECT_EQ(DateToCompactText("01-02-05"), "20050201");
    EXPECT_EQ(DateToCompactText("01-02-85"), "19850201");
    EXPECT_EQ(DateToCompactText("1.2.2005"), "20050201");
    EXPECT_EQ(DateToCompactText("abc"), "");
    EXPECT_EQ(CompactToDateText("20050201"), "01-02-2005");
    EXPECT_EQ(CompactToDateText("850201"), "01-02-1985");
    EXPECT_EQ(CompactToDateText("        "), "");
}

TEST(Dates, OneTwoDigitYearRuleOrdersDecades) {
    // With a pivot at 20 the year 20 read as 1920 and sorted before 2019.
    EXPECT_EQ(CompareTextDates("31-12-19", "01-01-20"), -1);
    EXPECT_EQ(CompareTextDates("01-01-25", "31-12-2019"), 1);
    EXPECT_EQ(CompareTextDates("01-01-85", "01-01-05"), -1);
    EXPECT_EQ(CompareTextDates("01-01-2020", "01-01-20"), 0);
    // Text that cannot be read sorts before any valid date.
    EXPECT_EQ(CompareTextDates("junk", "01-01-20"), -1);
    EXPECT_EQ(TextToDate("01.01.20", Date(2007, 1, 1)), Date(2020, 1, 1));
    EXPECT_EQ(DateToCompactText("01-01-20"), "20200101");
    // 79 is the last year mapped into 20xx and 80 the first mapped into 19xx.
    EXPECT_EQ(ExpandTwoDigitYear(79), 2079);
    EXPECT_EQ(ExpandTwoDigitYear(80), 1980);
    EXPECT_EQ(ExpandTwoDigitYear(0), 2000);
}

TEST(Dates, MonthNamesAndYearDigits) {
    EXPECT_EQ(MonthName(1, Lang::Ukrainian, false), "січень");
    EXPECT_EQ(MonthName(2, Lang::Ukrainian, true), "лютого");
    EXPECT_EQ(MonthName(11, Lang::Ukrainian, true), "листопада");
    EXPECT_EQ(MonthName(5, Lang::Russian, false), "май");
    EXPECT_EQ(MonthName(12, Lang::Russian, true), "декабря");
    // A month outside 1..12 gives an empty name rather than an error.
    EXPECT_EQ(MonthName(0, Lang::Russian, false), "");
    EXPECT_EQ(MonthName(13, Lang::Ukrainian, false), "");

    EXPECT_EQ(TwoDigitYear(2005), "05");
    EXPECT_EQ(TwoDigitYear(1998), "98");
    EXPECT_EQ(YearSuffix(2005), "05");
    EXPECT_EQ(YearSuffix(2010), "10");
    EXPECT_EQ(YearSuffix(1998), "98");
}

} // namespace
} // namespace srw
