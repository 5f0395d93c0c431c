#pragma once
// A report laid out once into pages.
//
// The report routine runs exactly once per job; whatever shows or prints the
// job afterwards (the preview, a printer, a PDF file, the text writer) only
// replays pages of this model. Paging through a long report is therefore a
// vector lookup, and counters or questions inside a report never repeat.
//
// Graphic pages are lists of drawing operations in millimetres from the
// top-left corner of the sheet, in the order they were issued: later
// operations paint over earlier ones. Texts are plain UTF-8 and are never
// interpreted as markup. Each text operation names its font by index into
// the model's font table, so that a replay needs no state from earlier pages.
//
// Text pages hold their exact characters (UTF-8, CR LF line ends, the top
// margin lines and left margin blanks included); the page end (form feed or
// three empty lines), the compressed-print escape code and the code page are
// added by the text writer, because they belong to the device and not to the
// page that the preview shows.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/common/PrintSink.h"

namespace srw {

struct PrintFont {
    std::string name = "Arial";
    double points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintFont&) const = default;
};

enum class DrawKind : std::uint8_t {
    Text,     // `text` in the box (x, y, w, h) with `align`; `clip` cuts it to the box
    Frame,    // rectangle outline (x, y, w, h); filled first with `fill` when `filled`
    Line,     // from (x, y) to (x + w, y + h)
    Picture,  // picture file `text` scaled into (x, y, w, h)
    Bars      // bar-code modules: `text` of '1' (bar) and '0' (space), each `w` wide, `h` high
};

struct DrawOp {
    DrawKind kind = DrawKind::Text;
    double x = 0, y = 0, w = 0, h = 0;  // millimetres
    std::string text;
    CellAlign align = CellAlign::Left;
    bool clip = true;
    int font = 0;           // index into PageModel::fonts (Text)
    double pen = 0.2;       // line width, millimetres (Frame, Line)
    bool filled = false;    // Frame: paint `fill` inside first
    std::uint32_t fill = 0xFFFFFF;  // 0xRRGGBB
};

struct Page {
    std::vector<DrawOp> ops;  // graphic output
    std::string text;         // text output
};

class PageModel {
public:
    bool graphic = true;
    std::string title;
    double sheetWidthMm = 210;
    double sheetHeightMm = 297;
    bool landscape = false;
    // Text output: the fixed-pitch screen font of the preview.
    std::string screenFont = "Courier New";
    std::vector<PrintFont> fonts;
    std::vector<Page> pages;

    int PageCount() const { return static_cast<int>(pages.size()); }
    // Page `number`, from 1; an empty page when out of range.
    const Page& PageAt(int number) const;
    // Index of `font` in the font table, added when new.
    int FontIndex(const PrintFont& font);
    const PrintFont& Font(int index) const;
    // All pages of a text model joined, for the clipboard or a test.
    std::string AllText() const;
};

} // namespace srw
