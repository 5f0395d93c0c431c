#pragma once
// Year end ("конец года"): the closing figures of December of the working
// year become the opening figures of the next year.
//
// Steps, in order (each stops the run when it fails):
//   1. rights (chief accountant or administrator) and the setting
//      `CanRecalcMB`; an empty chart does nothing;
//   2. the person confirms the transfer (OK);
//   3. CheckMB(12). When December is still not current afterwards (the
//      person refused the recalculation, it was aborted, a month met
//      accounts missing from the chart, or the settings forbid it), the
//      person is told that the figures may not be final and asked whether
//      to carry them anyway; the closing rests of December then come from
//      the last computed month;
//   4. the chart of the next year: every row's closing rests stored as its
//      opening balances by the type rule (ApplyOpening), the balance check,
//      and the save, which also empties the next year's ledger file A;
//   5. level-1 analytic rests of every account with a level-1 directory,
//      and goods rests of those that also have a level-2 directory;
//   6. the next year's directory list is made again from this year's;
//   7. the working period moves to January of the next year;
//   8. the outcome is told: "перенесены успешно" only when everything was
//      carried from current figures.
// The old year's files are never written; running it again overwrites the
// next year's opening figures.

#include <functional>
#include <string>
#include <vector>

#include "balances/ClsMnthLedger.h"
#include "ledger/AccountCode.h"
#include "ledger/JournalFiles.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Chart;
class Options;
class TANS;

class YearEnd {
public:
    enum class Outcome {
        Done,            // carried from current figures
        DoneIncomplete,  // carried, but December was not current or a part failed
        NothingToDo,     // empty chart
        Cancelled,       // the person said no
        NotAllowed,      // rights or CanRecalcMB
        Failed,          // the next year's chart could not be written
    };

    struct Report {
        Outcome outcome = Outcome::Failed;
        bool decemberCurrent = false;
        std::vector<AccountCode> analyticFailed;
        std::vector<AccountCode> goodsNotCarried;
        std::string message;   // what the person was told last
    };

    // `env`: folders, working year, language. `chart`: the working year's
    // chart, left unchanged. Everything passed by reference must outlive
    // the object.
    YearEnd(JournalEnv env, const Options& options, bool adminMode, const Chart& chart, ClsMnthLedger& ledger,
            UserPrompt& prompt);

    // Step 6: the directory registry to make again for the next year
    // (none: the step is left out, as in srwcli).
    void SetDirectories(TANS* tans) { tans_ = tans; }
    // Step 7: selects a working year and month in the main window.
    void SetSelectPeriod(std::function<void(int year, int month)> select) { selectPeriod_ = std::move(select); }

    Report Run();

    static std::string ForbiddenText(Lang lang);
    static std::string ConfirmText(Lang lang, int nextYear);
    static std::string IncompleteText(Lang lang, int nextYear, int firstStale);
    static std::string SuccessText(Lang lang, int newYear);

private:
    Report Finish(Report report, MessageKind kind, std::string text);
    Result SaveNextChart(Chart& next);
    void RemakeDirectories(int nextYear);

    JournalEnv env_;
    const Options& options_;
    bool adminMode_;
    const Chart& chart_;
    ClsMnthLedger& ledger_;
    UserPrompt& prompt_;
    TANS* tans_ = nullptr;
    std::function<void(int, int)> selectPeriod_;
};

} // namespace srw
