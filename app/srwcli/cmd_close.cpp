// srwcli close-month --year Y --month M [--reopen]: closes (or reopens) a
// month for entry in the data folder of the current directory, and prints
// the closed-month set afterwards: one line per month, "MM<TAB>closed" or
// "MM<TAB>open".
// srwcli year-end --year Y [--recalc]: carries the closing figures of
// December of Y into Y + 1 (the chart's opening balances, the analytic
// opening rests, the directory list). The command line is the
// confirmation; any other question cannot be answered here. A ledger that
// is not current up to December stops the run, unless --recalc asks for the
// stale months to be recalculated first. Prints "Y+1<TAB>done", or
// "Y+1<TAB>incomplete" (exit 1) when something was not carried.
//
// Both need the rights "Сальдор" in the folder's settings.

#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "balances/ClsMnth.h"
#include "balances/YearEndRun.h"
#include "ledger/Options.h"

namespace srw::cli {

namespace {

std::string CurrentFolder() {
    std::error_code ec;
    return std::filesystem::current_path(ec).string();
}

int RunCloseMonth(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("close-month");
    Args args(argv, {"year", "month"}, {"reopen"});
    const auto year = args.integer("year", 1900, 2099);
    const auto month = args.integer("month", 1, 12);
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (!year || !month) return UsageError(ctx, self, "--year and --month are required");
    if (!args.positional().empty()) return UsageError(ctx, self, "unexpected " + args.positional().front());

    const std::string cwd = CurrentFolder();
    Options options;
    options.Load(cwd);
    JournalEnv env = JournalEnv::FromOptions(options, cwd, *year, *month);
    env.prompt = &ctx.prompt;
    env.status = &ctx.status;
    ClsMnth cls(env, options, false, ctx.prompt);
    if (Result r = cls.MayRun(); !r) {
        ctx.err << "srwcli close-month: " << r.message() << "\n";
        return kExitFail;
    }
    ClosedMonths shown;
    switch (cls.Load(shown)) {
    case ClosedMonthsState::Missing:
        ctx.err << "srwcli close-month: " << ClsMnth::NoLedgerText(env.lang) << "\n";
        return kExitFail;
    case ClosedMonthsState::Unreadable:
        ctx.err << "srwcli close-month: " << cls.LedgerFileA() << ": cannot be read\n";
        return kExitFail;
    case ClosedMonthsState::Present: break;
    }
    ClosedMonths wanted = shown;
    wanted.SetClosed(*month, !args.has("reopen"));
    ClosedMonths now;
    const Result r = cls.Save(shown, wanted, &now);
    if (!r) {
        ctx.err << "srwcli close-month: " << r.message() << "\n";
        cls.Load(now);   // what the file holds after the failure
    }
    for (int m = 1; m <= 12; ++m)
        ctx.out << (m < 10 ? "0" : "") << m << '\t' << (now.IsClosed(m) ? "closed" : "open") << "\n";
    return r ? kExitOk : kExitFail;
}

// The person who typed the command has confirmed the transfer; every other
// question goes to the terminal's prompt, which cannot answer it.
class ConfirmedPrompt final : public UserPrompt {
public:
    ConfirmedPrompt(UserPrompt& inner, std::string confirm) : inner_(inner), confirm_(std::move(confirm)) {}
    void Message(MessageKind kind, std::string_view text) override { inner_.Message(kind, text); }
    bool OkCancel(std::string_view text) override { return text == confirm_ || inner_.OkCancel(text); }
    bool YesNo(std::string_view text) override { return inner_.YesNo(text); }
    std::optional<std::string> AskValue(std::string_view q, std::string_view d) override { return inner_.AskValue(q, d); }
    bool Interactive() const override { return inner_.Interactive(); }

private:
    UserPrompt& inner_;
    std::string confirm_;
};

int YearEndCommand(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("year-end");
    Args args(argv, {"year"}, {"recalc"});
    const auto year = args.integer("year", 1900, 2098);
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (!year) return UsageError(ctx, self, "--year is required");
    if (!args.positional().empty()) return UsageError(ctx, self, "unexpected " + args.positional().front());

    const std::string cwd = CurrentFolder();
    Options options;
    options.Load(cwd);
    ConfirmedPrompt prompt(ctx.prompt, YearEnd::ConfirmText(options.Language(), *year + 1));

    YearEndRequest request;
    request.setup.options = &options;
    request.setup.currentFolder = cwd;
    request.setup.mayRecalc = options.Allows(Right::Chief, false);
    request.setup.prompt = &prompt;
    request.year = *year;
    request.status = &ctx.status;
    request.recalcWithoutAsking = args.has("recalc");
    const YearEnd::Report report = srw::RunYearEnd(request);
    switch (report.outcome) {
    case YearEnd::Outcome::Done:
        ctx.out << *year + 1 << "\tdone\n";
        return kExitOk;
    case YearEnd::Outcome::DoneIncomplete:
        ctx.out << *year + 1 << "\tincomplete\n";
        return kExitFail;
    case YearEnd::Outcome::Cancelled:
        ctx.err << "srwcli year-end: stopped; the General Ledger of " << *year
                << " is not current up to December (recalculate it first, or give --recalc)\n";
        return kExitFail;
    default:
        return kExitFail;   // the reason was told through the prompt (stderr)
    }
}

} // namespace

SRW_CLI_COMMAND(close_month, "close-month", "--year Y --month M [--reopen]",
                "close a month for entry (or reopen it); prints the closed months", RunCloseMonth,
                "Closes month M of year Y for entry: no transaction can then be written into\n"
                "it (also not by the windows program), until it is reopened with --reopen.\n"
                "The closed months are kept in the header of General Ledger file A of the\n"
                "year. Needs the rights \"Сальдор\" in the folder's settings.\n"
                "\n"
                "output: one line per month: MM<TAB>closed or MM<TAB>open\n"
                "example: srwcli close-month --year 2025 --month 3\n");
SRW_CLI_COMMAND(year_end, "year-end", "--year Y [--recalc]",
                "carry December's closing figures of year Y into year Y+1", YearEndCommand,
                "Carries the closing figures of December of year Y into year Y+1: the chart's\n"
                "opening balances, the analytic opening rests and the directory list. The\n"
                "ledger must be current up to December; --recalc recalculates the stale\n"
                "months first instead of stopping. Needs the rights \"Сальдор\".\n"
                "\n"
                "output: Y+1<TAB>done, or Y+1<TAB>incomplete (exit 1) when something was not\n"
                "carried\n"
                "example: srwcli year-end --year 2025 --recalc\n");

} // namespace srw::cli
