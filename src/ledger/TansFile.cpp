/*
 * Reads and changes the per-year registry table, whose columns CODE through FNMS are mapped by
 * name onto the fixed byte layout of DirectoryEntry. Read loads the current file. ReadOlder
 * converts the older file, making up DEFS and FNMS. Create makes the file exclusively and fills
 * it. Append, Replace and Remove each start with OpenLocked, which holds the header lock and
 * reopens any file that a Remove elsewhere has replaced. Replace and Remove find their target by
 * comparing raw records with the entry's bytes. Remove rewrites the whole file through a temporary
 * file and a rename, then sets the replaced mark through the table it still holds open.
 */
#include "ledger/TansFile.h"

#include <unistd.h>

#include <array>
#include <cstring>

#include "ledger/DescriptionLookup.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/Dates.h"
#include "storage/common/FileNames.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// A registry column: its name, and the offset and width of its bytes in a DirectoryEntry.
struct RegistryField {
    const char* name;
    std::size_t at, size;
};
// The order matters: ReadOlder reads only the first five columns, so CODE, NAME, PATH, TYPE and
// FNUM must stay first.
constexpr std::array<RegistryField, 7> kFields{{
    {"CODE", DirectoryEntry::kCodeAt, 1},
    {"NAME", DirectoryEntry::kNameAt, DirectoryEntry::kNameSize},
    {"PATH", DirectoryEntry::kPathAt, DirectoryEntry::kPathSize},
    {"TYPE", DirectoryEntry::kTypeAt, 1},
    {"FNUM", DirectoryEntry::kFNumAt, 1},
    {"DEFS", DirectoryEntry::kDefsAt, DirectoryEntry::kDefsSize},
    {"FNMS", DirectoryEntry::kFnmsAt, DirectoryEntry::kFnmsSize},
}};

// The entry held in the table's current record, field by field, so that a
// registry written by another tool with its fields in another order still
// reads right.
DirectoryEntry EntryOf(const Tdbf& t, std::size_t fieldCount = kFields.size()) {
    // The buffer starts zeroed, so columns not read stay zero bytes. A raw value longer than its
    // slot is cut to the slot's width.
    std::string bytes(DirectoryEntry::kRecordSize, '\0');
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const std::string raw = t.GetRaw(kFields[i].name);
        std::memcpy(bytes.data() + kFields[i].at, raw.data(), std::min(raw.size(), kFields[i].size));
    }
    return DirectoryEntry::FromBytes(bytes, t.RecordNumber());
}

void PutEntry(Tdbf& t, const DirectoryEntry& e) {
    for (const auto& f : kFields) t.SetRaw(f.name, e.bytes().substr(f.at, f.size));
}

// The part after the last '/'; only messages use it.
std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangedElsewhere(Lang lang) {
    return std::string(Pick(lang, "Реєстр довідників змінено на іншому робочому місці. Перечитайте список.",
                            "Реестр справочников изменен на другом рабочем месте. Перечитайте список."));
}

Result WriteFailed(Lang lang, const std::string& path) {
    return Result::Fail(std::string(Pick(lang, "Помилка запису реєстру довідників ",
                                         "Ошибка записи реестра справочников ")) + BaseName(path));
}

} // namespace

// An empty data folder means the current folder.
std::optional<std::string> TansFile::RegistryPath(const std::string& dataFolder, int year) {
    return PathResolver::Join(dataFolder.empty() ? "." : dataFolder, "answ" + YearSuffix(year) + ".dbf");
}

std::optional<std::string> TansFile::OlderRegistryPath(const std::string& dataFolder, int year) {
    return PathResolver::Join(dataFolder.empty() ? "." : dataFolder, "ans" + YearSuffix(year) + ".dbf");
}

void TansFile::AddFields(Tdbf& table) {
    for (const auto& f : kFields) table.AddField(f.name, 'C', 0, static_cast<int>(f.size));
}

