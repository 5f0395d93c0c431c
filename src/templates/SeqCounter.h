#pragma once
// Counters of the templates ("@SEQ"): numbered forms, invoices, orders.
//
// Table "seq#.dbf" in the transactions folder, created when missing:
//
//     SEQN  N 4 0   the counter's key, right-aligned, DOS code page
//     VAL   N 8 0   the last value handed out, right-aligned digits
//
// Several workstations share one table, and the point of a counter is that
// no number is handed out twice. The protocol:
//
//  - a counter that exists is advanced under the lock of its record: take
//    the record lock, re-read the record from the file (the copy read
//    before the lock may be stale), add one, write the record in place,
//    release the lock;
//  - a new key is appended under the table's writer lock, after the
//    records are searched again under that lock: two workstations asking
//    for the same new key at once make one record, not two (a second one
//    would never be reached and would hand out its start value forever);
//  - waiting for either lock is bounded (SetWaitMs) and ends early when the
//    StatusSink's abort flag is raised; a counter that cannot be had is an
//    error, never a repeated number;
//  - keys are at most four DOS characters, the width of SEQN; a longer key
//    is refused instead of matching nothing and restarting every time;
//  - a value that would not fit the eight digits of VAL is refused.
//
// Lock order: the writer lock is never held while waiting for a record
// lock, and a record lock never while waiting for the writer lock.

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/FileIo.h"
#include "storage/common/Lang.h"

namespace srw {

class StatusSink;

struct SeqResult {
    bool ok = false;
    std::int64_t value = 0;
    std::string message;   // why not, in the language given; empty when ok
    // The text the template prints: the value, "0" on failure.
    std::string Text() const { return ok ? std::to_string(value) : "0"; }
};

class SeqCounter {
public:
    static constexpr int kKeyWidth = 4;
    static constexpr std::int64_t kMaxValue = 99999999;

    // `folder`: the transactions folder, platform path, empty or ending in "/".
    explicit SeqCounter(std::string folder, Lang lang = Lang::Ukrainian, FileIo& io = FileIo::Default());

    void SetStatus(StatusSink* status) { status_ = status; }
    // How long to wait for a lock another workstation holds.
    void SetWaitMs(int ms) { waitMs_ = ms; }

    std::string Path() const { return folder_ + "seq#.dbf"; }

    // The next value of counter `key` (UTF-8; trimmed, empty means "1").
    // A new key starts at `start` (a number text; empty or unreadable: 1).
    SeqResult Next(std::string_view key, std::string_view start);

private:
    std::string Say(std::string_view uk, std::string_view ru) const;
    bool Aborted() const;

    std::string folder_;
    Lang lang_;
    FileIo& io_;
    StatusSink* status_ = nullptr;
    int waitMs_ = 30000;
};

} // namespace srw
