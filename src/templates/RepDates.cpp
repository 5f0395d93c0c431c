/*
 * Reads, shifts, counts and writes the dates of template functions. ReadRepDate and
 * ReadDaysFromDate parse text through the local helpers. Real is the gate they share: it refuses
 * impossible dates and years below 1000. DateAddMonths works on a running month count, and
 * DateAddDays rounds and clamps before Date::AddDays. Both return an invalid Date when the result
 * is out of range. FormatRepDate and FormatRepTime replace runs of pattern letters, padding
 * through Two.
 */
#include "templates/RepDates.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "storage/common/Dates.h"

namespace srw {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

std::optional<int> Digits(std::string_view s) {
    // At most six digits, so the accumulation stays within int (999999 at most).
    if (s.empty() || s.size() > 6) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<Date> Real(int y, int m, int d) {
    Date date(y, m, d);
    // Years below 1000 are refused even when the Date is valid.
    if (!date.isValid() || y < 1000) return std::nullopt;
    return date;
}

std::optional<Date> Compact(std::string_view s) {
    // Assumes eight characters; both callers pass exactly eight digits.
    const auto y = Digits(s.substr(0, 4)), m = Digits(s.substr(4, 2)), d = Digits(s.substr(6, 2));
    if (!y || !m || !d) return std::nullopt;
    return Real(*y, *m, *d);
}

// Pads to two digits: 5 gives "05", while 2004 passes unchanged.
std::string Two(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::optional<Date> ReadRepDate(std::string_view text) {
    text = Trim(text);
    // "20040229" is read as yyyymmdd: 29 February 2004.
    if (text.size() == 8 && std::all_of(text.begin(), text.end(), IsDigit)) return Compact(text);
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    // Splits the text into digit runs. Any non-digit other than a letter or '+' separates them, so
    // "1.2.04" gives "1", "2", "04", and a '-' is never a minus sign.
    while (i < text.size()) {
        while (i < text.size() && !IsDigit(text[i])) {
            // A sign or letter is not a separator of a date.
            if (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '+') return std::nullopt;
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    if (parts.size() != 3) return std::nullopt;
    const auto d = Digits(parts[0]), m = Digits(parts[1]), y = Digits(parts[2]);
    // A year of 1, 3 or more than 4 digits is refused. A two-digit year is expanded by
    // ExpandTwoDigitYear.
    if (!d || !m || !y || parts[2].size() == 1 || parts[2].size() == 3 || parts[2].size() > 4) return std::nullopt;
    const int year = parts[2].size() == 2 ? ExpandTwoDigitYear(*y) : *y;
    return Real(year, *m, *d);
}

int RoundCount(double n) {
    if (!std::isfinite(n)) return 0;
    n = std::clamp(n, -120000.0, 120000.0);
    // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp keeps the cast within
    // int.
    return static_cast<int>(n < 0 ? -std::floor(-n + 0.5) : std::floor(n + 0.5));
}

Date DateAddMonths(const Date& date, int months) {
    if (!date.isValid()) return date;
    // Months are counted as year*12 + month-1. 31 January 2004 + 1 gives 24049, which is year
    // 2004, month index 1 (February). For a negative total the year is rounded down: -1 gives year
    // -1, month 12.
    const long total = static_cast<long>(date.year()) * 12 + (date.month() - 1) + months;
    const int year = static_cast<int>(total >= 0 ? total / 12 : -((-total + 11) / 12));
    const int month = static_cast<int>(total - static_cast<long>(year) * 12) + 1;
    if (year < 1 || year > 9999) return Date();
    // The day is clamped to the new month's length.
    return Date(year, month, std::min(date.day(), Date::DaysInMonth(year, month)));
}

Date DateAddDays(const Date& date, double n) {
    if (!date.isValid() || !std::isfinite(n)) return date;
    // The clamp bounds the conversion to long. Days are rounded half away from zero.
    const double days = std::clamp(n, -3650000.0, 3650000.0);
    const long whole = static_cast<long>(days < 0 ? -std::floor(-days + 0.5) : std::floor(days + 0.5));
    const Date result = date.AddDays(whole);
    return result.isValid() ? result : Date();
}

int MonthsFrom(const Date& from, int year, int month) {
    if (!from.isValid()) return 0;
    // From 15 March 2004 to month 6 of 2004: first is April (day > 1), last is May, so the result
    // is 2. From 1 March the count starts in March and gives 3.
    long first = static_cast<long>(from.year()) * 12 + (from.month() - 1);
    if (from.day() > 1) ++first;
    const long last = static_cast<long>(year) * 12 + (month - 1) - 1;
    return static_cast<int>(last - first + 1);
}

std::optional<Date> ReadDaysFromDate(std::string_view text) {
    text = Trim(text);
    // Without '-' only eight digits are accepted, so "01.02.2004" gives nullopt.
    if (text.find('-') == std::string_view::npos) {
        if (text.size() != 8 || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
        return Compact(text);
    }
    return ReadRepDate(text);
}

int CalendarMonthDays(int year, int month) {
    if (month < 1 || month > 12) return 0;
    // February follows year % 4 alone. Other months take their length from the non-leap year 2001.
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return Date::DaysInMonth(2001, month);
}

YearMonth MonthArgument(long n, int workingYear) {
    // Up to 12 is a month of the working year; 0 and negatives pass through as the month. 24061
    // gives (24060)/12 = 2005 and 24060%12+1 = 1, which is January 2005.
    if (n <= 12) return {workingYear, static_cast<int>(n)};
    return {static_cast<int>((n - 1) / 12), static_cast<int>((n - 1) % 12 + 1)};
}

std::string FormatRepDate(const Date& date, std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    // Counts how many times c repeats from position i.
    auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        return n;
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == 'd' || c == 'M' || c == 'y') {
            const std::size_t n = run(c);
            const int v = c == 'd' ? date.day() : c == 'M' ? date.month() : date.year();
            // Three or more 'y' write the full year, one or two write the last two digits. A run
            // of 'd' or 'M' longer than two is one padded value.
            if (c == 'y')
                out += n >= 3 ? std::to_string(v) : Two(v % 100);
            else
                out += n >= 2 ? Two(v) : std::to_string(v);
            i += n;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string FormatRepTime(int hour, int minute, int second, std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == 'h' || c == 'H' || c == 'm' || c == 's') {
            std::size_t n = 0;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            // 'h' and 'H' both write the hour as given, with no 12-hour conversion.
            const int v = (c == 'h' || c == 'H') ? hour : c == 'm' ? minute : second;
            out += n >= 2 ? Two(v) : std::to_string(v);
            i += n;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string DashDate(const Date& date) {
    // Day and month are padded; the year is written unpadded.
    return Two(date.day()) + "-" + Two(date.month()) + "-" + std::to_string(date.year());
}

} // namespace srw
