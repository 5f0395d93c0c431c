#pragma once
// Tdbf: one open dBASE III table with one record buffer.
//
// File layout: see DbfLayout.h for the header; records follow at the header
// length, each a deletion flag (' ' live, '*' deleted) and the field data;
// after the last record one end mark 0x1A, and the file ends there. Most
// tables keep binary values raw in C fields (16/32-bit integers, 8-byte
// doubles in fields named SUM...); the engine moves bytes unchanged.
//
// Locks (Linux open-file-description locks, see FileIo.h), non-blocking:
//   writer lock   bytes [0, 1 000 000 000)
//   record lock n the byte at 1 000 000 001 + n
// Readers take no lock. Every change of the record count, every truncation
// and every write of the header happens under the writer lock, in this
// order: take the lock, re-read the header, adopt complete records found
// past the header count (left by a writer that died before writing the
// count), append, write header bytes 1..7 (date and count) and the end mark,
// flush, release. In-place writes and deletion flags take no lock; the last
// writer wins.
//
// Invariants, between operations of every well-behaved process:
//  - the header count never exceeds the complete records in the file, and a
//    holder of the writer lock knows every complete record;
//  - nothing ever cuts the file below its complete records, except an
//    explicit SetRecordCount, and that only under the writer lock;
//  - header bytes 12..31 are written only by PatchReserved/UpdateReserved
//    (under the lock); closing or unlocking rewrites bytes 1..7 only;
//  - a record is written together with the end mark in one write, so a
//    process killed while appending leaves either the whole record or a
//    torn tail shorter than a record, which is never counted.
//
// Reading: sequential reads in file mode fetch blocks of many records (one
// system call per block, not per record); positioning (Go) and record locks
// drop the block so that a record read after them is fresh (a sequential
// reader may see an in-place edit of another workstation up to one block
// late, which no reader without a lock could tell apart). A reader also
// sees records appended by others past the header count it read, up to the
// end mark. Memory mode (LoadAll) reads the whole body with one call.
//
// A damaged file (a layout that cannot be read, or a count that the file
// is too short for) never hands out garbage: the layout defects fail both
// openings, a short file opens for reading only with the complete records,
// and Problem()/ProblemText() say what is wrong.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/DbfLayout.h"
#include "storage/FileIo.h"
#include "storage/ImageBuffer.h"
#include "storage/common/Date.h"
#include "storage/common/Lang.h"
#include "storage/common/NumberFormat.h"
#include "storage/common/UserPrompt.h"

namespace srw {

enum class DbfProblem {
    None,
    BadName,         // empty, or a ".." part
    NotFound,
    CannotOpen,
    Damaged,         // layout defect: cannot be opened
    ShortFile,       // fewer records than the header says: read-only
    ChangedLayout,   // header or record length changed while open
    Locked,          // the writer lock could not be had
    WriteFailed,
};

class Tdbf {
public:
    static constexpr std::int64_t kWriterLockStart = 0;
    static constexpr std::int64_t kWriterLockLength = 1000000000;
    static constexpr std::int64_t kRecordLockBase = 1000000001;
    static constexpr std::uint8_t kEndMark = 0x1A;

    explicit Tdbf(FileIo& io = FileIo::Default());
    ~Tdbf();
    Tdbf(const Tdbf&) = delete;
    Tdbf& operator=(const Tdbf&) = delete;

    // --- properties
    void SetFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& FileName() const { return fileName_; }
    // The resolved platform path of the open file.
    const std::string& Path() const { return path_; }
    std::int32_t RecordNumber() const { return recNo_; }
    std::int32_t RecordCount() const { return static_cast<std::int32_t>(layout_.RecordCount()); }
    int FieldCount() const { return layout_.FieldCount(); }
    int RecordLength() const { return layout_.RecordLength(); }
    bool Error() const { return error_; }
    void ClearError() { error_ = false; }
    bool Scrambled() const { return scrambled_; }
    void SetScrambled(bool on) { scrambled_ = on; }
    bool Modified() const { return modified_; }
    bool IsOpen() const { return fd_ >= 0; }
    bool ReadOnly() const { return readOnly_; }
    bool MemoryMode() const { return memoryMode_; }
    bool WriterLocked() const { return writerLocked_; }
    const DbfLayout& Layout() const { return layout_; }
    DbfProblem Problem() const { return problem_; }
    // What is wrong, for the user, in the interface language.
    std::string ProblemText(Lang lang) const;
    // Decimal separator and thousands separator of typed numbers (SetField of N fields).
    void SetNumberFormat(const NumberFormat& fmt) { numberFormat_ = fmt; }
    // How long a batch run (no person to ask) and an appender without the
    // lock keep trying for the writer lock.
    void SetLockWaitMs(int ms) { lockWaitMs_ = ms; }

