// Throughput of the expression evaluator on a typical template cell: three
// resolved names with arguments, a product, a quotient and a sum. Every
// evaluation substitutes the names into the text and parses it afresh, as
// the program does for each cell of a report.

#include <benchmark/benchmark.h>

#include <charconv>

#include "templates/NumberEvaluator.h"
#include "templates/TCalc.h"

namespace {

// X(n) as a journal-order column would answer it.
class Columns final : public srw::NameResolver {
public:
    std::optional<double> Resolve(std::string_view name, std::string_view args) override {
        if (name != "X") return std::nullopt;
        int n = 0;
        std::from_chars(args.data(), args.data() + args.size(), n);
        static constexpr double kValues[] = {0, 12.5, 1234.56, 1.5, 200, 7.25, -3};
        return n >= 0 && n < 7 ? kValues[n] : 0;
    }
};

const srw::NumberFormat kFormat{',', ' ', 2, 3, false};

void BM_EvalNumber(benchmark::State& state) {
    Columns columns;
    srw::NumberEvaluator eval(kFormat, srw::Lang::Ukrainian, nullptr, &columns);
    for (auto _ : state) benchmark::DoNotOptimize(eval.EvalNumber("X(3)*X(4)/100+X(5)"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvalNumber);

void BM_TCalcNoNames(benchmark::State& state) {
    srw::TCalc calc(kFormat);
    for (auto _ : state) benchmark::DoNotOptimize(calc.Evaluate("1,5*200/100+7,25"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TCalcNoNames);

void BM_NestedArguments(benchmark::State& state) {
    Columns columns;
    srw::FunctionResolver names([&](std::string_view name, std::string_view args) -> std::optional<double> {
        if (name == "@MAX") return 1;
        return columns.Resolve(name, args);
    });
    srw::NumberEvaluator eval(kFormat, srw::Lang::Ukrainian, nullptr, &names);
    for (auto _ : state) benchmark::DoNotOptimize(eval.EvalNumber("@MAX(X(3),X(6))*X(2)"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NestedArguments);

} // namespace

BENCHMARK_MAIN();
