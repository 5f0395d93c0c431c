// Year end on a small company whose December figures are worked out by
// hand: the closing rests become the next year's opening balances by the
// account type, the next year's chart is written and its ledger emptied,
// the analytic and goods steps run for the right accounts, and a December
// that is not current is never reported as a clean transfer.

#include <gtest/gtest.h>

#include <map>

#include "balances/YearEnd.h"
#include "ledger/Chart.h"
#include "ledger/ChartFile.h"
#include "test_closing_fixture.h"

namespace srw {
namespace {

using namespace closing_test;

struct Row {
    const char* account;
    const char* sub;
    char type;
    char letter;    // level-1 directory, ' ' none
    char letter2;   // level-2 directory
    double closeDebit, closeCredit;   // December, as the ledger holds them
    double openDebit, openCredit;     // next year, worked out by hand
};

// Debit openings 1000 + 100 = 1100; credit openings 30 + 1110 - 70 + 30 =
// 1100: the balance check has nothing to say. The off-balance row counts in
// neither.
const Row kCompany[] = {
    {"01", "", 'F', ' ', ' ', 5, 0, 5, 0},             // off-balance: as it is
    {"10", "", 'A', ' ', ' ', 1000, 0, 1000, 0},       // active: debit - credit
    {"281", "", 'A', 'T', 'M', 0, 0, 0, 0},            // goods: analytics and goods rests
    {"361", "", 'R', 'O', ' ', 100, 30, 100, 30},      // expanded: both sides kept
    {"40", "", 'P', ' ', ' ', 0, 1110, 0, 1110},       // passive: credit - debit
    {"631", "", 'P', ' ', 'M', 100, 30, 0, -70},       // passive with the same figures; level 2 only
    {"68", "", 'S', ' ', ' ', 20, 50, 0, 30},          // collapsed: the net on its side
};

Chart CompanyChart() {
    std::vector<ChartRecord> rows;
    for (const Row& r : kCompany) {
        ChartRecord rec;
        rec.SetCode(AccountCode::FromParts(r.account, r.sub));
        rec.SetType(r.type);
        rec.SetDirectory(r.letter);
        rec.SetDirectory2(r.letter2);
        rec.SetName(std::string("рахунок ") + r.account);
        rows.push_back(rec);
    }
    Chart chart;
    chart.Assign(rows);
    return chart;
}

class FakeLedger final : public ClsMnthLedger {
public:
    bool CalcMonth(int) override { return true; }
    void CheckMB(int lastMonth) override {
        checked.push_back(lastMonth);
        if (recalcSucceeds) firstStale = 13;
    }
    int FirstMonthToCalc() override { return firstStale; }
    std::vector<RowRests> ClosingRests(int month) override {
        restsMonth = month;
        std::vector<RowRests> out;
        for (const Row& r : kCompany)
            out.push_back({r.closeDebit, r.closeCredit + (std::string(r.account) == "40" ? skew40 : 0)});
        return out;
    }
    bool CarryAnalyticRests(const AccountCode& account) override {
        analytic.push_back(FormatCode(account));
        return true;
    }
    bool RecalcGoods(const AccountCode&, int) override { return true; }
    bool CarryGoodsRests(const AccountCode& account) override {
        goods.push_back(FormatCode(account));
        return goodsCarried;
    }

    int firstStale = 12;           // December stale before CheckMB
    bool recalcSucceeds = true;
    bool goodsCarried = true;
    double skew40 = 0;
    int restsMonth = -1;
    std::vector<int> checked;
    std::vector<std::string> analytic, goods;
};

class YearEndTest : public ::testing::Test {
protected:
    std::map<std::string, std::pair<double, double>> NextYearOpenings() {
        Chart next;
        ScriptPrompt silent;
        ChartFile(dir.Folder(), 2026).Load(next, false, silent, Lang::Russian);
        std::map<std::string, std::pair<double, double>> out;
        for (const ChartRecord& r : next.Records()) out[FormatCode(r.Code())] = {r.Debet(), r.Credit()};
        return out;
    }
    YearEnd::Report Run(ScriptPrompt& prompt, const Options& options) {
        YearEnd ye(EnvFor(dir, 2025, 12), options, false, chart, ledger, prompt);
        ye.SetSelectPeriod([this](int y, int m) { selected = {y, m}; });
        return ye.Run();
    }

