// Text output, byte for byte: margins, cell widths, page breaks, page ends,
// compressed print, continuation parts and the cells that do not fit.

#include <gtest/gtest.h>

#include "reports/print/PrintTestKit.h"
#include "reports/print/TextOutput.h"
#include "storage/common/CodePage.h"

namespace srw {
namespace {

using test::RenderWith;
using test::Spaces;
using test::TextSettings;

// Adds lines "L<from>" to "L<to>", both ends included. Each line is one free-text cell of width 0.
void Lines(PrintJob& job, int from, int to) {
    for (int i = from; i <= to; ++i) {
        job.AddCell("L" + std::to_string(i), 0, false, CellAlign::Left);
        job.NewLine();
    }
}

TEST(TextLayout, MarginsAndCellWidths) {
    PrintSettings s = TextSettings();
    s.textLeftMargin = 2;
    s.textTopMargin = 1;
    const PageModel m = RenderWith(s, [](PrintJob& job) {
        job.AddCell("ab", 40, false, CellAlign::Left);      // 40 x 0.15 = 6
        job.AddCell("1.50", 40, true, CellAlign::Right);    // 6, raised to 12
        job.AddCell("c", 30, false, CellAlign::Centre);     // 4.5 -> 4
        job.NewLine();
    });
    ASSERT_EQ(m.PageCount(), 1);
    // The top margin adds a leading "\r\n", and the left margin puts two spaces before each line,
    // even the empty line after the last break. The right-aligned number pads 8 spaces in front of
    // its 4 characters.
    EXPECT_EQ(m.PageAt(1).text, "\r\n  ab    " + Spaces(8) + "1.50" + " c  \r\n  ");
    // Written out, the page gets the three empty lines that end a page by default.
    EXPECT_EQ(TextPagesBytes(m, s, 1, 1), "\r\n  ab    " + Spaces(8) + "1.50" + " c  \r\n  \r\n\r\n\r\n");
}

TEST(TextLayout, NumberTooWideForItsCellIsNotCut) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        job.AddCell("12345678901234.00", 40, true, CellAlign::Right);
        job.AddCell("  12.5", 40, true, CellAlign::Right);
    });
    // "12345678901234.00" has 17 characters, more than the 12 it is raised to, so it becomes 12
    // "#". "  12.5" fills its 12 characters with 6 spaces in front.
    EXPECT_EQ(m.PageAt(1).text, std::string(12, '#') + Spaces(6) + "  12.5");
}

TEST(TextLayout, PageEnds) {
    struct Case {
        const char* name;
        bool perPage, atEnd;
        std::string bytes;
    };
    const std::string p1 = "L1\r\nL2\r\nL3\r\n", p2 = "L4\r\nL5\r\n";
    // There are three lines per sheet, so L1 to L5 make pages of 3 and 2 lines. Only formFeedAtEnd
    // adds its form feed after the last page's three empty lines, followed by three more empty
    // lines.
    const Case cases[] = {
        {"three empty lines", false, false, p1 + "\r\n\r\n\r\n" + p2 + "\r\n\r\n\r\n"},
        {"form feed per page", true, false, p1 + "\f\r\n" + p2 + "\f\r\n"},
        {"form feed at the end", false, true, p1 + "\r\n\r\n\r\n" + p2 + "\f\r\n\r\n\r\n\r\n"},
        {"per page wins over at the end", true, true, p1 + "\f\r\n" + p2 + "\f\r\n"},
    };
    for (const Case& c : cases) {
        PrintSettings s = TextSettings(3);
        s.formFeedPerPage = c.perPage;
        s.formFeedAtEnd = c.atEnd;
        const PageModel m = RenderWith(s, [](PrintJob& job) { Lines(job, 1, 5); });
        ASSERT_EQ(m.PageCount(), 2) << c.name;
        EXPECT_EQ(TextPagesBytes(m, s, 1, 2), c.bytes) << c.name;
    }
}

