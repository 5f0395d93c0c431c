// Copy and print of the turnover sheet, and the sheet of a period read from
// the General Ledger files.

#include <gtest/gtest.h>

#include "balances/test_mb_kit.h"
#include "reports/OborotReport.h"
#include "reports/ReportSource.h"
#include "reports/report_fixture.h"

namespace srw {
namespace {

using namespace reporttest;

// A fixed print time: std::tm counts years from 1900 and months from 0, so 124 and 2 give March
// 2024, and the copy ends with "надруковано 31.03.2024 12:05:09".
std::tm Noon() {
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 31;
    t.tm_hour = 12;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

class OborotReportTest : public ::testing::Test {
protected:
    OborotReportTest() { BuildChart(chart); }
    OborotSheet Sheet(OborotView view = {}) { return OborotSheet(chart, BuildItems(chart), view); }
    Chart chart;
};

// Regression: the copy normalised every cell but the code, which took the
// blanks out of account names ("Покупці  України" -> "ПокупціУкраїни").
TEST_F(OborotReportTest, CopyKeepsCodeNameAndHeaderAsText) {
    const OborotSheet sheet = Sheet();
    // Copy row 0 is the header, so copy row r is sheet row r - 1: row 8 is 361/1, row 13 the
    // total. The reversed block (7,6)-(6,5) copies 301 then 361, turnover credit then closing
    // debit.
    EXPECT_EQ(OborotReport::CopyBlock(sheet, 0, 0, 0, 2), "рахунок\tнайменування\tвх.зал.дебет");
    EXPECT_EQ(OborotReport::CopyBlock(sheet, 8, 0, 8, 7), "361/1\tПокупці  України\t100.00\t0.00\t120.00\t150.00\t70.00\t0.00");
    // A reversed block, amounts without thousands separators, CR LF between rows.
    EXPECT_EQ(OborotReport::CopyBlock(sheet, 7, 6, 6, 5), "70.00\t1130.00\r\n200.00\t70.00");
    OborotView blanks;
    blanks.numbers.zeroAsBlank = true;
    // Row 5 is account 20, whose opening rests are zero: blank on screen, yet copied as 0.
    EXPECT_EQ(OborotReport::CopyBlock(Sheet(blanks), 5, 2, 5, 3), "0\t0");  // blank zeros copy as 0
    EXPECT_EQ(OborotReport::CopyBlock(sheet, 13, 1, 13, 2), "разом\t1400.00");
}

TEST_F(OborotReportTest, CopyAllFollowsThePrintFilter) {
    const OborotSheet sheet = Sheet();
    // The third argument picks rows as obPrint does: with 1 neither the sub-account 10/1 nor the
    // off-balance 01 is copied.
    const std::string text = OborotReport::CopyAll(sheet, "Оборотний баланс за березень 2024 р.", 1, Noon());
    EXPECT_EQ(text.rfind("Оборотний баланс за березень 2024 р..\r\n\r\nрахунок\tнайменування\t", 0), 0u);
    EXPECT_NE(text.find("\r\n301\tКаса в національній валюті\t1000.00\t0.00\t200.00\t70.00\t1130.00\t0.00\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("10/1\t"), std::string::npos);  // balance accounts without sub-accounts
    // The leading CR LF anchors 01 at the start of a line, so 301 cannot match.
    EXPECT_EQ(text.find("\r\n01\t"), std::string::npos);
    // The total's code cell is empty, hence the leading tab; a blank line and the time from Noon()
    // close the copy.
    const std::string tail = "\tразом\t1400.00\t1400.00\t460.00\t460.00\t1600.00\t1600.00\r\n\r\nнадруковано 31.03.2024 12:05:09\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(OborotReportTest, PrintFiltersRows) {
    struct Case {
        int obPrint;
        int lines;  // table lines: header, rows, total
    };
    // Mode 0 gives all 12 accounts plus header and total (14), mode 1 the seven synthetic balance
    // accounts (9), mode 2 eleven accounts (13).
    for (const Case c : {Case{0, 14}, Case{1, 9}, Case{2, 13}}) {
        SCOPED_TRACE(c.obPrint);
        RecordingSink sink;
        OborotPrintSetup setup;
        setup.organisation = "ТОВ \"Тест\"";
        setup.title = "Оборотний баланс за березень 2024 р.";
        setup.obPrint = c.obPrint;
        EXPECT_TRUE(OborotReport::Print(sink, Sheet(), setup));
        EXPECT_EQ(sink.begun, 1);
        EXPECT_EQ(sink.ended, 1);
        ASSERT_EQ(static_cast<int>(sink.lines.size()), 4 + c.lines);
        EXPECT_EQ(sink.lines[0], "ТОВ \"Тест\"");
        EXPECT_EQ(sink.lines[1], setup.title);
        EXPECT_EQ(sink.lines[4].rfind("[рахунок]|[найменування]|", 0), 0u);
        // Number cells end in # and frames bracket cells; printed amounts keep the thousands blank
        // that copies drop.
        EXPECT_EQ(sink.lines.back(), "[]|[разом]|[1 400.00#]|[1 400.00#]|[460.00#]|[460.00#]|[1 600.00#]|[1 600.00#]");
    }
}

// Regression: the subtotals of the groups still open after the last row
// were never printed.
TEST_F(OborotReportTest, PrintGroupingPrintsSubtotalsOfGroupsOfSeveralRows) {
    RecordingSink sink;
    OborotPrintSetup setup;
    setup.printGrouping = 2;
    // Leaf rows are printed, 01 left out; a subtotal on the first two, then the first one,
    // characters follows only a group of more than one row, so 20, 301, 40, 63 and 68 get none.
    ASSERT_TRUE(OborotReport::Print(sink, Sheet(), setup));
    std::vector<std::string> table(sink.lines.begin() + 5, sink.lines.end() - 1);
    std::vector<std::string> codes;
    for (const std::string& line : table) codes.push_back(line.substr(0, line.find('|')));
    const std::vector<std::string> expected = {"10/1", "10/2", "[10]", "[1]", "20", "301", "361/1", "361/2",
                                               "[36]", "[3]", "40", "63", "68", "[6]"};
    EXPECT_EQ(codes, expected);
    // Group 3 adds 301, 361/1 and 361/2: opening debit 1000 + 100 = 1100, turnover debit 200 + 120
    // = 320, closing debit 1130 + 70 = 1200.
    EXPECT_EQ(table[9], "[3]|[підсумок по 3]|[1 100.00#]|[40.00#]|[320.00#]|[270.00#]|[1 200.00#]|[90.00#]");
    EXPECT_EQ(table[13], "[6]|[підсумок по 6]|[0.00#]|[360.00#]|[20.00#]|[50.00#]|[0.00#]|[390.00#]");
}

TEST_F(OborotReportTest, GroupedSheetPrintsItsGroupRows) {
    OborotSheet sheet = Sheet();
    sheet.SetGrouping(1);
    RecordingSink sink;
    OborotPrintSetup setup;
    setup.printGrouping = 3;  // a grouped sheet takes no subtotals
    ASSERT_TRUE(OborotReport::Print(sink, sheet, setup));
    // Four leading lines, the header, one row for each class 1, 2, 3, 4 and 6, and the total.
    ASSERT_EQ(sink.lines.size(), 4u + 1 + 5 + 1);
    EXPECT_EQ(sink.lines[5].rfind("[1]|[клас 1]|", 0), 0u);
}

// The sheet of a period from file A written by the recalculation.
TEST(OborotPeriodLoad, OpeningRestsAndTurnoversOfThePeriod) {
    using namespace mbtest;
    Company co;
    co.chart.Assign({Row("20", "", 'A', 0, 100, 0), Row("301", "", 'A'), Row("40", "", 'P', 0, 0, 100)});
    // Debit account first: 20 takes 50 in month 1 and 5 in month 3, and gives 30 to 301 in month
    // 2.
    co.Post(1, {Tr(Code("20"), Code("40"), 50)});
    co.Post(2, {Tr(Code("301"), Code("20"), 30)});
    co.Post(3, {Tr(Code("20"), Code("301"), 5)});
    MbCalc calc(co.env);
    ASSERT_TRUE(calc.CalcMonth(3).ok());
    struct Case {
        OborotPeriod period;
        std::array<double, 6> account20;
    };
    // Year 3 opens at 100 and adds both debits, 50 + 5 = 55, closing at 125; month 2 opens after
    // month 1 at 150.
    const Case cases[] = {
        {OborotPeriod::Make(PeriodKind::Month, 2), {150, 0, 0, 30, 120, 0}},
        {OborotPeriod::Make(PeriodKind::Year, 3), {100, 0, 55, 30, 125, 0}},
        {OborotPeriod::Make(PeriodKind::FromQuarter, 2), {100, 0, 50, 30, 120, 0}},
        {OborotPeriod::Make(PeriodKind::Quarter, 1), {100, 0, 55, 30, 125, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period.Caption(Lang::Russian));
        std::vector<obitem> items;
        ASSERT_TRUE(ReportSource::LoadItems(co.chart, co.Files(), c.period, items, &co.prompt, Lang::Russian));
        const OborotSheet sheet(co.chart, items, {});
        EXPECT_EQ(sheet.Row(0).sums, c.account20);
        const auto& total = sheet.Row(sheet.TotalRow()).sums;
        // Double entry and openings of 100 on each side keep each debit total equal to its credit
        // total.
        EXPECT_DOUBLE_EQ(total[0], total[1]);
        EXPECT_DOUBLE_EQ(total[2], total[3]);
        EXPECT_DOUBLE_EQ(total[4], total[5]);
    }
}

} // namespace
} // namespace srw
