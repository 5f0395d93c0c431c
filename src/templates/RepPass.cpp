/*
 * Prints the records of a TRep, reading and writing the owner's fields directly. Run clears the
 * variables named by @CLEAR records, then walks all records once per copy, shifting copies after
 * the first down by kCopyShift. It finishes by writing the last page number and footers and
 * closing the job. Walk hands each record to Cell or Directive. LOOP and END repeat the records
 * between them: StartLoop remembers the LOOP record, FindNext asks the owner for the next matching
 * record, and END moves the walk back. Advance counts lines and calls BreakPage, which prints
 * footers and titles.
 */
#include "templates/RepPass.h"

#include <cmath>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "templates/TRep.h"

namespace srw {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The argument of a directive: the text after the keyword and one blank.
std::string Argument(std::string_view expr, std::string_view keyword) {
    // "FONTSIZE 12" gives "12". A directive no longer than its keyword plus one character gives an
    // empty argument.
    if (expr.size() <= keyword.size() + 1) return {};
    return TrimBoth(expr.substr(keyword.size() + 1));
}

double PlainNumber(std::string_view text) {
    // Text that does not parse counts as 0.
    return ParseNumber(text, NumberFormat{'.', '\0', 2, 3, false}).value_or(0.0);
}

int PlainInt(std::string_view text) {
    const double v = PlainNumber(text);
    // Truncates toward zero. Magnitudes of 10^9 and above give 0 rather than an out-of-range
    // conversion.
    return std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
}

} // namespace

RepPass::RepPass(TRep& rep, PrintSink& sink) : rep_(rep), sink_(sink) {}

bool RepPass::Run() {
    // EndJob is called even when the job could not begin, and the pass reports failure.
    if (!sink_.BeginJob("печать документа")) {
        sink_.EndJob();
        return false;
    }
    // The clears run once, before the first copy, and not again between copies. The name is the
    // text between "@CLEAR(" and the first ')', or the rest of the expression when there is no
    // ')'.
    for (const calcrec& r : rep_.records_)
        if (StartsWith(r.expr, "@CLEAR(")) {
            const size_t close = r.expr.find(')');
            rep_.ClearVar(std::string_view(r.expr).substr(7, close == std::string::npos ? std::string::npos : close - 7));
        }
    for (copy_ = 1; copy_ <= rep_.copies_; ++copy_) {
        rep_.vShift_ = copy_ == 1 ? 0 : kCopyShift;
        Walk();
    }
    WritePageNumber();
    rep_.vShift_ = 0;
    // After the last copy, the final page gets its number, and its footers print with the vertical
    // shift back at 0.
    PrintList(rep_.feet_);
    sink_.Switches().tenths = false;
    return sink_.EndJob();
}

void RepPass::Walk() {
    auto& recs = rep_.records_;
    for (size_t i = 0; i < recs.size(); ++i) {
        rep_.currentRecord_ = static_cast<int>(i);
        // Uses the same test as calcrec::IsDirective. Directive takes i by reference: END sets it
        // to the LOOP record, and the ++i of this loop resumes at the record after it.
        if (recs[i].width != 0 || recs[i].name != "$")
            Cell(i);
        else
            Directive(i);
    }
    rep_.currentRecord_ = -1;
}

void RepPass::Cell(size_t i) {
    calcrec& r = rep_.records_[i];
    const bool question = StartsWith(r.expr, "?");
    // "@UPDATE(X)" has 10 characters, so substr(8, 1) takes "X" and the last character is dropped
    // as the bracket. Other cells are evaluated again only inside a loop or after $PRINTCALC;
    // under $ASKALL, a question ("?...") keeps its earlier answer.
    if (StartsWith(r.expr, "@UPDATE(") && r.expr.size() > 8) {
        r.value = rep_.EvalText(std::string_view(r.expr).substr(8, r.expr.size() - 9));
    } else if (r.name == "%" || ((inLoop_ || rep_.recompute_) && !(rep_.askAll_ && question))) {
        // Settings lines run again so that the pass sees the decimals and
        // rounding that Prepare saw at this point of the template.
        r.value = rep_.EvalText(r.expr);
    }
    // A value that evaluates to "$WRLN n" moves down just as the WRLN directive does.
    if (StartsWith(r.value, "$WRLN ")) Advance(PlainInt(std::string_view(r.value).substr(6)));
    // Only cells with a width print. Between BLANKON and BLANKOFF they print only when printBlank_
    // is set, and nothing prints while a loop has found no record.
    if (r.width != 0 && printing_ && (rep_.printBlank_ || !rep_.blankSection_)) PrintCell(r);
}

