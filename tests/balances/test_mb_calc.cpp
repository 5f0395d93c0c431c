// The rules of one month's recalculation and of staleness.

#include <gtest/gtest.h>

#include <thread>

#include "balances/MbCalcQueries.h"
#include "balances/TOborot.h"
#include "ledger/TTran.h"
#include "test_mb_kit.h"

namespace srw {
namespace {

using namespace mbtest;

// Opening rests, the month's turnovers and the expected closing rests of one account.
struct TypeCase {
    char type;
    double openD, openC, turnD, turnC;
    double closeD, closeC;
};

// One account against a counter account, one month.
TEST(MbCalcRules, ClosingRestByAccountType) {
    // Traces: 'A' 100 + 50 - 200 = -50 stays on the debit side; 'P' 100 + 10 - 30 = 80 credit; 'P'
    // 10 - 50 = -40 credit; 'S' nets 40 - 10 = 30 credit; the last 'R' row nets 10 - 30 - 5 = -25,
    // shown as 25 credit.
    const TypeCase cases[] = {
        {'A', 100, 0, 50, 200, -50, 0},   // active goes negative on the debit side
        {'P', 0, 100, 30, 10, 0, 80},
        {'P', 0, 10, 50, 0, 0, -40},      // passive goes negative on the credit side
        {'S', 0, 0, 10, 40, 0, 30},
        {'S', 5, 0, 10, 0, 15, 0},
        {'F', 0, 0, 0, 7, 0, 7},
        {'R', 100, 30, 0, 0, 100, 30},    // no movement: both rests kept
        {'R', 100, 30, 10, 0, 80, 0},     // movement: collapsed
        {'R', 10, 30, 0, 5, 0, 25},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.openD) + "/" + std::to_string(c.turnC));
        Company co;
        co.chart.Assign({Row("20", "", c.type, 0, c.openD, c.openC), Row("90", "", 'S')});
        std::vector<tranz> t;
        // A zero turnover posts nothing, so no empty transaction reaches the journal.
        if (c.turnD != 0) t.push_back(Tr(Code("20"), Code("90"), c.turnD));
        if (c.turnC != 0) t.push_back(Tr(Code("90"), Code("20"), c.turnC));
        co.Post(1, t);
        MbCalc calc(co.env);
        ASSERT_TRUE(calc.CalcMonth(1).ok());
        const ShRests r = GetShRests(co.Files(), co.chart, 1, Code("20"));
        EXPECT_DOUBLE_EQ(r.closeDebit, c.closeD);
        EXPECT_DOUBLE_EQ(r.closeCredit, c.closeC);
        EXPECT_DOUBLE_EQ(r.turnDebit, c.turnD);
        EXPECT_DOUBLE_EQ(r.turnCredit, c.turnC);
    }
}

TEST(MbCalcRules, RollUpSkipsOffBalanceSubAccountsAndNetsCollapsedSummaries) {
    Company co;
    // Account 30 is an 'S' row with flag 1 over sub-accounts 30/1 ('A'), 30/2 ('P') and 30/9
    // ('F'); 1000 is also posted to 30 itself.
    co.chart.Assign({Row("30", "", 'S', 1), Row("30", "1", 'A'), Row("30", "2", 'P'), Row("30", "9", 'F'),
                     Row("50", "", 'S')});
    co.Post(1, {Tr(Code("30", "1"), Code("50"), 100), Tr(Code("50"), Code("30", "2"), 30),
                Tr(Code("30", "9"), Code("50"), 7), Tr(Code("30"), Code("50"), 1000)});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    const ShRests s = GetShRests(co.Files(), co.chart, 1, Code("30"));
    // Own posting of 1000 discarded, 30/9 left out, 100 debit - 30 credit netted.
    EXPECT_DOUBLE_EQ(s.turnDebit, 100);
    EXPECT_DOUBLE_EQ(s.turnCredit, 30);
    EXPECT_DOUBLE_EQ(s.closeDebit, 70);
    EXPECT_DOUBLE_EQ(s.closeCredit, 0);
    // The summary posting still counts for the correspondent and in file B.
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("50")).turnCredit, 1107);
    // Account 30 on the debit side against 50 on the credit side: 100 + 7 + 1000 = 1107; the 30
    // posted from 50 to 30/2 runs the other way and is not in this figure.
    EXPECT_DOUBLE_EQ(GetKorOborot(co.Files(), co.chart, Code("30"), Code("50"), 1, 1), 1107);
}

