// srwcli report <kind>: ledger reports of the data folder of the current
// directory as tab-separated tables. Each kind is a subcommand of its own.
//
//   report turnover --year Y --month M
//       every chart row: opening rests, turnovers and closing rests of the
//       month as file A holds them (no recalculation; a stale or missing
//       month is said on stderr).

#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "balances/MbCalc.h"
#include "balances/TOborot.h"
#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "storage/PathResolver.h"

namespace srw::cli {

namespace {

int Turnover(const std::vector<std::string>& args, Context& ctx, const Command& self) {
    Args a(args, {"year", "month"});
    const auto year = a.integer("year", 1900, 2099);
    const auto month = a.integer("month", 1, 12);
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (!a.positional().empty()) return UsageError(ctx, self, "unexpected argument '" + a.positional()[0] + "'");
    if (!year || !month) return UsageError(ctx, self, "--year and --month are required");

    const std::string cwd = std::filesystem::current_path().string();
    Options options;
    options.Load(cwd);
    MbEnv env;
    env.journal = JournalEnv::FromOptions(options, cwd, *year, *month);
    env.journal.prompt = &ctx.prompt;
    Chart chart;
    ChartFile charts(env.journal.tranFolder, *year);
    const bool old = options.GetBool("OldPlan");
    const auto path = PathResolver::Resolve(env.journal.tranFolder + (old ? charts.OldChartName() : charts.ChartName()));
    std::error_code ec;
    ScriptedPrompt quiet;
    if (path && std::filesystem::exists(*path, ec)) charts.Load(chart, old, quiet, env.journal.lang);
    if (chart.AccountCount() == 0) {
        ctx.err << "srwcli report: no chart of accounts for " << *year << "\n";
        return kExitFail;
    }
    env.chart = &chart;
    MbCalc calc(env);
    TOborot ob(chart, calc.Files(), &ctx.prompt, env.journal.lang);
    const int valid = ob.ValidMonths();
    if (valid < 0) return kExitFail;
    if (valid < *month) {
        ctx.err << "srwcli report: the General Ledger is not computed for month " << *month
                << " (run: srwcli recalc --year " << *year << " --from " << valid + 1 << " --to " << *month << ")\n";
        return kExitFail;
    }
    const int stale = calc.FirstMonthToCalc();
    if (stale <= *month) ctx.err << "srwcli report: figures from month " << stale << " on are stale\n";
    ob.LoadRests(*month - 1);
    ob.LoadMonth(*month);
    const std::string sep = options.AccountSeparator();
    ctx.out << "account\tname\ttype\tsummary\topen_debit\topen_credit\tturn_debit\tturn_credit\tclose_debit\t"
               "close_credit\n";
    for (int i = 0; i < ob.Count(); ++i) {
        const obitem it = ob.GetItem(i);
        ctx.out << FormatCode(it.code, sep) << '\t' << TsvCell(chart.GetAccount(i).Name()) << '\t'
                << TsvCell(std::string(1, it.type)) << '\t' << (it.IsSummary() ? 1 : 0) << '\t' << TsvNumber(it.openDebit)
                << '\t' << TsvNumber(it.openCredit) << '\t' << TsvNumber(it.turnDebit) << '\t' << TsvNumber(it.turnCredit)
                << '\t' << TsvNumber(it.closeDebit) << '\t' << TsvNumber(it.closeCredit) << '\n';
    }
    return kExitOk;
}

struct Subcommand {
    const char* name;
    int (*run)(const std::vector<std::string>&, Context&, const Command&);
};

constexpr Subcommand kReports[] = {
    {"turnover", Turnover},
};

int RunReport(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("report");
    if (args.empty()) return UsageError(ctx, self, "which report?");
    for (const Subcommand& s : kReports)
        if (args[0] == s.name) return s.run(std::vector<std::string>(args.begin() + 1, args.end()), ctx, self);
    return UsageError(ctx, self, "unknown report '" + args[0] + "'");
}

} // namespace

SRW_CLI_COMMAND(report, "report", "turnover --year Y --month M",
                "ledger reports as tab-separated tables (turnover: rests and turnovers of every account)", RunReport);

} // namespace srw::cli
