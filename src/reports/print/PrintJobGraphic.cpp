// The graphic side of the print job: cells as boxes on the sheet and the
// absolute-position calls of forms (text boxes, frames, lines, pictures,
// bar codes, fonts). Text output ignores every call here.

#include <algorithm>
#include <cmath>

#include "reports/print/Ean13.h"
#include "reports/print/PrintJob.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw {

namespace {

// Turns the print job's drawing calls into draw operations on the current page, with every size in
// millimetres: table cells become frames and clipped text, and form calls place text, text boxes,
// frames, lines, pictures and EAN-13 bar codes at absolute positions. Each public call except
// SetBrushColor returns at once unless the settings select graphic output. Each drawing call
// starts the job on first use. The current font, line height and brush are job state set by the
// SetFont and SetBrush calls and read by every later operation. TextAt and TextBoxAt leave in
// rest_ whatever did not fit, for the caller to continue with.
constexpr double kMmPerPixel = 25.4 / PrintJob::kPrinterDpi;

// An operation of `kind` over the box at (x, y), w by h millimetres.
DrawOp BoxOp(DrawKind kind, double x, double y, double w, double h) {
    DrawOp op;
    op.kind = kind;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    return op;
}

bool IsWordSeparator(char32_t c) {
    return c == U' ' || c == U',' || c == U'-' || c == U'.' || c == U'/' || c == U';';
}

} // namespace