TEST(MbCalcRules, ExpansionOnlyWidensExpandedAccountsWithoutAnalytics) {
    Company co;
    ChartRecord analytic = Row("68", "", 'R');
    analytic.SetDirectory('O');
    co.chart.Assign({Row("67", "", 'R'), analytic, Row("69", "", 'S'), Row("90", "", 'S')});
    co.Post(1, {Tr(Code("67"), Code("90"), 10), Tr(Code("68"), Code("90"), 10), Tr(Code("69"), Code("90"), 10)});
    // An expansion of 25 for month 1 on all three accounts.
    for (const char* sh : {"67", "68", "69"}) ASSERT_TRUE(SetExpansion(co.Files(), Code(sh), 1, 25, Lang::Russian));
    ASSERT_TRUE(SetExpansion(co.Files(), Code("67"), 2, 99, Lang::Russian));  // another month: ignored
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    const ShRests r67 = GetShRests(co.Files(), co.chart, 1, Code("67"));
    // 67 ('R', no analytics) nets to 10 debit and is widened by 25 on both sides: 35 debit, 25
    // credit. 68 has directory 'O' and 69 is 'S', so neither gains a credit rest.
    EXPECT_DOUBLE_EQ(r67.closeDebit, 35);
    EXPECT_DOUBLE_EQ(r67.closeCredit, 25);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("68")).closeCredit, 0);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("69")).closeCredit, 0);
}

TEST(MbCalcRules, MoreThanHundredCorrespondentsAllReachFileB) {
    Company co;
    std::vector<ChartRecord> rows{Row("10", "", 'A')};
    std::vector<tranz> t;
    // 150 sub-accounts of 20, each credited with 1 from account 10.
    for (int i = 0; i < 150; ++i) {
        const std::string sub = std::to_string(i);
        rows.push_back(Row("20", sub.c_str(), 'P'));
        t.push_back(Tr(Code("10"), Code("20", sub.c_str()), 1));
    }
    co.chart.Assign(rows);
    co.Post(1, t);
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    // One file B record per correspondent pair, and the last pair, 10 with 20/149, is still there.
    EXPECT_EQ(Records(co.Bytes('B')).size(), 150u);
    EXPECT_DOUBLE_EQ(GetKorOborot(co.Files(), co.chart, Code("10"), Code("20", "149"), 1, 1), 1);
}

TEST(MbCalcRules, WrongAccountsAreSkippedReportedAndStopTheChain) {
    Company co;
    co.chart.Assign({Row("10", "", 'A'), Row("60", "", 'P')});
    // Account 77 is not in the chart.
    co.Post(1, {Tr(Code("10"), Code("60"), 5), Tr(Code("10"), Code("77"), 9)});
    co.Post(2, {Tr(Code("10"), Code("60"), 1)});
    MbCalc calc(co.env);
    const Result r = calc.RecalcMonths(1, 2);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message().find("77"), std::string::npos);
    // Month 1 is still written without the wrong posting of 9, but the chain stops there, so month
    // 2 is left as the first to compute.
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("10")).turnDebit, 5);
    EXPECT_EQ(calc.FirstMonthToCalc(), 2);
}

// A step that reads the month itself gets all of it; one that asks only
// for its rows' transactions gets those, indexed. The window hears the
// month's count either way.
class CountingStep final : public MbAnalyticStep {
public:
    explicit CountingStep(bool entriesSuffice) : entriesSuffice_(entriesSuffice) {}
    void BeforeRead(int) override {}
    bool Step(int, const ChartRecord&, const TTran& t, double&, double&) override {
        seen.push_back(t.Count());
        return true;
    }
    bool StepOn(int m, const ChartRecord& row, const TTran& t, const std::vector<std::uint32_t>* entries, double& d,
                double& c) override {
        if (entriesSuffice_) {
            EXPECT_NE(entries, nullptr);
            // Each index must point at a transaction whose debit is the row's own account.
            for (const std::uint32_t i : *entries) EXPECT_EQ(t.Entries().at(i).rec.Debit(), row.Code());
            seen.push_back(static_cast<int>(entries->size()));
            return true;
        }
        return Step(m, row, t, d, c);
    }
    bool EntriesSuffice() const override { return entriesSuffice_; }
    std::vector<int> seen;

private:
    bool entriesSuffice_;
};

