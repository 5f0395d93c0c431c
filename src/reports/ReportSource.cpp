/*
 * Gathers what the account reports need from the settings and the ledger: the display settings of
 * the turnover and balance sheets, the ledger files of a year, and the items of every chart row
 * for a period. The functions are static and share no state. LoadItems builds a TOborot over the
 * chart and files and lets the period load it.
 */
#include "reports/ReportSource.h"

#include <algorithm>

#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/Options.h"

namespace srw {

OborotView ReportSource::OborotViewOf(const Options& options) {
    OborotView v;
    v.separator = options.AccountSeparator();
    v.numbers = options.Numbers();
    v.restrictSheets = options.GetBool("admRestrSheets");
    v.lang = options.Language();
    return v;
}

QbalansView ReportSource::QbalansViewOf(const Options& options, int mode) {
    QbalansView v;
    v.separator = options.AccountSeparator();
    v.numbers = options.Numbers();
    v.lang = options.Language();
    // Out-of-range modes fall on the nearest end: 7 gives mode 4 and -1 gives mode 0.
    v.mode = static_cast<BalansMode>(std::clamp(mode, 0, 4));
    v.assetSections = options.Lines("RazdelActive");
    v.liabilitySections = options.Lines("RazdelPassive");
    return v;
}

LedgerFile ReportSource::FilesOf(const Options& options, const std::string& currentFolder, int year) {
    return LedgerFile(JournalEnv::FromOptions(options, currentFolder, year, 1).tranFolder, year);
}

bool ReportSource::LoadItems(const Chart& chart, const LedgerFile& files, const OborotPeriod& period,
                             std::vector<obitem>& out, UserPrompt* prompt, Lang lang) {
    TOborot table(chart, files, prompt, lang);
    const bool ok = period.Load(table);
    // The items are copied out even when loading fails, so `out` holds whatever the table read
    // before it stopped.
    out = table.Items();
    return ok;
}

} // namespace srw
