#pragma once
// The chart of accounts of the working year, in memory.
//
// This is the record-holding half of the program's `TShForm`; the picker
// window that shares the name there is AccountPicker (ledger/ui), and the
// file side is ChartFile. One Chart lives for the session, owned by the main
// window and passed to whoever looks accounts up; it is reloaded when the
// working year changes.
//
// Order. Records are kept as loaded (file order) and every insertion goes
// before the first record that does not sort below it, so a chart written
// by this program stays in chart order (CompareCodes). A file written by
// another tool may hold duplicates or a different order; nothing here
// reorders it behind the user's back.
//
// Lookups. "The first record whose code matches the pattern" is the rule
// every caller relies on (a blank sub-account finds the synthetic account
// before its sub-accounts). Two hashes answer it in constant time: exact
// code -> first row, and account -> first row with that account (what a
// pattern with a blank sub-account matches first). Both are rebuilt after
// every change, which for at most 2 000 rows costs nothing next to the
// whole-file save that follows every edit.
//
// Summaries. After every insertion, removal and edit the summary rows are
// recomputed (RecomputeSummaries): a synthetic account with qualifying
// sub-accounts carries flag 0 and their opening totals, and a sub-account
// whose synthetic account is missing gets one.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ledger/AccountCode.h"
#include "ledger/ChartRecord.h"
#include "storage/common/Lang.h"

namespace srw {

class Chart {
public:
    static constexpr int kMaxAccounts = 2000;

    int AccountCount() const { return static_cast<int>(rows_.size()); }
    const ChartRecord& GetAccount(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    const std::vector<ChartRecord>& Records() const { return rows_; }

    // Replaces the records as read from a file, in their order, up to
    // kMaxAccounts; false when some were left out.
    bool Assign(std::vector<ChartRecord> records);
    void Clear();

    // First record matching the pattern; AccountCount() when none.
    int IndexOf(const AccountCode& pattern) const;
    // The first matching record, or nullptr; valid until the chart changes.
    const ChartRecord* FindAccount(const AccountCode& pattern) const;
    // The first matching record has type F; false for a "*" pattern or no match.
    bool IsOffBalance(const AccountCode& code) const;
    // The code matches the pattern, and either the sub-accounts are identical
    // or code and pattern are both on-balance or both off-balance.
    bool Belongs(const AccountCode& code, const AccountCode& pattern) const;
    // The first goods account (flag 7) with this goods code; blank when none.
    AccountCode GoodsAccountFor(std::uint8_t goodsCode) const;

    // "активный" ... "забалансовый"; empty for another letter.
    static std::string TypeName(char type, Lang lang);

    // Inserts in chart order and recomputes the summaries. False (nothing
    // changed) when the chart is full.
    bool InsertAccount(const ChartRecord& record);
    // Removes the first record matching the code and recomputes the
    // summaries; false when none matched.
    bool RemoveAccount(const AccountCode& code);
    // The record at `index` edited: the new record keeps the old opening
    // balances, the old one is removed and the new one inserted in order,
    // then the summaries are recomputed. False for a bad index.
    bool ReplaceAccount(int index, ChartRecord record);
    // Flag 0 of every synthetic account, missing synthetic accounts, and the
    // opening totals of every summary row.
    void RecomputeSummaries();
    // Stores an opening balance on the first matching record by its type
    // (see ApplyOpening); false when none matched.
    bool SetOpening(const AccountCode& code, double credit, double debit);

    // The record data the chart file held when it was last read or written
    // by this chart (concatenated), so that a save can tell whether another
    // workstation changed the file meanwhile. Kept by ChartFile.
    const std::string& FileImage() const { return fileImage_; }
    void SetFileImage(std::string image) { fileImage_ = std::move(image); }

private:
    void Reindex();
    // Insertion point in chart order; no summaries, no reindex.
    void InsertOrdered(const ChartRecord& record);

    std::vector<ChartRecord> rows_;
    std::unordered_map<AccountCode, int> byCode_;
    std::unordered_map<std::string, int> byAccount_;
    std::string fileImage_;
};

} // namespace srw
