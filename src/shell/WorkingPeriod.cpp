/*
 * Keeps a year, month and day that stay valid together: every way in, whether the constructor or a
 * setter, keeps the day within the current month's length.
 */
#include "shell/WorkingPeriod.h"

#include <algorithm>
#include <ctime>

namespace srw {

WorkingPeriod WorkingPeriod::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form, and it fills `local` in place.
    localtime_r(&now, &local);
    return WorkingPeriod(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

WorkingPeriod::WorkingPeriod(int year, int month, int day)
    : year_(std::clamp(year, kMinYear, kMaxYear)), month_(std::clamp(month, 1, 12)), day_(std::max(day, 1)) {
    ClampDay();
}

int WorkingPeriod::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Gregorian rule: 2024 and 2000 give 29, 1900 and 2100 give 28.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

bool WorkingPeriod::setYear(int year) {
    if (!ValidYear(year)) return false;
    year_ = year;
    ClampDay();
    return true;
}

bool WorkingPeriod::setMonth(int month) {
    if (!ValidMonth(month)) return false;
    month_ = month;
    ClampDay();
    return true;
}

bool WorkingPeriod::setDay(int day) {
    // Checked against the current month, so 30 is refused in February and nothing is clamped.
    if (day < 1 || day > DaysInMonth(year_, month_)) return false;
    day_ = day;
    return true;
}

// Called after the year or month changes: 31 March with setMonth(4) leaves 30 April, and 29
// February 2024 with setYear(2023) leaves 28 February.
void WorkingPeriod::ClampDay() { day_ = std::min(day_, DaysInMonth(year_, month_)); }

} // namespace srw
