#pragma once
// Today's part of the work log as the panel "протокол работы" shows it: the
// rows of the grid and who is working now (`ShowWhoIsWorking` without the
// window). Statistics of the day are LogStatistics.
//
// A start is an action beginning with "старт ", a stop one beginning with
// "стоп". A start is still running when no later line of the same user,
// computer and folder is a stop.

#include <string>
#include <string_view>
#include <vector>

#include "shell/LogEntry.h"
#include "storage/common/Lang.h"

namespace srw {

struct LogGridRow {
    std::string date, user, computer, folder, action;
};

class WhoIsWorking {
public:
    // The lines of the log text whose moment falls on `today`, in log order.
    static std::vector<LogEntry> TodayEntries(std::string_view logText, const Date& today);

    // Grid rows; when the action has a third space-separated word (the
    // login name after "старт 2.56h"), the user column shows
    // user + " - " + that word.
    static std::vector<LogGridRow> GridRows(const std::vector<LogEntry>& today);

    // One line per running start:
    // date-time + "  (" + computer + "." + user + ")  путь запуска " + folder.
    // The starts that no later stop of the same station ended, in log order.
    static std::vector<LogEntry> RunningStarts(const std::vector<LogEntry>& today);
    // The words are the same in both languages: the program always said them so.
    static std::vector<std::string> WorkingNow(const std::vector<LogEntry>& today);

    // Column captions of the grid in the interface language.
    static std::vector<std::string> ColumnCaptions(Lang lang);

    static bool IsStart(std::string_view action);
    static bool IsStop(std::string_view action);
    // "расчет закончен" + login name, written when a recalculation ends.
    static bool IsRecalculation(std::string_view action);
    static bool SameStation(const LogEntry& a, const LogEntry& b);
};

} // namespace srw
