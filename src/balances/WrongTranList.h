#pragma once
// The transactions of one month that the General Ledger could not post
// because their debit or credit account has no row in the chart: what the
// wrong-accounts window (TFshError) lists and copies. The rows are built
// here so that the window only adapts them; the grid, the copy and the tests
// all read the same cells.

#include <string>
#include <vector>

#include "ledger/AccountCode.h"
#include "ledger/Tranz.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"

namespace srw {

class WrongTranList {
public:
    enum Column { Sum, Debit, Credit, Day, Document, RecordNo, Missing, ColumnCount };

    WrongTranList() = default;
    // `missing`: the codes the recalculation found without a chart row; a
    // side of a transaction whose code is among them is named in the
    // column Missing. `separator`: of the account display form.
    WrongTranList(int month, std::vector<TranEntry> transactions, std::vector<AccountCode> missing,
                  std::string separator, NumberFormat numbers);

    int Month() const { return month_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    const TranEntry& Entry(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    const std::vector<AccountCode>& MissingCodes() const { return missing_; }

    static std::string Header(int column, Lang lang);
    static bool RightAligned(int column) { return column == Sum || column == RecordNo; }
    // UTF-8 text of a cell; empty outside the list.
    std::string Cell(int row, int column) const;

    // The whole list as tab-separated text: a title line, the header, the
    // rows, and the line "распечатано " + `printedAt`.
    std::string CopyText(Lang lang, const std::string& printedAt) const;

    // "Главная книга за " + month + ":".
    std::string MonthLabel(Lang lang) const;
    static std::string Caption(Lang lang);
    static std::string Warning(Lang lang);

private:
    int month_ = 0;
    std::vector<TranEntry> rows_;
    std::vector<AccountCode> missing_;
    std::string separator_ = "/";
    NumberFormat numbers_;
};

} // namespace srw