void RepPass::Directive(size_t& i) {
    const std::string& d = rep_.records_[i].expr;
    // Order matters here: "LOOPX" is tested before "LOOP", which it also starts with, and the
    // exact "PAUSE" before "PAUSE name". Unknown directives are ignored.
    if (StartsWith(d, "FONTSIZE")) sink_.SetFontSize(PlainNumber(Argument(d, "FONTSIZE")));
    else if (StartsWith(d, "FONTSTYLE")) sink_.SetFontStyle(Argument(d, "FONTSTYLE"));
    else if (StartsWith(d, "FONTNAME")) sink_.SetFontName(Argument(d, "FONTNAME"));
    else if (StartsWith(d, "BACKGRND")) sink_.SetBrushColor(PlainInt(Argument(d, "BACKGRND")));
    else if (d == "NO1000SEPARATOR") rep_.fmt_.thousands = false;
    else if (d == "NEWPAGE") BreakPage(false);
    else if (d == "SPACEON") sink_.Switches().wordWrap = true;
    else if (d == "SPACEOFF") sink_.Switches().wordWrap = false;
    else if (d == "BLANKON") rep_.blankSection_ = true;
    else if (d == "BLANKOFF") rep_.blankSection_ = false;
    else if (d == "TITLE OFF") titlesOn_ = false;
    else if (d == "NOPRINTZERO") rep_.printZeros_ = false;
    else if (d == "PRINTZERO") rep_.printZeros_ = true;
    else if (d == "PAGENUM") numbering_ = true;
    else if (StartsWith(d, "LOOPX")) StartLoop(i, "INITX", Argument(d, "LOOPX"));
    else if (StartsWith(d, "LOOP")) StartLoop(i, "INIT", Argument(d, "LOOP"));
    else if (d == "END") {
        // An END with no LOOP before it does nothing.
        if (loopStart_ < 0) return;
        if (FindNext()) {
            // Jumping to the LOOP record lets Walk's ++i restart the loop body with the next owner
            // record.
            i = static_cast<size_t>(loopStart_);
            ++rep_.loopCounter_;
        } else {
            inLoop_ = false;
            // A row that COLSHIFT left part-filled is closed with one more advance and a reset of
            // the horizontal shift.
            if (rowUnfinished_) {
                Advance(columnStep_);
                rep_.hShift_ = 0;
                rowUnfinished_ = false;
            }
        }
        // Printing is turned back on after the loop, whether or not it found anything.
        printing_ = true;
    } else if (StartsWith(d, "SHIFT")) rep_.vShift_ = PlainInt(Argument(d, "SHIFT"));
    else if (StartsWith(d, "LSHIFT")) {
        // LSHIFT's argument is an expression, while SHIFT takes a plain number.
        const double v = rep_.EvalNumber(Argument(d, "LSHIFT"));
        rep_.hShift_ = std::fabs(v) < 1e9 ? static_cast<int>(v) : 0;
    } else if (StartsWith(d, "COLSHIFT")) {
        // COLSHIFT a,b,c puts c loop records on a row, a apart, with each new row b lines down.
        // With a=40, b=1, c=3, counter 1 gives shift 40, 2 gives 80, and 3 gives k=0, shift 0 and
        // an advance of 1. A c of 0 or less means 2.
        if (!inLoop_) return;
        const std::string arg = Argument(d, "COLSHIFT");
        const int a = PlainInt(Field(arg, ',', 0));
        const int b = PlainInt(Field(arg, ',', 1));
        int c = PlainInt(Field(arg, ',', 2));
        if (c <= 0) c = 2;
        const int k = rep_.loopCounter_ % c;
        rep_.hShift_ = k * a;
        columnStep_ = b;
        if (k == 0) Advance(b);
        rowUnfinished_ = k > 0;
    } else if (StartsWith(d, "PAGE ")) pageLength_ = PlainInt(Argument(d, "PAGE"));
    else if (StartsWith(d, "BARLNWIDTH")) sink_.Switches().penWidth = PlainInt(Argument(d, "BARLNWIDTH"));
    else if (StartsWith(d, "SETPAGENUM")) {
        const std::string t = rep_.EvalText(Argument(d, "SETPAGENUM"));
        page_ = PlainInt(t);
    } else if (d == "PAUSE") {
        // The first record has no previous one to show. The number in the message is the
        // zero-based index.
        if (i == 0) return;
        const calcrec& prev = rep_.records_[i - 1];
        rep_.Say("строка " + std::to_string(i - 1) + ":\n\"" + prev.expr + "\" = \n\"" + prev.value + "\"");
    } else if (StartsWith(d, "PAUSE ")) {
        const std::string name = Argument(d, "PAUSE");
        rep_.Say("переменная " + name + "=\"" + rep_.GetVar(name).value_or("") + "\"");
    } else if (StartsWith(d, "WRLN")) Advance(PlainInt(Argument(d, "WRLN")));
}

