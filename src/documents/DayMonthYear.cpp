/*
 * Reads a strict day-month-year text into a Date and writes a Date back as zero-padded
 * "dd.mm.yyyy". The reader trims the text and splits it on the first two separators. Each part
 * must be digits only, and the year must have two or four digits. Date's own validity check then
 * refuses impossible days such as 31.04.
 */
#include "documents/DayMonthYear.h"

#include <cstdio>

#include "storage/common/Dates.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

bool IsSeparator(char c) { return c == '-' || c == '.' || c == '/'; }

// Digits only, at most `maxDigits` of them.
std::optional<int> Digits(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

} // namespace

std::optional<Date> ReadDayMonthYear(std::string_view text) {
    const std::string t = TrimBoth(text);
    std::string_view rest = t;
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t n = 0;
        while (n < rest.size() && !IsSeparator(rest[n])) ++n;
        parts[i] = rest.substr(0, n);
        if (i < 2) {
            if (n == rest.size()) return std::nullopt;
            rest.remove_prefix(n + 1);
        } else if (n != rest.size()) {
            return std::nullopt;
        }
    }
    const auto day = Digits(parts[0], 2);
    const auto month = Digits(parts[1], 2);
    auto year = Digits(parts[2], 4);
    // A three-digit year passes Digits(…, 4) but is refused here, so "1.2.123" gives nullopt.
    if (!day || !month || !year || (parts[2].size() != 2 && parts[2].size() != 4)) return std::nullopt;
    if (parts[2].size() == 2) year = ExpandTwoDigitYear(*year);
    const Date d(*year, *month, *day);
    if (!d.isValid()) return std::nullopt;
    return d;
}

std::string FormatDayMonthYear(const Date& date) {
    char buf[16];
    // The modulo keeps every field to its printed width, so the text always fits in buf.
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", date.day() % 100, date.month() % 100, date.year() % 10000);
    return buf;
}

} // namespace srw
