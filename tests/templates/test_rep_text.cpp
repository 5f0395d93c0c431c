// EvalText and EvalCondition: a table of expressions and the texts they
// print, under a comma decimal separator and blank thousands, in May 2004.

#include <gtest/gtest.h>

#include "test_rep_sink.h"

namespace srw {
namespace {

using testing::CellLine;
using testing::TestContext;

// One row of the Table test: the expression given to EvalText and the exact text it must print,
// where an empty `want` means the call prints nothing at all.
struct TextCase {
    const char* expr;
    const char* want;
};

// Each test gets a TRep built from TestContext, so it starts from comma decimals, blank thousands,
// two decimals, a rounding step of 0.01 and the working date 15 May 2004.
class RepText : public ::testing::Test {
protected:
    RepText() : rep(TestContext(&prompt)) {
        // Variables: S holds 10, T holds abc, U holds text that looks like
        // an expression (as an answer typed by a user could).
        EXPECT_TRUE(rep.LoadTemplateText(CellLine(0, 0, 0, "", "S") + CellLine(0, 0, 0, "", "T") +
                                         CellLine(0, 0, 0, "", "U")));
        // The three empty cells named S, T and U make these names variables. "@t" sets T, as
        // "@T+5" printing "abc 5" shows, so lookup ignores the @ and the letter case.
        rep.SetVar("S", "10");
        rep.SetVar("@t", "abc");
        rep.SetVar("U", "1+2");
    }
    // The prompt must be declared before rep, because members are built in declaration order and
    // rep's constructor is handed &prompt.
    ScriptedPrompt prompt{false};
    TRep rep;
};

// Worked cases: "=1234.565" rounds by the 0.01 step to 1234.57 and prints "1 234,57". "@S+5" adds
// the numeric variable and prints "15,00". "@T+5" joins the text with a blank. "++" joins with no
// blank. A leading quote keeps "=" from starting a computation.
TEST_F(RepText, Table) {
    const TextCase cases[] = {
        {"", ""},
        {"=1234.565", "1 234,57"},
        {"=-1234.565", "-1 234,57"},
        {"=@ROUND(2/3,3)", "0,667"},
        {"@ROUND(1234.5678,1)", "1 234,6"},
        {"\"=5", "=5"},
        {"\"=1+1", "=1 1"},
        {"Привіт+світ", "Привіт світ"},
        {"abc++def", "abcdef"},
        {"\"a\"+\"b", "a+b"},
        {"@S+5", "15,00"},
        {"@T+5", "abc 5"},
        // An answer is data: it is not computed as an expression.
        {"@U+5", "1+2 5"},
        {"@M", "5"},
        {"@Q", "2"},
        {"@YEAR2", "04"},
        {"@DATEADDM(31-01-2004,1)", "29.02.2004"},
        {"@DATEADDM(31-01-2003,1)", "28.02.2003"},
        {"@DATEADD(28-02-2004,2)", "01.03.2004"},
        {"@CKDM(2)", "29"},
        {"@CKDM(24038)", "28"},
        {"@CKDM(2,2003)", "28"},
        {"@CKDS(2)", ""},
        {"@MAKEDATE(5,лютого,2004)", "05-02-2004"},
        {"@MAKEDATE(17,мая,2004)", "17-05-2004"},
        {"@DATE#(5,2,2004)", "05-02-2004"},
        {"@TODATE(20040215)", "15-02-2004"},
        {"@DAYOF(15-02-2004)", "15"},
        {"@MONTHOF(15-02-2004)", "02"},
        {"@YEAROF(150204)", "2004"},
        {"@YEAROF2(15-02-2004)", "04"},
        {"@CLZERO(12,500)", "12,5"},
        {"@CLZERO(12.000)", "12"},
        {"@INT(12,9)", "12"},
        {"@INT(abc)", ""},
        {"@CENT(12,34)", "34"},
        {"@SLICE(Привіт;2;3)", "рив"},
        {"@GETSHET(301/2)", "301"},
        {"@GETSUBSHET(301/2)", "2"},
        {"@IF(1>0;так;ні)", "так"},
        {"@IF(@S<5;так;ні)", "ні"},
        {"@MONEYDECODE(1 234,50)", "1234,50"},
        {"GETBDPIN(2430012345)", "13-07-1966"},
        {"@LINE", "@LINE"},
        {"@SQL(select)", "SQL..."},
    };
    // The expression is streamed into the failure message so the failing row can be found in the
    // table.
    for (const TextCase& c : cases) EXPECT_EQ(rep.EvalText(c.expr), c.want) << c.expr;
}

// %PREC, %ROUND and %DECIMALPOINT lines change this TRep's format: with PREC 0, 2.5 prints as 3.
// With PREC 3 and a point separator, 1234.4 prints as "1 234.000".
TEST_F(RepText, SettingsLinesChangeOnlyThisRun) {
    rep.EvalText("%PREC(0)");
    EXPECT_EQ(rep.EvalText("=2.5"), "3");
    rep.EvalText("%ROUND(1)");
    EXPECT_EQ(rep.EvalText("=-2.5"), "-3");
    rep.EvalText("%PREC(3)");
    rep.EvalText("%DECIMALPOINT(.)");
    EXPECT_EQ(rep.EvalText("=1234.4"), "1 234.000");
    // Prepare starts again from the owner's formats.
    rep.Prepare();
    EXPECT_EQ(rep.EvalText("=2.5"), "2,50");
    // And another run never saw them.
    TRep other(TestContext());
    // A second TRep built from a fresh context still rounds 1.005 by the 0.01 step to "1,01".
    EXPECT_EQ(other.EvalText("=1.005"), "1,01");
    EXPECT_DOUBLE_EQ(other.Format().roundStep, 0.01);
}

TEST_F(RepText, ConstantsAndVariables) {
    RepContext ctx = TestContext();
    // The constantText hook answers %codes; any code it does not know gets nullopt.
    ctx.constantText = [](std::string_view code) -> std::optional<std::string> {
        if (code == "%НАИМЕНОВАНИЕ") return std::string("ТОВ Ромашка");
        if (code == "%ОКПО") return std::string("12345678");
        return std::nullopt;
    };
    TRep r(ctx);
    EXPECT_EQ(r.EvalText("%НАИМЕНОВАНИЕ+%ОКПО"), "ТОВ Ромашка 12345678");
    EXPECT_EQ(r.EvalText("%НАИМЕНОВАНИЕ++%ОКПО"), "ТОВ Ромашка12345678");
    // No records: no variables.
    EXPECT_FALSE(r.GetVar("S"));
    // SETVAR both stores the value and prints it. GetVar then finds T even when given blanks, an @
    // and lower case.
    EXPECT_EQ(rep.EvalText("@SETVAR(T;нове)"), "нове");
    EXPECT_EQ(rep.GetVar(" @t "), "нове");
    // After CLEAR, GetVar still returns a value, and that value is the empty text.
    EXPECT_EQ(rep.EvalText("@CLEAR(T)"), "");
    EXPECT_EQ(rep.GetVar("T"), "");
}

TEST_F(RepText, Conditions) {
    int rightSides = 0;
    rep.SetOnValue([&](std::string_view name, std::string_view) -> double {
        if (name == "R") ++rightSides;
        return 1;
    });
    // The cases pin these rules: 5 and 5.000000001 are equal, but 5.00000001 differs. .AND. and
    // .OR. apply left to right with no precedence. A quote prefix compares text with case. A #
    // prefix compares dates. A text with no operator is false.
    const struct {
        const char* cond;
        bool want;
    } cases[] = {
        {"1=1", true},
        {"1<2", true},
        {"2>1", true},
        {"1#1", false},
        {"5=5.000000001", true},
        {"5#5.00000001", true},
        {"5#5.000000001", false},
        {"1=1.OR.2=3.AND.0=1", false},  // (a .OR. b) .AND. c
        {"1=0.AND.2=2.OR.3=3", false},
        {"1=1.XOR.2=2", false},
        {"\"abc=abc", true},
        {"\"abc<abd", true},
        {"\" =''", true},
        {"\"Abc=abc", false},
        {"#01.01.2004<02.01.2004", true},
        // Two-digit years: 20 is 2020, after 2019.
        {"#01.01.20>01.01.2019", true},
        {"#15.03.1999<01.01.00", true},
        {"no operator", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rep.EvalCondition(c.cond), c.want) << c.cond;
    EXPECT_FALSE(rep.EvalCondition("1=0.AND.R=1"));
    EXPECT_TRUE(rep.EvalCondition("1=1.OR.R=1"));
    EXPECT_EQ(rightSides, 0);
}

// T holds "@S", and expansion does not expand that result again. Quoted as '@T', the term becomes
// the error marker.
TEST_F(RepText, ExpandAtTermsReplacesTermsButNeverItsResults) {
    rep.SetVar("T", "@S");
    EXPECT_EQ(rep.ExpandAtTerms("рік @YEAR, місяць @M"), "рік 2004, місяць 5");
    EXPECT_EQ(rep.ExpandAtTerms("x @IF(1>0;a b;c) y"), "x a b y");
    EXPECT_EQ(rep.ExpandAtTerms("'@T'"), "'<ошибка at>'");
}

} // namespace
} // namespace srw
