/*
 * Wraps the analytic rests calculator as the recalculation's row step: one TAnCalc built with run
 * state kept, a journal stamp taken for each month before its read and passed to every row's
 * CalcAnStep, and the calculator's stamps flushed when a run ends.
 */
#include "balances/MbCalcAnalytic.h"

#include "ledger/ChartRecord.h"

namespace srw {

MbCalcAnalytic::MbCalcAnalytic(AnEnv env) : env_(std::move(env)), calc_(std::make_unique<TAnCalc>(env_)) {
    calc_->KeepRunState(true);
}

// The step may serve several runs; each ends with its stamps on disk and
// starts again from the files.
void MbCalcAnalytic::Finish() { calc_->FlushStamps(); }

void MbCalcAnalytic::BeforeRead(int month) {
    // One slot per month, so a read-ahead BeforeRead(M + 1) on another thread leaves month M's
    // stamp intact; months outside 1..12 are ignored and later get an empty stamp.
    if (month >= 1 && month <= 12) used_[static_cast<std::size_t>(month)] = TakeJournalStamp(env_.journal, month);
}

bool MbCalcAnalytic::Step(int month, const ChartRecord& row, const TTran& transactions, double& closeDebit,
                          double& closeCredit) {
    return StepOn(month, row, transactions, nullptr, closeDebit, closeCredit);
}

bool MbCalcAnalytic::StepOn(int month, const ChartRecord& row, const TTran& transactions,
                            const std::vector<std::uint32_t>* entries, double& closeDebit, double& closeCredit) {
    const JournalStamp used = month >= 1 && month <= 12 ? used_[static_cast<std::size_t>(month)] : JournalStamp{};
    return CalcAnStep(row.Code(), row.Type(), row.Flags(), month, transactions, used, *calc_, closeDebit,
                      closeCredit, entries);
}

} // namespace srw
