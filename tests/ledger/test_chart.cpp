// The chart in memory: first-match lookups, insertion order, summaries,
// opening balances by type and the balance check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/Chart.h"
#include "ledger/ChartBalance.h"

namespace srw {
namespace {

ChartRecord Rec(const std::string& acc, const std::string& sub, char type, double debit = 0, double credit = 0,
                const std::string& name = "") {
    ChartRecord r;
    r.SetCode(AccountCode::FromParts(acc, sub));
    r.SetType(type);
    r.SetName(name.empty() ? acc + "/" + sub : name);
    r.SetDebet(debit);
    r.SetCredit(credit);
    return r;
}

std::vector<std::string> Codes(const Chart& chart) {
    std::vector<std::string> out;
    for (const auto& r : chart.Records()) out.push_back(FormatCode(r.Code()));
    return out;
}

const ChartRecord& At(const Chart& chart, const std::string& code) {
    const ChartRecord* r = chart.FindAccount(ParseCode(code));
    EXPECT_NE(r, nullptr) << code;
    static ChartRecord none;
    return r ? *r : none;
}

// The hashes must answer exactly what a scan for the first match answers,
// also for a chart in file order with duplicates and rows out of order.
TEST(ChartLookup, HashAnswersTheFirstMatchOfAScan) {
    Chart chart;
    ASSERT_TRUE(chart.Assign({Rec("20", "", 'A'), Rec("20", "2", 'A', 0, 0, "first"), Rec("10", "1", 'A'),
                              Rec("10", "", 'A'), Rec("20", "2", 'A', 0, 0, "duplicate"), Rec("99", "1", 'F')}));
    const std::vector<AccountCode> patterns = {
        ParseCode("*"),  ParseCode("20"), ParseCode("20/2"), ParseCode("10"), ParseCode("10/1"),
        ParseCode("99"), ParseCode("99/1"), ParseCode("99/2"), ParseCode("30"), AccountCode::FromBytes("20  1 ")};
    for (const auto& p : patterns) {
        int scan = chart.AccountCount();
        for (int i = 0; i < chart.AccountCount(); ++i)
            if (CodeMatches(chart.GetAccount(i).Code(), p)) {
                scan = i;
                break;
            }
        EXPECT_EQ(chart.IndexOf(p), scan) << "pattern [" << p.bytes() << "]";
    }
    EXPECT_EQ(At(chart, "20/2").Name(), "first");
    // A sub-account pattern beginning with a blank covers the whole account;
    // the first row of 10 is its sub-account here, since the file has it first.
    EXPECT_EQ(chart.IndexOf(ParseCode("10")), 2);
}

TEST(ChartLookup, InsertionKeepsChartOrderAndTheSyntheticFirst) {
    Chart chart;
    // 10 itself is never entered: its sub-accounts bring it in.
    for (const char* code : {"10/10", "3", "10/2", "100", "20"}) {
        auto c = ParseCode(code);
        ASSERT_TRUE(chart.InsertAccount(Rec(std::string(c.account()), std::string(c.subAccount()), 'A')));
    }
    EXPECT_EQ(Codes(chart), (std::vector<std::string>{"10", "10/2", "10/10", "100", "20", "3"}));
    EXPECT_EQ(chart.IndexOf(ParseCode("*")), 0);
    EXPECT_EQ(chart.IndexOf(ParseCode("10")), 0);  // the synthetic account, not 10/2
    EXPECT_EQ(chart.IndexOf(ParseCode("10/10")), 2);
    EXPECT_EQ(chart.IndexOf(ParseCode("40")), chart.AccountCount());
}

TEST(ChartLookup, OffBalanceBelongsAndGoods) {
    Chart chart;
    ChartRecord goods = Rec("281", "1", 'A');
    goods.Set(ChartRecord::kGoods, true);
    goods.SetGoodsCode(7);
    ASSERT_TRUE(chart.Assign({Rec("01", "", 'F'), Rec("281", "", 'A'), goods, Rec("281", "9", 'F')}));
    EXPECT_TRUE(chart.IsOffBalance(ParseCode("01")));
    EXPECT_FALSE(chart.IsOffBalance(ParseCode("*")));
    EXPECT_FALSE(chart.IsOffBalance(ParseCode("02")));
    EXPECT_TRUE(chart.Belongs(ParseCode("281/1"), ParseCode("281")));   // both on-balance
    EXPECT_FALSE(chart.Belongs(ParseCode("281/9"), ParseCode("281")));  // off-balance under on-balance
    EXPECT_TRUE(chart.Belongs(ParseCode("281/9"), ParseCode("281/9")));
    EXPECT_EQ(FormatCode(chart.GoodsAccountFor(7)), "281/1");
    EXPECT_TRUE(chart.GoodsAccountFor(8).IsBlank());
    EXPECT_EQ(Chart::TypeName('S', Lang::Russian), "сверн.сальдо");
    EXPECT_EQ(Chart::TypeName('F', Lang::Ukrainian), "забалансовий");
    EXPECT_EQ(Chart::TypeName('X', Lang::Russian), "");
}

TEST(ChartLookup, InsertionStopsAtTheLimit) {
    Chart chart;
    std::vector<ChartRecord> rows;
    for (int i = 0; i < Chart::kMaxAccounts + 5; ++i) rows.push_back(Rec(std::to_string(i), "", 'A'));
    EXPECT_FALSE(chart.Assign(rows));
    EXPECT_EQ(chart.AccountCount(), Chart::kMaxAccounts);
    EXPECT_FALSE(chart.InsertAccount(Rec("ZZZ", "", 'A')));
    EXPECT_EQ(chart.AccountCount(), Chart::kMaxAccounts);
}

// --- summaries -------------------------------------------------------------

TEST(ChartSummaries, SubAccountWithoutSyntheticGetsOneWithTheTotals) {
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("361", "1", 'A', 100)));
    ASSERT_TRUE(chart.InsertAccount(Rec("361", "2", 'A', 50, 20)));
    EXPECT_EQ(Codes(chart), (std::vector<std::string>{"361", "361/1", "361/2"}));
    const ChartRecord& syn = At(chart, "361");
    EXPECT_TRUE(syn.IsSummary());
    EXPECT_DOUBLE_EQ(syn.Debet(), 130);  // type A: debit - credit
    EXPECT_DOUBLE_EQ(syn.Credit(), 0);
    // An off-balance sub-account gets no synthetic account of its own.
    ASSERT_TRUE(chart.InsertAccount(Rec("05", "1", 'F', 5)));
    EXPECT_EQ(chart.IndexOf(ParseCode("05")), chart.IndexOf(ParseCode("05/1")));
}

