#pragma once
// The balance sheet at the end of a month, as the grid of the balance
// window shows it: assets in columns 0-2 (code, name, amount), capital and
// liabilities in columns 3-5. Each side fills its own rows from the top.
//
// By account type (modes 0 and 1) a closing debit rest is an asset and a
// closing credit rest a liability; the last row holds the two totals. By
// sections (modes 2-4) the section lines of the settings ("1. Title") are
// filled with the accounts whose chart field BalA (assets) or BalP
// (liabilities) names the section, and the header row carries the totals.
// An account with only one of the two fields shows its net rest on that
// side, negative when the rest lies on the other side; with both fields it
// shows its debit rest among the assets and its credit rest among the
// liabilities.

#include <array>
#include <string>
#include <vector>

#include "balances/TOborot.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"

namespace srw {

class Chart;

enum class BalansMode {
    ByAccounts = 0,          // "по типу счета (счета)"
    BySubAccounts = 1,       // "по типу счета (субсчета)"
    BySections = 2,          // "по разделам (разделы)"
    SectionAccounts = 3,     // "по разделам (счета)"
    SectionSubAccounts = 4,  // "по разделам (субсчета)"
};

struct QbalansView {
    std::string separator = "/";
    NumberFormat numbers;
    Lang lang = Lang::Ukrainian;
    BalansMode mode = BalansMode::ByAccounts;
    std::vector<std::string> assetSections;      // RazdelActive, one section per line
    std::vector<std::string> liabilitySections;  // RazdelPassive
};

// One side of one grid row.
struct QbalansCell {
    std::string code;
    std::string name;
    double amount = 0;
    bool hasAmount = false;
    int item = -1;  // chart row of an account, else -1
};

class QbalansSheet {
public:
    static constexpr int kColumns = 6;

    QbalansSheet(const Chart& chart, const std::vector<obitem>& items, QbalansView view);

    const QbalansView& View() const { return view_; }
    // Grid rows, the header row 0 included.
    int RowCount() const { return static_cast<int>(rows_.size()) + 1; }
    std::string CellText(int row, int column) const;
    // The side of a column (0 assets, 1 liabilities) of a grid row.
    const QbalansCell* Cell(int row, int column) const;
    // The chart row of the account under the cell, -1 when none.
    int AccountAt(int row, int column) const;
    static bool IsAmountColumn(int column) { return column == 2 || column == 5; }

    double AssetTotal() const { return totals_[0]; }
    double LiabilityTotal() const { return totals_[1]; }
    // The grid row of the totals of a balance by type; -1 by sections.
    int TotalRow() const { return totalRow_; }

    // The integer before the first point of a section line; false when that
    // is not a number ("1. Необоротні активи" -> 1).
    static bool SectionNumber(const std::string& line, int& n);
    // A section field of the chart (BalA, BalP), trimmed, as an integer;
    // blank or non-numeric reads as 0.
    static int FieldSection(const std::string& field);
    // "Баланс за березень".
    static std::string Caption(int month, Lang lang);

private:
    using Row = std::array<QbalansCell, 2>;
    void ByType();
    void BySections();
    void Section(int side, const std::string& line, int n);
    QbalansCell& Next(int side);

    const Chart& chart_;
    std::vector<obitem> items_;
    QbalansView view_;
    std::array<std::string, kColumns> header_;
    std::vector<Row> rows_;
    std::array<int, 2> used_{0, 0};
    std::array<double, 2> totals_{0, 0};
    int totalRow_ = -1;
};

} // namespace srw
