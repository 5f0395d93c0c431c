/*
 * Caches directory tables read through Tdbf, keyed by path, with a "\n*" suffix for scrambled
 * reads. Each lookup checks a stat identity: device, inode, size and nanosecond mtime. A table up
 * to kWholeTableBytes is held as one image of all records, while a larger one keeps only the
 * records asked for. A RecordView points into that storage, so it holds only until the next call
 * that may refresh or clear it.
 */
#include "ledger/DirectoryTableCache.h"

#include <sys/stat.h>

#include <chrono>
#include <cstring>

#include "storage/Tdbf.h"

namespace srw {

std::string_view DirectoryTableCache::RecordView::Raw(int index) const {
    if (!layout || !record || index < 0 || index >= layout->FieldCount()) return {};
    // The first byte of each record comes before the fields, so field offsets count from record +
    // 1.
    return {reinterpret_cast<const char*>(record + 1 + layout->FieldOffset(index)),
            static_cast<std::size_t>(layout->FieldLength(index))};
}

std::string_view DirectoryTableCache::RecordView::Text(int index) const {
    std::string_view raw = Raw(index);
    return raw.substr(0, raw.find('\0'));
}

std::optional<DirectoryTableCache::FileId> DirectoryTableCache::Identify(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileId id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

DirectoryTableCache::Table* DirectoryTableCache::Fresh(const std::string& path, bool scrambled) {
    // Scrambled and plain reads of one file are cached apart, and Forget drops both keys.
    const std::string key = scrambled ? path + "\n*" : path;
    const auto id = Identify(path);
    if (!id) {
        tables_.erase(key);
        return nullptr;
    }
    auto it = tables_.find(key);
    // A table read within kRacySeconds of its last change is never reused, since a later write
    // could leave the same identity.
    if (it != tables_.end() && it->second.id == *id && !it->second.racy) return &it->second;
    // Beyond 256 cached tables, the whole map is dropped at once rather than one entry evicted.
    if (tables_.size() > 256) tables_.clear();

    Tdbf t;
    t.SetFileName(path);
    t.SetScrambled(scrambled);
    ++reads_;
    if (!t.OpenRead()) {
        tables_.erase(key);
        return nullptr;
    }
    Table table;
    table.id = *id;
    const std::int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    table.racy = id->mtimeNs > nowNs - kRacySeconds * 1000000000LL;
    table.layout = t.Layout();
    table.count = t.RecordCount();
    if (id->size <= kWholeTableBytes) {
        const std::size_t rl = static_cast<std::size_t>(t.RecordLength());
        table.image.reserve(static_cast<std::size_t>(table.count) * rl);
        t.Go(1);
        std::int64_t n = 0;
        while (t.ReadNext()) {
            table.image.insert(table.image.end(), t.Buffer().begin(), t.Buffer().end());
            ++n;
        }
        // The count is what ReadNext actually delivered, so Get never indexes past the image.
        table.count = n;
        table.whole = true;
    }
    return &(tables_[key] = std::move(table));
}

bool DirectoryTableCache::ReadRecord(const std::string& path, bool scrambled, Table& table, std::int64_t n) {
    Tdbf t;
    t.SetFileName(path);
    t.SetScrambled(scrambled);
    ++reads_;
    // A record length that differs from the cached layout refuses the read rather than mixing
    // shapes.
    if (!t.OpenRead() || t.RecordLength() != table.layout.RecordLength() || !t.Go(n) || !t.ReadNext()) return false;
    if (table.records.size() >= kMaxRecords) table.records.clear();
    table.records[n] = t.Buffer();
    return true;
}

std::optional<DirectoryTableCache::RecordView> DirectoryTableCache::Get(const std::string& path, std::int64_t n,
                                                                      bool scrambled) {
    if (n < 1) return std::nullopt;
    Table* table = Fresh(path, scrambled);
    if (!table) return std::nullopt;
    RecordView view;
    view.layout = &table->layout;
    if (table->whole) {
        if (n > table->count) return std::nullopt;
        // Records are 1-based: n = 3 with record length 50 starts at offset 100 of the image.
        view.record = table->image.data() + (n - 1) * table->layout.RecordLength();
        return view;
    }
    auto hit = table->records.find(n);
    if (hit == table->records.end()) {
        if (!ReadRecord(path, scrambled, *table, n)) return std::nullopt;
        hit = table->records.find(n);
    }
    view.record = hit->second.data();
    return view;
}

const DbfLayout* DirectoryTableCache::Layout(const std::string& path, bool scrambled) {
    Table* table = Fresh(path, scrambled);
    return table ? &table->layout : nullptr;
}

void DirectoryTableCache::Forget(const std::string& path) {
    tables_.erase(path);
    tables_.erase(path + "\n*");
}

} // namespace srw
