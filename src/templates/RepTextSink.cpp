#include "templates/RepTextSink.h"

#include <algorithm>
#include <cmath>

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
    pages_.assign(1, {});
    freeLine_ = 0;
    return true;
}

int RepTextSink::Column(double x) const {
    const double mm = switches_.tenths ? x / 10.0 : x;
    return std::clamp(static_cast<int>(std::lround(mm / kMmPerChar)), 0, kMaxColumns);
}

int RepTextSink::Line(double y) const {
    const double mm = switches_.tenths ? y / 10.0 : y;
    return std::clamp(static_cast<int>(std::lround(mm / kMmPerLine)), 0, kMaxLines);
}

int RepTextSink::Chars(double width) const {
    const double mm = switches_.tenths ? width / 10.0 : width;
    return std::clamp(static_cast<int>(std::lround(mm / kMmPerChar)), 0, kMaxColumns);
}

void RepTextSink::Put(int line, int column, const std::u32string& text) {
    if (pages_.empty()) pages_.emplace_back();
    auto& page = pages_.back();
    if (static_cast<int>(page.size()) <= line) page.resize(line + 1);
    std::u32string& row = page[line];
    if (row.size() < column + text.size()) row.resize(column + text.size(), U' ');
    std::copy(text.begin(), text.end(), row.begin() + column);
}

void RepTextSink::TextAt(double x, double y, CellAlign align, std::string_view text, double width) {
    const int w = Chars(width);
    std::u32string t = Utf8ToCodepoints(text);
    rest_.clear();
    if (static_cast<int>(t.size()) > w) {
        rest_ = TrimBoth(CodepointsToUtf8(std::u32string_view(t).substr(w)));
        t.resize(w);
    }
    const int pad = w - static_cast<int>(t.size());
    const int shift = align == CellAlign::Right ? pad : align == CellAlign::Centre ? pad / 2 : 0;
    Put(Line(y), Column(x) + shift, t);
}

void RepTextSink::TextBoxAt(double x, double y, CellAlign align, std::string_view text, double height, double width) {
    RectAt(x, y, height, width);
    TextAt(x, y + (switches_.tenths ? 10 : 1) * kMmPerLine, align, text, width);
}

void RepTextSink::RectAt(double x, double y, double height, double width) {
    HLineAt(x, y, width);
    HLineAt(x, y + height, width);
}

void RepTextSink::HLineAt(double x, double y, double length) {
    Put(Line(y), Column(x), std::u32string(Chars(length), U'-'));
}

void RepTextSink::BarcodeAt(double x, double y, std::string_view digits, double) {
    Put(Line(y), Column(x), Utf8ToCodepoints(digits));
}

void RepTextSink::AddCell(std::string_view text, int width, bool, CellAlign align) {
    const int w = width <= 0 ? static_cast<int>(Utf8Length(text)) : static_cast<int>(width * 0.15);
    const std::string cell = align == CellAlign::Right ? PadLeftUtf8(text, w) : PadRightUtf8(text, w);
    int column = 0;
    if (!pages_.empty() && static_cast<int>(pages_.back().size()) > freeLine_)
        column = static_cast<int>(pages_.back()[freeLine_].size());
    Put(freeLine_, column, Utf8ToCodepoints(cell));
}

void RepTextSink::NewLine() { ++freeLine_; }

void RepTextSink::PageBreak() {
    pages_.emplace_back();
    freeLine_ = 0;
}

bool RepTextSink::EndJob() {
    model_.pages.clear();
    for (const auto& lines : pages_) {
        Page page;
        for (const std::u32string& l : lines) page.text += TrimRight(CodepointsToUtf8(l)) + "\r\n";
        model_.pages.push_back(std::move(page));
    }
    return true;
}

} // namespace srw
