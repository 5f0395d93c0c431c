/*
 * Lays a report out into pages as the report writes. The PrintSink calls place cells left to right
 * from the cursor x_, y_, and EndLine and EndPage advance the cursor and open pages. A cell that
 * passes the right edge is clipped, dropped, or kept in overflow_ and printed later by
 * PrintOverflow as a continuation. BeginJob takes the geometry from the settings, in millimetres
 * for graphic output and in characters and lines for text output. Calls made before BeginJob begin
 * the job implicitly, and EndJob flushes the overflow, adds the stamp and removes a trailing empty
 * page. Render runs the report again on a turned or scaled sheet while its rows are too wide.
 */
#include "reports/print/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "storage/common/CodePage.h"
#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// Hardware margin of a sheet that a printer cannot reach; the right and
// bottom edges of the printable area lie this far inside the sheet.
constexpr double kUnprintableMm = 5.0;

std::string LocalNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
    return buf;
}

// A number that does not fit its cell is shown as "#"s: cutting it would
// print a different amount.
std::string FitTextCell(std::string_view text, int width, bool number, CellAlign align) {
    if (width <= 0) return {};
    // Only a number that is too long for its cell is trimmed. " 12345 " fits width 5 once trimmed,
    // but at width 4 it prints "####".
    if (number && static_cast<int>(Utf8Length(text)) > width) {
        const std::string trimmed = TrimBoth(text);
        if (static_cast<int>(Utf8Length(trimmed)) > width) return std::string(static_cast<std::size_t>(width), '#');
        text = trimmed;
    }
    switch (align) {
    case CellAlign::Right: return PadLeftUtf8(text, width);
    case CellAlign::Centre: return CentreUtf8(text, width);
    case CellAlign::Left: break;
    }
    return PadRightUtf8(text, width);
}

} // namespace

PrintJob::PrintJob(PrintSettings settings, const FontMetricsSource& metrics)
    : settings_(std::move(settings)), metrics_(metrics), now_(LocalNow) {}

bool PrintJob::BeginJob(std::string_view title) {
    // Beginning again discards any earlier pages and all overflow state, so each run starts from a
    // clean model.
    model_ = PageModel{};
    model_.graphic = settings_.IsGraphic();
    model_.title = std::string(title);
    model_.landscape = settings_.landscape;
    model_.sheetWidthMm = settings_.SheetWidthMm();
    model_.sheetHeightMm = settings_.SheetHeightMm();
    model_.screenFont = settings_.screenFontName;
    // The first page must exist before SetupGeometry, because the text layout writes its top
    // margin lines into it.
    model_.pages.emplace_back();
    overflow_.clear();
    flushing_ = false;
    lineOverflowed_ = false;
    lineHasKept_ = false;
    lineFirst_.reset();
    overflowTop_ = -1;
    widestRow_ = 0;
    rest_.clear();
    brush_ = 0xFFFFFF;
    switches_.tenths = false;
    switches_.penWidth = 0;
    page_ = 1;
    SetupGeometry();
    begun_ = true;
    ended_ = false;
    return true;
}

void PrintJob::SetupGeometry() {
    if (settings_.IsGraphic()) {
        font_ = PrintFont{};
        font_.name = settings_.fontName;
        font_.points = settings_.FontPoints() * settings_.Scale();
        // The line height is the font size plus 6 points: 8 points give 14 points, about 4.94 mm.
        lineHeight_ = PointsToMm(font_.points + 6);
        unit_ = 0.25 * settings_.Scale();
        left_ = settings_.leftMarginMm;
        top_ = settings_.topMarginMm;
        // right_ and bottom_ are positions measured from the sheet's top-left corner, not widths.
        // An A4 sheet gives right_ = 205 mm.
        right_ = std::max(0.0, model_.sheetWidthMm - kUnprintableMm);
        bottom_ = std::max(0.0, model_.sheetHeightMm - kUnprintableMm);
        x_ = left_;
        y_ = top_;
        return;
    }
    const int lineWidth = settings_.TextLineWidth();
    // The text margins are counted in characters and lines, and bottom_ is the number of lines on
    // a sheet.
    left_ = std::clamp(settings_.textLeftMargin, 0, lineWidth);
    right_ = lineWidth;
    top_ = std::max(0, settings_.textTopMargin);
    bottom_ = settings_.TextLinesPerSheet();
    lineHeight_ = 1;
    unit_ = 0.15;
    RestartTextPage();
}

void PrintJob::RestartTextPage() {
    std::string& text = CurrentPage().text;
    text.clear();
    // The top margin is blank lines and the left margin is spaces, both written into the page text
    // itself.
    for (int i = 0; i < static_cast<int>(top_); ++i) text += "\r\n";
    text.append(static_cast<std::size_t>(left_), ' ');
    x_ = left_;
    y_ = top_;
}