// Keeps only the counts above zero that the calculator reports.
class CountRead final : public MbCalcObserver {
public:
    void Info(std::string_view) override {}
    void TransactionsRead(int n) override {
        if (n > 0) counts.push_back(n);
    }
    void Account(std::string_view) override {}
    void WrongAccounts(int, const std::vector<AccountCode>&, const std::vector<TranEntry>&) override {}
    std::vector<int> counts;
};

TEST(MbCalcRules, AStepSeesTheWholeMonthUnlessItsRowsSuffice) {
    for (const bool suffice : {false, true}) {
        SCOPED_TRACE(suffice);
        Company co;
        // Only account 10 is marked to be recalculated with the ledger, so the step runs for that
        // row alone.
        co.chart.Assign({Row("10", "", 'A', ChartRecord::kRecalcWithLedger), Row("20", "", 'A'), Row("60", "", 'P')});
        co.Post(1, {Tr(Code("10"), Code("60"), 1), Tr(Code("20"), Code("60"), 2), Tr(Code("20"), Code("60"), 3)});
        CountingStep step(suffice);
        CountRead observer;
        co.env.analytic = &step;
        co.env.observer = &observer;
        MbCalc calc(co.env);
        ASSERT_TRUE(calc.RecalcMonths(1, 1));
        // With its rows sufficing the step sees account 10's one transaction; otherwise it sees
        // all three of the month, and the observer hears 3 either way.
        EXPECT_EQ(step.seen, std::vector<int>{suffice ? 1 : 3});
        EXPECT_EQ(observer.counts, std::vector<int>{3});
    }
}

// Months 1 to 4 each hold one transaction of m, all recalculated, so month 5 is the first to
// compute.
class Staleness : public ::testing::Test {
protected:
    void SetUp() override {
        co.chart.Assign({Row("10", "", 'A'), Row("60", "", 'P')});
        for (int m = 1; m <= 4; ++m) co.Post(m, {Tr(Code("10"), Code("60"), m)});
        MbCalc calc(co.env);
        ASSERT_TRUE(calc.RecalcMonths(1, 4));
        ASSERT_EQ(calc.FirstMonthToCalc(), 5);
    }
    Company co;
};

// Both months 2 and 3 are edited after their recalculation; month 2 comes first whichever journal
// is newer, and recalculating 2..4 makes everything current again.
TEST_F(Staleness, TheEarliestEditedMonthWinsWhateverTheFileTimes) {
    co.Post(3, {Tr(Code("10"), Code("60"), 1)});
    co.Post(2, {Tr(Code("10"), Code("60"), 1)});
    co.Age(co.Journal(2), 3600);  // edited earlier than month 3
    MbCalc calc(co.env);
    EXPECT_EQ(calc.FirstMonthToCalc(), 2);
    ASSERT_TRUE(calc.RecalcMonths(2, 4));
    EXPECT_EQ(calc.FirstMonthToCalc(), 5);
}

TEST_F(Staleness, ClosingAMonthDoesNotMakeAStaleMonthCurrent) {
    co.Post(3, {Tr(Code("10"), Code("60"), 1)});
    Tdbf a;
    a.SetFileName(co.Files().Path('A'));
    ASSERT_TRUE(a.OpenWrite());
    // The first reserved header byte of file A is written, as closing a month does, while month 3
    // is stale.
    ASSERT_TRUE(a.UpdateReserved([](std::array<std::uint8_t, 20>& r) { r[0] = 0x02; }));
    a.Close();
    MbCalc calc(co.env);
    EXPECT_EQ(calc.FirstMonthToCalc(), 3);
}

// A month 6 journal does not move the first month below 5, because 5 has never been computed. The
// month 1 journal is posted without aging, so even after CalcMonth(1) month 1 stays stale.
TEST_F(Staleness, ANewOrChangedJournalAndAFreshWriteMakeTheMonthStale) {
    co.Post(6, {Tr(Code("10"), Code("60"), 1)});
    MbCalc calc(co.env);
    EXPECT_EQ(calc.FirstMonthToCalc(), 5);  // 5 is simply not computed
    co.Post(1, {Tr(Code("10"), Code("60"), 1)}, /*settle=*/false);
    EXPECT_EQ(calc.FirstMonthToCalc(), 1);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    // Saved a moment ago: its time cannot prove the next change, so it stays stale.
    EXPECT_EQ(calc.FirstMonthToCalc(), 1);
}

