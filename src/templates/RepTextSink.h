#pragma once
// Templates as plain text.
//
// Templates place their cells with the graphic calls of the print job, at
// positions on the sheet (millimetres, tenths for fine cells), which the
// job's text layout ignores. This sink puts them on a page of characters
// instead: 10 characters to the inch (2.54 mm a character), positions and
// widths rounded to the nearest character.
//
// Lines. Every distinct height on the page at which something is placed is
// a line of its own, in the order of the heights, as the graphic page shows
// them one under the other: the line of a height is 6 lines to the inch
// (4.23 mm a line) rounded, but never the line of the height above it or
// one before it. So a form drawn at 10, 16, 21 mm keeps its spacing, and
// cells at 1, 2 and 3 mm, which the graphic page draws apart, come out on
// three lines instead of overwriting each other. The topmost height of a
// page goes on the page's first line when it lies within the first line's
// height. The lines of a page are known when the page ends, so the page
// is laid out then; within one line later text overwrites earlier text
// where two cells meet.
//
// Lines are the only shapes drawn ("-" for a horizontal line, the top and
// bottom of a rectangle); bar codes print their digits, pictures nothing.
// Cells of the flowing protocol (AddCell / NewLine) go on lines counted
// from the top of the page.
//
// The result is a text page model (CR LF line ends, trailing blanks cut)
// that the print job's text writer sends to a file or a printer.

#include <string>
#include <vector>

#include "reports/print/PageModel.h"
#include "storage/common/PrintSink.h"

namespace srw {

class RepTextSink final : public PrintSink {
public:
    static constexpr double kMmPerChar = 2.54;
    static constexpr double kMmPerLine = 25.4 / 6.0;

    bool BeginJob(std::string_view title) override;
    void AddCell(std::string_view text, int width, bool number, CellAlign align) override;
    void NewLine() override;
    void NewPage() override { PageBreak(); }
    bool EndJob() override;
    int PageNumber() const override { return static_cast<int>(pages_.size()); }

    void TextAt(double x, double y, CellAlign align, std::string_view text, double width) override;
    void TextBoxAt(double x, double y, CellAlign align, std::string_view text, double height, double width) override;
    void RectAt(double x, double y, double height, double width) override;
    void HLineAt(double x, double y, double length) override;
    void BarcodeAt(double x, double y, std::string_view digits, double scale) override;
    void PageBreak() override;
    std::string Rest() const override { return rest_; }

    const PageModel& Model() const { return model_; }

private:
    // Something placed on a page: at a height (hundredths of a millimetre),
    // or, for flowing cells, on a line counted from the top.
    struct Item {
        long height = 0;
        int line = -1;  // >= 0: a flowing cell's line
        int column = 0;
        std::u32string text;
    };

    double Mm(double v) const { return switches_.tenths ? v / 10.0 : v; }
    int Column(double x) const;
    int Chars(double width) const;
    void Place(double y, int column, std::u32string text);
    std::vector<Item>& CurrentPage();
    static std::string LayOut(const std::vector<Item>& items);

    PageModel model_;
    std::vector<std::vector<Item>> pages_;
    int freeLine_ = 0;
    int freeColumn_ = 0;
    std::string rest_;
};

} // namespace srw
