// Templates as text: every cell on the line of its height, in the order of
// the heights, byte for byte as srwcli writes them.

#include <gtest/gtest.h>

#include "reports/print/PrintSettings.h"
#include "reports/print/TextOutput.h"
#include "templates/RepTextSink.h"
#include "test_rep_sink.h"

namespace srw {
namespace {

using testing::CellLine;
using testing::TestContext;

// The pages of a template run as text.
PageModel TextOf(const std::string& templateText) {
    TRep rep(TestContext());
    EXPECT_TRUE(rep.LoadTemplateText(templateText));
    rep.Prepare();
    RepTextSink sink;
    rep.Print(sink);
    return sink.Model();
}

// Cells at 1, 2 and 3 mm, which the graphic page draws one under the
// other, are three lines of text; the first is the page's first line.
TEST(TemplateAsText, CellsOnRowsOneToThreeKeepTheirLines) {
    const PageModel m = TextOf(CellLine(5, 1, 40, "перший") + CellLine(5, 2, 40, "другий") + CellLine(5, 3, 40, "третій"));
    ASSERT_EQ(m.PageCount(), 1);
    const std::string page = "  перший\r\n  другий\r\n  третій\r\n";
    EXPECT_EQ(m.PageAt(1).text, page);
    PrintSettings s;
    s.codePage = TextCodePage::Utf8;
    EXPECT_EQ(TextPagesBytes(m, s, 1, 1), page + "\r\n\r\n\r\n");
}

TEST(TemplateAsText, LinesFollowTheHeights) {
    struct Case {
        const char* name;
        std::string text;
        std::string page;
    };
    const Case cases[] = {
        {"a single cell on row 1 is the first line", CellLine(0, 1, 20, "a"), "a\r\n"},
        {"row 1, then rows further down", CellLine(0, 1, 20, "a") + CellLine(0, 10, 20, "b") + CellLine(0, 16, 20, "c"),
         "a\r\n\r\nb\r\n\r\nc\r\n"},
        {"a spaced form keeps six lines to the inch",
         CellLine(0, 10, 20, "a") + CellLine(0, 16, 20, "b") + CellLine(0, 21, 20, "c") + CellLine(0, 26, 20, "d"),
         "\r\n\r\na\r\n\r\nb\r\nc\r\nd\r\n"},
        {"written bottom first, printed top first", CellLine(0, 3, 20, "low") + CellLine(0, 1, 20, "high"),
         "high\r\nlow\r\n"},
        {"one height is one line, side by side", CellLine(0, 2, 4, "ab") + CellLine(4, 2, 8, "cd", "", ">"),
         "ab cd\r\n"},
        {"later text overwrites earlier text on a line", CellLine(0, 2, 20, "xxxxxx") + CellLine(2, 2, 5, "yy"),
         "xyyxxx\r\n"},
        {"fine cells count in tenths", "! 0\t10\t50\tf\n" + CellLine(0, 2, 20, "w"), "f\r\nw\r\n"},
    };
    for (const Case& c : cases) {
        const PageModel m = TextOf(c.text);
        ASSERT_EQ(m.PageCount(), 1) << c.name;
        EXPECT_EQ(m.PageAt(1).text, c.page) << c.name;
    }
}

TEST(TemplateAsText, EachPageStartsAtItsFirstLine) {
    RepTextSink sink;
    sink.BeginJob("t");
    sink.TextAt(0, 30, CellAlign::Left, "one", 20);
    sink.PageBreak();
    sink.TextAt(0, 1, CellAlign::Left, "two", 20);
    sink.HLineAt(0, 2, 7.62);
    sink.EndJob();
    ASSERT_EQ(sink.Model().PageCount(), 2);
    EXPECT_EQ(sink.Model().PageAt(1).text, "\r\n\r\n\r\n\r\n\r\n\r\n\r\none\r\n");
    EXPECT_EQ(sink.Model().PageAt(2).text, "two\r\n---\r\n");
}

} // namespace
} // namespace srw
