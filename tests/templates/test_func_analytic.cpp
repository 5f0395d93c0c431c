// "@AF_" functions: rests and movements of one analytic object.

#include <gtest/gtest.h>

#include "balances/test_ancalc_fixture.h"
#include "templates/RepLedger.h"
#include "test_func_env.h"

namespace srw {
namespace {

using namespace ancalc_test;

// Posts four transactions on analytic objects 5, 6 and 7 of account 361/1 in month 1, builds a
// RepLedger over the company's chart, journal and analytic environment, and checks each "@AF_"
// kind against those postings through the real evaluator. The resolver is attached with Use before
// any EvalNumber, and the FakeEnv month of 1 is what month 0 in the arguments resolves to.
TEST(FuncAnalytic, RestsAndMovementsOfAnObject) {
    Company co({Row("311", 'A', ' ', 0), Row("361/1", 'A', 'O', kRecalc | kQty), Row("701", 'P', ' ', 0)});
    // Object 5 gets a debit of 100 with quantity 2 and a credit of 40 with quantity 0.5, so its
    // rest is 60 with quantity 1.5 and 60 / 1.5 = 40; object 7 only gets a credit of 25 with no
    // quantity.
    ASSERT_TRUE(co.Post(1, {Tran({"361/1", 'O', 5}, {"701"}, 100.0, "", 2.0),
                            Tran({"361/1", 'O', 6}, {"701"}, 30.0, "", 1.0),
                            Tran({"701"}, {"361/1", 'O', 5}, 40.0, "", 0.5),
                            Tran({"701"}, {"361/1", 'O', 7}, 25.0, "", 0.0)}));
    RepLedgerParts parts;
    parts.chart = &co.chart;
    parts.journal = co.env.journal;
    parts.an = &co.env;
    RepLedger ledger(parts);
    functest::FakeEnv env;
    RepResolver names(env, &ledger);
    env.Use(&names);
    env.year = 2005;
    env.month = 1;

    struct Case {
        const char* expression;
        double expected;
    };
    const Case cases[] = {
        {"@AF_S(361/1,5,1)", 60},
        {"@AF_SD(361/1,5,1)", 60},
        {"@AF_SC(361/1,5,1)", 0},
        {"@AF_SC(361/1,7,1)", 25},
        {"@AF_S(361/1,7,1)", -25},
        {"@AF_K(361/1,5,1)", 1.5},
        {"@AF_SUMS(361/1,5,1)", 40},      // amount / quantity
        {"@AF_SUMS(361/1,7,1)", -25},     // no quantity: the amount
        {"@AF_D(361/1,5,1)", 100},
        {"@AF_C(361/1,5,1)", 40},
        {"@AF_I(361/1,5,1)", 2},
        {"@AF_O(361/1,5,1)", 0.5},
        {"@AF_S(361/1,6,1)", 30},
        {"@AF_S(361/1,6,0)", 30},         // month 0: the working month
        {"@AF_S(999,5,1)", 0},            // not in the chart
        {"@AF_X(361/1,5,1)", 0},          // no such kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_NEAR(env.EvalNumber(c.expression), c.expected, 1e-9);
    }
}

}  // namespace
}  // namespace srw
