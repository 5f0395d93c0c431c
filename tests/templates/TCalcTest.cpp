// The evaluator as templates see it: every case goes through EvalNumber
// with a resolver that knows a handful of names, under the separator pair
// the case names. The resolver records its calls so that the order of
// substitution and the argument texts are pinned too.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "templates/CalcValueText.h"
#include "templates/NumberEvaluator.h"
#include "templates/TCalc.h"
#include "storage/common/TextUtil.h"

namespace srw {
namespace {

const NumberFormat kPointSpace{'.', ' ', 2, 3, false};
const NumberFormat kCommaSpace{',', ' ', 2, 3, false};
const NumberFormat kPointComma{'.', ',', 2, 3, false};
const NumberFormat kCommaPoint{',', '.', 2, 3, false};
const NumberFormat kPointNone{'.', '\0', 2, 3, false};

// Names of the kind templates use. @MAX and @MIN evaluate their arguments
// as the template functions do; SELF is a constant holding "SELF+1"; ECHO
// answers with the value of its own name.
class TestNames final : public NameResolver {
public:
    NumberEvaluator* eval = nullptr;
    std::string log;
    double v = 0;  // the value of V

    std::optional<double> Resolve(std::string_view name, std::string_view args) override {
        if (!log.empty()) log += ' ';
        log += std::string(name) + "[" + std::string(args) + "]";
        if (name == "X" && args == "0") return 5;
        if (name == "X") {
            if (args == "3") return 1.5;
            if (args == "4") return 200;
            if (args == "5") return 7;
            return 0;
        }
        if (name == "V") return v;
        if (name == "N") return -3;
        if (name == "Q") return -0.25;
        if (name == "T") return 5.55e-17;
        if (name == "NT") return -1e-13;
        if (name == "E15") return 1e15;
        if (name == "H") return 0.005;
        if (name == "BIG") return 1e20;
        if (name == "INF") return std::numeric_limits<double>::infinity();
        if (name == "СУМА") return 12;
        if (name == "@OD") return 42;
        if (name == "@MAX" || name == "@MIN") {
            double a = eval->EvalNumber(Field(args, ',', 0));
            double b = eval->EvalNumber(Field(args, ',', 1));
            return name == "@MAX" ? std::max(a, b) : std::min(a, b);
        }
        if (name == "SELF") return eval->EvalNumber("SELF+1");
        if (name == "ECHO") return eval->EvalNumber("ECHO");
        if (name == "FAN") return eval->EvalNumber("FAN+FAN");
        return std::nullopt;
    }
};

struct Case {
    const char* text;
    double value;
    bool error;
    const NumberFormat* fmt = &kPointSpace;
    const char* calls = nullptr;   // resolver calls expected, when given
    const char* answer = nullptr;  // typed into a prompt; nullptr cancels
};

const Case kCases[] = {
    // precedence and associativity
    {"2+3*4", 14, false},
    {"(2+3)*4", 20, false},
    {"2*3^2", 18, false},
    {"2^3^2", 64, false},  // left-associative: (2^3)^2
    {"10-4-3", 3, false},
    {"100/10/5", 2, false},
    {"10/4", 2.5, false},
    {"  7\r\n", 7, false},
    // powers through std::pow: exact where representable
    {"2^3", 8, false},
    {"10^2", 100, false},
    {"2^0.5", 1.4142135623730951, false},
    {"0^2", 0, false},       // was 1 through exp(log)
    {"(0-2)^2", 4, false},   // was 1
    {"(0-8)^0.5", 0, true},  // no real root
    {"0^(0-1)", 0, true},
    {"10^400", 0, true},
    // unary minus only at the very start
    {"-2^2", -4, false},
    {"-5+2", -3, false},
    {"(0-3)", -3, false},
    {"2*-3", 0, true},
    {"(-3)", 0, true},
    {"--5", 0, true},
    // syntax errors and their results
    {"2*(3+4", 0, true},
    {"2*3)", 0, true},
    {"1 2", 0, true, &kPointNone},
    {"1 2", 12, false},  // a blank thousands separator is dropped everywhere
    {"1.5.5", 0, true},
    {"+3", 0, true},
    {"", 0, false},
    {"   ", 0, true},
    // division: a failed divisor makes the whole result 0
    {"10/(2-2)", 0, true},
    {"7+10/0", 0, true},
    {"1/1e-31", -30.9, false, &kPointSpace, "E[0]"},  // typed exponent: "e" is a name
    // separators
    {"1 234,5*2", 2469, false, &kCommaSpace},
    {"1,234.5", 1234.5, false},
    {"12,5", 12.5, false},
    {"1,234.5", 1234.5, false, &kPointComma},
    {"1.234,5", 1234.5, false, &kCommaPoint},
    {"2,5*2", 5, false, &kCommaSpace},
    // names
    {"2*X", 10, false, &kPointSpace, "X[0]"},
    {"2X", 25, false},  // the value is written next to the digit
    {"UNKNOWN+1", 1, false, &kPointSpace, "UNKNOWN[0]"},
    {"x(3)*X(4)/100+X(5)", 10, false, &kPointSpace, "X[3] X[4] X[5]"},
    {"сума/4", 3, false, &kPointSpace, "СУМА[0]"},
    {"2*N", -6, false},
    {"N^2", 9, false},
    {"Q*4", -1, false, &kCommaPoint},
    {"T*1000", 0, false},  // 5.55e-17 is written as 0, never as 5.55E-17
    {"NT+1", 1, false},
    {"E15+1", 1000000000000001, false},
    {"BIG/10", 1e19, false},
    {"H*2", 0.01, false},
    {"0.1+0.2-0.3", 5.551115123125783e-17, false},
    {"INF+1", 0, true},
    // arguments: nested names first, literal-argument functions untouched
    {"@MAX(@MIN(1,2),0)", 1, false, &kPointSpace, "@MIN[1,2] @MAX[1,0]"},
    {"@MAX(X(3),0)", 1.5, false, &kCommaSpace, "X[3] @MAX[1.5,0]"},
    {"@MAX(X(3),0)", 1.5, false, &kCommaPoint, "X[3] @MAX[(15/10),0]"},
    {"@MAX(N,1)", 1, false, &kPointSpace, "N[0] @MAX[(0-3),1]"},
    {"@MIN(X(3)*2,Q)", -0.25, false, &kPointSpace, "X[3] Q[0] @MIN[1.5*2,(0-0.25)]"},
    {"@OD(301,,1,31)", 42, false, &kPointSpace, "@OD[301,,1,31]"},
    {"@OD(X,1)+1", 43, false, &kPointSpace, "@OD[X,1]"},
    {"@MAX(1,2", 2, false, &kPointSpace, "@MAX[1,2]"},  // unmatched: runs to the end
    // prompts
    {"?Сума%%100", 100, false},
    {"?Сума%%100", 250.5, false, &kPointSpace, nullptr, "250,5"},
    {"?Сума%%100", 100, false, &kPointSpace, nullptr, "abc"},
    {"2*?Rate%%3", 6, false, &kPointSpace, ""},  // "?" is answered by the evaluator
    {"?Сума%%1/0", 0, false},  // a failed default is 0
    // limits: recursion and fan-out end with the error flag
    {"SELF", 0, true},
    {"ECHO*2", 0, true},
    {"FAN", 0, true},
};

class EvalCase : public ::testing::TestWithParam<Case> {};

TEST_P(EvalCase, ValueErrorAndCalls) {
    const Case& c = GetParam();
    TestNames names;
    ScriptedPrompt prompt(c.answer != nullptr);
    if (c.answer) prompt.setValues({c.answer});
    NumberEvaluator eval(*c.fmt, Lang::Ukrainian, &prompt, &names);
    eval.SetSilent(true);
    names.eval = &eval;

    double v = eval.EvalNumber(c.text);
    EXPECT_EQ(eval.LastError(), c.error) << c.text;
    if (c.value == 0) {
        EXPECT_EQ(v, 0) << c.text;
    } else {
        EXPECT_NEAR(v, c.value, std::fabs(c.value) * 1e-15) << c.text;
    }
    if (c.calls) {
        EXPECT_EQ(names.log, c.calls) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EvalCase, ::testing::ValuesIn(kCases));

TEST(TCalc, WithoutResolverANameIsASyntaxError) {
    TCalc calc(kPointSpace);
    EXPECT_EQ(calc.Evaluate("2*X"), 0);
    EXPECT_EQ(calc.ErrorKind(), CalcError::Number);
    EXPECT_EQ(calc.Evaluate("2*(3+4)"), 14);
    EXPECT_FALSE(calc.Error());
}

TEST(TCalc, NestingBeyondTheLimitIsAnErrorNotACrash) {
    auto nest = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    TCalc calc(kPointSpace);
    EXPECT_EQ(calc.Evaluate(nest(TCalc::kMaxNesting)), 1);
    EXPECT_EQ(calc.Evaluate(nest(1000)), 0);
    EXPECT_EQ(calc.ErrorKind(), CalcError::Limit);

    TestNames names;
    NumberEvaluator eval(kPointSpace, Lang::Ukrainian, nullptr, &names);
    names.eval = &eval;
    std::string args = "1";
    for (int i = 0; i < 5000; ++i) args = "@MAX(" + args + ",0)";
    EXPECT_EQ(eval.EvalNumber(args), 0);
    EXPECT_TRUE(eval.LastError());
}

TEST(TCalc, WrittenValuesNeverUseExponentForm) {
    EXPECT_EQ(TopLevelValueText(-12.5, kPointSpace), "(0-12.5000000000)");
    EXPECT_EQ(TopLevelValueText(-12.5, kCommaSpace), "(0-12,5000000000)");
    EXPECT_EQ(TopLevelValueText(0.005, kPointSpace), "0.0050000000");
    EXPECT_EQ(TopLevelValueText(1e15, kPointSpace), "1000000000000000");
    EXPECT_EQ(TopLevelValueText(5.55e-17, kPointSpace), "0");
    EXPECT_EQ(TopLevelValueText(-1.0 / 3, kPointSpace), "(0-0.3333333333333333)");
    EXPECT_EQ(ArgumentValueText(1.5, kCommaSpace), "1.5");
    EXPECT_EQ(ArgumentValueText(-0.05, kCommaPoint), "(0-(5/100))");
    EXPECT_EQ(ArgumentValueText(1e21, kCommaSpace), "1000000000000000000000");
}

// Whatever a name is worth comes back unchanged, under every separator pair,
// at the top level and through an argument list.
TEST(TCalc, SubstitutedValuesReadBack) {
    std::mt19937_64 rng(20261213);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-14, 25);
    for (const NumberFormat* fmt : {&kPointSpace, &kCommaSpace, &kPointComma, &kCommaPoint, &kPointNone}) {
        TestNames names;
        NumberEvaluator eval(*fmt, Lang::Ukrainian, nullptr, &names);
        names.eval = &eval;
        for (int i = 0; i < 2000; ++i) {
            names.v = mantissa(rng) * std::pow(10.0, exponent(rng));
            const double tolerance = 1e-10 * std::max(1.0, std::fabs(names.v));
            EXPECT_NEAR(eval.EvalNumber("V"), names.v, tolerance);
            EXPECT_NEAR(eval.EvalNumber("@MAX(V,V)"), names.v, tolerance) << names.v;
            EXPECT_FALSE(eval.LastError());
        }
    }
}

TEST(NumberEvaluator, FailureMessageInTheInterfaceLanguageUnlessSilent) {
    ScriptedPrompt prompt;
    NumberEvaluator eval(kPointSpace, Lang::Ukrainian, &prompt);
    eval.EvalNumber("2*(3");
    EXPECT_EQ(prompt.messages(), 1);
    EXPECT_EQ(prompt.last(), "помилка розрахунку: 2*(3");

    eval.SetLanguage(Lang::Russian);
    eval.EvalNumber("1/0");
    EXPECT_EQ(prompt.last(), "ошибка расчета: 1/0");

    eval.SetSilent(true);
    eval.EvalNumber("1/0");
    EXPECT_EQ(prompt.messages(), 2);
    EXPECT_TRUE(eval.LastError());
    EXPECT_EQ(eval.LastErrorKind(), CalcError::DivideByZero);
    eval.EvalNumber("1/2");
    EXPECT_FALSE(eval.LastError());
}

TEST(NumberEvaluator, RunawayRecursionReportsOnce) {
    ScriptedPrompt prompt;
    TestNames names;
    NumberEvaluator eval(kPointSpace, Lang::Russian, &prompt, &names);
    names.eval = &eval;
    EXPECT_EQ(eval.EvalNumber("SELF*2"), 0);
    EXPECT_EQ(eval.LastErrorKind(), CalcError::Limit);
    EXPECT_EQ(prompt.messages(), 1);
    EXPECT_EQ(prompt.last(), "ошибка расчета: SELF*2");
    // The next evaluation starts with a fresh budget.
    EXPECT_EQ(eval.EvalNumber("X(3)*2"), 3);
    EXPECT_FALSE(eval.LastError());
}

TEST(NumberEvaluator, PromptAsksWithTheDefaultInTheSettingsSeparator) {
    struct Asker final : UserPrompt {
        std::string question, shown;
        void Message(MessageKind, std::string_view) override {}
        bool OkCancel(std::string_view) override { return false; }
        bool YesNo(std::string_view) override { return false; }
        std::optional<std::string> AskValue(std::string_view q, std::string_view d) override {
            question = q;
            shown = d;
            return std::string("1 000,25");
        }
        bool Interactive() const override { return true; }
    } asker;
    NumberEvaluator eval(kCommaSpace, Lang::Ukrainian, &asker);
    EXPECT_EQ(eval.EvalNumber("?Ставка%%2,5*3"), 1000.25);
    EXPECT_EQ(asker.question, "Ставка");
    EXPECT_EQ(asker.shown, "7,5");
}

} // namespace
} // namespace srw