Page& PrintJob::CurrentPage() {
    if (model_.pages.empty()) model_.pages.emplace_back();
    return model_.pages.back();
}

double PrintJob::CellWidth(std::string_view text, int width, bool number) const {
    if (!settings_.IsGraphic()) {
        if (width == 0) return static_cast<double>(Utf8Length(text));
        // Integer division truncates: 100 units make 15 characters, and 6 units make none.
        int w = width * 15 / 100;  // 0.15 character per unit, truncated
        if (number) w = std::max(w, settings_.numberCellWidth);
        return w;
    }
    // Width 0 means the text's own measured width in both layouts.
    if (width == 0) return metrics_.TextWidth(font_, text);
    double c = width * unit_;
    if (number) {
        static constexpr double kNumberFactor[] = {0.8, 1.0, 1.2};
        // The font size index picks the factor for number cells: 40 units at scale 1 give 10 mm,
        // or 12 mm at index 2.
        c *= kNumberFactor[std::clamp(settings_.fontSizeIndex, 0, 2)];
    }
    return c;
}

int PrintJob::CellWidthFor(std::string_view text, bool number) const {
    const std::string shown = number ? TrimBoth(text) : std::string(text);
    if (!settings_.IsGraphic()) {
        int chars = static_cast<int>(Utf8Length(shown));
        if (number) chars = std::max(chars, settings_.numberCellWidth);
        // This is chars / 0.15 rounded up. 10 characters give (200 + 2) / 3 = 67 units, and
        // CellWidth maps 67 units back to 10 characters, while 66 would give only 9.
        return (chars * 20 + 2) / 3;  // the fewest units whose 0.15 character each make `chars`
    }
    // The text and a point of margin on either side, as a cell draws it,
    // and a blank's width more so that the text does not touch the frame.
    const double need = metrics_.TextWidth(font_, shown + " ") + 2 * PointsToMm(1);
    const double perUnit = CellWidth({}, 1, number);
    // The small epsilon keeps an exact multiple of the unit from rounding up one unit too many.
    return perUnit > 0 ? static_cast<int>(std::ceil(need / perUnit - 1e-9)) : 0;
}

void PrintJob::AddCell(std::string_view text, int width, bool number, CellAlign align) {
    // A negative width makes no cell at all.
    if (width < 0) return;
    if (!begun_) BeginJob(model_.title);
    PlaceCell(text, width, number, align, false);
}

void PrintJob::PlaceCell(std::string_view text, int width, bool number, CellAlign align, bool continuation) {
    // A cell placed at the left margin is remembered as the line's first cell so that repeatHeader
    // can repeat it in a continuation.
    if (x_ == left_) lineFirst_ = KeptCell{std::string(text), width, number, align, false};
    double c = CellWidth(text, width, number);
    const bool framed = switches_.framed && width > 0;
    // A framed text cell gets one more character for its closing '|'.
    if (framed && !settings_.IsGraphic()) c += 1;
    // x_ keeps advancing past kept and dropped cells, so widestRow_ records how far the row would
    // reach on an endless sheet; Render uses this to decide whether to turn or scale.
    if (!continuation && width > 0) widestRow_ = std::max(widestRow_, x_ + c);
    bool clip = false;
    if (x_ + c > right_ + 1e-9) {
        lineOverflowed_ = true;
        if (overflowTop_ < 0) overflowTop_ = y_;
        // The first cell of a continuation line that still does not fit is
        // clipped: keeping it again would repeat the continuation forever.
        const bool atLineStart = continuation && x_ <= lineStartX_ + 1e-9;
        if (switches_.wrapOverflow && !atLineStart) {
            // The header is kept once per line, and only when the line's first cell was placed and
            // did not itself overflow.
            if (!lineHasKept_ && switches_.repeatHeader && lineFirst_ && x_ > left_) {
                KeptCell header = *lineFirst_;
                header.header = true;
                overflow_.push_back(std::move(header));
            }
            lineHasKept_ = true;
            overflow_.push_back(KeptCell{std::string(text), width, number, align, false});
            // Advancing x_ makes every later cell of the line overflow too, so the kept cells stay
            // in order.
            x_ += c;
            return;
        }
        // A cell of natural width (width 0), or the first cell of a continuation line, is cut at
        // the edge instead.
        clip = atLineStart || width == 0;
        if (!clip && framed) {  // a framed cell that does not fit is dropped
            x_ += c;
            return;
        }
        if (clip) c = std::max(0.0, right_ - x_);
    }
    // A cell with a width that has nothing left to draw is skipped.
    if (c <= 0 && width != 0) return;
    if (settings_.IsGraphic())
        DrawGraphicCell(text, width, number, align, c, framed, clip);
    else
        DrawTextCell(text, number, align, static_cast<int>(c), framed, clip);
    x_ += c;
}

