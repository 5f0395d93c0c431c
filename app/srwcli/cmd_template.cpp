// srwcli template run FILE: a printed form or user report of the data folder
// of the current directory, without a window.
//
//   template run FILE --year Y --month M [--day D] [--answers NAME=VALUE]...
//                [--format text|pdf] [--out FILE] [--encoding utf8|dos|win]
//
// FILE is a path, or a name in the descriptors folder of the settings. The
// loops of the template step through the transactions of the month with
// the account the template keeps in its variable RAH (TRepJournalOwner);
// the directories of the year answer currency codes and @RATE.
// Questions of the template are answered from --answers (NAME is the cell's
// variable name, "_LINE" + its line for a question without one, or the
// question's text); nobody can answer anything else, so a question left
// without an answer fails the run, naming it, and nothing is written.
// text (default): characters on the page (RepTextSink), on stdout or, with
// --out, through the print job's text writer (page ends included); UTF-8
// unless --encoding asks for the DOS page or Windows-1251 (the printer's
// code page of the settings is for the windows program's printouts); pdf:
// the print job's graphic pages through the PDF writer.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "balances/MbCalcSetup.h"
#include "ledger/Options.h"
#include "ledger/Tans.h"
#include "reports/print/PrintJob.h"
#include "reports/print/PrintSettings.h"
#include "reports/print/TextOutput.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"
#include "templates/RepLedger.h"
#include "templates/RepLoad.h"
#include "templates/RepResolver.h"
#include "templates/RepTextSink.h"
#include "templates/TRep.h"
#include "templates/TRepJournalOwner.h"
#include "templates/TRepSetup.h"

#ifdef SRW_CLI_PDF
#include <QGuiApplication>

#include "reports/print/ui/PdfOutput.h"
#include "reports/print/ui/QtFontMetricsSource.h"
#endif

namespace srw::cli {

namespace {

int Fail(Context& ctx, const std::string& message) {
    ctx.err << "srwcli template: " << message << "\n";
    return kExitFail;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
    f.close();
    return static_cast<bool>(f);
}

int Unanswered(const TRep& rep, Context& ctx) {
    std::string names;
    for (const std::string& n : rep.Unanswered()) names += (names.empty() ? "" : ", ") + n;
    return Fail(ctx, "question not answered: " + names + " (give --answers NAME=VALUE)");
}

#ifdef SRW_CLI_PDF
int WritePdfOut(TRep& rep, PrintSettings settings, const std::string& out, Context& ctx) {
    int argc = 1;
    char name[] = "srwcli";
    char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ui::QtFontMetricsSource metrics;
    settings.output = PrintOutput::Graphic;
    if (rep.Orientation() != RepOrientation::Settings) settings.landscape = rep.Orientation() == RepOrientation::Landscape;
    PageModel model = Render("печать документа", [&](PrintSink& s) { rep.Print(s); }, settings, metrics);
    if (!rep.Unanswered().empty()) return Unanswered(rep, ctx);
    std::string error;
    if (!ui::WritePdf(model, out, &error)) return Fail(ctx, error);
    return kExitOk;
}
#endif

int RunTemplate(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("template");
    Args args(argv, {"year", "month", "day", "answers", "format", "out", "encoding"});
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (args.positional().size() != 2 || args.positional()[0] != "run")
        return UsageError(ctx, self, "give: run FILE");
    if (!args.has("year") || !args.has("month")) return UsageError(ctx, self, "--year and --month are required");
    const int year = args.integer("year", 1900, 2099).value_or(0);
    const int month = args.integer("month", 1, 12).value_or(0);
    const int day = args.has("day") ? args.integer("day", 1, 31).value_or(1) : 1;
    if (!args.ok()) return UsageError(ctx, self, args.error());
    const std::string format = args.value("format").value_or("text");
    if (format != "text" && format != "pdf") return UsageError(ctx, self, "--format is text or pdf");
    if (format == "pdf" && !args.has("out")) return UsageError(ctx, self, "--format pdf needs --out FILE");
    const std::optional<TextCodePage> encoding = TextCodePageNamed(args.value("encoding").value_or("utf8"));
    if (!encoding) return UsageError(ctx, self, "--encoding is utf8, dos or win");
    if (format == "pdf" && args.has("encoding")) return UsageError(ctx, self, "--encoding is for text output");
    std::map<std::string, std::string> answers;
    for (const std::string& a : args.values("answers")) {
        const size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) return UsageError(ctx, self, "--answers wants NAME=VALUE, not '" + a + "'");
        std::string name = TrimBoth(a.substr(0, eq));
        answers[name] = a.substr(eq + 1);
        answers[UpperUtf8(name)] = a.substr(eq + 1);
    }

