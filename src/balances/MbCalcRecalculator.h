#pragma once
// The calculator behind the shell's Recalculator ("/R", "пересчет
// остатков"). The shell sits above this subsystem, so only its interface
// header is used here; the registration is inline and compiled into the
// program that calls it, which links the shell anyway.

#include <functional>
#include <list>

#include "balances/MbCalcSetup.h"
#include "shell/Recalculator.h"

namespace srw {

class MbCalcRecalculator final : public Recalculator {
public:
    // `setup` is asked at every run: settings, rights and folder may change
    // during the session. `observer` (may be null) follows the run.
    explicit MbCalcRecalculator(std::function<MbSetup()> setup, MbCalcObserver* observer = nullptr)
        : setup_(std::move(setup)), observer_(observer) {}
    Result Recalculate(int year, int fromMonth, int toMonth, StatusSink& status) override;

private:
    std::function<MbSetup()> setup_;
    MbCalcObserver* observer_;
};

// Registers a process-wide calculator over `setup`. A replaced one is kept
// alive: a run may still be using it.
inline void RegisterLedgerRecalculator(std::function<MbSetup()> setup, MbCalcObserver* observer = nullptr) {
    static std::list<MbCalcRecalculator> instances;
    instances.emplace_back(std::move(setup), observer);
    RegisterRecalculator(&instances.back());
}

} // namespace srw