TEST(TextLayout, ReportEndingAtAPageBreakLeavesNoBlankSheet) {
    // Six lines fill exactly two sheets of three lines, and no empty third page is opened.
    const PageModel m = RenderWith(TextSettings(3), [](PrintJob& job) { Lines(job, 1, 6); });
    EXPECT_EQ(m.PageCount(), 2);
    EXPECT_EQ(m.PageAt(2).text, "L4\r\nL5\r\nL6\r\n");
}

TEST(TextLayout, EndlessPaperHasOnePage) {
    PrintSettings s = TextSettings(3);
    s.endlessPaper = true;
    // Endless paper ignores the sheet length, so all 500 lines stay on one page.
    const PageModel m = RenderWith(s, [](PrintJob& job) { Lines(job, 1, 500); });
    EXPECT_EQ(m.PageCount(), 1);
}

TEST(TextLayout, CompressedPrintSendsTheEscapeCodeOnceAndWidensTheLine) {
    PrintSettings s = TextSettings(2);
    s.compressed = true;
    const PageModel m = RenderWith(s, [](PrintJob& job) {
        // The compressed line is 144 characters wide, so 6 of the 150 characters are cut.
        job.AddCell(std::string(150, 'x'), 0, false, CellAlign::Left);  // cut at 144
        job.NewLine();
        Lines(job, 2, 3);
    });
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_EQ(m.PageAt(1).text, std::string(144, 'x') + "\r\nL2\r\n");
    // The escape code is sent once, at the start of the output, not again at page 2.
    EXPECT_EQ(TextPagesBytes(m, s, 1, 2), "\x1b\x0f" + std::string(144, 'x') + "\r\nL2\r\n\r\n\r\n\r\nL3\r\n\r\n\r\n\r\n");
    // Printing from page 2: the code begins that page.
    EXPECT_EQ(TextPagesBytes(m, s, 2, 2), "\x1b\x0fL3\r\n\r\n\r\n\r\n");
}

TEST(TextLayout, FreeTextIsCutAndFramedCellIsDropped) {
    PrintSettings s = TextSettings();
    s.textLeftMargin = 4;
    const PageModel m = RenderWith(s, [](PrintJob& job) {
        job.AddCell(std::string(70, 'x'), 0, false, CellAlign::Left);
        // The left margin counts inside the 80 characters: 4 + 70 leaves 6 for the second cell.
        job.AddCell(std::string(20, 'y'), 0, false, CellAlign::Left);  // 6 left of the 80
        job.NewLine();
        job.Switches().framed = true;
        job.AddCell("a", 480, false, CellAlign::Left);  // 72 + "|" = 73, ends at 77
        job.AddCell("b", 40, false, CellAlign::Left);   // 6 + "|" would end at 84: dropped
        job.AddCell("c", 0, false, CellAlign::Left);    // free text, no frame, cut to 0
        job.NewLine();
    });
    // Nothing follows the dropped cell, and the framed "a" cell pads 71 spaces before its "|".
    EXPECT_EQ(m.PageAt(1).text, Spaces(4) + std::string(70, 'x') + std::string(6, 'y') + "\r\n" + Spaces(4) + "a" +
                                    Spaces(71) + "|\r\n" + Spaces(4));
}

TEST(TextLayout, CodePages) {
    PrintSettings s = TextSettings();
    const PageModel m = RenderWith(s, [](PrintJob& job) { job.AddCell("Їжак", 40, false, CellAlign::Left); });
    // The page keeps its text in UTF-8. Conversion happens only when bytes are written, according
    // to codePage.
    EXPECT_EQ(m.PageAt(1).text, "Їжак  ");
    EXPECT_EQ(TextPagesBytes(m, s, 1, 1), Utf8ToDos("Їжак  \r\n\r\n\r\n"));
    s.codePage = TextCodePage::Windows;
    EXPECT_EQ(TextPagesBytes(m, s, 1, 1), Utf8ToWin1251("Їжак  \r\n\r\n\r\n"));
    s.codePage = TextCodePage::Utf8;
    EXPECT_EQ(TextPagesBytes(m, s, 1, 1), "Їжак  \r\n\r\n\r\n");
}