    // --- opening and closing
    bool OpenRead();
    bool OpenWrite();
    void Close();

    // --- building a new table
    bool AddField(std::string_view name, char type, int decimals, int length);
    // Creates the file (truncating one that exists) with the fields added;
    // the handle is then open for writing and empty.
    bool CreateFile();
    enum class CreateOutcome { Created, OpenedExisting, Failed };
    // Creates the file only when it does not exist (O_EXCL); when another
    // workstation won the race, opens its file for writing instead.
    CreateOutcome CreateFileExclusive();

    // --- records
    bool ReadNext();
    bool ReadNextRaw(void* record);   // flag included, never unscrambled
    bool ReadNextData(void* data);    // record length - 1 bytes
    // Position before record n (1 .. existing records + 1). Anything else is
    // refused (false, error flag) and the position is kept.
    bool Go(std::int64_t n);
    bool WriteCurrent();
    bool WriteData(const void* data);
    void PutData(const void* data, std::size_t length);
    bool Append();
    bool AppendData(const void* data);
    // Appends `count` records of data (record length - 1 bytes each, packed)
    // in one write together with the end mark, under the writer lock (taken
    // for the call when it is not held). A process killed meanwhile leaves
    // whole records past the count, which the next writer adopts, and a torn
    // tail, which it ignores: as after so many single appends.
    bool AppendRecords(const void* data, std::size_t count);
    bool DeleteRecord(std::int64_t n);
    bool RecallRecord(std::int64_t n);
    bool IsDeleted() const { return !buffer_.empty() && buffer_[0] != ' '; }
    void ClearBuffer();
    std::uint8_t* DataPointer() { return buffer_.data() + 1; }
    const std::uint8_t* DataPointer() const { return buffer_.data() + 1; }
    const std::vector<std::uint8_t>& Buffer() const { return buffer_; }
    // Sets the record count; with 0 it empties the table. The count is
    // applied (and the file cut) under the writer lock at UnlockHeader or Close.
    void SetRecordCount(std::uint32_t n);
    bool LoadAll();
    // The image's memory handed from one table to the next read after it (a
    // month's journal after the month before): a load into pages already
    // there costs no faults, zeroing or unmapping. Adopt after opening and
    // before LoadAll; take back before closing (the table is then read from
    // the file, if at all).
    void AdoptImageMemory(ImageBuffer memory) {
        if (!memoryMode_) image_ = std::move(memory);
    }
    ImageBuffer TakeImageMemory() {
        memoryMode_ = false;
        imageRecords_ = 0;
        return std::move(image_);
    }

    // --- fields (index is 0-based; unknown names and indexes are ignored)
    int FieldIndex(std::string_view name) const { return layout_.FindField(name); }
    bool FieldExists(std::string_view name) const { return FieldIndex(name) >= 0; }
    std::string GetField(std::string_view name) const { return GetField(FieldIndex(name)); }
    std::string GetField(int index) const;
    void SetField(std::string_view name, std::string_view text) { SetField(FieldIndex(name), text); }
    void SetField(int index, std::string_view text);
    std::string GetRaw(std::string_view name) const { return GetRaw(FieldIndex(name)); }
    std::string GetRaw(int index) const;
    void SetRaw(std::string_view name, std::string_view bytes) { SetRaw(FieldIndex(name), bytes); }
    void SetRaw(int index, std::string_view bytes);
    std::string GetValue(std::string_view name) const;
    std::string GetValue(int index) const;
    DbfLayout::Descriptor GetDescriptor(std::string_view name) const { return GetDescriptor(FieldIndex(name)); }
    DbfLayout::Descriptor GetDescriptor(int index) const;
    // Binary values in C fields, little-endian; 0 for unknown fields or
    // fields of another length.
    double GetDouble(std::string_view name) const;
    void SetDouble(std::string_view name, double v);
    std::int32_t GetInt32(std::string_view name) const;
    void SetInt32(std::string_view name, std::int32_t v);
    std::uint16_t GetUInt16(std::string_view name) const;
    void SetUInt16(std::string_view name, std::uint16_t v);
    // D fields.
    Date GetDate(std::string_view name) const;
    void SetDate(std::string_view name, const Date& d);

