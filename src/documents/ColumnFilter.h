#pragma once
// The column filter behind the window TFFltr: one line per grid column, each
// with a tick and one or two condition inputs, and the test whether one grid
// row passes every ticked line.
//
// Two kinds of line. Text columns (type 'C' and 'P') have one input and match
// by substring: the whole input, or failing that every blank-separated word
// of it in any order; an input beginning with "NOT " (the blank belongs to
// the keyword, so "NOTE" is a plain search) passes the rows that do not
// contain the rest. Every other type is a range column with a lower and an
// upper bound, compared according to the type:
//   'D'            dates (day-month-year); with only the lower bound, a
//                  substring as in text columns, so "03-2024" takes a month;
//   'N' 'U' 'X' 'F' numbers read with NormalizeNumber, so "1 234,50" and
//                  "1234.5" are the same amount;
//   anything else  texts by character codes.
// An empty bound is open on its side. When a bound of a date or number line
// is not a date or number, the line compares the trimmed texts instead; a
// cell that is not a number never lies in a number range.
//
// Cells and inputs are compared upper-cased (UpperUtf8), so the case the
// user typed does not matter.
//
// The condition text (ConditionText, SetCondition) is how callers keep a
// filter between uses and show it in a caption: for every ticked line, in
// order, caption + ": " + first input, and for range lines "..." + second
// input; the items are joined by tabs.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/DescriptionFile.h"
#include "storage/common/NumberFormat.h"

namespace srw {

class ColumnFilter {
public:
    struct Line {
        std::string caption;
        char type = 'C';
        // False for a column whose field name begins with "%": it keeps its
        // place among the row values but can not be ticked.
        bool visible = true;
        bool ticked = false;
        std::string first, second;

        bool IsRange() const { return type != 'C' && type != 'P'; }
    };

    explicit ColumnFilter(NumberFormat format = {}) : format_(format) {}

    void AddColumn(std::string caption, char type, bool visible = true);
    // One line per column of a record editor's grid.
    void LoadColumns(const std::vector<ColDef>& columns);

    std::size_t size() const { return lines_.size(); }
    const Line& line(std::size_t i) const { return lines_.at(i); }
    // Ticking a hidden line does nothing.
    void SetTicked(std::size_t i, bool on);
    void SetFirst(std::size_t i, std::string text) { lines_.at(i).first = std::move(text); }
    void SetSecond(std::size_t i, std::string text) { lines_.at(i).second = std::move(text); }
    bool AnyTicked() const;

    // OK in the window: inputs upper-cased, Applied() true from now on.
    void Apply();
    bool Applied() const { return applied_; }

    std::string ConditionText() const;
    // Unticks every line, then ticks and fills the lines named in `text`;
    // items naming no line are skipped.
    void SetCondition(std::string_view text);

    void ClearRow() { row_.clear(); }
    void AddRowValue(std::string_view cell);
    bool RowMatches() const;
    // The same for a whole row at once.
    bool Matches(const std::vector<std::string>& cells) const;

    // Whether one line passes the (already upper-cased) value.
    bool LinePasses(const Line& line, std::string_view upperValue) const;

private:
    bool MatchesUpper(const std::vector<std::string>& upperCells) const;

    NumberFormat format_;
    std::vector<Line> lines_;
    std::vector<std::string> row_;
    bool applied_ = false;
};

} // namespace srw
