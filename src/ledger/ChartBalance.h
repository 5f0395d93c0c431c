#pragma once
// Opening balances of the chart: how a balance is stored by account type,
// and the check that opening debits and credits agree.

#include <string>

#include "ledger/ChartRecord.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Chart;

// Stores an opening balance (credit c, debit d) by the record's type:
//   A  debit d - c, credit 0        P  debit 0, credit c - d
//   S  the difference on the larger side, the other 0
//   R, F and any other type: debit d, credit c as given.
// The year-end transfer sets next year's openings with the same rule.
void ApplyOpening(ChartRecord& record, double credit, double debit);

struct BalanceTotals {
    double debit = 0;
    double credit = 0;
    bool agrees = true;
};

// Opening debits and credits over the records that are neither summaries
// (flag 0) nor off-balance. They agree when they differ by less than one
// kopeck. The difference of two sums of doubles is itself inexact (10.01 -
// 10 is 0.00999999999999979), so the comparison allows for that error
// instead of letting a whole kopeck through.
BalanceTotals BalanceOf(const Chart& chart);

// "Не идет баланс по плану счетов!\rактив : ...\rпассив: ..." with the
// totals as amounts.
std::string BalanceMessage(const BalanceTotals& totals, Lang lang, const NumberFormat& fmt);

// BalanceOf, showing the message as an error when they do not agree;
// true when they agree.
bool CheckBalance(const Chart& chart, UserPrompt& prompt, Lang lang, const NumberFormat& fmt);

} // namespace srw
