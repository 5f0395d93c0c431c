// Continuation parts: the cells that do not fit the sheet's width, printed
// after the page with the line's first cell in front, in text and graphics.

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/print/PrintTestKit.h"

namespace srw {
namespace {

using test::RenderWith;
using test::Spaces;
using test::TextSettings;

// Builds the expected text of one cell: the text followed by spaces up to width characters. For
// example, Cell("A", 30) is "A" and 29 spaces.
std::string Cell(const std::string& text, int width) { return text + Spaces(width - static_cast<int>(text.size())); }

// Three columns of 30 characters on an 80-character line: the third one
// goes to the continuation.
void WideTable(PrintJob& job) {
    // Turns on continuation parts. Without this switch nothing is carried over, as the last case
    // of SwitchesOfTheContinuation shows.
    job.Switches().wrapOverflow = true;
    const char* rows[][3] = {{"Name", "A", "B"}, {"n1", "a1", "b1"}, {"n2", "a2", "b2"}};
    for (const auto& row : rows) {
        // A width of 200 becomes 200 x 0.15 = 30 characters. Two cells fill 60 of the 80
        // characters, so the third cell would end at 90 and goes to the continuation.
        for (const char* cell : row) job.AddCell(cell, 200, false, CellAlign::Left);
        job.NewLine();
    }
}

TEST(Overflow, ContinuationOnANewPageRepeatsEachLinesFirstCell) {
    const PageModel m = RenderWith(TextSettings(), WideTable);
    // All three rows fit on the first page, so the second page holds only the continuation.
    ASSERT_EQ(m.PageCount(), 2);
    // The main page has no "|" separators because the framed switch is never set here.
    EXPECT_EQ(m.PageAt(1).text, Cell("Name", 30) + Cell("A", 30) + "\r\n" + Cell("n1", 30) + Cell("a1", 30) + "\r\n" +
                                    Cell("n2", 30) + Cell("a2", 30) + "\r\n");
    // On the continuation page each line starts with its first cell. The carried cell gets a "|"
    // on each side, so the continuation draws its own frames.
    EXPECT_EQ(m.PageAt(2).text, Cell("Name", 30) + "|" + Cell("B", 30) + "|\r\n" + Cell("n1", 30) + "|" +
                                    Cell("b1", 30) + "|\r\n" + Cell("n2", 30) + "|" + Cell("b2", 30) + "|\r\n");
}

TEST(Overflow, SwitchesOfTheContinuation) {
    const PageModel same = RenderWith(TextSettings(), [](PrintJob& job) {
        // With overflowOnNewPage off, the continuation follows the table on the same page. So
        // there is one page, and the "Name|B|" line comes after a line break.
        job.Switches().overflowOnNewPage = false;
        WideTable(job);
    });
    ASSERT_EQ(same.PageCount(), 1);
    EXPECT_NE(same.PageAt(1).text.find("\r\n" + Cell("Name", 30) + "|" + Cell("B", 30) + "|\r\n"), std::string::npos);

    const PageModel bare = RenderWith(TextSettings(), [](PrintJob& job) {
        // With repeatHeader off, the continuation lines carry only the overflowing cell and no
        // leading first cell.
        job.Switches().repeatHeader = false;
        WideTable(job);
    });
    ASSERT_EQ(bare.PageCount(), 2);
    EXPECT_EQ(bare.PageAt(2).text, Cell("B", 30) + "|\r\n" + Cell("b1", 30) + "|\r\n" + Cell("b2", 30) + "|\r\n");

    // Without wrapOverflow nothing is carried: there is a single page and its line holds the three
    // cells in the order they were added.
    const PageModel cut = RenderWith(TextSettings(), [](PrintJob& job) {
        for (const char* cell : {"Name", "A", "B"}) job.AddCell(cell, 200, false, CellAlign::Left);
        job.NewLine();
    });
    EXPECT_EQ(cut.PageCount(), 1);
    EXPECT_EQ(cut.PageAt(1).text, Cell("Name", 30) + Cell("A", 30) + Cell("B", 30) + "\r\n");
}

TEST(Overflow, FramesOfTheReportComeBackAfterTheContinuation) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        WideTable(job);
        // This prints the pending continuation now, so the footer is laid out after it on page 2.
        job.FlushOverflow();
        job.AddCell("footer", 100, false, CellAlign::Left);
    });
    ASSERT_EQ(m.PageCount(), 2);
    // The footer is 100 x 0.15 = 15 characters and has no "|" after it. The report's own unframed
    // switches apply again after the continuation, and without a NewLine there is no trailing line
    // break.
    EXPECT_TRUE(m.PageAt(2).text.ends_with("|\r\n" + Cell("footer", 15)));
}

