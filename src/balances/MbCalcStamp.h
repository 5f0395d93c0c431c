#pragma once
// What a month's figures were computed from (see LedgerFile.h), and the
// writers of files A and B that the recalculation uses.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "balances/LedgerFile.h"
#include "balances/MbPosting.h"
#include "balances/RestsCarry.h"
#include "balances/TOborot.h"
#include "storage/common/Result.h"

namespace srw {

// Size and modification time of a journal now; a time within two seconds
// of now is recorded as 0 (unsettled) so that the month stays stale.
MonthStamp StampJournal(const std::string& journalPath, int month);
// The journal still shows what the stamp recorded.
bool JournalUnchanged(const MonthStamp& stamp, const std::string& journalPath);

// File B as one run left it after writing a month: its record count then,
// every record of a month up to that one. Under the run lock nobody else
// writes file B, so the next month of the same run keeps all those records
// without reading through them (a year's file B holds a million pairs).
struct FileBTail {
    int month = 0;               // 0: nothing known
    std::uint32_t records = 0;
};

// File B opened for writing and locked: the part of writing it that may
// ask `prompt` (so it stays on the thread that may show questions).
Result OpenFileB(const LedgerFile& files, Tdbf& b, UserPrompt* prompt, Lang lang);
// Into file B as OpenFileB left it: the month's pairs of every row of
// `items`, posted by `posting` (which left the lists), then the lock let go.
// `tail` (may be null): what this run knows of file B; updated on success,
// forgotten on failure. Asks nothing.
Result FillFileB(Tdbf& b, const LedgerFile& files, const std::vector<obitem>& items, const MbPosting& posting,
                 int month, Lang lang, FileBTail* tail = nullptr);
// `written` (may be null) receives block `month` as it reads back from the file.
Result WriteFileA(const LedgerFile& files, const std::vector<obitem>& items, int month, UserPrompt* prompt, Lang lang,
                  std::uint64_t& blockHash, std::vector<mbrec>* written = nullptr);

// File A as one run left it after writing a month: the month, its closing
// rests as they read back, and the file's identity right after the write.
// The next month of the run takes its opening rests from here instead of
// reading the whole file (block M - 1 is the last of some 24 000 records)
// while file A still shows that identity, and when every block before was
// read as matching the chart: exactly what reading it back would give.
struct FileATail {
    int month = 0;   // 0: nothing known
    std::vector<mbrec> block;
    std::optional<FileIdentity> identity;
};

} // namespace srw
