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
//    the pair of the same six bytes, and for a wildcard the first pair of
//    the list. Every code of the month gets a small number, and so does
//    every account, so a list is searched over 32-bit numbers, four or eight
//    per compare: sixty pairs are a few cache lines. A list longer than
//    kScanLimit gets the first position of each code and each account in a
//    hash instead, so an account with correspondents in the thousands costs
//    no more per transaction than one with ten. (A hash of every pair of the
//    month, tried first, was slower: a probe into megabytes misses the
//    cache where a short scan does not);
//  - the month is posted in two passes. The first takes each code to its
//    number and row and counts the postings of each list; the second posts
//    into one block of memory where each list has room for as many pairs as
//    it has postings, so no list grows pair by pair. The lists of the items
//    are built at the end, each reserved to its size, in the order their
//    pairs were first met: file B is written in that order;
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
    static constexpr std::size_t kScanLimit = 256;

    // The month's working arrays (some sixteen bytes a transaction and a
    // dozen a pair). A run keeps one and hands it to the posting of every
    // month, so that later months write into pages already there instead of
    // fresh ones the kernel must fault in and zero.
    struct Memory {
        std::vector<std::uint32_t> numbers;   // per entry: debit and credit code numbers
        std::vector<double> sums;             // per entry
        std::vector<std::uint32_t> pairCode;
        std::vector<std::uint32_t> pairAccount;
        std::vector<double> pairSum;
    };

    // `items` is the table of TOborot, one item per chart row. Pairs already
    // in its lists stay first, as if posted before. `memory` (may be null)
    // is reused and must outlive the posting.
    MbPosting(const Chart& chart, std::vector<obitem>& items, Memory* memory = nullptr);

    // Posts the debit pairs into the posting's own arrays only: the items'
    // lists stay as they are, and DebitPairs(row) gives what the row's debit
    // list would hold. The recalculation asks for this: file B holds each
    // pair once, under its debit account, and is written straight from
    // here; nothing it writes reads the credit lists. Building lists it
    // would only copy out again cost a few thousand allocations a month.
    void LeaveLists() { lists_ = false; }

    // The debit pairs of a row, in list order: those it held first, then the
    // ones met this month in the order met.
    class Pairs {
    public:
        std::size_t Size() const { return size_; }
        const AccountCode& Code(std::size_t k) const { return p_->codes_[p_->mem_.pairCode[start_ + k]].code; }
        double Sum(std::size_t k) const { return p_->mem_.pairSum[start_ + k]; }

    private:
        friend class MbPosting;
        Pairs(const MbPosting* p, std::size_t start, std::size_t size) : p_(p), start_(start), size_(size) {}
        const MbPosting* p_;
        std::size_t start_, size_;
    };
    Pairs DebitPairs(std::size_t row) const;

    // Posts every entry and rebuilds the items' correspondent lists.
    // `progress` hears percentages 0..99 as they change.
    void Post(const std::vector<TranEntry>& entries, const std::function<void(int)>& progress = {});

    // The same fed one entry at a time, as a journal is read, so that the
    // month need not be kept as a list: Add each entry in journal order,
    // then Finish, once. Post is Add over the list and Finish.
    void Add(const TranEntry& entry);
    void Finish(const std::function<void(int)>& progress = {});
    // Entries added so far.
    std::size_t Count() const { return count_; }

    // Copies the entries the analytic rows need (those naming an analytic
    // row's code) into `into` as they are added; AnalyticEntries then index
    // `into` rather than the whole month. Call before the first Add.
    void CollectAnalytic(std::vector<TranEntry>* into) { analyticInto_ = into; }

    // Codes outside the chart, each once in the order met, and the entries
    // that were not posted because of them.
    const std::vector<AccountCode>& Wrong() const { return wrong_; }
    const std::vector<TranEntry>& WrongEntries() const { return wrongEntries_; }

    // Indices into the posted entries (or into the collected ones) whose
    // debit or credit equals row's code; null for a row that is not
    // recalculated with the ledger.
    const std::vector<std::uint32_t>* AnalyticEntries(int row) const;

private:
    // A code met this month; its number is its index in codes_.
    struct CodeInfo {
        AccountCode code;
        int row = 0;                 // Chart::IndexOf, the row count when missing
        int group = -1;              // analytic group of the exact code, -1 none
        std::uint32_t account = 0;   // number of the code's account
        bool whole = false;          // blank first sub-account byte
        bool wildcard = false;
    };
    std::uint32_t Number(const std::uint8_t* codeBytes);
    // Room for `extra` more pairs in every list, the pairs they hold first.
    void Layout(const std::vector<std::uint32_t>& extra);
    void AddCorrespondent(std::size_t list, std::uint32_t code, double sum);
    // The per-entry arrays of mem_ hold at least `entries` (they only grow).
    void Room(std::size_t entries);
    void Append(std::size_t list, std::uint32_t code, double sum);
    void BuildLists();

    const Chart& chart_;
    std::vector<obitem>& items_;
    int rows_;
    std::vector<CodeInfo> codes_;
    FlatCodeMap numberOf_;           // packed code -> number
    FlatCodeMap accountNumber_;      // packed account -> number
    // Analytic rows grouped by their exact code (a chart may repeat a code).
    FlatCodeMap groupOfCode_;
    std::vector<std::vector<std::uint32_t>> groupEntries_;
    std::vector<int> rowGroup_;
    // The pairs of list l (item * 2 + side) are at start_[l] .. + size_[l]
    // of the three pair arrays of mem_: code number, account number, sum.
    Memory own_;
    Memory& mem_;
    std::vector<std::size_t> start_;
    std::vector<std::uint32_t> size_;
    // First position of a code / an account in a list longer than
    // kScanLimit; the key is list << 48 | number.
    FlatCodeMap firstOfCode_;
    FlatCodeMap firstOfAccount_;
    std::size_t count_ = 0;
    std::vector<std::uint32_t> postings_;   // per list: postings it may get this month
    std::vector<TranEntry>* analyticInto_ = nullptr;
    bool lists_ = true;   // build the items' lists; false: debit pairs only, kept here
    std::vector<AccountCode> wrong_;
    std::vector<TranEntry> wrongEntries_;
};

} // namespace srw
