// The short cuts of a year's recalculation against the plain rules they
// replace. The indexed posting of a month: the row of a code by
// Chart::IndexOf, the correspondent pair by a scan of the list
// (TOborot::AddCorrespondent), the analytic transactions by comparing every
// entry with the row's code; turnovers, pairs (codes, sums, order), the
// wrong codes and the analytic entries must come out identical. File B
// kept from the month before without reading it, only while it is as the
// run left it; so is file A. A run reading the next month ahead writes what
// month-by-month runs write.

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "balances/MbPosting.h"
#include "ledger/ChartRecord.h"
#include "test_mb_kit.h"

namespace srw {
namespace {

using namespace mbtest;

constexpr int kSubAccounts = 2 * static_cast<int>(MbPosting::kScanLimit);

struct Reference {
    std::vector<obitem> items;
    std::vector<AccountCode> wrong;
    std::vector<TranEntry> wrongEntries;
};

Reference PostPlainly(const Chart& chart, std::vector<obitem> items, const std::vector<TranEntry>& entries) {
    Reference out;
    const int n = static_cast<int>(items.size());
    for (const TranEntry& e : entries) {
        const AccountCode dt = e.rec.Debit(), ct = e.rec.Credit();
        const int di = chart.IndexOf(dt), ci = chart.IndexOf(ct);
        if (di >= n || ci >= n) {
            for (const AccountCode& c : {dt, ct})
                if (chart.IndexOf(c) >= n && std::find(out.wrong.begin(), out.wrong.end(), c) == out.wrong.end())
                    out.wrong.push_back(c);
            out.wrongEntries.push_back(e);
            continue;
        }
        items[static_cast<std::size_t>(di)].turnDebit += e.rec.Sum();
        items[static_cast<std::size_t>(ci)].turnCredit += e.rec.Sum();
        TOborot::AddCorrespondent(items[static_cast<std::size_t>(di)].debitCorr, ct, e.rec.Sum());
        TOborot::AddCorrespondent(items[static_cast<std::size_t>(ci)].creditCorr, dt, e.rec.Sum());
    }
    out.items = std::move(items);
    return out;
}

void ExpectSamePairs(const std::vector<Correspondent>& got, const std::vector<Correspondent>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].code, want[i].code) << "pair " << i;
        EXPECT_EQ(got[i].sum, want[i].sum) << "pair " << i;   // same additions in the same order
    }
}

// A chart with a summary row over sub-accounts, an account without
// sub-accounts, analytic rows (one code twice), and one account ("50") that
// meets far more correspondents than a list is scanned for.
Chart MakeChart() {
    std::vector<ChartRecord> rows{Row("20", "", 'S', ChartRecord::kHasSubAccounts)};
    for (int k = 1; k <= kSubAccounts; ++k) rows.push_back(Row("20", std::to_string(k).c_str(), 'A'));
    rows.push_back(Row("36", "1", 'A', ChartRecord::kRecalcWithLedger));
    rows.push_back(Row("36", "1", 'A', ChartRecord::kRecalcWithLedger));
    rows.push_back(Row("50", "", 'A'));
    rows.push_back(Row("63", "", 'P', ChartRecord::kRecalcWithLedger));
    rows.push_back(Row("90", "", 'S'));
    Chart chart;
    chart.Assign(rows);
    return chart;
}