// out is reset first. NotFound maps to Missing so the caller may create the file; any other
// failure to open maps to Failed. Deleted records are skipped, reading stops at kMaxEntries, and
// reaching that count exactly already sets full. A read error part way returns Failed, with the
// entries read so far left in out.
TansFile::ReadOutcome TansFile::Read(const std::string& path, Contents& out, Lang lang, std::string* problem) {
    out = Contents{};
    Tdbf t;
    t.SetFileName(path);
    if (!t.OpenRead()) {
        if (problem) *problem = t.ProblemText(lang);
        return t.Problem() == DbfProblem::NotFound ? ReadOutcome::Missing : ReadOutcome::Failed;
    }
    t.Go(1);
    while (t.ReadNext()) {
        if (t.IsDeleted()) continue;
        if (static_cast<int>(out.entries.size()) >= kMaxEntries) break;
        out.entries.push_back(EntryOf(t));
    }
    out.full = static_cast<int>(out.entries.size()) >= kMaxEntries;
    if (t.Error()) {
        if (problem) *problem = t.ProblemText(lang);
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Read;
}

// Any failure to open gives nullopt, and LoadRegistry then keeps the entries it already had.
// Record numbers are left unset; Create assigns them when it appends.
std::optional<std::vector<DirectoryEntry>> TansFile::ReadOlder(const std::string& path) {
    Tdbf t;
    t.SetFileName(path);
    if (!t.OpenRead()) return std::nullopt;
    std::vector<DirectoryEntry> entries;
    t.Go(1);
    while (static_cast<int>(entries.size()) < kMaxEntries && t.ReadNext()) {
        if (t.IsDeleted()) continue;
        // CODE, NAME, PATH, TYPE, FNUM as they were; the rest made up.
        std::string bytes(EntryOf(t, 5).bytes());
        const int type = static_cast<unsigned char>(bytes[DirectoryEntry::kTypeAt]);
        // FNMS becomes 2 for type 1, and a copy of FNUM for any other type; DEFS gets the default
        // description file of the type, padded to its width.
        bytes[DirectoryEntry::kFnmsAt] = type == 1 ? '\x02' : bytes[DirectoryEntry::kFNumAt];
        const std::string defs = PutFixed(DefaultDescriptionFile(type), DirectoryEntry::kDefsSize);
        bytes.replace(DirectoryEntry::kDefsAt, DirectoryEntry::kDefsSize, defs);
        entries.push_back(DirectoryEntry::FromBytes(bytes));
    }
    return entries;
}

// OpenedExisting maps to Existed, so the caller reads the rival's file instead of writing over it.
// With no entries the file keeps only its header and no lock is taken. A failed append does not
// stop the loop; each entry still gets the current record number, and the result is Failed.
TansFile::CreateOutcome TansFile::Create(const std::string& path, std::vector<DirectoryEntry>& entries) {
    Tdbf t;
    t.SetFileName(path);
    AddFields(t);
    switch (t.CreateFileExclusive()) {
    case Tdbf::CreateOutcome::Failed: return CreateOutcome::Failed;
    case Tdbf::CreateOutcome::OpenedExisting: return CreateOutcome::Existed;
    case Tdbf::CreateOutcome::Created: break;
    }
    if (entries.empty()) return CreateOutcome::Created;
    if (!t.LockHeader()) return CreateOutcome::Failed;
    bool ok = true;
    for (auto& e : entries) {
        t.ClearBuffer();
        PutEntry(t, e);
        ok = t.Append() && ok;
        e.setRecordNumber(t.RecordNumber());
    }
    ok = t.UnlockHeader() && ok;
    return ok ? CreateOutcome::Created : CreateOutcome::Failed;
}

// Up to 8 rounds. Each opens the file by path, locks its header (asking the person while it is
// busy), and returns with the lock held only when the reserved bytes can be read and lack the
// replaced mark. Unreadable reserved bytes count like the mark: the file is closed and opened
// again.
Result TansFile::OpenLocked(Tdbf& t, const std::string& path, UserPrompt& prompt, Lang lang) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        t.SetFileName(path);
        if (!t.OpenWrite()) return Result::Fail(t.ProblemText(lang));
        if (!t.LockHeaderAsking(BaseName(path), prompt)) {
            const std::string why = t.ProblemText(lang);
            return Result::Fail(why.empty() ? std::string(Pick(lang, "База ", "База ")) + BaseName(path) +
                                                  std::string(Pick(lang, " заблокована!", " заблокирована!"))
                                            : why);
        }
        const auto reserved = t.ReadReserved();
        if (reserved && (*reserved)[kReplacedMarkAt] != kReplacedMark) return Result::Ok();
        t.Close();  // a rewrite replaced the file after it was opened: open the new one
    }
    return Result::Fail(ChangedElsewhere(lang));
}

// The entry's own record number is tried first. Otherwise a unique match anywhere is taken; for
// example, after a Remove elsewhere shifted the rows, an entry remembered as record 3 is found at
// 2. Deleted records never match, because their flag byte is not a space.
int TansFile::FindRecord(const std::vector<std::string>& records, const DirectoryEntry& entry) {
    // Records are raw (flag first); an entry's bytes are compared field by
    // field by the caller's table, so here only the standard layout counts.
    auto matches = [&](std::size_t i) {
        const std::string& r = records[i];
        return r.size() == DirectoryEntry::kRecordSize + 1 && r[0] == ' ' &&
               std::string_view(r).substr(1) == entry.bytes();
    };
    const int n = entry.recordNumber();
    if (n >= 1 && static_cast<std::size_t>(n) <= records.size() && matches(static_cast<std::size_t>(n - 1))) return n;
    int found = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!matches(i)) continue;
        if (found) return 0;  // two identical entries: which one was meant is unknown
        found = static_cast<int>(i + 1);
    }
    return found;
}

// Deleted records are kept, with their flag byte first, so that position i + 1 is always record
// number i + 1.
std::vector<std::string> TansFile::ReadRecords(Tdbf& t) {
    std::vector<std::string> records;
    std::string raw(static_cast<std::size_t>(t.RecordLength()), '\0');
    t.Go(1);
    while (t.ReadNextRaw(raw.data())) records.push_back(raw);
    return records;
}

