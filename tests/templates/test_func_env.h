/*
 * FakeEnv implements RepEnv with public fields that tests set directly: the date, loop counter,
 * variables, text answers, owner callbacks, user, calendar and a scripted prompt. The evaluator is
 * built without a resolver, so a test must call Use before evaluating names; the remaining
 * overrides return those fields or fixed answers.
 */
#pragma once
// A template run without a template: the RepEnv the function tests give
// RepResolver. Numbers go through the real evaluator with the resolver
// under test; texts are taken as written (quotes removed), which is all
// the numeric names need of EvalText.

#include <map>
#include <optional>
#include <string>

#include "storage/common/TextUtil.h"
#include "storage/common/UserPrompt.h"
#include "templates/NumberEvaluator.h"
#include "templates/RepEnv.h"
#include "templates/RepResolver.h"

namespace srw::functest {

class FakeEnv final : public RepEnv {
public:
    FakeEnv() : eval_(fmt_.Numbers(), Lang::Russian, &prompt) {}

    int Year() const override { return year; }
    int Month() const override { return month; }
    int Day() const override { return day; }
    RepFormat& Format() override { return fmt_; }
    // Trims, drops one quote at each end, then returns the answer from texts if the bare text is a
    // key there, else the bare text itself.
    std::string EvalText(std::string_view text) override {
        std::string t = TrimBoth(text);
        if (!t.empty() && t.front() == '"') t.erase(0, 1);
        if (!t.empty() && t.back() == '"') t.pop_back();
        if (const auto it = texts.find(t); it != texts.end()) return it->second;
        return t;
    }
    double EvalNumber(std::string_view text) override {
        // The number format is passed again before each evaluation, so changes made to the format
        // between calls take effect.
        eval_.SetNumberFormat(fmt_.Numbers());
        return eval_.EvalNumber(text);
    }
    bool EvalCondition(std::string_view text) override { return EvalNumber(text) != 0; }
    // Tests turn variables on just by filling vars.
    bool HasRecords() const override { return !vars.empty(); }
    std::optional<std::string> GetVar(std::string_view name) override {
        std::string n = UpperUtf8(TrimBoth(name));
        if (!n.empty() && n[0] == '@') n.erase(0, 1);
        const auto it = vars.find(n);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    }
    // Only an existing name is cleared, and to an empty value rather than erased, so HasRecords
    // stays true after a clear.
    void ClearVar(std::string_view name) override {
        std::string n = UpperUtf8(TrimBoth(name));
        if (!n.empty() && n[0] == '@') n.erase(0, 1);
        if (vars.count(n)) vars[n].clear();
    }
    std::optional<double> OnValue(std::string_view name, std::string_view arguments) override {
        // An unset callback answers nullopt, so the owner gives no value for the name.
        if (!onValue) return std::nullopt;
        return onValue(name, arguments);
    }
    std::optional<std::string> OnText(std::string_view text) override {
        if (!onText) return std::nullopt;
        return onText(text);
    }
    int LoopCounter() const override { return loop; }
    RepUser User() const override { return user; }
    std::string AnSelResult() const override { return anSel; }
    std::optional<ProductionDayCounts> ProductionDays(int, int) override { return std::nullopt; }
    const RepCalendar& WorkCalendar() const override { return calendar; }
    UserPrompt* Prompt() override { return &prompt; }
    Lang Language() const override { return Lang::Russian; }
    bool Restricted() const override { return restricted; }

    // Attach the resolver under test.
    void Use(NameResolver* names) { eval_.SetResolver(names); }

    int year = 2003, month = 5, day = 15, loop = 0;
    bool restricted = false;
    std::map<std::string, std::string> vars;     // upper-cased names without "@"
    std::map<std::string, std::string> texts;    // EvalText answers
    std::function<double(std::string_view, std::string_view)> onValue;
    std::function<std::string(std::string_view)> onText;
    RepUser user;
    std::string anSel;
    RepCalendar calendar;
    ScriptedPrompt prompt{true};

private:
    // fmt_ is declared before eval_ so it is constructed first; the constructor hands
    // fmt_.Numbers() to eval_.
    RepFormat fmt_;
    NumberEvaluator eval_;
};

} // namespace srw::functest