bool RepPass::StartLoop(size_t i, std::string_view init, std::string_view condition) {
    // loopStart_ is the index of the LOOP record itself.
    loopStart_ = static_cast<long>(i);
    condition_ = std::string(condition);
    // "INIT" or "INITX" tells the owner to start again over its records. When nothing is found,
    // printing_ stays off until END, so the loop body prints nothing.
    rep_.OnValue("LOOP", init);
    const bool found = FindNext();
    printing_ = found;
    inLoop_ = found;
    rep_.loopCounter_ = 1;
    return found;
}

// The owner's next record that satisfies the condition; an owner without
// OnValue has none.
bool RepPass::FindNext() {
    auto next = [&] {
        auto v = rep_.OnValue("LOOP", "NEXT");
        return v && *v < 0;
    };
    // The owner signals a record with a negative value; an empty result or one of 0 or more ends
    // the search.
    if (!next()) return false;
    if (TrimBoth(condition_).empty()) return true;
    // When the records run out, the result is the condition evaluated once more.
    while (!rep_.EvalCondition(condition_))
        if (!next()) return rep_.EvalCondition(condition_);
    return true;
}

// One advance counts one line on the page whatever n is; the page breaks
// when the shift passes the page length (at once while it is 0).
void RepPass::Advance(int n) {
    ++lines_;
    rep_.vShift_ += n;
    if (rep_.vShift_ > pageLength_) BreakPage(true);
}

void RepPass::BreakPage(bool titles) {
    // The number is written at the current shift, and the footers print after the shift is reset
    // to 0.
    WritePageNumber();
    rep_.vShift_ = 0;
    PrintList(rep_.feet_);
    ++page_;
    lines_ = 0;
    sink_.PageBreak();
    // NEWPAGE passes false, so a page it starts has no titles. TITLE OFF suppresses titles at
    // every break.
    if (titles && titlesOn_) PrintList(rep_.titles_);
}

void RepPass::WritePageNumber() {
    // The first page gets no number. Tenths are switched off, and page 3, for example, prints
    // "-3-" centred in a 200-wide box at 10, 5.
    if (!numbering_ || page_ <= 1) return;
    sink_.Switches().tenths = false;
    Text(10, 5, CellAlign::Centre, "-" + std::to_string(page_) + "-", 200);
}

void RepPass::Text(double x, double y, CellAlign align, std::string_view text, double width) {
    sink_.TextAt(x, y, align, text, width);
    // Each text updates lastRest_ with what the sink reports after it.
    rep_.lastRest_ = sink_.Rest();
}

} // namespace srw
