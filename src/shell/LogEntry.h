#pragma once
// One line of the work log read back: its five TAB-separated fields and the
// moment it names.
//
// This program writes "dd.mm.yyyy hh:mm:ss", but a shared log also holds
// lines of older workstations in their locale's short format ("5.3.24
// 9:07:03", "05/03/2024 09:07"), so the date and time are read leniently:
// day, month and year in that order with ".", "/" or "-" between them, a
// two-digit year by the common pivot, then hours, minutes and optional
// seconds. A line whose moment cannot be read keeps `when` empty and counts
// for no day.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Date.h"

namespace srw {

struct LogTime {
    Date date;
    int hour = 0, minute = 0, second = 0;

    // Seconds on one scale for differences between moments.
    long long Seconds() const;
    static LogTime FromTime(std::time_t when);  // local time
    static LogTime Now() { return FromTime(std::time(nullptr)); }
};

struct LogEntry {
    std::string dateTime;  // field 1 as written
    std::string user;      // operating-system user of the workstation
    std::string computer;
    std::string folder;
    std::string action;
    std::optional<LogTime> when;

    static std::optional<LogTime> ParseDateTime(std::string_view text);
    // Lines of a log text (CR LF or LF); blank lines are skipped, missing
    // fields are empty.
    static std::vector<LogEntry> ParseLines(std::string_view text);
};

} // namespace srw