TEST(MbPosting, GivesTheSameTableAsThePlainLoop) {
    const Chart chart = MakeChart();
    std::vector<obitem> table;
    for (const ChartRecord& r : chart.Records()) {
        obitem it;
        it.code = r.Code();
        it.flags = r.Flags();
        table.push_back(it);
    }
    // A list that already holds pairs keeps them first.
    table[static_cast<std::size_t>(chart.IndexOf(Code("63")))].creditCorr = {{Code("20", "3"), 1.5}, {Code("50"), 2.25}};
    // Codes of every kind a journal holds: leaves, a whole account with a
    // blank sub-account (matches the first pair of the account), a blank
    // first sub-account byte with more after it, a wildcard, codes missing
    // from the chart.
    std::vector<AccountCode> codes{Code("36", "1"), Code("50"), Code("63"), Code("90"), Code("20"),
                                   Code("20", " 7"), Code("*"), Code("77", "1"), Code("36", "2")};
    for (int k = 1; k <= kSubAccounts; ++k) codes.push_back(Code("20", std::to_string(k).c_str()));
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::size_t> pick(0, codes.size() - 1);
    std::uniform_int_distribution<int> cents(1, 100000);
    std::vector<TranEntry> entries;
    for (int i = 0; i < 6000; ++i) {
        TranEntry e;
        // Every third transaction debits 50, so its debit list outgrows a scan.
        const AccountCode dt = i % 3 == 0 ? Code("50") : codes[pick(rng)];
        e.rec = Tr(dt, codes[pick(rng)], cents(rng) / 100.0);
        entries.push_back(e);
    }

    const Reference want = PostPlainly(chart, table, entries);
    std::vector<obitem> items = table;
    MbPosting posting(chart, items);
    posting.Post(entries);

    ASSERT_EQ(items.size(), want.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(FormatCode(items[i].code));
        EXPECT_EQ(items[i].turnDebit, want.items[i].turnDebit);
        EXPECT_EQ(items[i].turnCredit, want.items[i].turnCredit);
        ExpectSamePairs(items[i].debitCorr, want.items[i].debitCorr);
        ExpectSamePairs(items[i].creditCorr, want.items[i].creditCorr);
    }
    EXPECT_GT(items[static_cast<std::size_t>(chart.IndexOf(Code("50")))].debitCorr.size(), MbPosting::kScanLimit);
    EXPECT_EQ(posting.Wrong(), want.wrong);
    EXPECT_EQ(posting.WrongEntries(), want.wrongEntries);

    // As the recalculation posts, fed entry by entry as the journal is read:
    // the same turnovers and debit pairs, read from the posting, and the
    // items' lists left as they were.
    std::vector<obitem> lean = table;
    MbPosting debitOnly(chart, lean);
    debitOnly.LeaveLists();
    std::vector<TranEntry> collected;
    debitOnly.CollectAnalytic(&collected);
    for (const TranEntry& e : entries) debitOnly.Add(e);
    debitOnly.Finish();
    EXPECT_EQ(debitOnly.Count(), entries.size());
    for (std::size_t i = 0; i < lean.size(); ++i) {
        SCOPED_TRACE(FormatCode(lean[i].code));
        EXPECT_EQ(lean[i].turnDebit, want.items[i].turnDebit);
        EXPECT_EQ(lean[i].turnCredit, want.items[i].turnCredit);
        const MbPosting::Pairs pairs = debitOnly.DebitPairs(i);
        std::vector<Correspondent> got;
        for (std::size_t k = 0; k < pairs.Size(); ++k) got.push_back({pairs.Code(k), pairs.Sum(k)});
        ExpectSamePairs(got, want.items[i].debitCorr);
        ExpectSamePairs(lean[i].debitCorr, table[i].debitCorr);
        ExpectSamePairs(lean[i].creditCorr, table[i].creditCorr);
    }

    // The analytic step sees exactly the transactions naming its row's code,
    // the wrong ones included, for both rows of a repeated code.
    for (int row = 0; row < static_cast<int>(items.size()); ++row) {
        const std::vector<std::uint32_t>* got = posting.AnalyticEntries(row);
        const ChartRecord& r = chart.GetAccount(row);
        if (!(r.Flags() & ChartRecord::kRecalcWithLedger)) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        std::vector<std::uint32_t> expected;
        for (std::uint32_t i = 0; i < entries.size(); ++i)
            if (entries[i].rec.Debit() == r.Code() || entries[i].rec.Credit() == r.Code()) expected.push_back(i);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, expected) << FormatCode(r.Code());
        // Collected: the same transactions, in the same order, from the
        // copies of just the analytic rows' ones.
        const std::vector<std::uint32_t>* kept = debitOnly.AnalyticEntries(row);
        ASSERT_NE(kept, nullptr);
        ASSERT_EQ(kept->size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(collected.at((*kept)[k]), entries[expected[k]]);
    }
    EXPECT_LT(collected.size(), entries.size());
}

// Empties file B between the months of a run, as a program that ignored
// the run lock would.
class EmptyFileB final : public MbAnalyticStep {
public:
    explicit EmptyFileB(Company& co) : co_(co) {}
    void BeforeRead(int month) override {
        if (month != 2) return;
        Tdbf b;
        b.SetFileName(co_.Files().Path('B'));
        ASSERT_TRUE(b.OpenWrite());
        ASSERT_TRUE(b.LockHeader());
        b.SetRecordCount(0);
        ASSERT_TRUE(b.UnlockHeader());
    }
    bool Step(int, const ChartRecord&, const TTran&, double&, double&) override { return true; }

private:
    Company& co_;
};

// Two accounts, one transaction in each of two months, recalculated in one
// run with `step` and `observer` (either may be null).
void RunTwoMonths(Company& co, MbAnalyticStep* step, MbCalcObserver* observer) {
    co.chart.Assign({Row("10", "", 'A'), Row("60", "", 'P')});
    co.Post(1, {Tr(Code("10"), Code("60"), 5)});
    co.Post(2, {Tr(Code("60"), Code("10"), 7)});
    co.env.analytic = step;
    co.env.observer = observer;
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.RecalcMonths(1, 2));
}

