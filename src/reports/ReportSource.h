#pragma once
// Where the account reports take their figures and their looks from: the
// General Ledger files of the year read into a TOborot for a period, and
// the settings that say how the sheets are shown and printed.
//
// Nothing here recalculates: a window or command that wants current
// figures runs CheckMB first (the user may decline and then sees the
// stored ones).

#include <functional>
#include <string>
#include <vector>

#include "balances/LedgerFile.h"
#include "balances/TOborot.h"
#include "reports/OborotPeriod.h"
#include "reports/OborotSheet.h"
#include "reports/QbalansSheet.h"

namespace srw {

class Chart;
class Options;

class ReportSource {
public:
    // What a report window is given to get its figures: a check that makes
    // file A current up to a month (false: declined, the stored figures are
    // shown), and the items of every chart row for a period (false:
    // unreadable).
    using LedgerCheck = std::function<bool(int month)>;
    using ItemSource = std::function<bool(const OborotPeriod&, std::vector<obitem>&)>;

    static OborotView OborotViewOf(const Options& options);
    // `mode`: BalansMode 0-4, clamped.
    static QbalansView QbalansViewOf(const Options& options, int mode);
    // The ledger files of the year in the transactions folder of the settings.
    static LedgerFile FilesOf(const Options& options, const std::string& currentFolder, int year);
    // The items of every chart row for the period; false when file A exists
    // and cannot be read (told through `prompt`).
    static bool LoadItems(const Chart& chart, const LedgerFile& files, const OborotPeriod& period,
                          std::vector<obitem>& out, UserPrompt* prompt, Lang lang);
};

} // namespace srw
