// Year end over the real calculators: a company with January entries only,
// the ledger brought up to December by the year end itself, the closing
// rests in the next year's chart and the analytic rests as the next year's
// opening rests.

#include <gtest/gtest.h>

#include <chrono>

#include "balances/ClsMnthLedgerMb.h"
#include "balances/TAnCalc.h"
#include "balances/YearEnd.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "test_closing_fixture.h"

namespace srw {
namespace {

using namespace closing_test;

void AppendEntry(Tdbf& t, const char* debit, const char* credit, double sum, char letter, std::uint16_t object) {
    t.ClearBuffer();
    t.SetRaw("DAY", std::string(1, '\x0A'));
    t.SetField("DT_SH", debit);
    t.SetField("KT_SH", credit);
    if (letter != ' ') {
        t.SetRaw("DT_ACOD", std::string(1, letter));
        t.SetUInt16("DT_AOBJ", object);
    }
    t.SetDouble("SUM", sum);
    ASSERT_TRUE(t.Append());
}

TEST(YearEndWithLedgerTest, JanuaryEntriesOpenTheNextYear) {
    DataDir dir;
    std::vector<ChartRecord> rows;
    struct R { const char* code; char type; char letter; };
    for (const R r : {R{"10", 'A', ' '}, R{"361", 'R', 'O'}, R{"40", 'P', ' '}}) {
        ChartRecord rec;
        rec.SetCode(AccountCode::FromParts(r.code, ""));
        rec.SetType(r.type);
        rec.SetDirectory(r.letter);
        rows.push_back(rec);
    }
    Chart chart;
    chart.Assign(rows);

    ScriptedPrompt yes(true);
    JournalEnv env = EnvFor(dir, 2025, 12);
    env.prompt = &yes;
    {
        Tdbf jan;
        jan.SetFileName(JournalFileName(env, JournalKind::Accounting, 2025, 1));
        AddJournalFields(jan, 0);
        ASSERT_TRUE(jan.CreateFile());
        AppendEntry(jan, "10", "40", 100, ' ', 0);
        AppendEntry(jan, "361", "40", 30, 'O', 1);
        AppendEntry(jan, "361", "40", 12.5, 'O', 2);
        jan.Close();
    }
    std::filesystem::last_write_time(JournalFileName(env, JournalKind::Accounting, 2025, 1),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    MbEnv mb;
    mb.journal = env;
    mb.chart = &chart;
    MbCalc calc(mb);
    AnEnv an;
    an.journal = env;
    an.chart = &chart;
    ClsMnthLedgerMb ledger(calc, an);
    ASSERT_EQ(ledger.FirstMonthToCalc(), 1);

    const Options chief = SettingsWith(0);
    YearEnd yearEnd(env, chief, false, chart, ledger, yes);
    const YearEnd::Report report = yearEnd.Run();
    // No goods calculator exists below the warehouse, but no account here
    // has a level-2 directory: the transfer is complete.
    ASSERT_EQ(report.outcome, YearEnd::Outcome::Done) << report.message;
    EXPECT_TRUE(report.decemberCurrent);
    EXPECT_EQ(yes.last(), "Данные на 2026 год перенесены успешно!");

    Chart next;
    ChartFile(dir.Folder(), 2026).Load(next, false, yes, Lang::Russian);
    ASSERT_EQ(next.AccountCount(), 3);
    EXPECT_DOUBLE_EQ(next.GetAccount(0).Debet(), 100);     // 10, active
    EXPECT_DOUBLE_EQ(next.GetAccount(1).Debet(), 42.5);    // 361, moved: one-sided
    EXPECT_DOUBLE_EQ(next.GetAccount(1).Credit(), 0);
    EXPECT_DOUBLE_EQ(next.GetAccount(2).Credit(), 142.5);  // 40, passive

    AnEnv nextEnv = an;
    nextEnv.journal.year = 2026;
    TAnCalc opening(nextEnv);
    ASSERT_TRUE(opening.SetAccount(AccountCode::FromParts("361", "")));
    ASSERT_TRUE(opening.ReadRests(0));
    ASSERT_EQ(opening.Count(), 2);
    EXPECT_EQ(opening.Items()[0].object, 1);
    EXPECT_DOUBLE_EQ(opening.Items()[0].sum, 30);
    EXPECT_EQ(opening.Items()[1].object, 2);
    EXPECT_DOUBLE_EQ(opening.Items()[1].sum, 12.5);
}

} // namespace
} // namespace srw