TEST(MbFileBTail, AFileChangedUnderTheRunIsReadAgain) {
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied ? "emptied between months" : "as the run left it");
        Company co;
        EmptyFileB step(co);
        RunTwoMonths(co, emptied ? &step : nullptr, nullptr);
        const std::vector<std::string> b = Records(co.Bytes('B'));
        const std::string month2 = " " + M(2) + C6("60", "") + C6("10", "") + D(7);
        if (emptied) {
            EXPECT_EQ(b, std::vector<std::string>{month2});
        } else {
            EXPECT_EQ(b, (std::vector<std::string>{" " + M(1) + C6("10", "") + C6("60", "") + D(5), month2}));
        }
    }
}

// Raises the closing debit rest of the first row in block 1 of file A as
// month 2 starts, as a program that ignored the run lock would.
class PatchFileA final : public MbCalcObserver {
public:
    explicit PatchFileA(Company& co) : co_(co) {}
    void TransactionsRead(int count) override {
        if (count != 0 || ++starts_ != 2) return;   // zero: a month starts
        Tdbf a;
        a.SetFileName(co_.Files().Path('A'));
        ASSERT_TRUE(a.OpenWrite());
        ASSERT_TRUE(a.Go(1));
        ASSERT_TRUE(a.ReadNext());
        mbrec r = mbrec::Decode(a.DataPointer());
        r.slddt = 100;
        const std::string data = r.Encode();
        ASSERT_TRUE(a.Go(1));
        ASSERT_TRUE(a.WriteData(data.data()));
    }
    void Info(std::string_view) override {}
    void Account(std::string_view) override {}
    void WrongAccounts(int, const std::vector<AccountCode>&, const std::vector<TranEntry>&) override {}

private:
    Company& co_;
    int starts_ = 0;
};

TEST(MbFileATail, TheNextMonthTakesItsOpeningRestsAsFileAHoldsThem) {
    for (const bool patched : {false, true}) {
        SCOPED_TRACE(patched ? "block 1 changed between months" : "as the run left it");
        Company co;
        PatchFileA step(co);
        RunTwoMonths(co, nullptr, patched ? &step : nullptr);
        std::vector<mbrec> a;
        ASSERT_EQ(co.Files().ReadA(a), ReadState::Ok);
        ASSERT_EQ(a.size(), 4u);
        EXPECT_EQ(a[2].slddt, patched ? 93.0 : -2.0);
    }
}

// A run reads each next month while it finishes the current one; the
// files come out as month-by-month runs write them.
TEST(MbReadAhead, SameFilesAsMonthByMonthRuns) {
    const auto company = [](Company& co) {
        co.chart.Assign({Row("10", "", 'A'), Row("20", "", 'S', ChartRecord::kHasSubAccounts), Row("20", "1", 'A'),
                         Row("20", "2", 'P'), Row("60", "", 'P')});
        for (int m = 1; m <= 4; ++m)
            co.Post(m, {Tr(Code("10"), Code("60"), 5.0 * m), Tr(Code("20", "1"), Code("10"), 2.5 * m),
                        Tr(Code("60"), Code("20", "2"), 1.25 * m)});
    };
    Company ahead, single;
    company(ahead);
    company(single);
    MbCalc run(ahead.env);
    ASSERT_TRUE(run.RecalcMonths(1, 4));
    MbCalc one(single.env);
    for (int m = 1; m <= 4; ++m) ASSERT_TRUE(one.CalcMonth(m).ok());
    EXPECT_EQ(Records(ahead.Bytes('A')), Records(single.Bytes('A')));
    EXPECT_EQ(Records(ahead.Bytes('B')), Records(single.Bytes('B')));
    EXPECT_EQ(run.FirstMonthToCalc(), 5);   // 1-4 current
}

// A journal that cannot be read, met while reading ahead, stops the run at
// its own month, with its message shown once.
TEST(MbReadAhead, AMonthThatCannotBeReadStopsTheRunAtThatMonth) {
    Company co;
    co.chart.Assign({Row("10", "", 'A'), Row("60", "", 'P')});
    co.Post(1, {Tr(Code("10"), Code("60"), 5)});
    co.Post(3, {Tr(Code("10"), Code("60"), 7)});
    {
        std::ofstream broken(JournalFileName(co.env.journal, JournalKind::Accounting, co.env.journal.year, 2),
                             std::ios::binary);
        broken << "not a table";
    }
    MbCalc calc(co.env);
    EXPECT_FALSE(calc.RecalcMonths(1, 3));
    EXPECT_EQ(co.prompt.messages(), 1);
    EXPECT_EQ(calc.FirstMonthToCalc(), 2);
}

} // namespace
} // namespace srw
