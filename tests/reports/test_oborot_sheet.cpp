// The turnover sheet: rows, totals, grouping, search and period captions,
// against the hand-computed fixture of report_fixture.h.

#include <gtest/gtest.h>

#include "reports/OborotPeriod.h"
#include "reports/OborotSearch.h"
#include "reports/OborotSheet.h"
#include "reports/OborotTexts.h"
#include "reports/report_fixture.h"

namespace srw {
namespace {

using namespace reporttest;
using Sums = std::array<double, 6>;

class OborotSheetTest : public ::testing::Test {
protected:
    OborotSheetTest() { BuildChart(chart); }
    OborotSheet Sheet(OborotView view = {}) { return OborotSheet(chart, BuildItems(chart), view); }
    Chart chart;
};

// Totals add only synthetic balance rows: opening debit 300 (10) + 1000 (301) + 100 (361) = 1400,
// leaving out 01 and the sub-accounts already counted in 10 and 361.
TEST_F(OborotSheetTest, EveryAccountListedButOnlyBalanceSyntheticsTotalled) {
    const OborotSheet sheet = Sheet();
    ASSERT_EQ(sheet.RowCount(), 13);
    EXPECT_EQ(sheet.Row(0).code, "01");
    EXPECT_TRUE(sheet.Row(0).OffBalance());
    // Column 0 is the code, 1 the name, the amounts start at 2; column 6, the closing debit, shows
    // a thousands blank.
    EXPECT_EQ(sheet.CellText(2, 0), "10/1");
    EXPECT_EQ(sheet.CellText(2, 1), "Будівлі");
    EXPECT_EQ(sheet.CellText(5, 6), "1 130.00");
    const OborotRow& total = sheet.Row(sheet.TotalRow());
    EXPECT_EQ(total.kind, OborotRow::Kind::Total);
    EXPECT_EQ(sheet.CellText(sheet.TotalRow(), 1), "разом");
    EXPECT_EQ(total.sums, (Sums{1400, 1400, 460, 460, 1600, 1600}));
    OborotView ru;
    ru.lang = Lang::Russian;
    // Row 12 is the total row; its caption follows the view's language.
    EXPECT_EQ(Sheet(ru).CellText(12, 1), "итого");
}

TEST_F(OborotSheetTest, ZeroAmountsBlankWhenTheSettingAsks) {
    OborotView view;
    view.numbers.zeroAsBlank = true;
    const OborotSheet sheet = Sheet(view);
    EXPECT_EQ(sheet.CellText(4, 2), "");        // 20: no opening rest
    EXPECT_EQ(sheet.CellText(4, 4), "70.00");
}

TEST_F(OborotSheetTest, HiddenAccountsLeftOutOnlyUnderRestriction) {
    std::vector<ChartRecord> records = chart.Records();
    // Record 4 is account 20; hiding it matters only when the view restricts sheets.
    records[4].SetVisibleToAll(false);  // 20
    chart.Assign(records);
    OborotView view;
    EXPECT_EQ(Sheet(view).RowCount(), 13);
    view.restrictSheets = true;
    const OborotSheet sheet = Sheet(view);
    ASSERT_EQ(sheet.RowCount(), 12);
    EXPECT_EQ(sheet.Row(4).code, "301");
    // Without 20 the closing debit total drops by its 70: 1600 - 70 = 1530.
    EXPECT_DOUBLE_EQ(sheet.Row(sheet.TotalRow()).sums[4], 1530);
}

struct GroupCase {
    int level;
    std::vector<std::string> codes;
    std::vector<std::string> names;
    std::string probe;  // a group whose sums are checked
    Sums probeSums;
};

TEST_F(OborotSheetTest, GroupingAddsUpLeafRowsByLeadingCharacters) {
    // Level 1 groups by class and leaves out 01; at level 2 a group with no account of its own
    // code, 30 or 36, has an empty name, and group 36 adds 361/1 and 361/2 to the figures of
    // summary account 361.
    const GroupCase cases[] = {
        {1, {"1", "2", "3", "4", "6"}, {"клас 1", "клас 2", "клас 3", "клас 4", "клас 6"}, "3",
         {1100, 40, 320, 270, 1200, 90}},
        {2, {"10", "20", "30", "36", "40", "63", "68"},
         {"Основні засоби", "Виробничі запаси", "", "", "Статутний капітал", "Розрахунки з постачальниками",
          "Інші розрахунки"},
         "36", {100, 40, 120, 200, 70, 90}},
        // Summary rows are skipped and their sub-accounts added: each group
        // is the account's own total.
        {3, {"10", "20", "301", "361", "40", "63", "68"}, {}, "361", {100, 40, 120, 200, 70, 90}},
        {4, {"10/1", "10/2", "20", "301", "361/1", "361/2", "40", "63", "68"}, {}, "361/2", {0, 40, 0, 50, 0, 90}},
        {5, {"10/1", "10/2", "20", "301", "361/1", "361/2", "40", "63", "68"}, {}, "10/1", {100, 0, 50, 0, 150, 0}},
    };
    OborotSheet sheet = Sheet();
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.level);
        sheet.SetGrouping(c.level);
        std::vector<std::string> codes, names;
        // Group rows replace every account row, and the grand total must stay the same at every
        // level.
        for (int r = 0; r < sheet.TotalRow(); ++r) {
            EXPECT_EQ(sheet.Row(r).kind, OborotRow::Kind::Group);
            codes.push_back(sheet.Row(r).code);
            names.push_back(sheet.Row(r).name);
            if (sheet.Row(r).code == c.probe) {
                EXPECT_EQ(sheet.Row(r).sums, c.probeSums);
            }
        }
        EXPECT_EQ(codes, c.codes);
        if (!c.names.empty()) {
            EXPECT_EQ(names, c.names);
        }
        EXPECT_EQ(sheet.Row(sheet.TotalRow()).sums, (Sums{1400, 1400, 460, 460, 1600, 1600}));
    }
    // Level 0 restores the 12 account rows and the total.
    sheet.SetGrouping(0);
    EXPECT_EQ(sheet.RowCount(), 13);
}

