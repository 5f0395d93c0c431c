#pragma once
// Templates as plain text.
//
// Templates place their cells with the graphic calls of the print job, at
// positions on the sheet, which the job's text layout ignores. This sink
// puts them on a page of characters instead: 10 characters to the inch and
// 6 lines to the inch (2.54 mm a character, 4.23 mm a line), positions and
// widths rounded to the nearest character. Later text overwrites earlier
// text where two cells meet. Lines are the only shapes drawn ("-" for a
// horizontal line, the top and bottom of a rectangle); bar codes print
// their digits, pictures nothing.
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
    int Column(double x) const;
    int Line(double y) const;
    int Chars(double width) const;
    void Put(int line, int column, const std::u32string& text);

    PageModel model_;
    std::vector<std::vector<std::u32string>> pages_;
    int freeLine_ = 0;
    std::string rest_;
};

} // namespace srw