// Adding account 50 makes the chart differ from file A: everything is stale from month 1, and
// reads of 50, 60 and TOborot return 0 instead of figures from a file that no longer matches.
TEST_F(Staleness, AChartThatNoLongerMatchesFileAMeansStaleNeverOtherFigures) {
    co.chart.Assign({Row("10", "", 'A'), Row("50", "", 'S'), Row("60", "", 'P')});
    MbCalc calc(co.env);
    EXPECT_EQ(calc.FirstMonthToCalc(), 1);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("50")).turnDebit, 0);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 1, Code("60")).turnCredit, 0);
    TOborot ob(co.chart, co.Files());
    ob.LoadMonth(1);
    EXPECT_DOUBLE_EQ(ob.GetItem(1).turnDebit, 0);
}

// Transactions saved while a month is being computed (here: right after
// its journal was stamped) make it stale again.
class SaveDuringRun final : public MbAnalyticStep {
public:
    explicit SaveDuringRun(Company& co) : co_(co) {}
    // Posts to month 2 while month 2 is being computed, after its journal was stamped.
    void BeforeRead(int month) override {
        if (month == 2) co_.Post(2, {Tr(Code("10"), Code("60"), 100)});
    }
    bool Step(int, const ChartRecord&, const TTran&, double&, double&) override { return true; }

private:
    Company& co_;
};

TEST_F(Staleness, TransactionsSavedDuringTheRunLeaveTheMonthStale) {
    SaveDuringRun saver(co);
    co.env.analytic = &saver;
    co.Post(2, {Tr(Code("10"), Code("60"), 1)});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(2).ok());
    EXPECT_EQ(calc.FirstMonthToCalc(), 2);
}

