#pragma once
// MbPosting: the month's transactions posted into the ledger table
// (turnovers and correspondent pairs of every row), in one pass over the
// journal as read.
//
// The rules are those of the plain loop it replaces, and the results are the
// same byte for byte; only the lookups are indexed:
//  - a code is taken to its row by Chart::IndexOf (the first row matching
//    it as a pattern). The answer depends on the code alone, so it is kept
//    per code for the month: a journal names a few thousand codes at most;
//  - a correspondent is added to the first pair of the list whose code the
//    incoming code matches as a pattern (TOborot::AddCorrespondent). Which
//    pair that is follows from the incoming code: with a blank first
//    sub-account byte it is the first pair of the same account, otherwise
//    the first pair of the same six bytes, and for a wildcard the first
//    pair of all. A short list is scanned over its codes packed into
//    integers (a few dozen compares, in one cache line or two); a list that
//    grows past kScanLimit gets the first position of each code and of each
//    account in a hash, so an account with correspondents in the thousands
//    costs no more per transaction than one with ten. The list keeps its
//    order either way: file B is written in it;
//  - the analytic step of a row looks at the transactions whose debit or
//    credit is that row's code exactly. They are collected here, in journal
//    order, so that the step reads a few thousand entries instead of the
//    whole month once per analytic account.
//
// Transactions naming a code outside the chart are not posted (the month
// is written without them and they are reported), but they still count for
// the analytic rows, as they did when the step scanned the whole journal.

#include <cstdint>
#include <functional>
#include <vector>

#include "balances/FlatCodeMap.h"
#include "balances/TOborot.h"
#include "ledger/Tranz.h"

namespace srw {

class Chart;

class MbPosting {
public:
    // Longest correspondent list that is scanned rather than indexed.
    static constexpr std::size_t kScanLimit = 128;

    // `items` is the table of TOborot, one item per chart row.
    MbPosting(const Chart& chart, std::vector<obitem>& items);

    // Posts every entry. `progress` hears percentages 0..99 as they change.
    void Post(const std::vector<TranEntry>& entries, const std::function<void(int)>& progress = {});

    // Codes outside the chart, each once in the order met, and the entries
    // that were not posted because of them.
    const std::vector<AccountCode>& Wrong() const { return wrong_; }
    const std::vector<TranEntry>& WrongEntries() const { return wrongEntries_; }

    // Indices into the posted entries whose debit or credit equals row's
    // code; null for a row that is not recalculated with the ledger.
    const std::vector<std::uint32_t>* AnalyticEntries(int row) const;

private:
    struct CodeInfo {
        int row = 0;        // Chart::IndexOf, the row count when missing
        int group = -1;     // analytic group of the exact code, -1 none
    };
    CodeInfo Lookup(const std::uint8_t* codeBytes);
    void AddCorrespondent(std::size_t item, int side, const std::uint8_t* codeBytes, double sum);

    const Chart& chart_;
    std::vector<obitem>& items_;
    int rows_;
    // Per code of the month: row + 1 in the low 16 bits, analytic group + 1 above.
    FlatCodeMap codes_;
    // Analytic rows grouped by their exact code (a chart may repeat a code).
    FlatCodeMap groupOfCode_;
    std::vector<std::vector<std::uint32_t>> groupEntries_;
    std::vector<int> rowGroup_;
    // The codes of every correspondent list packed (FlatCodeMap::PackCode),
    // in list order; index item * 2 + side (0 debit list, 1 credit list).
    std::vector<std::vector<std::uint64_t>> packed_;
    // First position of a code / an account in a list longer than
    // kScanLimit; the tag is item * 2 + side.
    FlatCodeMap firstOfCode_;
    FlatCodeMap firstOfAccount_;
    std::vector<AccountCode> wrong_;
    std::vector<TranEntry> wrongEntries_;
};

} // namespace srw
