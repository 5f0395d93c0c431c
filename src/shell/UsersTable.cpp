/*
 * Reads and changes the users table, whose records are scrambled by record number. Read lists the
 * live users; Create makes an empty table and AddUser appends one user with a hashed password.
 * StoreHash replaces one user's stored password with a hash while holding the table's writer lock
 * on its own descriptor, writing the record in place when the field is wide enough and otherwise
 * rebuilding the whole table through RebuildWider, which renames a temporary file over it. A
 * rival's rebuild is noticed by comparing the locked file with the one the name leads to.
 */
#include "shell/UsersTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "shell/StartupFiles.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/RecordScrambler.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/PasswordHash.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

constexpr int kLockWaitMs = 5000;

// Character fields are converted from the DOS code page and trimmed at both ends.
std::string Field(const Tdbf& t, std::string_view name) { return TrimBoth(DosToUtf8(t.GetField(name))); }

std::string Text(Lang lang, const char* uk, const char* ru) { return std::string(Pick(lang, uk, ru)); }

Result CannotOpen(const Tdbf& t, Lang lang) {
    return Result::Fail(Text(lang, "Не вдалося відкрити список користувачів users.dbf: ",
                             "Не удалось открыть список пользователей users.dbf: ") +
                        t.ProblemText(lang));
}

// `text` in a character field of `width`, space padded.
std::string Padded(std::string_view text, int width) {
    // Longer text is cut to width, shorter text is padded with spaces.
    std::string out(text.substr(0, static_cast<std::size_t>(width)));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

// The writer lock of the table on a descriptor of our own, held while the
// table is changed; released and closed with the object.
class TableLock {
public:
    explicit TableLock(const std::string& path) : path_(path) {}
    // The lock is released only if Take got it; the descriptor is closed whenever Open succeeded.
    ~TableLock() {
        if (fd_ >= 0) {
            if (locked_) io_.Unlock(fd_, Tdbf::kWriterLockStart, Tdbf::kWriterLockLength);
            io_.Close(fd_);
        }
    }
    // Open, lock (pausing 1 ms doubling to 200 ms) and make sure the name
    // still leads to the locked file.
    enum class Outcome { Locked, Busy, Replaced, Failed };
    Outcome Take() {
        fd_ = io_.Open(path_, OpenMode::ReadWrite);
        if (fd_ < 0) return Outcome::Failed;
        const std::int64_t until = io_.NowMs() + kLockWaitMs;
        // Pauses of 1, 2, 4 up to 128 ms, then 200 ms each, until the lock is taken, locking fails
        // outright, or 5000 ms have passed.
        for (int pause = 1;; pause = std::min(pause * 2, 200)) {
            const LockResult r = io_.Lock(fd_, Tdbf::kWriterLockStart, Tdbf::kWriterLockLength);
            if (r == LockResult::Taken) break;
            if (r == LockResult::Failed) return Outcome::Failed;
            if (io_.NowMs() >= until) return Outcome::Busy;
            io_.SleepMs(pause);
        }
        locked_ = true;
        struct stat held{}, named{};
        if (::fstat(fd_, &held) != 0 || ::stat(path_.c_str(), &named) != 0) return Outcome::Failed;
        // A link count of 0 means the locked file was unlinked; a different inode or device means
        // another file now has the name, as after a rebuild renamed over it. Either way the lock
        // guards a file no one will open by that name.
        if (held.st_nlink == 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev) return Outcome::Replaced;
        return Outcome::Locked;
    }
    int fd() const { return fd_; }

private:
    FileIo& io_ = FileIo::Default();
    std::string path_;
    int fd_ = -1;
    bool locked_ = false;
};

// Writes the whole table again, with `passw` widened and record `n`'s
// password replaced, into a temporary file that then takes its name.
Result RebuildWider(Tdbf& source, std::int64_t n, std::string_view hash, const std::string& path, Lang lang) {
    // The process id in the temporary name keeps two processes from writing the same temporary
    // file.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int passw = source.FieldIndex("passw");
    Tdbf out;
    out.SetFileName(temp);
    out.SetScrambled(true);
    const DbfLayout& layout = source.Layout();
    for (int i = 0; i < layout.FieldCount(); ++i) {
        // Every field keeps its name, type, decimals and length except the password field, which
        // gets kPasswordWidth.
        const int length = i == passw ? UsersTable::kPasswordWidth : layout.FieldLength(i);
        if (!out.AddField(layout.FieldName(i), layout.FieldType(i), layout.FieldDecimals(i), length))
            return Result::Fail(Text(lang, "Невідомий формат users.dbf", "Неизвестный формат users.dbf"));
    }
    const Result failed = Result::Fail(Text(lang, "Не вдалося переписати users.dbf", "Не удалось переписать users.dbf"));
    if (!out.CreateFile()) return failed;
    // Records are copied in order from the first, so the k-th record appended is record k of the
    // new table; deleted records are copied and then marked deleted rather than skipped.
    bool ok = source.Go(1);
    // Record numbers stay as they were: the scrambling depends on them.
    for (std::int64_t k = 1; ok && k <= source.RecordCount(); ++k) {
        ok = source.ReadNext();
        if (!ok) break;
        const bool deleted = source.IsDeleted();
        out.ClearBuffer();
        for (int i = 0; i < layout.FieldCount(); ++i) {
            if (i == passw) {
                // Raw values are copied as they are; only record n's password becomes the hash,
                // padded to the wider width.
                const std::string value = k == n ? std::string(hash) : source.GetRaw(i);
                out.SetRaw(i, Padded(value, UsersTable::kPasswordWidth));
            } else {
                out.SetRaw(i, source.GetRaw(i));
            }
        }
        ok = out.Append() && (!deleted || out.DeleteRecord(k));
    }
    out.Close();
    std::error_code ec;
    if (ok) {
        // The new table keeps the old one's permissions, and is on the disk
        // before its name is: a crash leaves the old table or the whole new one.
        std::filesystem::permissions(temp, std::filesystem::status(path, ec).permissions(), ec);
        // The temporary file is reopened only to fsync it.
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
    }
    if (ok) {
        // rename replaces the old table in one step; the directory is then synced so the new name
        // itself reaches the disk.
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
        const std::string dir = std::filesystem::path(path).parent_path().string();
        if (const int d = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
            ::fsync(d);
            ::close(d);
        }
    }
    if (!ok) {
        // On any failure the temporary file is removed and the table keeps its old content.
        std::filesystem::remove(temp, ec);
        return failed;
    }
    PathResolver::ForgetCache();
    return Result::Ok();
}

} // namespace

