/*
 * Holds one Line per grid column and decides whether a row of cells passes every ticked Line.
 * Inputs are set through the setters or parsed back from condition text by SetCondition. Cells
 * arrive one at a time through AddRowValue or all together through Matches; they are upper-cased,
 * and each ticked Line is tested by LinePasses. Text lines match by substring, by all of their
 * words or by NOT. Range lines pick date, number or character-code comparison by column type and
 * fall back to text comparison when a bound does not parse.
 */
#include "documents/ColumnFilter.h"

#include <limits>
#include <optional>

#include "documents/DayMonthYear.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

constexpr std::string_view kNot = "NOT ";
constexpr std::string_view kItemSeparator = ": ";
constexpr std::string_view kRangeSeparator = "...";

bool Contains(std::string_view v, std::string_view part) { return v.find(part) != std::string_view::npos; }

bool TextPasses(std::string_view a, std::string_view v) {
    // An input of blanks only passes every value.
    if (TrimBoth(a).empty()) return true;
    if (a.substr(0, kNot.size()) == kNot) {
        const std::string rest = TrimBoth(a.substr(kNot.size()));
        // "NOT " with nothing after it passes every row.
        return rest.empty() || !Contains(v, rest);
    }
    if (Contains(v, a)) return true;
    // Every word somewhere in the value, in any order.
    std::size_t pos = 0;
    // Words are split on blanks only; "IVAN PETROV" passes "PETROV IVAN" because each word is
    // found, although the whole input is not.
    while (pos < a.size()) {
        while (pos < a.size() && a[pos] == ' ') ++pos;
        std::size_t end = pos;
        while (end < a.size() && a[end] != ' ') ++end;
        if (end > pos && !Contains(v, a.substr(pos, end - pos))) return false;
        pos = end;
    }
    return true;
}

// a <= v <= b by character codes; an empty bound is open.
bool TextRangePasses(std::string_view a, std::string_view b, std::string_view v) {
    const std::string ta = TrimBoth(a), tb = TrimBoth(b), tv = TrimBoth(v);
    // Bounds "B" and "D" pass "C" but not "DA", since "DA" sorts after "D".
    return (ta.empty() || ta <= tv) && (tb.empty() || tv <= tb);
}

bool DateRangePasses(std::string_view a, std::string_view b, std::string_view v) {
    // Without an upper bound, the lower one is only a substring.
    if (TrimBoth(b).empty()) return Contains(v, TrimBoth(a));  // an empty a is in every text
    const bool openLow = TrimBoth(a).empty();
    // With an open lower bound, lo is only a placeholder, and openLow keeps it out of the
    // comparison.
    const auto lo = openLow ? std::optional<Date>(Date()) : ReadDayMonthYear(a);
    const auto hi = ReadDayMonthYear(b);
    const auto d = ReadDayMonthYear(v);
    // A bound that is not a date turns the line into a text range; if both bounds parse, a cell
    // that is not a date fails.
    if (!lo || !hi) return TextRangePasses(a, b, v);
    if (!d) return false;
    return (openLow || *lo <= *d) && *d <= *hi;
}

bool IsNumberType(char type) { return type == 'N' || type == 'U' || type == 'X' || type == 'F'; }

} // namespace

void ColumnFilter::AddColumn(std::string caption, char type, bool visible) {
    Line line;
    line.caption = std::move(caption);
    line.type = type;
    line.visible = visible;
    lines_.push_back(std::move(line));
}

void ColumnFilter::LoadColumns(const std::vector<ColDef>& columns) {
    // Columns whose field begins with '%' are hidden; an empty field counts as visible.
    for (const ColDef& c : columns) AddColumn(c.caption, c.type, c.field.empty() || c.field[0] != '%');
}

void ColumnFilter::SetTicked(std::size_t i, bool on) {
    Line& l = lines_.at(i);
    // A hidden line always stays unticked; at throws std::out_of_range for an index past the end.
    l.ticked = on && l.visible;
}

bool ColumnFilter::AnyTicked() const {
    for (const Line& l : lines_)
        if (l.ticked) return true;
    return false;
}

