/*
 * Converts between Date values and the texts that tables and forms hold: compact YYYYMMDD fields,
 * five-digit day numbers, typed dates and day-month-year texts, plus month names and the year
 * digits of file names. Every reader of a short year passes it through FullYear, so one pivot rule
 * holds for typed dates, compact texts and comparisons. Readers of stored or typed dates finish
 * with Clamped, which turns any readable numbers into a real date. ReadDayMonthYear keeps the
 * numbers as read, so comparisons see them unchanged.
 */
#include "storage/common/Dates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>


namespace srw {
namespace {

// A whole text of decimal digits (spaces around allowed); nullopt otherwise.
std::optional<int> ReadNumber(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    // The nine-digit limit keeps the value below 2^31, so from_chars into int cannot overflow and
    // its result needs no check; a sign, point or inner space makes the text unreadable.
    if (text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::string_view Part(std::string_view text, std::size_t pos, std::size_t len) {
    // A text shorter than the column gives an empty view rather than the out_of_range that substr
    // throws past the end; Missing treats that empty part as left out and ReadNumber rejects it.
    return pos < text.size() ? text.substr(pos, len) : std::string_view();
}

// Clamps the parts into a real date as the date fields do.
Date Clamped(int year, int month, int day) {
    year = std::clamp(year, 1900, 9999);
    month = std::clamp(month, 1, 12);
    day = std::clamp(day, 1, 31);
    // The day is cut to the month's length only after year and month are clamped, so DaysInMonth
    // never returns 0 here: 2005, 2, 31 becomes 28 February 2005.
    day = std::min(day, Date::DaysInMonth(year, month));
    return Date(year, month, day);
}

int FullYear(std::string_view digits, int value) {
    const auto begin = digits.find_first_not_of(' ');
    const std::size_t n = begin == std::string_view::npos ? 0 : digits.find_last_not_of(' ') - begin + 1;
    // Only the count of digits decides: "05" and "5" become 2005, while "0005" stays 5.
    return n <= 2 ? ExpandTwoDigitYear(value) : value;
}

std::string TwoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Numeric parts of a text split at every non-digit.
std::vector<std::string_view> DigitRuns(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] < '0' || text[i] > '9')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i > start) parts.push_back(text.substr(start, i - start));
    }
    return parts;
}

// Day, month and year of a day-month-year text, unclamped; the zero date when
// it has not three numeric parts.
Date ReadDayMonthYear(std::string_view text) {
    const auto parts = DigitRuns(text);
    if (parts.size() != 3) return Date();
    const auto d = ReadNumber(parts[0]);
    const auto m = ReadNumber(parts[1]);
    const auto y = ReadNumber(parts[2]);
    if (!d || !m || !y) return Date();
    return Date(FullYear(parts[2], *y), *m, *d);
}

// A date part that the user left out: blank, a mask placeholder or "-".
bool Missing(std::string_view part) {
    return part.find_first_not_of(" _-") == std::string_view::npos;
}

} // namespace

int ExpandTwoDigitYear(int yy) {
    // Values outside 0-99 pass through, so a four-digit year may be given unchanged; 79 gives 2079
    // and 80 gives 1980.
    if (yy < 0 || yy > 99) return yy;
    return yy >= 80 ? 1900 + yy : 2000 + yy;
}

std::string DateToCompact(const Date& date) {
    if (date.isZero()) return std::string(8, ' ');
    char buf[32];
    // Clamping keeps each field within its printed width, so the result is eight characters; a
    // negative year prints as 0000.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", std::clamp(date.year(), 0, 9999), std::clamp(date.month(), 0, 99),
                  std::clamp(date.day(), 0, 99));
    return buf;
}

Date CompactToDate(std::string_view compact) {
    const std::string_view y = Part(compact, 0, 4), m = Part(compact, 4, 2), d = Part(compact, 6, 2);
    // Only all-blank fields give the zero date by intent; a partly blank field is unreadable and
    // gives it below as well.
    if (IsBlank(y) && IsBlank(m) && IsBlank(d)) return Date();
    const auto year = ReadNumber(y), month = ReadNumber(m), day = ReadNumber(d);
    if (!year || !month || !day) return Date();
    return Clamped(*year, *month, *day);
}

