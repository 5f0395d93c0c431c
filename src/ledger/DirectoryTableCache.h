#pragma once
// Records of directory tables kept between lookups.
//
// Reports turn thousands of references into names, most of them into the
// same few hundred objects. Opening, positioning and closing the table for
// each one costs several system calls; this cache keeps what was read and
// checks with one stat() per lookup that the file is still the one it was
// read from (device, inode, size and modification time to the nanosecond).
// No file stays open between calls, so other workstations may replace,
// restructure or pack a table at any time; the next lookup sees the new
// file. A change that keeps size and time to the nanosecond is not seen: a
// file system with coarse times (some network shares) may hand out a name
// that another workstation changed within the same tick, until the next
// change of the file. Writers of this process call Forget().
//
// Times of files are kept with the coarse clock of the kernel (a tick of a
// few milliseconds), so a change made in the same tick as the read would
// keep both size and time. A table whose time is within kRacySeconds of the
// moment it was read is therefore read again at the next lookup, until its
// time lies far enough in the past.
//
// Small tables (up to kWholeTableBytes) are read whole at the first
// lookup; larger ones record by record, keeping at most kMaxRecords.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/DbfLayout.h"

namespace srw {

class DirectoryTableCache {
public:
    static constexpr std::int64_t kWholeTableBytes = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxRecords = 50000;
    static constexpr std::int64_t kRacySeconds = 2;

    // One record as read: deletion flag first, then the field data.
    // Valid until the next call on the cache.
    struct RecordView {
        const DbfLayout* layout = nullptr;
        const std::uint8_t* record = nullptr;

        bool deleted() const { return record[0] != ' '; }
        // Raw bytes of a field (0-based index); empty for a bad index.
        std::string_view Raw(int index) const;
        // Up to the first zero byte, as Tdbf::GetField.
        std::string_view Text(int index) const;
    };

    // Record n (1-based) of the table at the platform path; nullopt when the
    // file does not open, is damaged, or n is not one of its records.
    // `scrambled` tables are read unscrambled.
    std::optional<RecordView> Get(const std::string& path, std::int64_t n, bool scrambled = false);
    // The layout of a table (nullopt as above).
    const DbfLayout* Layout(const std::string& path, bool scrambled = false);

    void Forget(const std::string& path);
    void Clear() { tables_.clear(); }

    // How often the disk was read (tests and benchmarks).
    std::int64_t Reads() const { return reads_; }

private:
    struct FileId {
        std::uint64_t device = 0, inode = 0;
        std::int64_t size = -1, mtimeNs = 0;
        bool operator==(const FileId&) const = default;
    };
    struct Table {
        FileId id;
        DbfLayout layout;
        bool whole = false;
        bool racy = false;  // changed just before it was read: do not trust the identity
        std::int64_t count = 0;
        std::vector<std::uint8_t> image;  // whole tables
        std::unordered_map<std::int64_t, std::vector<std::uint8_t>> records;
    };

    static std::optional<FileId> Identify(const std::string& path);
    Table* Fresh(const std::string& path, bool scrambled);
    bool ReadRecord(const std::string& path, bool scrambled, Table& table, std::int64_t n);

    std::unordered_map<std::string, Table> tables_;
    std::int64_t reads_ = 0;
};

} // namespace srw
