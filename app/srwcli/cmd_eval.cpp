// srwcli eval EXPR: one expression through the evaluator templates use.
//
// Names are given with --name NAME=VALUE (NAME may carry its argument list,
// "X(3)=1.5"); other names are 0, as in templates. A prompt "?text%%default"
// cannot be answered in a batch run: the default is taken and the run fails.

#include <map>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/NumberEvaluator.h"

namespace srw::cli {

namespace {

class GivenNames final : public NameResolver {
public:
    std::map<std::string, double> values;
    std::optional<double> Resolve(std::string_view name, std::string_view args) override {
        std::string key(name);
        if (args != "0") key += "(" + std::string(args) + ")";
        auto it = values.find(key);
        if (it == values.end()) it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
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

    NumberFormat fmt{'.', '\0', 2, 3, false};
    if (!Separator(args.value("decimal"), fmt.decimalSeparator) || fmt.decimalSeparator == '\0')
        return UsageError(ctx, self, "--decimal is one character");
    if (!Separator(args.value("thousands"), fmt.thousandsSeparator))
        return UsageError(ctx, self, "--thousands is one character or 'none'");

    GivenNames names;
    const NumberFormat point{'.', '\0', 2, 3, false};
    for (const std::string& n : args.values("name")) {
        auto eq = n.find('=');
        std::optional<double> v = eq == std::string::npos ? std::nullopt : ParseNumber(n.substr(eq + 1), point);
        if (eq == 0 || !v) return UsageError(ctx, self, "--name wants NAME=NUMBER, not '" + n + "'");
        names.values[UpperUtf8(n.substr(0, eq))] = *v;
    }

    NumberEvaluator eval(fmt, lang == "ru" ? Lang::Russian : Lang::Ukrainian, &ctx.prompt, &names);
    const double v = eval.EvalNumber(args.positional()[0]);
    if (eval.LastError()) return kExitFail;
    std::string text = FormatPlain(v, decimals);
    if (fmt.decimalSeparator != '.')
        for (char& c : text)
            if (c == '.') c = fmt.decimalSeparator;
    ctx.out << text << "\n";
    return kExitOk;
}

} // namespace

SRW_CLI_COMMAND(eval, "eval",
                "EXPR [--name NAME=NUMBER]... [--decimal C] [--thousands C|none] [--decimals N] [--lang uk|ru]",
                "compute an expression as templates do", RunEval,
                "Computes EXPR as the templates compute their cells, and prints the result.\n"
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
