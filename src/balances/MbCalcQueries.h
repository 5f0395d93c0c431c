#pragma once
// The ledger queries the templates, journals and the General Ledger page
// call. They read the files as they are: callers that need current figures
// run CheckMB first.

#include "balances/LedgerFile.h"
#include "ledger/AccountCode.h"
#include "storage/common/Result.h"

namespace srw {

class Chart;

struct ShRests {
    double closeDebit = 0, closeCredit = 0, turnDebit = 0, turnCredit = 0;
};

// One chart row's figures for month m from file A (m = 0: the chart's
// opening rests, zero turnovers). All zero when the account is not in the
// chart or block m is missing or does not match the chart.
ShRests GetShRests(const LedgerFile& files, const Chart& chart, int month, const AccountCode& account);

// Sum of file B over first <= MONTH <= last where the debit code matches the
// debit pattern and the credit code the credit pattern; 0 when a pattern has
// no chart row.
double GetKorOborot(const LedgerFile& files, const Chart& chart, const AccountCode& debit, const AccountCode& credit,
                    int first, int last);

// The expansion amount of file C for the code and month: the first live
// record with that code and month is overwritten, else one is appended.
// The month and the later ones become stale, so that CheckMB applies it.
Result SetExpansion(const LedgerFile& files, const AccountCode& account, int month, double amount, Lang lang);

} // namespace srw
