/*
 * Turns one day's log entries into per-user totals and renders them as report text. Compute walks
 * the entries once in the given order, pairing start and stop events per station and counting
 * recalculations. Text then formats that list with DurationText and LongDate.
 */
#include "shell/LogStatistics.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

#include "shell/WhoIsWorking.h"
#include "storage/common/Dates.h"

namespace srw {

std::vector<UserStatistics> LogStatistics::Compute(const std::vector<LogEntry>& today, const LogTime& now) {
    std::vector<UserStatistics> users;
    std::map<std::string, std::size_t> index;
    // Open start per station: user, computer, folder.
    std::map<std::tuple<std::string, std::string, std::string>, long long> open;

    // Finds or creates the totals for the entry's computer.user key. index maps the key to a
    // position in users, so the list keeps first-appearance order. The returned reference is used
    // at once, before the next push_back can move the vector.
    auto userOf = [&](const LogEntry& e) -> UserStatistics& {
        const std::string name = e.computer + "." + e.user;
        auto [it, added] = index.try_emplace(name, users.size());
        if (added) users.push_back(UserStatistics{name});
        return users[it->second];
    };

    for (const LogEntry& e : today) {
        // Entries without a time cannot be paired and are skipped entirely, so they do not even
        // add the user to the list.
        if (!e.when) continue;
        const auto station = std::make_tuple(e.user, e.computer, e.folder);
        const long long at = e.when->Seconds();
        if (WhoIsWorking::IsStart(e.action)) {
            UserStatistics& u = userOf(e);
            ++u.starts;
            // A second start on an open station closes the earlier run at this start. A negative
            // gap from out-of-order times counts as zero.
            if (auto it = open.find(station); it != open.end()) u.seconds += std::max(0LL, at - it->second);
            open[station] = at;
        } else if (WhoIsWorking::IsStop(e.action)) {
            UserStatistics& u = userOf(e);
            // A stop with no open start still lists the user but adds no time.
            if (auto it = open.find(station); it != open.end()) {
                u.seconds += std::max(0LL, at - it->second);
                open.erase(it);
            }
        } else if (WhoIsWorking::IsRecalculation(e.action)) {
            ++userOf(e).recalculations;
        }
    }
    const long long nowSeconds = now.Seconds();
    // Runs still open at the end count until now. Their user is always in index, because the start
    // that opened the run added it.
    for (const auto& [station, start] : open) {
        const auto& [user, computer, folder] = station;
        users[index[computer + "." + user]].seconds += std::max(0LL, nowSeconds - start);
    }
    return users;
}

std::string LogStatistics::DurationText(long long seconds) {
    char buf[48];
    // Hours are not wrapped at a day, so 90061 seconds gives 25:01:01.
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return buf;
}

std::string LogStatistics::LongDate(const Date& date, Lang lang) {
    return std::to_string(date.day()) + " " + MonthName(date.month(), lang, true) + " " + std::to_string(date.year()) +
           (lang == Lang::Ukrainian ? " р." : " г.");
}

std::string LogStatistics::Text(const std::vector<UserStatistics>& users, const Date& today, Lang lang) {
    const bool uk = lang == Lang::Ukrainian;
    std::string text = (uk ? "Сьогодні, " : "Сегодня, ") + LongDate(today, lang) +
                       (uk ? ", сумлінно працювали:" : ", работали:") + "\r\n";
    for (const UserStatistics& u : users) {
        text += u.name + (uk ? " працював " : " работал ") + DurationText(u.seconds) +
                (uk ? " запусків " : " запусков ") + std::to_string(u.starts) +
                (uk ? " перерахунків " : " пересчетов ") + std::to_string(u.recalculations) + "\r\n";
    }
    return text;
}

} // namespace srw
