#pragma once
// The turnover balance sheet as rows: what the grid of TFOborot shows, what
// its copy takes and what its print routine writes. No toolkit here; the
// window's model only adapts these rows.
//
// Rows. With grouping 0 there is one row per chart row, in chart order, and
// the total row sums the rows that count once: balance accounts with a
// blank sub-account (a summary row already holds its sub-accounts, an
// off-balance account is not part of the balance). With grouping 1-5 only
// balance rows that are not summary rows take part, consecutive rows whose
// codes agree in the first characters of the level are added up, and the
// total sums the groups. The total row is always last.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "balances/TOborot.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"

namespace srw {

class Chart;
class ChartRecord;

// How the sheet is shown; filled from the settings by the caller.
struct OborotView {
    std::string separator = "/";  // account separator (first character counts)
    NumberFormat numbers;         // decimals, grouping, blanks for zeros
    bool restrictSheets = false;  // admRestrSheets: hide rows marked "N"
    Lang lang = Lang::Ukrainian;
};

struct OborotRow {
    enum class Kind { Data, Group, Total };
    Kind kind = Kind::Data;
    int item = -1;  // chart row / TOborot item of a data row, else -1
    std::string code;
    std::string name;
    // Opening debit, opening credit, debit, credit, closing debit, closing credit.
    std::array<double, 6> sums{};
    char type = 0;
    std::uint8_t flags = 0;
    bool subAccount = false;  // the code has a sub-account

    bool IsSummary() const { return (flags & 1u) != 0; }
    bool OffBalance() const { return type == 'F'; }
};

class OborotSheet {
public:
    static constexpr int kColumns = 8;
    static constexpr int kMaxGrouping = 5;

    OborotSheet(const Chart& chart, std::vector<obitem> items, OborotView view);

    // 0 = every account, 1-5 = grouped; out-of-range values are clamped.
    void SetGrouping(int level);
    int Grouping() const { return grouping_; }

    const OborotView& View() const { return view_; }
    const Chart& ChartRef() const { return chart_; }
    // Data or group rows, then the total row.
    const std::vector<OborotRow>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    int TotalRow() const { return RowCount() - 1; }
    const OborotRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The item and chart record behind a data row; nullptr for group and
    // total rows and for rows out of range.
    const obitem* Item(int row) const;
    const ChartRecord* Account(int row) const;

    // Cell text as shown: code, name, amounts in the amount format.
    std::string CellText(int row, int column) const;
    static std::string HeaderText(int column, Lang lang);
    static bool IsAmountColumn(int column) { return column >= 2 && column < kColumns; }

    // The first data or group row whose code, the separator taken out,
    // begins with `prefix`; -1 when none does.
    int FindPrefix(std::string_view prefix) const;
    // Code text without the separator ("361/1" -> "3611").
    std::string PlainCode(const std::string& code) const;

    // Print row filter of the setting OBPrint (0 every row, 1 balance rows
    // with a blank sub-account, 2 every balance row); applied to data rows
    // of an ungrouped sheet only. With a print grouping summary rows are
    // left out as well, so that no amount is added twice into a subtotal.
    bool PassesPrintFilter(int row, int obPrint, int printGrouping) const;

private:
    void Fill();
    void FillGroups();
    bool Shown(int index) const;

    const Chart& chart_;
    std::vector<obitem> items_;
    OborotView view_;
    int grouping_ = 0;
    std::vector<OborotRow> rows_;
};

} // namespace srw
