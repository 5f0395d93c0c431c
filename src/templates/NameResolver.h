#pragma once
// The owner's half of an expression: what a name is worth.
//
// TCalc knows numbers and operators only. Every other word of an expression
// ("X(3)", "@MAX(1,2)", "S(301,1,3)", a user constant, a prompt "?Сума%%100")
// is handed to a NameResolver together with the text of its argument list,
// and the number it answers is written into the text in the name's place.
// The template functions implement this interface; the calculator window and
// srwcli use small resolvers of their own.

#include <functional>
#include <optional>
#include <string_view>
#include <utility>

namespace srw {

class NameResolver {
public:
    virtual ~NameResolver() = default;

    // `name` is upper-cased ("?" for a prompt); `arguments` is the text
    // between the parentheses that follow the name, exactly as written
    // unless nested names in it were substituted first, or "0" when no
    // parenthesis follows. A prompt passes the text after the question mark.
    //
    // nullopt means "no such name"; TCalc then inserts 0, the behaviour
    // templates have always relied on. A resolver may evaluate further
    // expressions (its own arguments, a constant holding a formula) through
    // NumberEvaluator::EvalNumber.
    virtual std::optional<double> Resolve(std::string_view name, std::string_view arguments) = 0;
};

// A resolver made of a function, for tests and small owners.
class FunctionResolver final : public NameResolver {
public:
    using Function = std::function<std::optional<double>(std::string_view name, std::string_view arguments)>;
    explicit FunctionResolver(Function f) : f_(std::move(f)) {}
    std::optional<double> Resolve(std::string_view name, std::string_view arguments) override {
        return f_ ? f_(name, arguments) : std::nullopt;
    }

private:
    Function f_;
};

} // namespace srw
