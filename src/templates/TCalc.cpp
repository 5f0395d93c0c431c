#include "templates/TCalc.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/CalcValueText.h"

namespace srw {

namespace {

// Functions that parse their own argument text: account codes such as
// "301,,1,31", conditions with ";", field names. Substituting names inside
// would destroy them.
constexpr std::string_view kLiteralFunctions =
    ",@RATE,@ANFVAL,@LINKFVAL,@OBJFVAL,AFLD,APRC,ARKM,ARNM,ARNQ,ARS2,S,SD,SC,D,C,A,@IF,@EXTSPRFLD,"
    "@ROUND,@SRD,@SETVAR,@OD,@OC,@OA,@AVOC,@AVOD,@AF_S,@AF_SD,@AF_SC,@AF_D,@AF_C,"
    // Their text arguments (a directory letter, a document, a library and
    // function name) would otherwise be taken for names and replaced by 0.
    "@AOD,@AOC,@CALL,@AF_K,@AF_S2,@AF_SUMS,@AF_I,@AF_O,";

constexpr double kSmallestDivisor = 1e-30;

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

// Index of the parenthesis closing the one at `open`, or npos.
std::size_t MatchingParen(const std::string& text, std::size_t open) {
    int level = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++level;
        else if (text[i] == ')' && --level == 0) return i;
    }
    return std::string::npos;
}

// Recursive descent over the substituted text, computing as it goes: the
// grammar has no side effects once names are gone, so no tree is needed.
class Parser {
public:
    Parser(std::string_view text, const NumberFormat& fmt) : s_(text), fmt_(fmt) {}

    double Run() {
        Next();
        double v = Expression();
        if (tok_ != Tok::End) SyntaxError(CalcError::Syntax);
        return v;
    }
    CalcError syntaxError() const { return syntax_; }
    CalcError calcError() const { return calc_; }

private:
    enum class Tok { Number, Plus, Minus, Times, Divide, Left, Right, End, Power };

    void SyntaxError(CalcError e) {
        if (syntax_ == CalcError::None) syntax_ = e;
        tok_ = Tok::End;
        pos_ = s_.size();
    }
    void CalcFailed(CalcError e) {
        if (calc_ == CalcError::None) calc_ = e;
    }
    double Checked(double v) {
        if (std::isfinite(v)) return v;
        CalcFailed(CalcError::NotFinite);
        return 0;
    }

    void Next() {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        if (pos_ >= s_.size() || s_[pos_] == '\r' || s_[pos_] == '\n') {
            tok_ = Tok::End;
            return;
        }
        switch (s_[pos_]) {
        case '+': tok_ = Tok::Plus; ++pos_; return;
        case '-': tok_ = Tok::Minus; ++pos_; return;
        case '*': tok_ = Tok::Times; ++pos_; return;
        case '/': tok_ = Tok::Divide; ++pos_; return;
        case '^': tok_ = Tok::Power; ++pos_; return;
        case '(': tok_ = Tok::Left; ++pos_; return;
        case ')': tok_ = Tok::Right; ++pos_; return;
        default: break;
        }
        std::size_t end = s_.find_first_of(" +-*/^()\r\n", pos_);
        if (end == std::string_view::npos) end = s_.size();
        std::optional<double> v = ParseNumber(s_.substr(pos_, end - pos_), fmt_);
        pos_ = end;
        if (!v) {
            SyntaxError(CalcError::Number);
            return;
        }
        tok_ = Tok::Number;
        value_ = *v;
    }

    double Expression() {
        double v = Term();
        while (tok_ == Tok::Plus || tok_ == Tok::Minus) {
            bool plus = tok_ == Tok::Plus;
            Next();
            double r = Term();
            v = Checked(plus ? v + r : v - r);
        }
        return v;
    }

    double Term() {
        double v = Power();
        while (tok_ == Tok::Times || tok_ == Tok::Divide) {
            bool times = tok_ == Tok::Times;
            Next();
            double r = Power();
            if (times) {
                v = Checked(v * r);
            } else if (std::fabs(r) < kSmallestDivisor) {
                CalcFailed(CalcError::DivideByZero);
                v = 0;
            } else {
                v = Checked(v / r);
            }
        }
        return v;
    }

    double Power() {
        double v = Factor();
        while (tok_ == Tok::Power) {
            Next();
            double e = Factor();
            // std::pow is exact where the result is representable (2^3 is 8,
            // 10^2 is 100), which exp(e * log(b)) is not; a negative base
            // with a fractional exponent gives NaN and so an error.
            v = Checked(std::pow(v, e));
        }
        return v;
    }

    double Factor() {
        if (tok_ == Tok::Number) {
            double v = value_;
            Next();
            return v;
        }
        if (tok_ == Tok::Left) {
            if (++depth_ > TCalc::kMaxNesting) {
                SyntaxError(CalcError::Limit);
                return 0;
            }
            Next();
            double v = Expression();
            --depth_;
            if (tok_ != Tok::Right) {
                SyntaxError(CalcError::Syntax);
                return 0;
            }
            Next();
            return v;
        }
        SyntaxError(CalcError::Syntax);
        return 0;
    }

    std::string_view s_;
    const NumberFormat& fmt_;
    std::size_t pos_ = 0;
    Tok tok_ = Tok::End;
    double value_ = 0;
    int depth_ = 0;
    CalcError syntax_ = CalcError::None;
    CalcError calc_ = CalcError::None;
};

} // namespace

