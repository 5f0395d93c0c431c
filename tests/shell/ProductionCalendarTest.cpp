#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "shell/ProductionCalendar.h"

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
