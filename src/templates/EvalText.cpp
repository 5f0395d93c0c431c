// EvalText: the text a cell expression prints.
//
// The first character decides: "=" a number, a double quote only stops a
// leading "=" from meaning one, "%" organisation data and the run's
// formatting commands, "?" a text question; then the functions of the text
// table (EvalTextFunctions.cpp); anything else is a sequence of items
// joined by "+" (with a blank) or "++" (without).
//
// Values from data never become expression text. Where an item sequence
// adds a variable to the next item ("@S+5" with S = 10 prints 15,00), both
// are read as numbers and added here, instead of pasting the variable's
// text into a new expression, where "1+@X" stored by an answer would have
// been computed.

#include <cctype>
#include <cmath>

#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"
#include "templates/RepLoad.h"
#include "templates/RoundToStep.h"
#include "templates/TRep.h"

namespace srw {

namespace {

constexpr int kMaxTextDepth = 64;
constexpr int kDefaultDecimals = 2;

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::optional<int> ReadInt(std::string_view text) {
    const std::string t = TrimBoth(text);
    if (t.empty()) return std::nullopt;
    auto v = ParseNumber(t, NumberFormat{'.', '\0', 2, 3, false});
    if (!v || std::fabs(*v) > 1e6) return std::nullopt;
    return static_cast<int>(*v);
}

int ClampDecimals(int d) { return d < 0 ? 0 : d > 15 ? 15 : d; }

// Guards against a text that evaluates itself (a variable or a file that
// names itself): beyond the depth the text is empty.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    bool TooDeep() const { return depth_ > kMaxTextDepth; }

private:
    int& depth_;
};

} // namespace

std::string TRep::EvalText(std::string_view expr) {
    DepthGuard guard(textDepth_);
    if (guard.TooDeep() || expr.empty()) return {};
    if (expr.front() == '=') return NumericCell(expr.substr(1));
    if (expr.front() == '"') {
        expr.remove_prefix(1);
        if (expr.empty()) return {};
    }
    if (expr.front() == '%') return PercentItem(expr);
    if (expr.front() == '?') return AskText(expr.substr(1));
    if (auto f = TextFunction(expr)) return *f;
    return ItemSequence(expr);
}

std::string TRep::RoundedText(double value, int decimals, bool grouped) {
    decimals = ClampDecimals(decimals);
    return CellNumberText(RoundToStep(value, StepOfDigits(decimals)), decimals, fmt_.decimalPoint, grouped,
                          fmt_.thousandsSeparator);
}

std::string TRep::NumericCell(std::string_view body) {
    if (StartsWith(body, "@ROUND(") && body.size() > 9) {
        // "=@ROUND(expr,digits)": the last comma, at position 10 or later of
        // the whole cell, separates the digits from the expression.
        const size_t comma = body.rfind(',');
        if (comma != std::string_view::npos && comma >= 8) {
            const int digits = ReadInt(body.substr(comma + 1, body.size() - comma - 2)).value_or(fmt_.decimals);
            return RoundedText(EvalNumber(body.substr(7, comma - 7)), digits, fmt_.thousands);
        }
    }
    const double v = EvalNumber(body);
    return CellNumberText(RoundToStep(v, fmt_.roundStep), ClampDecimals(fmt_.decimals), fmt_.decimalPoint,
                          fmt_.thousands, fmt_.thousandsSeparator);
}

std::string TRep::PercentItem(std::string_view text) {
    const size_t plus = text.find('+');
    const std::string_view code = text.substr(0, plus);
    std::string rest;
    if (plus != std::string_view::npos) {
        std::string_view r = text.substr(plus + 1);
        if (!r.empty() && r.front() == '+')
            rest = EvalText(r.substr(1));
        else if (!r.empty())
            rest = " " + EvalText(r);
    }
    if (ctx_.constantText) {
        if (auto c = ctx_.constantText(code)) return *c + rest;
    }
    // Formatting commands change this run only.
    if (code == "%PREC") {
        fmt_.decimals = kDefaultDecimals;
    } else if (StartsWith(code, "%PREC(")) {
        const std::string_view n = code.substr(6, code.size() > 7 ? code.size() - 7 : 0);
        fmt_.decimals = ClampDecimals(ReadInt(n).value_or(kDefaultDecimals));
    } else if (StartsWith(code, "%ROUND(")) {
        const std::string_view x = code.substr(7, code.size() > 8 ? code.size() - 8 : 0);
        auto step = ParseNumber(x, NumberFormat{'.', '\0', 2, 3, false});
        if (step && *step > 0 && std::isfinite(*step)) fmt_.roundStep = *step;
    } else if (StartsWith(code, "%DECIMALPOINT(") && code.size() >= 16) {
        fmt_.decimalPoint = code[14];
    } else if (code == "%DECIMALPOINT") {
        fmt_.decimalPoint = ctx_.format.decimalSeparator;
    }
    return rest;
}

std::string TRep::ItemSequence(std::string_view expr) {
    const size_t plus = expr.find('+');
    const std::string_view head = expr.substr(0, plus);
    std::string_view rest = plus == std::string_view::npos ? std::string_view{} : expr.substr(plus + 1);
    if (plus != std::string_view::npos && !head.empty() && head.back() == '"') {
        if (!rest.empty() && rest.front() == '"') rest.remove_prefix(1);
        return std::string(head.substr(0, head.size() - 1)) + "+" + std::string(rest);
    }
    std::string computed;
    if (!rest.empty()) computed = rest.front() == '+' ? EvalText(rest.substr(1)) : " " + EvalText(rest);

    if (!head.empty() && head.front() == '@' && HasRecords()) {
        if (auto value = GetVar(head)) {
            const auto digit = [](char c) { return c >= '0' && c <= '9'; };
            if (!value->empty() && digit(value->front()) && computed.size() > 1 && digit(computed[1])) {
                const NumberFormat numbers = fmt_.Numbers();
                auto a = ParseNumber(*value, numbers);
                auto b = ParseNumber(computed, numbers);
                if (a && b)
                    return CellNumberText(RoundToStep(*a + *b, fmt_.roundStep), ClampDecimals(fmt_.decimals),
                                          fmt_.decimalPoint, fmt_.thousands, fmt_.thousandsSeparator);
            }
            return TrimBoth(TrimBoth(*value) + computed);
        }
    }
    const unsigned char first = head.empty() ? 0 : static_cast<unsigned char>(head.front());
    if (head.empty() || std::isdigit(first) || first > 127) return std::string(head) + computed;
    if (auto answer = OnText(head)) return *answer + computed;
    return std::string(head) + computed;
}

std::optional<std::string> TRep::ResolveFile(std::string_view name) const {
    return RepLoader::FindFile(ctx_.fileFolders, name);
}

// "@SUBST(file)rest": the file's text runs restricted: it may compute and
// print, but not call libraries, step counters, write variables, ask or
// show anything, since a file named by a template is outside its author's
// view.
std::string TRep::Subst(std::string_view expr) {
    const size_t close = expr.find(')');
    const std::string_view name = expr.substr(7, close == std::string_view::npos ? std::string_view::npos : close - 7);
    std::string out;
    if (auto path = ResolveFile(TrimBoth(name))) {
        std::string text = Win1251ToUtf8(ReadTextFile(*path));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        ++restricted_;
        out = EvalText(text);
        --restricted_;
    }
    if (close != std::string_view::npos && close + 1 < expr.size()) {
        const std::string tail = TrimBoth(expr.substr(close + 1));
        if (!tail.empty()) out += EvalText(tail);
    }
    return out;
}

} // namespace srw