TEST(Overflow, SecondContinuationForColumnsThatStillDoNotFit) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        job.Switches().wrapOverflow = true;
        // A width of 100 gives 15 characters and a width of 300 gives 45. Page 1 holds k and c1
        // (60 characters). Adding c2 would reach 105, past 80.
        job.AddCell("k", 100, false, CellAlign::Left);  // 15
        for (const char* c : {"c1", "c2", "c3"}) job.AddCell(c, 300, false, CellAlign::Left);  // 45 each
        job.NewLine();
    });
    ASSERT_EQ(m.PageCount(), 3);
    EXPECT_EQ(m.PageAt(1).text, Cell("k", 15) + Cell("c1", 45) + "\r\n");
    // On the continuation, k + "|" + c2 + "|" is 62 characters. Adding c3 would need
    // 15+1+45+1+45+1 = 108, so c3 needs a third page.
    EXPECT_EQ(m.PageAt(2).text, Cell("k", 15) + "|" + Cell("c2", 45) + "|\r\n");
    EXPECT_EQ(m.PageAt(3).text, Cell("k", 15) + "|" + Cell("c3", 45) + "|\r\n");
}

TEST(Overflow, CellWiderThanTheSheetIsClippedInsteadOfLoopingForever) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        job.Switches().wrapOverflow = true;
        job.AddCell("key", 100, false, CellAlign::Left);
        // This cell is 1000 x 0.15 = 150 characters, more than the whole 80-character line. It is
        // clipped instead of being carried again, so the page count stays bounded.
        job.AddCell(std::string(200, 'w'), 1000, false, CellAlign::Left);  // 150 characters
        job.NewLine();
        job.AddCell(std::string(200, 'z'), 1000, false, CellAlign::Left);  // wider than the sheet from the start
        job.NewLine();
    });
    ASSERT_EQ(m.PageCount(), 2);
    // Both wide cells leave page 1. The first line keeps only "key", and the second line is empty.
    EXPECT_EQ(m.PageAt(1).text, Cell("key", 15) + "\r\n\r\n");
    // The first line fills the sheet: 15 + "|" + 63 + "|" = 80. In the second line the first cell
    // is the wide one itself, so nothing is repeated before it, and 79 + "|" = 80.
    EXPECT_EQ(m.PageAt(2).text,
              Cell("key", 15) + "|" + std::string(63, 'w') + "|\r\n" + std::string(79, 'z') + "|\r\n");
}

TEST(Overflow, PageTitlesWaitUntilTheContinuationIsPrinted) {
    int titles = 0;
    // Page 1 takes rows 1 to 4. Rows 1 to 3 each carry their third cell into the continuation.
    const PageModel m = RenderWith(TextSettings(4), [&](PrintJob& job) {
        // The hook only counts calls and writes no lines, so the pages keep their plain row
        // layout.
        job.onPageBreak = [&] { ++titles; };
        job.Switches().wrapOverflow = true;
        for (int r = 1; r <= 3; ++r) {
            job.AddCell("r" + std::to_string(r), 200, false, CellAlign::Left);
            job.AddCell("a", 200, false, CellAlign::Left);
            job.AddCell("b", 200, false, CellAlign::Left);
            job.NewLine();
        }
        for (int r = 4; r <= 7; ++r) {  // the page ends after row 4
            job.AddCell("r" + std::to_string(r), 200, false, CellAlign::Left);
            job.NewLine();
        }
    });
    // Page 1: rows 1-4; page 2: the continuation of rows 1-3; page 3: rows 5-7.
    ASSERT_EQ(m.PageCount(), 3);
    EXPECT_EQ(m.PageAt(2).text, Cell("r1", 30) + "|" + Cell("b", 30) + "|\r\n" + Cell("r2", 30) + "|" + Cell("b", 30) +
                                    "|\r\n" + Cell("r3", 30) + "|" + Cell("b", 30) + "|\r\n");
    EXPECT_TRUE(m.PageAt(3).text.starts_with(Cell("r5", 30) + "\r\n"));
    // The continuation page is not a new page of the report, so the hook runs only at the break
    // before page 3.
    EXPECT_EQ(titles, 1);  // before page 3 only
}

// --- Graphic pages ---------------------------------------------------------

// Continuation parts are what a wide report gets when the settings choose
// them over a landscape or scaled sheet.
PrintSettings GraphicSettings() {
    PrintSettings s;
    s.lang = Lang::Russian;
    // Continue makes a wide report print in continuation parts, not on a turned or scaled sheet.
    s.wide = WideReport::Continue;
    return s;
}

// Collects the strings of the Text operations in drawing order, skipping frames and every other
// kind of operation.
std::vector<std::string> Texts(const Page& page) {
    std::vector<std::string> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawKind::Text) out.push_back(op.text);
    return out;
}

