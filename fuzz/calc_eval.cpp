// libFuzzer target for the expression evaluator.
//
// Input: eight bytes that make a double v, then the expression text. Each
// run checks, under every separator pair the settings allow:
//  - the text evaluates without a crash or a hang, with no more resolver
//    calls than the evaluator's budget, however the names recurse;
//  - a failed evaluation gives exactly 0;
//  - a name whose value is v evaluates back to v within 1e-10 (relative for
//    large values), at the top level and through an argument list.
// The resolver answers names with values chosen to stress the writing of
// values back into the text: negative, tiny, huge, fractional.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "storage/common/TextUtil.h"
#include "storage/common/UserPrompt.h"
#include "templates/NumberEvaluator.h"

namespace {

const srw::NumberFormat kPairs[] = {
    {'.', ' ', 2, 3, false}, {',', ' ', 2, 3, false},  {'.', ',', 2, 3, false},
    {',', '.', 2, 3, false}, {'.', '\0', 2, 3, false}, {',', '\'', 2, 3, false},
};

constexpr double kAwkward[] = {0, 1, -1, 1.5, -12.5, 0.005, 5.55e-17, -1e-12, 1e15, 1e300, -1e300, 123456.789, 0.1};

class FuzzNames final : public srw::NameResolver {
public:
    srw::NumberEvaluator* eval = nullptr;
    double v = 0;
    long calls = 0;

    std::optional<double> Resolve(std::string_view name, std::string_view args) override {
        ++calls;
        if (name == "V") return v;
        if (name == "@MAX" || name == "@MIN") {
            double a = eval->EvalNumber(srw::Field(args, ',', 0));
            double b = eval->EvalNumber(srw::Field(args, ',', 1));
            return name == "@MAX" ? std::fmax(a, b) : std::fmin(a, b);
        }
        if (name == "K") return eval->EvalNumber(args);  // a constant holding a formula
        if (name == "SELF") return eval->EvalNumber("SELF+1");
        if (name == "FAN") return eval->EvalNumber("FAN*FAN+FAN");
        if (name == "NAN") return std::nan("");
        if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'M') return kAwkward[name[0] - 'A'];
        return std::nullopt;
    }
};

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8 || size > 4096 + 8) return 0;
    double v = 0;
    std::memcpy(&v, data, 8);
    const std::string_view text(reinterpret_cast<const char*>(data) + 8, size - 8);

    srw::ScriptedPrompt prompt(true);
    for (const srw::NumberFormat& fmt : kPairs) {
        FuzzNames names;
        srw::NumberEvaluator eval(fmt, srw::Lang::Ukrainian, &prompt, &names);
        eval.SetSilent(true);
        names.eval = &eval;

        const double r = eval.EvalNumber(text);
        Check(names.calls <= srw::NumberEvaluator::kResolverBudget, "resolver calls within the budget");
        Check(!eval.LastError() || r == 0, "an error gives 0");
        Check(std::isfinite(r), "a finite result");

        if (!std::isfinite(v)) continue;
        names.v = v;
        const double tolerance = 1e-10 * std::fmax(1.0, std::fabs(v));
        const double top = eval.EvalNumber("V");
        Check(!eval.LastError() && std::fabs(top - v) <= tolerance, "V reads back at the top level");
        const double nested = eval.EvalNumber("@MAX(V,V)");
        Check(!eval.LastError() && std::fabs(nested - v) <= tolerance, "V reads back through arguments");
    }
    return 0;
}
