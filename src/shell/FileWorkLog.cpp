#include "shell/FileWorkLog.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shell/StartupFiles.h"
#include "storage/common/CodePage.h"

namespace srw {

namespace {

constexpr int kLockAttempts = 2000;  // about two seconds

std::string UserName() {
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return "?";
}

std::string HostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return "?";
    return buf;
}

} // namespace

FileWorkLog::FileWorkLog(const std::filesystem::path& transactionsFolder) {
    path_ = FindFileNoCase(transactionsFolder, "SRW.LOG");
    if (path_.empty()) path_ = (transactionsFolder.empty() ? std::filesystem::path(".") : transactionsFolder) / "SRW.LOG";
}

std::string FileWorkLog::DateTimeText(std::time_t when) {
    std::tm t{};
    localtime_r(&when, &t);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return buf;
}

std::string FileWorkLog::FormatLine(std::time_t when, std::string_view user, std::string_view computer,
                                    std::string_view folder, std::string_view action) {
    std::string line = DateTimeText(when);
    for (std::string_view field : {user, computer, folder, action}) {
        line += '\t';
        for (char c : field) line += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return line;
}

bool FileWorkLog::Append(std::string_view action) {
    std::error_code ec;
    const std::string line =
        Utf8ToWin1251(FormatLine(std::time(nullptr), UserName(), HostName(), std::filesystem::current_path(ec).string(),
                                 action)) +
        "\r\n";
    const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
    if (fd < 0) return false;
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool locked = false;
    for (int i = 0; i < kLockAttempts; ++i) {
        if (::fcntl(fd, F_SETLK, &lock) == 0) {
            locked = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool ok = false;
    if (locked) {
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        lock.l_type = F_UNLCK;
        ::fcntl(fd, F_SETLK, &lock);
    }
    ::close(fd);
    return ok;
}

} // namespace srw
