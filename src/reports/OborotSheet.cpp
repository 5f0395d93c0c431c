/*
 * Builds the rows of the turnover sheet from the chart and the per-account turnover items, then
 * answers the grid's questions about them: cell and header text, the item or chart record behind a
 * row, prefix search and the print filter. Fill makes one data row per shown chart row, or hands
 * over to FillGroups when a grouping level is set. Both end with the total row. The constructor
 * and SetGrouping each rebuild rows_, so every query reads rows that match the current grouping.
 * The chart is held by reference and must outlive the sheet.
 */
#include "reports/OborotSheet.h"

#include <algorithm>

#include "ledger/Chart.h"
#include "storage/common/CodePage.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// The order matches OborotRow::sums, so CellText column c reads element c - 2.
std::array<double, 6> Sums(const obitem& it) {
    return {it.openDebit, it.openCredit, it.turnDebit, it.turnCredit, it.closeDebit, it.closeCredit};
}

void Add(std::array<double, 6>& to, const std::array<double, 6>& what) {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] += what[i];
}

// Codes of one group agree in these bytes.
std::string GroupKey(const AccountCode& code, int level) {
    const std::string bytes(code.bytes());
    // Levels 1-4 take that many leading bytes, and 5 or any other value takes five. FillGroups
    // only calls this with a level from 1 to 5.
    switch (level) {
    case 1: return bytes.substr(0, 1);
    case 2: return bytes.substr(0, 2);
    case 3: return bytes.substr(0, 3);
    case 4: return bytes.substr(0, 4);
    default: return bytes.substr(0, 5);
    }
}

} // namespace

// Rows are built here, so Rows() and RowCount() can be used right after construction.
OborotSheet::OborotSheet(const Chart& chart, std::vector<obitem> items, OborotView view)
    : chart_(chart), items_(std::move(items)), view_(std::move(view)) {
    Fill();
}

void OborotSheet::SetGrouping(int level) {
    // Out-of-range levels are pinned before the rebuild, e.g. 7 becomes 5 and -1 becomes 0.
    grouping_ = std::clamp(level, 0, kMaxGrouping);
    Fill();
}

bool OborotSheet::Shown(int index) const {
    // Items beyond the chart's length are never shown. With restrictSheets on, records that are
    // not VisibleToAll are hidden as well.
    if (index >= chart_.AccountCount()) return false;
    return !(view_.restrictSheets && !chart_.GetAccount(index).VisibleToAll());
}

void OborotSheet::Fill() {
    // Cleared first so that a rebuild replaces the rows instead of appending to them.
    rows_.clear();
    if (grouping_ > 0) {
        FillGroups();
        return;
    }
    OborotRow total;
    total.kind = OborotRow::Kind::Total;
    total.name = std::string(Pick(view_.lang, "разом", "итого"));
    // The shorter of items and chart bounds the loop, so neither is indexed past its end when
    // their lengths differ.
    const int n = std::min(static_cast<int>(items_.size()), chart_.AccountCount());
    for (int i = 0; i < n; ++i) {
        if (!Shown(i)) continue;
        const ChartRecord& rec = chart_.GetAccount(i);
        const obitem& it = items_[static_cast<std::size_t>(i)];
        OborotRow row;
        // Kept so that Item and Account can map a data row back to its item and chart record.
        row.item = i;
        row.code = FormatCode(rec.Code(), view_.separator);
        row.name = rec.Name();
        row.sums = Sums(it);
        row.type = rec.Type();
        row.flags = rec.Flags();
        row.subAccount = rec.Code().HasSubAccount();
        // Sub-account and off-balance rows are still listed; this test only decides whether a row
        // reaches the total.
        if (!row.subAccount && !row.OffBalance()) Add(total.sums, row.sums);
        rows_.push_back(std::move(row));
    }
    // Pushed even when no row is shown, so TotalRow() is never negative.
    rows_.push_back(std::move(total));
}

