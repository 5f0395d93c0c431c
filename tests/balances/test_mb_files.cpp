// Files A, B and C of a small hand-computed company, byte for byte.

#include <gtest/gtest.h>

#include "balances/MbCalcQueries.h"
#include "balances/TOborot.h"
#include "test_mb_kit.h"

namespace srw {
namespace {

using namespace mbtest;

// 10 (summary of 10/1, 10/2, active), 36 collapsed, 60 passive, 99 expanded.
class SmallCompany : public ::testing::Test {
protected:
    // Opening rests come from these rows: 10/1 and its summary 10 at 1000 debit, 60 at 500 credit,
    // 99 at 50 debit and 20 credit.
    void SetUp() override {
        co.chart.Assign({Row("10", "", 'A', 1, 1000), Row("10", "1", 'A', 0, 1000), Row("10", "2", 'A'),
                         Row("36", "", 'S'), Row("60", "", 'P', 0, 0, 500), Row("99", "", 'R', 0, 50, 20)});
        co.Post(1, {Tr(Code("10", "1"), Code("60"), 300), Tr(Code("10", "2"), Code("10", "1"), 200),
                    Tr(Code("36"), Code("10", "1"), 150), Tr(Code("99"), Code("36"), 80)});
        // Sets 40 for 99 in month 1 in file C before any calculation, so the first CalcMonth
        // already uses it.
        ASSERT_TRUE(SetExpansion(co.Files(), Code("99"), 1, 40, Lang::Russian));
    }
    Company co;
};

// One file A record: the deletion byte, six code bytes, the month byte and four doubles, 40 bytes
// in all to match the widths checked below.
std::string ARec(const char* sh, const char* sub, int m, double d, double c, double sd, double sc) {
    return " " + C6(sh, sub) + M(m) + D(d) + D(c) + D(sd) + D(sc);
}

TEST_F(SmallCompany, FilesAandBHoldTheHandComputedMonth) {
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(1).ok());

    const std::vector<std::string> a = Records(co.Bytes('A'));
    // 10/1 closes at 1000 + 300 - 350 = 950, 36 at 150 - 80 = 70, 60 at 500 + 300 = 800 credit,
    // and 99's 50 - 20 + 80 = 110 debit comes out as 150 and 40.
    const std::vector<std::string> expectA = {
        ARec("10", "", 1, 500, 350, 1150, 0),  // rolled up from 10/1 and 10/2
        ARec("10", "1", 1, 300, 350, 950, 0),
        ARec("10", "2", 1, 200, 0, 200, 0),
        ARec("36", "", 1, 150, 80, 70, 0),
        ARec("60", "", 1, 0, 300, 0, 800),
        ARec("99", "", 1, 80, 0, 150, 40),     // 110 debit, widened by 40 from file C
    };
    EXPECT_EQ(a, expectA);

    const std::vector<std::string> b = Records(co.Bytes('B'));
    // One B record per transaction, in posting order: month, debit code, credit code, sum.
    const std::vector<std::string> expectB = {
        " " + M(1) + C6("10", "1") + C6("60", "") + D(300),
        " " + M(1) + C6("10", "2") + C6("10", "1") + D(200),
        " " + M(1) + C6("36", "") + C6("10", "1") + D(150),
        " " + M(1) + C6("99", "") + C6("36", "") + D(80),
    };
    EXPECT_EQ(b, expectB);

    EXPECT_EQ(Records(co.Bytes('C')), std::vector<std::string>{" " + C6("99", "") + M(1) + D(40)});

