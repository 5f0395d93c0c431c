// Locks and header writes of Tdbf: the writer lock, record locks, the
// closing rewrite of the header and the reserved bytes. The order and the
// invariants are described at the top of Tdbf.h.

#include <algorithm>
#include <cstring>

#include "storage/Tdbf.h"

namespace srw {

bool Tdbf::RereadHeader() {
    if (fd_ < 0) return false;
    std::array<std::uint8_t, 32> header{};
    if (!ReadHeaderImage(header)) {
        error_ = true;
        return false;
    }
    const std::uint16_t hl = header[8] | (header[9] << 8);
    const std::uint16_t rl = header[10] | (header[11] << 8);
    if (hl != layout_.HeaderLength() || rl != layout_.RecordLength()) {
        error_ = true;
        Fail(DbfProblem::ChangedLayout, "Структуру файлу " + fileName_ + " змінено іншою програмою",
             "Структура файла " + fileName_ + " изменена другой программой");
        return false;
    }
    std::memcpy(layout_.Header(), header.data(), header.size());
    DropBlock();
    return true;
}

bool Tdbf::LockHeader() {
    lockBusy_ = false;
    if (fd_ < 0 || readOnly_) return false;
    if (!writerLocked_) {
        const LockResult r = io_.Lock(fd_, kWriterLockStart, kWriterLockLength);
        lockBusy_ = r == LockResult::Busy;
        if (r != LockResult::Taken) return false;
        writerLocked_ = true;
    }
    const std::uint32_t known = layout_.RecordCount();
    if (!RereadHeader()) {
        ReleaseWriterLock();
        return false;
    }
    if (explicitCount_) {
        layout_.SetRecordCount(*explicitCount_);
        return true;
    }
    const std::int64_t onDisk = RecordsOnDisk();
    const std::int64_t counted = layout_.RecordCount();
    if (onDisk < counted) {
        // Appending would leave a hole of garbage records.
        Fail(DbfProblem::ShortFile, "Файл " + fileName_ + " пошкоджено: записів менше, ніж у заголовку",
             "Файл " + fileName_ + " поврежден: записей меньше, чем в заголовке");
        ReleaseWriterLock();
        layout_.SetRecordCount(known);
        return false;
    }
    if (onDisk > counted) {
        // Complete records of a writer that died before writing the count.
        layout_.SetRecordCount(static_cast<std::uint32_t>(onDisk));
        headerDirty_ = true;
        modified_ = true;
    }
    return true;
}

bool Tdbf::AcquireWriterLock(int waitMs) {
    const std::int64_t until = io_.NowMs() + waitMs;
    int pause = 1;
    for (;;) {
        if (LockHeader()) return true;
        if (!lockBusy_ || io_.NowMs() >= until) return false;  // only someone else's lock is worth waiting for
        io_.SleepMs(pause);
        pause = std::min(pause * 2, 200);
    }
}

void Tdbf::ReleaseWriterLock() {
    if (writerLocked_ && fd_ >= 0) io_.Unlock(fd_, kWriterLockStart, kWriterLockLength);
    writerLocked_ = false;
}

bool Tdbf::LockHeaderAsking(std::string_view tableName, UserPrompt& prompt) {
    const std::string name(tableName);
    if (prompt.Interactive()) {
        for (;;) {
            if (LockHeader()) return true;
            if (!lockBusy_) return false;  // not a lock held elsewhere: asking again will not help
            if (!prompt.OkCancel("База " + name + " заблокирована!\rПродолжить попытки добавить запись?"))
                return false;
        }
    }
    if (AcquireWriterLock(lockWaitMs_)) return true;
    if (!lockBusy_) return false;
    Fail(DbfProblem::Locked, "База " + name + " заблокована!", "База " + name + " заблокирована!");
    prompt.Message(MessageKind::Error, "База " + name + " заблокирована!");
    return false;
}

// Under the writer lock: writes date and count (bytes 1..7 only) and the end
// mark after the last counted record, and cuts what follows it.
bool Tdbf::FinishHeader() {
    // LockHeader re-read the count and adopted what was on disk; since then
    // only this handle appended. Never write a count below the complete
    // records on disk, unless the caller emptied or cut the table on purpose.
    std::int64_t count = layout_.RecordCount();
    if (!explicitCount_) count = std::max(count, RecordsOnDisk());
    layout_.SetRecordCount(static_cast<std::uint32_t>(count));
    layout_.StampToday();
    bool ok = io_.WriteAt(fd_, layout_.Header() + 1, 7, 1) == 7;
    const std::int64_t end = RecordOffset(count + 1);
    ok = ok && io_.WriteAt(fd_, &kEndMark, 1, end) == 1;
    if (ok && io_.Size(fd_) != end + 1) ok = io_.Truncate(fd_, end + 1);
    if (!ok) {
        error_ = true;
        Fail(DbfProblem::WriteFailed, "Помилка запису у файл " + fileName_, "Ошибка записи в файл " + fileName_);
        return false;
    }
    explicitCount_.reset();
    headerDirty_ = false;
    if (memoryMode_ && imageRecords_ > count) imageRecords_ = count;
    return true;
}

bool Tdbf::UnlockHeader() { return FinishAndRelease(true); }

// The lock taken for a single append or patch is let go without a flush:
// other workstations see the page cache anyway, and a flush per record would
// make a careless appender a hundred times slower than a careful one.
bool Tdbf::FinishAndRelease(bool sync) {
    if (fd_ < 0 || !writerLocked_) return false;
    bool ok = FinishHeader();
    if (sync) ok = io_.Sync(fd_) && ok;
    ReleaseWriterLock();
    DropBlock();
    return ok;
}

bool Tdbf::LockRecord(std::int64_t n) {
    if (fd_ < 0 || readOnly_ || n < 0) return false;
    DropBlock();
    return io_.Lock(fd_, kRecordLockBase + n, 1) == LockResult::Taken;
}

bool Tdbf::UnlockRecord(std::int64_t n) {
    if (fd_ < 0 || n < 0) return false;
    return io_.Unlock(fd_, kRecordLockBase + n, 1);
}

std::optional<std::array<std::uint8_t, 20>> Tdbf::ReadReserved() {
    if (fd_ < 0) return std::nullopt;
    std::array<std::uint8_t, 32> header{};
    if (!ReadHeaderImage(header)) return std::nullopt;
    std::array<std::uint8_t, 20> out{};
    std::memcpy(out.data(), header.data() + 12, out.size());
    return out;
}

bool Tdbf::PatchReserved(std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > 20 || bytes.size() > 20 - offset) return false;
    const bool took = !writerLocked_;
    if (took && !AcquireWriterLock(lockWaitMs_)) return false;
    bool ok = io_.WriteAt(fd_, bytes.data(), bytes.size(), static_cast<std::int64_t>(12 + offset)) ==
              static_cast<ssize_t>(bytes.size());
    if (ok) std::memcpy(layout_.Header() + 12 + offset, bytes.data(), bytes.size());
    else error_ = true;
    if (took) ok = FinishAndRelease(false) && ok;
    return ok;
}

bool Tdbf::UpdateReserved(const std::function<void(std::array<std::uint8_t, 20>&)>& change) {
    const bool took = !writerLocked_;
    if (took && !AcquireWriterLock(lockWaitMs_)) return false;
    auto before = ReadReserved();
    bool ok = before.has_value();
    if (ok) {
        std::array<std::uint8_t, 20> after = *before;
        change(after);
        std::size_t first = 0, last = after.size();
        while (first < last && after[first] == (*before)[first]) ++first;
        while (last > first && after[last - 1] == (*before)[last - 1]) --last;
        if (first < last) {
            ok = io_.WriteAt(fd_, after.data() + first, last - first, static_cast<std::int64_t>(12 + first)) ==
                 static_cast<ssize_t>(last - first);
            if (ok) std::memcpy(layout_.Header() + 12, after.data(), after.size());
        }
    }
    if (!ok) error_ = true;
    if (took) ok = FinishAndRelease(false) && ok;
    return ok;
}

} // namespace srw
