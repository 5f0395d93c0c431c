#pragma once
// The print job: lays a report out into a PageModel while the report writes.
//
// A report routine writes the whole report once through the PrintSink calls;
// the job decides where cells fall, where lines overflow the sheet and where
// pages break, and records every page. The preview, the printer, the PDF
// writer and the text writer then replay the recorded pages (PageModel.h).
//
// Two layouts share the protocol:
//  - graphic (output kind 0): millimetres on the sheet; a width unit is
//    0.25 mm at 100 % scale; fonts are measured through a FontMetricsSource;
//  - text (output kinds 1 and 2): characters and lines; a width unit is 0.15
//    character; number cells are at least `numberCellWidth` characters.
//
// Continuation parts. With `wrapOverflow` on, a cell that does not fit the
// width of the sheet is kept, in order, with a marker at each line end. When
// the page ends (or at FlushOverflow or EndJob) the kept cells are printed as
// a continuation: frames on, normally on a new page, each line starting with
// that line's first cell when `repeatHeader` is on. Cells that again do not
// fit make a further continuation. A cell that does not fit even at the
// start of a continuation line is clipped there, so that every round prints
// something and the rounds end.
//
// OnPageBreak runs after every automatic page break except inside a
// continuation, where the report's page titles would land among continued
// columns.
//
// Wide reports. The job measures how far the rows of cells (widths above
// 0) would reach if the sheet were endless. When they reach beyond it in
// graphic output, Render lays the report out again as the settings ask
// (WideReport): on a landscape sheet, then, if still too wide, scaled down
// (font and cell widths) until every row fits; or scaled down at once; or,
// by choice, with continuation parts as above. Text output keeps its line
// width and its continuation parts: characters cannot be scaled.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reports/print/FontMetricsSource.h"
#include "reports/print/PageModel.h"
#include "reports/print/PrintSettings.h"
#include "storage/common/PrintSink.h"

namespace srw {

class PrintJob final : public PrintSink {
public:
    // `metrics` is used by graphic output only and must outlive the job.
    PrintJob(PrintSettings settings, const FontMetricsSource& metrics);

    // Text of the stamp line's date and time ("dd.mm.yyyy hh:mm:ss" of the
    // local clock by default); tests fix it.
    void setClock(std::function<std::string()> now) { now_ = std::move(now); }
    // Expands each line of PrintTextFile (the template interpreter's text
    // substitution, for journals that ask for it). Lines are UTF-8.
    void setLineExpander(std::function<std::string(const std::string&)> expand) { expand_ = std::move(expand); }

    const PrintSettings& Settings() const { return settings_; }
    // The pages produced so far; complete after EndJob.
    const PageModel& Model() const { return model_; }
    PageModel TakeModel() { return std::move(model_); }

    // PrintSink
    bool BeginJob(std::string_view title) override;
    void AddCell(std::string_view text, int width, bool number, CellAlign align) override;
    void NewLine() override;
    void NewPage() override;
    void FlushOverflow() override;
    void PrintTextFile(const std::string& path) override;
    bool EndJob() override;
    int PageNumber() const override { return page_; }
    bool IsGraphic() const override { return settings_.IsGraphic(); }
    int CellWidthFor(std::string_view text, bool number) const override;

    void TextAt(double x, double y, CellAlign align, std::string_view text, double width) override;
    void TextBoxAt(double x, double y, CellAlign align, std::string_view text, double height, double width) override;
    void RectAt(double x, double y, double height, double width) override;
    void HLineAt(double x, double y, double length) override;
    void VLineAt(double x, double y, double length) override;
    void PictureAt(double x, double y, const std::string& path, double width) override;
    void BarcodeAt(double x, double y, std::string_view digits, double scale) override;
    void SetFontSize(double points) override;
    void SetFontName(std::string_view name) override;
    void SetFontStyle(std::string_view letters) override;
    void SetBrushColor(int code) override;
    void PageBreak() override;
    void SplitToWidth(int widthPx, std::string_view text, std::string& tail, std::string& head) override;
    std::string Rest() const override { return rest_; }

