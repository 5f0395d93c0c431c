#pragma once
// The work log file "SRW.LOG" of the transactions folder, shared by every
// workstation of the data folder.
//
// One line per event, fields separated by TAB, CR LF at the end, text in
// Windows-1251:
//     date and time   "dd.mm.yyyy hh:mm:ss", always this form whatever the
//                     locale: readers on other workstations pick today's
//                     lines and the times by it (LogEntry reads older
//                     lines written in other short formats as well)
//     user            the login user of the operating system
//     computer        the host name
//     folder          the current folder of the program
//     action          "старт 2.56h ivan", "стоп - ivan", ...
//
// Locks. Every writer holds an exclusive lock on the whole file (an open
// file description lock, which Samba maps to a Windows byte-range lock)
// while it writes, so lines of two workstations never interleave and a line
// is never torn. A busy log is retried with growing pauses (1 ms doubling to
// 100 ms) for at most a few seconds - not with thousands of immediate
// attempts that would flood a shared disk; when the lock cannot be had the
// event is dropped, since the log never stops the work.
//
// Deleting the log is a whole-file operation and takes the same lock, then
// removes the name. An appender that opened the file before the removal and
// got the lock after it finds its file unlinked (or the name pointing to a
// new file) and opens the name again, so its line lands in the live log and
// is not lost in the removed one.
//
// Readers take no lock and read only the tail; a line whose CR LF has not
// arrived yet is left out of what they see.

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <string>

#include "shell/WorkLog.h"
#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class FileWorkLog final : public WorkLog {
public:
    // The bytes of the end of the log that the panel and the recalculation
    // look at.
    static constexpr std::size_t kTailBytes = 2000;

    // The log of a transactions folder; the file is found ignoring case.
    explicit FileWorkLog(const std::filesystem::path& transactionsFolder);

    // `AppendLog`: one line stamped now.
    bool Append(std::string_view action) override;
    const std::filesystem::path& path() const { return path_; }

    // How long a busy log is waited for (tests make it short).
    void setLockWaitMs(int ms) { lockWaitMs_ = ms; }

    // `ReadLogTail`: the complete lines among the last `maxBytes` bytes, in
    // UTF-8, CR LF kept. A missing file gives an empty text.
    std::string ReadTail(std::size_t maxBytes = kTailBytes) const;

    // `DeleteLog`: remove the file under the writer lock. The message says
    // what happened, in the interface language.
    Result Delete(Lang lang) const;
    static std::string DeletedText(Lang lang);

    // The line as written, without CR LF, in UTF-8.
    static std::string FormatLine(std::time_t when, std::string_view user, std::string_view computer,
                                  std::string_view folder, std::string_view action);
    static std::string DateTimeText(std::time_t when);

    // The names written into the user and computer fields.
    static std::string UserName();
    static std::string HostName();

private:
    std::filesystem::path path_;
    int lockWaitMs_ = 5000;
};

} // namespace srw