// An abort requested before the run ends it as Aborted with the abort text, and month 3 stays
// stale once the abort is cleared.
TEST_F(Staleness, AbortAndRefusedLockFailAndLeaveTheMonthStale) {
    co.Post(3, {Tr(Code("10"), Code("60"), 1)});
    NullStatusSink status;
    co.env.journal.status = &status;
    status.RequestAbort();
    MbCalc calc(co.env);
    const CalcOutcome out = calc.CalcMonth(3);
    EXPECT_EQ(out.status, CalcStatus::Aborted);
    EXPECT_EQ(out.message, MbCalc::AbortText(Lang::Russian));
    status.ClearAbort();
    EXPECT_EQ(calc.FirstMonthToCalc(), 3);

    // File A or B held by another writer; the person, asked once on the
    // run's own thread, gives up.
    for (const char letter : {'A', 'B'}) {
        SCOPED_TRACE(letter);
        Tdbf holder;
        holder.SetFileName(co.Files().Path(letter));
        ASSERT_TRUE(holder.OpenWrite());
        ASSERT_TRUE(holder.LockHeader());
        // Records the thread of every OkCancel call and always gives up; exactly one call on the
        // test's own thread is expected.
        struct Refusal final : UserPrompt {
            void Message(MessageKind, std::string_view) override {}
            bool OkCancel(std::string_view) override {
                askedOn.push_back(std::this_thread::get_id());
                return false;
            }
            bool YesNo(std::string_view) override { return false; }
            std::optional<std::string> AskValue(std::string_view, std::string_view) override { return std::nullopt; }
            bool Interactive() const override { return true; }
            std::vector<std::thread::id> askedOn;
        } refuse;
        co.env.journal.prompt = &refuse;
        MbCalc refused(co.env);
        EXPECT_FALSE(refused.RecalcMonths(3, 4));
        EXPECT_EQ(refuse.askedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
        holder.UnlockHeader();
        EXPECT_EQ(refused.FirstMonthToCalc(), 3);
    }
}

TEST_F(Staleness, MissingMonthsAreComputedFirstAndASecondRunIsRefused) {
    co.Post(6, {Tr(Code("10"), Code("60"), 6)});
    MbCalc calc(co.env);
    // Months 5 and 6 are computed first; account 10 then closes at 1 + 2 + 3 + 4 + 6 = 16, month 5
    // having no transactions.
    ASSERT_TRUE(calc.CalcMonth(7).ok());  // 5 and 6 first
    EXPECT_EQ(calc.FirstMonthToCalc(), 8);
    EXPECT_DOUBLE_EQ(GetShRests(co.Files(), co.chart, 7, Code("10")).closeDebit, 1 + 2 + 3 + 4 + 6);

    // Another workstation's run holds the lock of the year.
    Tdbf other;
    other.SetFileName(co.Files().Path('S'));
    ASSERT_TRUE(other.OpenWrite());
    // Holding record 0 of file S locked stands for another workstation's run, so RecalcMonths is
    // refused until it is released.
    ASSERT_TRUE(other.LockRecord(0));
    EXPECT_FALSE(calc.RecalcMonths(1, 1));
    other.UnlockRecord(0);
    EXPECT_TRUE(calc.RecalcMonths(1, 1));
}

TEST_F(Staleness, CheckMBAsksOnlyWhenNeededAndHonoursTheSettings) {
    MbCalc calc(co.env);
    // Nothing is stale and month 5 is the first to compute, so months 0, 13 and 4 pass without a
    // question.
    EXPECT_TRUE(calc.CheckMB(0));
    EXPECT_TRUE(calc.CheckMB(13));
    EXPECT_TRUE(calc.CheckMB(4));
    EXPECT_EQ(co.prompt.questions(), 0);

    co.Post(2, {Tr(Code("10"), Code("60"), 1)});
    MbEnv forbidden = co.env;
    forbidden.canRecalc = false;
    MbCalc no(forbidden);
    // With recalculation forbidden the stale month fails the check without a question, and the
    // message names February.
    EXPECT_FALSE(no.CheckMB(4));
    EXPECT_EQ(co.prompt.questions(), 0);
    EXPECT_NE(co.prompt.last().find("февраля"), std::string::npos);

    std::vector<std::string> lines;
    MbEnv logged = co.env;
    logged.writeLog = true;
    logged.userName = "ivan";
    logged.log = [&](std::string_view s) {
        lines.emplace_back(s);
        return true;
    };
    MbCalc yes(logged);
    EXPECT_TRUE(yes.CheckMB(4));
    EXPECT_EQ(co.prompt.questions(), 1);
    // One question, then a start line naming the month and user and a finish line go to the log.
    EXPECT_EQ(lines, (std::vector<std::string>{"с февраля ivan", "расчет закончен ivan"}));
    EXPECT_EQ(yes.FirstMonthToCalc(), 5);
}

// now is 5 March 2024 10:00 local time. Each log line is time, user, computer, folder and text
// separated by tabs. In these cases a start of today within the last hour is busy while no finish
// follows; a start over an hour old, one of yesterday, or a last line not of today is not. With
// two starts the text still names the first, ivan on PC1.
TEST(MbCalcLog, WhoCalcsMBReadsTheTailOfTheLog) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 10;
    t.tm_isdst = -1;
    const std::time_t now = std::mktime(&t);
    const std::string start = "05.03.2024 09:30:00\tivan\tPC1\tC:\\SR\tс марта ivan\r\n";
    const std::string other = "05.03.2024 09:40:00\tolga\tPC2\tC:\\SR\tстарт 2.56h olga\r\n";
    struct Case {
        std::string log;
        bool busy;
    } cases[] = {
        {"", false},
        {start, true},
        {start + other, true},
        {start + "05.03.2024 09:50:00\tivan\tPC1\tC:\\SR\tрасчет закончен ivan\r\n", false},
        {"05.03.2024 08:59:00\tivan\tPC1\tC:\\SR\tс марта ivan\r\n", false},  // over an hour ago
        {"04.03.2024 09:30:00\tivan\tPC1\tC:\\SR\tс марта ivan\r\n", false},  // yesterday
        {start + "04.03.2024 09:45:00\tx\tPC3\tC:\\SR\tстарт\r\n", false},     // last line not today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        const WhoCalcs w = WhoCalcsMB(c.log, now);
        EXPECT_EQ(w.busy, c.busy);
        if (c.busy) {
            EXPECT_EQ(w.text, "пользователь PC1.ivan C:\\SR\rрасчет начат 05.03.2024 09:30:00\rс марта ivan");
        }
    }
}

} // namespace
} // namespace srw
