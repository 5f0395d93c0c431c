/*
 * Splits work-log text into lines and each line into its five TAB-separated fields, then reads the
 * first field as a moment. ParseLines calls ParseDateTime for each line, which walks the field
 * with the Number and Separator readers, both advancing one shared position. LogTime::Seconds puts
 * moments on one scale for differences.
 */
#include "shell/LogEntry.h"

#include <cctype>

#include "storage/common/Dates.h"

namespace srw {

namespace {

// Reads a run of digits at `pos`; nullopt when there is none.
std::optional<int> Number(std::string_view text, std::size_t& pos, int* digits = nullptr) {
    const std::size_t start = pos;
    int value = 0;
    // At most six digits are read, so the value cannot overflow; a seventh digit stays unread for
    // the check that follows.
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) && pos - start < 6)
        value = value * 10 + (text[pos++] - '0');
    if (pos == start) return std::nullopt;
    if (digits) *digits = static_cast<int>(pos - start);
    return value;
}

bool Separator(std::string_view text, std::size_t& pos, std::string_view allowed) {
    if (pos < text.size() && allowed.find(text[pos]) != std::string_view::npos) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

long long LogTime::Seconds() const {
    // Example: 9:07:03 adds 9*3600 + 7*60 + 3 = 32823 seconds to the day number times 86400.
    return static_cast<long long>(date.ToDayNumber()) * 86400 + hour * 3600 + minute * 60 + second;
}

LogTime LogTime::FromTime(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    return LogTime{Date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), t.tm_hour, t.tm_min, t.tm_sec};
}

std::optional<LogTime> LogEntry::ParseDateTime(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    int yearDigits = 0;
    auto day = Number(text, pos);
    if (!day || !Separator(text, pos, "./-")) return std::nullopt;
    auto month = Number(text, pos);
    if (!month || !Separator(text, pos, "./-")) return std::nullopt;
    auto year = Number(text, pos, &yearDigits);
    // Only two- or four-digit years are taken: "5.3.24" and "5.3.2024" pass, "5.3.024" does not.
    if (!year || (yearDigits != 2 && yearDigits != 4)) return std::nullopt;
    LogTime t;
    t.date = Date(yearDigits == 2 ? ExpandTwoDigitYear(*year) : *year, *month, *day);
    if (!t.date.isValid()) return std::nullopt;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    // A date with nothing after it gives midnight.
    if (pos == text.size()) return t;
    auto hour = Number(text, pos);
    if (!hour || !Separator(text, pos, ":")) return std::nullopt;
    auto minute = Number(text, pos);
    if (!minute) return std::nullopt;
    int second = 0;
    if (Separator(text, pos, ":")) {
        auto s = Number(text, pos);
        if (!s) return std::nullopt;
        second = *s;
    }
    // Day and month were checked through the date; here hour 24 or minute 60 is refused. Text
    // after the minutes or seconds is not examined.
    if (*hour > 23 || *minute > 59 || second > 59) return std::nullopt;
    t.hour = *hour;
    t.minute = *minute;
    t.second = second;
    return t;
}

std::vector<LogEntry> LogEntry::ParseLines(std::string_view text) {
    std::vector<LogEntry> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        LogEntry e;
        std::string* fields[] = {&e.dateTime, &e.user, &e.computer, &e.folder, &e.action};
        std::size_t start = 0;
        // A line with fewer tabs stops early and leaves the later fields empty.
        for (int i = 0; i < 5; ++i) {
            // The action takes the rest of the line, tabs and all.
            const std::size_t tab = i < 4 ? line.find('\t', start) : std::string_view::npos;
            *fields[i] = std::string(line.substr(start, tab == std::string_view::npos ? line.size() - start : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // An unreadable moment leaves when empty; the entry is still kept.
        e.when = ParseDateTime(e.dateTime);
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace srw
