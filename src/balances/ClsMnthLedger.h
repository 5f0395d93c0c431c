#pragma once
// What the period operations (month closing, "пересчет остатков", year end)
// need from the General Ledger calculator, the analytic rests calculator and
// the goods calculator. The operations are written against this interface
// so that they can be tested with a fake ledger of hand-computed figures;
// ClsMnthLedgerMb is the implementation over the real calculators.

#include <vector>

#include "ledger/AccountCode.h"

namespace srw {

// Closing rests of one chart row, as TOborot::LoadRests gives them.
struct RowRests {
    double debit = 0;
    double credit = 0;
};

class ClsMnthLedger {
public:
    virtual ~ClsMnthLedger() = default;

    // Recalculates one month of the working year; false when transactions
    // with accounts missing from the chart were met or the run was aborted.
    virtual bool CalcMonth(int month) = 0;
    // Brings the ledger up to `lastMonth`, asking first; the person may
    // refuse, and the settings may forbid it.
    virtual void CheckMB(int lastMonth) = 0;
    // The first month whose figures are missing or stale; 13 when every
    // month is current.
    virtual int FirstMonthToCalc() = 0;
    // The rests at the end of `month` of every chart row, in chart order
    // (TOborot::LoadRests: the last computed month at or before it).
    virtual std::vector<RowRests> ClosingRests(int month) = 0;

    // Year end: the level-1 analytic rests of the account at the end of
    // December become the opening rests (month 0) of the next year's file.
    // False when they could not be read or written.
    virtual bool CarryAnalyticRests(const AccountCode& account) = 0;
    // The goods calculator: recalculates a goods account for a month / carries
    // its goods rests over to the next year. False when it cannot (no goods
    // calculator, or an account it cannot set up).
    virtual bool RecalcGoods(const AccountCode& account, int month) = 0;
    virtual bool CarryGoodsRests(const AccountCode& account) = 0;
};

} // namespace srw
