// Rows wider than the sheet: graphic output turns the sheet or scales the
// report as the settings say, so that one page holds whole rows; cells are
// sized by what they print.

#include <gtest/gtest.h>

#include <algorithm>

#include "reports/print/PrintTestKit.h"

namespace srw {
namespace {

using test::RenderWith;
using test::TextSettings;

std::vector<std::string> Texts(const Page& page) {
    std::vector<std::string> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawKind::Text) out.push_back(op.text);
    return out;
}

// A title and 60 rows of four 60 mm cells (240 mm from the 10 mm margin).
void WideRows(PrintJob& job) {
    job.AddCell("A title longer than any row of the table, which never turns the sheet by itself", 0, false,
                CellAlign::Left);
    job.NewLine();
    job.Switches().wrapOverflow = true;
    job.Switches().framed = true;
    for (int r = 0; r < 60; ++r) {
        for (const char* c : {"a", "b", "c", "d"}) job.AddCell(c + std::to_string(r), 240, false, CellAlign::Left);
        job.NewLine();
    }
}

TEST(WideRows, TheSettingDecidesBetweenContinuationLandscapeAndScale) {
    struct Case {
        const char* name;
        WideReport wide;
        int scale;
        bool landscape;   // of the sheet laid out
        bool scaled;      // font below 8 points
        int pages;
    };
    const Case cases[] = {
        {"continuation parts", WideReport::Continue, 100, false, false, 4},
        {"landscape", WideReport::Landscape, 100, true, false, 2},
        {"landscape, then scaled when still too wide", WideReport::Landscape, 150, true, true, 0},
        {"scaled to the portrait sheet", WideReport::FitWidth, 100, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintSettings s;
        s.wide = c.wide;
        s.scalePercent = c.scale;
        const PageModel m = RenderWith(s, WideRows);
        EXPECT_EQ(m.landscape, c.landscape);
        const double points = m.fonts.empty() ? 0 : m.fonts.front().points;
        EXPECT_EQ(points < 8 * c.scale / 100.0 - 1e-9, c.scaled) << points;
        if (c.pages) {
            EXPECT_EQ(m.PageCount(), c.pages);
        }
        if (c.wide == WideReport::Continue) continue;
        // Whole rows: every row's four cells on one page, inside the sheet.
        for (int p = 1; p <= m.PageCount(); ++p) {
            const std::vector<std::string> texts = Texts(m.PageAt(p));
            for (std::size_t i = p == 1 ? 1 : 0; i < texts.size(); i += 4) {
                ASSERT_LT(i + 3, texts.size());
                EXPECT_EQ(texts[i].substr(1), texts[i + 3].substr(1));
            }
            for (const DrawOp& op : m.PageAt(p).ops) {
                if (op.kind == DrawKind::Frame) {
                    EXPECT_LE(op.x + op.w, m.sheetWidthMm - 5 + 1e-6);
                }
            }
        }
    }
}

TEST(WideRows, TextOutputKeepsItsLineAndContinuationParts) {
    PrintSettings s = TextSettings();
    s.wide = WideReport::FitWidth;
    const PageModel m = RenderWith(s, WideRows);
    EXPECT_FALSE(m.landscape);
    EXPECT_EQ(m.PageAt(1).text.find("c0"), std::string::npos);  // beyond 80 characters
    EXPECT_NE(m.AllText().find("c0"), std::string::npos);
}

// A cell given the width CellWidthFor asks shows its text whole: no "#",
// and in text output number columns keep their minimum so that a header
// of the same width lines up with them.
TEST(WideRows, CellWidthForFitsTheText) {
    for (const bool graphic : {false, true}) {
        SCOPED_TRACE(graphic);
        PrintSettings s = graphic ? PrintSettings{} : TextSettings();
        const PageModel m = RenderWith(s, [](PrintJob& job) {
            for (const char* amount : {"123 456 789.01", "-1.00", "вх.зал.кредит"}) {
                job.AddCell(amount, job.CellWidthFor(amount, true), true, CellAlign::Right);
                job.NewLine();
            }
        });
        const std::string all = graphic ? [&] {
            std::string t;
            for (const std::string& x : Texts(m.PageAt(1))) t += x + "\n";
            return t;
        }()
                                        : m.PageAt(1).text;
        EXPECT_EQ(all.find('#'), std::string::npos) << all;
        EXPECT_NE(all.find("123 456 789.01"), std::string::npos) << all;
    }
    FixedPitchMetrics metrics;
    PrintJob job(TextSettings(), metrics);
    job.BeginJob("t");
    EXPECT_EQ(job.CellWidthFor("1.00", true), job.CellWidthFor(std::string(12, '9'), false));
    EXPECT_EQ(job.CellWidth("", job.CellWidthFor("вх.зал.кредит", false), false), 13);
}

} // namespace
} // namespace srw
