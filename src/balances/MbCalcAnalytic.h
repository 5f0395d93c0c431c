#pragma once
// The analytic step of the recalculation over the analytic rests
// calculator: one TAnCalc for the run, with its run state on (each month
// starts from the rests the month before left in memory, the stamp files
// are written when the run ends), and the journal stamp taken before the
// month's transactions are read.

#include <array>
#include <memory>

#include "balances/MbCalc.h"
#include "balances/TAnCalc.h"

namespace srw {

class MbCalcAnalytic final : public MbAnalyticStep {
public:
    explicit MbCalcAnalytic(AnEnv env);
    void BeforeRead(int month) override;
    bool Step(int month, const ChartRecord& row, const TTran& transactions, double& closeDebit,
              double& closeCredit) override;
    bool StepOn(int month, const ChartRecord& row, const TTran& transactions,
                const std::vector<std::uint32_t>* entries, double& closeDebit, double& closeCredit) override;
    void Finish() override;
    bool StampsAhead() const override { return true; }
    bool EntriesSuffice() const override { return true; }

private:
    AnEnv env_;
    std::unique_ptr<TAnCalc> calc_;
    // Per month: BeforeRead(M + 1) may come while the steps of M run.
    std::array<JournalStamp, 13> used_{};
};

} // namespace srw
