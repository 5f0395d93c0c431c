/*
 * Keeps an index over one field of a table: a sorted list of 32-byte folded keys, each paired with
 * a record number, which is loaded from or saved to an ".XSR" file beside the table. The open
 * calls all go through Load. Load opens the table, picks the key field, and then either accepts
 * the index file (TryLoadFile) or reads the whole table (Build) and tries to write the file back
 * (SaveFile). Searches move `cursor_` over the entries, and Fetch reads the record under it into
 * the table buffer. AppendAndIndex and Select change the table or the entry list after opening.
 * `inOrder_` decides whether searches use binary search or a linear scan.
 */
#include "storage/Tix.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "storage/PathResolver.h"
#include "storage/common/FileNames.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// memcmp compares unsigned bytes, and keys are zero padded, so a key sorts before any longer key
// that starts with it: "AB" (third byte 0) comes before "ABC" (third byte 'C'). Equal keys are
// ordered by record number.
bool EntryLess(const Tix::Entry& a, const Tix::Entry& b) {
    int c = std::memcmp(a.key.data(), b.key.data(), Tix::kKeySize);
    return c != 0 ? c < 0 : a.record < b.record;
}

// A key cannot hold a zero byte, because zero is the padding, so text stops at its first NUL and
// then at 32 bytes: "AB\0CD" becomes "AB", and a 40-byte text keeps its first 32 bytes.
std::string_view CutKey(std::string_view text) {
    auto zero = text.find('\0');
    if (zero != std::string_view::npos) text = text.substr(0, zero);
    return text.substr(0, std::min(text.size(), Tix::kKeySize));
}

// Only a-z change; every other byte, including Cyrillic page bytes, is kept. The result is used
// only in the progress title.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

Tix::Tix(FileIo& io) : io_(io), table_(io) {}

Tix::~Tix() { Close(); }

// Drops the entries and releases their memory, then resets the cursor, key field and order flag.
// `indexName_`, `loadedFromFile_` and `saved_` stay as they are; Load clears them itself.
void Tix::Close() {
    entries_.clear();
    entries_.shrink_to_fit();
    cursor_ = 0;
    keyField_ = -1;
    inOrder_ = false;
    table_.Close();
}

// The extension is cut only when the last dot comes after the last slash, so "DATA.V1/ORG" keeps
// its whole text and gives "DATA.V1/ORG" + folded field + ".XSR".
std::string Tix::IndexNameFor(std::string_view tableName, std::string_view fieldName) {
    std::string base(tableName);
    const auto slash = base.find_last_of("\\/");
    const auto dot = base.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
    return base + UpperDos(TrimBoth(fieldName)) + ".XSR";
}

// Entry value-initialises its key to zeros, so every byte after the copied text is 0. KeyEquals
// and the sort order depend on that padding.
Tix::Entry Tix::MakeEntry(std::string_view key, std::int32_t record) const {
    Entry e;
    key = CutKey(key);
    std::memcpy(e.key.data(), key.data(), key.size());
    e.record = record;
    return e;
}

// Without a key field every record gets the empty key.
std::string Tix::KeyOfBuffer() const {
    if (keyField_ < 0) return {};
    if (binaryKey_) {
        const std::string raw = table_.GetRaw(keyField_);
        std::int32_t v = 0;
        // If the raw field is shorter than 4 bytes, the missing high bytes stay 0. The bytes are
        // read in host order, so on a little-endian host the bytes 2A 00 00 00 give "42".
        std::memcpy(&v, raw.data(), std::min<std::size_t>(4, raw.size()));
        return std::to_string(v);
    }
    const std::string text = TrimBoth(table_.GetField(keyField_));
    return windowsUpper_ ? UpperWin(text) : UpperDos(text);
}

std::string Tix::TablePath() const { return table_.Path(); }

// Load with field index -1 only opens the table. The field is then found by name, and the index
// file is tried before a build.
bool Tix::OpenIndex(std::string_view tableName, std::string_view fieldName) {
    const std::string dbf = ChangeExt(tableName, "DBF");
    const std::string index = IndexNameFor(tableName, fieldName);
    // The field is looked up once the table is open.
    if (!Load(dbf, "", -1, false)) return false;
    keyField_ = table_.FieldIndex(fieldName);
    // A field name the table lacks still counts as a successful open, with no entries, so searches
    // fail and Fetch reads nothing.
    if (keyField_ < 0) return true;  // open, with an empty index
    indexName_ = index;
    if (!TryLoadFile()) {
        // The table time is taken before the build, so a write to the table during the build
        // changes the time, and SaveFile then refuses to save the file.
        const std::int64_t before = io_.ModTimeNs(TablePath());
        Build();
        saved_ = SaveFile(before);
    }
    return true;
}

