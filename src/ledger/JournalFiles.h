#pragma once
// Where the month journals live, how a new one is laid out, and whether a
// month is still open for entries.
//
// Files (YY = YearSuffix of the year, MM the month with two digits):
//   transactions folder + "bk_" + MM + "_" + YY + ".dbf"  accounting journal
//   transactions folder + "uk_" + MM + "_" + YY + ".dbf"  second journal
//   operations folder + "op" + letter + MM + "_" + YY + ".dbf"
//   transactions folder + "m" + letter + YY + ".dbf"      ledger files A, B, C
//
// A journal is created with the layout the version setting asks for and
// keeps it for life (see Tranz.h for the byte image):
//   version 0: DAY .. N_DOK, 15 fields, records of 46 bytes
//   version 1: as 0 plus CEX, 16 fields, 47 bytes
//   version 2: all 30 fields, 89 bytes
//
// Closed months: bytes 12-13 of the header of ledger file A of the year are
// a little-endian bit set, bit m (1 = January) set for a closed month. No
// file A: every month is open. A file A that exists but cannot be read
// proves nothing, and a month is then treated as closed: writing into a
// month whose books were closed is the fault that must not happen.
//
// Closing races. A writer takes the journal's writer lock first and tests
// the bit under it. Whoever sets a bit then calls SettleMonthJournals, which
// takes and drops the writer lock of both journals of the month: once it
// returns, every append that saw the month open has ended, and every later
// one sees the bit.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/AccountCodeList.h"
#include "storage/common/Lang.h"
#include "storage/common/StatusSink.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class FileIo;
class Options;
class Tdbf;

enum class JournalKind { Accounting, Second };

// Everything a TTran needs from the settings and the session, taken once.
struct JournalEnv {
    std::string tranFolder;   // platform path ending in "/", or empty (current folder)
    std::string operFolder;
    int year = 2000;
    int month = 1;            // working month
    int version = 0;          // layout of new journals, 0-2
    bool readBlock = true;    // "читать проводки блоком"
    bool operationCoding = false;
    AccountCodeList noDebit;  // SNoDebet
    AccountCodeList yesCredit;// SYesCredit
    std::string separator = "/";
    Lang lang = Lang::Ukrainian;
    FileIo* io = nullptr;           // null: the platform's (tests put faults here)
    StatusSink* status = nullptr;   // null: no progress
    UserPrompt* prompt = nullptr;   // null: messages are only kept (LastError)
    // The work log; an administrator's write into a closed month is refused
    // when there is none, since it could not be recorded.
    std::function<bool(std::string_view)> log;

    // Folders resolved against `currentFolder`, lists parsed, from the settings.
    static JournalEnv FromOptions(const Options& options, const std::string& currentFolder, int year, int month);
};

// "bk_03_05.dbf" / "uk_03_05.dbf" inside the transactions folder.
std::string JournalFileName(const JournalEnv& env, JournalKind kind, int year, int month);
// "mA05.dbf" and so on for the working year; nullopt for a letter that
// cannot be part of a file name.
std::optional<std::string> RestsFileName(const JournalEnv& env, char letter);
// The operations journal of a letter taken from data (the ITEM byte, DOS
// page); nullopt when the letter would make anything but a plain file name
// in the operations folder ("/", "\\", ".", a control byte).
std::optional<std::string> OperFileName(const JournalEnv& env, std::uint8_t letter, int month, int year);

// Adds the fields of a layout version (0-2) to a table being built.
void AddJournalFields(Tdbf& table, int version);
// Record length of a version's layout (46, 47, 89).
int JournalRecordLength(int version);

// False when the month is closed in file A of the year, or file A exists
// and cannot be read. Months outside 1-15 are open (no bit for them).
bool MonthIsOpen(const JournalEnv& env, int year, int month);

// Takes and releases the writer lock of both journals of a month that
// exist, waiting for appends under way. False when a journal stayed locked.
bool SettleMonthJournals(const JournalEnv& env, int year, int month);

} // namespace srw
