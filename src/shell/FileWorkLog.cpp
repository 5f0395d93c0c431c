#include "shell/FileWorkLog.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "shell/StartupFiles.h"
#include "storage/common/CodePage.h"

namespace srw {

namespace {

using Clock = std::chrono::steady_clock;

// Exclusive lock of the whole file through the open file description, so
// two handles of one process exclude each other as two workstations do.
bool TryLock(int fd, short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end, however long the file grows
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Takes the lock, pausing 1, 2, 4 ... 100 ms between attempts, until
// `deadline`. Only a lock held elsewhere is worth waiting for.
bool LockWithBackoff(int fd, Clock::time_point deadline) {
    int pause = 1;
    for (;;) {
        if (TryLock(fd, F_WRLCK)) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, 100);
    }
}

void Unlock(int fd) { TryLock(fd, F_UNLCK); }

// The descriptor still names the file at `path` (nobody deleted or
// replaced the log since it was opened).
bool StillTheFile(int fd, const std::filesystem::path& path) {
    struct stat opened{}, named{};
    if (::fstat(fd, &opened) != 0 || opened.st_nlink == 0) return false;
    if (::stat(path.c_str(), &named) != 0) return false;
    return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string FileWorkLog::UserName() {
    for (const char* var : {"USER", "LOGNAME", "USERNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    return "?";
}

std::string FileWorkLog::HostName() {
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return "?";
    return buf;
}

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
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(lockWaitMs_);
    // A few rounds at most: each one means the log was deleted or replaced
    // while this line waited for it.
    for (int round = 0; round < 8; ++round) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0664);
        if (fd < 0) return false;
        if (!LockWithBackoff(fd, deadline)) {
            ::close(fd);
            return false;
        }
        if (!StillTheFile(fd, path_)) {
            Unlock(fd);
            ::close(fd);
            continue;
        }
        const bool ok = WriteAll(fd, line);
        Unlock(fd);
        ::close(fd);
        return ok;
    }
    return false;
}

std::string FileWorkLog::ReadTail(std::size_t maxBytes) const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st{};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        const off_t size = st.st_size;
        const off_t start = size > static_cast<off_t>(maxBytes) ? size - static_cast<off_t>(maxBytes) : 0;
        // One byte before the tail tells whether its first line is whole.
        const off_t from = start > 0 ? start - 1 : 0;
        bytes.resize(static_cast<std::size_t>(size - from));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, from + static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        bytes.resize(got);
        if (start > 0 && !bytes.empty()) {
            if (bytes[0] == '\n') {
                bytes.erase(0, 1);
            } else {
                const std::size_t nl = bytes.find('\n');
                bytes.erase(0, nl == std::string::npos ? bytes.size() : nl + 1);
            }
        }
        // A line still being written elsewhere has no line end yet.
        const std::size_t last = bytes.rfind('\n');
        bytes.resize(last == std::string::npos ? 0 : last + 1);
    }
    ::close(fd);
    return Win1251ToUtf8(bytes);
}

std::string FileWorkLog::DeletedText(Lang lang) {
    return std::string(Pick(lang, "Файл протоколу ліквідовано!", "Файл протокола удален успешно!"));
}

Result FileWorkLog::Delete(Lang lang) const {
    const std::string failed(Pick(lang,
                                  "Не вдалося видалити файл протоколу!\rМожливо, його вже видалено або не "
                                  "існувало?\rНу що ж... Повторіть спробу через\rдеякий час.",
                                  "Не удалось удалить Файл протокола!\rВозможно, он уже удален или не "
                                  "существовал?\rНу что ж... Повторите попытку через\rнекоторое время."));
    const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return Result::Fail(failed);
    // Under the lock no line is half written, and every appender that waits
    // will see the name gone and start a new log.
    const bool locked = LockWithBackoff(fd, Clock::now() + std::chrono::milliseconds(lockWaitMs_));
    bool ok = locked && StillTheFile(fd, path_) && ::unlink(path_.c_str()) == 0;
    if (locked) Unlock(fd);
    ::close(fd);
    return ok ? Result::Ok() : Result::Fail(failed);
}

} // namespace srw