std::filesystem::path UsersTable::Find(const std::filesystem::path& folder) { return FindFileNoCase(folder, kFileName); }

// Stored values starting with "$argon2" count as hashes; any other value, an empty one included,
// does not.
bool UsersTable::IsHash(std::string_view stored) { return stored.starts_with("$argon2"); }

Result UsersTable::Read(const std::filesystem::path& file, std::vector<UserRecord>& users, bool& empty, Lang lang) {
    users.clear();
    Tdbf t;
    t.SetFileName(file.string());
    t.SetScrambled(true);
    if (!t.OpenRead()) return CannotOpen(t, lang);
    for (const char* name : {"nick", "passw"})
        if (!t.FieldExists(name))
            return Result::Fail(Text(lang, "У списку користувачів users.dbf немає поля ",
                                     "В списке пользователей users.dbf нет поля ") +
                                name);
    // Taken from the record count, deleted records included, before loading: a table holding only
    // deleted records is not empty yet gives no users.
    empty = t.RecordCount() == 0;
    if (!t.LoadAll()) return CannotOpen(t, lang);
    while (t.ReadNext()) {
        if (t.IsDeleted()) continue;
        // The record number is kept so StoreHash can reach the same record later; passw is trimmed
        // but not code-page converted.
        users.push_back(UserRecord{t.RecordNumber(), Field(t, "nick"), Field(t, "sespath"), Field(t, "name"),
                                   Field(t, "note"), TrimBoth(t.GetField("passw"))});
    }
    if (t.Error()) return CannotOpen(t, lang);
    return Result::Ok();
}

