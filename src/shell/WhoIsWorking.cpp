/*
 * Turns the text of the work log into today's view of it. TodayEntries keeps the lines dated
 * today, in log order, and its result feeds GridRows, RunningStarts and WorkingNow. RunningStarts
 * pairs each start with a later stop from the same user, computer and folder. The log text is only
 * read.
 */
#include "shell/WhoIsWorking.h"

#include <algorithm>

namespace srw {

namespace {

// The third space-separated word of a text, or empty.
std::string ThirdWord(std::string_view text) {
    // Counts the words found so far; the scan stops as soon as it reaches the third.
    int word = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ') ++pos;
        if (pos == text.size()) break;
        // find gives npos for the last word, and min turns that into the end of the text, so the
        // substring never runs past it.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        if (++word == 3) return std::string(text.substr(pos, end - pos));
        pos = end;
    }
    return {};
}

} // namespace

// The trailing space is required, so "старт" alone is not a start; a stop needs only the "стоп"
// prefix, so "стоп - ivan" matches.
bool WhoIsWorking::IsStart(std::string_view action) { return action.starts_with("старт "); }
bool WhoIsWorking::IsStop(std::string_view action) { return action.starts_with("стоп"); }
bool WhoIsWorking::IsRecalculation(std::string_view action) { return action.starts_with("расчет закончен"); }

bool WhoIsWorking::SameStation(const LogEntry& a, const LogEntry& b) {
    return a.user == b.user && a.computer == b.computer && a.folder == b.folder;
}

std::vector<LogEntry> WhoIsWorking::TodayEntries(std::string_view logText, const Date& today) {
    std::vector<LogEntry> out;
    for (LogEntry& e : LogEntry::ParseLines(logText))
        if (e.when && e.when->date == today) out.push_back(std::move(e));
    return out;
}

std::vector<LogGridRow> WhoIsWorking::GridRows(const std::vector<LogEntry>& today) {
    std::vector<LogGridRow> rows;
    rows.reserve(today.size());
    for (const LogEntry& e : today) {
        LogGridRow r{e.dateTime, e.user, e.computer, e.folder, e.action};
        // For "старт 2.56h ivan" from user "op", the user cell becomes "op - ivan"; lines with
        // fewer than three words keep the bare user.
        if (std::string nick = ThirdWord(e.action); !nick.empty()) r.user += " - " + nick;
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<LogEntry> WhoIsWorking::RunningStarts(const std::vector<LogEntry>& today) {
    std::vector<LogEntry> running;
    // Quadratic in the number of today's lines: each start scans every later line for a matching
    // stop.
    for (std::size_t i = 0; i < today.size(); ++i) {
        if (!IsStart(today[i].action)) continue;
        bool stopped = false;
        for (std::size_t k = i + 1; k < today.size() && !stopped; ++k)
            stopped = IsStop(today[k].action) && SameStation(today[i], today[k]);
        if (!stopped) running.push_back(today[i]);
    }
    return running;
}

std::vector<std::string> WhoIsWorking::WorkingNow(const std::vector<LogEntry>& today) {
    std::vector<std::string> lines;
    for (const LogEntry& e : RunningStarts(today))
        lines.push_back(e.dateTime + "  (" + e.computer + "." + e.user + ")  путь запуска " + e.folder);
    return lines;
}

std::vector<std::string> WhoIsWorking::ColumnCaptions(Lang lang) {
    if (lang == Lang::Ukrainian) return {"дата", "користувач", "комп\"ютер", "каталог", "дія"};
    return {"дата", "пользователь", "компьютер", "каталог запуска", "действие"};
}

} // namespace srw
