/*
 * Tests ColumnFilter, which keeps one condition line per grid column (tick, first and second
 * bound, and a column type letter) and decides whether a row of cell texts passes. Text lines
 * search for words anywhere in the cell, in any case, and a leading NOT negates. Number and date
 * lines compare values against optional bounds. ConditionText and SetCondition turn the ticked
 * lines into tab-separated "caption: condition" text and back. Rows are judged whole with Matches,
 * or cell by cell through ClearRow, AddRowValue and RowMatches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/ColumnFilter.h"

namespace srw {
namespace {

// One filter over a grid of four columns: name (text), amount (number),
// date, and code (text range).
ColumnFilter Grid() {
    ColumnFilter f;
    f.AddColumn("Назва", 'C');
    f.AddColumn("Сума", 'N');
    f.AddColumn("Дата", 'D');
    f.AddColumn("Код", 'A');
    return f;
}

// One parameterised case: a label printed on failure, the column to tick, its two bounds, the cell
// text and the expected verdict.
struct LineCase {
    const char* what;
    int column;
    const char* first;
    const char* second;
    const char* value;
    bool passes;
};

class ColumnFilterLine : public ::testing::TestWithParam<LineCase> {};

// Only the one column is ticked and the other cells stay blank, so the verdict rests on that cell
// alone.
TEST_P(ColumnFilterLine, DecidesOneCell) {
    const LineCase& c = GetParam();
    ColumnFilter f = Grid();
    f.SetTicked(c.column, true);
    f.SetFirst(c.column, c.first);
    f.SetSecond(c.column, c.second);
    f.Apply();
    std::vector<std::string> row(4);
    row[c.column] = c.value;
    EXPECT_EQ(f.Matches(row), c.passes) << c.what;
}

// The name generator yields case0, case1 and so on, because gtest accepts only letters, digits and
// underscores in test names and the labels hold spaces and Cyrillic. Worked example for the number
// cases: as texts, "10.50" sorts before "9", but as numbers 9 ≤ 10.5 ≤ 100, so the row passes. For
// dates, 15.02.2023 is larger than 31.01.2024 as text, yet it lies before the range and fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnFilterLine,
    ::testing::Values(
        LineCase{"substring, any case", 0, "ромаш", "", "ТОВ Ромашка", true},
        LineCase{"two words apart, any order", 0, "київ ромашка", "", "Ромашка, м. Київ", true},
        LineCase{"one word missing", 0, "київ ромашка", "", "Ромашка, м. Львів", false},
        LineCase{"empty input passes all", 0, "", "", "що завгодно", true},
        LineCase{"NOT and a word excludes it", 0, "NOT ромашка", "", "ТОВ Ромашка", false},
        LineCase{"NOT and a word keeps others", 0, "not ромашка", "", "ТОВ Волошка", true},
        LineCase{"NOTE is a plain search (hit)", 0, "NOTE", "", "Notebook supply", true},
        LineCase{"NOTE is a plain search (miss)", 0, "NOTE", "", "Pens", false},
        LineCase{"NOTHING is not a negation", 0, "nothing", "", "nothing to declare", true},
        LineCase{"numbers compare as numbers, not text", 1, "9", "100", "10.50", true},
        LineCase{"right-aligned cell is still a number", 1, "50", "", "      75,00", true},
        LineCase{"grouped cell within range", 1, "1000", "2000", "1 234,50", true},
        LineCase{"below the lower bound", 1, "100", "", "99.99", false},
        LineCase{"only upper bound, negative value", 1, "", "100", "-500", true},
        LineCase{"only upper bound, above", 1, "", "100", "100.01", false},
        LineCase{"empty upper bound is open beyond 1e9", 1, "100", "", "2500000000", true},
        LineCase{"blank cell is a zero amount", 1, "", "10", "", true},
        LineCase{"text cell never in a number range", 1, "0", "10", "???", false},
        LineCase{"bound not a number: texts compared", 1, "A", "C", "B", true},
        LineCase{"month and year as a substring", 2, "03-2024", "", "15-03-2024", true},
        LineCase{"month and year, other month", 2, "03-2024", "", "15-04-2024", false},
        LineCase{"date range across years", 2, "20.12.2023", "10.01.2024", "05-01-2024", true},
        LineCase{"date after the range though larger as text", 2, "01.01.2024", "31.01.2024", "15.02.2023",
                 false},
        LineCase{"two-digit years", 2, "01.01.99", "31.12.05", "15.06.2003", true},
        LineCase{"only upper date bound", 2, "", "31.01.2024", "15.12.2023", true},
        LineCase{"only upper date bound, later", 2, "", "31.01.2024", "15.02.2024", false},
        LineCase{"text range by codes", 3, "B", "D", "C7", true},
        LineCase{"text range, outside", 3, "B", "D", "E1", false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A row passes only if every ticked line passes. The cell "Волошка" fails the name line even
// though its amount passes, and "50" fails the lower bound of 100.
TEST(ColumnFilter, EveryTickedLineMustPassAndUntickedLinesDoNotCount) {
    ColumnFilter f = Grid();
    f.SetTicked(0, true);
    f.SetFirst(0, "ромашка");
    f.SetTicked(1, true);
    f.SetFirst(1, "100");
    f.SetFirst(3, "ZZZ");  // typed but not ticked
    f.Apply();
    EXPECT_TRUE(f.Applied());
    EXPECT_TRUE(f.Matches({"Ромашка", "150", "", "A"}));
    EXPECT_FALSE(f.Matches({"Ромашка", "50", "", "A"}));
    EXPECT_FALSE(f.Matches({"Волошка", "150", "", "A"}));
    // The row protocol of the callers: values one by one, in column order.
    f.ClearRow();
    // The amount cell "100" equals the lower bound and still passes, so bounds are inclusive. The
    // lower-case name also matches.
    for (const char* cell : {"тов ромашка", "100", "01-01-2024", "X"}) f.AddRowValue(cell);
    EXPECT_TRUE(f.RowMatches());
    // A short row: the missing cells are blank.
    EXPECT_FALSE(f.Matches({"Ромашка"}));
}

// ConditionText writes only ticked lines. The text line has no dots, but the number line keeps
// "..." even with an empty second bound.
TEST(ColumnFilter, ConditionTextRoundTrip) {
    ColumnFilter f = Grid();
    f.SetTicked(0, true);
    f.SetFirst(0, "NOT ромашка");
    f.SetTicked(1, true);
    f.SetFirst(1, "100");  // second left empty: the text still ends with "..."
    f.SetTicked(2, true);
    f.SetFirst(2, "01.01.2024");
    f.SetSecond(2, "31.01.2024");
    const std::string text = f.ConditionText();
    EXPECT_EQ(text, "Назва: NOT ромашка\tСума: 100...\tДата: 01.01.2024...31.01.2024");

    ColumnFilter g = Grid();
    g.SetTicked(3, true);  // cleared by SetCondition
    // The trailing item names a caption that no column has, so it is skipped and the text reads
    // back unchanged.
    g.SetCondition(text + "\tНемає такої: 5");
    EXPECT_EQ(g.ConditionText(), text);
    EXPECT_FALSE(g.line(3).ticked);
    EXPECT_EQ(g.line(1).first, "100");
    EXPECT_EQ(g.line(1).second, "");
    EXPECT_EQ(g.line(2).second, "31.01.2024");
}

// The %SELECT column loads as an invisible line that still takes index 0, so row cells stay
// aligned with the columns.
TEST(ColumnFilter, HiddenPercentColumnsKeepTheirPlaceButCannotBeTicked) {
    ColumnFilter f;
    ColDef select;
    select.field = "%SELECT";
    select.caption = "";
    ColDef name;
    name.field = "NAME";
    name.caption = "Назва";
    f.LoadColumns({select, name});
    ASSERT_EQ(f.size(), 2u);
    EXPECT_FALSE(f.line(0).visible);
    f.SetTicked(0, true);
    EXPECT_FALSE(f.line(0).ticked);
    f.SetTicked(1, true);
    f.SetFirst(1, "ромаш");
    // Only cell 1 is compared, so the "*" in the hidden column does not matter, and "Волошка" in
    // cell 1 fails.
    EXPECT_TRUE(f.Matches({"*", "Ромашка"}));
    EXPECT_FALSE(f.Matches({"Ромашка", "Волошка"}));
    // The item with an empty caption does not tick the hidden column whose caption is also empty.
    f.SetCondition(": x\tНазва: вол");
    EXPECT_FALSE(f.line(0).ticked);
    EXPECT_TRUE(f.Matches({"", "Волошка"}));
}

// The full caption "Рахунок: субрахунок" is matched rather than splitting at the first ": ". The
// first column stays unticked, and 301 goes to the second.
TEST(ColumnFilter, CaptionHoldingTheSeparatorIsStillFound) {
    ColumnFilter f;
    f.AddColumn("Рахунок", 'C');
    f.AddColumn("Рахунок: субрахунок", 'C');
    f.SetCondition("Рахунок: субрахунок: 301");
    EXPECT_FALSE(f.line(0).ticked);
    EXPECT_TRUE(f.line(1).ticked);
    EXPECT_EQ(f.line(1).first, "301");
}

} // namespace
} // namespace srw