    // --- locks and header
    bool LockHeader();
    // LockHeader, asking the person between attempts; in batch runs retries
    // with back-off for the lock wait and then reports that the table is locked.
    bool LockHeaderAsking(std::string_view tableName, UserPrompt& prompt);
    bool UnlockHeader();
    // UnlockHeader without the flush to disk. For tables of figures computed
    // from other files and guarded by stamps, where a lost write after a power
    // failure costs a recomputation, not data: a flush per table would make a
    // year of analytic rests wait on the disk hundreds of times.
    bool UnlockHeaderUnsynced() { return FinishAndRelease(false); }
    bool RereadHeader();
    bool LockRecord(std::int64_t n);
    bool UnlockRecord(std::int64_t n);

    // Reserved header bytes 12..31, read from the file now.
    std::optional<std::array<std::uint8_t, 20>> ReadReserved();
    // Writes bytes into the reserved area (offset 0 = header byte 12) under
    // the writer lock, taking it for the call when it is not held.
    bool PatchReserved(std::size_t offset, std::span<const std::uint8_t> bytes);
    // Read-modify-write of the reserved bytes as one step under the writer
    // lock (month closing sets one bit of a set another workstation may be
    // changing): reads them from the file, lets `change` edit them, and
    // writes back the bytes that changed.
    bool UpdateReserved(const std::function<void(std::array<std::uint8_t, 20>&)>& change);

    // Complete records in the file now (the end mark not counted); -1 on failure.
    std::int64_t RecordsOnDisk();
    // The byte after the last counted record is the end mark and the file ends there.
    bool EndMarkInPlace();

private:
    bool Open(OpenMode mode);
    int CreateResolved(bool exclusive);
    bool WriteNewTable(int fd);
    void Fail(DbfProblem p, std::string uk, std::string ru);
    void ResetState();
    bool ReadHeaderImage(std::array<std::uint8_t, 32>& out);
    ssize_t ReadWithRetry(void* data, std::size_t size, std::int64_t offset);
    const std::uint8_t* FetchRecord(std::int64_t n);
    bool FillBlock(std::int64_t n);
    void DropBlock() { blockRecords_ = 0; }
    std::int64_t ExistingRecords();
    std::int64_t RecordOffset(std::int64_t n) const {
        return static_cast<std::int64_t>(layout_.HeaderLength()) + (n - 1) * layout_.RecordLength();
    }
    bool WriteRecordAt(std::int64_t n, bool withEndMark);
    bool WriteFlag(std::int64_t n, std::uint8_t flag);
    bool AcquireWriterLock(int waitMs);
    void ReleaseWriterLock();
    bool FinishHeader();
    bool FinishAndRelease(bool sync);
    void DeliverRecord(const std::uint8_t* rec, std::int64_t n);

    FileIo& io_;
    std::string fileName_;
    std::string path_;
    int fd_ = -1;
    DbfLayout layout_;
    std::vector<std::uint8_t> buffer_;
    std::int32_t recNo_ = -1;
    bool error_ = false;
    bool modified_ = false;
    bool headerDirty_ = false;
    bool readOnly_ = false;
    bool scrambled_ = false;
    bool writerLocked_ = false;
    bool lockBusy_ = false;  // the last LockHeader failed on another holder's lock
    std::optional<std::uint32_t> explicitCount_;
    DbfProblem problem_ = DbfProblem::None;
    std::string problemUk_, problemRu_;
    NumberFormat numberFormat_{'.', '\0', 2, 3, false};
    int lockWaitMs_ = 30000;

    // Read-ahead block of file mode.
    std::vector<std::uint8_t> block_;
    std::int64_t blockFirst_ = 0;
    std::int64_t blockRecords_ = 0;
    std::int64_t readAhead_ = 8;
    std::int64_t nextSequential_ = 0;

    // Memory mode.
    bool memoryMode_ = false;
    ImageBuffer image_;
    std::int64_t imageRecords_ = 0;
};

} // namespace srw