TEST(ChartSummaries, RecomputedAfterRemovalAndEdit) {
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("631", "", 'P')));
    ASSERT_TRUE(chart.InsertAccount(Rec("631", "1", 'P', 0, 300)));
    ASSERT_TRUE(chart.InsertAccount(Rec("631", "2", 'P', 0, 200)));
    ASSERT_DOUBLE_EQ(At(chart, "631").Credit(), 500);

    ASSERT_TRUE(chart.RemoveAccount(ParseCode("631/2")));
    EXPECT_DOUBLE_EQ(At(chart, "631").Credit(), 300);

    // An edit keeps the opening balance and moves the row; turning the
    // sub-account off-balance takes it out of the synthetic total.
    ChartRecord edited = Rec("631", "1", 'F', 0, 0, "renamed");
    ASSERT_TRUE(chart.ReplaceAccount(chart.IndexOf(ParseCode("631/1")), edited));
    EXPECT_EQ(At(chart, "631/1").Name(), "renamed");
    EXPECT_DOUBLE_EQ(At(chart, "631/1").Credit(), 300);
    EXPECT_FALSE(At(chart, "631").IsSummary());  // no on-balance sub-account left
    EXPECT_DOUBLE_EQ(At(chart, "631").Credit(), 300);  // the last totals stay as its own balance

    // Removing the last sub-account of a summary clears its flag.
    ASSERT_TRUE(chart.InsertAccount(Rec("70", "1", 'P', 0, 9)));
    ASSERT_TRUE(At(chart, "70").IsSummary());
    ASSERT_TRUE(chart.RemoveAccount(ParseCode("70/1")));
    EXPECT_FALSE(At(chart, "70").IsSummary());
}

TEST(ChartSummaries, OffBalanceSyntheticCountsAllItsSubAccounts) {
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("02", "", 'F')));
    ASSERT_TRUE(chart.InsertAccount(Rec("02", "1", 'F', 7)));
    ASSERT_TRUE(chart.InsertAccount(Rec("02", "2", 'A', 3)));
    EXPECT_TRUE(At(chart, "02").IsSummary());
    EXPECT_DOUBLE_EQ(At(chart, "02").Debet(), 10);
    // A sub-account that carries the flag from some file loses it.
    ChartRecord stray = Rec("03", "1", 'A');
    stray.Set(ChartRecord::kHasSubAccounts, true);
    ASSERT_TRUE(chart.InsertAccount(stray));
    EXPECT_FALSE(At(chart, "03/1").IsSummary());
}

// --- opening balances ------------------------------------------------------

struct OpeningCase {
    char type;
    double credit, debit;
    double wantDebet, wantCredit;
};

class ChartOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ChartOpening, StoredByType) {
    const OpeningCase& c = GetParam();
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "", c.type, 111, 222)));
    ASSERT_TRUE(chart.SetOpening(ParseCode("10"), c.credit, c.debit));
    EXPECT_DOUBLE_EQ(chart.GetAccount(0).Debet(), c.wantDebet);
    EXPECT_DOUBLE_EQ(chart.GetAccount(0).Credit(), c.wantCredit);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, ChartOpening,
                         ::testing::Values(OpeningCase{'A', 30, 100, 70, 0}, OpeningCase{'A', 100, 30, -70, 0},
                                           OpeningCase{'P', 100, 30, 0, 70}, OpeningCase{'P', 30, 100, 0, -70},
                                           OpeningCase{'S', 30, 100, 70, 0}, OpeningCase{'S', 100, 30, 0, 70},
                                           OpeningCase{'S', 50, 50, 0, 0}, OpeningCase{'R', 30, 100, 100, 30},
                                           OpeningCase{'F', 30, 100, 100, 30}, OpeningCase{' ', 30, 100, 100, 30}));