TEST(TextLayout, StampEndsTheReport) {
    PrintSettings s = TextSettings();
    s.stamp = true;
    const PageModel m = RenderWith(s, [](PrintJob& job) { Lines(job, 1, 1); });
    // The stamp follows a blank line after the report, in the report's language. With an empty
    // report the stamp still prints.
    EXPECT_EQ(m.PageAt(1).text, "L1\r\n\r\nраспечатано 01.02.2026 10:20:30");
    s.lang = Lang::Ukrainian;
    EXPECT_EQ(RenderWith(s, [](PrintJob&) {}).PageAt(1).text, "\r\nнадруковано 01.02.2026 10:20:30");
}

TEST(TextLayout, OnPageBreakWritesTitlesOfEveryFollowingPage) {
    int calls = 0;
    const PageModel m = RenderWith(TextSettings(4), [&](PrintJob& job) {
        job.onPageBreak = [&] {
            ++calls;
            // Lines added inside the hook count toward the new page's line limit.
            job.AddCell("TITLE", 0, false, CellAlign::Left);
            job.NewLine();
        };
        Lines(job, 1, 9);
    });
    // 4 + 3 + 2 lines: pages 2 and 3 begin with the title.
    ASSERT_EQ(m.PageCount(), 3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(m.PageAt(2).text, "TITLE\r\nL5\r\nL6\r\nL7\r\n");
    EXPECT_EQ(m.PageAt(3).text, "TITLE\r\nL8\r\nL9\r\n");
}

TEST(TextLayout, ExplicitNewPage) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        job.NewPage();  // at the start of a page: no empty sheet
        Lines(job, 1, 1);
        job.NewPage();
        Lines(job, 2, 2);
    });
    ASSERT_EQ(m.PageCount(), 2);
    EXPECT_EQ(m.PageAt(1).text, "L1\r\n");
    EXPECT_EQ(m.PageAt(2).text, "L2\r\n");
}

TEST(TextLayout, PrintTextFileLinesAreFreeTextWithoutFrames) {
    // The file is stored in Windows-1251 and uses both "\r\n" and "\n" line ends.
    test::PrintTempDir dir;
    dir.write("foot.txt", Utf8ToWin1251("Головний бухгалтер {NAME}\r\nline 2\n"));
    const PageModel m = RenderWith(TextSettings(), [&](PrintJob& job) {
        job.setLineExpander([](const std::string& line) {
            const auto at = line.find("{NAME}");
            return at == std::string::npos ? line : line.substr(0, at) + "Петренко";
        });
        job.Switches().framed = true;
        // The lines of the file print as free text, with no frames even though framed is set. Each
        // line goes through the expander first.
        job.PrintTextFile(dir.file("foot.txt"));
        // A missing file prints nothing and does not stop the report.
        job.PrintTextFile(dir.file("missing.txt"));
        job.AddCell("x", 40, false, CellAlign::Left);  // frames are back
    });
    // The "x" cell is 40 x 0.15 = 6 characters, and its "|" shows that the framed switch applies
    // again after the file.
    EXPECT_EQ(m.PageAt(1).text, "Головний бухгалтер Петренко\r\nline 2\r\nx     |");
}

TEST(TextLayout, GraphicCallsDoNothingInText) {
    const PageModel m = RenderWith(TextSettings(), [](PrintJob& job) {
        job.TextAt(10, 10, CellAlign::Left, "x", 50);
        job.BarcodeAt(10, 10, "400638133393", 1);
        job.PageBreak();
    });
    // Text output ignores positioned text, barcodes and graphic page breaks, so the page stays
    // empty.
    EXPECT_EQ(m.PageCount(), 1);
    EXPECT_EQ(m.PageAt(1).text, "");
}

} // namespace
} // namespace srw
