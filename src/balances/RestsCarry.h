#pragma once
// RestsCarry: what a run of months remembers about each rests file it
// wrote, so that the next month neither reads the file back nor rewrites
// its stamp file.
//
// A recalculation of the year computes month M of an account from the
// rests of M-1 it wrote a moment earlier. Read back from the file, that is
// every record of the year so far (the file is grouped by month, so a
// reader passes all earlier months), then again to find where M starts,
// then a stamp file replaced through a rename, twelve times per account.
// The carry keeps instead, per rests file (by resolved path):
//
//  - the month last written, the records it wrote (data bytes exactly as
//    they went to the file, with the field offsets of that file), and the
//    file's record count after the write. Read back through the same code
//    that reads the file, these give what a read of the file would;
//  - the identity of the file right after the write: size, modification
//    and change times (ns) and inode. The carry is used only while the
//    file still shows exactly that identity: a write by anyone else
//    (another workstation, another calculator of this process) changes the
//    size or the times, and the file is then read as usual. (A rewrite of
//    the same size within one tick of the file system's clock would pass;
//    the stamps rest on the same identity and have lived with it.) The
//    identity is taken by path while the table is still open: the table
//    engine keeps its descriptor to itself, and the inode tells a file put
//    in the path's place from the one written;
//  - the stamps of the file as they stand in memory, and whether they are
//    still to be written (pending). Inside a run the stamp file is written
//    once per rests file, when the run ends (TAnCalc::FlushStamps).
//
// Nothing here is trusted without the identity check. A failed write
// forgets the month and the identity of its file but keeps its pending
// stamps (less the failed month and later ones, dropped before the file was
// touched): they name the file as it was before, so once written they hold
// if the failure left the file alone and read as stale if it did not.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "balances/AnRests.h"

namespace srw {

// What a stat() of a file says about which version of it is there.
struct FileIdentity {
    std::int64_t size = -1;
    std::int64_t mtimeNs = -1;
    std::int64_t ctimeNs = -1;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;

    // nullopt when the file cannot be stat'ed.
    static std::optional<FileIdentity> Of(const std::string& path);
};

class RestsCarry {
public:
    struct Entry {
        // The month last written and what it left; valid only with `identity`.
        std::optional<FileIdentity> identity;
        int month = -1;
        std::uint32_t records = 0;       // the file's record count after the write
        bool perDocument = false;        // how the table that wrote it read documents
        RestsFields fields;
        std::size_t width = 0;           // record data length; 0: records not kept
        std::vector<std::uint8_t> body;  // the month's records, `width` bytes each

        RestsStamps stamps;
        bool pending = false;            // stamps not yet in the stamp file
    };

    // The entry of a resolved rests path; null when this run has not
    // written that file.
    Entry* Find(const std::string& path);
    Entry& Open(const std::string& path);
    // The records of the month just written, kept for the next month while
    // the run's records stay within kBodyBudget; past it the month is read
    // back from the file (the rest of the entry still counts).
    void KeepBody(Entry& e, const RestsFields& fields, std::size_t width, std::vector<std::uint8_t> body);
    // The written month of `path` is not to be used any more; its pending
    // stamps stay.
    void Forget(const std::string& path);

    // Writes every pending stamp file and forgets everything. False when a
    // stamp file could not be written (its months then read as stale).
    bool Flush();
    bool Empty() const { return entries_.empty(); }

    // A chart of a few hundred analytic accounts of some thousand objects
    // each fits; a larger one reads some of its files back as before.
    static constexpr std::size_t kBodyBudget = std::size_t{64} << 20;

private:
    void DropBody(Entry& e);

    std::unordered_map<std::string, Entry> entries_;
    std::size_t bodyBytes_ = 0;
};

} // namespace srw
