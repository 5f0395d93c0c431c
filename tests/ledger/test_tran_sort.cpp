// The three orders of a transaction list: keys, stability, and a total order
// whatever the input order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "test_tran_fixture.h"

namespace srw::test {
namespace {

TranEntry Entry(int recNo, int month, int day, const char* debit, const char* credit, double sum, const char* doc,
                std::uint16_t numOp) {
    return TranEntry{MakeTran(day, debit, credit, sum, doc, numOp), static_cast<std::uint8_t>(month), recNo, false};
}

std::vector<std::int32_t> Order(const TTran& tt) {
    std::vector<std::int32_t> out;
    for (const auto& e : tt.Entries()) out.push_back(e.recNo);
    return out;
}

// Sorts every permutation of the entries and expects one result.
void ExpectSameOrderFromEveryInput(std::vector<TranEntry> entries, const std::function<void(TTran&)>& sort,
                                   const std::vector<std::int32_t>& expected) {
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.recNo < b.recNo; });
    do {
        TTran tt(JournalEnv{});
        for (const auto& e : entries) tt.Add(e);
        sort(tt);
        ASSERT_EQ(Order(tt), expected);
    } while (std::next_permutation(entries.begin(), entries.end(),
                                   [](const auto& a, const auto& b) { return a.recNo < b.recNo; }));
}

TEST(SortByDay, MonthDayDocumentOperationThenFileOrder) {
    const std::vector<TranEntry> entries = {
        Entry(1, 3, 5, "301", "70", 1, "2", 1), Entry(2, 2, 9, "301", "70", 1, "1", 1),
        Entry(3, 3, 5, "301", "70", 1, "10", 1), Entry(4, 3, 1, "301", "70", 1, "9", 9),
        Entry(5, 3, 5, "301", "70", 1, "2", 0),
    };
    ExpectSameOrderFromEveryInput(entries, [](TTran& t) { t.SortByDay(); }, {2, 4, 3, 5, 1});

    // Entries equal in every key keep the order they had.
    TTran tt(JournalEnv{});
    for (int i = 1; i <= 4; ++i) tt.Add(Entry(10 - i, 3, 1, "301", "70", 1, "1", 1));
    tt.SortByDay();
    EXPECT_EQ(Order(tt), (std::vector<std::int32_t>{9, 8, 7, 6}));
}

TEST(SortByDaySum, AccountOnTheDebitFirstOnTheCreditLastThenAmount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<TranEntry> entries = {
        Entry(1, 3, 1, "70", "301", 5, "1", 1),   // 301 on the credit: last
        Entry(2, 3, 1, "301", "70", 50, "1", 1),  // on the debit: first
        Entry(3, 3, 1, "301", "70", 7, "1", 1),
        Entry(4, 3, 1, "20", "70", 1, "1", 1),    // neither side
        Entry(5, 3, 1, "301", "70", nan, "1", 1), // an unreadable amount still has its place
        Entry(6, 3, 1, "301/1", "301", 3, "1", 1),
    };
    ExpectSameOrderFromEveryInput(entries, [](TTran& t) { t.SortByDaySum(Code("301")); }, {3, 2, 5, 6, 4, 1});
}

TEST(SortByDayAndOperDoc, NumbersBeforeTextsInOneConsistentOrder) {
    // Compared as numbers when both are and as texts otherwise, these three
    // go round in a circle: 2 < 10 (numbers), 10 < 1a and 1a < 2 (texts).
    const std::vector<TranEntry> circle = {
        Entry(1, 3, 1, "301", "70", 1, "1a", 1),
        Entry(2, 3, 1, "301", "70", 1, "10", 1),
        Entry(3, 3, 1, "301", "70", 1, "2", 1),
    };
    ExpectSameOrderFromEveryInput(circle, [](TTran& t) { t.SortByDayAndOperDoc(Code("*")); }, {3, 2, 1});

    // The producing operation's number comes from the caller's look-up; it
    // may be longer than any integer type.
    const std::vector<TranEntry> looked = {
        Entry(1, 3, 1, "301", "70", 1, "", 4),
        Entry(2, 3, 1, "301", "70", 1, "", 2),
        Entry(3, 3, 1, "301", "70", 1, "", 3),
        Entry(4, 3, 1, "301", "70", 1, "", 1),
        Entry(5, 3, 1, "70", "20", 1, "", 1),
    };
    auto docOf = [](const TranEntry& e) -> std::string {
        switch (e.rec.NumOp()) {
        case 4: return "100000000000000000000";
        case 2: return "99999999999999999999";
        case 3: return "0007";
        default: return " 7 ";
        }
    };
    ExpectSameOrderFromEveryInput(
        looked, [&](TTran& t) { t.SortByDayAndOperDoc(Code("301"), docOf); }, {4, 3, 2, 1, 5});
}

} // namespace
} // namespace srw::test