// Codes 0 to -6 are a fixed palette of white and six light tints. Any other code is read as
// 0x00BBGGRR and returned as 0xRRGGBB; for example, 0x0000FF (red as stored) becomes 0xFF0000.
std::uint32_t PrintJob::BrushColour(int code) {
    switch (code) {
    case 0: return 0xFFFFFF;
    case -1: return 0xFFFF80;
    case -2: return 0xFF80FF;
    case -3: return 0x80FFFF;
    case -4: return 0x8080FF;
    case -5: return 0x80FF80;
    case -6: return 0xFF8080;
    default: break;
    }
    // Any other code is a colour as the forms store it: 0x00BBGGRR.
    const auto v = static_cast<std::uint32_t>(code);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

void PrintJob::DrawGraphicCell(std::string_view text, int width, bool number, CellAlign align, double c, bool framed,
                               bool clipped) {
    // The frame is drawn with a one-pixel pen. It takes the current brush, so a non-white brush
    // fills the cell behind its text.
    if (framed) AddFrame(x_, y_, c, lineHeight_, kMmPerPixel);
    const double pad = PointsToMm(1), drop = PointsToMm(2);
    std::string shown(text);
    // When the figure is too wide, it is replaced by as many '#' as fit. For example, with 10 mm
    // available and a '#' 2.5 mm wide, the cell shows "####". The 1e-6 floor keeps the division
    // finite if the font measures '#' as zero.
    if (number && width > 0) {
        // A figure that does not fit would be clipped to a different amount.
        const double avail = c - 2 * pad;
        shown = TrimBoth(text);
        if (metrics_.TextWidth(font_, shown) > avail + 1e-9) {
            const double hash = std::max(1e-6, metrics_.TextWidth(font_, "#"));
            shown.assign(static_cast<std::size_t>(std::max(0.0, std::floor(avail / hash))), '#');
        }
    }
    // A cell of width 0 that is not clipped grows to its text and is drawn unclipped, so nothing
    // of it is cut. Every other cell is clipped to its width less the padding on both sides.
    const double boxWidth = width == 0 && !clipped ? std::max(c, metrics_.TextWidth(font_, shown)) : c - 2 * pad;
    AddText(x_ + pad, y_ + drop, std::max(0.0, boxWidth), lineHeight_ - drop, align, shown, width != 0 || clipped);
}

void PrintJob::AddText(double x, double y, double w, double h, CellAlign align, std::string_view text, bool clip) {
    // Empty text adds no operation, so blank cells cost nothing on the page.
    if (text.empty()) return;
    DrawOp op = BoxOp(DrawKind::Text, x, y, w, h);
    op.text = std::string(text);
    op.align = align;
    op.clip = clip;
    op.font = model_.FontIndex(font_);
    CurrentPage().ops.push_back(std::move(op));
}

void PrintJob::AddFrame(double x, double y, double w, double h, double pen) {
    DrawOp op = BoxOp(DrawKind::Frame, x, y, w, h);
    op.pen = pen;
    // A white brush means no fill, so frames drawn after SetBrushColor(0) are outlines only.
    op.filled = brush_ != 0xFFFFFF;
    op.fill = brush_;
    CurrentPage().ops.push_back(std::move(op));
}

void PrintJob::AddLine(double x, double y, double w, double h, double pen) {
    DrawOp op = BoxOp(DrawKind::Line, x, y, w, h);
    op.pen = pen;
    CurrentPage().ops.push_back(std::move(op));
}

// The text is split into head, the part that fits in width millimetres in the current font, and
// rest, the remainder. Splitting is by code point, so a multi-byte UTF-8 character is never cut.
void PrintJob::FitToWidth(std::string_view text, double width, bool wordWrap, std::string& head,
                          std::string& rest) const {
    const std::u32string cps = Utf8ToCodepoints(text);
    std::size_t lo = 0, hi = cps.size();
    // Widths grow with the number of characters, so the longest head that
    // fits is found by bisection rather than by cutting one at a time.
    while (lo < hi) {
        // Taking the upper middle means lo always moves when the prefix fits, so the loop ends. lo
        // is the largest count of characters whose width is within width plus a 1e-9 tolerance.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (metrics_.TextWidth(font_, CodepointsToUtf8(std::u32string_view(cps).substr(0, mid))) <= width + 1e-9)
            lo = mid;
        else
            hi = mid - 1;
    }
    std::size_t cut = lo;
    // Word wrapping moves the cut back to just after the last separator. For example, "ab cd" with
    // room for "ab c" cuts after the space: the head is "ab " and the rest is "cd". A cut that
    // lands on a space stays where it is, and the rest then starts with that space.
    if (wordWrap && cut < cps.size() && cps[cut] != U' ') {
        std::size_t j = cut;
        while (j > 0 && !IsWordSeparator(cps[j - 1])) --j;
        // Without any separator the hard cut stays: moving it to the start
        // would print nothing and hand the whole text back for ever.
        if (j > 0) cut = j;
    }
    head = CodepointsToUtf8(std::u32string_view(cps).substr(0, cut));
    rest = CodepointsToUtf8(std::u32string_view(cps).substr(cut));
}

void PrintJob::TextAt(double x, double y, CellAlign align, std::string_view text, double width) {
    // rest_ is cleared before the graphic check, so text output always sees an empty remainder.
    rest_.clear();
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    const double pad = PointsToMm(1), drop = PointsToMm(2);
    const double X = Mm(x), Y = Mm(y), W = Mm(width);
    std::string head, rest;
    // Only one line is placed. The part beyond the width, trimmed, goes to rest_ for the caller to
    // place elsewhere.
    FitToWidth(text, std::max(0.0, W - 2 * pad), switches_.wordWrap, head, rest);
    rest_ = TrimBoth(rest);
    AddText(X + pad, Y + drop, std::max(0.0, W - 2 * pad), lineHeight_ - drop, align, head, true);
}

void PrintJob::TextBoxAt(double x, double y, CellAlign align, std::string_view text, double height, double width) {
    rest_.clear();
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    const double pad = PointsToMm(1), drop = PointsToMm(2);
    const double X = Mm(x), Y = Mm(y), W = Mm(width), H = Mm(height);
    // The frame is drawn first so the text lies over it. Its pen is three pixels when the current
    // font is bold.
    AddFrame(X, Y, W, H, (font_.bold ? 3 : 1) * kMmPerPixel);
    std::string remaining = TrimBoth(text);
    // Lines are placed one line height apart while their top is still inside the box. Whatever is
    // left when the box is full ends up in rest_.
    for (double ly = Y; !remaining.empty() && ly < Y + H - 1e-9; ly += lineHeight_) {
        std::string head, rest;
        FitToWidth(remaining, std::max(0.0, W - 2 * pad), switches_.wordWrap, head, rest);
        // Without this, a box narrower than one character would leave the text as it was and print
        // nothing more.
        if (head.empty()) {  // not even one character fits: take it anyway
            std::size_t pos = 0;
            NextCodepoint(remaining, pos);
            head = remaining.substr(0, pos);
            rest = remaining.substr(pos);
        }
        AddText(X + pad, ly + drop, std::max(0.0, W - 2 * pad), lineHeight_ - drop, align, head, true);
        remaining = TrimBoth(rest);
    }
    rest_ = remaining;
}

void PrintJob::RectAt(double x, double y, double height, double width) {
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    // A bold font gives rectangles a four-pixel pen, heavier than the three pixels of bold lines
    // and text boxes.
    AddFrame(Mm(x), Mm(y), Mm(width), Mm(height), (font_.bold ? 4 : 1) * kMmPerPixel);
}

void PrintJob::HLineAt(double x, double y, double length) {
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    AddLine(Mm(x), Mm(y), Mm(length), 0, (font_.bold ? 3 : 1) * kMmPerPixel);
}

void PrintJob::VLineAt(double x, double y, double length) {
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    AddLine(Mm(x), Mm(y), 0, Mm(length), (font_.bold ? 3 : 1) * kMmPerPixel);
}

void PrintJob::PictureAt(double x, double y, const std::string& path, double width) {
    if (!settings_.IsGraphic() || path.empty()) return;
    if (!begun_) BeginJob(model_.title);
    // Height 0: in proportion to the picture, decided when it is loaded.
    DrawOp op = BoxOp(DrawKind::Picture, Mm(x), Mm(y), Mm(width), 0);
    op.text = path;
    CurrentPage().ops.push_back(std::move(op));
}

void PrintJob::BarcodeAt(double x, double y, std::string_view digits, double scale) {
    if (!settings_.IsGraphic()) return;
    const std::string modules = Ean13Modules(digits);
    // Digits that give no module pattern draw nothing and do not start the job.
    if (modules.empty()) return;
    if (!begun_) BeginJob(model_.title);
    if (scale <= 0) scale = 1;
    const double ppm = 1.0 / kMmPerPixel;
    // A pen width from the switches sets the module width in pixels. Without one, the module is
    // the whole number of printer pixels just above 0.33 mm times the scale, so every bar covers
    // whole pixels.
    const double module = switches_.penWidth > 0 ? switches_.penWidth * kMmPerPixel
                                                 : (std::floor(0.33 * ppm * scale) + 1) / ppm;
    const double X = Mm(x), Y = Mm(y);
    const double bx = X + 3.6, by = Y + 0.3;
    // The modules are split into two patterns at the same origin. The guard bars are drawn 24.5
    // units tall against 22.85 for the rest, so they reach down past the line of digits.
    std::string normal = modules, guards = modules;
    for (int i = 0; i < static_cast<int>(modules.size()); ++i) {
        if (Ean13IsGuardModule(i))
            normal[static_cast<std::size_t>(i)] = '0';
        else
            guards[static_cast<std::size_t>(i)] = '0';
    }
    for (const auto& [pattern, height] : {std::pair{normal, 22.85 * scale}, std::pair{guards, 24.5 * scale}}) {
        DrawOp op = BoxOp(DrawKind::Bars, bx, by, module, height);
        op.text = pattern;
        CurrentPage().ops.push_back(std::move(op));
    }
    const std::string d = *Ean13Digits(digits);
    const double ty = Y + 22.3 * scale;
    // The first digit is printed to the left of the bars, outside any bar group.
    AddText(X + 1.2, ty, 4, lineHeight_, CellAlign::Left, d.substr(0, 1), false);
    for (int i = 1; i < 13; ++i) {
        // Each of the other twelve digits is centred under its seven-module group. The first six
        // follow the 3-module start guard. The last six start at module 50, after 42 more modules
        // and the 5-module centre guard, so digit 7 is centred at bx + 53.5 modules.
        const int start = i <= 6 ? 3 + 7 * (i - 1) : 50 + 7 * (i - 7);
        const double centre = bx + (start + 3.5) * module;
        AddText(centre - 2, ty, 4, lineHeight_, CellAlign::Centre, d.substr(static_cast<std::size_t>(i), 1), false);
    }
}

void PrintJob::SetFontSize(double points) {
    if (!settings_.IsGraphic() || points <= 0) return;
    font_.points = points;
    // The line height is the font size plus 6 points, and it paces both the lines of text boxes
    // and the height of text operations.
    lineHeight_ = PointsToMm(points + 6);
}

void PrintJob::SetFontName(std::string_view name) {
    if (!settings_.IsGraphic() || name.empty()) return;
    font_.name = std::string(name);
}

void PrintJob::SetFontStyle(std::string_view letters) {
    if (!settings_.IsGraphic()) return;
    // An empty style clears all three attributes. Letters only ever set an attribute, so "B" then
    // "I" gives bold italic, and any other character is ignored.
    if (letters.empty()) {
        font_.bold = font_.italic = font_.underline = false;
        return;
    }
    for (char c : letters) {
        if (c == 'B' || c == 'b') font_.bold = true;
        if (c == 'I' || c == 'i') font_.italic = true;
        if (c == 'U' || c == 'u') font_.underline = true;
    }
}

// Unlike the other setters, this one also runs under text output, though only graphic operations
// read the brush.
void PrintJob::SetBrushColor(int code) { brush_ = BrushColour(code); }

void PrintJob::PageBreak() {
    if (!settings_.IsGraphic()) return;
    if (!begun_) BeginJob(model_.title);
    // The new page becomes CurrentPage for every later operation, and page_ counts it.
    model_.pages.emplace_back();
    ++page_;
}

void PrintJob::SplitToWidth(int widthPx, std::string_view text, std::string& tail, std::string& head) {
    if (!settings_.IsGraphic()) {
        PrintSink::SplitToWidth(widthPx, text, tail, head);
        return;
    }
    // The width in pixels is converted to millimetres, and word wrap is always on. Note the
    // argument order: this method's tail receives FitToWidth's rest and its head receives
    // FitToWidth's head.
    FitToWidth(text, std::max(0, widthPx) * kMmPerPixel, true, head, tail);
}

} // namespace srw
