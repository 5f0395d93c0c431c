#pragma once
// Date texts: the compact YYYYMMDD form kept in tables, day numbers, typed
// dates, day-month-year texts, month names and the year digits of file names.
//
// Two-digit years follow one rule everywhere (ExpandTwoDigitYear): 80-99 are
// 1980-1999, 00-79 are 2000-2079. Older code had three different pivots, and
// with the one in the date comparison 2020-2029 sorted before 2019.

#include <string>
#include <string_view>

#include "storage/common/Date.h"
#include "storage/common/Lang.h"

namespace srw {

// 80-99 -> 1980-1999, 0-79 -> 2000-2079; other values are returned unchanged.
int ExpandTwoDigitYear(int yy);

// "YYYYMMDD"; eight spaces for the zero date.
std::string DateToCompact(const Date& date);
// Blank text (or blank parts) gives the zero date. Year below 1900 becomes
// 1900, month clamped to 1-12, day to 1-31 and then to the month's length
// (29 February of a common year becomes the 28th); anything unreadable gives
// the zero date.
Date CompactToDate(std::string_view compact);

// A typed date: empty or "  -  -  " is the zero date; eight characters
// without ".", "-", "/", "_" are a compact date; otherwise day, month and year
// are read from characters 1-2, 4-5 and 7-10 (missing parts from `today`,
// two-digit years by ExpandTwoDigitYear) and clamped as in CompactToDate;
// when a part is not a number the text is split at "-" instead.
Date TextToDate(std::string_view text, const Date& today);

// "DD-MM-YYYY" (any non-digit separator, two- or four-digit year) ->
// "YYYYMMDD"; empty when the text has not three numeric parts.
std::string DateToCompactText(std::string_view dayMonthYear);
// "YYYYMMDD" (or "YYMMDD") -> "DD-MM-YYYY"; empty when not digits.
std::string CompactToDateText(std::string_view compact);

// Five digits of the day number (1 January 1900 = 1), the last five kept;
// five spaces for the zero date. DayNumberToDate of a blank or 0 text is the
// zero date.
std::string DateToDayNumber(const Date& date);
Date DayNumberToDate(std::string_view digits);

// -1, 0, 1 for two day-month-year texts (two-digit years expanded).
// Unreadable texts compare as the zero date.
int CompareTextDates(std::string_view a, std::string_view b);

// Month name in UTF-8, nominative ("січень") or genitive ("січня");
// empty outside 1-12.
std::string MonthName(int month, Lang lang, bool genitive);

// The last two digits of a four-digit year: 2005 -> "05", 1998 -> "98".
std::string TwoDigitYear(int year);
// The year digits of data file names: year - 2000 from 2000 on ("05"),
// year - 1900 before ("98"); always at least two digits.
std::string YearSuffix(int year);

} // namespace srw
