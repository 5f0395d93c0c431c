/*
 * Wraps one TCalc evaluation with prompts, error reporting and nesting limits. EvalNumber counts
 * its depth and, at the outermost call, refills the resolver budget that every nested TCalc shares
 * through a pointer; a limit hit at any level below makes each enclosing call fail with 0. TCalc
 * reaches names through the Names adapter, which answers "?" with AskNumber and hands every other
 * name to the owner's resolver, so a resolver can re-enter EvalNumber for its own arguments.
 */
#include "templates/NumberEvaluator.h"

#include <algorithm>

#include "storage/common/NumberText.h"

namespace srw {

NumberEvaluator::NumberEvaluator(const NumberFormat& fmt, Lang lang, UserPrompt* prompt, NameResolver* names)
    : fmt_(fmt), lang_(lang), prompt_(prompt), names_(names) {}

std::optional<double> NumberEvaluator::Names::Resolve(std::string_view name, std::string_view arguments) {
    if (name == "?") return owner_.AskNumber(arguments);
    return owner_.names_ ? owner_.names_->Resolve(name, arguments) : std::nullopt;
}

double NumberEvaluator::EvalNumber(std::string_view text) {
    // Only the outermost call resets the budget and the limit flag; nested calls inherit both from
    // it.
    const bool outer = depth_ == 0;
    if (outer) {
        budget_ = kResolverBudget;
        limitHit_ = false;
    }
    double v = 0;
    CalcError kind = CalcError::None;
    // Fails without evaluating at depth 32, on an exhausted budget, or when a deeper call of the
    // same outer evaluation has already hit a limit.
    if (depth_ >= kMaxDepth || budget_ <= 0 || (!outer && limitHit_)) {
        limitHit_ = true;
        kind = CalcError::Limit;
    } else {
        ++depth_;
        if (text.empty()) {
            v = 0;
        } else if (text.front() == '?') {
            v = AskNumber(text.substr(1));
        } else {
            TCalc calc(fmt_, &adapter_);
            calc.SetResolverBudget(&budget_);
            v = calc.Evaluate(text);
            kind = calc.ErrorKind();
        }
        --depth_;
        // A clean result from TCalc still fails when a level below hit a limit, since the values
        // it received from there were zeros.
        if (limitHit_ && kind == CalcError::None) kind = CalcError::Limit;
    }
    if (kind != CalcError::None) v = 0;
    lastError_ = kind != CalcError::None;
    lastKind_ = kind;
    // One message per failed outer evaluation: the levels below a limit
    // would otherwise each report the same failure.
    const bool report = lastError_ && !silent_ && prompt_ && (outer || !limitHit_);
    if (report) {
        std::string message(Pick(lang_, "помилка розрахунку: ", "ошибка расчета: "));
        message += text;
        prompt_->Message(MessageKind::Error, message);
    }
    return v;
}

double NumberEvaluator::AskNumber(std::string_view promptAndDefault) {
    std::string_view question = promptAndDefault;
    double fallback = 0;
    if (auto mark = promptAndDefault.find("%%"); mark != std::string_view::npos) {
        question = promptAndDefault.substr(0, mark);
        // The default is an expression of its own; its failure gives 0
        // without spoiling the caller's flag.
        const bool saved = lastError_;
        const CalcError savedKind = lastKind_;
        fallback = EvalNumber(promptAndDefault.substr(mark + 2));
        if (lastError_) fallback = 0;
        lastError_ = saved;
        lastKind_ = savedKind;
    }
    if (!prompt_) return fallback;
    std::string shown = FormatPlain(fallback, 10);
    // The default is shown with the format's decimal separator, e.g. 2.5 as "2,5" when that
    // separator is ','; a format without one keeps '.'.
    std::replace(shown.begin(), shown.end(), '.', fmt_.decimalSeparator == '\0' ? '.' : fmt_.decimalSeparator);
    std::optional<std::string> answer = prompt_->AskValue(question, shown);
    if (!answer) return fallback;
    return ParseNumber(*answer, fmt_).value_or(fallback);
}

} // namespace srw
