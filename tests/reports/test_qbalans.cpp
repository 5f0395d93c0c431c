// The balance sheet by account type and by sections, its copy and print.

#include <gtest/gtest.h>

#include "reports/QbalansReport.h"
#include "reports/QbalansSheet.h"
#include "reports/report_fixture.h"

namespace srw {
namespace {

using namespace reporttest;

// The cells of one side of the grid, row by row: "code name amount".
std::vector<std::string> Side(const QbalansSheet& sheet, int side) {
    std::vector<std::string> out;
    // Row 0 holds the side headings, so the listing starts at row 1 and runs through the total
    // row.
    for (int r = 1; r < sheet.RowCount(); ++r) {
        // Each side spans three columns, code, name and amount: side 0 reads columns 0 to 2 and
        // side 1 reads columns 3 to 5.
        const int c = side * 3;
        const std::string line = sheet.CellText(r, c) + " " + sheet.CellText(r, c + 1) + " " + sheet.CellText(r, c + 2);
        // Three empty cells join into two spaces. Such rows lie below the shorter side and are
        // dropped, so a side lists only its filled rows, with the total last.
        if (line != "  ") out.push_back(line);
    }
    return out;
}

// Builds the fixture chart and items for each test; a test may change items before calling Sheet,
// which reads them at that call.
class QbalansByType : public ::testing::Test {
protected:
    QbalansByType() {
        BuildChart(chart);
        items = BuildItems(chart);
    }
    // Makes a sheet in the given mode over the current chart and items, in Ukrainian unless
    // another language is asked for.
    QbalansSheet Sheet(BalansMode mode, Lang lang = Lang::Ukrainian) {
        QbalansView view;
        view.mode = mode;
        view.lang = lang;
        return QbalansSheet(chart, items, view);
    }
    Chart chart;
    std::vector<obitem> items;
};

TEST_F(QbalansByType, SummaryAccountsOrTheirSubAccounts) {
    const QbalansSheet byAccounts = Sheet(BalansMode::ByAccounts);
    // Assets sum to 330 + 70 + 1 130 + 70 = 1 600. Account 361 shows its debit rest of 70 here and
    // its credit rest of 90 on the other side.
    EXPECT_EQ(Side(byAccounts, 0),
              (std::vector<std::string>{"10 Основні засоби 330.00", "20 Виробничі запаси 70.00",
                                        "301 Каса в національній валюті 1 130.00", "361 Розрахунки з покупцями 70.00",
                                        " разом актив 1 600.00"}));
    // Liabilities sum to 90 + 1 120 + 390 = 1 600. This side has one row fewer than assets, so its
    // row 4 is blank and both totals share row 5.
    EXPECT_EQ(Side(byAccounts, 1),
              (std::vector<std::string>{"361 Розрахунки з покупцями 90.00", "40 Статутний капітал 1 120.00",
                                        "63 Розрахунки з постачальниками 390.00", " разом пасив 1 600.00"}));
    EXPECT_EQ(byAccounts.TotalRow(), 5);
    EXPECT_EQ(byAccounts.CellText(0, 2), "АКТИВ");
    EXPECT_EQ(byAccounts.CellText(0, 5), "ПАСИВ");
    // The total label sits in column 4, the name column of the right side, and follows the sheet's
    // language.
    EXPECT_EQ(Sheet(BalansMode::ByAccounts, Lang::Russian).CellText(5, 4), "итого пассив");

    const QbalansSheet bySub = Sheet(BalansMode::BySubAccounts);
    const auto assets = Side(bySub, 0);
    // Five sub-account rows and the total row: the amounts move down to sub-accounts, but both
    // totals stay at 1 600.
    ASSERT_EQ(assets.size(), 6u);
    EXPECT_EQ(assets[0], "10/1 Будівлі 150.00");
    EXPECT_EQ(assets[4], "361/1 Покупці  України 70.00");
    EXPECT_EQ(Side(bySub, 1)[0], "361/2 Аванси 90.00");
    EXPECT_DOUBLE_EQ(bySub.AssetTotal(), 1600);
    EXPECT_DOUBLE_EQ(bySub.LiabilityTotal(), 1600);
}

TEST_F(QbalansByType, RestsBelowHalfACentAreNotShown) {
    // A debit rest of 0.004 on this account is under half a cent, so its row goes, leaving three
    // accounts and the total.
    items[4].closeDebit = 0.004;  // 20
    const QbalansSheet sheet = Sheet(BalansMode::ByAccounts);
    EXPECT_EQ(Side(sheet, 0).size(), 4u);
    EXPECT_EQ(sheet.AccountAt(2, 1), 5);  // 301 moved up
}

// Small charts for the balance by sections.
struct SectionRow {
    const char* sh;
    const char* sub;
    char type;
    std::uint8_t flags;
    const char* balA;
    const char* balP;
    double closeDebit, closeCredit;
};

// Replaces chart and items with the given rows, pushing item i from row i in the same order, and
// builds a sheet with the given mode and section lists. items is cleared first because a test
// reuses the same vectors between calls.
QbalansSheet SectionSheet(Chart& chart, std::vector<obitem>& items, const std::vector<SectionRow>& rows,
                          BalansMode mode, std::vector<std::string> assets, std::vector<std::string> liabilities) {
    std::vector<ChartRecord> records;
    items.clear();
    for (const SectionRow& s : rows) {
        ChartRecord r;
        r.SetCode(AccountCode::FromParts(s.sh, s.sub));
        r.SetType(s.type);
        r.SetFlags(s.flags);
        // The name joins both code parts with no separator, so 37 and 1 give "рахунок 371".
        r.SetName(std::string("рахунок ") + s.sh + s.sub);
        r.SetBalanceAsset(s.balA);
        r.SetBalanceLiability(s.balP);
        records.push_back(r);
        obitem it;
        it.closeDebit = s.closeDebit;
        it.closeCredit = s.closeCredit;
        items.push_back(it);
    }
    chart.Assign(records);
    QbalansView view;
    view.mode = mode;
    view.assetSections = std::move(assets);
    view.liabilitySections = std::move(liabilities);
    return QbalansSheet(chart, items, view);
}

TEST(QbalansBySections, ExpandedAccountNetsUnlessBothSectionsAreSet) {
    // The middle entry has no number before its dot, so it is not a section and never shows.
    const std::vector<std::string> assets = {"1. Необоротні активи", "x. не розділ", "2. Оборотні активи"};
    const std::vector<std::string> liabilities = {"1. Власний капітал"};
    struct Case {
        BalansMode mode;
        const char* balP361;
        std::vector<std::string> left, right;
        double assetTotal, liabilityTotal;
    };
    // Account 361 has debit 100 and credit 40, with its asset field set to 2. With the liability
    // field blank it nets to 60 in asset section 2, and both totals are 500 + 60 = 560. With the
    // liability field set to 1, the debit of 100 stays in assets and the credit of 40 goes to
    // liability section 1, so both totals become 600.
    const Case cases[] = {
        {BalansMode::SectionAccounts, "",
         {" 1. Необоротні активи 500.00", "10 рахунок 10 500.00", " 2. Оборотні активи 60.00", "361 рахунок 361 60.00"},
         {" 1. Власний капітал 560.00", "40 рахунок 40 560.00"}, 560, 560},
        {BalansMode::SectionAccounts, "1",
         {" 1. Необоротні активи 500.00", "10 рахунок 10 500.00", " 2. Оборотні активи 100.00", "361 рахунок 361 100.00"},
         {" 1. Власний капітал 600.00", "361 рахунок 361 40.00", "40 рахунок 40 560.00"}, 600, 600},
        {BalansMode::BySections, "",
         {" 1. Необоротні активи 500.00", " 2. Оборотні активи 60.00"}, {" 1. Власний капітал 560.00"}, 560, 560},
        {BalansMode::SectionSubAccounts, "",
         {" 1. Необоротні активи 500.00", "10 рахунок 10 500.00", " 2. Оборотні активи 60.00", "361 рахунок 361 60.00"},
         {" 1. Власний капітал 560.00", "40 рахунок 40 560.00"}, 560, 560},
    };
    for (const Case& c : cases) {
        // The mode number labels each case in failure messages.
        SCOPED_TRACE(static_cast<int>(c.mode));
        Chart chart;
        std::vector<obitem> items;
        const QbalansSheet sheet = SectionSheet(chart, items,
                                                {{"10", "", 'A', 0, "1", "", 500, 0},
                                                 {"361", "", 'R', 0, "2", c.balP361, 100, 40},
                                                 {"40", "", 'P', 0, "", "1", 0, 560}},
                                                c.mode, assets, liabilities);
        EXPECT_EQ(Side(sheet, 0), c.left);
        EXPECT_EQ(Side(sheet, 1), c.right);
        EXPECT_DOUBLE_EQ(sheet.AssetTotal(), c.assetTotal);
        EXPECT_DOUBLE_EQ(sheet.LiabilityTotal(), c.liabilityTotal);
        // Section modes put their side labels in columns 1 and 4 and have no total row.
        EXPECT_EQ(sheet.CellText(0, 1), "АКТИВИ");
        EXPECT_EQ(sheet.CellText(0, 4), "КАПІТАЛ та ЗОБОВ\"ЯЗАННЯ");
        EXPECT_EQ(sheet.TotalRow(), -1);
    }
}

TEST(QbalansBySections, SubAccountsListedOnlyInTheDetailedMode) {
    // Account 37 carries flag 1 and the sum of its sub-accounts, 50 + 30 = 80; 37/3 has no rest at
    // all.
    const std::vector<SectionRow> rows = {{"37", "", 'A', 1, "2", "", 80, 0},
                                          {"37", "1", 'A', 0, "2", "", 50, 0},
                                          {"37", "2", 'A', 0, "2", "", 30, 0},
                                          {"37", "3", 'A', 0, "2", "", 0, 0}};
    Chart chart;
    std::vector<obitem> items;
    EXPECT_EQ(Side(SectionSheet(chart, items, rows, BalansMode::SectionAccounts, {"2. Дебітори"}, {}), 0),
              (std::vector<std::string>{" 2. Дебітори 80.00", "37 рахунок 37 80.00"}));
    // Only the detailed mode lists the sub-accounts, and it leaves out 37/3 with its zero rests.
    EXPECT_EQ(Side(SectionSheet(chart, items, rows, BalansMode::SectionSubAccounts, {"2. Дебітори"}, {}), 0),
              (std::vector<std::string>{" 2. Дебітори 80.00", "37/1 рахунок 371 50.00", "37/2 рахунок 372 30.00"}));
}

TEST(QbalansBySections, BlankSectionFieldsBelongToSectionZeroAndNoSectionsLeaveTheHeader) {
    Chart chart;
    std::vector<obitem> items;
    const std::vector<SectionRow> rows = {{"20", "", 'A', 0, "", "", 70, 0}};
    // With both section fields blank, the account falls into section 0 on both sides: its debit of
    // 70 shows as 70 in assets and as -70 in liabilities.
    const QbalansSheet zero = SectionSheet(chart, items, rows, BalansMode::SectionAccounts, {"0. Інше"}, {"0. Інше"});
    EXPECT_EQ(Side(zero, 0), (std::vector<std::string>{" 0. Інше 70.00", "20 рахунок 20 70.00"}));
    EXPECT_EQ(Side(zero, 1), (std::vector<std::string>{" 0. Інше -70.00", "20 рахунок 20 -70.00"}));
    // With no sections the sheet keeps only its header row, whose amount cells read 0.00.
    const QbalansSheet none = SectionSheet(chart, items, rows, BalansMode::BySections, {}, {});
    EXPECT_EQ(none.RowCount(), 1);
    EXPECT_EQ(none.CellText(0, 2), "0.00");
    EXPECT_EQ(none.CellText(0, 5), "0.00");
    int n = 0;
    // SectionNumber skips leading spaces and reads the digits before the dot into n. FieldSection
    // reads a number surrounded by spaces and gives 0 when there is none.
    EXPECT_TRUE(QbalansSheet::SectionNumber(" 12. Запаси", n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(QbalansSheet::SectionNumber("Запаси", n));
    EXPECT_EQ(QbalansSheet::FieldSection(" 3 "), 3);
    EXPECT_EQ(QbalansSheet::FieldSection("ab"), 0);
}

// Regression: the blank cells below the shorter side were copied as "0".
TEST_F(QbalansByType, CopyLeavesEmptyCellsEmpty) {
    const QbalansSheet sheet = Sheet(BalansMode::ByAccounts);
    // Row 4 has an asset entry and a blank right side, so the copy gives six fields, the last
    // three empty after 70.00.
    EXPECT_EQ(QbalansReport::CopyBlock(sheet, 4, 0, 4, 5), "361\tРозрахунки з покупцями\t70.00\t\t\t");
    // Copied amounts drop the thousands space, so 1 130.00 becomes 1130.00.
    EXPECT_EQ(QbalansReport::CopyBlock(sheet, 3, 2, 3, 2), "1130.00");
    EXPECT_EQ(QbalansReport::CopyBlock(sheet, 0, 0, 0, 5), "\t\tАКТИВ\t\t\tПАСИВ");
    // Value-initialised, so the time fields are zero; tm_year counts from 1900 and tm_mon from
    // zero when the stamp is printed.
    std::tm now{};
    now.tm_year = 124;
    now.tm_mon = 2;
    now.tm_mday = 31;
    // CopyAll writes a title line, a blank line, the grid rows ending in CRLF, another blank line,
    // and the print stamp taken from now.
    const std::string all = QbalansReport::CopyAll(sheet, 3, 2024, now);
    EXPECT_EQ(all.rfind("Баланс за березень 2024 р.\r\n\r\n\t\tАКТИВ\t\t\tПАСИВ\r\n10\t", 0), 0u);
    EXPECT_NE(all.find("\r\n\tразом актив\t1600.00\t\tразом пасив\t1600.00\r\n\r\nнадруковано 31.03.2024 00:00:00\r\n"),
              std::string::npos);
}

TEST_F(QbalansByType, PrintWritesTheGridUnderTheTitle) {
    RecordingSink sink;
    QbalansPrintSetup setup;
    setup.organisation = "ТОВ Тест";
    setup.headerFile = "zag.txt";
    setup.month = 3;
    setup.year = 2024;
    // The sheet is Russian, so the title and heading use Russian month names and the total labels
    // read итого.
    const QbalansSheet sheet = Sheet(BalansMode::ByAccounts, Lang::Russian);
    ASSERT_TRUE(QbalansReport::Print(sink, sheet, setup));
    EXPECT_EQ(sink.title, "Баланс за март");
    // Four heading lines come first, then six grid rows: the header and sheet rows 1 to 5.
    ASSERT_EQ(sink.lines.size(), 4u + 6u);
    EXPECT_EQ(sink.lines[0], "ТОВ Тест");
    EXPECT_EQ(sink.lines[1], "<file zag.txt>");
    EXPECT_EQ(sink.lines[2], "На март 2024 г.");
    EXPECT_EQ(sink.lines[4], "[]|[]|[АКТИВ#]|[]|[]|[ПАССИВ#]");  // amount columns are numbers in every row
    EXPECT_EQ(sink.lines[9], "[]|[итого актив]|[1 600.00#]|[]|[итого пассив]|[1 600.00#]");
    // Title gives the same heading as lines[2], in either language.
    EXPECT_EQ(QbalansReport::Title(3, 2024, Lang::Ukrainian), "На березень 2024 р.");
}

} // namespace
} // namespace srw