bool Tix::OpenWithIndex(std::string_view tableName, std::string_view indexName, int fieldIndex) {
    // Unlike OpenIndex, this fails when the index is empty, even if the table opened.
    return Load(ChangeExt(tableName, "DBF"), indexName, fieldIndex, false) && !entries_.empty();
}

bool Tix::Rebuild(std::string_view tableName, std::string_view indexName, int fieldIndex) {
    return Load(ChangeExt(tableName, "DBF"), indexName, fieldIndex, true) && !entries_.empty();
}

// This is the common open path: reset everything, open the table for writing, choose the key field
// by position, then load the file or build the index. `forceBuild` skips the file.
bool Tix::Load(std::string_view tableName, std::string_view indexName, int fieldIndex, bool forceBuild) {
    Close();
    loadedFromFile_ = false;
    saved_ = false;
    indexName_.clear();
    table_.SetFileName(std::string(tableName));
    if (!table_.OpenWrite()) return false;
    if (fieldIndex < 0) return true;  // OpenIndex goes on from here
    // A field index past the field count leaves no key field, but the table is still open and the
    // call still succeeds.
    keyField_ = fieldIndex < table_.FieldCount() ? fieldIndex : -1;
    if (keyField_ < 0) return true;
    indexName_ = std::string(indexName);
    if (!forceBuild && TryLoadFile()) return true;
    const std::int64_t before = io_.ModTimeNs(TablePath());
    Build();
    saved_ = SaveFile(before);
    return true;
}

bool Tix::TryLoadFile() {
    if (indexName_.empty()) return false;
    auto path = PathResolver::Resolve(indexName_);
    if (!path) return false;
    const std::int64_t indexTime = io_.ModTimeNs(*path);
    const std::int64_t tableTime = io_.ModTimeNs(TablePath());
    // A negative time means the time could not be read, and the file is then rejected. The index
    // must be strictly newer than the table.
    if (indexTime < 0 || tableTime < 0 || indexTime <= tableTime) return false;

    const int fd = io_.Open(*path, OpenMode::Read);
    if (fd < 0) return false;
    bool ok = false;
    const std::int64_t size = io_.Size(fd);
    std::int32_t n = -1;
    // The size must match the count exactly: n = 3 requires 4 + 3 × 36 = 112 bytes.
    if (size >= 4 && io_.ReadAt(fd, &n, 4, 0) == 4 && n >= 0 &&
        size == 4 + static_cast<std::int64_t>(n) * static_cast<std::int64_t>(kEntrySize)) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n) * kEntrySize);
        // A zero-entry file skips the read and is accepted as an empty index.
        if (bytes.empty() || io_.ReadAt(fd, bytes.data(), bytes.size(), 4) == static_cast<ssize_t>(bytes.size())) {
            // Record numbers are checked against the larger of the buffered and on-disk counts, so
            // records appended since opening are still accepted.
            const std::int64_t records = std::max<std::int64_t>(table_.RecordCount(), table_.RecordsOnDisk());
            std::vector<Entry> loaded(static_cast<std::size_t>(n));
            ok = true;
            for (std::size_t i = 0; i < loaded.size() && ok; ++i) {
                std::memcpy(loaded[i].key.data(), bytes.data() + i * kEntrySize, kKeySize);
                std::memcpy(&loaded[i].record, bytes.data() + i * kEntrySize + kKeySize, 4);
                // The first record number outside 1..records stops the loop, and `entries_` is not
                // replaced.
                ok = loaded[i].record >= 1 && loaded[i].record <= records;
            }
            if (ok) entries_ = std::move(loaded);
        }
    }
    io_.Close(fd);
    if (!ok) return false;
    // The order in the file is checked rather than assumed, so binary search is used only on a
    // file that really is sorted.
    inOrder_ = std::is_sorted(entries_.begin(), entries_.end(), EntryLess);
    loadedFromFile_ = true;
    cursor_ = 0;
    return true;
}

void Tix::SortEntries() {
    // With sorting turned off, the entries keep table order; if that order happens to be sorted
    // already, binary search is still used.
    if (sortedFlag_ && entries_.size() > 1) std::sort(entries_.begin(), entries_.end(), EntryLess);
    inOrder_ = sortedFlag_ || std::is_sorted(entries_.begin(), entries_.end(), EntryLess);
}

