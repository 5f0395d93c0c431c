// srwcli report <kind>: the ledger reports of the data folder of the current
// directory. Each kind is a subcommand of its own; every one reads General
// Ledger file A as it is (no recalculation: a missing month is refused, a
// stale one said on stderr).
//
//   report turnover --year Y --month M [--period month|quarter|year|fromquarter]
//                   [--group N] [--format raw|tsv|text|pdf] [--out FILE]
//       raw (default): every chart row with its type and summary flag, the
//       six figures of the report month as file A holds them;
//       tsv: the turnover sheet as the window shows it (grouping, total row);
//       text / pdf: the printout of the sheet.
//   report balance --year Y --month M [--mode 0-4] [--format tsv|text|pdf] [--out FILE]
//
// --landscape turns the sheet for this printout only. Text and TSV are
// UTF-8 unless --encoding asks for the DOS page or Windows-1251.
//       the balance sheet at the end of the month, by the setting BalansMode
//       unless --mode names another kind.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "balances/MbCalc.h"
#include "balances/TOborot.h"
#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "reports/OborotReport.h"
#include "reports/QbalansReport.h"
#include "reports/ReportSource.h"
#include "reports/print/PrintJob.h"
#include "reports/print/PrintSettings.h"
#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"

#ifdef SRW_CLI_PDF
#include <QGuiApplication>

#include "reports/print/ui/PdfOutput.h"
#include "reports/print/ui/QtFontMetricsSource.h"
#endif

