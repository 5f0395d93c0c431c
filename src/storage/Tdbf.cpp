/*
 * Implements the table handle over FileIo. Open resolves the name, checks the header through
 * layout_, and compares the header's record count with what the file size holds. Reads come from
 * an image filled by LoadAll or from a read-ahead block refilled by FillBlock, both through
 * ReadWithRetry. Writes copy buffer_, scramble it when scrambled_ is set, and write it at the
 * record's offset. Appends take the writer lock for themselves when the caller does not hold it.
 * Close writes a changed header, taking the lock only after a bounded wait.
 */
#include "storage/Tdbf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/PathResolver.h"
#include "storage/RecordScrambler.h"

namespace srw {

namespace {

// The read-ahead cap: with 100-byte records a block holds at most 2621 records, and a record
// larger than the cap still gets a block of one.
constexpr std::int64_t kBlockBytes = 256 * 1024;
// A failing read gives up after 1000 attempts or 5 s, whichever comes first.
constexpr int kReadAttempts = 1000;
constexpr int kReadRetryBudgetMs = 5000;
// How long Close waits for the writer lock before it writes a pending header.
constexpr int kCloseLockWaitMs = 2000;
// How long CreateFileExclusive waits for a rival's new table to become readable.
constexpr int kCreateRaceWaitMs = 2000;

} // namespace

Tdbf::Tdbf(FileIo& io) : io_(io) {}

Tdbf::~Tdbf() { Close(); }

void Tdbf::Fail(DbfProblem p, std::string uk, std::string ru) {
    problem_ = p;
    problemUk_ = std::move(uk);
    problemRu_ = std::move(ru);
}

std::string Tdbf::ProblemText(Lang lang) const {
    return std::string(Pick(lang, problemUk_, problemRu_));
}

void Tdbf::ResetState() {
    // One record, flag byte plus data, all spaces: a blank live record. recNo_ 0 means "before
    // record 1", so the first ReadNext delivers record 1.
    buffer_.assign(layout_.RecordLength(), ' ');
    recNo_ = 0;
    error_ = false;
    modified_ = false;
    headerDirty_ = false;
    explicitCount_.reset();
    memoryMode_ = false;
    image_.Release();
    imageRecords_ = 0;
    blockRecords_ = 0;
    // nextSequential_ 1 makes a first read of record 1 count as sequential, so that first block
    // grows the read-ahead from 8 to 32 records.
    readAhead_ = 8;
    nextSequential_ = 1;
}

// --- opening and closing -------------------------------------------------

bool Tdbf::OpenRead() { return Open(OpenMode::Read); }
bool Tdbf::OpenWrite() { return Open(OpenMode::ReadWrite); }

bool Tdbf::ReadHeaderImage(std::array<std::uint8_t, 32>& out) {
    // A short header counts as a failure, just like a read error.
    return ReadWithRetry(out.data(), out.size(), 0) == static_cast<ssize_t>(out.size());
}

bool Tdbf::Open(OpenMode mode) {
    // Opening again first closes the handle, which may write a pending header.
    Close();
    problem_ = DbfProblem::None;
    problemUk_.clear();
    problemRu_.clear();
    auto resolved = PathResolver::Resolve(fileName_);
    if (!resolved) {
        Fail(DbfProblem::BadName, "Неприпустиме ім'я файлу: " + fileName_, "Недопустимое имя файла: " + fileName_);
        return false;
    }
    path_ = *resolved;
    int fd = io_.Open(path_, mode);
    // A missing file is reported at once; any other failure gets one more immediate attempt.
    if (fd == -ENOENT) {
        Fail(DbfProblem::NotFound, "Файл не знайдено: " + fileName_, "Файл не найден: " + fileName_);
        return false;
    }
    if (fd < 0) fd = io_.Open(path_, mode);  // a second attempt at once
    if (fd < 0) {
        Fail(DbfProblem::CannotOpen, "Не вдалося відкрити файл " + fileName_,
             "Не удалось открыть файл " + fileName_);
        return false;
    }
    fd_ = fd;

    // Closes the descriptor so that a failed Open leaves the handle closed, and returns false so
    // each check can return it directly.
    auto damaged = [&](const char* uk, const char* ru) {
        Fail(DbfProblem::Damaged, "Файл " + fileName_ + " пошкоджено: " + uk,
             "Файл " + fileName_ + " поврежден: " + ru);
        io_.Close(fd_);
        fd_ = -1;
        return false;
    };

    std::array<std::uint8_t, 32> header{};
    if (!ReadHeaderImage(header)) return damaged("заголовок неповний", "заголовок неполный");
    // Bytes 8 and 9 hold the header length, low byte first: 0x41, 0x01 gives 321, so 289 more
    // bytes are read after the first 32.
    const std::size_t headerLength = header[8] | (header[9] << 8);
    std::vector<std::uint8_t> rest(headerLength > 32 ? headerLength - 32 : 0);
    ssize_t got = rest.empty() ? 0 : ReadWithRetry(rest.data(), rest.size(), 32);
    // A failed read of the rest is handed to Parse as zero bytes.
    if (got < 0) got = 0;
    switch (layout_.Parse(header.data(), rest.data(), static_cast<std::size_t>(got))) {
    case DbfDefect::None: break;
    case DbfDefect::HeaderTooShort: return damaged("заголовок неповний", "заголовок неполный");
    case DbfDefect::BadHeaderLength: return damaged("невірна довжина заголовка", "неверная длина заголовка");
    case DbfDefect::NoTerminator: return damaged("опис полів не завершено", "описание полей не завершено");
    case DbfDefect::BadField: return damaged("поле нульової довжини", "поле нулевой длины");
    case DbfDefect::RecordLengthMismatch:
        return damaged("довжина запису не відповідає полям", "длина записи не соответствует полям");
    }

    // readOnly_ is set only once the header has parsed; RecordsOnDisk below already uses the
    // parsed header and record lengths.
    readOnly_ = mode == OpenMode::Read;
    ResetState();
    const std::int64_t onDisk = RecordsOnDisk();
    if (onDisk < 0) return damaged("файл не читається", "файл не читается");
    // A file holding fewer records than its header claims is refused for writing. A read-only open
    // still returns true, with problem_ set to ShortFile and the count lowered to what the file
    // holds, so callers must check problem_ even after success.
    if (onDisk < static_cast<std::int64_t>(layout_.RecordCount())) {
        const std::string counts = std::to_string(layout_.RecordCount()) + ", ";
        if (mode == OpenMode::ReadWrite) {
            return damaged(("у заголовку записів " + counts + "у файлі лише " + std::to_string(onDisk)).c_str(),
                           ("в заголовке записей " + counts + "в файле только " + std::to_string(onDisk)).c_str());
        }
        // Readable as far as it goes; nothing may be written into it.
        Fail(DbfProblem::ShortFile,
             "Файл " + fileName_ + " пошкоджено: у заголовку записів " + counts + "у файлі лише " +
                 std::to_string(onDisk) + "; відкрито лише для читання",
             "Файл " + fileName_ + " поврежден: в заголовке записей " + counts + "в файле только " +
                 std::to_string(onDisk) + "; открыт только для чтения");
        layout_.SetRecordCount(static_cast<std::uint32_t>(onDisk));
    }
    return true;
}

void Tdbf::Close() {
    if (fd_ >= 0) {
        // The header is written only when something changed it, and never through a read-only
        // handle.
        if (headerDirty_ && !readOnly_) {
            const bool held = writerLocked_;
            if (held || AcquireWriterLock(kCloseLockWaitMs)) FinishHeader();
            // Without the lock the count stays for the next writer to adopt:
            // better a late count than records cut off.
        }
        // The lock is released before the descriptor is closed.
        if (writerLocked_) ReleaseWriterLock();
        io_.Close(fd_);
        fd_ = -1;
    }
    buffer_.clear();
    image_.Release();
    block_.clear();
    block_.shrink_to_fit();
    blockRecords_ = 0;
    memoryMode_ = false;
    imageRecords_ = 0;
    writerLocked_ = false;
    headerDirty_ = false;
    // recNo_ -1 marks a closed handle, and ReadNext, ReadNextRaw and WriteCurrent refuse while it
    // is negative.
    recNo_ = -1;
}

// --- building --------------------------------------------------------------

bool Tdbf::AddField(std::string_view name, char type, int decimals, int length) {
    // Fields can be added only while no file is open.
    if (fd_ >= 0) return false;
    return layout_.AddField(name, type, decimals, length);
}

// Creates the file under the resolved name: a descriptor, -EEXIST when
// `exclusive` and the file is there, or another -errno.
int Tdbf::CreateResolved(bool exclusive) {
    Close();
    problem_ = DbfProblem::None;
    auto resolved = PathResolver::Resolve(fileName_, PathResolver::Purpose::Create);
    if (!resolved) {
        Fail(DbfProblem::BadName, "Неприпустиме ім'я файлу: " + fileName_, "Недопустимое имя файла: " + fileName_);
        return -EINVAL;
    }
    path_ = *resolved;
    const int fd = io_.Create(path_, exclusive);
    // -EEXIST is not recorded as a problem because CreateFileExclusive treats it as a table that a
    // rival has just made.
    if (fd < 0 && fd != -EEXIST)
        Fail(DbfProblem::CannotOpen, "Не вдалося створити файл " + fileName_, "Не удалось создать файл " + fileName_);
    return fd;
}

// Header, descriptors, terminator and end mark in one write: a rival that
// opens the file sees either nothing or a whole empty table.
bool Tdbf::WriteNewTable(int fd) {
    fd_ = fd;
    // A new table is stamped with today's date and starts empty, so the image below is the
    // serialised layout followed by the end mark.
    layout_.StampToday();
    layout_.SetRecordCount(0);
    std::vector<std::uint8_t> image = layout_.Serialize();
    image.push_back(kEndMark);
    readOnly_ = false;
    ResetState();
    // A short write counts as failure too. CreateFile leaves the file on disk in that case, while
    // CreateFileExclusive removes it.
    if (io_.WriteAt(fd_, image.data(), image.size(), 0) != static_cast<ssize_t>(image.size())) {
        Fail(DbfProblem::WriteFailed, "Помилка запису у файл " + fileName_, "Ошибка записи в файл " + fileName_);
        io_.Close(fd_);
        fd_ = -1;
        return false;
    }
    // headerDirty_ stays false because the header has just been written whole.
    modified_ = true;
    return true;
}

bool Tdbf::CreateFile() {
    const int fd = CreateResolved(false);
    return fd >= 0 && WriteNewTable(fd);
}

Tdbf::CreateOutcome Tdbf::CreateFileExclusive() {
    const int fd = CreateResolved(true);
    if (fd == -EEXIST) {
        // Another workstation created it a moment ago: its header may still
        // be on the way, so give it a little time to become readable.
        const std::int64_t until = io_.NowMs() + kCreateRaceWaitMs;
        // Pauses double from 1 ms up to 50 ms: 1, 2, 4, ..., 32, 50, 50, and so on.
        for (int pause = 1;; pause = std::min(pause * 2, 50)) {
            if (OpenWrite()) return CreateOutcome::OpenedExisting;
            // Only Damaged, a header not yet whole, is worth waiting for; NotFound or any other
            // problem ends the wait at once.
            if (problem_ != DbfProblem::Damaged || io_.NowMs() >= until) return CreateOutcome::Failed;
            io_.SleepMs(pause);
        }
    }
    if (fd < 0) return CreateOutcome::Failed;
    if (WriteNewTable(fd)) return CreateOutcome::Created;
    // This runs only after this handle's own exclusive create succeeded, so the file removed is
    // the one it made.
    io_.Remove(path_);  // leave no half-made table to the rivals
    return CreateOutcome::Failed;
}

// --- reading ---------------------------------------------------------------

ssize_t Tdbf::ReadWithRetry(void* data, std::size_t size, std::int64_t offset) {
    const std::int64_t until = io_.NowMs() + kReadRetryBudgetMs;
    int pause = 1;
    for (int attempt = 1;; ++attempt) {
        ssize_t n = io_.ReadAt(fd_, data, size, offset);
        if (n >= 0) return n;
        // A shared folder may fail a read for a moment; a directory or a bad
        // descriptor will not get better by waiting.
        const bool transient = n == -EIO || n == -EAGAIN || n == -ETIMEDOUT || n == -ENOLCK || n == -ESTALE;
        if (!transient || attempt >= kReadAttempts || io_.NowMs() >= until) return n;
        io_.SleepMs(pause);
        // The pauses run 1, 2, 4, ..., 64 ms and then 100 ms each, so the 5 s budget usually ends
        // a retry after about 55 attempts; the attempt cap matters only when NowMs does not
        // advance.
        pause = std::min(pause * 2, 100);
    }
}

std::int64_t Tdbf::RecordsOnDisk() {
    if (fd_ < 0) return -1;
    const std::int64_t size = io_.Size(fd_);
    if (size < 0) return -1;
    // For example, a file of 1000 bytes with a 321-byte header and 100-byte records gives a
    // 679-byte body and 6 records; the trailing 79 bytes are not counted.
    const std::int64_t body = size - layout_.HeaderLength();
    const std::int64_t rl = layout_.RecordLength();
    if (body <= 0 || rl <= 0) return 0;
    std::int64_t n = body / rl;
    // When the body divides exactly there is no byte left over for an end mark, so the last
    // record's first byte is checked, and if it is the end mark that record is not counted.
    if (n > 0 && n * rl == body) {
        // The last "record" may be the end mark itself (one-byte records).
        std::uint8_t first = 0;
        if (ReadWithRetry(&first, 1, RecordOffset(n)) == 1 && first == kEndMark) --n;
    }
    return n;
}

bool Tdbf::EndMarkInPlace() {
    if (fd_ < 0) return false;
    // True only when the file ends exactly one byte after the last counted record and that byte is
    // the end mark.
    const std::int64_t at = RecordOffset(layout_.RecordCount() + 1);
    std::uint8_t b = 0;
    return io_.Size(fd_) == at + 1 && ReadWithRetry(&b, 1, at) == 1 && b == kEndMark;
}

std::int64_t Tdbf::ExistingRecords() {
    // The larger of the header's count and the file's count; a failed size counts as 0.
    return std::max<std::int64_t>(layout_.RecordCount(), std::max<std::int64_t>(RecordsOnDisk(), 0));
}

bool Tdbf::FillBlock(std::int64_t n) {
    const std::int64_t rl = layout_.RecordLength();
    const std::int64_t maxRecords = std::max<std::int64_t>(1, kBlockBytes / rl);
    // Each sequential refill makes the read-ahead four times larger, 8, 32, 128 and so on up to
    // the cap; any jump resets it to one record.
    if (n == nextSequential_) readAhead_ = std::min(maxRecords, readAhead_ * 4);
    else readAhead_ = 1;
    const std::int64_t want = std::min(maxRecords, std::max<std::int64_t>(1, readAhead_));
    block_.resize(static_cast<std::size_t>(want * rl));
    ssize_t got = ReadWithRetry(block_.data(), block_.size(), RecordOffset(n));
    blockFirst_ = n;
    // A partial record at the end of the read is dropped by the integer division.
    blockRecords_ = got > 0 ? got / rl : 0;
    nextSequential_ = n + blockRecords_;
    // Getting no record inside the header's count is an error; past the count it only means the
    // end of the data.
    if (got < 0 || (blockRecords_ == 0 && n <= static_cast<std::int64_t>(layout_.RecordCount()))) {
        // A failed read, or a file shorter than its own count.
        error_ = true;
        blockRecords_ = 0;
        return false;
    }
    return blockRecords_ > 0;
}

const std::uint8_t* Tdbf::FetchRecord(std::int64_t n) {
    if (n < blockFirst_ || n >= blockFirst_ + blockRecords_) {
        if (!FillBlock(n)) return nullptr;
    }
    const std::uint8_t* rec = block_.data() + (n - blockFirst_) * layout_.RecordLength();
    // Past the header's count, a record that starts with the end mark ends the data; within the
    // count such a record is returned as it is.
    if (n > static_cast<std::int64_t>(layout_.RecordCount()) && rec[0] == kEndMark) return nullptr;
    return rec;
}

void Tdbf::DeliverRecord(const std::uint8_t* rec, std::int64_t n) {
    std::memcpy(buffer_.data(), rec, buffer_.size());
    recNo_ = static_cast<std::int32_t>(n);
    // The flag byte at buffer_[0] is never scrambled, and the record number seeds the generator,
    // so a record's stored bytes depend on its position.
    if (scrambled_)
        RecordScrambler::Unscramble(buffer_.data() + 1, buffer_.size() - 1, static_cast<std::uint32_t>(n));
}

bool Tdbf::ReadNext() {
    if (fd_ < 0 || recNo_ < 0) return false;
    const std::int64_t n = static_cast<std::int64_t>(recNo_) + 1;
    if (memoryMode_) {
        // In memory mode reading stops at the image's record count without touching the disk.
        if (n > imageRecords_) return false;
        DeliverRecord(image_.data() + (n - 1) * layout_.RecordLength(), n);
        return true;
    }
    const std::uint8_t* rec = FetchRecord(n);
    if (!rec) return false;
    DeliverRecord(rec, n);
    return true;
}

bool Tdbf::ReadNextRaw(void* record) {
    if (fd_ < 0 || recNo_ < 0) return false;
    const std::int64_t n = static_cast<std::int64_t>(recNo_) + 1;
    const std::uint8_t* rec = nullptr;
    if (memoryMode_) {
        if (n > imageRecords_) return false;
        rec = image_.data() + (n - 1) * layout_.RecordLength();
    } else {
        rec = FetchRecord(n);
        if (!rec) return false;
    }
    // The caller gets the record as stored, flag byte included and still scrambled.
    std::memcpy(record, rec, layout_.RecordLength());
    DeliverRecord(rec, n);  // the handle's own buffer stays plain, ready for a write back
    return true;
}

bool Tdbf::ReadNextData(void* data) {
    if (!ReadNext()) return false;
    // The flag byte is left out, so `data` must hold RecordLength() - 1 bytes.
    std::memcpy(data, buffer_.data() + 1, buffer_.size() - 1);
    return true;
}

bool Tdbf::Go(std::int64_t n) {
    if (fd_ < 0) return false;
    // A nextSequential_ of 0 matches no record, so the first fill after a jump reads a single
    // record.
    DropBlock();
    nextSequential_ = 0;
    // Targets run from 1 to count + 1; Go sets recNo_ to n - 1 so that the next read or
    // WriteCurrent deals with record n. ExistingRecords is consulted only when n lies beyond the
    // header's count + 1.
    if (n < 1 || (n > static_cast<std::int64_t>(layout_.RecordCount()) + 1 && n > ExistingRecords() + 1)) {
        error_ = true;
        return false;
    }
    recNo_ = static_cast<std::int32_t>(n - 1);
    return true;
}

bool Tdbf::LoadAll() {
    if (fd_ < 0) return false;
    const std::int64_t records = RecordsOnDisk();
    // A file shorter than its count is not loaded, and the handle stays in file mode.
    if (records < static_cast<std::int64_t>(layout_.RecordCount())) return false;
    // For example, 50000 records of 200 bytes need 10000000 bytes, which is at least 2 MiB and so
    // gets a mapping rather than heap memory.
    const std::size_t bytes = static_cast<std::size_t>(records) * layout_.RecordLength();
    if (!image_.Allocate(bytes)) return false;
    std::size_t done = 0;
    while (done < bytes) {
        // Short reads continue from where they stopped; a read of zero bytes means the file
        // shrank, and the image is given up.
        ssize_t got = ReadWithRetry(image_.data() + done, bytes - done, layout_.HeaderLength() + done);
        if (got <= 0) {
            image_.Release();
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    imageRecords_ = records;
    memoryMode_ = true;
    // Reads now come from the image, so the cached block is dropped.
    DropBlock();
    return true;
}

// --- writing ---------------------------------------------------------------

bool Tdbf::WriteRecordAt(std::int64_t n, bool withEndMark) {
    if (fd_ < 0 || readOnly_) {
        error_ = true;
        return false;
    }
    DropBlock();
    const std::size_t rl = layout_.RecordLength();
    // Working on a copy keeps buffer_ unscrambled.
    std::vector<std::uint8_t> out(buffer_.begin(), buffer_.end());
    out[0] = ' ';  // a write always leaves a live record
    if (scrambled_) RecordScrambler::Scramble(out.data() + 1, rl - 1, static_cast<std::uint32_t>(n));
    // Only an append adds the end mark, placed right after the new last record.
    if (withEndMark) out.push_back(kEndMark);
    if (io_.WriteAt(fd_, out.data(), out.size(), RecordOffset(n)) != static_cast<ssize_t>(out.size())) {
        error_ = true;
        Fail(DbfProblem::WriteFailed, "Помилка запису у файл " + fileName_, "Ошибка записи в файл " + fileName_);
        return false;
    }
    // The buffer's flag now matches what was written.
    buffer_[0] = ' ';
    // Keeps the image in step with the disk for the records it holds; a record past the image is
    // not added to it.
    if (memoryMode_ && n <= imageRecords_) std::memcpy(image_.data() + (n - 1) * rl, out.data(), rl);
    modified_ = true;
    headerDirty_ = true;
    return true;
}

bool Tdbf::WriteCurrent() {
    if (fd_ < 0 || recNo_ < 0) return false;
    const std::int64_t n = static_cast<std::int64_t>(recNo_) + 1;
    // RecordsOnDisk reads the current file size, so a file shortened by another workstation is
    // noticed here.
    if (n > RecordsOnDisk()) {
        // Not a record in the file (appends go through Append), or the table
        // was emptied by another workstation since this handle counted.
        error_ = true;
        return false;
    }
    if (!WriteRecordAt(n, false)) return false;
    // For example, after Go(5) this writes record 5 and leaves recNo_ at 5.
    recNo_ = static_cast<std::int32_t>(n);
    return true;
}

bool Tdbf::WriteData(const void* data) {
    // The data is copied up to the record's data length and written to the record at the current
    // position.
    PutData(data, buffer_.size() - 1);
    return WriteCurrent();
}

void Tdbf::PutData(const void* data, std::size_t length) {
    // Does nothing when no record layout is in place; a longer length is cut to the record's data
    // size.
    if (buffer_.empty()) return;
    std::memcpy(buffer_.data() + 1, data, std::min(length, buffer_.size() - 1));
}

bool Tdbf::AppendData(const void* data) {
    PutData(data, buffer_.size() - 1);
    return Append();
}

bool Tdbf::Append() {
    if (fd_ < 0 || readOnly_) {
        error_ = true;
        return false;
    }
    // An appender that forgot the lock still must not write over a record
    // another workstation appended: take it for this one record.
    const bool took = !writerLocked_;
    if (took && !AcquireWriterLock(lockWaitMs_)) {
        error_ = true;
        return false;
    }
    // The new record goes right after the last one the header counts.
    const std::int64_t n = static_cast<std::int64_t>(layout_.RecordCount()) + 1;
    // recNo_ is an int32_t, so record numbers stop at 0x7FFFFFFF.
    bool ok = n <= 0x7FFFFFFF && WriteRecordAt(n, true);
    if (ok) {
        layout_.SetRecordCount(static_cast<std::uint32_t>(n));
        recNo_ = static_cast<std::int32_t>(n);
    } else {
        error_ = true;
    }
    // The lock is released only when this call took it, and a failure to finish also fails the
    // append.
    if (took) ok = FinishAndRelease(false) && ok;
    return ok;
}

bool Tdbf::AppendRecords(const void* data, std::size_t count) {
    if (count == 0) return true;
    if (fd_ < 0 || readOnly_) {
        error_ = true;
        return false;
    }
    const bool took = !writerLocked_;
    if (took && !AcquireWriterLock(lockWaitMs_)) {
        error_ = true;
        return false;
    }
    const std::int64_t first = static_cast<std::int64_t>(layout_.RecordCount()) + 1;
    const std::size_t rl = layout_.RecordLength();
    // Checks that the last new record number stays within 0x7FFFFFFF.
    bool ok = first + static_cast<std::int64_t>(count) - 1 <= 0x7FFFFFFF;
    if (ok) {
        DropBlock();
        // All records plus the end mark go out in one buffer. Input records are RecordLength() - 1
        // bytes each, with no flag: count 3 with rl 101 takes 300 input bytes and writes 304.
        std::vector<std::uint8_t> out(count * rl + 1);
        const auto* in = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* rec = out.data() + i * rl;
            rec[0] = ' ';
            std::memcpy(rec + 1, in + i * (rl - 1), rl - 1);
            // Each record is scrambled with its own number, first + i.
            if (scrambled_) RecordScrambler::Scramble(rec + 1, rl - 1, static_cast<std::uint32_t>(first) + i);
        }
        out.back() = kEndMark;
        // A short write of a large block goes on where it stopped; an error ends it.
        std::size_t done = 0;
        while (ok && done < out.size()) {
            const ssize_t n = io_.WriteAt(fd_, out.data() + done, out.size() - done,
                                          RecordOffset(first) + static_cast<std::int64_t>(done));
            // A write of zero bytes also ends the loop as a failure, so it cannot spin.
            ok = n > 0;
            if (ok) done += static_cast<std::size_t>(n);
        }
        if (!ok) Fail(DbfProblem::WriteFailed, "Помилка запису у файл " + fileName_, "Ошибка записи в файл " + fileName_);
    }
    if (ok) {
        const std::int64_t last = first + static_cast<std::int64_t>(count) - 1;
        // The buffer holds the last record, as after AppendData.
        buffer_[0] = ' ';
        // Taken from the caller's plain data, so the buffer is unscrambled.
        std::memcpy(buffer_.data() + 1, static_cast<const std::uint8_t*>(data) + (count - 1) * (rl - 1), rl - 1);
        layout_.SetRecordCount(static_cast<std::uint32_t>(last));
        recNo_ = static_cast<std::int32_t>(last);
        modified_ = true;
        headerDirty_ = true;
    } else {
        error_ = true;
    }
    if (took) ok = FinishAndRelease(false) && ok;
    return ok;
}

bool Tdbf::WriteFlag(std::int64_t n, std::uint8_t flag) {
    // Only records already in the file can be flagged; the flag is written alone as the record's
    // first byte.
    if (fd_ < 0 || readOnly_ || n < 1 || n > RecordsOnDisk()) {
        error_ = true;
        return false;
    }
    DropBlock();
    if (io_.WriteAt(fd_, &flag, 1, RecordOffset(n)) != 1) {
        error_ = true;
        return false;
    }
    if (memoryMode_ && n <= imageRecords_) image_.data()[(n - 1) * layout_.RecordLength()] = flag;
    modified_ = true;
    headerDirty_ = true;
    // The flagged record becomes the current one.
    recNo_ = static_cast<std::int32_t>(n);
    return true;
}

bool Tdbf::DeleteRecord(std::int64_t n) { return WriteFlag(n, '*'); }
bool Tdbf::RecallRecord(std::int64_t n) { return WriteFlag(n, ' '); }

void Tdbf::ClearBuffer() { std::fill(buffer_.begin(), buffer_.end(), ' '); }

void Tdbf::SetRecordCount(std::uint32_t n) {
    layout_.SetRecordCount(n);
    // Besides the layout, the count is remembered in explicitCount_, and the header is marked for
    // writing at Close.
    explicitCount_ = n;
    modified_ = true;
    headerDirty_ = true;
}

} // namespace srw
