#pragma once
// Dates of the template functions, shared by the numeric names and the
// text functions so that "@DATEADDM" gives one date whichever way it is
// asked.
//
// Day numbers are those of the whole program (Date::ToDayNumber,
// 1 January 1900 = 1), so a date computed by a template compares with the
// day numbers kept in the tables.

#include <optional>
#include <string>
#include <string_view>

#include "storage/common/Date.h"

namespace srw {

// The date reader: "dd-mm-yyyy", "dd.mm.yy" (any non-digit separators, a
// two-digit year by ExpandTwoDigitYear) or eight digits "yyyymmdd".
// nullopt when the text is no real date.
std::optional<Date> ReadRepDate(std::string_view text);

// The date `months` months later (earlier when negative). The day is kept
// when the new month has it, else the month's last day: 31 January 2004
// + 1 is 29 February 2004, 31 January 2003 + 1 is 28 February 2003.
Date DateAddMonths(const Date& date, int months);

// "@DATEADD": the date plus n days (n rounded half away from zero).
Date DateAddDays(const Date& date, double n);

// Number of months n rounded half away from zero, clamped to +-120000 so
// that a wild argument cannot overflow the year.
int RoundCount(double n);

// Whole months from `from` to the end of the month before the
// interpreter's month: counted from the month of `from`, or the next one
// when its day is after the 1st, up to month-1 of `year` (December of the
// year before for January). Negative when `from` is later.
int MonthsFrom(const Date& from, int year, int month);

// "@DAYSFROM": a text without "-" is "yyyymmdd", otherwise the date reader.
std::optional<Date> ReadDaysFromDate(std::string_view text);

// "@CKDM": days of a month, February 29 whenever the year divides by 4
// (the rule the payroll forms have always used); 0 outside 1-12.
int CalendarMonthDays(int year, int month);

// The month argument of "@CKDM"/"@CKDS"/"@CKDR" with one argument: up to
// 12 a month of `workingYear`, above that year * 12 + month.
struct YearMonth {
    int year = 0;
    int month = 0;
};
YearMonth MonthArgument(long n, int workingYear);

// A date written with a short date pattern ("dd.MM.yyyy", "d/M/yy", ...):
// dd d MM M yyyy yy are replaced, every other character is kept.
std::string FormatRepDate(const Date& date, std::string_view pattern);
// A time (hour, minute, second) with a pattern of hh h mm ss.
std::string FormatRepTime(int hour, int minute, int second, std::string_view pattern);

// "dd-mm-yyyy".
std::string DashDate(const Date& date);

} // namespace srw