TEST(ChartOpening, UnknownCodeChangesNothing) {
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "", 'A', 5)));
    EXPECT_FALSE(chart.SetOpening(ParseCode("11"), 1, 2));
    EXPECT_DOUBLE_EQ(chart.GetAccount(0).Debet(), 5);
}

// --- balance check ---------------------------------------------------------

struct BalanceCase {
    double debit, credit;
    bool agrees;
};

TEST(ChartBalanceCheck, OneKopeckIsTheBoundary) {
    const BalanceCase cases[] = {
        {100.009, 100, true},  {100.01, 100, false}, {100, 100.009, true}, {100, 100.01, false},
        {10.01, 10, false},  // 10.01 - 10 is 0.00999999999999979 in doubles: still a kopeck
        {0, 0, true},          {1e9 + 0.01, 1e9, false}, {1e9 + 0.005, 1e9, true},
    };
    for (const auto& c : cases) {
        Chart chart;
        ASSERT_TRUE(chart.Assign({Rec("10", "", 'R', c.debit), Rec("60", "", 'R', 0, c.credit)}));
        ScriptedPrompt prompt;
        EXPECT_EQ(CheckBalance(chart, prompt, Lang::Russian, NumberFormat{}), c.agrees) << c.debit << " " << c.credit;
        EXPECT_EQ(prompt.messages(), c.agrees ? 0 : 1);
    }
}

TEST(ChartBalanceCheck, SummariesAndOffBalanceAreLeftOutAndTheMessageNamesTheTotals) {
    Chart chart;
    ASSERT_TRUE(chart.InsertAccount(Rec("10", "1", 'A', 100)));   // synthetic 10 gets 100 too
    ASSERT_TRUE(chart.InsertAccount(Rec("01", "", 'F', 5000)));
    ASSERT_TRUE(chart.InsertAccount(Rec("40", "", 'P', 0, 90)));
    const BalanceTotals t = BalanceOf(chart);
    EXPECT_DOUBLE_EQ(t.debit, 100);
    EXPECT_DOUBLE_EQ(t.credit, 90);
    ScriptedPrompt prompt;
    EXPECT_FALSE(CheckBalance(chart, prompt, Lang::Russian, NumberFormat{}));
    EXPECT_EQ(prompt.last(), "Не идет баланс по плану счетов!\rактив : 100.00\rпассив: 90.00");
    EXPECT_EQ(BalanceMessage(t, Lang::Ukrainian, NumberFormat{}),
              "Не йде баланс по Плану Рахунків!\rактив : 100.00\rпасив: 90.00");
}


// --- the record ------------------------------------------------------------

TEST(ChartRecordFields, TextAtTheEdgeAndWhatARecordMayHold) {
    ChartRecord r;
    r.SetName("Розрахунки з постачальниками та підрядниками");  // longer than the field
    EXPECT_EQ(r.Name(), "Розрахунки з постачальниками т");          // cut to 30 bytes of the DOS page
    EXPECT_EQ(r.bytes().substr(ChartRecord::kName, 2), "\x90\xAE");  // "Ро" in the DOS page
    r.SetCurrencyCode(" usd ");
    EXPECT_EQ(r.CurrencyCode(), "USD");

    // Analytic flags need a first-level directory; the currency settings an
    // off-balance account.
    r.SetType('A');
    r.Set(ChartRecord::kQuantities, true);
    r.Set(ChartRecord::kCurrency, true);
    r.Set(ChartRecord::kGoods, true);
    r.SetEquivalentAccount(ParseCode("312"));
    ChartRecord plain = r;
    plain.Normalize();
    EXPECT_FALSE(plain.Has(ChartRecord::kQuantities));
    EXPECT_FALSE(plain.Has(ChartRecord::kCurrency));
    EXPECT_TRUE(plain.Has(ChartRecord::kGoods));
    EXPECT_EQ(plain.CurrencyCode(), "");
    EXPECT_TRUE(plain.EquivalentAccount().IsBlank());

    r.SetType('F');
    r.SetDirectory('V');
    ChartRecord currency = r;
    currency.Normalize();
    EXPECT_EQ(currency, r);  // everything allowed stays

    // A short record of the older file reads as padded with spaces.
    const ChartRecord old = ChartRecord::FromBytes("10 1  ");
    EXPECT_EQ(FormatCode(old.Code()), "10/1");
    EXPECT_EQ(old.bytes(), "10 1  " + std::string(77, ' '));
}

} // namespace
} // namespace srw
