#pragma once
// The production calendar: holidays, and from them the day counts of a month
// that payroll templates ask for ("@CKDS", "@CKDR"), plus the notes of single
// days.
//
// Files, all in the calendar folder (setting "календарь", `CalPath`):
//   "holidays.txt"       one holiday a line, "dd.mm.yyyy", Windows-1251 text
//                        (digits only, in practice), CR LF; other lines are
//                        kept out of the counts and dropped on save;
//   yyyymmdd + ".txt"    the note of that day (the start opens today's in
//                        the text editor).
// The year's norms go to the calendar file that templates read for "@WRKD"
// and "@WRKH" (named by RepCalendar::FileName): twelve lines "working days
// TAB working hours" CR LF, January first.
//
// Counts of a month:
//   calendar days  = days of the month - holidays in it ("@CKDS");
//   working days   = days that are neither Saturday, Sunday nor a holiday
//                    ("@CKDR"; a holiday on a weekend is not taken off
//                    twice, which would leave a month short of a day);
//   working hours  = 8 a working day, one hour less on a working day that
//                    comes right before a holiday.

#include <filesystem>
#include <set>
#include <string>

#include "storage/common/Result.h"
#include "storage/common/Lang.h"

namespace srw {

// The two day counts of a month that templates print.
struct CalendarDayCount {
    int ckds = 0;  // days of the month less holidays
    int ckdr = 0;  // that, less Saturdays and Sundays that are no holidays
    bool operator==(const CalendarDayCount&) const = default;
};

class ProductionCalendar {
public:
    struct Day {
        int year, month, day;
        auto operator<=>(const Day&) const = default;
    };

    ProductionCalendar() = default;
    explicit ProductionCalendar(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // Reads "holidays.txt"; a missing file is an empty list.
    void Load();
    Result Save(Lang lang) const;

    bool IsHoliday(const Day& d) const { return holidays_.count(d) > 0; }
    void SetHoliday(const Day& d, bool on);
    const std::set<Day>& holidays() const { return holidays_; }

    static bool IsWeekend(const Day& d);
    int CalendarDays(int year, int month) const;
    int WorkingDays(int year, int month) const;
    int WorkingHours(int year, int month) const;
    // Both counts at once, for the template functions; zeros for a month
    // outside 1-12.
    CalendarDayCount CalendarDayCounts(int year, int month) const;

    // The twelve lines of the calendar file of a year.
    std::string YearFileText(int year) const;
    Result WriteYearFile(const std::filesystem::path& file, int year, Lang lang) const;

    std::filesystem::path NotePath(const Day& d) const;
    std::string Note(const Day& d) const;  // UTF-8, empty when none
    // An empty note removes the file.
    Result SetNote(const Day& d, const std::string& text, Lang lang) const;

    // Parses and formats the lines of the holiday file (for tests).
    static std::set<Day> ParseHolidays(const std::string& text);
    static std::string FormatHolidays(const std::set<Day>& days);

private:
    static Day Next(const Day& d);

    std::filesystem::path folder_;
    std::set<Day> holidays_;
};

} // namespace srw
