#pragma once
// The preview pass of a template: one walk over the records (for each copy)
// that places cells on the sheet through a PrintSink, breaks pages, repeats
// loop bodies while the owner has records, and prints titles and feet.
//
// The pass owns the state of one output (page number, lines on the page,
// page length, numbering, titles on, printing enabled, loop start and
// condition, multi-column step); TRep owns what cells and directives share
// with Prepare (shifts, zero suppression, blank section, formats), and
// resets it before the pass starts.

#include <string>
#include <string_view>
#include <vector>

#include "storage/common/PrintSink.h"
#include "templates/RepLoad.h"

namespace srw {

class TRep;

class RepPass {
public:
    // A further copy is drawn this much lower than the first.
    static constexpr int kCopyShift = 140;

    RepPass(TRep& rep, PrintSink& sink);
    // BeginJob, every copy, the last page number and feet, EndJob (always).
    bool Run();

private:
    void Walk();
    void Cell(size_t i);
    void Directive(size_t& i);
    bool StartLoop(size_t i, std::string_view keyword, std::string_view condition);
    bool FindNext();
    void Advance(int n);
    void BreakPage(bool titles);
    void WritePageNumber();
    void PrintCell(const calcrec& r);
    void PrintLayout(const calcrec& r, double x, double y, bool full);
    void PrintList(const std::vector<calcrec>& list);
    bool ListDirective(const calcrec& r);
    void Text(double x, double y, CellAlign align, std::string_view text, double width);

    TRep& rep_;
    PrintSink& sink_;
    int page_ = 1;
    int lines_ = 0;
    int pageLength_ = 0;
    int copy_ = 1;
    bool numbering_ = false;
    bool titlesOn_ = true;
    bool printing_ = true;
    bool inLoop_ = false;
    long loopStart_ = -1;
    std::string condition_;
    int columnStep_ = 0;
    bool rowUnfinished_ = false;
};

} // namespace srw
