/*
 * Renders a print job as plain text pages. The positioned calls (text, lines, boxes, bar codes)
 * store items by height in hundredths of a millimetre, while AddCell, NewLine and PageBreak store
 * items on counted lines of a flowing table. BeginJob resets the model and the pages; EndJob lays
 * each page's items out into CRLF-ended text in model_.pages. Positions become character columns
 * and lines through Mm, kMmPerChar and kMmPerLine.
 */
#include "templates/RepTextSink.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw {

namespace {

// Far beyond any sheet; keeps a wild position from allocating a huge page.
constexpr int kMaxColumns = 1000;
constexpr int kMaxLines = 5000;

} // namespace

bool RepTextSink::BeginJob(std::string_view title) {
    model_ = PageModel{};
    model_.graphic = false;
    model_.title = std::string(title);
    // A job starts with one empty page.
    pages_.assign(1, {});
    freeLine_ = 0;
    freeColumn_ = 0;
    return true;
}

std::vector<RepTextSink::Item>& RepTextSink::CurrentPage() {
    // Keeps a page to write on even when BeginJob has not been called.
    if (pages_.empty()) pages_.emplace_back();
    return pages_.back();
}

int RepTextSink::Column(double x) const {
    // Rounded to the nearest character and clamped to 0..kMaxColumns.
    return std::clamp(static_cast<int>(std::lround(Mm(x) / kMmPerChar)), 0, kMaxColumns);
}

int RepTextSink::Chars(double width) const {
    return std::clamp(static_cast<int>(std::lround(Mm(width) / kMmPerChar)), 0, kMaxColumns);
}

void RepTextSink::Place(double y, int column, std::u32string text) {
    // The height is clamped to the sheet, then kept in rounded hundredths of a millimetre so that
    // equal heights group together in LayOut; line -1 marks the item as positioned.
    const double mm = std::clamp(Mm(y), 0.0, kMaxLines * kMmPerLine);
    CurrentPage().push_back(Item{std::lround(mm * 100.0), -1, column, std::move(text)});
}

void RepTextSink::TextAt(double x, double y, CellAlign align, std::string_view text, double width) {
    const int w = Chars(width);
    std::u32string t = Utf8ToCodepoints(text);
    // rest_ holds only what the latest TextAt cut off; text that fits leaves it empty.
    rest_.clear();
    if (static_cast<int>(t.size()) > w) {
        // What does not fit the width is kept, trimmed, in rest_, and the shown part is cut to w
        // code points.
        rest_ = TrimBoth(CodepointsToUtf8(std::u32string_view(t).substr(w)));
        t.resize(w);
    }
    const int pad = w - static_cast<int>(t.size());
    // The padding left over sets the shift: a width of 10 and 4 characters gives 6 for Right and 3
    // for Centre.
    const int shift = align == CellAlign::Right ? pad : align == CellAlign::Centre ? pad / 2 : 0;
    Place(y, Column(x) + shift, std::move(t));
}

void RepTextSink::TextBoxAt(double x, double y, CellAlign align, std::string_view text, double height, double width) {
    RectAt(x, y, height, width);
    // The text sits one kMmPerLine below the top of the box, or ten when the tenths switch is on.
    TextAt(x, y + (switches_.tenths ? 10 : 1) * kMmPerLine, align, text, width);
}

void RepTextSink::RectAt(double x, double y, double height, double width) {
    HLineAt(x, y, width);
    // Only the top and bottom edges are drawn.
    HLineAt(x, y + height, width);
}

void RepTextSink::HLineAt(double x, double y, double length) { Place(y, Column(x), std::u32string(Chars(length), U'-')); }

void RepTextSink::BarcodeAt(double x, double y, std::string_view digits, double) {
    Place(y, Column(x), Utf8ToCodepoints(digits));
}

void RepTextSink::AddCell(std::string_view text, int width, bool, CellAlign align) {
    // A width of 0 or less keeps the text's own length; any other width becomes width * 0.15
    // characters, truncated, so 100 gives 15.
    const int w = width <= 0 ? static_cast<int>(Utf8Length(text)) : static_cast<int>(width * 0.15);
    const std::string cell = align == CellAlign::Right ? PadLeftUtf8(text, w) : PadRightUtf8(text, w);
    std::u32string chars = Utf8ToCodepoints(cell);
    const int column = freeColumn_;
    freeColumn_ += static_cast<int>(chars.size());
    // The item takes the free line and the next columns of the flow; its line is capped at
    // kMaxLines.
    CurrentPage().push_back(Item{0, std::min(freeLine_, kMaxLines), column, std::move(chars)});
}

void RepTextSink::NewLine() {
    ++freeLine_;
    freeColumn_ = 0;
}

void RepTextSink::PageBreak() {
    pages_.emplace_back();
    freeLine_ = 0;
    freeColumn_ = 0;
}

std::string RepTextSink::LayOut(const std::vector<Item>& items) {
    // The line of every height, top to bottom.
    std::map<long, int> lineOf;
    // Only positioned items get a line from their height.
    for (const Item& i : items)
        if (i.line < 0) lineOf.emplace(i.height, 0);
    int previous = -1;
    for (auto& [height, line] : lineOf) {
        const int at = static_cast<int>(std::lround(height / 100.0 / kMmPerLine));
        line = std::min(std::max(at, previous + 1), kMaxLines);
        previous = line;
    }
    std::vector<std::u32string> rows;
    for (const Item& i : items) {
        // Flow items and positioned items share the same rows, so they can overlap.
        const auto line = static_cast<std::size_t>(i.line >= 0 ? i.line : lineOf[i.height]);
        if (rows.size() <= line) rows.resize(line + 1);
        std::u32string& row = rows[line];
        const auto column = static_cast<std::size_t>(i.column);
        if (row.size() < column + i.text.size()) row.resize(column + i.text.size(), U' ');
        // Items are copied in order, and a later item overwrites an earlier one where they
        // overlap.
        std::copy(i.text.begin(), i.text.end(), row.begin() + static_cast<std::ptrdiff_t>(column));
    }
    std::string text;
    // Each row loses its trailing spaces and ends with CRLF; empty rows stay as blank lines.
    for (const std::u32string& r : rows) text += TrimRight(CodepointsToUtf8(r)) + "\r\n";
    return text;
}

bool RepTextSink::EndJob() {
    model_.pages.clear();
    for (const auto& items : pages_) {
        Page page;
        page.text = LayOut(items);
        model_.pages.push_back(std::move(page));
    }
    return true;
}

} // namespace srw