TEST_F(OborotSheetTest, GroupCodesUseTheSeparatorOfTheSettings) {
    OborotView view;
    view.separator = ".";
    OborotSheet sheet = Sheet(view);
    // At level 4 the groups are sub-accounts, so the code is rebuilt with the view's separator and
    // the name is the sub-account's.
    sheet.SetGrouping(4);
    EXPECT_EQ(sheet.Row(0).code, "10.1");
    EXPECT_EQ(sheet.Row(0).name, "Будівлі");
}

TEST_F(OborotSheetTest, IncrementalSearchIgnoresTheSeparator) {
    const OborotSheet sheet = Sheet();
    struct Step {
        std::string typed;
        int row;             // row selected after the key, -1 none
        std::string search;  // search text afterwards
    };
    // The separator is skipped in codes, so 3611 finds 361/1; after "9" nothing matches 36119, so
    // the key is dropped and the text kept, while "/" and a blank match no row and clear it, so
    // the next "6" starts over at 63.
    const Step steps[] = {
        {"3", 5, "3"},   {"6", 6, "36"},  {"1", 6, "361"}, {"1", 7, "3611"},
        {"9", -1, "3611"},                     // no row: the character is dropped
        {"/", -1, ""},   {"6", 10, "6"},  {"8", 11, "68"}, {" ", -1, ""},
    };
    OborotSearch search;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        EXPECT_EQ(search.Type(sheet, s.typed), s.row);
        EXPECT_EQ(search.Text(), s.search);
    }
    // FindPrefix returns the first row, in sheet order, whose code starts with the prefix.
    EXPECT_EQ(sheet.FindPrefix("1"), 1);   // 10 before 10/1
    EXPECT_EQ(sheet.FindPrefix("7"), -1);  // the total row is never found
}

struct CaptionCase {
    PeriodKind kind;
    int month;
    Lang lang;
    int first, last;
    const char* caption;
};

