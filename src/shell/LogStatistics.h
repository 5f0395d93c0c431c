#pragma once
// The day's statistics of the panel "протокол работы": per computer.user the
// working time, the starts and the finished recalculations.
//
// Working time pairs each stop with the start before it on the same
// station (user, computer and folder). A start that is still open counts
// until now - unless the same station starts again later: a program does
// not start twice in one folder while it runs, so the earlier run ended
// without its stop line (the machine was switched off) and counts until the
// next start instead of swelling the day with hours nobody worked.

#include <string>
#include <vector>

#include "shell/LogEntry.h"
#include "storage/common/Lang.h"

namespace srw {

struct UserStatistics {
    std::string name;  // computer + "." + user
    long long seconds = 0;
    int starts = 0;
    int recalculations = 0;
};

class LogStatistics {
public:
    // Users in the order they first appear in `today`.
    static std::vector<UserStatistics> Compute(const std::vector<LogEntry>& today, const LogTime& now);

    // "Сегодня, " + long date + ", работали:" CR LF, then one line per user:
    // name + " работал " + time + " запусков " + n + " пересчетов " + n.
    static std::string Text(const std::vector<UserStatistics>& users, const Date& today, Lang lang);

    // "h:mm:ss".
    static std::string DurationText(long long seconds);
    // "13 декабря 2026 г." / "13 грудня 2026 р.".
    static std::string LongDate(const Date& date, Lang lang);
};

} // namespace srw
