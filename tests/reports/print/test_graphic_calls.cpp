// The absolute-position calls of forms: text boxes and what they leave in
// Rest, word wrapping, tenths, font styles, brushes, bar codes, page breaks.

#include <gtest/gtest.h>

#include "reports/print/Ean13.h"
#include "reports/print/PrintTestKit.h"

namespace srw {
namespace {

using test::RenderWith;

// FixedPitchMetrics at 8 points: one character is 0.6 em = 1.6933 mm; a
// TextAt box loses 2 points (0.7056 mm) to its margins.
constexpr double kChar = 0.6 * 8 * 25.4 / 72;
// Two points expressed in millimetres, about 0.7056.
constexpr double kMargins = 2 * 25.4 / 72;
double BoxFor(int chars) { return chars * kChar + kMargins + 0.01; }

// Ops collects the draw operations of one kind on one page, counted from 1, in drawing order.
std::vector<const DrawOp*> Ops(const PageModel& m, DrawKind kind, int page = 1) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : m.PageAt(page).ops)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

TEST(GraphicCalls, TextAtLeavesWhatDoesNotFitInRest) {
    struct Case {
        const char* text;
        bool wordWrap;
        int chars;
        const char* head;
        const char* rest;
    };
    // Without wrapping the text is cut hard at the box width. With wrapping the cut moves back to
    // just after the last space or comma, and the separator stays with the head. Text that fits
    // leaves Rest empty.
    const Case cases[] = {
        {"alpha beta gamma", false, 10, "alpha beta", "gamma"},
        {"alpha beta gamma", false, 8, "alpha be", "ta gamma"},
        {"alpha beta gamma", true, 8, "alpha ", "beta gamma"},
        {"Київ,Львів", true, 7, "Київ,", "Львів"},
        {"abcdefghijkl", true, 8, "abcdefgh", "ijkl"},  // no separator: the hard cut stays
        {"short", true, 8, "short", ""},
    };
    for (const Case& c : cases) {
        // Rest is read inside the body, while the job that holds it is still running.
        std::string rest;
        const PageModel m = RenderWith(PrintSettings{}, [&](PrintJob& job) {
            job.Switches().wordWrap = c.wordWrap;
            job.TextAt(20, 30, CellAlign::Left, c.text, BoxFor(c.chars));
            rest = job.Rest();
        });
        const auto texts = Ops(m, DrawKind::Text);
        ASSERT_EQ(texts.size(), 1u) << c.text;
        EXPECT_EQ(texts[0]->text, c.head) << c.text << " " << c.chars;
        EXPECT_EQ(rest, c.rest) << c.text << " " << c.chars;
        EXPECT_TRUE(texts[0]->clip);
    }
}

TEST(GraphicCalls, TextBoxWrapsLinesInsideTheBox) {
    // The box height is just under two lines, so exactly two lines fit. Wrapping gives "one two "
    // and "three ", the rest goes to Rest, and the box draws one frame.
    const PageModel m = RenderWith(PrintSettings{}, [](PrintJob& job) {
        job.Switches().wordWrap = true;
        // Room for two lines of 8 characters.
        job.TextBoxAt(10, 10, CellAlign::Left, "one two three four five", job.LineHeight() * 2 - 0.1, BoxFor(8));
        EXPECT_EQ(job.Rest(), "four five");
    });
    const auto texts = Ops(m, DrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "one two ");
    EXPECT_EQ(texts[1]->text, "three ");
    EXPECT_EQ(Ops(m, DrawKind::Frame).size(), 1u);
}

TEST(GraphicCalls, SplitToWidthInPrinterPixels) {
    FixedPitchMetrics metrics;
    PrintJob job(PrintSettings{}, metrics);
    job.BeginJob("t");
    // SplitToWidth takes the width in printer pixels with the tail before the head. 321 pixels at
    // 600 dpi is 13.59 mm, which fits 8 characters of 1.6933 mm with no margins.
    std::string head, tail;
    job.SplitToWidth(321, "alpha beta gamma", tail, head);  // 13.59 mm: 8 characters
    EXPECT_EQ(head, "alpha ");
    EXPECT_EQ(tail, "beta gamma");
}

TEST(GraphicCalls, TenthsFontStylesAndBrushes) {
    const PageModel m = RenderWith(PrintSettings{}, [](PrintJob& job) {
        // With tenths on, positions and sizes are in tenths of a millimetre: TextAt(100, 200)
        // lands near 10 mm, 20 mm, and the 50-unit rectangle is 5 mm wide.
        job.Switches().tenths = true;
        job.SetFontStyle("I");
        // Styles add up: "BU" after "I" gives bold, italic and underline, and "" clears them all.
        job.SetFontStyle("BU");
        job.TextAt(100, 200, CellAlign::Right, "x", 300);
        job.SetFontStyle("");
        job.SetFontName("Times New Roman");
        job.SetFontSize(12);
        job.TextAt(100, 300, CellAlign::Left, "y", 300);
        // -1 gives the fill 0xFFFF80, and 0x0000FF as the forms store it comes out as 0xFF0000. 0
        // leaves the rectangle unfilled.
        job.SetBrushColor(-1);
        job.RectAt(10, 10, 50, 50);
        job.SetBrushColor(0x0000FF);  // red as the forms store it
        job.RectAt(10, 10, 50, 50);
        job.SetBrushColor(0);
        job.RectAt(10, 10, 50, 50);
        job.HLineAt(0, 100, 500);
    });
    const auto texts = Ops(m, DrawKind::Text);
    ASSERT_EQ(texts.size(), 2u);
    // The text is offset by half the margins across and by the full margins down.
    EXPECT_NEAR(texts[0]->x, 10 + kMargins / 2, 1e-9);
    EXPECT_NEAR(texts[0]->y, 20 + kMargins, 1e-9);
    EXPECT_EQ(texts[0]->align, CellAlign::Right);
    const PrintFont& styled = m.Font(texts[0]->font);
    EXPECT_TRUE(styled.bold && styled.italic && styled.underline);
    const PrintFont& plain = m.Font(texts[1]->font);
    EXPECT_FALSE(plain.bold || plain.italic || plain.underline);
    EXPECT_EQ(plain.name, "Times New Roman");
    EXPECT_EQ(plain.points, 12);

    const auto frames = Ops(m, DrawKind::Frame);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_TRUE(frames[0]->filled);
    EXPECT_EQ(frames[0]->fill, 0xFFFF80u);
    EXPECT_EQ(frames[1]->fill, 0xFF0000u);
    EXPECT_FALSE(frames[2]->filled);
    EXPECT_DOUBLE_EQ(frames[2]->w, 5.0);
    const auto lines = Ops(m, DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->w, 50.0);
    EXPECT_DOUBLE_EQ(lines[0]->h, 0.0);
}

TEST(GraphicCalls, BarcodeBarsAndDigits) {
    const PageModel m = RenderWith(PrintSettings{}, [](PrintJob& job) {
        job.BarcodeAt(10, 20, "400638133393", 1);
        // The 12-digit call gets its check digit added to become 4006381333931 and draws two Bars
        // ops, one taller than the other. OR-ing their patterns gives the full module string.
        job.BarcodeAt(10, 60, "40063813339", 1);  // 11 digits: nothing
    });
    const auto bars = Ops(m, DrawKind::Bars);
    ASSERT_EQ(bars.size(), 2u);
    std::string joined = bars[0]->text;
    // Only positions marked '1' in the second pattern are copied onto the first.
    for (std::size_t i = 0; i < joined.size(); ++i)
        if (bars[1]->text[i] == '1') joined[i] = '1';
    EXPECT_EQ(joined, Ean13Modules("4006381333931"));
    EXPECT_NEAR(bars[0]->x, 13.6, 1e-9);
    EXPECT_NEAR(bars[0]->y, 20.3, 1e-9);
    EXPECT_NEAR(bars[0]->w, 8 / (600 / 25.4), 1e-9);  // 0.33 mm at 600 dpi, truncated, + 1 pixel
    EXPECT_NEAR(bars[0]->h, 22.85, 1e-9);
    EXPECT_NEAR(bars[1]->h, 24.5, 1e-9);
    std::string digits;
    for (const DrawOp* t : Ops(m, DrawKind::Text)) digits += t->text;
    // The digits printed under the bars include the computed check digit.
    EXPECT_EQ(digits, "4006381333931");
}

TEST(GraphicCalls, PageBreakKeepsThePosition) {
    const PageModel m = RenderWith(PrintSettings{}, [](PrintJob& job) {
        job.AddCell("a", 40, false, CellAlign::Left);
        job.NewLine();
        // PageBreak starts page 2, and the next cell lands lower than page 1's first line, so the
        // vertical position carries over instead of restarting at the top.
        job.PageBreak();
        EXPECT_EQ(job.PageNumber(), 2);
        job.AddCell("b", 40, false, CellAlign::Left);
        // The picture op carries the file name in its text field.
        job.PictureAt(10, 10, "logo.bmp", 30);
    });
    ASSERT_EQ(m.PageCount(), 2);
    const auto a = Ops(m, DrawKind::Text, 1), b = Ops(m, DrawKind::Text, 2);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GT(b[0]->y, a[0]->y);
    const auto pictures = Ops(m, DrawKind::Picture, 2);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->text, "logo.bmp");
}

} // namespace
} // namespace srw
