#pragma once
// The closed months in the header of General Ledger file A.
//
// Layout. File A ("mA" + YY + ".dbf" of the transactions folder) is an
// ordinary table of the ledger; bytes 12-13 of its 32-byte header, reserved
// by dBASE III, hold the closed months as a little-endian word (see
// ClosedMonths). Bytes 14-31 are left to whoever else uses them. Without
// file A every month is open; a new file A starts with all months open.
//
// Who reads and writes. Every writer of transactions reads the word
// (MonthIsOpen, JournalFiles.h) under its journal's writer lock, and the
// ledger calculator rewrites file A under file A's writer lock, re-reading
// the header first so that it keeps the word. Closing is a read-modify-
// write of two bytes while other workstations append months to the same
// file, so:
//   - it runs entirely under file A's writer lock (Tdbf::UpdateReserved):
//     the word is read from the file under the lock, changed, and only the
//     bytes that changed are written. The record count is never written
//     from a copy taken earlier: an older program read 14 bytes when its
//     window opened and wrote all 14 back, putting back a record count that
//     a recalculation had raised meanwhile and so cutting its months off;
//   - only the months the person changed are applied (ClosedMonths::Merge):
//     a month that another workstation closed or opened while this window
//     was shown keeps what that workstation did;
//   - after a month is closed, the closing command (ClsMnth::Save) calls
//     SettleMonthJournals, which waits for appends that saw the month still
//     open (JournalFiles.h): once it returns, no entry reaches the month.
//
// Freshness. Whether a computed month is current is judged from the stamps
// the ledger calculator keeps beside file A (LedgerFile.h), never from file
// A's modification time: writing these two bytes makes file A newer than
// every journal, and a rule that compared file times would then take months
// whose journals changed after their last recalculation for current.
// Nothing here sets a file time to hide that.

#include <string>

#include "balances/ClosedMonths.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

enum class ClosedMonthsState {
    Missing,     // no file A: every month is open
    Present,     // read
    Unreadable,  // exists but could not be read
};

class ClosedMonthsFile {
public:
    // `path`: platform path of file A.
    explicit ClosedMonthsFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // Reads the set without a lock (a reader, as everywhere).
    ClosedMonthsState Read(ClosedMonths& out) const;

    // Under file A's writer lock: applies the months that differ between
    // `shown` and `wanted` to the set on disk and writes bytes 12-13 when
    // they changed; the record count and the records are left as they are. `result`
    // receives the set now in the file. Fails (nothing written) when file A
    // is missing, cannot be opened or stays locked; the lock wait goes
    // through `prompt`.
    Result Apply(ClosedMonths shown, ClosedMonths wanted, UserPrompt& prompt, Lang lang, ClosedMonths* result = nullptr) const;

private:
    std::string path_;
};

} // namespace srw