void Tix::Build() {
    entries_.clear();
    cursor_ = 0;
    NullStatusSink silent;
    // Progress goes to a discarding sink unless both a status sink is set and progress display is
    // on.
    StatusSink& sink = (status_ && showProgress_) ? *status_ : silent;
    std::string name = table_.FileName();
    const auto slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    ProgressScope progress(sink, "Переиндексация " + UpperAscii(name) + "...", table_.RecordCount());

    // The error flag is cleared before the scan so that SaveFile's Error check sees only this
    // build's reads.
    table_.ClearError();
    table_.Go(1);
    // The max(0, …) keeps a negative record count from turning into a huge reserve.
    entries_.reserve(static_cast<std::size_t>(std::max(0, table_.RecordCount())));
    while (table_.ReadNext()) {
        const std::int32_t n = table_.RecordNumber();
        // Progress advances every 100th record number. Deleted records count here, but they get no
        // entry.
        if (n % 100 == 0) progress.Step(n);
        if (table_.IsDeleted()) continue;
        entries_.push_back(MakeEntry(KeyOfBuffer(), n));
    }
    SortEntries();
}

// The layout is a 4-byte count and then 36 bytes per entry, in host byte order: 2 entries give 76
// bytes.
std::vector<std::uint8_t> Tix::Serialize(const std::vector<Entry>& entries) {
    std::vector<std::uint8_t> out(4 + entries.size() * kEntrySize);
    const auto n = static_cast<std::int32_t>(entries.size());
    std::memcpy(out.data(), &n, 4);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(out.data() + 4 + i * kEntrySize, entries[i].key.data(), kKeySize);
        std::memcpy(out.data() + 4 + i * kEntrySize + kKeySize, &entries[i].record, 4);
    }
    return out;
}