namespace srw::cli {

namespace {

// The data folder, its chart and the ledger files of the year, checked.
struct Books {
    // The current directory, also the base for relative paths in the settings.
    std::string cwd;
    Options options;
    // Stays empty unless a chart file was found and loaded.
    Chart chart;
    // Built only after the chart has loaded, because its environment points at chart. A Books
    // value must therefore stay in place while calc is used.
    std::optional<MbCalc> calc;
    int year = 0;
};

// Loads the settings and the chart of the year, builds the calculator and checks the ledger. It
// returns kExitFail, after a message, when there is no chart or month is not yet computed.
int OpenBooks(Books& b, int year, int month, Context& ctx) {
    b.cwd = std::filesystem::current_path().string();
    b.year = year;
    b.options.Load(b.cwd);
    MbEnv env;
    env.journal = JournalEnv::FromOptions(b.options, b.cwd, year, month);
    env.journal.prompt = &ctx.prompt;
    ChartFile charts(env.journal.tranFolder, year);
    const bool old = b.options.GetBool("OldPlan");
    const auto path = PathResolver::Resolve(env.journal.tranFolder + (old ? charts.OldChartName() : charts.ChartName()));
    std::error_code ec;
    ScriptedPrompt quiet;
    // A missing chart file leaves the chart empty, and the check below refuses the run. The
    // error_code form of exists keeps a failing check from throwing.
    if (path && std::filesystem::exists(*path, ec)) charts.Load(b.chart, old, quiet, env.journal.lang);
    if (b.chart.AccountCount() == 0) {
        ctx.err << "srwcli report: no chart of accounts for " << year << "\n";
        return kExitFail;
    }
    env.chart = &b.chart;
    b.calc.emplace(env);
    TOborot ob(b.chart, b.calc->Files(), &ctx.prompt, env.journal.lang);
    const int valid = ob.ValidMonths();
    // A negative count of valid months ends the run without a message of its own here.
    if (valid < 0) return kExitFail;
    // For example, a ledger valid through month 4 with month 6 asked for suggests recalc --from 5
    // --to 6.
    if (valid < month) {
        ctx.err << "srwcli report: the General Ledger is not computed for month " << month
                << " (run: srwcli recalc --year " << year << " --from " << valid + 1 << " --to " << month << ")\n";
        return kExitFail;
    }
    const int stale = b.calc->FirstMonthToCalc();
    // Stale figures only warn. For example, FirstMonthToCalc 3 with month 6 names month 3 on, and
    // the report still runs.
    if (stale <= month) ctx.err << "srwcli report: figures from month " << stale << " on are stale\n";
    return kExitOk;
}

// --encoding (utf8 by default); nullopt when it names no code page.
std::optional<TextCodePage> EncodingOf(const Args& a) {
    // An unknown name gives nullopt, which both reports reject before any output.
    return TextCodePageNamed(a.value("encoding").value_or("utf8"));
}

// Writes `utf8` to --out or stdout in the code page of --encoding.
int Emit(const std::string& utf8, const Args& a, Context& ctx) {
    // Both callers have already validated --encoding, so the UTF-8 fallback does not come into
    // play.
    const TextCodePage page = EncodingOf(a).value_or(TextCodePage::Utf8);
    const std::string text = page == TextCodePage::Dos       ? Utf8ToDos(utf8)
                             : page == TextCodePage::Windows ? Utf8ToWin1251(utf8)
                                                             : utf8;
    const std::optional<std::string> out = a.value("out");
    if (!out) {
        ctx.out << text;
        return kExitOk;
    }
    // Truncates any existing file. The stream state is checked after close, so both a failed write
    // and a failed close are reported.
    std::ofstream f(*out, std::ios::binary | std::ios::trunc);
    f << text;
    f.close();
    if (!f) {
        ctx.err << "srwcli report: cannot write " << *out << "\n";
        return kExitFail;
    }
    return kExitOk;
}

// The printout of a report routine as text or PDF.
int PrintOut(const std::string& format, const std::function<void(PrintSink&)>& routine, const Books& b,
             const Args& a, Context& ctx) {
    const std::optional<std::string> out = a.value("out");
    // A copy of the workstation's print settings: the orientation chosen
    // for this run stays with it and never reaches the session file.
    PrintSettings settings = LoadPrintSettings(b.options);
    // --landscape only changes the local copy of the settings.
    if (a.has("landscape")) settings.landscape = true;
    // Text goes through Emit, so --encoding and --out apply to it as well.
    if (format == "text") return Emit(RenderText(routine, settings), a, ctx);
#ifdef SRW_CLI_PDF
    if (!out) {
        ctx.err << "srwcli report: --format pdf needs --out FILE\n";
        return kExitUsage;
    }
    // Fonts are measured and pages drawn through Qt, which needs an
    // application object; no screen is wanted for a file.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to argc and argv for the life of the application object. Both are locals
    // that live as long as app does.
    int argc = 1;
    char name[] = "srwcli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    settings.output = PrintOutput::Graphic;
    ui::QtFontMetricsSource metrics;
    // Pages are laid out with Graphic output and Qt font metrics, then written as PDF to --out.
    const PageModel model = Render({}, routine, settings, metrics);
    std::string error;
    if (!ui::WritePdf(model, *out, &error)) {
        ctx.err << "srwcli report: " << error << "\n";
        return kExitFail;
    }
    return kExitOk;
#else
    ctx.err << "srwcli report: this build has no PDF output\n";
    return kExitFail;
#endif
}

// raw is accepted only where the caller passes raw=true, that is by the turnover report.
bool KnownFormat(const std::string& f, bool raw) {
    return f == "tsv" || f == "text" || f == "pdf" || (raw && f == "raw");
}

// Loads the rests closing the month before, then the month itself; month 1 asks for the rests of
// month 0. Row i of the result is read against chart account i, so both must have the same order.
int Raw(const Books& b, int month, Context& ctx) {
    TOborot ob(b.chart, b.calc->Files(), &ctx.prompt, b.options.Language());
    ob.LoadRests(month - 1);
    ob.LoadMonth(month);
    const std::string sep = b.options.AccountSeparator();
    ctx.out << "account\tname\ttype\tsummary\topen_debit\topen_credit\tturn_debit\tturn_credit\tclose_debit\t"
               "close_credit\n";
    for (int i = 0; i < ob.Count(); ++i) {
        const obitem it = ob.GetItem(i);
        ctx.out << FormatCode(it.code, sep) << '\t' << TsvCell(b.chart.GetAccount(i).Name()) << '\t'
                << TsvCell(std::string(1, it.type)) << '\t' << (it.IsSummary() ? 1 : 0) << '\t' << TsvNumber(it.openDebit)
                << '\t' << TsvNumber(it.openCredit) << '\t' << TsvNumber(it.turnDebit) << '\t' << TsvNumber(it.turnCredit)
                << '\t' << TsvNumber(it.closeDebit) << '\t' << TsvNumber(it.closeCredit) << '\n';
    }
    return kExitOk;
}

int Turnover(const std::vector<std::string>& args, Context& ctx, const Command& self) {
    Args a(args, {"year", "month", "period", "group", "format", "out", "encoding"}, {"landscape"});
    const auto year = a.integer("year", 1900, 2099);
    const auto month = a.integer("month", 1, 12);
    // Without --group the grouping is 0; with it, the value must lie in 0..kMaxGrouping.
    const auto group = a.has("group") ? a.integer("group", 0, OborotSheet::kMaxGrouping) : std::optional<int>(0);
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (!a.positional().empty()) return UsageError(ctx, self, "unexpected argument '" + a.positional()[0] + "'");
    if (!year || !month) return UsageError(ctx, self, "--year and --month are required");
    const std::string format = a.value("format").value_or("raw");
    if (!KnownFormat(format, true)) return UsageError(ctx, self, "unknown format '" + format + "'");
    if (!EncodingOf(a)) return UsageError(ctx, self, "--encoding is utf8, dos or win");
    PeriodKind kind = PeriodKind::Month;
    if (a.has("period") && !OborotPeriod::ParseKind(*a.value("period"), kind))
        return UsageError(ctx, self, "unknown period '" + *a.value("period") + "'");
    // Raw output has no period, grouping or output file, so asking for any of them is a usage
    // error.
    if (format == "raw" && (kind != PeriodKind::Month || *group != 0 || a.has("out")))
        return UsageError(ctx, self, "--period, --group and --out need --format tsv, text or pdf");

    Books b;
    const OborotPeriod period = OborotPeriod::Make(kind, *month);
    // The ledger is checked up to the last month the period covers, not only up to --month.
    if (const int rc = OpenBooks(b, *year, period.Last(), ctx); rc != kExitOk) return rc;
    // Raw always shows the single month given, whatever period was built.
    if (format == "raw") return Raw(b, *month, ctx);

    std::vector<obitem> items;
    const Lang lang = b.options.Language();
    if (!ReportSource::LoadItems(b.chart, b.calc->Files(), period, items, &ctx.prompt, lang)) return kExitFail;
    OborotSheet sheet(b.chart, std::move(items), ReportSource::OborotViewOf(b.options));
    sheet.SetGrouping(*group);
    if (format == "tsv") {
        std::string text;
        // The header comes from the sheet's own column texts in the report language. Each row then
        // gives code, name and its sums.
        for (int c = 0; c < OborotSheet::kColumns; ++c) text += (c ? "\t" : "") + OborotSheet::HeaderText(c, lang);
        text += "\n";
        for (const OborotRow& r : sheet.Rows()) {
            text += TsvCell(r.code) + "\t" + TsvCell(r.name);
            for (double v : r.sums) text += "\t" + TsvNumber(v);
            text += "\n";
        }
        return Emit(text, a, ctx);
    }
    OborotPrintSetup setup;
    setup.organisation = b.options.OrgName();
    setup.title = period.Title(lang, *year);
    setup.obPrint = b.options.GetInt("OBPrint", 2);
    // The grouping stored in the settings is clamped to the range the sheet accepts; OBPrint
    // defaults to 2.
    setup.printGrouping = std::clamp(b.options.GetInt("BalGrp", 0), 0, OborotSheet::kMaxGrouping);
    // The routine captures sheet and setup by reference. PrintOut runs it before returning, while
    // both still exist.
    return PrintOut(format, [&](PrintSink& s) { OborotReport::Print(s, sheet, setup); }, b, a, ctx);
}

int Balance(const std::vector<std::string>& args, Context& ctx, const Command& self) {
    Args a(args, {"year", "month", "mode", "format", "out", "encoding"}, {"landscape"});
    const auto year = a.integer("year", 1900, 2099);
    const auto month = a.integer("month", 1, 12);
    // Without --mode the setting BalansMode decides, defaulting to 0.
    const auto mode = a.has("mode") ? a.integer("mode", 0, 4) : std::optional<int>();
    if (!a.ok()) return UsageError(ctx, self, a.error());
    if (!a.positional().empty()) return UsageError(ctx, self, "unexpected argument '" + a.positional()[0] + "'");
    if (!year || !month) return UsageError(ctx, self, "--year and --month are required");
    const std::string format = a.value("format").value_or("tsv");
    if (!KnownFormat(format, false)) return UsageError(ctx, self, "unknown format '" + format + "'");
    if (!EncodingOf(a)) return UsageError(ctx, self, "--encoding is utf8, dos or win");

    Books b;
    if (const int rc = OpenBooks(b, *year, *month, ctx); rc != kExitOk) return rc;
    const Lang lang = b.options.Language();
    std::vector<obitem> items;
    if (!ReportSource::LoadItems(b.chart, b.calc->Files(), OborotPeriod::Make(PeriodKind::Month, *month), items,
                                 &ctx.prompt, lang))
        return kExitFail;
    const QbalansSheet sheet(b.chart, items,
                             ReportSource::QbalansViewOf(b.options, mode.value_or(b.options.GetInt("BalansMode", 0))));
    if (format == "tsv") {
        std::string text;
        for (int r = 0; r < sheet.RowCount(); ++r) {
            for (int c = 0; c < QbalansSheet::kColumns; ++c) {
                if (c) text += "\t";
                const QbalansCell* cell = sheet.Cell(r, c);
                // Row 0 is the heading row. Below it, amount columns show the cell's amount, or
                // stay empty when there is no cell or no amount.
                if (r > 0 && QbalansSheet::IsAmountColumn(c))
                    text += cell && cell->hasAmount ? TsvNumber(cell->amount) : "";
                else if (r == 0 && QbalansSheet::IsAmountColumn(c) && sheet.TotalRow() < 0)
                    text += TsvNumber(c == 2 ? sheet.AssetTotal() : sheet.LiabilityTotal());  // section totals
                else
                    text += TsvCell(sheet.CellText(r, c));
            }
            text += "\n";
        }
        return Emit(text, a, ctx);
    }
    QbalansPrintSetup setup;
    setup.organisation = b.options.OrgName();
    const std::string head = b.options.Get("BalansZagFile");
    // A relative header file name is resolved against the current directory.
    if (!head.empty()) setup.headerFile = Options::ResolveFolder(head, b.cwd);
    setup.month = *month;
    setup.year = *year;
    return PrintOut(format, [&](PrintSink& s) { QbalansReport::Print(s, sheet, setup); }, b, a, ctx);
}

// Pairs a subcommand name with the function that runs it. The function gets the arguments after
// the name and the report command itself, for usage errors.
struct Subcommand {
    const char* name;
    int (*run)(const std::vector<std::string>&, Context&, const Command&);
};

constexpr Subcommand kReports[] = {
    {"turnover", Turnover},
    {"balance", Balance},
};

// The first argument picks the report and the rest are handed to it. An unknown name or no
// argument is a usage error.
int RunReport(const std::vector<std::string>& args, Context& ctx) {
    const Command& self = *Registry::Find("report");
    if (args.empty()) return UsageError(ctx, self, "which report?");
    for (const Subcommand& s : kReports)
        if (args[0] == s.name) return s.run(std::vector<std::string>(args.begin() + 1, args.end()), ctx, self);
    return UsageError(ctx, self, "unknown report '" + args[0] + "'");
}

} // namespace

// Registers the report command. Its help text covers both subcommands and the options they share.
SRW_CLI_COMMAND(report, "report",
                "turnover --year Y --month M [--period month|quarter|year|fromquarter] [--group N] "
                "[--format raw|tsv|text|pdf] [--out FILE] [--encoding utf8|dos|win] [--landscape] | balance --year Y "
                "--month M [--mode 0-4] [--format tsv|text|pdf] [--out FILE] [--encoding utf8|dos|win] [--landscape]",
                "ledger reports: the turnover balance sheet and the balance sheet", RunReport,
                "turnover   the turnover balance sheet of month M:\n"
                "  --period month|quarter|year|fromquarter  the month alone, its quarter, the\n"
                "             year up to it, or from the start of its quarter\n"
                "  --group N  group by the first N characters of the account (1-3), or of the\n"
                "             sub-account (4, 5)\n"
                "  --format raw (default): every chart row with its type, summary flag and\n"
                "             the six figures of file A; tsv: the sheet as the window shows it,\n"
                "             with the total row; text or pdf: the printout\n"
                "balance    the balance sheet at the end of month M:\n"
                "  --mode 0-4 by account type (accounts, sub-accounts) or by the balance\n"
                "             sections (sections, with accounts, with sub-accounts); the\n"
                "             setting BalansMode by default\n"
                "  --format tsv (default), text or pdf\n"
                "\n"
                "--out FILE    write there instead of stdout (pdf needs it)\n"
                "--encoding utf8|dos|win  text and tables in UTF-8 (default), the DOS page or\n"
                "             Windows-1251\n"
                "--landscape   the page turned for this printout\n"
                "\n"
                "The General Ledger is read as it is: a month never computed is refused, a\n"
                "stale one is said on stderr (run srwcli recalc first).\n"
                "example: srwcli report turnover --year 2025 --month 6 --format pdf --out t.pdf\n");

} // namespace srw::cli
