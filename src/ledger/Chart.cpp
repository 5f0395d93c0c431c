/*
 * Holds the chart rows in a vector, plus two indexes to the first row for each exact code and for
 * each account. Every edit changes the vector through InsertOrdered or erase and then calls
 * RecomputeSummaries, which rebuilds both indexes. Assign and Clear also reindex, but leave the
 * summary rows as the file had them.
 */
#include "ledger/Chart.h"

#include <algorithm>

#include "ledger/ChartBalance.h"

namespace srw {

namespace {
// A pattern whose sub-account begins with a blank matches every sub-account
// of its account (CodeMatches); the first such record is the first row of
// the account.
bool MatchesWholeAccount(const AccountCode& pattern) { return pattern.subAccount()[0] == ' '; }
} // namespace

bool Chart::Assign(std::vector<ChartRecord> records) {
    const bool all = records.size() <= static_cast<std::size_t>(kMaxAccounts);
    if (!all) records.resize(kMaxAccounts);
    rows_ = std::move(records);
    Reindex();
    return all;
}

void Chart::Clear() {
    rows_.clear();
    Reindex();
}

void Chart::Reindex() {
    byCode_.clear();
    byAccount_.clear();
    for (int i = 0; i < AccountCount(); ++i) {
        const AccountCode code = rows_[static_cast<std::size_t>(i)].Code();
        // try_emplace keeps the first index for a repeated code or account, which gives the "first
        // matching record" rule in files holding duplicates.
        byCode_.try_emplace(code, i);
        byAccount_.try_emplace(std::string(code.account()), i);
    }
}

int Chart::IndexOf(const AccountCode& pattern) const {
    if (pattern.IsWildcard()) return 0;  // the first row, or the count of an empty chart
    // Only the first sub-account byte is tested, as CodeMatches does, so the pattern 20 finds the
    // first row whose account is 20.
    if (MatchesWholeAccount(pattern)) {
        auto it = byAccount_.find(std::string(pattern.account()));
        return it == byAccount_.end() ? AccountCount() : it->second;
    }
    auto it = byCode_.find(pattern);
    return it == byCode_.end() ? AccountCount() : it->second;
}

const ChartRecord* Chart::FindAccount(const AccountCode& pattern) const {
    const int i = IndexOf(pattern);
    return i < AccountCount() ? &rows_[static_cast<std::size_t>(i)] : nullptr;
}

bool Chart::IsOffBalance(const AccountCode& code) const {
    if (code.IsWildcard()) return false;
    const ChartRecord* r = FindAccount(code);
    return r && r->IsOffBalance();
}

bool Chart::Belongs(const AccountCode& code, const AccountCode& pattern) const {
    if (!CodeMatches(code, pattern)) return false;
    // Code 20/1 of type F against an on-balance pattern 20 matches but does not belong. A code
    // against itself belongs whenever it matches.
    return code.subAccount() == pattern.subAccount() || IsOffBalance(code) == IsOffBalance(pattern);
}

AccountCode Chart::GoodsAccountFor(std::uint8_t goodsCode) const {
    for (const auto& r : rows_)
        if (r.Has(ChartRecord::kGoods) && r.GoodsCode() == goodsCode) return r.Code();
    return AccountCode();
}

std::string Chart::TypeName(char type, Lang lang) {
    switch (type) {
    case 'A': return std::string(Pick(lang, "активний", "активный"));
    case 'P': return std::string(Pick(lang, "пасивний", "пассивный"));
    case 'R': return std::string(Pick(lang, "розверн.сальдо", "разверн.сальдо"));
    case 'S': return std::string(Pick(lang, "зверн.сальдо", "сверн.сальдо"));
    case 'F': return std::string(Pick(lang, "забалансовий", "забалансовый"));
    default: return {};
    }
}

void Chart::InsertOrdered(const ChartRecord& record) {
    const AccountCode code = record.Code();
    // The new row goes before the first row that is equal or later, so 100 lands between 10/10 and
    // 20. A duplicate goes before its twin and becomes the row that lookups find.
    auto at = std::find_if(rows_.begin(), rows_.end(),
                           [&](const ChartRecord& r) { return CompareCodes(r.Code(), code) >= 0; });
    rows_.insert(at, record);
}

bool Chart::InsertAccount(const ChartRecord& record) {
    if (AccountCount() >= kMaxAccounts) return false;
    InsertOrdered(record);
    RecomputeSummaries();
    return true;
}

bool Chart::RemoveAccount(const AccountCode& code) {
    // A code with a blank sub-account removes the first row of that account. In a chart kept in
    // chart order, that is its synthetic row when there is one.
    const int i = IndexOf(code);
    if (i >= AccountCount()) return false;
    rows_.erase(rows_.begin() + i);
    RecomputeSummaries();
    return true;
}

bool Chart::ReplaceAccount(int index, ChartRecord record) {
    if (index < 0 || index >= AccountCount()) return false;
    const ChartRecord& old = rows_[static_cast<std::size_t>(index)];
    // The openings are copied before erase, because erase leaves `old` dangling.
    record.SetDebet(old.Debet());
    record.SetCredit(old.Credit());
    rows_.erase(rows_.begin() + index);
    InsertOrdered(record);
    RecomputeSummaries();
    return true;
}

bool Chart::SetOpening(const AccountCode& code, double credit, double debit) {
    const int i = IndexOf(code);
    if (i >= AccountCount()) return false;
    // Summaries are not recomputed here, so the synthetic account's totals follow only at the next
    // RecomputeSummaries.
    ApplyOpening(rows_[static_cast<std::size_t>(i)], credit, debit);
    return true;
}

void Chart::RecomputeSummaries() {
    // The rows of one account follow each other in chart order; "the
    // following records of the same account" are that run.
    auto runEnd = [&](std::size_t i) {
        // A run ends at the first row of another account. Rows of one account scattered by another
        // tool therefore count only within the run that follows the synthetic row.
        std::size_t j = i + 1;
        while (j < rows_.size() && rows_[j].Code().account() == rows_[i].Code().account()) ++j;
        return j;
    };

    // 1. Flag 0 of every synthetic account.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ChartRecord& syn = rows_[i];
        if (syn.Code().HasSubAccount()) {
            syn.Set(ChartRecord::kHasSubAccounts, false);  // only a synthetic account sums
            continue;
        }
        bool any = false;
        // 20 (A) followed only by 20/1 (F) gets no flag; 20 (F) followed by 20/1 (F) gets it.
        for (std::size_t j = i + 1, end = runEnd(i); j < end && !any; ++j)
            any = rows_[j].Code().HasSubAccount() && (syn.IsOffBalance() || !rows_[j].IsOffBalance());
        syn.Set(ChartRecord::kHasSubAccounts, any);
    }

