/*
 * Builds the balance grid from the chart and the month's closing rests, choosing by mode between
 * ByType and BySections at construction. Both fill the two sides through Next, which hands out the
 * next free row of one side and grows rows_ as needed. The sides therefore grow independently, and
 * the shorter one leaves empty cells. Totals accumulate in totals_: ByType puts them in a closing
 * row, BySections in the header. Cell maps a grid row and column to rows_[row - 1] and side column
 * / 3, and CellText and AccountAt read through it.
 */
#include "reports/QbalansSheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ledger/Chart.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

bool ReadInt(std::string_view text, int& n) {
    // Surrounding blanks are ignored, but the whole rest must be an integer: " 3 " reads 3, while
    // "3a" and "" fail. from_chars also rejects a leading "+".
    const std::string t = TrimBoth(text);
    if (t.empty()) return false;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, n);
    return ec == std::errc() && p == end;
}

} // namespace

QbalansSheet::QbalansSheet(const Chart& chart, const std::vector<obitem>& items, QbalansView view)
    : chart_(chart), items_(items), view_(std::move(view)) {
    if (view_.mode == BalansMode::ByAccounts || view_.mode == BalansMode::BySubAccounts) ByType();
    else BySections();
}

QbalansCell& QbalansSheet::Next(int side) {
    // Post-increment, so the side's counter names the row handed out now. For example, the third
    // asset goes to rows_[2] whether or not the liability side has reached it.
    const std::size_t r = static_cast<std::size_t>(used_[static_cast<std::size_t>(side)]++);
    // New rows start with two empty cells, so the other side of a grown row shows nothing.
    if (rows_.size() <= r) rows_.resize(r + 1);
    return rows_[r][static_cast<std::size_t>(side)];
}

void QbalansSheet::ByType() {
    header_[2] = "АКТИВ";
    header_[5] = Pick(view_.lang, "ПАСИВ", "ПАССИВ");
    const int n = std::min(static_cast<int>(items_.size()), chart_.AccountCount());
    for (int i = 0; i < n; ++i) {
        const ChartRecord& rec = chart_.GetAccount(i);
        if (rec.IsOffBalance()) continue;
        const bool sub = rec.Code().HasSubAccount();
        // BySubAccounts takes every sub-account and every non-summary account, leaving a summary
        // account to its sub-accounts. ByAccounts takes only codes without a sub-account.
        const bool taken = view_.mode == BalansMode::ByAccounts ? !sub : (sub || !rec.IsSummary());
        if (!taken) continue;
        const obitem& it = items_[static_cast<std::size_t>(i)];
        const double rests[2] = {it.closeDebit, it.closeCredit};
        for (int side = 0; side < 2; ++side) {
            // Rests within half a cent of zero are left out. An account with rests on both sides
            // appears on both.
            if (std::fabs(rests[side]) <= 0.005) continue;
            QbalansCell& c = Next(side);
            c.code = FormatCode(rec.Code(), view_.separator);
            c.name = rec.Name();
            c.amount = rests[side];
            c.hasAmount = true;
            c.item = i;
            totals_[static_cast<std::size_t>(side)] += rests[side];
        }
    }
    rows_.emplace_back();
    // Read after the push, so rows_.size() equals the grid row of this last element. For example,
    // three rows before it put the totals at grid row 4.
    totalRow_ = static_cast<int>(rows_.size());
    Row& total = rows_.back();
    total[0].name = Pick(view_.lang, "разом актив", "итого актив");
    total[1].name = Pick(view_.lang, "разом пасив", "итого пассив");
    for (int side = 0; side < 2; ++side) {
        total[static_cast<std::size_t>(side)].amount = totals_[static_cast<std::size_t>(side)];
        // Totals always show an amount, even zero.
        total[static_cast<std::size_t>(side)].hasAmount = true;
    }
}

void QbalansSheet::BySections() {
    header_[1] = Pick(view_.lang, "АКТИВИ", "АКТИВЫ");
    header_[4] = Pick(view_.lang, "КАПІТАЛ та ЗОБОВ\"ЯЗАННЯ", "КАПИТАЛ и ОБЯЗАТЕЛЬСТВА");
    int n = 0;
    // Lines whose text before the first point is not an integer are skipped and add no row.
    for (const std::string& line : view_.assetSections)
        if (SectionNumber(line, n)) Section(0, line, n);
    for (const std::string& line : view_.liabilitySections)
        if (SectionNumber(line, n)) Section(1, line, n);
    // Filled after all sections, so the header shows the sum of the section sums.
    header_[2] = AmountText(totals_[0], view_.numbers);
    header_[5] = AmountText(totals_[1], view_.numbers);
}