    const std::string cwd = std::filesystem::current_path().string();
    Options options;
    options.Load(cwd);
    RepContext context = MakeRepContext(options, cwd, year, month, day, &ctx.prompt);

    std::string file = args.positional()[1];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        auto found = RepLoader::FindFile({Options::ResolveFolder(options.DefFolder(), cwd)}, file);
        if (!found) return Fail(ctx, "no template file " + file);
        file = *found;
    }

    MbSetup setup;
    setup.options = &options;
    setup.currentFolder = cwd;
    setup.prompt = &ctx.prompt;
    // The directories of the data folder's year: currency codes and @RATE.
    std::unique_ptr<TANS> registry = OpenRepRegistry(options, cwd, year, month, ctx.prompt);
    Result why;
    std::unique_ptr<RepLedger> ledger = RepLedger::Open(setup, year, month, &ctx.status, registry.get(), why);
    if (!ledger) ctx.err << "srwcli template: no ledger functions: " << why.message() << "\n";

    TRep rep(context);
    RepResolver names(rep, ledger.get());
    rep.SetResolver(&names);
    rep.SetAnswers(answers);
    JournalEnv journal = JournalEnv::FromOptions(options, cwd, year, month);
    journal.prompt = &ctx.prompt;
    TRepJournalOwner owner(journal, TRepJournalOwner::kAccountVariable);
    owner.Attach(rep);
    if (!rep.LoadTemplate(file)) return Fail(ctx, "cannot read " + file);
    if (rep.Output() != RepOutput::Preview) return Fail(ctx, "office output (MSWORD, MSEXCEL) is not available here");
    rep.Prepare();
    if (!rep.Unanswered().empty()) return Unanswered(rep, ctx);

    PrintSettings settings = LoadPrintSettings(options);
    settings.stamp = false;  // a form carries no print stamp
    if (format == "pdf") {
#ifdef SRW_CLI_PDF
        return WritePdfOut(rep, settings, *args.value("out"), ctx);
#else
        return Fail(ctx, "this build has no PDF output");
#endif
    }
    RepTextSink sink;
    rep.Print(sink);
    if (!rep.Unanswered().empty()) return Unanswered(rep, ctx);
    const PageModel& model = sink.Model();
    if (!args.has("out")) {
        std::string text;
        for (const Page& p : model.pages) text += ReplaceAll(p.text, "\r\n", "\n") + "\f\n";
        ctx.out << (*encoding == TextCodePage::Dos       ? Utf8ToDos(text)
                    : *encoding == TextCodePage::Windows ? Utf8ToWin1251(text)
                                                         : text);
        return kExitOk;
    }
    settings.codePage = *encoding;
    const std::string bytes = TextPagesBytes(model, settings, 1, model.PageCount());
    if (!WriteBytes(*args.value("out"), bytes)) return Fail(ctx, "cannot write " + *args.value("out"));
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(template_, "template",
                "run FILE --year Y --month M [--day D] [--answers NAME=VALUE]... [--format text|pdf] [--out FILE] "
                "[--encoding utf8|dos|win]",
                "print a form or user report template", RunTemplate,
                "Runs a form or user report template (FILE: a path, or a name in the\n"
                "descriptors folder of the settings) for month M of year Y (--year, --month)\n"
                "and day D (--day, the first of the month by default).\n"
                "\n"
                "--answers NAME=VALUE  the answer to a question of the template (repeatable):\n"
                "                      NAME is the cell's variable, \"_LINE\" + its line for a\n"
                "                      question without one, or the question's text; a\n"
                "                      question left without an answer fails the run and\n"
                "                      nothing is written\n"
                "--format text|pdf     characters on the page (default) or the graphic pages\n"
                "                      as PDF (needs --out)\n"
                "--out FILE            write there instead of stdout\n"
                "--encoding utf8|dos|win  the text in UTF-8 (default), the DOS page or\n"
                "                      Windows-1251\n"
                "\n"
                "example: srwcli template run FORM/REESTR.REP --year 2025 --month 3 --answers RAH=311/1\n");

} // namespace srw::cli