TEST(GraphicPages, LinesFlowOverPagesInOrderInsideThePrintableArea) {
    const PrintSettings s = GraphicSettings();
    const PageModel m = RenderWith(s, [](PrintJob& job) {
        for (int i = 0; i < 200; ++i) {
            job.AddCell("row " + std::to_string(i), 200, false, CellAlign::Left);
            job.NewLine();
        }
    });
    ASSERT_GT(m.PageCount(), 1);
    // The number of rows per page is taken from page 1, and the other pages are checked against
    // it.
    const int perPage = static_cast<int>(Texts(m.PageAt(1)).size());
    // This is a rounded-up division: with 60 rows a page, (200 + 59) / 60 = 4 pages.
    EXPECT_EQ(m.PageCount(), (200 + perPage - 1) / perPage);
    int next = 0;
    for (int p = 1; p <= m.PageCount(); ++p) {
        for (const DrawOp& op : m.PageAt(p).ops) {
            // No frame is drawn because the framed switch is not set, so every operation must be
            // text.
            ASSERT_EQ(op.kind, DrawKind::Text);
            EXPECT_EQ(op.text, "row " + std::to_string(next++));
            // The bottom of each line must stay 5 mm above the sheet's edge. The 1e-6 allows for
            // floating-point rounding.
            EXPECT_LE(op.y + op.h, s.SheetHeightMm() - 5 + 1e-6);
            EXPECT_GE(op.y, s.topMarginMm);
        }
    }
    EXPECT_EQ(next, 200);
}

TEST(GraphicPages, ContinuationStartsAtTheHeightOfTheTableWithFrames) {
    const PageModel m = RenderWith(GraphicSettings(), [](PrintJob& job) {
        job.AddCell("Title", 0, false, CellAlign::Left);
        job.NewLine();
        job.Switches().wrapOverflow = true;
        for (const char* row : {"Name", "n1"}) {
            // In graphics a width of 400 is 100 mm, so a width unit is 0.25 mm. The second cell
            // would end at 210 mm, past the printable edge at 205 mm.
            job.AddCell(row, 400, false, CellAlign::Left);  // 100 mm from 10 mm
            job.AddCell("wide", 400, false, CellAlign::Left);  // would end at 210 mm
            job.NewLine();
        }
    });
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_EQ(Texts(m.PageAt(1)), (std::vector<std::string>{"Title", "Name", "n1"}));
    EXPECT_EQ(Texts(m.PageAt(2)), (std::vector<std::string>{"Name", "wide", "n1", "wide"}));
    const auto frames = std::count_if(m.PageAt(2).ops.begin(), m.PageAt(2).ops.end(),
                                      [](const DrawOp& op) { return op.kind == DrawKind::Frame; });
    // The 4 frames match the 4 cells on page 2, one frame each.
    EXPECT_EQ(frames, 4);
    const DrawOp& table1 = m.PageAt(1).ops[1];
    const DrawOp& table2 = m.PageAt(2).ops[1];  // after its frame
    // On page 1, ops[1] is the first table cell after the title. The continuation starts at that
    // same height, not at the top margin.
    EXPECT_DOUBLE_EQ(table2.y, table1.y);
}

TEST(GraphicPages, CellWiderThanTheSheetEndsClippedAndNumbersAreNeverCut) {
    const PageModel m = RenderWith(GraphicSettings(), [](PrintJob& job) {
        job.Switches().wrapOverflow = true;
        job.AddCell("key", 200, false, CellAlign::Left);           // 50 mm
        job.AddCell("very wide", 2000, false, CellAlign::Left);    // 500 mm
        // A number with 15 characters cannot fit a 10 mm cell.
        job.AddCell("123456789012.50", 40, true, CellAlign::Right);  // 10 mm: too narrow
        job.NewLine();
    });
    ASSERT_EQ(m.PageCount(), 3);
    const std::vector<std::string> second = Texts(m.PageAt(2));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1], "very wide");
    // On page 2 the order is frame, "key", frame, "very wide", so index 3 is the wide text.
    const DrawOp& wide = m.PageAt(2).ops[3];
    ASSERT_EQ(wide.kind, DrawKind::Text);
    EXPECT_LE(wide.x + wide.w, 205 + 1e-9);  // clipped at the printable edge
    const std::vector<std::string> third = Texts(m.PageAt(3));
    ASSERT_EQ(third.size(), 2u);
    EXPECT_EQ(third[0], "key");
    // The number that does not fit is drawn as "#" signs only, never as part of its digits.
    EXPECT_EQ(third[1].find_first_not_of('#'), std::string::npos);
    EXPECT_FALSE(third[1].empty());
}

} // namespace
} // namespace srw
