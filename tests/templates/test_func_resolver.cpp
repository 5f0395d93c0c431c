// The numeric names of templates (RepResolver) outside the ledger: the
// interpreter's numbers, dates, variables, constants, owners' names and
// "@CALL".

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ledger/Options.h"
#include "templates/RepLedger.h"
#include "test_func_env.h"

namespace srw {
namespace {

using functest::FakeEnv;

// Checks RepResolver's names that need no books: interpreter numbers and dates, template
// variables, user constants and the tax scale from Options, names answered by the owner, currency
// names, argument splitting and "@CALL" into a plug-in library. Rig wires a FakeEnv, a RepLedger
// holding only the options and a RepResolver carrying a RepCall, and attaches the resolver before
// any evaluation; its call operator evaluates one expression.
struct Rig {
    explicit Rig(const Options* options = nullptr, RepCall call = RepCall({})) {
        RepLedgerParts parts;
        parts.options = options;
        ledger = std::make_unique<RepLedger>(parts);
        names = std::make_unique<RepResolver>(env, ledger.get(), std::move(call));
        env.Use(names.get());
    }
    double operator()(const std::string& expression) { return env.EvalNumber(expression); }

    FakeEnv env;
    std::unique_ptr<RepLedger> ledger;
    std::unique_ptr<RepResolver> names;
};

struct NumberCase {
    const char* expression;
    double expected;
};

// Interpreter date 15-05-2003 (day numbers: 1 January 1900 = 1).
TEST(FuncResolver, InterpreterNumbersAndDates) {
    Rig run;
    run.env.loop = 7;
    run.env.calendar = RepCalendar::Parse("21\t168\n20\t160\n21\t168\n22\t176\n20\t159\n");
    const double day20040131 = static_cast<double>(Date(2004, 1, 31).ToDayNumber());
    // @Q is May's quarter and @YEAR2 the last two digits of 2003; @CENT keeps the fraction, @ROUND
    // defaults to two decimals, @IF separates with semicolons, and @YEARSFROM turns 28 whole
    // months from January 2001 into 2 years.
    const NumberCase cases[] = {
        {"@M", 5},
        {"@Q", 2},
        {"@D", 15},
        {"@YEAR", 2003},
        {"@YEAR2", 3},
        {"@NUMP", 7},
        {"@MIN(3,@MAX(1,2))", 2},
        {"@MAX(0-4,0-2)", -2},
        {"ABS(0-2.5)", 2.5},
        {"@INT(0-7.9)", -7},
        {"@CENT(2.25)*100", 25},
        {"@ROUND(2/3,3)", 0.667},
        {"@ROUND(2/3)", 0.67},
        {"@IF(1;10;20)", 10},
        {"@IF(0;10;20)", 20},
        {"@WRKD(2)", 20},
        {"@WRKH(0)", 159},         // 0: the interpreter's month
        {"@WRKD(13)", 0},
        {"@DATE(31-01-2004)", day20040131},
        {"@DATE(31.01.04)", day20040131},
        {"@DATE(30-02-2004)", 0},
        {"@DATEADDM(31-01-2004,1)", static_cast<double>(Date(2004, 2, 29).ToDayNumber())},
        {"@DATEADDM(31-01-2003,1)", static_cast<double>(Date(2003, 2, 28).ToDayNumber())},
        {"@DATEADD(28-02-2004,2)", static_cast<double>(Date(2004, 3, 1).ToDayNumber())},
        {"@DAYSFROM(05-05-2003)", 10},
        {"@DAYSFROM(20030505)", 10},
        {"@MONTHSFROM(15-01-2003)", 3},
        {"@MONTHSFROM(01-01-2003)", 4},
        {"@YEARSFROM(01-01-2001)", 2},   // 28 months
        {"@MONTHOF(15-01-2003)", 1},
        {"@YEAROF(15-01-2003)", 2003},
        {"@YEAROF2(15-01-2003)", 3},
        {"@DAYOF(15-01-2003)", 15},
        {"@DAYOF(x)", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_NEAR(run(c.expression), c.expected, 1e-9);
        // No case may raise a prompt message, including the invalid date that reads as 0.
        EXPECT_EQ(run.env.prompt.messages(), 0) << run.env.prompt.last();
    }
}

TEST(FuncResolver, VariablesOnlyWhenTheTemplateHasRecords) {
    Rig run;
    // With vars empty HasRecords is false, so @S is 0 and only 5 remains.
    EXPECT_EQ(run("@S+5"), 5);      // no records: no variables
    // Values are trimmed and read with space grouping and a decimal comma; text that is not a
    // number reads as 0.
    run.env.vars = {{"S", " 10 "}, {"T", "1 234,50"}, {"W", "abc"}};
    EXPECT_EQ(run("@S+5"), 15);
    EXPECT_DOUBLE_EQ(run("@T"), 1234.5);
    EXPECT_EQ(run("@W"), 0);
    // After @CLEAR, S reads as 0 and the key stays in vars with an empty value.
    EXPECT_EQ(run("@CLEAR(S)+@S"), 0);
    EXPECT_EQ(run.env.vars["S"], "");
}

TEST(FuncResolver, UserConstantsIncludingFormulas) {
    Options options;
    // PART is the formula BASE*RATE; SELF names itself and reads as 0, and LOOPA and LOOPB name
    // each other.
    options.SetLines("cfgConst", {"RATE=0.2", "BASE=1000", "PART=BASE*RATE", "ZERO=0", "SELF=SELF", "LOOPA=LOOPB",
                                  "LOOPB=LOOPA"});
    Rig run(&options);
    EXPECT_DOUBLE_EQ(run("RATE*BASE"), 200);
    EXPECT_DOUBLE_EQ(run("PART+1"), 201);
    EXPECT_EQ(run("ZERO+3"), 3);
    EXPECT_EQ(run("SELF+3"), 3);
    // A loop of constants ends with an error, not a stack overflow.
    run.env.EvalNumber("LOOPA");

    options.SetLines("cfgTaxes", {"0 10", "1000 20"});
    // The scale has 10 from 0 and 20 from 1000; 200 equals 10% of the first 1000 plus 20% of the
    // 500 above it.
    EXPECT_DOUBLE_EQ(run("@TAX(1500)"), 200);
    Rig bare;
    EXPECT_EQ(bare("@TAX(1500)+RATE"), 0);   // no settings: no scale, no constants
}

TEST(FuncResolver, OwnersNamesAndUnknownNames) {
    Rig run;
    EXPECT_EQ(run("X(3)+FOO"), 0);   // no OnValue: unknown names are 0
    std::vector<std::string> asked;
    run.env.onValue = [&](std::string_view name, std::string_view args) {
        asked.push_back(std::string(name) + "|" + std::string(args));
        return name == "X" ? 4.0 : 1.0;
    };
    // Each unknown name goes to onValue with its argument text; a bare name such as FOO is passed
    // with "0" as its arguments.
    EXPECT_EQ(run("X(3)+FOO"), 5);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "X|3");
    EXPECT_EQ(asked[1], "FOO|0");
    // With OnValue the owner decides about currency names too.
    EXPECT_EQ(run("USD"), 1);
    // @DATA reads the owner's text for K as a number with space grouping and a decimal comma.
    run.env.onText = [](std::string_view text) { return std::string(text) == "K" ? std::string("1 234,5") : "?"; };
    EXPECT_DOUBLE_EQ(run("@DATA(K)"), 1234.5);
    run.env.user.number = 12;
    run.env.user.group = 3;
    // 12 * 10 + 3 = 123.
    EXPECT_EQ(run("@USERID*10+@USERGROUP"), 123);
}

TEST(FuncResolver, CurrencyNamesAreWholeEntriesOfTheList) {
    for (const char* yes : {"USD", "EUR", "$", "DM", "UAH", "RUB"}) EXPECT_TRUE(RepResolver::IsCurrencyName(yes)) << yes;
    // A plain text search would take these for currencies ("USD," holds "SD,").
    for (const char* no : {"SD", "AH", "D", "M", "", "EU", "USDX"}) EXPECT_FALSE(RepResolver::IsCurrencyName(no)) << no;
}

TEST(FuncResolver, ArgumentsSplitOutsideParenthesesAndQuotes) {
    using V = std::vector<std::string>;
    // "0" stands for no arguments, items are trimmed, separators inside parentheses or quotes do
    // not split, quotes are kept, and a trailing separator adds an empty item.
    EXPECT_EQ(RepResolver::SplitArguments("0"), V{});
    EXPECT_EQ(RepResolver::SplitArguments(" 301 , @MAX(1,2) ,\"a,b\""), (V{"301", "@MAX(1,2)", "\"a,b\""}));
    EXPECT_EQ(RepResolver::SplitArguments("a;b(1;2);", ';'), (V{"a", "b(1;2)", ""}));
}

TEST(FuncResolver, CallIsOffWithoutThePluginFolder) {
    Options options;
    // Without CallLibDir the call is disabled; setting it turns it on.
    EXPECT_FALSE(RepCall::FromOptions(options, "data/").Enabled());
    ASSERT_TRUE(options.Set("CallLibDir", "PLUGINS\\"));
    EXPECT_TRUE(RepCall::FromOptions(options, "data/").Enabled());
    Rig run;
    // Rig's default RepCall cannot call, so @CALL gives 0 and reports one prompt message naming
    // @CALL.
    EXPECT_EQ(run("@CALL(libc.so.6,atof,2.5)"), 0);
    EXPECT_EQ(run.env.prompt.messages(), 1);
    EXPECT_NE(run.env.prompt.last().find("@CALL"), std::string::npos);
}

// Every workstation writes to the data folders: a plug-in folder inside one
// of them is refused before anything is loaded, while the same folder
// outside them works.
TEST(FuncResolver, CallRefusesAPluginFolderInsideTheDataFolders) {
    Dl_info info{};
    // dladdr gives the file of the loaded library that holds atof, which the test links into a
    // plug-in folder under the name mathlib.so.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&atof), &info), 0);
    const auto data = std::filesystem::temp_directory_path() / ("srw_calldata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data / "PLUGINS");
    std::filesystem::create_symlink(info.dli_fname, data / "PLUGINS" / "mathlib.so");
    const std::string plugins = (data / "PLUGINS").string();

    // The third argument lists the data folders; a plug-in folder inside one of them fails with
    // value 0 and a message naming @CALL.
    const RepCallResult inside = RepCall(plugins, Lang::Ukrainian, {data.string()}).Call("mathlib.so", "atof", "2");
    EXPECT_FALSE(inside.ok);
    EXPECT_EQ(inside.value, 0);
    EXPECT_NE(inside.message.find("@CALL"), std::string::npos);
    EXPECT_TRUE(RepCall(plugins, Lang::Ukrainian, {(data / "other").string()}).Call("mathlib.so", "atof", "2").ok);

    Options options;
    ASSERT_TRUE(options.Set("CallLibDir", "PLUGINS/"));
    // Here the plug-in folder comes from CallLibDir with the data folder as the current folder,
    // and the call is refused as well.
    EXPECT_FALSE(RepCall::FromOptions(options, data.string() + "/").Call("mathlib.so", "atof", "2").ok);
    std::filesystem::remove_all(data);
}

// The plug-in folder holds a link to the C library; its atof has the
// declared signature double(const char*).
TEST(FuncResolver, CallLoadsOnlyBareNamesFromThePluginFolder) {
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&atof), &info), 0);
    const auto dir = std::filesystem::temp_directory_path() / ("srw_call_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::create_symlink(info.dli_fname, dir / "mathlib.so");

    const RepCall call(dir.string());
    const RepCallResult ok = call.Call("mathlib.so", "atof", "2.5");
    ASSERT_TRUE(ok.ok) << ok.message;
    EXPECT_DOUBLE_EQ(ok.value, 2.5);
    // Library names must match the file's case, while a ".dll" ending or no ending finds the ".so"
    // file.
    EXPECT_TRUE(call.Call("MATHLIB.DLL", "atof", "1").ok == false);   // names are not case-folded
    EXPECT_DOUBLE_EQ(call.Call("mathlib.dll", "atof", "3").value, 3);  // ".dll" of older templates
    EXPECT_DOUBLE_EQ(call.Call("mathlib", "atof", "4").value, 4);

    struct Refusal {
        const char* library;
        const char* function;
    };
    // Names with a folder part or parent step, an empty or missing library, an unknown function
    // and a function name with other characters all fail with 0 and a message.
    const Refusal refusals[] = {
        {"../mathlib.so", "atof"}, {"/mathlib.so", "atof"}, {"sub/mathlib.so", "atof"},
        {"..", "atof"},            {"mathlib.so", "no_such_function"},          {"mathlib.so", "atof; rm"},
        {"missing.so", "atof"},    {"", "atof"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(std::string(r.library) + " " + r.function);
        const RepCallResult res = call.Call(r.library, r.function, "9");
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.value, 0);
        EXPECT_FALSE(res.message.empty());
    }

    Rig run(nullptr, RepCall(dir.string()));
    // Quoted and unquoted names both work: 1.25 * 2 + 1 = 3.5.
    EXPECT_DOUBLE_EQ(run("@CALL(mathlib.so,atof,1.25)*2+@CALL(\"mathlib.so\",\"atof\",1)"), 3.5);
    // Text from a file named by the template may not call libraries.
    run.env.restricted = true;
    EXPECT_EQ(run("@CALL(mathlib.so,atof,1.25)"), 0);
    EXPECT_EQ(run("@CALL(missing.so,atof,1.25)"), 0);
    // Under restricted text even a missing library gives 0 without a prompt message.
    EXPECT_EQ(run.env.prompt.messages(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace srw