void OborotSheet::FillGroups() {
    OborotRow total;
    total.kind = OborotRow::Kind::Total;
    total.name = std::string(Pick(view_.lang, "разом", "итого"));
    std::string key;
    AccountCode first;
    std::array<double, 6> sums{};
    bool open = false;
    // Emits the group collected so far as one row, adds it to the total and resets the
    // accumulator. It does nothing when no group is open.
    auto flush = [&] {
        if (!open) return;
        OborotRow row;
        row.kind = OborotRow::Kind::Group;
        const std::string account(first.account());
        // Levels 1 and 2 cut the account part itself. Levels 3-5 keep the whole account and add
        // grouping - 3 characters of the sub-account, e.g. level 4 keeps one.
        if (grouping_ <= 2) {
            row.code = DosToUtf8(TrimRight(account.substr(0, static_cast<std::size_t>(grouping_))));
        } else {
            const std::string sub = std::string(first.subAccount()).substr(0, static_cast<std::size_t>(grouping_ - 3));
            row.code = FormatCode(AccountCode::FromParts(account, TrimRight(sub)), view_.separator);
        }
        if (grouping_ == 1) {
            row.name = std::string(Pick(view_.lang, "клас ", "класс ")) + row.code;
        } else if (const ChartRecord* rec = chart_.FindAccount(ParseCode(row.code, view_.separator))) {
            row.name = rec->Name();
        }
        row.sums = sums;
        Add(total.sums, sums);
        rows_.push_back(std::move(row));
        sums = {};
        open = false;
    };
    const int n = std::min(static_cast<int>(items_.size()), chart_.AccountCount());
    for (int i = 0; i < n; ++i) {
        if (!Shown(i)) continue;
        const ChartRecord& rec = chart_.GetAccount(i);
        // Summary rows are skipped because their sub-accounts are summed as well. Off-balance rows
        // are skipped because they lie outside the balance.
        if (rec.IsOffBalance() || rec.IsSummary()) continue;
        const std::string k = GroupKey(rec.Code(), grouping_);
        // Only neighbours are compared, so rows with one key that are not adjacent in chart order
        // make separate groups.
        if (open && k != key) flush();
        if (!open) {
            key = k;
            first = rec.Code();
            open = true;
        }
        Add(sums, Sums(items_[static_cast<std::size_t>(i)]));
    }
    // Closes the last group, which no key change has flushed.
    flush();
    rows_.push_back(std::move(total));
}

const obitem* OborotSheet::Item(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    const int i = Row(row).item;
    // Group and total rows carry item -1 and give nullptr.
    return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

const ChartRecord* OborotSheet::Account(int row) const {
    if (row < 0 || row >= RowCount()) return nullptr;
    const int i = Row(row).item;
    return i < 0 ? nullptr : &chart_.GetAccount(i);
}

std::string OborotSheet::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= kColumns) return {};
    const OborotRow& r = Row(row);
    if (column == 0) return r.code;
    if (column == 1) return r.name;
    // Columns 2-7 map to sums[0]-sums[5], e.g. column 6 is the closing debit.
    return AmountText(r.sums[static_cast<std::size_t>(column - 2)], view_.numbers);
}

std::string OborotSheet::HeaderText(int column, Lang lang) {
    switch (column) {
    case 0: return std::string(Pick(lang, "рахунок", "счет"));
    case 1: return std::string(Pick(lang, "найменування", "наименование"));
    case 2: return std::string(Pick(lang, "вх.зал.дебет", "вх.ост.дебет"));
    case 3: return std::string(Pick(lang, "вх.зал.кредит", "вх.ост.кредит"));
    case 4: return "дебет";
    case 5: return "кредит";
    case 6: return "сальдо дебет";
    case 7: return "сальдо кредит";
    default: return {};
    }
}

std::string OborotSheet::PlainCode(const std::string& code) const {
    // Only the first separator character is removed. An empty separator falls back to "/".
    const std::string sep = view_.separator.empty() ? std::string("/") : view_.separator.substr(0, 1);
    std::string out;
    for (char c : code)
        if (c != sep[0]) out += c;
    return out;
}

int OborotSheet::FindPrefix(std::string_view prefix) const {
    if (prefix.empty()) return -1;
    // Stops before TotalRow(), so the total row is never matched. The first prefix.size() bytes
    // are compared with both sides upper-cased, so case does not matter.
    for (int i = 0; i < TotalRow(); ++i) {
        const std::string plain = PlainCode(Row(i).code);
        if (plain.size() >= prefix.size() && UpperUtf8(plain.substr(0, prefix.size())) == UpperUtf8(prefix)) return i;
    }
    return -1;
}

bool OborotSheet::PassesPrintFilter(int row, int obPrint, int printGrouping) const {
    // The total row and anything beyond it fail this range check and give false.
    if (row < 0 || row >= TotalRow()) return false;
    const OborotRow& r = Row(row);
    // Group rows pass at every setting.
    if (r.kind != OborotRow::Kind::Data) return true;
    if (printGrouping > 0 && r.IsSummary()) return false;
    switch (obPrint) {
    case 0: return true;
    case 1: return !r.OffBalance() && !r.subAccount;
    // Any obPrint other than 0 or 1 behaves like 2.
    default: return !r.OffBalance();
    }
}

} // namespace srw
