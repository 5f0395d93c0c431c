// srwcli eval EXPR: one expression through the evaluator templates use.
//
// The template functions that need no data folder are there (@MIN, @MAX,
// @ROUND, @INT, @CENT, @ABS, @IF, the date functions, @CKDM, ...), computed
// on today's date as "now". Functions that read a data folder (the ledger,
// rates and currency codes, the tax scale, calendars, files, the user) are
// refused by name with exit 1: giving 0 for them would be a wrong figure.
// Other names are given with --name NAME=VALUE (NAME may carry its argument
// list, "X(3)=1.5"); names nobody knows are 0, as in templates. A prompt
// "?text%%default" cannot be answered in a batch run: the default is taken
// and the run fails.

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/RepResolver.h"
#include "templates/TRep.h"

namespace srw::cli {

namespace {

// --name values first, then the refusal of what needs a data folder, then
// the template functions.
class EvalNames final : public NameResolver {
public:
    std::map<std::string, double> values;
    std::vector<std::string> refused;
    NameResolver* functions = nullptr;

    std::optional<double> Resolve(std::string_view name, std::string_view args) override {
        std::string key(name);
        if (args != "0") key += "(" + std::string(args) + ")";
        auto it = values.find(key);
        if (it == values.end()) it = values.find(std::string(name));
        if (it != values.end()) return it->second;
        if (RepResolver::NeedsDataFolder(name, TrimBoth(args) != "0" && !TrimBoth(args).empty())) {
            if (std::find(refused.begin(), refused.end(), name) == refused.end()) refused.emplace_back(name);
            return 0.0;
        }
        return functions ? functions->Resolve(name, args) : std::nullopt;
    }
};

bool Separator(const std::optional<std::string>& text, char& out) {
    if (!text) return true;
    if (*text == "none") {
        out = '\0';
        return true;
    }
    if (text->size() != 1 || (*text)[0] == '\0') return false;
    out = (*text)[0];
    return true;
}

int RunEval(const std::vector<std::string>& argv, Context& ctx) {
    const Command& self = *Registry::Find("eval");
    Args args(argv, {"name", "decimal", "thousands", "decimals", "lang"});
    if (!args.ok()) return UsageError(ctx, self, args.error());
    if (args.positional().size() != 1) return UsageError(ctx, self, "give one expression");
    const int decimals = args.integer("decimals", 0, 15).value_or(10);
    if (!args.ok()) return UsageError(ctx, self, args.error());
    const std::string lang = args.value("lang").value_or("uk");
    if (lang != "uk" && lang != "ru") return UsageError(ctx, self, "--lang is uk or ru");

    RepContext context;
    context.format.decimalSeparator = '.';
    context.format.decimalPoint = '.';
    context.format.thousandsSeparator = '\0';
    if (!Separator(args.value("decimal"), context.format.decimalPoint) || context.format.decimalPoint == '\0')
        return UsageError(ctx, self, "--decimal is one character");
    context.format.decimalSeparator = context.format.decimalPoint;
    if (!Separator(args.value("thousands"), context.format.thousandsSeparator))
        return UsageError(ctx, self, "--thousands is one character or 'none'");

    EvalNames names;
    const NumberFormat point{'.', '\0', 2, 3, false};
    for (const std::string& n : args.values("name")) {
        auto eq = n.find('=');
        std::optional<double> v = eq == std::string::npos ? std::nullopt : ParseNumber(n.substr(eq + 1), point);
        if (eq == 0 || !v) return UsageError(ctx, self, "--name wants NAME=NUMBER, not '" + n + "'");
        names.values[UpperUtf8(n.substr(0, eq))] = *v;
    }

    // Today is the date of the date functions and of @M, @YEAR, @D.
    const std::time_t t = std::time(nullptr);
    std::tm today{};
    localtime_r(&t, &today);
    context.year = today.tm_year + 1900;
    context.month = today.tm_mon + 1;
    context.day = today.tm_mday;
    context.lang = lang == "ru" ? Lang::Russian : Lang::Ukrainian;
    context.sump.wordsLang = context.lang;
    context.prompt = &ctx.prompt;

    TRep rep(context);
    RepResolver functions(rep, nullptr);
    names.functions = &functions;
    rep.SetResolver(&names);
    const double v = rep.EvalNumber(args.positional()[0]);
    if (!names.refused.empty()) {
        std::string list;
        for (const std::string& n : names.refused) list += (list.empty() ? "" : ", ") + n;
        ctx.err << "srwcli eval: " << list << " reads a data folder; use it in a template (srwcli template run)\n";
        return kExitFail;
    }
    if (rep.LastError() || !rep.Unanswered().empty()) return kExitFail;
    std::string text = FormatPlain(v, decimals);
    if (context.format.decimalPoint != '.')
        for (char& c : text)
            if (c == '.') c = context.format.decimalPoint;
    ctx.out << text << "\n";
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(eval, "eval",
                "EXPR [--name NAME=NUMBER]... [--decimal C] [--thousands C|none] [--decimals N] [--lang uk|ru]",
                "compute an expression as templates do (the functions that need no data folder)", RunEval,
                "Computes EXPR as the templates compute their cells, and prints the result.\n"
                "The template functions that need no data folder are there (@MIN, @MAX,\n"
                "@ROUND, @IF, the date functions, ...).\n"
                "\n"
                "--name NAME=NUMBER  a value for a name, with its arguments: X(3)=1.5\n"
                "                    (repeatable); other names are 0\n"
                "--decimal C         the decimal separator of typed numbers\n"
                "--thousands C|none  the thousands separator\n"
                "--decimals N        decimals of the printed result, 0-15 (10 by default)\n"
                "--lang uk|ru        the language of the evaluator (uk by default)\n"
                "\n"
                "example: srwcli eval 'X(1)*20/100' --name 'X(1)=1500' \n");

} // namespace srw::cli
