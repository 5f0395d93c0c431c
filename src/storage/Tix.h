#pragma once
// Tix: an index over one field of a table, kept beside it in an ".XSR" file.
//
// File layout (little-endian), no header, version or checksum:
//
//   0        int32  entry count n
//   4 + 36i  32     key: the folded field text, cut to 32 bytes, zero padded
//            int32  1-based record number in the table
//
// The file is exactly 4 + 36 n bytes; any other size means a torn or foreign
// file, and the index is rebuilt. An index file is trusted only while its
// modification time is later than the table's (strictly: equal times on a
// coarse clock prove nothing); entries pointing outside the table also mean
// a rebuild.
//
// Invariants of a saved index: it was built from a complete, error-free
// read of the table, and the table did not change between the start of the
// build and the moment the new file was written. The file is written under
// a temporary name and renamed over the old one, so a workstation loading
// it sees a whole file, never a mixture of two writers; a build that saw a
// failed read or a changing table keeps its entries in memory only.
//
// Keys: the field text, trimmed and upper-cased with the DOS rule (or the
// Windows one), or with the binary-key flag the field's first four bytes as
// a signed 32-bit integer written in decimal. Entries are sorted by the 32
// key bytes as unsigned bytes, equal keys by record number; searches on a
// sorted index are binary searches with the results of a scan from the top.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/FileIo.h"
#include "storage/Tdbf.h"
#include "storage/common/StatusSink.h"
#include "storage/common/UserPrompt.h"

namespace srw {

class Tix {
public:
    static constexpr std::size_t kKeySize = 32;
    static constexpr std::size_t kEntrySize = 36;
    struct Entry {
        std::array<std::uint8_t, kKeySize> key{};
        std::int32_t record = 0;
    };

    explicit Tix(FileIo& io = FileIo::Default());
    ~Tix();
    Tix(const Tix&) = delete;
    Tix& operator=(const Tix&) = delete;

    // Where building reports progress, and who is asked for the writer lock
    // by AppendAndIndex (both optional).
    void SetStatus(StatusSink* status) { status_ = status; }
    void SetPrompt(UserPrompt* prompt) { prompt_ = prompt; }
    void SetSorted(bool on) { sortedFlag_ = on; }
    void SetShowProgress(bool on) { showProgress_ = on; }
    void SetBinaryKey(bool on) { binaryKey_ = on; }
    void SetWindowsUpper(bool on) { windowsUpper_ = on; }

    bool OpenIndex(std::string_view tableName, std::string_view fieldName);
    bool OpenWithIndex(std::string_view tableName, std::string_view indexName, int fieldIndex);
    bool Rebuild(std::string_view tableName, std::string_view indexName, int fieldIndex);
    void Close();

    bool SeekPrefix(std::string_view text);
    bool SeekExact(std::string_view text);
    bool NextEqual(std::string_view text);
    bool Fetch();
    std::int32_t CurrentRecordNumber() const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    bool AppendAndIndex();
    bool Select(std::string_view tableName, std::string_view fieldName, std::string_view value);

    std::string GetField(std::string_view name) const { return table_.GetField(name); }
    std::string GetValue(std::string_view name) const { return table_.GetValue(name); }
    std::int32_t RecordNumber() const { return table_.RecordNumber(); }

    Tdbf& Table() { return table_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    int KeyField() const { return keyField_; }
    int Cursor() const { return cursor_; }
    const std::string& IndexFileName() const { return indexName_; }
    // The entries came from the index file rather than from a build.
    bool LoadedFromFile() const { return loadedFromFile_; }
    // The last build was written to the index file.
    bool Saved() const { return saved_; }

    // The key of the record in the table buffer, as this index folds it.
    std::string KeyOfBuffer() const;
    // "ORG.DBF" + "name" -> "ORGNAME.XSR".
    static std::string IndexNameFor(std::string_view tableName, std::string_view fieldName);
    // The index file's bytes for a list of entries.
    static std::vector<std::uint8_t> Serialize(const std::vector<Entry>& entries);

private:
    bool Load(std::string_view tableName, std::string_view indexName, int fieldIndex, bool forceBuild);
    bool TryLoadFile();
    void Build();
    bool SaveFile(std::int64_t tableTimeBefore);
    void SortEntries();
    Entry MakeEntry(std::string_view key, std::int32_t record) const;
    static bool KeyBegins(const Entry& e, std::string_view text);
    static bool KeyEquals(const Entry& e, std::string_view text);
    std::string TablePath() const;

    FileIo& io_;
    Tdbf table_;
    StatusSink* status_ = nullptr;
    UserPrompt* prompt_ = nullptr;
    bool sortedFlag_ = true;
    bool showProgress_ = true;
    bool binaryKey_ = false;
    bool windowsUpper_ = false;

    std::vector<Entry> entries_;
    bool inOrder_ = false;  // entries are sorted: binary search is exact
    int keyField_ = -1;
    int cursor_ = 0;
    std::string indexName_;
    bool loadedFromFile_ = false;
    bool saved_ = false;
};

} // namespace srw
