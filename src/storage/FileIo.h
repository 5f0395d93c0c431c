#pragma once
// The platform under the table engine: open, positioned reads and writes,
// byte-range locks, truncation, sizes and times, and the clock the retry
// loops sleep on.
//
// Every file access of Tdbf and Tix goes through this seam so that tests can
// put a fault between the engine and the disk (a short write, a full disk, a
// lock held elsewhere) and so that retry loops can be run without waiting.
//
// Locks are Linux open-file-description locks (F_OFD_SETLK). Classic POSIX
// record locks (F_SETLK) belong to the process, not to the open file: two
// handles of one process on the same table would never exclude each other,
// and closing *any* descriptor of the file - an index rebuild that opened the
// table once more, say - would silently drop every lock the process holds.
// OFD locks belong to the open file description made by one open(), live
// until that description is closed, and conflict between descriptions even
// inside one process, which is what a workstation-sharing engine needs.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace srw {

enum class OpenMode { Read, ReadWrite };

// Outcome of a non-blocking lock attempt.
enum class LockResult { Taken, Busy, Failed };

class FileIo {
public:
    virtual ~FileIo() = default;

    // A descriptor (>= 0), or -errno.
    virtual int Open(const std::string& path, OpenMode mode);
    // Creates a new file for reading and writing; with `exclusive` fails with
    // -EEXIST when the file is there, otherwise truncates it.
    virtual int Create(const std::string& path, bool exclusive);
    virtual void Close(int fd);

    // Bytes transferred, or -errno. Short counts are returned as they come;
    // EINTR is retried inside.
    virtual ssize_t ReadAt(int fd, void* data, std::size_t size, std::int64_t offset);
    virtual ssize_t WriteAt(int fd, const void* data, std::size_t size, std::int64_t offset);

    virtual bool Truncate(int fd, std::int64_t size);
    virtual bool Sync(int fd);
    // -1 on failure.
    virtual std::int64_t Size(int fd);

    // Non-blocking exclusive lock of [start, start + length) of the open
    // file description, and its release.
    virtual LockResult Lock(int fd, std::int64_t start, std::int64_t length);
    virtual bool Unlock(int fd, std::int64_t start, std::int64_t length);

    // Modification time in nanoseconds since the epoch; -1 when the file is
    // missing. Index files are trusted only while newer than their table.
    virtual std::int64_t ModTimeNs(const std::string& path);
    virtual bool Remove(const std::string& path);
    virtual bool Rename(const std::string& from, const std::string& to);

    // Monotonic milliseconds and a sleep, for bounded retry loops.
    virtual std::int64_t NowMs();
    virtual void SleepMs(int ms);

    // The process-wide POSIX implementation.
    static FileIo& Default();
};

} // namespace srw
