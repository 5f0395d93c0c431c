#pragma once
// What the shell needs from the General Ledger calculator: recalculate a run
// of months of one year. The start-up ("/R") and the menu command
// "пересчет остатков" call it; the calculator itself lives in the balances
// subsystem and registers an implementation when it is linked in.
//
// Until one is registered, the callers report that recalculation is not
// available and fail - they never pretend to have recalculated.

#include "storage/common/Result.h"
#include "storage/common/StatusSink.h"

namespace srw {

class Recalculator {
public:
    virtual ~Recalculator() = default;
    // Recalculate months fromMonth..toMonth of `year` in order, stopping at
    // the first month that fails. Progress and the abort request go through
    // `status`.
    virtual Result Recalculate(int year, int fromMonth, int toMonth, StatusSink& status) = 0;
};

// The process-wide calculator, or nullptr. A plug-in point rather than a
// session value because the implementation is chosen at link time; the
// registered object must outlive its use (register a static instance).
void RegisterRecalculator(Recalculator* recalculator);
Recalculator* RegisteredRecalculator();

} // namespace srw
