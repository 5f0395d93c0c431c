/*
 * Keeps the holidays of one calendar folder, loads and saves them as a text file, and derives
 * per-month day and hour counts from them together with each date's weekday. A fresh object has no
 * holidays until Load runs. SetHoliday changes only memory until Save is called. Day notes are
 * separate files, reached through NotePath and read or written directly on each call.
 */
#include "shell/ProductionCalendar.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "shell/EditorText.h"
#include "shell/StartupFiles.h"
#include "shell/WorkingPeriod.h"
#include "storage/common/Date.h"
#include "storage/common/TextFile.h"

namespace srw {

namespace {

constexpr const char* kHolidayFile = "holidays.txt";

// Binary mode keeps CR LF and code-page bytes unchanged for the parsers.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

std::set<ProductionCalendar::Day> ProductionCalendar::ParseHolidays(const std::string& text) {
    std::set<Day> days;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        int d = 0, m = 0, y = 0;
        char tail = 0;
        // A line that does not start with three numbers is skipped. Text after the year is read
        // into tail and ignored, so a trailing word does not drop the line. Day and month may have
        // one or two digits.
        if (std::sscanf(line.c_str(), " %2d.%2d.%4d %c", &d, &m, &y, &tail) < 3) continue;
        // Impossible dates, such as day 31 in a 30-day month, are dropped, and duplicates collapse
        // in the set.
        if (!WorkingPeriod::ValidYear(y) || !WorkingPeriod::ValidMonth(m) || d < 1 ||
            d > WorkingPeriod::DaysInMonth(y, m))
            continue;
        days.insert({y, m, d});
    }
    return days;
}

std::string ProductionCalendar::FormatHolidays(const std::set<Day>& days) {
    std::string out;
    char buf[32];
    for (const Day& d : days) {
        // The set orders by year, then month, then day, so the file is written in date order and
        // always zero-padded.
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d\r\n", d.day, d.month, d.year);
        out += buf;
    }
    return out;
}

void ProductionCalendar::Load() {
    // Clearing first makes a missing file leave an empty list rather than the holidays loaded
    // before.
    holidays_.clear();
    const auto path = FindFileNoCase(folder_, kHolidayFile);
    if (!path.empty()) holidays_ = ParseHolidays(ReadAll(path));
}

Result ProductionCalendar::Save(Lang lang) const {
    // An existing file is overwritten under its own letter case. The lower-case name is created
    // only when no file exists.
    auto path = FindFileNoCase(folder_, kHolidayFile);
    if (path.empty()) path = folder_ / kHolidayFile;
    return WriteTextFile(path.string(), FormatHolidays(holidays_), lang);
}

void ProductionCalendar::SetHoliday(const Day& d, bool on) {
    if (on) holidays_.insert(d);
    else holidays_.erase(d);
}

// DayOfWeek values of 6 and above count as the weekend.
bool ProductionCalendar::IsWeekend(const Day& d) { return Date(d.year, d.month, d.day).DayOfWeek() >= 6; }

ProductionCalendar::Day ProductionCalendar::Next(const Day& d) {
    // Steps across month and year ends, so the last day of month 12 leads to day 1 of month 1 of
    // the next year. WorkingHours relies on this to see a holiday at the start of the following
    // month.
    if (d.day < WorkingPeriod::DaysInMonth(d.year, d.month)) return {d.year, d.month, d.day + 1};
    if (d.month < 12) return {d.year, d.month + 1, 1};
    return {d.year + 1, 1, 1};
}

int ProductionCalendar::CalendarDays(int year, int month) const {
    const int days = WorkingPeriod::DaysInMonth(year, month);
    int n = days;
    for (int d = 1; d <= days; ++d)
        if (IsHoliday({year, month, d})) --n;
    return n;
}

int ProductionCalendar::WorkingDays(int year, int month) const {
    int n = 0;
    for (int d = 1; d <= WorkingPeriod::DaysInMonth(year, month); ++d) {
        const Day day{year, month, d};
        if (!IsWeekend(day) && !IsHoliday(day)) ++n;
    }
    return n;
}

int ProductionCalendar::WorkingHours(int year, int month) const {
    int hours = 0;
    for (int d = 1; d <= WorkingPeriod::DaysInMonth(year, month); ++d) {
        const Day day{year, month, d};
        if (IsWeekend(day) || IsHoliday(day)) continue;
        // A day before a holiday is one hour short. A month of 21 working days with one such day
        // gives 21*8-1 = 167.
        hours += IsHoliday(Next(day)) ? 7 : 8;
    }
    return hours;
}

CalendarDayCount ProductionCalendar::CalendarDayCounts(int year, int month) const {
    // Out-of-range input returns zero counts without consulting the holidays.
    if (!WorkingPeriod::ValidMonth(month) || !WorkingPeriod::ValidYear(year)) return {};
    return {CalendarDays(year, month), WorkingDays(year, month)};
}

std::string ProductionCalendar::YearFileText(int year) const {
    std::string out;
    for (int m = 1; m <= 12; ++m)
        out += std::to_string(WorkingDays(year, m)) + "\t" + std::to_string(WorkingHours(year, m)) + "\r\n";
    return out;
}

Result ProductionCalendar::WriteYearFile(const std::filesystem::path& file, int year, Lang lang) const {
    return WriteTextFile(file.string(), YearFileText(year), lang);
}

std::filesystem::path ProductionCalendar::NotePath(const Day& d) const {
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.txt", d.year, d.month, d.day);
    const auto found = FindFileNoCase(folder_, name);
    // Month 3, day 5 gives a name ending 0305.txt. An existing file in another letter case is
    // reused.
    return found.empty() ? folder_ / name : found;
}

std::string ProductionCalendar::Note(const Day& d) const {
    const auto path = NotePath(d);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return {};
    return DecodeEditorFile(ReadAll(path)).text;
}

Result ProductionCalendar::SetNote(const Day& d, const std::string& text, Lang lang) const {
    const auto path = NotePath(d);
    // An empty text deletes the note. A failed removal is ignored, and the call still reports
    // success.
    if (text.empty()) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return Result::Ok();
    }
    EditorText t;
    t.text = text;
    std::optional<std::string> bytes = EncodeEditorFile(t);
    if (!bytes) {  // the note holds letters Windows-1251 lacks: keep them
        t.utf8 = true;
        bytes = EncodeEditorFile(t);
    }
    return WriteTextFile(path.string(), *bytes, lang);
}

} // namespace srw
