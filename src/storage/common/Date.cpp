/*
 * Implements a calendar date type over a day count. Two private routines convert between proleptic
 * Gregorian dates and days since 1 January 1970. The public day numbers add a fixed offset so that
 * 1 January 1900 is day 1. Methods that compute a result check validity first (years 1-9999, a
 * real day of the month) and return 0, or the date unchanged, when the date is invalid.
 */
#include "storage/common/Date.h"

#include <ctime>

namespace srw {
namespace {

// Days since 1 January 1970 of a proleptic Gregorian date (H. Hinnant's
// days_from_civil), valid far beyond the years the program meets.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    // The count treats March as the first month, so January and February belong to the previous
    // year and the leap day falls at the end of the year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of DaysFromCivil: day 0 gives 1970-01-01.
Date CivilFromDays(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return Date(static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d));
}

// Day number 1 is 1 January 1900.
constexpr long kDayNumberOffset = 25568;  // -DaysFromCivil(1900, 1, 1) + 1

} // namespace

// 1900 is not a leap year (divisible by 100 but not by 400); 2000 is (divisible by 400).
bool Date::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int Date::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An invalid month gives 0 days.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Date::isValid() const {
    return year_ >= 1 && year_ <= 9999 && month_ >= 1 && month_ <= 12 && day_ >= 1 &&
           day_ <= DaysInMonth(year_, month_);
}

// Day 1 gives 1900-01-01, because 1 − 25568 = −25567, which is that date's count since 1970.
Date Date::FromDayNumber(long day) { return CivilFromDays(day - kDayNumberOffset); }

long Date::ToDayNumber() const {
    // An invalid date gives 0.
    if (!isValid()) return 0;
    return DaysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_)) + kDayNumberOffset;
}

// An invalid date comes back unchanged. A valid result can still fall outside years 1-9999.
Date Date::AddDays(long n) const {
    if (!isValid()) return *this;
    return CivilFromDays(DaysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_)) + n);
}

// Monday is 1 and Sunday is 7: day 0 (a Thursday) gives (0 + 7 + 3) % 7 + 1 = 4, and day −1 gives
// 3. The + 7 keeps a negative remainder from going below zero.
int Date::DayOfWeek() const {
    if (!isValid()) return 0;
    const long days = DaysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_));
    // 1 January 1970 was a Thursday (4).
    return static_cast<int>(((days % 7) + 7 + 3) % 7) + 1;
}

Date Date::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form, and it uses the process's local time zone.
    localtime_r(&now, &local);
    return Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

} // namespace srw
