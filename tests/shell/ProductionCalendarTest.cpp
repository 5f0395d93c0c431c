#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "shell/ProductionCalendar.h"
#include "templates/RepCalendar.h"

namespace fs = std::filesystem;

namespace srw {
namespace {

TEST(ProductionCalendar, MonthCountsDoNotTakeAWeekendHolidayOffTwice) {
    ProductionCalendar cal;
    // May 2021: 31 days, 10 weekend days. 1 May is a Saturday, 3 and 10 May are Mondays.
    EXPECT_TRUE(ProductionCalendar::IsWeekend({2021, 5, 1}));
    EXPECT_FALSE(ProductionCalendar::IsWeekend({2021, 5, 3}));
    EXPECT_EQ(cal.WorkingDays(2021, 5), 21);
    cal.SetHoliday({2021, 5, 1}, true);   // on a Saturday
    cal.SetHoliday({2021, 5, 3}, true);   // a Monday
    cal.SetHoliday({2021, 5, 10}, true);  // a Monday
    EXPECT_EQ(cal.CalendarDays(2021, 5), 28);
    EXPECT_EQ(cal.WorkingDays(2021, 5), 19);  // not 18: 1 May was no working day anyway
    // Both Monday holidays follow a Sunday: no working day is shortened.
    EXPECT_EQ(cal.WorkingHours(2021, 5), 19 * 8);
    cal.SetHoliday({2021, 5, 4}, true);  // Tuesday: Monday 3 is a holiday itself
    cal.SetHoliday({2021, 5, 6}, true);  // Thursday: Wednesday 5 is shortened
    EXPECT_EQ(cal.WorkingHours(2021, 5), 17 * 8 - 1);
    // February of a leap year.
    EXPECT_EQ(cal.CalendarDays(2024, 2), 29);
}

TEST(ProductionCalendar, DayCountsForTemplates) {
    ProductionCalendar cal;
    cal.SetHoliday({2024, 1, 1}, true);   // Monday
    cal.SetHoliday({2024, 1, 7}, true);   // Sunday: one day off, not two
    cal.SetHoliday({2023, 12, 31}, true); // another month does not count
    struct Case {
        int year, month;
        CalendarDayCount want;
    } cases[] = {
        {2024, 1, {29, 22}},  // 31 days, 8 weekend days, Sunday 7th already among them
        {2024, 2, {29, 21}},  // leap year, no holidays
        {1900, 2, {28, 20}},  // not a leap year although divisible by 4
        {2100, 1, {0, 0}},    // beyond the years the program keeps
        {2024, 6, {30, 20}},
        {2024, 0, {0, 0}},
        {2024, 13, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cal.CalendarDayCounts(c.year, c.month), c.want) << c.year << "-" << c.month;
}

TEST(ProductionCalendar, YearFileHoldsWorkingDaysAndHoursPerMonth) {
    ProductionCalendar cal;
    cal.SetHoliday({2024, 1, 1}, true);
    cal.SetHoliday({2024, 3, 8}, true);  // Friday: Thursday the 7th is one hour short
    const std::string text = cal.YearFileText(2024);
    EXPECT_EQ(text.substr(0, text.find("\r\n", text.find("\r\n", text.find("\r\n") + 2) + 2) + 2),
              "22\t176\r\n21\t168\r\n20\t159\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    // What the template interpreter reads back for "@WRKD" and "@WRKH".
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("srw_calyear_" + std::to_string(rd()));
    fs::create_directories(dir);
    const std::string file = RepCalendar::FileName("", (dir / "").string(), 2024);
    ASSERT_TRUE(cal.WriteYearFile(file, 2024, Lang::Ukrainian));
    const RepCalendar read = RepCalendar::Load(file);
    EXPECT_EQ(read.WorkingDays(3), 20);
    EXPECT_EQ(read.WorkingHours(3), 159);
    EXPECT_EQ(read.WorkingDays(12), cal.WorkingDays(2024, 12));
    fs::remove_all(dir);
}

TEST(ProductionCalendar, HolidayFileAndNotesRoundTrip) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("srw_cal_" + std::to_string(rd()));
    fs::create_directories(dir);
    {
        ProductionCalendar cal(dir);
        cal.SetHoliday({2024, 1, 1}, true);
        cal.SetHoliday({2024, 1, 7}, true);
        ASSERT_TRUE(cal.Save(Lang::Ukrainian));
        ProductionCalendar again(dir);
        again.Load();
        EXPECT_EQ(again.holidays(), cal.holidays());

        ASSERT_TRUE(cal.SetNote({2024, 3, 8}, "привітати колег\n", Lang::Ukrainian));
        EXPECT_TRUE(fs::exists(dir / "20240308.txt"));
        EXPECT_EQ(cal.Note({2024, 3, 8}), "привітати колег\n");
        ASSERT_TRUE(cal.SetNote({2024, 3, 8}, "", Lang::Ukrainian));
        EXPECT_FALSE(fs::exists(dir / "20240308.txt"));
    }
    fs::remove_all(dir);
    EXPECT_EQ(ProductionCalendar::ParseHolidays("01.01.2024\r\nrubbish\r\n31.02.2024\r\n 8.3.2024\r\n").size(), 2u);
}

} // namespace
} // namespace srw
