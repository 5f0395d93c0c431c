// The year end as the menu command and srwcli run it: from the settings of
// a data folder, with the rights checked before anything is read, and a
// General Ledger that is not current up to December either recalculated or
// carried only after the person accepted figures that may not be final.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "balances/YearEndRun.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "test_closing_fixture.h"

namespace srw {
namespace {

using namespace closing_test;

struct Folder {
    Folder() { EXPECT_TRUE(WriteSmallYear(dir, {"10"})); }
    YearEndRequest Request(const Options& options, UserPrompt& prompt, bool chief = true) const {
        YearEndRequest r;
        r.setup.options = &options;
        r.setup.currentFolder = dir.Folder();
        r.setup.mayRecalc = chief;
        r.setup.prompt = &prompt;
        r.year = 2025;
        return r;
    }
    bool NextChartWritten() const { return std::filesystem::exists(dir.File("shetw26.dbf")); }
    double NextOpening(int row, bool debit) const {
        Chart next;
        ScriptedPrompt quiet;
        ChartFile(dir.Folder(), 2026).Load(next, false, quiet, Lang::Russian);
        return debit ? next.GetAccount(row).Debet() : next.GetAccount(row).Credit();
    }
    DataDir dir;
};

TEST(RunYearEndTest, RefusedBeforeAnythingIsRead) {
    struct Case { const char* what; int rights; bool sessionChief; bool canRecalc; std::string text; };
    const Case cases[] = {
        {"accountant session", 0, false, true, ChiefOnlyText(Lang::Russian)},
        {"accountant settings", 1, true, true, ChiefOnlyText(Lang::Russian)},
        {"recalculation forbidden", 0, true, false, YearEnd::ForbiddenText(Lang::Russian)},
    };
    for (const Case& c : cases) {
        Folder f;
        const Options options = SettingsWith(c.rights, c.canRecalc);
        ScriptPrompt prompt({}, true);
        const YearEnd::Report report = RunYearEnd(f.Request(options, prompt, c.sessionChief));
        EXPECT_EQ(report.outcome, YearEnd::Outcome::NotAllowed) << c.what;
        ASSERT_FALSE(prompt.messages.empty()) << c.what;
        EXPECT_EQ(prompt.messages.back(), c.text) << c.what;
        EXPECT_TRUE(prompt.questions.empty()) << c.what;
        EXPECT_FALSE(f.NextChartWritten()) << c.what;
    }
}

TEST(RunYearEndTest, StaleLedgerIsRecalculatedOrCarriedOnlyWhenAccepted) {
    const Options options = SettingsWith(0);
    {   // Recalculation declined, stale figures declined: nothing of 2026.
        Folder f;
        ScriptPrompt prompt({true, false, false});
        const YearEnd::Report report = RunYearEnd(f.Request(options, prompt));
        EXPECT_EQ(report.outcome, YearEnd::Outcome::Cancelled);
        ASSERT_EQ(prompt.questions.size(), 3u);
        EXPECT_EQ(prompt.questions[2], YearEnd::IncompleteText(Lang::Russian, 2026, 1));
        EXPECT_FALSE(f.NextChartWritten());
    }
    {   // Recalculation declined, stale figures accepted: carried and told so.
        Folder f;
        ScriptPrompt prompt({true, false, true});
        const YearEnd::Report report = RunYearEnd(f.Request(options, prompt));
        EXPECT_EQ(report.outcome, YearEnd::Outcome::DoneIncomplete);
        EXPECT_TRUE(f.NextChartWritten());
        EXPECT_NE(report.message.find("не полностью"), std::string::npos) << report.message;
    }
    {   // Recalculated when asked; the period moves to January 2026.
        Folder f;
        ScriptPrompt prompt({}, true);
        YearEndRequest request = f.Request(options, prompt);
        int year = 0, month = 0;
        request.selectPeriod = [&](int y, int m) { year = y, month = m; };
        const YearEnd::Report report = RunYearEnd(request);
        ASSERT_EQ(report.outcome, YearEnd::Outcome::Done) << report.message;
        EXPECT_EQ(report.message, YearEnd::SuccessText(Lang::Russian, 2026));
        EXPECT_EQ(year * 100 + month, 202601);
        EXPECT_DOUBLE_EQ(f.NextOpening(0, true), 250);
        EXPECT_DOUBLE_EQ(f.NextOpening(1, false), 250);
    }
    {   // The command line's --recalc: no question about the recalculation.
        Folder f;
        ScriptPrompt prompt({true});
        YearEndRequest request = f.Request(options, prompt);
        request.recalcWithoutAsking = true;
        EXPECT_EQ(RunYearEnd(request).outcome, YearEnd::Outcome::Done);
        EXPECT_EQ(prompt.questions.size(), 1u);  // the confirmation alone
    }
}

} // namespace
} // namespace srw
