#pragma once
// TCalc: one arithmetic expression over doubles, written as text.
//
// Evaluation runs in two stages. First every name in the text is replaced
// by the number its NameResolver answers (left to right, one call per
// occurrence, names inside an argument list before the name that owns the
// list); then the remaining text of numbers, + - * / ^ and parentheses is
// parsed and computed. The grammar, all operators left-associative:
//
//     expression = term { ("+" | "-") term }
//     term       = power { ("*" | "/") power }
//     power      = factor { "^" factor }        2^3^2 is (2^3)^2
//     factor     = number | "(" expression ")"
//
// There is no unary minus except a leading one ("-2^2" is 0-2^2 = -4);
// negative values come back from the resolver as "(0-x)".
//
// Any failure sets the error flag and makes the result 0: a syntax error, a
// number that does not read, a divisor below 1e-30 in magnitude, a result
// that is not finite, and the limits below, which keep a hostile or
// self-referencing expression from exhausting the stack or looping.
//
// The separators come from the NumberFormat given at construction; the
// evaluator reads no process-wide state, so evaluations with different
// settings may run side by side.

#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "templates/NameResolver.h"

namespace srw {

enum class CalcError {
    None,
    Syntax,        // misplaced token, unbalanced parenthesis, empty text
    Number,        // a number text that does not read
    DivideByZero,  // divisor below 1e-30 in magnitude
    NotFinite,     // overflow, a root of a negative number, 0 to a negative power
    Limit,         // nesting, text length or resolver calls beyond the limits
};

// "ділення на нуль" / "деление на ноль" and the like.
std::string_view CalcErrorText(CalcError error, Lang lang);

// True for the names whose argument text reaches the resolver exactly as
// written, without substitution of the names inside it (@OD, S, @IF, ...).
bool HasLiteralArguments(std::string_view upperName);

class TCalc {
public:
    // Parentheses nested deeper than this, in the expression or in argument
    // lists, are an error.
    static constexpr int kMaxNesting = 100;
    // The text may not grow beyond this through substitution.
    static constexpr std::size_t kMaxTextLength = 64 * 1024;
    // Resolver calls allowed to one Evaluate unless a shared budget is set.
    static constexpr long kDefaultResolverBudget = 10000;

    explicit TCalc(const NumberFormat& fmt, NameResolver* onName = nullptr);

    // The resolver; nullptr leaves the text unsubstituted, so that a name
    // is a syntax error.
    void SetOnName(NameResolver* onName) { onName_ = onName; }

    // Resolver calls left, shared by nested evaluations of one outer
    // evaluation; nullptr gives every Evaluate kDefaultResolverBudget.
    void SetResolverBudget(long* remaining) { budget_ = remaining; }

    // The value of the expression, 0 with Error() set when it fails.
    double Evaluate(std::string_view text);

    bool Error() const { return error_ != CalcError::None; }
    CalcError ErrorKind() const { return error_; }
    // The text after trimming and substitution, as the parser saw it.
    const std::string& Text() const { return text_; }

private:
    bool Substitute(std::string& text, bool inArguments, int depth);
    double Parse(std::string_view text);
    void Fail(CalcError error);

    NumberFormat fmt_;
    NameResolver* onName_;
    long* budget_ = nullptr;
    long ownBudget_ = 0;
    CalcError error_ = CalcError::None;
    std::string text_;
};

} // namespace srw
