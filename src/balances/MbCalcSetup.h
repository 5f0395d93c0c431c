#pragma once
// Everything one recalculation needs, built from the settings: the chart of
// the year, the journal environment, the analytic step. The menu command,
// "/R", CheckMB of the reports and `srwcli recalc` all come through here,
// so that they run the same code with the same checks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "balances/MbCalc.h"
#include "balances/MbCalcAnalytic.h"
#include "ledger/Chart.h"
#include "storage/common/Result.h"

namespace srw {

class Options;

struct MbSetup {
    const Options* options = nullptr;
    std::string currentFolder;
    bool mayRecalc = false;       // the session's rights: chief accountant
    bool administrator = false;
    std::string userName;
    std::function<bool(std::string_view)> log;
    std::function<std::string()> logTail;
    UserPrompt* prompt = nullptr;
};

// One prepared run: owns the chart and the analytic step MbEnv points to.
class MbRun {
public:
    // Loads the chart of `year`; fails when there is none.
    static Result Prepare(const MbSetup& setup, int year, int month, StatusSink* status, MbRun& out);

    MbEnv& Env() { return env_; }
    const Chart& ChartOf() const { return *chart_; }
    MbCalc& Calc();

private:
    std::unique_ptr<Chart> chart_;
    std::unique_ptr<MbCalcAnalytic> analytic_;
    MbEnv env_;
    std::unique_ptr<MbCalc> calc_;
};

} // namespace srw