Date TextToDate(std::string_view text, const Date& today) {
    if (text.find_first_not_of(" -./_") == std::string_view::npos) return Date();
    if (text.size() == 8 && text.find_first_of(".-/_") == std::string_view::npos) return CompactToDate(text);

    const std::string_view dayText = Part(text, 0, 2), monthText = Part(text, 3, 2), yearText = Part(text, 6, 4);
    const auto day = ReadNumber(dayText), month = ReadNumber(monthText), year = ReadNumber(yearText);
    // Column reading: "01.02.05" is 1 February 2005 and "12.__.2005" takes the month from today. A
    // column holding anything else, such as "1-" of "1-2-05", sends the text to the split below.
    if ((day || Missing(dayText)) && (month || Missing(monthText)) && (year || Missing(yearText))) {
        return Clamped(year ? FullYear(yearText, *year) : today.year(), month ? *month : today.month(),
                       day ? *day : today.day());
    }

    // Not in its columns ("1-2-05", "1.2.2005"): read the parts in order.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-' || text[i] == '.' || text[i] == '/') {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // Parts are day, month and year in order; missing or absent parts keep today's values and
    // parts past the third are ignored, so "5-3" is 5 March of today's year and "1-2-05" is 1
    // February 2005.
    int values[3] = {today.day(), today.month(), today.year()};
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
        if (Missing(parts[i])) continue;
        const auto v = ReadNumber(parts[i]);
        if (!v) return Date();
        values[i] = i == 2 ? FullYear(parts[i], *v) : *v;
    }
    return Clamped(values[2], values[1], values[0]);
}

std::string DateToCompactText(std::string_view dayMonthYear) {
    const Date d = ReadDayMonthYear(dayMonthYear);
    if (d.isZero()) return {};
    return DateToCompact(d);
}

std::string CompactToDateText(std::string_view compact) {
    const auto begin = compact.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    compact = compact.substr(begin, compact.find_last_not_of(' ') - begin + 1);
    if (compact.size() != 8 && compact.size() != 6) return {};
    if (!std::all_of(compact.begin(), compact.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    const std::size_t yl = compact.size() - 4;
    const int year = FullYear(compact.substr(0, yl), *ReadNumber(compact.substr(0, yl)));
    char buf[32];
    // Six digits are YYMMDD and eight YYYYMMDD; month and day digits are copied unchecked, and the
    // %.2s precision takes two characters from inside the view without a terminator: "050301"
    // gives "01-03-2005".
    std::snprintf(buf, sizeof buf, "%.2s-%.2s-%04d", compact.data() + yl + 2, compact.data() + yl, year);
    return buf;
}

std::string DateToDayNumber(const Date& date) {
    if (date.isZero()) return std::string(5, ' ');
    char buf[32];
    // Only the last five digits are kept, so day numbers of 100000 and more wrap and do not read
    // back to the same date.
    std::snprintf(buf, sizeof buf, "%05ld", date.ToDayNumber() % 100000);
    return buf;
}

Date DayNumberToDate(std::string_view digits) {
    const auto n = ReadNumber(digits);
    if (!n || *n == 0) return Date();
    return Date::FromDayNumber(*n);
}

int CompareTextDates(std::string_view a, std::string_view b) {
    // The dates are compared unclamped, by year, then month, then day; an unreadable text is the
    // zero date and sorts first, and "31-12-19" against "01-01-20" gives -1.
    const Date da = ReadDayMonthYear(a), db = ReadDayMonthYear(b);
    if (da < db) return -1;
    return da == db ? 0 : 1;
}

std::string MonthName(int month, Lang lang, bool genitive) {
    static constexpr std::array<const char*, 12> kUk = {"січень", "лютий", "березень", "квітень", "травень", "червень",
                                                        "липень", "серпень", "вересень", "жовтень", "листопад", "грудень"};
    static constexpr std::array<const char*, 12> kUkGen = {"січня",  "лютого",  "березня",  "квітня",
                                                           "травня", "червня",  "липня",    "серпня",
                                                           "вересня", "жовтня", "листопада", "грудня"};
    static constexpr std::array<const char*, 12> kRu = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                                        "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
    static constexpr std::array<const char*, 12> kRuGen = {"января", "февраля", "марта",     "апреля",  "мая",    "июня",
                                                           "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    if (month < 1 || month > 12) return {};
    const auto& names = lang == Lang::Russian ? (genitive ? kRuGen : kRu) : (genitive ? kUkGen : kUk);
    return names[static_cast<std::size_t>(month - 1)];
}

std::string TwoDigitYear(int year) { return TwoDigits((year < 0 ? -year : year) % 100); }

std::string YearSuffix(int year) {
    // From 2000 on the result can exceed two digits (2105 gives "105"); years before 1900 keep
    // their last two digits, 1899 giving "99".
    if (year >= 2000) return TwoDigits(year - 2000);
    if (year >= 1900) return TwoDigits(year - 1900);
    return TwoDigitYear(year);
}

} // namespace srw