void PrintJob::DrawTextCell(std::string_view text, bool number, CellAlign align, int c, bool framed, bool clipped) {
    std::string cell;
    if (clipped && framed) {
        // With c = 8 the cell shows 7 characters and a '|'; a clipped framed cell with no room
        // writes nothing.
        cell = c > 0 ? FitTextCell(text, c - 1, number, align) + "|" : std::string();
    } else if (framed) {
        cell = FitTextCell(text, c - 1, number, align) + "|";
    } else {
        cell = FitTextCell(text, c, number, align);
    }
    CurrentPage().text += cell;
}

void PrintJob::NewLine() {
    if (!begun_) BeginJob(model_.title);
    EndLine(false);
}

void PrintJob::NewPage() {
    if (!begun_) BeginJob(model_.title);
    EndLine(true);
}

void PrintJob::EndLine(bool pageNow) {
    // The line-end marker is added only when this line kept cells, so each original line becomes
    // its own continuation line.
    if (lineHasKept_ && switches_.wrapOverflow) overflow_.push_back(KeptCell{{}, 0, false, CellAlign::Left, true});
    lineHasKept_ = false;
    lineOverflowed_ = false;
    lineFirst_.reset();
    if (pageNow) {
        // An explicit page break is not automatic, so onPageBreak does not run for it.
        EndPage(false);
        return;
    }
    if (settings_.IsGraphic()) {
        const double oldY = y_;
        x_ = left_;
        y_ += lineHeight_;
        // The page breaks once the next line would not fit: with bottom 292, line height 5 and
        // oldY 283, 283 + 10 > 292.
        if (oldY + 2 * lineHeight_ > bottom_) EndPage(true);
        return;
    }
    std::string& text = CurrentPage().text;
    text += "\r\n";
    y_ += 1;
    x_ = left_;
    // The next line's left margin is written only when that line fits; otherwise RestartTextPage
    // writes the margins on the new page.
    if (y_ < bottom_)
        text.append(static_cast<std::size_t>(left_), ' ');
    else
        EndPage(true);
}

bool PrintJob::AtPageStart() const {
    if (x_ != left_ || y_ != top_) return false;
    // A graphic page also counts as started once it holds drawing operations, even with the cursor
    // at the origin.
    return !settings_.IsGraphic() || model_.pages.empty() || model_.pages.back().ops.empty();
}

bool PrintJob::PageFull() const {
    return settings_.IsGraphic() ? y_ + lineHeight_ > bottom_ : y_ >= bottom_;
}

void PrintJob::StartNewPage() {
    model_.pages.emplace_back();
    ++page_;
    if (settings_.IsGraphic()) {
        x_ = left_;
        y_ = top_;
    } else {
        RestartTextPage();
    }
}

void PrintJob::EndPage(bool automatic) {
    // flushing_ guards against re-entry: PrintOverflow calls EndLine, which can reach EndPage
    // again.
    if (!flushing_ && !overflow_.empty()) PrintOverflow();
    // The page is ended only if something was written on it, so breaks never stack empty pages.
    if (!AtPageStart()) StartNewPage();
    // Inside a continuation the report's page titles would fall among the
    // continued columns; they come back with the next page of the report.
    if (automatic && !flushing_ && overflow_.empty() && onPageBreak) onPageBreak();
}

void PrintJob::FlushOverflow() {
    // A line still open with kept cells is closed with a marker first, so its cells print as a
    // line of their own.
    if (lineHasKept_ && switches_.wrapOverflow) {
        overflow_.push_back(KeptCell{{}, 0, false, CellAlign::Left, true});
        lineHasKept_ = false;
    }
    if (!flushing_) PrintOverflow();
}

void PrintJob::PrintOverflow() {
    if (overflow_.empty()) return;
    const bool framed = switches_.framed;
    const double top = overflowTop_;
    flushing_ = true;
    while (!overflow_.empty()) {
        // The kept cells are moved out so that cells overflowing again during this round collect
        // in a fresh overflow_. The loop then prints those as a further round until none remain.
        std::vector<KeptCell> cells = std::move(overflow_);
        overflow_.clear();
        switches_.framed = true;
        // Continuation lines start at the left margin.
        if (x_ != left_) EndLine(false);
        if ((switches_.overflowOnNewPage || PageFull()) && !AtPageStart()) StartNewPage();
        // On a fresh graphic page the continuation starts at the height where overflow first
        // began, so it lines up with the rows it continues.
        if (settings_.IsGraphic() && AtPageStart() && top >= 0) y_ = std::max(top_, top);
        lineStartX_ = left_;
        bool lineOpen = false;
        for (const KeptCell& cell : cells) {
            if (cell.lineEnd) {
                EndLine(false);
                lineOpen = false;
                continue;
            }
            if (cell.header) {
                PlaceCell(cell.text, cell.width, cell.number, cell.align, true);
                // After the repeated header, the line's own cells start here. Only a cell at this
                // point is clipped rather than kept again.
                lineStartX_ = x_;
                lineOpen = true;
                continue;
            }
            if (!lineOpen) lineStartX_ = x_;
            lineOpen = true;
            PlaceCell(cell.text, cell.width, cell.number, cell.align, true);
        }
        // The last line of the round is closed even without a trailing marker.
        if (lineOpen || lineHasKept_) EndLine(false);
    }
    flushing_ = false;
    overflowTop_ = -1;
    switches_.framed = framed;
}

