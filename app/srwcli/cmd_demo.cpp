// srwcli demo DIR: makes the data folder of the demo company (see
// shell/DemoCompany.h). --year chooses the working year of the books (the
// current year by default), --transactions the size of the year, so that a
// large company can be made for benchmarks; --seed another year of business.
// The folder must be new or empty. On success the counts of what was
// written go to stdout as name<TAB>value lines.

#include <string>
#include <vector>

#include "CliCommand.h"
#include "shell/DemoCompany.h"
#include "storage/common/Date.h"

namespace srw::cli {

namespace {

int RunDemo(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("demo");
    Args args(argv, {"year", "transactions", "seed"});
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (args.positional().size() != 1) return UsageError(ctx, self, "give one folder");
    DemoSettings settings;
    settings.folder = args.positional()[0];
    if (settings.folder.empty()) return UsageError(ctx, self, "give one folder");
    settings.year = args.integer("year", 1901, 2099).value_or(Date::Today().year());
    settings.transactions = args.integer("transactions", 0, 10000000).value_or(DemoJournal::kDefaultTarget);
    settings.seed = static_cast<std::uint64_t>(args.integer("seed", 0, 2000000000).value_or(20240101));
    if (!args.ok()) return UsageError(ctx, self, args.error());

    DemoCompany company(settings);
    const Result result = company.Create(ctx.prompt, ctx.status);
    if (!result) {
        ctx.err << "srwcli: demo: " << result.message() << "\n";
        return kExitFail;
    }
    const DemoSummary& s = company.Summary();
    ctx.out << "folder\t" << settings.folder << "\n"
            << "year\t" << settings.year << "\n"
            << "accounts\t" << s.accounts << "\n"
            << "directories\t" << s.directories << "\n"
            << "objects\t" << s.objects << "\n"
            << "descriptions\t" << s.descriptions << "\n"
            << "transactions\t" << s.transactions << "\n";
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(demo, "demo", "DIR [--year Y] [--transactions N] [--seed S]",
                "make the data folder of the demo company in DIR (new or empty)", RunDemo,
                "Makes a complete data folder in DIR, which must be new or empty: a Ukrainian\n"
                "chart of accounts with opening balances, directories of counterparties,\n"
                "employees, goods and currency rates with their description files, forms, and\n"
                "a year of transactions.\n"
                "\n"
                "--year Y          the year of the books (the current year by default)\n"
                "--transactions N  the number of transactions of the year\n"
                "--seed S          another year of business with the same shape\n"
                "\n"
                "output: what was written, as name<TAB>count lines\n"
                "example: srwcli demo ~/srw-demo --year 2025\n");

} // namespace srw::cli