    // Field tables: names, type C, widths.
    const std::string file = co.Bytes('A');
    const char* names[] = {"SH", "SUBSH", "MONTH", "DEBET", "CREDIT", "SLDDT", "SLDCT"};
    const int widths[] = {3, 3, 1, 8, 8, 8, 8};
    for (int i = 0; i < 7; ++i) {
        // Descriptors follow the 32-byte header, 32 bytes each; byte 11 is the type and byte 16
        // the width.
        const std::string d = file.substr(32 + 32 * i, 32);
        EXPECT_EQ(std::string(d.c_str()), names[i]);
        EXPECT_EQ(d[11], 'C');
        EXPECT_EQ(static_cast<int>(static_cast<std::uint8_t>(d[16])), widths[i]);
    }
    // A DBF image ends with the 0x1A end-of-file byte.
    EXPECT_EQ(file.back(), '\x1A');
}

TEST_F(SmallCompany, ClosedMonthBitsAndGoodsPeriodSurviveRecalculation) {
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    // Month closing sets March and January; the goods period lives in B.
    {
        Tdbf a;
        a.SetFileName(co.Files().Path('A'));
        ASSERT_TRUE(a.OpenWrite());
        // Reserved byte 0 is file byte 12; byte 13 beside it must stay 0.
        ASSERT_TRUE(a.UpdateReserved([](std::array<std::uint8_t, 20>& r) { r[0] = 0x0A; }));
        Tdbf b;
        b.SetFileName(co.Files().Path('B'));
        ASSERT_TRUE(b.OpenWrite());
        const std::uint8_t period[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        // Reserved offset 4 of B is file byte 16, read back at 16 to 23.
        ASSERT_TRUE(b.PatchReserved(4, period));
    }
    co.Post(2, {Tr(Code("60"), Code("10", "1"), 100)});
    ASSERT_TRUE(calc.CalcMonth(2).ok());
    ASSERT_TRUE(calc.CalcMonth(1).ok());  // drops month 2 again
    const std::string a = co.Bytes('A');
    EXPECT_EQ(static_cast<std::uint8_t>(a[12]), 0x0A);
    EXPECT_EQ(static_cast<std::uint8_t>(a[13]), 0);
    EXPECT_EQ(Records(a).size(), 6u);  // one block: month 1 only
    const std::string b = co.Bytes('B');
    EXPECT_EQ(b.substr(16, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(Records(b).size(), 4u);
    EXPECT_FALSE(MonthIsOpen(co.env.journal, 2024, 3));
    EXPECT_TRUE(MonthIsOpen(co.env.journal, 2024, 2));
}

TEST_F(SmallCompany, FileBIsOrderedByMonthAndZeroPairsAreListed) {
    co.Post(2, {Tr(Code("60"), Code("10", "1"), 100), Tr(Code("36"), Code("99"), 25), Tr(Code("36"), Code("99"), -25)});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(2).ok());  // computes January first
    const std::vector<std::string> b = Records(co.Bytes('B'));
    ASSERT_EQ(b.size(), 6u);
    // The cancelled pair is still written, with sum 1e-6 instead of zero, and sorts ahead of the
    // 60 pair posted before it.
    EXPECT_EQ(b[4], " " + M(2) + C6("36", "") + C6("99", "") + D(1e-6));
    EXPECT_EQ(b[5], " " + M(2) + C6("60", "") + C6("10", "1") + D(100));
    // Account 10 matches the credit 10/1, so only February's 100 counts in months 1 to 12.
    EXPECT_DOUBLE_EQ(GetKorOborot(co.Files(), co.chart, Code("60"), Code("10"), 1, 12), 100);
    // The * debit takes every January credit of 10/1: 200 + 150.
    EXPECT_DOUBLE_EQ(GetKorOborot(co.Files(), co.chart, Code("*"), Code("10", "1"), 1, 1), 350);
    EXPECT_DOUBLE_EQ(GetKorOborot(co.Files(), co.chart, Code("77"), Code("10"), 1, 12), 0);

    const ShRests r = GetShRests(co.Files(), co.chart, 2, Code("99"));
    EXPECT_DOUBLE_EQ(r.turnCredit, 0);  // the two 25s net out
    // Month 0 gives the chart's opening rests.
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 0, Code("60")).closeCredit, 500);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 3, Code("60")).closeCredit, 0);  // not computed
}

TEST_F(SmallCompany, SetExpansionOverwritesTheRecordOfItsCodeAndMonthAndMakesItStale) {
    co.Post(2, {});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.RecalcMonths(1, 2));
    ASSERT_EQ(calc.FirstMonthToCalc(), 3);
    // Setting the expansion of a computed month makes that month due again.
    ASSERT_TRUE(SetExpansion(co.Files(), Code("99"), 2, 5, Lang::Russian));
    EXPECT_EQ(calc.FirstMonthToCalc(), 2);
    // Month 1's 40 from SetUp becomes 70 in place; no second record is added.
    ASSERT_TRUE(SetExpansion(co.Files(), Code("99"), 1, 70, Lang::Russian));
    EXPECT_EQ(Records(co.Bytes('C')),
              (std::vector<std::string>{" " + C6("99", "") + M(1) + D(70), " " + C6("99", "") + M(2) + D(5)}));
}

TEST_F(SmallCompany, ReportTableReadsPeriods) {
    co.Post(2, {Tr(Code("60"), Code("10", "1"), 100)});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(2).ok());
    TOborot ob(co.chart, co.Files());
    // Year opening rests, then February, then January's turnovers added on top.
    ob.LoadRests(0);
    ob.LoadMonth(2);
    ob.AddTurnovers(1);
    const obitem it = ob.GetItem(1);  // 10/1 over January and February
    // 1000 open; 300 debit in January; credit 350 in January plus 100 in February; close 1000 +
    // 300 - 450 = 850.
    EXPECT_DOUBLE_EQ(it.openDebit, 1000);
    EXPECT_DOUBLE_EQ(it.turnDebit, 300);
    EXPECT_DOUBLE_EQ(it.turnCredit, 450);
    EXPECT_DOUBLE_EQ(it.closeDebit, 850);
    // An index past the six rows gives an item with an empty code.
    EXPECT_EQ(ob.GetItem(99).code, AccountCode());
}

} // namespace
} // namespace srw
