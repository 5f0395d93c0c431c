/*
 * Reads, replaces and appends whole files through POSIX calls, turning a failure into a Result
 * whose message joins the action in `lang`, the path and the system error text. WriteTextFile
 * writes a uniquely named file beside the target, flushes it and renames it over the target in one
 * step; AppendTextFile writes in place.
 */
#include "storage/common/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace srw {
namespace {

// The message reads "<action> <path>: <error text>", with the path as the caller passed it, not a
// resolved link target.
std::string Failure(Lang lang, std::string_view ukWhat, std::string_view ruWhat, const std::string& path, int err) {
    std::string msg(Pick(lang, ukWhat, ruWhat));
    msg += " ";
    msg += path;
    msg += ": ";
    msg += std::strerror(err);
    return msg;
}

// write may take only part of the text or be interrupted by a signal; the loop resumes after the
// bytes written and retries on EINTR, and on false errno holds the cause.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens a new file beside `target` that no one else uses. O_EXCL with an
// explicit mode lets the umask decide the permissions, as for any new file.
int OpenTemporary(const std::string& target, std::string& tmpName) {
    // Process id plus a counter shared by all threads keeps names distinct; an EEXIST clash with a
    // leftover file tries the next number, up to 100 times, while any other open error returns at
    // once with errno set.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpName = target + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        const int fd = ::open(tmpName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(kTextFileLimit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

Result WriteTextFile(const std::string& path, std::string_view text, Lang lang) {
    // Replace what a link points to, not the link.
    std::string target = path;
    std::error_code ec;
    // When the link cannot be resolved, target stays the path itself and the link is replaced.
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::canonical(path, ec);
        if (!ec) target = resolved.string();
    }

    std::string tmpName;
    const int fd = OpenTemporary(target, tmpName);
    if (fd < 0) return Result::Fail(Failure(lang, "Не вдалося записати файл", "Не удалось записать файл", path, errno));

    struct stat old {};
    // Copying the old permission bits keeps them across the replacement; a new target keeps the
    // umask-derived mode.
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);

    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmpName.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmpName.c_str());
        return Result::Fail(Failure(lang, "Не вдалося записати файл", "Не удалось записать файл", path, err));
    }
    return Result::Ok();
}

Result AppendTextFile(const std::string& path, std::string_view text, Lang lang) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return Result::Fail(Failure(lang, "Не вдалося дописати файл", "Не удалось дописать файл", path, errno));
    bool ok = WriteAll(fd, text);
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) return Result::Fail(Failure(lang, "Не вдалося дописати файл", "Не удалось дописать файл", path, err));
    return Result::Ok();
}

} // namespace srw
