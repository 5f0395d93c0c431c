#pragma once
// Where a report writes its pages.
//
// A report routine never draws: it calls these operations in order, and the
// sink records them (for the preview and the printer), writes text, or
// renders a PDF. The full protocol - fonts, frames, graphics, overflow - is
// owned by the print job of the reports subsystem; this is the minimal seam
// every core may depend on.

#include <string_view>

namespace srw {

enum class CellAlign { Left, Right, Centre };

class PrintSink {
public:
    virtual ~PrintSink() = default;

    // Start a job with a title (the document name in the printer queue).
    virtual bool BeginJob(std::string_view title) = 0;
    // Put a text cell at the current line, starting at column `column`
    // (characters) with the given width and alignment.
    virtual void AddCell(std::string_view text, int column, int width, CellAlign align) = 0;
    virtual void NewLine() = 0;
    virtual void NewPage() = 0;
    // Finish the job; false when it was cancelled or could not be written.
    virtual bool EndJob() = 0;
};

} // namespace srw
