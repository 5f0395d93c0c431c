#pragma once
// The work log file "SRW.LOG" of the transactions folder, shared by every
// workstation of the data folder.
//
// One line per event, fields separated by TAB, CR LF at the end, text in
// Windows-1251:
//     date and time   "dd.mm.yyyy hh:mm:ss" (the short format of the
//                     Ukrainian and Russian locales, which readers of the
//                     log compare with today's date)
//     user            the login user of the operating system
//     computer        the host name
//     folder          the current folder of the program
//     action          "старт 2.56h ivan", "стоп - ivan", ...
//
// Appending takes an exclusive lock on the whole file (POSIX record lock,
// which Samba maps to the Windows byte-range lock) and writes the line with
// one write() at the end, so lines of two workstations never interleave. A
// log held by another workstation is retried for a bounded time; when it
// cannot be written the event is dropped - the log never stops the work.

#include <ctime>
#include <filesystem>
#include <string>

#include "shell/WorkLog.h"

namespace srw {

class FileWorkLog final : public WorkLog {
public:
    // The log of a transactions folder; the file is found ignoring case.
    explicit FileWorkLog(const std::filesystem::path& transactionsFolder);

    bool Append(std::string_view action) override;
    const std::filesystem::path& path() const { return path_; }

    // The line as written, without CR LF, in UTF-8.
    static std::string FormatLine(std::time_t when, std::string_view user, std::string_view computer,
                                  std::string_view folder, std::string_view action);
    static std::string DateTimeText(std::time_t when);

private:
    std::filesystem::path path_;
};

} // namespace srw
