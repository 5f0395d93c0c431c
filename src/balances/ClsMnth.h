#pragma once
// The month-closing commands of the menu "настройка": the closed-month set
// of the working year ("закрыть месяц") and the recalculation of the
// working month ("пересчет остатков"). Both are chief accountant's commands
// ("Сальдор", or the session's administrator mode); the rights are checked
// here, where the command runs, so a menu item left enabled by mistake
// cannot close or reopen anything.
//
// Closing a month: ClosedMonthsFile::Apply changes the set under file A's
// writer lock; then, for every month that became closed, the journals of
// the month are settled (SettleMonthJournals): appends that tested the
// month while it was still open have finished when Save returns.

#include <string>
#include <vector>

#include "balances/ClosedMonths.h"
#include "balances/ClosedMonthsFile.h"
#include "balances/ClsMnthLedger.h"
#include "ledger/JournalFiles.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Options;

class ClsMnth {
public:
    // `env`: folders, working year and month, language. `adminMode`: the
    // session's administrator mode.
    ClsMnth(JournalEnv env, const Options& options, bool adminMode, UserPrompt& prompt);

    // Ok for the chief accountant and the administrator; otherwise the
    // message that says why not.
    Result MayRun() const;
    // Ledger file A of the working year (platform path).
    std::string LedgerFileA() const;

    // The set as file A holds it now.
    ClosedMonthsState Load(ClosedMonths& out) const;
    // Applies the months changed between `shown` (what the window showed)
    // and `wanted`; `result` gets the set now in the file.
    Result Save(ClosedMonths shown, ClosedMonths wanted, ClosedMonths* result = nullptr) const;

    // "пересчет остатков": CalcMonth of the working month, without a
    // staleness check or a question (refused when `CanRecalcMB` is off), then the goods calculator for every
    // item of the warehouse menu (the account is the first blank-separated
    // word of the caption; captions whose word is no account are skipped).
    Result Recalc(ClsMnthLedger& ledger, const std::vector<std::string>& goodsMenuCaptions) const;

    // Texts of the closing window.
    static std::string NoLedgerText(Lang lang);
    static std::string ExplanationText(Lang lang);
    static std::string HintText(Lang lang);

private:
    JournalEnv env_;
    const Options& options_;
    bool adminMode_;
    UserPrompt& prompt_;
};

} // namespace srw