    // 2. A synthetic record for every on-balance sub-account without one.
    Reindex();
    std::vector<ChartRecord> missing;
    for (const auto& r : rows_) {
        if (!r.Code().HasSubAccount() || r.IsOffBalance()) continue;
        const AccountCode syn = r.Code().Synthetic();
        if (byCode_.count(syn)) continue;
        // Sub-accounts 20/1 and 20/2 with no row 20 yield a single new row 20.
        if (std::any_of(missing.begin(), missing.end(), [&](const ChartRecord& m) { return m.Code() == syn; }))
            continue;
        ChartRecord s = r;
        s.SetCode(syn);
        s.Set(ChartRecord::kHasSubAccounts, true);
        missing.push_back(s);
    }
    for (const auto& s : missing) {
        // Once the chart is full, the remaining synthetic rows are not added.
        if (AccountCount() >= kMaxAccounts) break;
        InsertOrdered(s);
    }

    // 3. Opening totals of every summary row.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        ChartRecord& syn = rows_[i];
        if (!syn.IsSummary()) continue;
        double debit = 0, credit = 0;
        for (std::size_t j = i + 1, end = runEnd(i); j < end; ++j) {
            const ChartRecord& sub = rows_[j];
            if (!sub.Code().HasSubAccount()) continue;
            if (sub.IsOffBalance() && !syn.IsOffBalance()) continue;
            debit += sub.Debet();
            credit += sub.Credit();
        }
        // Synthetic 20 of type A over 20/1 with debit 100 and 20/2 with credit 30 stores debit 70,
        // credit 0.
        ApplyOpening(syn, credit, debit);
    }
    Reindex();
}

} // namespace srw