Result UsersTable::StoreHash(const std::filesystem::path& file, std::int64_t n, std::string_view expectedStored,
                             std::string_view hash, Lang lang) {
    const std::string path = file.string();
    // Up to four attempts; only a replaced file leads to another, with a fresh lock on whatever
    // file now has the name.
    for (int round = 0; round < 4; ++round) {
        TableLock lock(path);
        switch (lock.Take()) {
        case TableLock::Outcome::Locked: break;
        case TableLock::Outcome::Replaced: continue;  // converted by a rival: look at the new file
        case TableLock::Outcome::Busy:
            return Result::Fail(Text(lang, "Список користувачів users.dbf заблоковано",
                                     "Список пользователей users.dbf заблокирован"));
        case TableLock::Outcome::Failed:
            return Result::Fail(Text(lang, "Не вдалося відкрити users.dbf для запису",
                                     "Не удалось открыть users.dbf для записи"));
        }
        // Read under the lock; the reader takes no lock of its own.
        Tdbf t;
        t.SetFileName(path);
        t.SetScrambled(true);
        if (!t.OpenRead()) return CannotOpen(t, lang);
        if (n < 1 || n > t.RecordCount() || !t.Go(n) || !t.ReadNext()) return CannotOpen(t, lang);
        const int passw = t.FieldIndex("passw");
        // When the record was deleted or its password changed since the caller read it, nothing is
        // written and the call still succeeds.
        if (t.IsDeleted() || TrimBoth(t.GetField(passw)) != expectedStored) return Result::Ok();  // changed meanwhile
        // A hash longer than the field needs a wider field, which only a rebuild of the whole
        // table gives.
        if (t.Layout().FieldLength(passw) < static_cast<int>(hash.size())) return RebuildWider(t, n, hash, path, lang);

        // In place: the whole record data, scrambled again for its number.
        std::vector<std::uint8_t> record(t.Buffer().begin(), t.Buffer().end());
        const std::string value = Padded(hash, t.Layout().FieldLength(passw));
        // Byte 0 of the record is the deletion flag, so field offsets count from byte 1; the flag
        // is neither scrambled nor written.
        std::memcpy(record.data() + 1 + t.Layout().FieldOffset(passw), value.data(), value.size());
        RecordScrambler::Scramble(record.data() + 1, record.size() - 1, static_cast<std::uint32_t>(n));
        // Skips the flag byte: with a header of 226 bytes, records of 221 bytes and n of 3, the
        // write starts at 226 + 2 * 221 + 1 = 669.
        const std::int64_t offset = t.Layout().HeaderLength() + (n - 1) * t.RecordLength() + 1;
        FileIo& io = FileIo::Default();
        // A short write or a failed sync fails the call.
        const bool ok = io.WriteAt(lock.fd(), record.data() + 1, record.size() - 1, offset) ==
                            static_cast<ssize_t>(record.size() - 1) &&
                        io.Sync(lock.fd());
        if (!ok)
            return Result::Fail(Text(lang, "Не вдалося записати users.dbf", "Не удалось записать users.dbf"));
        return Result::Ok();
    }
    return Result::Fail(Text(lang, "Список користувачів users.dbf весь час замінюється",
                             "Список пользователей users.dbf все время заменяется"));
}

Result UsersTable::Create(const std::filesystem::path& file, Lang lang) {
    Tdbf t;
    t.SetFileName(file.string());
    t.SetScrambled(true);
    const bool ok = t.AddField("nick", 'C', 0, 20) && t.AddField("passw", 'C', 0, kPasswordWidth) &&
                    t.AddField("sespath", 'C', 0, 80) && t.AddField("name", 'C', 0, 40) &&
                    t.AddField("note", 'C', 0, 60) && t.CreateFile();
    if (!ok)
        return Result::Fail(Text(lang, "Не вдалося створити users.dbf", "Не удалось создать users.dbf"));
    return Result::Ok();
}

Result UsersTable::AddUser(const std::filesystem::path& file, const UserRecord& user, std::string_view password,
                           Lang lang) {
    // An empty password is stored as an empty field; a non-empty one whose hashing gives nothing
    // fails before the table is opened.
    const std::string hash = password.empty() ? std::string() : HashPassword(password);
    const Result failed = Result::Fail(Text(lang, "Не вдалося записати users.dbf", "Не удалось записать users.dbf"));
    if (!password.empty() && hash.empty()) return failed;
    Tdbf t;
    t.SetFileName(file.string());
    t.SetScrambled(true);
    if (!t.OpenWrite()) return CannotOpen(t, lang);
    // The field is not widened here: a hash longer than it makes the add fail.
    if (t.Layout().FieldLength(t.FieldIndex("passw")) < static_cast<int>(hash.size())) return failed;
    t.ClearBuffer();
    t.SetField("nick", Utf8ToDos(user.nick));
    t.SetField("passw", hash);
    t.SetField("sespath", Utf8ToDos(user.sespath));
    t.SetField("name", Utf8ToDos(user.name));
    t.SetField("note", Utf8ToDos(user.note));
    if (!t.Append()) return failed;
    t.Close();
    return Result::Ok();
}

} // namespace srw