void QbalansSheet::Section(int side, const std::string& line, int n) {
    const std::size_t s = static_cast<std::size_t>(side);
    // The heading's index is kept rather than a reference, because later Next calls may resize
    // rows_ and move it.
    const std::size_t head = static_cast<std::size_t>(used_[s]);
    Next(side).name = line;
    double sum = 0;
    const int count = std::min(static_cast<int>(items_.size()), chart_.AccountCount());
    for (int i = 0; i < count; ++i) {
        const ChartRecord& rec = chart_.GetAccount(i);
        const std::string asset = rec.BalanceAsset(), liability = rec.BalanceLiability();
        // Sections match by number. A blank or non-numeric field reads 0 and matches no section
        // except one numbered 0.
        if (FieldSection(side == 0 ? asset : liability) != n) continue;
        const bool sub = rec.Code().HasSubAccount();
        bool listed;
        if (sub) listed = view_.mode == BalansMode::SectionSubAccounts;
        else if (rec.IsSummary()) listed = view_.mode == BalansMode::SectionAccounts;
        else listed = view_.mode != BalansMode::BySections;
        // BySections lists no accounts but still sums every account without a sub-account. The
        // other modes sum only what they list.
        if (!listed && !(view_.mode == BalansMode::BySections && !sub)) continue;
        const obitem& it = items_[static_cast<std::size_t>(i)];
        double value;
        // With the other side's field blank, the net rest is used: debit 0 and credit 50 gives -50
        // among the assets. With both fields set, each side takes its own rest.
        if (side == 0) value = TrimBoth(liability).empty() ? it.closeDebit - it.closeCredit : it.closeDebit;
        else value = TrimBoth(asset).empty() ? it.closeCredit - it.closeDebit : it.closeCredit;
        sum += value;
        // Near-zero values are summed but not listed.
        if (!listed || std::fabs(value) <= 0.001) continue;
        if (std::fabs(it.closeDebit) <= 0.001 && std::fabs(it.closeCredit) <= 0.001) continue;
        QbalansCell& c = Next(side);
        c.code = FormatCode(rec.Code(), view_.separator);
        c.name = rec.Name();
        c.amount = value;
        c.hasAmount = true;
        c.item = i;
    }
    // The heading cell gets the section sum, zero included.
    QbalansCell& headCell = rows_[head][s];
    headCell.amount = sum;
    headCell.hasAmount = true;
    totals_[s] += sum;
}

std::string QbalansSheet::CellText(int row, int column) const {
    if (column < 0 || column >= kColumns) return {};
    if (row == 0) return header_[static_cast<std::size_t>(column)];
    const QbalansCell* c = Cell(row, column);
    if (!c) return {};
    // Columns 0 and 3 are the code, 1 and 4 the name, and 2 and 5 the amount of the side.
    switch (column % 3) {
    case 0: return c->code;
    case 1: return c->name;
    default: return c->hasAmount ? AmountText(c->amount, view_.numbers) : std::string();
    }
}

const QbalansCell* QbalansSheet::Cell(int row, int column) const {
    // Row 0 is the header and has no cell.
    if (row < 1 || row >= RowCount() || column < 0 || column >= kColumns) return nullptr;
    return &rows_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column / 3)];
}

int QbalansSheet::AccountAt(int row, int column) const {
    const QbalansCell* c = Cell(row, column);
    // Headings, totals and empty cells have item -1.
    return c ? c->item : -1;
}

bool QbalansSheet::SectionNumber(const std::string& line, int& n) {
    const std::size_t dot = line.find('.');
    if (dot == std::string::npos) return false;
    // "1. Title" reads 1. A line without a point, or with "A" before its point, gives false.
    return ReadInt(std::string_view(line).substr(0, dot), n);
}

int QbalansSheet::FieldSection(const std::string& field) {
    int n = 0;
    return ReadInt(field, n) ? n : 0;
}

std::string QbalansSheet::Caption(int month, Lang lang) {
    return "Баланс за " + MonthName(month, lang, false);
}

} // namespace srw
