/*
 * Builds a banded income-tax scale from text lines and computes the tax with it. The constructor
 * keeps the rows in the order given, without sorting, and always ends them with a closing row, so
 * rows_ is never empty. Tax walks the rows in that order.
 */
#include "ledger/IncomeTaxScale.h"

#include <algorithm>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {
constexpr double kClosingThreshold = 1000000000.0;
constexpr double kDefaultRate = 20.0;
} // namespace

IncomeTaxScale::IncomeTaxScale(const std::vector<std::string>& lines) {
    const NumberFormat fmt;
    bool broken = false;
    for (const std::string& raw : lines) {
        const std::string line = TrimBoth(raw);
        // Blank lines are skipped and do not mark the scale as broken.
        if (line.empty()) continue;
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) {
            broken = true;
            break;
        }
        auto threshold = ParseNumber(line.substr(0, space), fmt);
        auto rate = ParseNumber(TrimBoth(line.substr(space + 1)), fmt);
        if (!threshold || !rate) {
            broken = true;
            break;
        }
        rows_.push_back({*threshold, *rate});
    }
    // A bad line also discards the rows read before it.
    if (broken) rows_.clear();
    const double last = rows_.empty() ? kDefaultRate : rows_.back().rate;
    rows_.push_back({kClosingThreshold, last});
}

double IncomeTaxScale::Tax(double amount) const {
    if (rows_.empty() || amount <= rows_.front().threshold) return 0.0;
    double tax = 0.0;
    // Example: rows {1000,10}, {5000,20} and the closing row. An amount of 6000 gives 4000×10% +
    // 1000×20% = 600; an amount of 3000 gives 2000×10% = 200.
    for (std::size_t i = 0; i < rows_.size() && rows_[i].threshold < amount; ++i) {
        // The last row has no upper threshold, so its band runs up to the amount itself.
        const double upper = i + 1 < rows_.size() ? std::min(amount, rows_[i + 1].threshold) : amount;
        if (upper > rows_[i].threshold) tax += (upper - rows_[i].threshold) * rows_[i].rate / 100.0;
    }
    return tax;
}

} // namespace srw
