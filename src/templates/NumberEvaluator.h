#pragma once
// EvalNumber: the one entry through which every numeric expression of the
// program is computed (template cells, @-function arguments, conditions,
// the calculator window).
//
// It adds to TCalc what an owner needs around one evaluation: the prompt
// form "?text%%default", the message "помилка розрахунку: ..." on failure
// (unless Silent), the flag LastError, and the bounds that make nested
// evaluation safe. A resolver may call EvalNumber again for its own
// arguments or for a constant that holds a formula; such nesting is
// limited in depth and all levels of one outer call share one budget of
// resolver calls, so a constant that refers to itself, or a name whose
// value is computed from the same name, ends with the error flag set at
// every level instead of a stack overflow or a loop.
//
// The evaluator answers the prompt name "?" itself (through UserPrompt) and
// passes every other name to the owner's resolver; names nobody knows are 0.

#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/UserPrompt.h"
#include "templates/NameResolver.h"
#include "templates/TCalc.h"

namespace srw {

class NumberEvaluator {
public:
    // EvalNumber calls nested deeper than this fail.
    static constexpr int kMaxDepth = 32;
    // Resolver calls allowed to one outer EvalNumber, nested ones included.
    static constexpr long kResolverBudget = 100000;

    // `prompt` shows the failure message and asks the "?" questions; it may
    // be null (no messages, prompts take their default). `lang` is the
    // interface language of the message.
    NumberEvaluator(const NumberFormat& fmt, Lang lang, UserPrompt* prompt, NameResolver* names = nullptr);

    void SetResolver(NameResolver* names) { names_ = names; }
    void SetNumberFormat(const NumberFormat& fmt) { fmt_ = fmt; }
    const NumberFormat& Format() const { return fmt_; }
    void SetLanguage(Lang lang) { lang_ = lang; }
    void SetPrompt(UserPrompt* prompt) { prompt_ = prompt; }

    // No failure message while set; LastError is set all the same.
    void SetSilent(bool silent) { silent_ = silent; }
    bool Silent() const { return silent_; }

    // The value of `text`; 0 for an empty text. Sets LastError.
    double EvalNumber(std::string_view text);
    // Whether the last EvalNumber (at this nesting level) failed, and why.
    bool LastError() const { return lastError_; }
    CalcError LastErrorKind() const { return lastKind_; }

    // The prompt form without its question mark: "Сума%%100" asks "Сума"
    // with the default 100 (itself an expression). A cancelled or
    // unreadable answer gives the default.
    double AskNumber(std::string_view promptAndDefault);

private:
    class Names final : public NameResolver {
    public:
        explicit Names(NumberEvaluator& owner) : owner_(owner) {}
        std::optional<double> Resolve(std::string_view name, std::string_view arguments) override;

    private:
        NumberEvaluator& owner_;
    };

    double Evaluate(std::string_view text);

    NumberFormat fmt_;
    Lang lang_;
    UserPrompt* prompt_;
    NameResolver* names_;
    Names adapter_{*this};
    bool silent_ = false;
    bool lastError_ = false;
    CalcError lastKind_ = CalcError::None;
    int depth_ = 0;
    long budget_ = kResolverBudget;
    // Set when a nested call hit a limit; every enclosing call then fails,
    // since the values they received from below cannot be trusted.
    bool limitHit_ = false;
};

} // namespace srw