// Writes the index file unless the entries may not describe the table: the
// build hit a read error, or the table changed since `tableTimeBefore`.
// Failures to write are swallowed; the entries in memory stay valid.
bool Tix::SaveFile(std::int64_t tableTimeBefore) {
    if (indexName_.empty() || table_.Error()) return false;
    auto path = PathResolver::Resolve(indexName_, PathResolver::Purpose::Create);
    if (!path) return false;
    // The process id in the temporary name keeps two processes saving the same index from writing
    // into one file.
    const std::string temp = *path + ".tmp" + std::to_string(::getpid());
    const int fd = io_.Create(temp, false);
    if (fd < 0) return false;
    const std::vector<std::uint8_t> bytes = Serialize(entries_);
    const bool written = io_.WriteAt(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    io_.Close(fd);
    // The table time is compared after the write, just before the rename, so a table change during
    // the write also discards the file. An unknown starting time (negative) never counts as
    // unchanged.
    const bool tableSame = io_.ModTimeNs(TablePath()) == tableTimeBefore && tableTimeBefore >= 0;
    if (!written || !tableSame || !io_.Rename(temp, *path)) {
        io_.Remove(temp);
        return false;
    }
    return true;
}

// Text longer than 32 bytes never matches. Empty text matches every entry.
bool Tix::KeyBegins(const Entry& e, std::string_view text) {
    return text.size() <= kKeySize && std::memcmp(e.key.data(), text.data(), text.size()) == 0;
}

// The byte after the text must be padding: "AB" equals a stored "AB" but not "ABC".
bool Tix::KeyEquals(const Entry& e, std::string_view text) {
    return KeyBegins(e, text) && (text.size() == kKeySize || e.key[text.size()] == 0);
}

// On a miss the cursor is set to EntryCount, so a following Fetch returns false.
bool Tix::SeekPrefix(std::string_view text) {
    text = CutKey(text);
    if (inOrder_) {
        // Record 0 is below every valid record number (1 and up), and zero padding sorts the probe
        // before longer keys with the same start. lower_bound therefore lands on the first entry
        // that starts with the text, if one exists.
        const Entry probe = MakeEntry(text, 0);
        auto it = std::lower_bound(entries_.begin(), entries_.end(), probe, EntryLess);
        cursor_ = static_cast<int>(it - entries_.begin());
        if (it != entries_.end() && KeyBegins(*it, text)) return true;
        cursor_ = EntryCount();
        return false;
    }
    // Without order, the scan takes the first match in stored order. When nothing matches, the
    // loop leaves the cursor at EntryCount.
    for (cursor_ = 0; cursor_ < EntryCount(); ++cursor_)
        if (KeyBegins(entries_[static_cast<std::size_t>(cursor_)], text)) return true;
    return false;
}

bool Tix::SeekExact(std::string_view text) {
    text = CutKey(text);
    if (inOrder_) {
        // The exact key, being zero padded, sorts before longer keys with the same start. If the
        // first prefix match is not exact, no entry is.
        if (SeekPrefix(text) && KeyEquals(entries_[static_cast<std::size_t>(cursor_)], text)) return true;
        cursor_ = EntryCount();
        return false;
    }
    for (cursor_ = 0; cursor_ < EntryCount(); ++cursor_)
        if (KeyEquals(entries_[static_cast<std::size_t>(cursor_)], text)) return true;
    return false;
}

// Only the very next entry is examined. That finds every duplicate on a sorted index, where equal
// keys sit together. On failure the cursor does not move.
bool Tix::NextEqual(std::string_view text) {
    text = CutKey(text);
    const int next = cursor_ + 1;
    if (next < EntryCount() && KeyEquals(entries_[static_cast<std::size_t>(next)], text)) {
        cursor_ = next;
        return true;
    }
    return false;
}

// The cursor advances before the read, so repeated Fetch calls walk the entries in order. After a
// Fetch, the cursor points at the entry that follows the record just read.
bool Tix::Fetch() {
    if (cursor_ < 0 || cursor_ >= EntryCount()) return false;
    const std::int32_t record = entries_[static_cast<std::size_t>(cursor_)].record;
    ++cursor_;
    return table_.Go(record) && table_.ReadNext();
}

std::int32_t Tix::CurrentRecordNumber() const {
    if (cursor_ < 0 || cursor_ >= EntryCount()) return 0;
    return entries_[static_cast<std::size_t>(cursor_)].record;
}

bool Tix::AppendAndIndex() {
    if (!table_.IsOpen()) return false;
    // The count must be the one on disk now, not the one seen at opening:
    // take the writer lock (asking when someone can answer) before appending.
    const bool took = !table_.WriterLocked();
    // `took` records whether this call takes the lock, so that only a lock taken here is released
    // below.
    if (took) {
        const bool locked = prompt_ ? table_.LockHeaderAsking(table_.FileName(), *prompt_) : table_.LockHeader();
        // When a prompt exists and the user declines, nothing is appended.
        if (!locked && prompt_) return false;
        // Without a prompt Append takes the lock itself, with a bounded wait.
    }
    bool ok = table_.Append();
    // An unlock failure makes the whole call fail, even if the append worked.
    if (took && table_.WriterLocked()) ok = table_.UnlockHeader() && ok;
    if (!ok) return false;
    // The time is taken after the append, so the table as it now stands is the baseline for saving
    // the updated index.
    const std::int64_t tableTime = io_.ModTimeNs(TablePath());
    if (keyField_ >= 0) {
        const Entry e = MakeEntry(KeyOfBuffer(), table_.RecordNumber());
        // upper_bound puts the new entry after any entries that are equal to it, which keeps the
        // list sorted.
        if (inOrder_) entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), e, EntryLess), e);
        else entries_.push_back(e);
        saved_ = SaveFile(tableTime);
    }
    return true;
}

// A temporary index on `fieldName` finds the matching records. This object then reopens the table
// with just those record numbers, which have empty keys and are in the order found. Key searches
// therefore run as linear scans. The call succeeds only if at least one record matched.
bool Tix::Select(std::string_view tableName, std::string_view fieldName, std::string_view value) {
    std::vector<Entry> selected;
    {
        Tix temp(io_);
        temp.SetShowProgress(showProgress_);
        temp.SetStatus(status_);
        temp.SetWindowsUpper(windowsUpper_);
        if (temp.OpenIndex(tableName, fieldName) && temp.KeyField() >= 0 && temp.SeekPrefix(value)) {
            // The walk stops at the first fetched record whose folded field differs from `value`.
            while (temp.Fetch() && UpperDos(TrimBoth(temp.GetField(fieldName))) == value)
                selected.push_back(MakeEntry("", temp.RecordNumber()));
        }
    }
    // The key field and index name are kept across Close, because Close resets the key field.
    const int field = keyField_;
    const std::string index = indexName_;
    Close();
    table_.SetFileName(ChangeExt(tableName, "DBF"));
    if (!table_.OpenWrite()) return false;
    keyField_ = field;
    indexName_ = index;
    entries_ = std::move(selected);
    inOrder_ = false;
    cursor_ = 0;
    return !entries_.empty();
}

} // namespace srw