void PrintJob::PrintTextFile(const std::string& path) {
    const std::string bytes = ReadTextFile(path);
    // An empty or unreadable file prints nothing.
    if (bytes.empty()) return;
    const bool framed = switches_.framed;
    switches_.framed = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A final line feed ends the loop without an extra empty line.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Each line is read as Windows-1251 and converted to UTF-8 before expansion, then printed
        // unframed at its natural width.
        line = Win1251ToUtf8(line);
        if (expand_) line = expand_(line);
        AddCell(line, 0, false, CellAlign::Left);
        NewLine();
        start = end + 1;
    }
    switches_.framed = framed;
}

bool PrintJob::EndJob() {
    if (!begun_) BeginJob(model_.title);
    // A second EndJob does nothing.
    if (ended_) return true;
    FlushOverflow();
    if (settings_.stamp) {
        NewLine();
        switches_.framed = false;
        const std::string stamp =
            std::string(Pick(settings_.lang, "надруковано ", "распечатано ")) + (now_ ? now_() : LocalNow());
        AddCell(stamp, 0, false, CellAlign::Left);
    }
    // A report that ends exactly at a page break leaves an empty sheet after
    // it; nobody wants that sheet printed.
    if (model_.pages.size() > 1 && AtPageStart()) {
        model_.pages.pop_back();
        --page_;
    }
    ended_ = true;
    return true;
}

namespace {

struct Pass {
    PageModel model;
    bool fits = true;
    double share = 1;  // usable width over the widest row's width
};

Pass RenderOnce(std::string_view title, const std::function<void(PrintSink&)>& report, const PrintSettings& settings,
                const FontMetricsSource& metrics) {
    PrintJob job(settings, metrics);
    // A report that never writes leaves the job unbegun; one that forgets EndJob is ended here.
    if (report) report(job);
    if (job.Begun() && !job.Ended()) job.EndJob();
    Pass pass;
    pass.fits = job.RowsFit();
    const double row = job.WidestRow() - job.LeftMargin();
    // The share is the usable width over the row's width, both measured from the left margin: with
    // left 20, right 205 and widest row 250, 185 / 230 ≈ 0.80.
    if (row > 0) pass.share = std::max(0.0, job.UsableWidth() - job.LeftMargin()) / row;
    pass.model = job.TakeModel();
    // The report's own title wins over `title`.
    if (pass.model.title.empty()) pass.model.title = std::string(title);
    return pass;
}

} // namespace

PageModel Render(std::string_view title, const std::function<void(PrintSink&)>& report,
                 const PrintSettings& settings, const FontMetricsSource& metrics) {
    Pass pass = RenderOnce(title, report, settings, metrics);
    // Text output and WideReport::Continue keep the first pass, with continuation parts for what
    // did not fit.
    if (pass.fits || !settings.IsGraphic() || settings.wide == WideReport::Continue) return pass.model;
    PrintSettings sheet = settings;
    // A landscape sheet is tried first only when the settings ask for it and the sheet is not
    // already turned.
    if (sheet.wide == WideReport::Landscape && !sheet.landscape) {
        sheet.landscape = true;
        pass = RenderOnce(title, report, sheet, metrics);
    }
    // Fonts and cell widths scale together, so the rows shrink in
    // proportion; the rounding of widths to whole units may need one more
    // step, never many.
    for (int step = 0; step < 4 && !pass.fits; ++step) {
        // A share of 0.80 scales by 0.80 × 0.995 ≈ 0.796. The clamp always shrinks a little and
        // never below 0.05. After four steps the last pass is returned even if it still does not
        // fit.
        sheet.fitScale *= std::clamp(pass.share * 0.995, 0.05, 0.995);
        pass = RenderOnce(title, report, sheet, metrics);
    }
    return pass.model;
}

std::string RenderText(const std::function<void(PrintSink&)>& report, PrintSettings settings) {
    // Switching the output to File makes the text layout apply even when the settings were
    // graphic.
    if (settings.IsGraphic()) settings.output = PrintOutput::File;
    // Text layout does not measure fonts, but the job requires a metrics object.
    FixedPitchMetrics metrics;
    return Render({}, report, settings, metrics).AllText();
}

} // namespace srw
