/*
 * Implements the POSIX FileIo seam, each method mapping onto one system or library call. Open,
 * Create, ReadAt, WriteAt and the lock helper repeat their call while it fails with EINTR.
 * Failures come back as -errno from Open, Create, ReadAt and WriteAt, as false from the boolean
 * calls, and as -1 from Size and ModTimeNs. Lock and Unlock share one helper that sets or clears
 * an OFD byte range without waiting, and Lock turns its errno into a LockResult. Default hands out
 * one function-static instance built on first use.
 */
#include "storage/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

namespace srw {

int FileIo::Open(const std::string& path, OpenMode mode) {
    // O_CLOEXEC keeps the descriptor from being inherited by a program started with exec.
    int flags = (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC;
    int fd;
    do fd = ::open(path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    // errno is read straight after the failing call, and negating it keeps every non-negative
    // result a descriptor.
    return fd < 0 ? -errno : fd;
}

int FileIo::Create(const std::string& path, bool exclusive) {
    // With `exclusive`, O_EXCL makes open fail with EEXIST when the path already exists; otherwise
    // O_TRUNC empties an existing file. The 0666 mode is narrowed by the process umask.
    int flags = O_RDWR | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    int fd;
    do fd = ::open(path.c_str(), flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? -errno : fd;
}

void FileIo::Close(int fd) {
    // Negative values, such as a -errno from Open, are ignored, so a failed Open result can be
    // passed here unchecked.
    if (fd >= 0) ::close(fd);
}

ssize_t FileIo::ReadAt(int fd, void* data, std::size_t size, std::int64_t offset) {
    ssize_t n;
    // pread neither uses nor moves the descriptor's file offset, so positioned reads do not depend
    // on earlier calls.
    do n = ::pread(fd, data, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : n;
}

ssize_t FileIo::WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset) {
    ssize_t n;
    do n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -errno : n;
}

bool FileIo::Truncate(int fd, std::int64_t size) { return ::ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool FileIo::Sync(int fd) { return ::fdatasync(fd) == 0; }

std::int64_t FileIo::Size(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

namespace {
int SetOfdLock(int fd, short type, std::int64_t start, std::int64_t length) {
    // The braces zero every field, including any that are set by nothing below.
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = static_cast<off_t>(start);
    fl.l_len = static_cast<off_t>(length);
    fl.l_pid = 0;  // must be 0 for OFD locks
    int rc;
    do rc = ::fcntl(fd, F_OFD_SETLK, &fl);
    while (rc != 0 && errno == EINTR);
    // Unlike the public calls, this returns the plain errno, with 0 for success.
    return rc == 0 ? 0 : errno;
}
} // namespace

LockResult FileIo::Lock(int fd, std::int64_t start, std::int64_t length) {
    int e = SetOfdLock(fd, F_WRLCK, start, length);
    if (e == 0) return LockResult::Taken;
    // fcntl reports a conflicting lock with either EAGAIN or EACCES, so both count as Busy.
    if (e == EAGAIN || e == EACCES) return LockResult::Busy;
    return LockResult::Failed;
}

bool FileIo::Unlock(int fd, std::int64_t start, std::int64_t length) {
    return SetOfdLock(fd, F_UNLCK, start, length) == 0;
}

std::int64_t FileIo::ModTimeNs(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    // For example, 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool FileIo::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileIo::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::int64_t FileIo::NowMs() {
    using namespace std::chrono;
    // steady_clock is monotonic and ignores wall-clock changes; its epoch is arbitrary, so only
    // differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FileIo::SleepMs(int ms) {
    // Zero and negative waits return at once.
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

FileIo& FileIo::Default() {
    // A function-local static is initialised exactly once, even when several threads call this
    // first.
    static FileIo io;
    return io;
}

} // namespace srw
