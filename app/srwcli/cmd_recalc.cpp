// srwcli recalc: recalculate the General Ledger of months of a year in the
// data folder of the current directory - the same calculator, rights check
// and setting check as "/R" and the menu command of the program.

#include <filesystem>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "balances/MbCalcRecalculator.h"
#include "ledger/Options.h"
#include "shell/FileWorkLog.h"

namespace srw::cli {

namespace {

int RunRecalc(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("recalc");
    // All three options take values; this command has no flags.
    Args a(args, {"year", "from", "to"});
    const auto year = a.integer("year", 1900, 2099);
    const auto from = a.integer("from", 1, 12);
    const auto to = a.integer("to", 1, 12);
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (!a.positional().empty()) return UsageError(ctx, self, "unexpected argument '" + a.positional()[0] + "'");
    // --to is optional, while --year and --from are required.
    if (!year || !from) return UsageError(ctx, self, "--year and --from are required");
    // Without --to the run covers one month: --from 3 alone gives months 3 to 3.
    const int last = to.value_or(*from);
    if (last < *from) return UsageError(ctx, self, "--to is before --from");

    const std::string cwd = std::filesystem::current_path().string();
    Options options;
    options.Load(cwd);
    const std::string tranFolder = Options::ResolveFolder(options.TranFolder(), cwd);
    // The work log lives in the transactions folder, or in the current directory when the settings
    // resolve to no folder.
    FileWorkLog log(tranFolder.empty() ? std::filesystem::path(cwd) : std::filesystem::path(tranFolder));
    // The returned MbSetup holds pointers and callbacks into options, log and ctx, which are
    // locals of this function. The calculator therefore must not be kept beyond it. Recalculation
    // rights come from IsChief.
    auto setup = [&] {
        MbSetup s;
        s.options = &options;
        s.currentFolder = cwd;
        s.mayRecalc = options.IsChief();
        s.userName = FileWorkLog::UserName();
        s.log = [&](std::string_view text) { return log.Append(text); };
        s.logTail = [&] { return log.ReadTail(); };
        s.prompt = &ctx.prompt;
        return s;
    };
    MbCalcRecalculator calculator(setup);
    // A Ctrl+C left over from an earlier run would otherwise stop this one at once.
    ctx.status.ClearAbort();
    const Result r = calculator.Recalculate(*year, *from, last, ctx.status);
    if (!r) {
        std::string text = r.message();
        // Messages separate their lines with "\r"; these become newlines for the terminal.
        for (char& c : text)
            if (c == '\r') c = '\n';
        ctx.err << "srwcli recalc: " << text << "\n";
        return kExitFail;
    }
    // A single tab-separated line confirms the year and the month range.
    ctx.out << "recalculated\t" << *year << "\t" << *from << "\t" << last << "\n";
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(recalc, "recalc", "--year Y --from M [--to M]",
                "recalculate the General Ledger of months M..M of year Y", RunRecalc,
                "Recalculates the General Ledger (files mA, mB of the year) and the analytic\n"
                "rests kept with it, month by month from --from to --to (the month given with\n"
                "--from alone when --to is missing). Progress on stderr; Ctrl+C stops the\n"
                "run. A recalculation another workstation started within\n"
                "the last hour is not repeated. Needs the rights \"Сальдор\" and the setting\n"
                "\"разрешить пересчет Главной Книги\".\n"
                "\n"
                "example: srwcli recalc --year 2025 --from 1 --to 12\n");

} // namespace srw::cli