// Only undeleted records with the same code byte refuse the new entry. The entry gets its record
// number so the caller knows where it went.
Result TansFile::Append(const std::string& path, DirectoryEntry& entry, UserPrompt& prompt, Lang lang) {
    Tdbf t;
    if (Result r = OpenLocked(t, path, prompt, lang); !r) return r;
    t.Go(1);
    while (t.ReadNext()) {
        if (!t.IsDeleted() && EntryOf(t).Code() == entry.Code()) {
            const std::string code = entry.CodeText();
            return Result::Fail(lang == Lang::Russian ? "Справочник с кодом \"" + code + "\" уже описан!"
                                                      : "Довідник з кодом \"" + code + "\" вже існує!");
        }
    }
    t.ClearBuffer();
    PutEntry(t, entry);
    bool ok = t.Append();
    entry.setRecordNumber(t.RecordNumber());
    ok = t.UnlockHeader() && ok;
    return ok ? Result::Ok() : WriteFailed(lang, path);
}

// The record is read into the buffer first so that its flag and any columns outside kFields are
// written back unchanged. Go(n) is needed again because ReadNext moved past it. Only the write
// decides the result; the unlock's result is ignored.
Result TansFile::Replace(const std::string& path, const DirectoryEntry& old, DirectoryEntry updated,
                         UserPrompt& prompt, Lang lang) {
    Tdbf t;
    if (Result r = OpenLocked(t, path, prompt, lang); !r) return r;
    const int n = FindRecord(ReadRecords(t), old);
    if (n == 0) return Result::Fail(ChangedElsewhere(lang));
    if (!t.Go(n) || !t.ReadNext()) return WriteFailed(lang, path);
    PutEntry(t, updated);
    t.Go(n);
    const bool ok = t.WriteCurrent();
    t.UnlockHeader();
    return ok ? Result::Ok() : WriteFailed(lang, path);
}

Result TansFile::Remove(const std::string& path, const DirectoryEntry& entry, UserPrompt& prompt, Lang lang) {
    Tdbf t;
    if (Result r = OpenLocked(t, path, prompt, lang); !r) return r;
    const std::vector<std::string> records = ReadRecords(t);
    const int n = FindRecord(records, entry);
    if (n == 0) return Result::Fail(ChangedElsewhere(lang));

    // The header and descriptors exactly as they are in the file.
    FileIo& io = FileIo::Default();
    // The header is copied byte for byte so that descriptors in any order, and columns of any
    // width, survive the rewrite.
    const std::size_t headerLength = t.Layout().HeaderLength();
    std::vector<std::uint8_t> image(headerLength);
    const int in = io.Open(t.Path(), OpenMode::Read);
    if (in < 0) return WriteFailed(lang, path);
    const bool headerRead = io.ReadAt(in, image.data(), headerLength, 0) == static_cast<ssize_t>(headerLength);
    io.Close(in);
    if (!headerRead) return WriteFailed(lang, path);

    // Bytes 1 to 3 take today's date. Bytes 4 to 7 take the record count, low byte first. That
    // count is every record, deleted ones included, minus the one removed: 5 records with record 2
    // removed give 4, and records 1, 3, 4 and 5 become 1 to 4.
    DbfLayout today;
    today.StampToday();
    std::memcpy(image.data() + 1, today.Header() + 1, 3);
    const auto count = static_cast<std::uint32_t>(records.size() - 1);
    for (int i = 0; i < 4; ++i) image[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    // The new file must not carry the replaced mark, or every OpenLocked would reopen it until the
    // rounds ran out.
    image[12 + kReplacedMarkAt] = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (static_cast<int>(i + 1) != n) image.insert(image.end(), records[i].begin(), records[i].end());
    image.push_back(Tdbf::kEndMark);

    // The process id keeps temporary names apart for two processes on one machine. The data is
    // synced before the rename so the file that replaces the old one is complete on disk. On any
    // failure the temporary file is removed and the old file stays as it was.
    const std::string temp = t.Path() + "." + std::to_string(::getpid()) + ".$$$";
    const int out = io.Create(temp, true);
    if (out < 0) return WriteFailed(lang, path);
    bool ok = io.WriteAt(out, image.data(), image.size(), 0) == static_cast<ssize_t>(image.size()) && io.Sync(out);
    io.Close(out);
    ok = ok && io.Rename(temp, t.Path());
    if (!ok) {
        io.Remove(temp);
        return WriteFailed(lang, path);
    }
    // The mark goes through the table still open after the rename, so workstations holding the old
    // file see it in OpenLocked and reopen by path.
    const std::uint8_t mark = kReplacedMark;
    t.PatchReserved(kReplacedMarkAt, std::span<const std::uint8_t>(&mark, 1));
    t.Close();
    return Result::Ok();
}

} // namespace srw
