#pragma once
// A calendar date of the proleptic Gregorian calendar, or the zero date
// (no date: year, month and day all 0), which sorts before every real date.

#include <compare>

namespace srw {

class Date {
public:
    // The zero date.
    constexpr Date() = default;
    // Stored as given; check isValid() for dates built from outside data.
    constexpr Date(int year, int month, int day) : year_(year), month_(month), day_(day) {}

    constexpr int year() const { return year_; }
    constexpr int month() const { return month_; }
    constexpr int day() const { return day_; }

    constexpr bool isZero() const { return year_ == 0 && month_ == 0 && day_ == 0; }
    // A real date of years 1-9999.
    bool isValid() const;

    friend constexpr auto operator<=>(const Date&, const Date&) = default;

    static bool IsLeapYear(int year);
    // 0 for a month outside 1-12.
    static int DaysInMonth(int year, int month);

    // Days counted from 1 January 1900 = 1 (31 December 1899 is 0, and so on
    // backwards). ToDayNumber of the zero date (or of an invalid date) is 0.
    static Date FromDayNumber(long day);
    long ToDayNumber() const;

    // n days later (earlier when negative); the zero date stays zero.
    Date AddDays(long n) const;

    // 1 Monday ... 7 Sunday; 0 for the zero date.
    int DayOfWeek() const;

    // The local date of the system clock.
    static Date Today();

private:
    int year_ = 0;
    int month_ = 0;
    int day_ = 0;
};

} // namespace srw
