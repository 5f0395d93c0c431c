#pragma once
// The year end as a whole: what the menu command "конец года" and
// `srwcli year-end` both run, so that the two cannot drift apart. It builds
// the calculators of the working year from the settings (the chart, the
// General Ledger, the analytic rests, the directory registry) and hands them
// to YearEnd, which does the transfer and tells the outcome.
//
// The rights are checked here, before anything is read: the session must be
// the chief accountant's ("Сальдор") or in administrator mode, and the
// setting `CanRecalcMB` must allow recalculating the General Ledger. YearEnd
// checks them again against the settings.
//
// Long work (the recalculation of stale months) reports through `status`
// and `observer`; the caller picks the thread and the window.

#include <functional>

#include "balances/MbCalcSetup.h"
#include "balances/YearEnd.h"

namespace srw {

struct YearEndRequest {
    // Settings, folder, the session's rights, user, work log and the prompt
    // that asks the questions.
    MbSetup setup;
    int year = 0;                       // the working year, carried into year + 1
    StatusSink* status = nullptr;
    MbCalcObserver* observer = nullptr;
    // Recalculate the stale months up to December without asking (the
    // command line, which cannot ask); otherwise CheckMB asks.
    bool recalcWithoutAsking = false;
    // Selects the new working period in the main window (none: left out).
    std::function<void(int year, int month)> selectPeriod;
};

YearEnd::Report RunYearEnd(const YearEndRequest& request);

// "Ця дія доступна лише з правами "Сальдор"...".
std::string ChiefOnlyText(Lang lang);

} // namespace srw
