// Conditions of loops, "@IF" and owners, and the @-terms of free texts.
//
// A condition is split at ".AND." first, then ".OR.", then ".XOR.", so
// ".AND." binds loosest; there are no parentheses. Then the first "<", or
// else ">", "=", "#" is the operator (one character: "<=" compares with a
// right side that begins with "="). A leading double quote compares texts,
// a leading "#" dates, anything else numbers with a tolerance of 1e-8.
//
// Dates follow the program's one rule for two-digit years
// (ExpandTwoDigitYear), not the older pivot of 20 that sorted the 2020s
// before 2019.

#include <cmath>

#include "storage/common/Dates.h"
#include "storage/common/TextUtil.h"
#include "templates/TRep.h"

namespace srw {

namespace {

// Numbers differ when they are 1e-8 apart or more. The slack keeps a
// difference written as 1e-8 (5 and 5.00000001) from falling below the
// threshold by the binary representation of its operands.
constexpr double kConditionTolerance = 1e-8 - 1e-14;

bool Compare(char op, int order) {
    switch (op) {
    case '<': return order < 0;
    case '>': return order > 0;
    case '=': return order == 0;
    default: return order != 0;
    }
}

} // namespace

bool TRep::EvalCondition(std::string_view text) {
    if (size_t p = text.find(".AND."); p != std::string_view::npos)
        return EvalCondition(text.substr(0, p)) && EvalCondition(text.substr(p + 5));
    if (size_t p = text.find(".OR."); p != std::string_view::npos)
        return EvalCondition(text.substr(0, p)) || EvalCondition(text.substr(p + 4));
    if (size_t p = text.find(".XOR."); p != std::string_view::npos) {
        const bool a = EvalCondition(text.substr(0, p));
        const bool b = EvalCondition(text.substr(p + 5));
        return a != b;
    }
    size_t p = std::string_view::npos;
    for (char op : {'<', '>', '=', '#'}) {
        p = text.find(op);
        if (p != std::string_view::npos) break;
    }
    if (p == std::string_view::npos) return false;
    const char op = text[p];
    const bool quoted = !text.empty() && text.front() == '"';
    const bool dated = !text.empty() && text.front() == '#' && p > 0;
    if (quoted || dated) {
        auto side = [&](std::string_view s) { return TrimBoth(EvalText(TrimBoth(s))); };
        std::string left = side(text.substr(1, p - 1));
        std::string right = side(text.substr(p + 1));
        if (quoted) {
            if (right == "''") right.clear();
            const int order = left < right ? -1 : left > right ? 1 : 0;
            return Compare(op, order);
        }
        return Compare(op, CompareTextDates(left, right));
    }
    const double a = EvalNumber(TrimBoth(text.substr(0, p)));
    const double b = EvalNumber(TrimBoth(text.substr(p + 1)));
    switch (op) {
    case '<': return a < b;
    case '>': return a > b;
    case '=': return std::fabs(a - b) < kConditionTolerance;
    default: return std::fabs(a - b) >= kConditionTolerance;
    }
}

// Every "@" starts a term that runs to the end of its balanced parentheses
// and, outside them, stops at a blank, one of =<>+-,*/][, a quote or CR.
// Results are not expanded again: a term whose value still holds "@" is an
// error, so data can never turn into further terms.
std::string TRep::ExpandAtTerms(std::string_view text) {
    static constexpr std::string_view kStops = " =<>+-,*/][\"'\r";
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '@') {
            out += text[i++];
            continue;
        }
        size_t j = i + 1;
        int depth = 0;
        while (j < text.size()) {
            const char c = text[j];
            if (c == '(') ++depth;
            else if (c == ')') {
                if (depth > 0 && --depth == 0) {
                    ++j;
                    break;
                }
            } else if (depth == 0 && kStops.find(c) != std::string_view::npos)
                break;
            ++j;
        }
        std::string_view term = text.substr(i, j - i);
        while (!term.empty() && (term.back() == '\'' || term.back() == '"')) {
            term.remove_suffix(1);
            --j;
        }
        std::string value = EvalText(term);
        out += value.find('@') != std::string::npos ? std::string("<ошибка at>") : value;
        i = j;
    }
    return out;
}

} // namespace srw
