// Closing a month against the real General Ledger calculator: writing the
// closed-month set rewrites file A's header, and that must not make a month
// whose journal changed after its recalculation look current.

#include <gtest/gtest.h>

#include <chrono>

#include "balances/ClsMnth.h"
#include "balances/MbCalc.h"
#include "ledger/Chart.h"
#include "test_closing_fixture.h"

namespace srw {
namespace {

using namespace closing_test;

void AppendEntry(const std::string& journal, const char* debit, const char* credit, double sum) {
    Tdbf t;
    t.SetFileName(journal);
    if (!t.OpenWrite()) {
        AddJournalFields(t, 0);
        ASSERT_TRUE(t.CreateFile());
    }
    t.ClearBuffer();
    t.SetRaw("DAY", std::string(1, '\x05'));
    t.SetField("DT_SH", debit);
    t.SetField("KT_SH", credit);
    t.SetDouble("SUM", sum);
    ASSERT_TRUE(t.Append());
    t.Close();
}

// Journals of the fixture are dated an hour back, as if written long before
// the recalculation; the calculator does not trust a journal touched within
// the last seconds.
void AgeFile(const std::string& path) {
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
}

TEST(ClosingWithLedgerTest, ClosingDoesNotMakeAStaleMonthLookCurrent) {
    DataDir dir;
    std::vector<ChartRecord> rows;
    for (auto [code, type] : {std::pair{"10", 'A'}, std::pair{"40", 'P'}}) {
        ChartRecord r;
        r.SetCode(AccountCode::FromParts(code, ""));
        r.SetType(type);
        rows.push_back(r);
    }
    Chart chart;
    chart.Assign(rows);

    ScriptedPrompt batch(true);
    MbEnv mb;
    mb.journal = EnvFor(dir, 2025, 2);
    mb.journal.prompt = &batch;
    mb.chart = &chart;
    MbCalc calc(mb);

    const std::string jan = JournalFileName(mb.journal, JournalKind::Accounting, 2025, 1);
    const std::string feb = JournalFileName(mb.journal, JournalKind::Accounting, 2025, 2);
    AppendEntry(jan, "10", "40", 100);
    AppendEntry(feb, "10", "40", 50);
    AgeFile(jan);
    AgeFile(feb);
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    ASSERT_TRUE(calc.CalcMonth(2).ok());
    ASSERT_EQ(calc.FirstMonthToCalc(), 3);

    // A January entry made after the recalculation: January is stale.
    AppendEntry(jan, "10", "40", 7);
    AgeFile(jan);
    ASSERT_EQ(calc.FirstMonthToCalc(), 1);

    Options chief = SettingsWith(0);
    ScriptPrompt prompt;
    ClsMnth cls(mb.journal, chief, false, prompt);
    ClosedMonths shown, wanted;
    ASSERT_EQ(cls.Load(shown), ClosedMonthsState::Present);
    wanted.SetClosed(2, true);
    ASSERT_TRUE(cls.Save(shown, wanted));
    EXPECT_FALSE(MonthIsOpen(mb.journal, 2025, 2));
    EXPECT_EQ(calc.FirstMonthToCalc(), 1);

    // A recalculation keeps the set.
    ASSERT_TRUE(calc.CalcMonth(1).ok());
    EXPECT_FALSE(MonthIsOpen(mb.journal, 2025, 2));
}

} // namespace
} // namespace srw