std::string_view CalcErrorText(CalcError error, Lang lang) {
    switch (error) {
    case CalcError::None: return "";
    case CalcError::Syntax: return Pick(lang, "помилка у виразі", "ошибка в выражении");
    case CalcError::Number: return Pick(lang, "нечитабельне число", "нечитаемое число");
    case CalcError::DivideByZero: return Pick(lang, "ділення на нуль", "деление на ноль");
    case CalcError::NotFinite: return Pick(lang, "результат поза межами чисел", "результат вне пределов чисел");
    case CalcError::Limit: return Pick(lang, "вираз занадто складний", "выражение слишком сложное");
    }
    return "";
}

bool HasLiteralArguments(std::string_view upperName) {
    if (upperName.empty()) return false;
    std::string key;
    key.reserve(upperName.size() + 2);
    key += ',';
    key += upperName;
    key += ',';
    return kLiteralFunctions.find(key) != std::string_view::npos;
}

TCalc::TCalc(const NumberFormat& fmt, NameResolver* onName) : fmt_(fmt), onName_(onName) {
    // A separator that is also the decimal separator would eat the fraction.
    if (fmt_.thousandsSeparator == fmt_.decimalSeparator) fmt_.thousandsSeparator = '\0';
}

void TCalc::Fail(CalcError error) {
    if (error_ == CalcError::None) error_ = error;
}

double TCalc::Evaluate(std::string_view text) {
    error_ = CalcError::None;
    ownBudget_ = kDefaultResolverBudget;
    text_.assign(Trim(text));
    if (text_.size() > kMaxTextLength) {
        Fail(CalcError::Limit);
        return 0;
    }
    if (onName_ && !Substitute(text_, false, 0)) return 0;
    return Parse(text_);
}

// Finds names from the left and replaces each by its value. Value texts
// consist only of characters the scan skips, so the scan goes on after the
// inserted text instead of from the start; the outcome is the same and the
// work is linear in the number of names.
bool TCalc::Substitute(std::string& text, bool inArguments, int depth) {
    if (depth > kMaxNesting) {
        Fail(CalcError::Limit);
        return false;
    }
    const char dec = fmt_.decimalSeparator;
    const char thou = fmt_.thousandsSeparator;
    auto skipped = [&](char c) {
        return (c != '\0' && std::strchr("0123456789+-/*()^., ", c) != nullptr) || c == dec ||
               (thou != '\0' && c == thou);
    };
    // Inside an argument list a comma ends a name as well.
    const char* nameEnd = inArguments ? "()+-/ ^*," : "()+-/ ^*";
    const char* promptEnd = inArguments ? ")+-/*," : ")+-/*";

    std::size_t pos = 0;
    for (;;) {
        while (pos < text.size() && skipped(text[pos])) ++pos;
        if (pos >= text.size()) return true;

        const std::size_t start = pos;
        std::size_t end;
        std::string name;
        std::string arguments;
        if (text[pos] == '?') {
            end = text.find_first_of(promptEnd, pos + 1);
            if (end == std::string::npos) end = text.size();
            name = "?";
            arguments = text.substr(pos + 1, end - pos - 1);
        } else {
            end = text.find_first_of(nameEnd, pos + 1);
            if (end == std::string::npos) end = text.size();
            name = UpperUtf8(std::string_view(text).substr(pos, end - pos));
            if (end < text.size() && text[end] == '(') {
                std::size_t close = MatchingParen(text, end);
                std::size_t stop = close == std::string::npos ? text.size() : close;
                arguments = text.substr(end + 1, stop - end - 1);
                end = close == std::string::npos ? text.size() : close + 1;
            } else {
                arguments = "0";
            }
            // Nested names first, unless the function reads its argument
            // text itself; inside arguments the list is not consulted.
            if (arguments.find(',') != std::string::npos && (inArguments || !HasLiteralArguments(name))) {
                if (!Substitute(arguments, true, depth + 1)) return false;
            }
        }

        long& budget = budget_ ? *budget_ : ownBudget_;
        if (budget <= 0) {
            Fail(CalcError::Limit);
            return false;
        }
        --budget;
        double value = onName_->Resolve(name, arguments).value_or(0.0);
        if (!std::isfinite(value)) {
            Fail(CalcError::NotFinite);
            return false;
        }
        std::string written = inArguments ? ArgumentValueText(value, fmt_) : TopLevelValueText(value, fmt_);
        text.replace(start, end - start, written);
        if (text.size() > kMaxTextLength) {
            Fail(CalcError::Limit);
            return false;
        }
        pos = start + written.size();
    }
}

double TCalc::Parse(std::string_view text) {
    std::string clean;
    clean.reserve(text.size() + 1);
    if (!text.empty() && text.front() == '-') clean += '0';
    for (char c : text)
        if (fmt_.thousandsSeparator == '\0' || c != fmt_.thousandsSeparator) clean += c;
    if (Trim(clean).empty()) {
        Fail(CalcError::Syntax);
        return 0;
    }
    Parser parser(clean, fmt_);
    double v = parser.Run();
    if (parser.syntaxError() != CalcError::None) {
        Fail(parser.syntaxError());
        return 0;
    }
    if (parser.calcError() != CalcError::None) {
        Fail(parser.calcError());
        return 0;
    }
    return v;
}

} // namespace srw
