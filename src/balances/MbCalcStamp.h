#pragma once
// What a month's figures were computed from (see LedgerFile.h), and the
// writers of files A and B that the recalculation uses.

#include <cstdint>
#include <string>
#include <vector>

#include "balances/LedgerFile.h"
#include "balances/TOborot.h"
#include "storage/common/Result.h"

namespace srw {

// Size and modification time of a journal now; a time within two seconds
// of now is recorded as 0 (unsettled) so that the month stays stale.
MonthStamp StampJournal(const std::string& journalPath, int month);
// The journal still shows what the stamp recorded.
bool JournalUnchanged(const MonthStamp& stamp, const std::string& journalPath);

Result WriteFileB(const LedgerFile& files, const std::vector<obitem>& items, int month, UserPrompt* prompt, Lang lang);
Result WriteFileA(const LedgerFile& files, const std::vector<obitem>& items, int month, UserPrompt* prompt, Lang lang,
                  std::uint64_t& blockHash);

} // namespace srw