TEST(OborotPeriodTest, PeriodsAndCaptionsInBothLanguages) {
    // Year runs from January, FromQuarter from the first month of the given month's quarter,
    // Quarter covers the whole quarter; month 14 gives December.
    const CaptionCase cases[] = {
        {PeriodKind::Month, 3, Lang::Russian, 3, 3, "Оборотный баланс за март"},
        {PeriodKind::Month, 3, Lang::Ukrainian, 3, 3, "Оборотний баланс за березень"},
        {PeriodKind::Year, 3, Lang::Russian, 1, 3, "Оборотный баланс с января по март"},
        {PeriodKind::Year, 3, Lang::Ukrainian, 1, 3, "Оборотний баланс з січня по березень"},
        {PeriodKind::FromQuarter, 5, Lang::Russian, 4, 5, "Оборотный баланс с апреля по май"},
        {PeriodKind::FromQuarter, 5, Lang::Ukrainian, 4, 5, "Оборотний баланс з квітня по травень"},
        {PeriodKind::Quarter, 11, Lang::Russian, 10, 12, "Оборотный баланс с октября по декабрь"},
        {PeriodKind::Month, 14, Lang::Russian, 12, 12, "Оборотный баланс за декабрь"},
    };
    for (const CaptionCase& c : cases) {
        const OborotPeriod p = OborotPeriod::Make(c.kind, c.month);
        EXPECT_EQ(p.First(), c.first) << c.caption;
        EXPECT_EQ(p.Last(), c.last) << c.caption;
        EXPECT_EQ(p.Caption(c.lang), c.caption);
    }
    // Title adds the year with the language's abbreviation after the caption.
    EXPECT_EQ(OborotPeriod::Make(PeriodKind::Month, 3).Title(Lang::Russian, 2024), "Оборотный баланс за март 2024 г.");
    EXPECT_EQ(OborotPeriod::Make(PeriodKind::Month, 3).Title(Lang::Ukrainian, 2024),
              "Оборотний баланс за березень 2024 р.");
    PeriodKind k;
    // ParseKind takes the lower-case name of a kind and returns false for an unknown one.
    EXPECT_TRUE(OborotPeriod::ParseKind("fromquarter", k));
    EXPECT_EQ(k, PeriodKind::FromQuarter);
    EXPECT_FALSE(OborotPeriod::ParseKind("week", k));
}

TEST(OborotTextsTest, GroupingLabelsAndModes) {
    // Level 0 has no label; the others put the level into the text.
    EXPECT_EQ(OborotTexts::GroupingLabel(0, Lang::Russian), "");
    EXPECT_EQ(OborotTexts::GroupingLabel(3, Lang::Russian), "Группировка по 3 разрядам счета");
    EXPECT_EQ(OborotTexts::GroupingLabel(2, Lang::Ukrainian), "Групування по 2 розділам рахунку");
    EXPECT_EQ(OborotTexts::Mode(0, Lang::Ukrainian), "всі рахунки");
    EXPECT_EQ(OborotTexts::Mode(5, Lang::Russian), "по субсчетам (2)");
}

TEST_F(OborotSheetTest, DescriptionWarnsOfARestOnTheWrongSide) {
    const OborotSheet sheet = Sheet();
    // A copy of the item, so changing its rest leaves the sheet as it is.
    obitem item = *sheet.Item(4);  // 20, active
    EXPECT_EQ(OborotTexts::Description(*sheet.Account(4), item, Lang::Russian).find("Внимание"), std::string::npos);
    // A negative closing debit on active account 20 adds the warning line to the description.
    item.closeDebit = -5;
    const std::string text = OborotTexts::Description(*sheet.Account(4), item, Lang::Russian);
    EXPECT_EQ(text, "Счет 20 \"Виробничі запаси\"\nактивный\nВнимание, на активном счете пассивное сальдо!");
    // Row 6 is 361, type R with flag 1: the panels show the expanded balance and the summary
    // marker.
    const auto panels = OborotTexts::StatusPanels(*sheet.Account(6), Lang::Ukrainian);  // 361, R, summary
    EXPECT_EQ(panels[0], "с-до розвернуто");
    EXPECT_EQ(panels[1], "сумарний");
}

} // namespace
} // namespace srw
