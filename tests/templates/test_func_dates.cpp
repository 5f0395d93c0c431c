// Dates of the template functions and the calendar file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "storage/common/Dates.h"
#include "templates/RepCalendar.h"
#include "templates/RepDates.h"

namespace srw {
namespace {

// Checks the date helpers of template functions: reading dates from text, adding months and days,
// counting months, month lengths and packed month arguments, date and time patterns, and per-month
// working days and hours read from a calendar file. Show renders an empty optional as "none" so
// that failed reads compare as text.
std::string Show(const std::optional<Date>& d) { return d ? DashDate(*d) : "none"; }

TEST(FuncDates, DateReader) {
    // Two-digit years up to 79 are read as 20xx and from 80 as 19xx; eight digits are read as
    // yyyymmdd, and impossible days or months, as well as a three-digit year, give no date.
    const std::pair<const char*, const char*> cases[] = {
        {"31-01-2004", "31-01-2004"}, {"31.01.2004", "31-01-2004"}, {"05.03.79", "05-03-2079"},
        {"05.03.80", "05-03-1980"},   {"20040229", "29-02-2004"},   {" 1-2-2003 ", "01-02-2003"},
        {"29-02-2003", "none"},       {"32-01-2004", "none"},       {"abc", "none"},
        {"", "none"},                 {"01-13-2004", "none"},       {"20031301", "none"},
        {"1-2-203", "none"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Show(ReadRepDate(text)), expected);
    }
}

TEST(FuncDates, AddMonthsKeepsTheDayOrTakesTheMonthsLast) {
    struct Case {
        Date from;
        int months;
        Date expected;
    };
    // The day is kept when the target month has it and otherwise becomes that month's last day:
    // 31-05-2003 minus 25 months is April 2001, which ends on the 30th.
    const Case cases[] = {
        {{2004, 1, 31}, 1, {2004, 2, 29}},  {{2003, 1, 31}, 1, {2003, 2, 28}},
        {{2004, 3, 31}, -1, {2004, 2, 29}}, {{2004, 2, 29}, 12, {2005, 2, 28}},
        {{2004, 2, 29}, 48, {2008, 2, 29}}, {{2003, 12, 15}, 1, {2004, 1, 15}},
        {{2003, 1, 15}, -1, {2002, 12, 15}}, {{2003, 5, 31}, -25, {2001, 4, 30}},
        {{2003, 8, 31}, 0, {2003, 8, 31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DashDate(c.from) + " + " + std::to_string(c.months));
        EXPECT_EQ(DateAddMonths(c.from, c.months), c.expected);
    }
    EXPECT_EQ(DateAddDays(Date(2004, 2, 28), 1.5), Date(2004, 3, 1));   // 1.5 rounds to 2
    EXPECT_EQ(DateAddDays(Date(2004, 3, 1), -1), Date(2004, 2, 29));
    // RoundCount takes halves away from zero and caps a huge count at 120000.
    EXPECT_EQ(RoundCount(-1.5), -2);
    EXPECT_EQ(RoundCount(1e300), 120000);
}

TEST(FuncDates, MonthsFromCountsWholeMonthsBeforeTheInterpretersMonth) {
    struct Case {
        Date from;
        int year, month, expected;
    };
    // A start on the 1st counts its own month and a later day starts from the next one; counting
    // ends with the month before the interpreter's, so a start after it is negative.
    const Case cases[] = {
        {{2003, 1, 15}, 2003, 5, 3},   // February to April
        {{2003, 1, 1}, 2003, 5, 4},    // January to April
        {{2002, 12, 1}, 2003, 1, 1},   // up to December of the year before
        {{2002, 12, 2}, 2003, 1, 0},
        {{2001, 3, 1}, 2003, 3, 24},
        {{2003, 6, 1}, 2003, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DashDate(c.from));
        EXPECT_EQ(MonthsFrom(c.from, c.year, c.month), c.expected);
    }
    EXPECT_EQ(Show(ReadDaysFromDate("20030115")), "15-01-2003");
    EXPECT_EQ(Show(ReadDaysFromDate("15-01-2003")), "15-01-2003");
    EXPECT_EQ(Show(ReadDaysFromDate("15.01.2003")), "none");   // no "-": yyyymmdd only
}

TEST(FuncDates, CalendarDaysOfAMonthArgument) {
    EXPECT_EQ(CalendarMonthDays(2004, 2), 29);
    EXPECT_EQ(CalendarMonthDays(2003, 2), 28);
    EXPECT_EQ(CalendarMonthDays(2100, 2), 29);   // divisible by 4, as the forms count
    EXPECT_EQ(CalendarMonthDays(2003, 4), 30);
    EXPECT_EQ(CalendarMonthDays(2003, 13), 0);
    const YearMonth direct = MonthArgument(2, 2004);
    EXPECT_EQ(direct.year, 2004);
    EXPECT_EQ(direct.month, 2);
    // A small argument such as 2 is a month of the given year; a packed one is year * 12 + month,
    // and 24036 = 2003 * 12 + 0 becomes December 2002.
    const YearMonth packed = MonthArgument(24038, 2004);   // 2003 * 12 + 2
    EXPECT_EQ(packed.year, 2003);
    EXPECT_EQ(packed.month, 2);
    EXPECT_EQ(CalendarMonthDays(packed.year, packed.month), 28);
    const YearMonth december = MonthArgument(24036, 2004);
    EXPECT_EQ(december.year, 2002);
    EXPECT_EQ(december.month, 12);
}

TEST(FuncDates, ShortDateAndTimePatterns) {
    const Date d(2004, 2, 9);
    EXPECT_EQ(FormatRepDate(d, "dd.MM.yyyy"), "09.02.2004");
    EXPECT_EQ(FormatRepDate(d, "d/M/yy"), "9/2/04");
    EXPECT_EQ(FormatRepDate(d, "yyyy-MM-dd"), "2004-02-09");
    EXPECT_EQ(FormatRepTime(7, 5, 3, "hh:mm:ss"), "07:05:03");
    EXPECT_EQ(FormatRepTime(7, 5, 3, "h:mm"), "7:05");
}

TEST(FuncCalendarFile, WorkingDaysAndHoursPerMonth) {
    // Line n holds the days and hours of month n separated by a tab; a missing or unreadable field
    // is 0, so the empty fifth line leaves May at zero and the sixth gives June hours only, while
    // months outside 1 to 12 read 0.
    const RepCalendar cal = RepCalendar::Parse("21\t168\r\n19\t151\r\nxx\t7\r\n22\r\n\r\n\t160\n");
    EXPECT_EQ(cal.WorkingDays(1), 21);
    EXPECT_EQ(cal.WorkingHours(1), 168);
    EXPECT_EQ(cal.WorkingHours(2), 151);
    EXPECT_EQ(cal.WorkingDays(3), 0);     // unreadable stays 0
    EXPECT_EQ(cal.WorkingHours(3), 7);
    EXPECT_EQ(cal.WorkingDays(4), 22);
    EXPECT_EQ(cal.WorkingHours(4), 0);
    EXPECT_EQ(cal.WorkingHours(6), 160);
    EXPECT_EQ(cal.WorkingDays(12), 0);
    EXPECT_EQ(cal.WorkingDays(0), 0);
    EXPECT_EQ(cal.WorkingDays(13), 0);

    const auto dir = std::filesystem::temp_directory_path() / ("srw_cal_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string current = dir.string() + "/";
    // With no calendar folder the file is CALEND plus the two-digit year in the current folder; a
    // given folder has its backslash turned into a slash, and the name is just the two-digit year.
    const std::string name = RepCalendar::FileName("", current, 2003);
    EXPECT_EQ(name, current + "CALEND03.TXT");
    std::ofstream(name, std::ios::binary) << "20\t160\r\n";
    EXPECT_EQ(RepCalendar::Load(name).WorkingDays(1), 20);
    // A missing file loads as an empty calendar.
    EXPECT_EQ(RepCalendar::Load(current + "missing.TXT").WorkingDays(1), 0);
    EXPECT_EQ(RepCalendar::FileName("CAL\\", current, 2010), current + "CAL/10.TXT");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace srw
