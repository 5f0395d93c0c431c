// How one cell of a template reaches the sheet: layout values ("@LINE",
// "@BOX(...)", bar codes, pictures), spaced-out text, zero suppression, and
// the replay of the title and foot lists.

#include <algorithm>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"
#include "templates/EvalTextArgs.h"
#include "templates/RepPass.h"
#include "templates/TRep.h"

namespace srw {

namespace {

// Turns one collected cell record into sink calls. PrintCell serves the main pass and PrintList
// replays the stored title and foot records; both send values starting with "@" through
// PrintLayout. A cell's position is its column and row plus TRep's current horizontal and vertical
// shifts. The sink's tenths switch follows the record's fine flag for that one cell and is cleared
// after it. ListDirective applies directives stored among list records to the sink's font and
// switches and to TRep's shifts and zero setting, so their effect carries on to the records after
// them.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Reads text in a fixed format with '.' as the decimal mark, the same one IsZeroText normalises
// with; text it cannot read counts as 0.
double PlainNumber(std::string_view text) {
    return ParseNumber(text, NumberFormat{'.', '\0', 2, 3, false}).value_or(0.0);
}

// Any alignment other than Right or Centre prints left-aligned.
CellAlign Align(RepAlign a) {
    return a == RepAlign::Right ? CellAlign::Right : a == RepAlign::Centre ? CellAlign::Centre : CellAlign::Left;
}

// "0", "0,00", "0.000000": a zero as a number cell writes it. "-0,00" and
// "0 грн" are not.
bool IsZeroText(std::string_view value) {
    // Text with no '0' digit cannot be a zero, so normalising is skipped for it.
    if (value.find('0') == std::string_view::npos) return false;
    // The normalised text must equal a zero with 0 to 6 decimals; a zero with seven or more
    // decimals is printed as it stands.
    const std::string n = NormalizeNumber(value, NumberFormat{'.', '\0', 2, 3, false});
    static constexpr std::string_view kZeros[] = {"0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000"};
    return std::find(std::begin(kZeros), std::end(kZeros), n) != std::end(kZeros);
}

} // namespace

// Layout values; `full` adds those only the main pass knows (bar codes,
// pictures, the continuation, the copy number). False: not a layout value.
void RepPass::PrintLayout(const calcrec& r, double x, double y, bool full) {
    const std::string& v = r.value;
    // The text between the parentheses, read by @RECT, @BOX, @EAN13 and @PICTURE.
    const std::string_view in = InsideParens(v);
    const CellAlign align = Align(r.align);
    const double w = r.width;
    // Only prefixes are tested, in this order. Lines, boxes and the page counters work in both
    // passes; the values after the !full check are ignored when titles and feet are replayed.
    if (StartsWith(v, "@LINE")) sink_.HLineAt(x, y, w);
    else if (StartsWith(v, "@VLINE")) sink_.VLineAt(x, y, w);
    else if (StartsWith(v, "@RECT(")) sink_.RectAt(x, y, PlainNumber(in), w);
    else if (StartsWith(v, "@BOX(")) {
        // @BOX(height;text): at most two top-level parts. The resize gives an empty text when
        // there is no ';', and an unreadable height counts as 0, so "@BOX(12;Total)" draws a box
        // 12 high and r.width wide holding "Total".
        auto parts = SplitTopLevel(in, ';', 2);
        parts.resize(2);
        sink_.TextBoxAt(x, y, align, parts[1], PlainNumber(parts[0]), w);
    } else if (StartsWith(v, "@PAGENUM")) Text(x, y, align, std::to_string(page_), w);
    else if (StartsWith(v, "@PAGELINES")) Text(x, y, align, std::to_string(lines_), w);
    else if (!full) return;
    else if (StartsWith(v, "@EAN13(")) {
        const size_t semi = in.find(';');
        // Without a ';' the whole argument is the code expression and the scale is 1.
        const double scale = semi == std::string_view::npos ? 1.0 : PlainNumber(in.substr(0, semi));
        const std::string code =
            rep_.EvalText(semi == std::string_view::npos ? in : in.substr(semi + 1));
        sink_.BarcodeAt(x, y, TrimBoth(code), scale);
    } else if (StartsWith(v, "@PICTURE(")) {
        if (auto path = rep_.ResolveFile(TrimBoth(rep_.EvalText(in)))) sink_.PictureAt(x, y, *path, w);
    } else if (StartsWith(v, "@CONT")) {
        // Prints the leftover text TRep keeps in lastRest_, the part of an earlier value that did
        // not fit its cell.
        const std::string rest = rep_.lastRest_;
        Text(x, y, align, rest, w);
    } else if (StartsWith(v, "@NOMEXEMP")) Text(x, y, align, std::to_string(copy_), w);
}

void RepPass::PrintCell(const calcrec& r) {
    const double x = r.col + rep_.hShift_;
    const double y = r.row + rep_.vShift_;
    sink_.Switches().tenths = r.fine;
    // A value starting with "@" is never printed as text; one that matches no layout name prints
    // nothing.
    if (StartsWith(r.value, "@")) {
        PrintLayout(r, x, y, true);
    } else if (StartsWith(r.expr, "@RARE(")) {
        const std::u32string chars = Utf8ToCodepoints(r.value);
        if (!chars.empty()) {
            // Each code point gets an equal share of the width, at least 2, and steps 4 along: a
            // width of 20 and five characters gives fields of 4 at x, x+4 … x+16.
            const double field = std::max<int>(r.width / static_cast<int>(chars.size()), 2);
            for (size_t k = 0; k < chars.size(); ++k)
                Text(x + 4.0 * k, y, CellAlign::Centre, CodepointsToUtf8(std::u32string(1, chars[k])), field);
        }
    } else if (!rep_.printZeros_ && IsZeroText(r.value)) {
        // A suppressed zero is still sent, as empty text, rather than skipped.
        Text(x, y, Align(r.align), "", r.width);
    } else {
        Text(x, y, Align(r.align), r.value, r.width);
    }
    sink_.Switches().tenths = false;
}

bool RepPass::ListDirective(const calcrec& r) {
    const std::string& d = r.expr;
    // The text after the keyword and one separator character, trimmed: "FONTSIZE 12" gives "12",
    // and a bare keyword gives an empty argument.
    auto arg = [&](std::string_view k) { return d.size() > k.size() + 1 ? TrimBoth(d.substr(k.size() + 1)) : std::string(); };
    if (StartsWith(d, "FONTSIZE")) sink_.SetFontSize(PlainNumber(arg("FONTSIZE")));
    else if (StartsWith(d, "FONTSTYLE")) sink_.SetFontStyle(arg("FONTSTYLE"));
    else if (StartsWith(d, "FONTNAME")) sink_.SetFontName(arg("FONTNAME"));
    else if (d == "SPACEON") sink_.Switches().wordWrap = true;
    else if (d == "SPACEOFF") sink_.Switches().wordWrap = false;
    else if (d == "NOPRINTZERO") rep_.printZeros_ = false;
    else if (d == "PRINTZERO") rep_.printZeros_ = true;
    else if (StartsWith(d, "SHIFT")) rep_.vShift_ = static_cast<int>(PlainNumber(arg("SHIFT")));
    else if (StartsWith(d, "LSHIFT")) rep_.hShift_ = static_cast<int>(PlainNumber(arg("LSHIFT")));
    else if (StartsWith(d, "WRLN")) rep_.vShift_ += static_cast<int>(PlainNumber(arg("WRLN")));
    // Any directive not listed here is ignored, and the result is true in every case.
    return true;
}

// Titles and feet print the values kept at collection, zeros included; a
// WRLN among them only moves down, it never counts lines or breaks a page.
void RepPass::PrintList(const std::vector<calcrec>& list) {
    for (const calcrec& r : list) {
        // Directives are stored among the list records under the name "$" with width 0.
        if (r.name == "$" && r.width == 0) {
            ListDirective(r);
            continue;
        }
        // Empty values and zero-width records have nothing to print.
        if (r.value.empty() || r.width == 0) continue;
        const double x = r.col + rep_.hShift_;
        const double y = r.row + rep_.vShift_;
        sink_.Switches().tenths = r.fine;
        if (StartsWith(r.value, "@"))
            PrintLayout(r, x, y, false);
        else
            Text(x, y, Align(r.align), r.value, r.width);
        sink_.Switches().tenths = false;
    }
}

} // namespace srw
