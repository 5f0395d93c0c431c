#pragma once
// Where a report writes its pages.
//
// A report routine never draws. It writes the whole report, first line to
// last, through the calls below, and the sink decides where the page breaks
// fall. The print job of the reports subsystem is the real sink: it lays the
// calls out once into a recorded page model that the preview, the printer,
// the PDF writer and the text output replay. Tests use small recording sinks.
//
// Order of calls: BeginJob, any number of cells, lines and pages, EndJob.
// EndJob must run even when the report fails half-way.
//
// Widths of AddCell are "width units": callers pass the screen width of the
// grid column in pixels. Text output takes 0.15 character per unit, graphic
// output 0.25 mm per unit at 100 % scale. A width of 0 is free text of its
// natural width without a frame; -1 means the cell is ignored.
//
// The graphic calls place text and shapes at absolute positions on the sheet
// (millimetres from its top-left corner, tenths of a millimetre when
// `tenths` is on). Text outputs ignore them, so the defaults do nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace srw {

enum class CellAlign : std::uint8_t { Left = 0, Right = 1, Centre = 2 };

// Switches a report may change before or while it writes.
struct PrintSwitches {
    bool framed = false;            // frame around every cell ("|" after it in text)
    bool wrapOverflow = false;      // keep cells that do not fit for a continuation part
    bool overflowOnNewPage = true;  // continuation parts start on a new page
    bool repeatHeader = true;       // repeat each line's first cell in continuation lines
    bool wordWrap = false;          // TextAt breaks only at word separators
    bool tenths = false;            // graphic positions in tenths of a millimetre
    int penWidth = 0;               // bar-code module width in pixels (0: computed)
};

class PrintSink {
public:
    virtual ~PrintSink() = default;

    // Start a job; the title names it in the printer queue and the PDF.
    // False when nothing can be produced (the caller then stops writing but
    // still calls EndJob).
    virtual bool BeginJob(std::string_view title) = 0;
    // One cell at the current position of the line.
    virtual void AddCell(std::string_view text, int width, bool number, CellAlign align) = 0;
    virtual void NewLine() = 0;
    virtual void NewPage() = 0;
    // Print pending continuation cells now (before a footer).
    virtual void FlushOverflow() {}
    // Every line of a text file as a free-text line, frames off. A missing
    // file prints nothing.
    virtual void PrintTextFile(const std::string& /*path*/) {}
    // Finish the job; false when it was cancelled or could not be written.
    virtual bool EndJob() = 0;

    // The width in width units that a cell needs to show `text` whole in
    // this layout, for reports that size their columns by what they print
    // (a number cell's width includes the minimum width of number cells,
    // so that the other cells of its column, given the same width, line
    // up with it). The default counts characters at 0.15 a unit, as text
    // output does.
    virtual int CellWidthFor(std::string_view text, bool /*number*/) const {
        int chars = 0;
        for (char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return (chars * 20 + 2) / 3;
    }

    // Number of the page being produced, from 1.
    virtual int PageNumber() const { return 1; }
    // True for graphic output (preview, printer, PDF), false for text.
    virtual bool IsGraphic() const { return false; }

    // Graphic calls; text output ignores them.
    virtual void TextAt(double /*x*/, double /*y*/, CellAlign /*align*/, std::string_view /*text*/, double /*width*/) {}
    virtual void TextBoxAt(double /*x*/, double /*y*/, CellAlign /*align*/, std::string_view /*text*/,
                           double /*height*/, double /*width*/) {}
    virtual void RectAt(double /*x*/, double /*y*/, double /*height*/, double /*width*/) {}
    virtual void HLineAt(double /*x*/, double /*y*/, double /*length*/) {}
    virtual void VLineAt(double /*x*/, double /*y*/, double /*length*/) {}
    virtual void PictureAt(double /*x*/, double /*y*/, const std::string& /*path*/, double /*width*/) {}
    virtual void BarcodeAt(double /*x*/, double /*y*/, std::string_view /*digits*/, double /*scale*/) {}
    virtual void SetFontSize(double /*points*/) {}
    virtual void SetFontName(std::string_view /*name*/) {}
    // "B", "I", "U" anywhere add bold, italic, underline; "" resets to plain.
    virtual void SetFontStyle(std::string_view /*letters*/) {}
    virtual void SetBrushColor(int /*code*/) {}
    // Next page without moving the position.
    virtual void PageBreak() {}
    // Cut `text` into a head that fits `widthPx` pixels of the current font
    // and the tail, moving the cut back to a word separator.
    virtual void SplitToWidth(int /*widthPx*/, std::string_view text, std::string& tail, std::string& head) {
        head.assign(text);
        tail.clear();
    }
    // The part of the last TextAt that did not fit.
    virtual std::string Rest() const { return {}; }

    PrintSwitches& Switches() { return switches_; }
    const PrintSwitches& Switches() const { return switches_; }
    // Called after every automatic page break (titles of the next page).
    std::function<void()> onPageBreak;

protected:
    PrintSwitches switches_;
};

} // namespace srw