    DataDir dir;
    Chart chart = CompanyChart();
    FakeLedger ledger;
    Options chief = SettingsWith(0);
    std::pair<int, int> selected{0, 0};
};

TEST_F(YearEndTest, DecemberClosingRestsOpenTheNextYearByAccountType) {
    MakeFileA(dir.File("mA26.dbf"), 4, 1u << 2);   // a next-year ledger left from an earlier run
    ScriptPrompt prompt({true});
    const YearEnd::Report report = Run(prompt, chief);

    ASSERT_EQ(report.outcome, YearEnd::Outcome::Done) << report.message;
    EXPECT_EQ(prompt.questions.at(0), "Вы действительно хотите перенести\rитоговые данные на 2026 год?");
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(ledger.checked, std::vector<int>{12});
    EXPECT_EQ(ledger.restsMonth, 12);

    const auto openings = NextYearOpenings();
    ASSERT_EQ(openings.size(), std::size(kCompany));
    for (const Row& r : kCompany) {
        const auto& o = openings.at(r.account);
        EXPECT_DOUBLE_EQ(o.first, r.openDebit) << r.account;
        EXPECT_DOUBLE_EQ(o.second, r.openCredit) << r.account;
    }
    // The old year's chart in memory is left alone.
    EXPECT_DOUBLE_EQ(chart.GetAccount(1).Debet(), 0);
    EXPECT_EQ(CountOf(dir.File("mA26.dbf")), 0u);

    // Level-1 analytics only; goods where a level-1 directory is there too.
    EXPECT_EQ(ledger.analytic, (std::vector<std::string>{"281", "361"}));
    EXPECT_EQ(ledger.goods, std::vector<std::string>{"281"});
    EXPECT_EQ(selected, std::make_pair(2026, 1));
    ASSERT_EQ(prompt.messages.size(), 1u);   // no balance complaint, one final word
    EXPECT_EQ(prompt.messages.back(), "Данные на 2026 год перенесены успешно!");
    EXPECT_EQ(prompt.kinds.back(), MessageKind::Info);
}

TEST_F(YearEndTest, IncompleteDecemberWarnsAndAsksInsteadOfReportingSuccess) {
    ledger.recalcSucceeds = false;   // refused, aborted or wrong accounts
    ledger.firstStale = 11;

    // Refused at the warning: nothing of the next year is written.
    {
        ScriptPrompt prompt({true, false});
        const YearEnd::Report report = Run(prompt, chief);
        EXPECT_EQ(report.outcome, YearEnd::Outcome::Cancelled);
        ASSERT_EQ(prompt.questions.size(), 2u);
        EXPECT_NE(prompt.questions[1].find("неокончательными"), std::string::npos) << prompt.questions[1];
        EXPECT_NE(prompt.questions[1].find("ноябрь"), std::string::npos) << prompt.questions[1];
        EXPECT_FALSE(std::filesystem::exists(dir.File("shetw26.dbf")));
        EXPECT_TRUE(ledger.analytic.empty());
        EXPECT_EQ(selected.first, 0);
    }
    // Accepted: carried, and said to be carried from figures that may not be final.
    {
        ScriptPrompt prompt({true, true});
        const YearEnd::Report report = Run(prompt, chief);
        EXPECT_EQ(report.outcome, YearEnd::Outcome::DoneIncomplete);
        EXPECT_FALSE(report.decemberCurrent);
        EXPECT_EQ(NextYearOpenings().at("631").second, -70);
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_EQ(prompt.messages.back().find("успешно"), std::string::npos) << prompt.messages.back();
        EXPECT_NE(prompt.messages.back().find("не полностью"), std::string::npos);
        EXPECT_EQ(prompt.kinds.back(), MessageKind::Warning);
    }
}

TEST_F(YearEndTest, GoodsNotCarriedIsNamedInsteadOfSuccess) {
    ledger.goodsCarried = false;
    ScriptPrompt prompt({true});
    const YearEnd::Report report = Run(prompt, chief);
    EXPECT_EQ(report.outcome, YearEnd::Outcome::DoneIncomplete);
    EXPECT_EQ(report.goodsNotCarried.size(), 1u);
    EXPECT_NE(prompt.messages.back().find("товарные остатки счетов 281"), std::string::npos) << prompt.messages.back();
}

TEST_F(YearEndTest, RefusalsStopBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        int rights;
        bool canRecalc;
        bool confirm;
        YearEnd::Outcome outcome;
        const char* message;   // last message, "" for none
    };
    const Case cases[] = {
        {"accountant", 1, true, true, YearEnd::Outcome::NotAllowed,
         "Это действие доступно только с правами \"Сальдор\" (главный бухгалтер)"},
        {"recalculation forbidden", 0, false, true, YearEnd::Outcome::NotAllowed,
         "Установки Вашего рабочего места не позволяют\rпересчитывать Главную Книгу!"},
        {"not confirmed", 0, true, false, YearEnd::Outcome::Cancelled, ""},
    };
    for (const Case& c : cases) {
        ScriptPrompt prompt({c.confirm});
        FakeLedger fresh;
        const Options options = SettingsWith(c.rights, c.canRecalc);
        YearEnd ye(EnvFor(dir, 2025, 12), options, false, chart, fresh, prompt);
        const YearEnd::Report report = ye.Run();
        EXPECT_EQ(report.outcome, c.outcome) << c.what;
        EXPECT_EQ(prompt.messages.empty() ? "" : prompt.messages.back(), c.message) << c.what;
        EXPECT_TRUE(fresh.checked.empty()) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir.File("shetw26.dbf"))) << c.what;
    }
    // An empty chart: nothing at all.
    Chart empty;
    ScriptPrompt prompt({true});
    YearEnd ye(EnvFor(dir, 2025, 12), chief, false, empty, ledger, prompt);
    EXPECT_EQ(ye.Run().outcome, YearEnd::Outcome::NothingToDo);
    EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(YearEndTest, UnbalancedOpeningsAreComplainedAboutAndStillCarried) {
    ledger.skew40 = 5;
    ScriptPrompt prompt({true});
    const YearEnd::Report report = Run(prompt, chief);
    EXPECT_EQ(report.outcome, YearEnd::Outcome::Done);
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_NE(prompt.messages[0].find("Не идет баланс"), std::string::npos) << prompt.messages[0];
    EXPECT_EQ(prompt.kinds[0], MessageKind::Error);
    EXPECT_DOUBLE_EQ(NextYearOpenings().at("40").second, 1115);
}

TEST_F(YearEndTest, RestsThatDoNotMatchTheChartAreRefused) {
    chart = CompanyChart();
    std::vector<ChartRecord> rows = chart.Records();
    rows.pop_back();   // drop "68": its rests would now belong to no row
    chart.Assign(rows);
    ScriptPrompt prompt({true});
    const YearEnd::Report report = Run(prompt, chief);
    // The ledger answers seven rows for a chart of six: refused, not guessed.
    EXPECT_EQ(report.outcome, YearEnd::Outcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(dir.File("shetw26.dbf")));
}

} // namespace
} // namespace srw
