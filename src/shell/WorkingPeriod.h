#pragma once
// The session-wide working period: the year of the chart, journals and rests
// in use, the month of the journals and reports (1-12) and the day that
// templates see. It changes only through the main window's selectors, the
// command line and the year end; everything else reads it.
//
// Years are limited to 1900-2099 because file names carry the year in two
// digits (year - 2000 from 2000 on, year - 1900 before): a year outside that
// range would name another year's files.

#include <string>

namespace srw {

class WorkingPeriod {
public:
    static constexpr int kMinYear = 1900;
    static constexpr int kMaxYear = 2099;

    // Today's date of the local clock.
    static WorkingPeriod Today();

    WorkingPeriod() = default;
    // Values out of range are clamped; use the setters to be told.
    WorkingPeriod(int year, int month, int day);

    int year() const { return year_; }
    int month() const { return month_; }
    int day() const { return day_; }

    static bool ValidYear(int year) { return year >= kMinYear && year <= kMaxYear; }
    static bool ValidMonth(int month) { return month >= 1 && month <= 12; }

    // Each returns false and changes nothing when the value is out of range.
    // The day is kept within the new month (31 January -> February 28/29).
    bool setYear(int year);
    bool setMonth(int month);
    bool setDay(int day);

    static int DaysInMonth(int year, int month);

    bool operator==(const WorkingPeriod&) const = default;

private:
    void ClampDay();

    int year_ = 2000;
    int month_ = 1;
    int day_ = 1;
};

} // namespace srw
