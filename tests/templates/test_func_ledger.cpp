// The ledger functions of templates against the books of a small company:
// rests and turnovers from the General Ledger, day turnovers and analytic
// turnovers from the journals, and the run's cache.

#include <gtest/gtest.h>

#include "balances/MbCalc.h"
#include "balances/MbCalcSetup.h"
#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "balances/test_mb_kit.h"
#include "templates/RepLedger.h"
#include "test_func_env.h"

namespace srw {
namespace {

using namespace mbtest;
using functest::FakeEnv;

tranz OnObject(tranz t, char letter, std::uint16_t object) {
    t.SetDebitLetter(static_cast<std::uint8_t>(letter));
    t.SetDebitObject(object);
    return t;
}

// 301 cash (opening 1000), 311 bank, 361 customers, 631 suppliers
// (opening credit 500); January and February 2024.
class Books : public ::testing::Test {
protected:
    Books() {
        co.chart.Assign({Row("301", "", 'A', 0, 1000), Row("311", "", 'A'), Row("361", "", 'A'),
                         Row("631", "", 'P', 0, 0, 500)});
        co.Post(1, {Tr(Code("301"), Code("311"), 100, 3), Tr(Code("631"), Code("301"), 40, 10),
                    OnObject(Tr(Code("361"), Code("631"), 70, 20), 'K', 5),
                    OnObject(Tr(Code("361"), Code("631"), 8, 21), 'K', 6)});
        co.Post(2, {Tr(Code("301"), Code("361"), 25, 5), Tr(Code("311"), Code("301"), 10, 15)});
        calc = std::make_unique<MbCalc>(co.env);
        RepLedgerParts parts;
        parts.chart = &co.chart;
        parts.mb = calc.get();
        parts.journal = co.env.journal;
        ledger = std::make_unique<RepLedger>(parts);
        names = std::make_unique<RepResolver>(env, ledger.get());
        env.Use(names.get());
        env.year = 2024;
        env.month = 2;
        env.day = 15;
    }

    Company co;
    std::unique_ptr<MbCalc> calc;
    std::unique_ptr<RepLedger> ledger;
    FakeEnv env;
    std::unique_ptr<RepResolver> names;
};

struct LedgerCase {
    const char* expression;
    double expected;
};

TEST_F(Books, RestsTurnoversAndCorrespondence) {
    const LedgerCase cases[] = {
        {"S(301,1)", 1060},           // 1000 + 100 - 40
        {"SD(301,1)", 1060},
        {"SC(301,1)", 0},
        {"S(631,1)", -538},           // passive: 500 + 70 + 8 - 40 on the credit
        {"SC(631,1)", 538},
        {"S(301)", 1075},             // the interpreter's month
        {"S(301,2,1)", 1075},         // swapped: the last month counts
        {"D(301,1,2)", 125},
        {"C(301,1,2)", 50},
        {"D(301,2,1)", 125},
        {"C(631,1)", 78},
        {"A(301,311,1,2)", 100},
        {"A(361,631,1,1)", 78},
        {"A(*,301,1,2)", 50},
        {"S(301,1)-S(301,0)", 60},    // month 0: the opening rests
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_NEAR(env.EvalNumber(c.expression), c.expected, 1e-9);
    }
    EXPECT_EQ(env.prompt.messages(), 0) << env.prompt.last();
}

TEST_F(Books, DayTurnoversFromTheJournals) {
    const LedgerCase cases[] = {
        {"@OD(301,1,31,1,2024)", 100},
        {"@OD(301,4,31,1,2024)", 0},
        {"@OC(301,1,31,1,0)", 40},      // year 0: the working year
        {"@OC(301,1,31,0,0)", 10},      // month 0: the interpreter's month
        {"@OC(301,1,14,2,2024)", 0},
        {"@OC(301,0,0,2,2024)", 10},    // day 0: the interpreter's day, 15
        {"@OA(301,311,1,31,1,2024)", 100},
        {"@OA(311,301,1,31,1,2024)", 0},
        {"@AOD(361,K,5,1,31,1,2024)", 70},
        {"@AOD(361,K,6,1,31,1,2024)", 8},
        {"@AOD(361,K,6,1,20,1,2024)", 0},
        {"@AOC(361,K,5,1,31,1,2024)", 0},
        {"@OD(301,1,31,1,2023)", 0},    // no journal of that year
        {"@SRD(301,15,2)", 1085},       // end of January 1060, + 25 on the 5th
        {"@SRD(301,16,2)", 1075},
        {"@SRD(301,10,1)", 1100},       // opening 1000 + 100 on the 3rd
        {"@SRD(301,11,1)", 1060},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_NEAR(env.EvalNumber(c.expression), c.expected, 1e-9);
    }
}

// A template of 300 passes with five ledger functions each reads each
// journal once and recalculates nothing twice.
TEST_F(Books, ARunReadsEachJournalOnce) {
    double total = 0;
    for (int pass = 1; pass <= 300; ++pass) {
        const std::string day = std::to_string(pass % 28 + 1);
        total += env.EvalNumber("@OD(301,1," + day + ",1,2024)+@OC(301,1," + day + ",2,2024)+@SRD(301," + day +
                                ",2)+S(301,2)+@AOD(361,K,5,1," + day + ",1,2024)");
    }
    EXPECT_GT(total, 0);
    EXPECT_EQ(ledger->JournalReads(), 2);
}

// The ledger of a run built from the settings and the data folder.
TEST_F(Books, OpenedFromTheDataFolder) {
    Options options;
    MbSetup setup;
    setup.options = &options;
    setup.currentFolder = co.Dir().string() + "/";
    setup.mayRecalc = true;
    setup.prompt = &co.prompt;
    Result why;
    EXPECT_EQ(RepLedger::Open(setup, 2024, 2, nullptr, nullptr, why), nullptr);   // no chart file yet
    EXPECT_FALSE(why.ok());
    EXPECT_FALSE(why.message().empty());

    ASSERT_TRUE(ChartFile(setup.currentFolder, 2024).Save(co.chart, co.prompt, Lang::Ukrainian).ok());
    const auto opened = RepLedger::Open(setup, 2024, 2, nullptr, nullptr, why);
    ASSERT_NE(opened, nullptr) << why.message();
    RepResolver fromFolder(env, opened.get());
    env.Use(&fromFolder);
    EXPECT_DOUBLE_EQ(env.EvalNumber("S(301,1)+@OD(301,1,31,1,2024)"), 1160);
    EXPECT_DOUBLE_EQ(env.EvalNumber("@AF_S(301,0,1)"), 0);   // 301 has no analytics
}

TEST_F(Books, WithoutAChartTheLedgerNamesGoToTheOwner) {
    RepLedger bare{RepLedgerParts{}};
    RepResolver plain(env, &bare);
    env.Use(&plain);
    EXPECT_EQ(env.EvalNumber("S(301,1)"), 0);
    env.onValue = [](std::string_view name, std::string_view) { return name == "S" ? 7.0 : 0.0; };
    EXPECT_EQ(env.EvalNumber("S(301,1)"), 7);
}

}  // namespace
}  // namespace srw