    // Geometry, for tests and the windows (millimetres or characters/lines).
    double LineHeight() const { return lineHeight_; }
    double UsableWidth() const { return right_; }
    double LeftMargin() const { return left_; }
    double TopMargin() const { return top_; }
    // Width of a cell of `width` units in the current layout.
    double CellWidth(std::string_view text, int width, bool number) const;
    // Where the widest row of cells would end on an endless sheet, and
    // whether every row ends within the usable width.
    double WidestRow() const { return widestRow_; }
    bool RowsFit() const { return widestRow_ <= right_ + 1e-6; }

    bool Begun() const { return begun_; }
    bool Ended() const { return ended_; }

    // Brush code of SetBrushColor as 0xRRGGBB.
    static std::uint32_t BrushColour(int code);
    // Printer dots per inch assumed where a caller speaks of pixels
    // (SplitToWidth, PenWidth).
    static constexpr double kPrinterDpi = 600.0;

private:
    struct KeptCell {  // `prdef`: a kept overflow cell or a line end
        std::string text;
        int width = 0;
        bool number = false;
        CellAlign align = CellAlign::Left;
        bool lineEnd = false;  // marker between lines of overflow
        bool header = false;   // the line's first cell, repeated in front
    };

    void SetupGeometry();
    void PlaceCell(std::string_view text, int width, bool number, CellAlign align, bool continuation);
    void DrawTextCell(std::string_view text, bool number, CellAlign align, int c, bool framed, bool clipped);
    void DrawGraphicCell(std::string_view text, int width, bool number, CellAlign align, double c, bool framed,
                         bool clipped);
    void EndLine(bool pageNow);
    void EndPage(bool automatic);
    void StartNewPage();
    bool AtPageStart() const;
    bool PageFull() const;
    void PrintOverflow();
    void RestartTextPage();
    Page& CurrentPage();
    void AddText(double x, double y, double w, double h, CellAlign align, std::string_view text, bool clip);
    void AddFrame(double x, double y, double w, double h, double pen);
    void AddLine(double x, double y, double w, double h, double pen);
    // Cuts `text` so that the head fits `width` mm in the current font.
    void FitToWidth(std::string_view text, double width, bool wordWrap, std::string& head, std::string& rest) const;
    double Mm(double v) const { return switches_.tenths ? v / 10.0 : v; }
    static double PointsToMm(double pt) { return pt * 25.4 / 72.0; }

    PrintSettings settings_;
    const FontMetricsSource& metrics_;
    PageModel model_;
    std::function<std::string()> now_;
    std::function<std::string(const std::string&)> expand_;

    int page_ = 1;
    double x_ = 0, y_ = 0;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    double lineHeight_ = 0;
    double unit_ = 0;  // millimetres or characters per width unit
    PrintFont font_;
    std::uint32_t brush_ = 0xFFFFFF;
    bool lineOverflowed_ = false;
    bool lineHasKept_ = false;            // a cell of this line went to overflow
    std::optional<KeptCell> lineFirst_;   // first cell of the current line
    bool flushing_ = false;               // printing a continuation
    double lineStartX_ = 0;               // continuation: where the line's own cells start
    double overflowTop_ = -1;
    double widestRow_ = 0;
    std::vector<KeptCell> overflow_;
    std::string rest_;
    bool begun_ = false;
    bool ended_ = false;
};

// Runs `report` into a new job and returns the pages. The title of
// BeginJob names the model; `title` is used when the report gives none. A
// graphic report whose rows are wider than the sheet is run again, turned
// or scaled as `settings.wide` says (see above); the model tells the sheet
// it was laid out on.
PageModel Render(std::string_view title, const std::function<void(PrintSink&)>& report,
                 const PrintSettings& settings, const FontMetricsSource& metrics);

// The report laid out as text output (the settings' text options, whatever
// their output kind), all pages joined exactly as the preview shows them.
std::string RenderText(const std::function<void(PrintSink&)>& report, PrintSettings settings);

} // namespace srw