void ColumnFilter::Apply() {
    for (Line& l : lines_) {
        // Inputs are stored upper-cased; LinePasses upper-cases them again, so matching does not
        // depend on Apply.
        l.first = UpperUtf8(l.first);
        l.second = UpperUtf8(l.second);
    }
    applied_ = true;
}

std::string ColumnFilter::ConditionText() const {
    std::string out;
    for (const Line& l : lines_) {
        if (!l.ticked) continue;
        // Ticked "Sum" (number, 10 and 20) and "Name" (text, IV) give "Sum: 10...20" and "Name:
        // IV", joined by a tab.
        if (!out.empty()) out += '\t';
        out += l.caption;
        out += kItemSeparator;
        out += l.first;
        if (l.IsRange()) {
            out += kRangeSeparator;
            out += l.second;
        }
    }
    return out;
}

void ColumnFilter::SetCondition(std::string_view text) {
    for (Line& l : lines_) {
        l.ticked = false;
        l.first.clear();
        l.second.clear();
    }
    std::size_t pos = 0;
    // The <= lets the last item be read, whether it follows the final tab or is the whole text;
    // pos then passes the end and the loop stops.
    while (pos <= text.size()) {
        std::size_t end = text.find('\t', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(pos, end - pos);
        pos = end + 1;
        // The longest caption that the item starts with, so that a caption
        // holding ": " itself is still found.
        Line* target = nullptr;
        // With captions "A" and "A: B", the item "A: B: x" matches both heads, "A: B" wins, and
        // the value is "x"; hidden lines are never targets.
        for (Line& l : lines_) {
            const std::string head = l.caption + std::string(kItemSeparator);
            if (l.visible && item.substr(0, head.size()) == head &&
                (!target || l.caption.size() > target->caption.size()))
                target = &l;
        }
        if (!target) continue;
        const std::string_view value = item.substr(target->caption.size() + kItemSeparator.size());
        target->ticked = true;
        // The value is split at the first "..." only.
        const std::size_t dots = value.find(kRangeSeparator);
        if (dots == std::string_view::npos) {
            target->first = std::string(value);
        } else {
            target->first = std::string(value.substr(0, dots));
            target->second = std::string(value.substr(dots + kRangeSeparator.size()));
        }
    }
}

void ColumnFilter::AddRowValue(std::string_view cell) { row_.push_back(UpperUtf8(cell)); }

bool ColumnFilter::RowMatches() const { return MatchesUpper(row_); }

bool ColumnFilter::Matches(const std::vector<std::string>& cells) const {
    std::vector<std::string> upper;
    upper.reserve(cells.size());
    for (const auto& c : cells) upper.push_back(UpperUtf8(c));
    return MatchesUpper(upper);
}

bool ColumnFilter::MatchesUpper(const std::vector<std::string>& upperCells) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (!lines_[i].ticked) continue;
        // A row shorter than the lines gives empty values for its missing cells; with no line
        // ticked, every row passes.
        const std::string_view v = i < upperCells.size() ? std::string_view(upperCells[i]) : std::string_view();
        if (!LinePasses(lines_[i], v)) return false;
    }
    return true;
}

bool ColumnFilter::LinePasses(const Line& line, std::string_view v) const {
    const std::string a = UpperUtf8(line.first);
    if (!line.IsRange()) return TextPasses(a, v);
    const std::string b = UpperUtf8(line.second);
    if (line.type == 'D') return DateRangePasses(a, b, v);
    if (!IsNumberType(line.type)) return TextRangePasses(a, b, v);

    constexpr double kInf = std::numeric_limits<double>::infinity();
    // An empty bound becomes infinite; a bound that does not parse switches the line to a text
    // range.
    const auto lo = TrimBoth(a).empty() ? std::optional<double>(-kInf) : ParseNumber(a, format_);
    const auto hi = TrimBoth(b).empty() ? std::optional<double>(kInf) : ParseNumber(b, format_);
    if (!lo || !hi) return TextRangePasses(a, b, v);
    const auto x = ParseNumber(v, format_);  // a blank cell is a zero shown as blank
    // A cell that does not parse lies outside every number range.
    return x && *lo <= *x && *x <= *hi;
}

} // namespace srw
