/*
 * Runs one recalculation: an MbRun is prepared from the current setup up to toMonth, the observer
 * is attached, and months fromMonth through toMonth are recalculated.
 */
#include "balances/MbCalcRecalculator.h"

namespace srw {

Result MbCalcRecalculator::Recalculate(int year, int fromMonth, int toMonth, StatusSink& status) {
    MbRun run;
    if (Result r = MbRun::Prepare(setup_(), year, toMonth, &status, run); !r) return r;
    run.Env().observer = observer_;
    return run.Calc().RecalcMonths(fromMonth, toMonth);
}

} // namespace srw
