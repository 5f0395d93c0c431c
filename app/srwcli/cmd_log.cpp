// srwcli log tail [N] | who | stats: the work log "SRW.LOG" of the data
// folder (the transactions folder of its settings), as tab-separated lines.
//   tail [N]  the last N complete lines (20 by default) as they are written:
//             date and time, user, computer, folder, action
//   who       who is working now: since, computer, user, folder, action
//   stats     today per computer.user: name, seconds worked, starts,
//             finished recalculations
// A folder with a users table is read only as the user the administrator
// named for unattended runs (see the shell notes), in that user's folder.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "ledger/Options.h"
#include "shell/FileWorkLog.h"
#include "shell/LogStatistics.h"
#include "shell/Login.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/WhoIsWorking.h"

namespace srw::cli {

namespace {

// The transactions folder of the settings of `folder`, read without
// writing anything.
std::string TransactionsFolder(const std::string& folder) {
    Options options;
    const std::filesystem::path session = FindFileNoCase(folder, kSessionFileName);
    if (!session.empty()) options.LoadFile(session.string());
    return Options::ResolveFolder(options.TranFolder(), folder);
}

int RunLog(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("log");
    Args args(argv, {});
    if (!args.ok()) return UsageError(ctx, self, args.error());
    const auto& pos = args.positional();
    if (pos.empty()) return UsageError(ctx, self, "give tail, who or stats");
    const std::string& what = pos[0];
    std::size_t count = 20;
    if (what == "tail" && pos.size() == 2) {
        const std::string& n = pos[1];
        if (n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return UsageError(ctx, self, "N is a number of lines");
        count = std::stoul(n);
    } else if (pos.size() != 1 || (what != "tail" && what != "who" && what != "stats")) {
        return UsageError(ctx, self, "give tail [N], who or stats");
    }

    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    if (Login::Required(folder)) {
        Session session;
        session.lang = SessionFileLanguage(folder);
        Result r = TakeOverLogin(Login::Unattended(folder, kUnattendedUserFile, session.lang), session, folder);
        if (!r) {
            ctx.err << "srwcli: " << r.message() << "\n";
            return kExitFail;
        }
    }
    const FileWorkLog log(TransactionsFolder(folder));

    if (what == "tail") {
        const std::string text = log.ReadTail(std::max<std::size_t>(FileWorkLog::kTailBytes, count * 512));
        std::vector<std::string> lines;
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t end = text.find('\n', pos);
            std::string line = text.substr(pos, end - pos);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(std::move(line));
            pos = end == std::string::npos ? text.size() : end + 1;
        }
        const std::size_t from = lines.size() > count ? lines.size() - count : 0;
        for (std::size_t i = from; i < lines.size(); ++i) ctx.out << lines[i] << "\n";
        return kExitOk;
    }

    const LogTime now = LogTime::Now();
    const std::vector<LogEntry> today = WhoIsWorking::TodayEntries(log.ReadTail(), now.date);
    if (what == "who") {
        for (const LogEntry& e : WhoIsWorking::RunningStarts(today))
            ctx.out << e.dateTime << '\t' << e.computer << '\t' << e.user << '\t' << e.folder << '\t' << e.action
                    << "\n";
    } else {
        for (const UserStatistics& u : LogStatistics::Compute(today, now))
            ctx.out << u.name << '\t' << u.seconds << '\t' << u.starts << '\t' << u.recalculations << "\n";
    }
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(log, "log", "tail [N] | who | stats",
                "the work log SRW.LOG: last lines, who is working now, today's statistics", RunLog,
                "The work log SRW.LOG of the transactions folder, as tab-separated lines:\n"
                "\n"
                "tail [N]  the last N complete lines (20 by default): date and time, user,\n"
                "          computer, folder, action\n"
                "who       who is working now: since, computer, user, folder, action\n"
                "stats     today, per computer and user: seconds worked, starts, finished\n"
                "          recalculations\n"
                "\n"
                "example: srwcli log who\n");

} // namespace srw::cli
