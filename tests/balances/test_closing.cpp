// Closing and reopening months: the set in bytes 12-13 of file A, written
// under the writer lock without disturbing anything else in the file.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "balances/ClosedMonths.h"
#include "balances/ClosedMonthsFile.h"
#include "balances/ClsMnth.h"
#include "test_closing_fixture.h"

namespace srw {
namespace {

using namespace closing_test;

// An empty list gives an empty set.
ClosedMonths Months(std::initializer_list<int> closed) {
    ClosedMonths m;
    for (int c : closed) m.SetClosed(c, true);
    return m;
}

// Merge is three-way: only months whose bit differs between shown and wanted are applied to
// current; every other month keeps current's value. In the fourth case shown {3} and wanted {3,4}
// differ only in April, so current {} becomes {4} and March stays open.
TEST(ClosedMonthsTest, MergeAppliesOnlyWhatThePersonChanged) {
    struct Case {
        const char* what;
        ClosedMonths current, shown, wanted, expected;
    };
    const Case cases[] = {
        {"close March", Months({}), Months({}), Months({3}), Months({3})},
        {"reopen March", Months({3}), Months({3}), Months({}), Months({})},
        {"May closed elsewhere meanwhile stays", Months({5}), Months({}), Months({3}), Months({3, 5})},
        {"March reopened elsewhere, untouched here", Months({}), Months({3}), Months({3, 4}), Months({4})},
        {"nothing changed writes what is there", Months({1, 12}), Months({}), Months({}), Months({1, 12})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClosedMonths::Merge(c.current, c.shown, c.wanted).Bits(), c.expected.Bits()) << c.what;
}

// Only bits 1..12 count: 0xFFFF becomes 0x1FFE; setting months 0 and 13 changes nothing and
// clearing December removes 0x1000, giving 0x0FFE.
TEST(ClosedMonthsTest, OnlyMonthsOneToTwelveHaveBits) {
    ClosedMonths m = ClosedMonths::FromBits(0xFFFF);
    EXPECT_EQ(m.Bits(), 0x1FFE);
    EXPECT_FALSE(m.IsClosed(0));
    EXPECT_FALSE(m.IsClosed(13));
    m.SetClosed(0, true);
    m.SetClosed(13, true);
    m.SetClosed(12, false);
    EXPECT_EQ(m.Bits(), 0x0FFE);
}

// Chief rights (0), file A of 2025, working month March.
class ClosingTest : public ::testing::Test {
protected:
    DataDir dir;
    Options chief = SettingsWith(0);
    std::string fileA = dir.File("mA25.dbf");
    JournalEnv env = EnvFor(dir, 2025, 3);
};

TEST_F(ClosingTest, ClosingMarchSetsBitThreeAndTouchesNothingElse) {
    MakeFileA(fileA, 7, 0);
    const auto before = Bytes(fileA);
    ScriptPrompt prompt;
    ClsMnth cls(env, chief, false, prompt);

    ClosedMonths shown;
    ASSERT_EQ(cls.Load(shown), ClosedMonthsState::Present);
    EXPECT_TRUE(shown.Empty());
    ClosedMonths wanted = shown;
    wanted.SetClosed(3, true);
    ASSERT_TRUE(cls.Save(shown, wanted)) << (prompt.messages.empty() ? "" : prompt.messages.back());

    const auto after = Bytes(fileA);
    ASSERT_EQ(after.size(), before.size());
    // March is bit 3, so the low byte is 1 << 3 = 8.
    EXPECT_EQ(after[12], 8);
    EXPECT_EQ(after[13], 0);
    EXPECT_EQ(CountOf(fileA), 7u);
    // The fixture gave the file an old update date in bytes 1-3, so those may change, as may the
    // set itself.
    for (std::size_t i = 0; i < after.size(); ++i) {
        if ((i >= 1 && i <= 3) || i == 12 || i == 13) continue;   // update date, the set
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    }
    EXPECT_FALSE(MonthIsOpen(env, 2025, 3));
    EXPECT_TRUE(MonthIsOpen(env, 2025, 4));

    // Reopening clears the bit again.
    ASSERT_TRUE(cls.Save(wanted, ClosedMonths()));
    EXPECT_EQ(BitsOf(fileA), 0);
    EXPECT_TRUE(MonthIsOpen(env, 2025, 3));
    EXPECT_EQ(CountOf(fileA), 7u);
}

// The file holds bit 0 and bit 15, which stand for no month, plus month 6. Load shows only month
// 6; going from {6} to {1} clears 6 and sets 1 while bits 0 and 15 stay: 0x8001 | 0x0002. The mark
// in byte 14 must also survive.
TEST_F(ClosingTest, BitsWithoutMeaningAreLeftAsTheFileHasThem) {
    MakeFileA(fileA, 2, 0x8001 | (1u << 6));
    ScriptPrompt prompt;
    ClsMnth cls(env, chief, false, prompt);
    ClosedMonths shown;
    ASSERT_EQ(cls.Load(shown), ClosedMonthsState::Present);
    EXPECT_EQ(shown.Bits(), 1u << 6);
    ASSERT_TRUE(cls.Save(shown, Months({1})));
    EXPECT_EQ(BitsOf(fileA), 0x8001 | (1u << 1));
    EXPECT_EQ(Bytes(fileA)[14], 0x5A);
}

TEST_F(ClosingTest, AnotherWorkstationsChangeWhileTheWindowWasOpenSurvives) {
    MakeFileA(fileA, 3, 0);
    ScriptPrompt prompt;
    ClsMnth cls(env, chief, false, prompt);
    ClosedMonths shown;
    cls.Load(shown);
    // Meanwhile another workstation closes May.
    ClsMnth other(env, chief, false, prompt);
    // The other window's shown set is empty too, so it only adds May.
    ASSERT_TRUE(other.Save(shown, Months({5})));

    ClosedMonths result;
    // Both windows started from an empty set, so merging with what is now in the file keeps May:
    // {3, 5}.
    ASSERT_TRUE(cls.Save(shown, Months({3}), &result));
    EXPECT_EQ(result.Bits(), Months({3, 5}).Bits());
    EXPECT_EQ(BitsOf(fileA), Months({3, 5}).Bits());
}

// Load empties shown even though it held February, and Save refuses rather than creating file A.
TEST_F(ClosingTest, WithoutFileAEveryMonthIsOpenAndNothingIsCreated) {
    ScriptPrompt prompt;
    ClsMnth cls(env, chief, false, prompt);
    ClosedMonths shown = Months({2});
    EXPECT_EQ(cls.Load(shown), ClosedMonthsState::Missing);
    EXPECT_TRUE(shown.Empty());
    const Result r = cls.Save(shown, Months({3}));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message(), "Необходимо вначале рассчитать Главную Книгу!");
    EXPECT_FALSE(std::filesystem::exists(fileA));
}

// Rights 0 may close a month; rights 1 and 2 may not unless admin. File A is rebuilt with no bits
// each round, so 8 (March) appears only when allowed.
TEST_F(ClosingTest, RightsAreCheckedWhereTheCommandRuns) {
    struct Case {
        int rights;
        bool admin;
        bool allowed;
    };
    for (const Case c : {Case{0, false, true}, Case{1, false, false}, Case{2, false, false}, Case{2, true, true}}) {
        MakeFileA(fileA, 1, 0);
        Options o = SettingsWith(c.rights);
        ScriptPrompt prompt;
        ClsMnth cls(env, o, c.admin, prompt);
        EXPECT_EQ(static_cast<bool>(cls.MayRun()), c.allowed) << c.rights;
        EXPECT_EQ(static_cast<bool>(cls.Save(ClosedMonths(), Months({3}))), c.allowed) << c.rights;
        EXPECT_EQ(BitsOf(fileA), c.allowed ? 8 : 0) << c.rights;
    }
}

// The older program wrote back a header image holding the record count of
// the moment it was read; appends made in between were then cut off.
TEST_F(ClosingTest, ConcurrentAppendsAreNotLost) {
    // The writer thread appends 300 records, waiting up to 20 seconds for the lock, while this
    // thread saves 60 times; the header count and the records on disk must both end at 5 + 300.
    MakeFileA(fileA, 5, 0);
    constexpr int kAppends = 300;
    std::atomic<bool> failed{false};
    std::thread writer([&] {
        Tdbf t;
        t.SetFileName(fileA);
        if (!t.OpenWrite()) {
            failed = true;
            return;
        }
        t.SetLockWaitMs(20000);
        for (int i = 0; i < kAppends; ++i) {
            t.ClearBuffer();
            t.SetField("SH", "W");
            if (!t.Append()) failed = true;
        }
        t.Close();
    });
    ScriptedPrompt batch;   // no person: waits for the lock instead of asking
    ClsMnth cls(env, chief, false, batch);
    ClosedMonths shown;
    for (int i = 0; i < 60; ++i) {
        ClosedMonths wanted;
        wanted.SetClosed(1 + i % 12, true);
        // Passing &shown makes each save's result the next save's shown set, so each round
        // replaces the previous month with a new one.
        ASSERT_TRUE(cls.Save(shown, wanted, &shown)) << i;
    }
    writer.join();
    ASSERT_FALSE(failed);
    EXPECT_EQ(CountOf(fileA), 5u + kAppends);
    Tdbf check;
    check.SetFileName(fileA);
    ASSERT_TRUE(check.OpenRead());
    EXPECT_EQ(check.RecordsOnDisk(), 5 + kAppends);
    // The last round is i = 59: 1 + 59 % 12 = 12, so only December is closed.
    EXPECT_EQ(BitsOf(fileA), 1u << 12);
}

// Records which months and which goods accounts Recalc asks for; FirstMonthToCalc returns 13, one
// past December.
class RecalcLedger final : public ClsMnthLedger {
public:
    bool CalcMonth(int month) override {
        calculated.push_back(month);
        return calcOk;
    }
    void CheckMB(int) override {}
    int FirstMonthToCalc() override { return 13; }
    std::vector<RowRests> ClosingRests(int) override { return {}; }
    bool CarryAnalyticRests(const AccountCode&) override { return true; }
    bool RecalcGoods(const AccountCode& account, int month) override {
        goods.push_back(FormatCode(account) + "@" + std::to_string(month));
        return true;
    }
    bool CarryGoodsRests(const AccountCode&) override { return true; }
    bool calcOk = true;
    std::vector<int> calculated;
    std::vector<std::string> goods;
};

TEST_F(ClosingTest, RecalcRunsTheWorkingMonthAndTheGoodsAccountsOfTheMenu) {
    ScriptPrompt prompt;
    RecalcLedger ledger;
    ClsMnth cls(env, chief, false, prompt);
    // From the menu lines, "281 ..." gives 281 and "  28/2  тара" gives 28/2 after its leading
    // blanks; the empty line, "Склад" and the blank line give no account. The month run is env's
    // working month 3, and no question is asked.
    ASSERT_TRUE(cls.Recalc(ledger, {"281 Товари на складі", "  28/2  тара", "", "Склад", "   "}));
    EXPECT_EQ(ledger.calculated, std::vector<int>{3});
    EXPECT_EQ(ledger.goods, (std::vector<std::string>{"281@3", "28/2@3"}));
    EXPECT_TRUE(prompt.questions.empty());

    ledger.calcOk = false;
    // A failed month calculation makes Recalc fail.
    EXPECT_FALSE(cls.Recalc(ledger, {}));

    // Accountant rights, or a chief without CanRecalcMB, are refused before the ledger is touched.
    for (const Options& refused : {SettingsWith(1), SettingsWith(0, false)}) {
        RecalcLedger untouched;
        EXPECT_FALSE(ClsMnth(env, refused, false, prompt).Recalc(untouched, {"281"}));
        EXPECT_TRUE(untouched.calculated.empty());
        EXPECT_TRUE(untouched.goods.empty());
    }
}

} // namespace
} // namespace srw
