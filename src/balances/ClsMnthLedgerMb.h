#pragma once
// The period operations' view of the real calculators: the General Ledger
// (MbCalc, TOborot) and the analytic rests (TAnCalc) of the working year.
//
// The goods calculator's year-end carry-over belongs to the warehouse, which
// this subsystem sits below and which offers none yet: CarryGoodsRests
// answers false, so the year end reports those accounts as not carried
// instead of claiming them. RecalcGoods uses the analytic environment's
// goodsRecalc hook when the program set one.

#include "balances/ClsMnthLedger.h"
#include "balances/MbCalc.h"
#include "balances/TAnCalc.h"

namespace srw {

class ClsMnthLedgerMb final : public ClsMnthLedger {
public:
    // `calc` of the working year (its environment names the chart and the
    // prompt); `an`: the analytic rests of the same year and chart.
    ClsMnthLedgerMb(MbCalc& calc, AnEnv an) : calc_(calc), an_(std::move(an)) {}

    bool CalcMonth(int month) override;
    void CheckMB(int lastMonth) override { calc_.CheckMB(lastMonth); }
    int FirstMonthToCalc() override { return calc_.FirstMonthToCalc(); }
    std::vector<RowRests> ClosingRests(int month) override;
    bool CarryAnalyticRests(const AccountCode& account) override;
    bool RecalcGoods(const AccountCode& account, int month) override;
    bool CarryGoodsRests(const AccountCode&) override { return false; }

private:
    MbCalc& calc_;
    AnEnv an_;
};

} // namespace srw
