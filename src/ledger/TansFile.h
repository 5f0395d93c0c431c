#pragma once
// The registry file of one working year, "answYY.dbf" in the data folder.
//
// Layout. A dBASE III table of seven character fields, record data 137
// bytes (see DirectoryEntry.h for the byte map):
//   CODE C1, NAME C30, PATH C64, TYPE C1, FNUM C1, DEFS C32, FNMS C8.
// The older registry "ansYY.dbf" had CODE, NAME, PATH, TYPE and FNUM only;
// it is read once, when a year has no registry yet, and never written.
//
// Writers. Every change is made under the writer lock of the table, after
// the header and the records have been read again under that lock, so that
// an entry added by another workstation a moment ago is neither lost nor
// duplicated:
//  - a new entry is appended (refused when its code is already there);
//  - an edited entry overwrites its own record, found by its real record
//    number and checked against the bytes it was read with;
//  - a deleted entry is removed by writing the whole file anew: the image
//    (the original header and field descriptors, today's date, the new
//    count, every other record with its deletion flag, the end mark) goes to
//    a temporary file in the same folder, which is flushed and renamed over
//    the registry. A crash leaves either the old file or the new one, never
//    half of each.
// After the rename the old file is gone from the folder but a writer that
// opened it earlier may be waiting for its lock. Before releasing that lock
// the rewriter therefore marks the old file as replaced (header byte 31, a
// reserved byte that live registries keep at zero); a writer of this class
// that finds the mark after taking the lock opens the file again.

#include <optional>
#include <string>
#include <vector>

#include "ledger/DirectoryEntry.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Tdbf;

class TansFile {
public:
    static constexpr int kMaxEntries = 100;
    // Offset in the reserved header bytes (header byte 31) and value of the
    // mark left on a registry file that a rewrite replaced.
    static constexpr std::size_t kReplacedMarkAt = 19;
    static constexpr std::uint8_t kReplacedMark = 0xA5;

    // "answ" + year digits + ".dbf" / "ans" + year digits + ".dbf" in the
    // data folder (a platform path); nullopt when the folder is unusable.
    static std::optional<std::string> RegistryPath(const std::string& dataFolder, int year);
    static std::optional<std::string> OlderRegistryPath(const std::string& dataFolder, int year);

    struct Contents {
        std::vector<DirectoryEntry> entries;  // live records, file order, at most kMaxEntries
        bool full = false;                    // kMaxEntries were reached
    };
    enum class ReadOutcome { Read, Missing, Failed };
    // Reads a registry; `problem` gets the reason of a failure.
    static ReadOutcome Read(const std::string& path, Contents& out, Lang lang, std::string* problem = nullptr);
    // Reads an older registry and converts its live records (at most kMaxEntries).
    static std::optional<std::vector<DirectoryEntry>> ReadOlder(const std::string& path);

    enum class CreateOutcome { Created, Existed, Failed };
    // Creates the registry with these entries (their record numbers are set)
    // unless the file exists; Existed when another workstation made it first.
    static CreateOutcome Create(const std::string& path, std::vector<DirectoryEntry>& entries);

    // The changes; each reads the file again under the writer lock.
    static Result Append(const std::string& path, DirectoryEntry& entry, UserPrompt& prompt, Lang lang);
    static Result Replace(const std::string& path, const DirectoryEntry& old, DirectoryEntry updated,
                          UserPrompt& prompt, Lang lang);
    static Result Remove(const std::string& path, const DirectoryEntry& entry, UserPrompt& prompt, Lang lang);

    // The seven fields, added to a table being built.
    static void AddFields(Tdbf& table);

private:
    static Result OpenLocked(Tdbf& table, const std::string& path, UserPrompt& prompt, Lang lang);
    static std::vector<std::string> ReadRecords(Tdbf& table);
    static int FindRecord(const std::vector<std::string>& records, const DirectoryEntry& entry);
};

} // namespace srw
