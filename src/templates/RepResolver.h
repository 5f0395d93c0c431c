#pragma once
// RepResolver: the numeric names of template expressions.
//
// TCalc hands every name it meets to a NameResolver; this one knows the
// names of the template language: the ledger functions (S, SD, SC, D, C, A,
// @OD, @OC, @OA, @AOD, @AOC, @SRD, @AF_...), rates and tax, dates, the
// interpreter's own numbers (@M, @Q, @YEAR, @NUMP ...), user constants and
// template variables, and passes the rest to the owner's OnValue.
//
// Use: the owner of a template run (the window that prints) makes it with
// the run's RepEnv (normally the TRep itself) and the ledger of the run,
// and hands it to the interpreter:
//
//     auto ledger = RepLedger::Open(setup, year, month, status, &ans, why);
//     TRep rep(context);
//     RepResolver names(rep, ledger.get(), RepCall::FromOptions(options, currentFolder));
//     rep.SetResolver(&names);
//
// Every piece is optional: without a ledger the ledger functions are
// unknown names (OnValue decides, else 0) and constants, the tax scale
// and currency rates give 0; without a plug-in folder "@CALL" is off.
//
// Arguments come as the text between the parentheses, "0" when there were
// none. "(number)" arguments are computed with env.EvalNumber and
// "(text)" ones with env.EvalText; the rest are taken as written, trimmed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Date.h"
#include "templates/NameResolver.h"
#include "templates/RepCall.h"

namespace srw {

class AccountCode;
class RepEnv;
class RepLedger;

class RepResolver final : public NameResolver {
public:
    RepResolver(RepEnv& env, RepLedger* ledger, RepCall call = RepCall({}));

    std::optional<double> Resolve(std::string_view name, std::string_view arguments) override;

    // The currency codes a bare name may be ("USD", "EUR", "$", ...).
    static bool IsCurrencyName(std::string_view upperName);

    // Whether the name (upper case, with or without an argument list) is a
    // function that reads a data folder: the ledger, the directories and
    // their rates, the settings' tax scale, the calendar files, files named
    // by the template, the session's user, the owner's data, plug-ins.
    // A calculator without a data folder refuses these rather than give 0.
    static bool NeedsDataFolder(std::string_view upperName, bool hasArguments);

    // Comma-separated arguments outside parentheses and double quotes, each
    // trimmed; "0" (no arguments) gives an empty list.
    static std::vector<std::string> SplitArguments(std::string_view arguments, char separator = ',');

private:
    std::optional<double> Ledger(std::string_view name, const std::vector<std::string>& args);
    std::optional<double> Turnovers(std::string_view name, const std::vector<std::string>& args);
    double Analytic(std::string_view kind, const std::vector<std::string>& args);
    double Rate(const std::vector<std::string>& args);
    double Bare(std::string_view name);
    double Number(const std::string& text);
    int Integer(const std::string& text);
    double DateNumber(std::string_view name, const std::vector<std::string>& args);
    Date Today() const;
    AccountCode Account(const std::string& text) const;
    void Tell(const std::string& message);

    RepEnv& env_;
    RepLedger* ledger_;
    RepCall call_;
};

} // namespace srw
