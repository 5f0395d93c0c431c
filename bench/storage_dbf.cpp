// The table engine's speed: sequential scans in file and memory mode against
// a raw read of the same file, appends under the writer lock, index builds
// and seeks.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "storage/Tdbf.h"
#include "storage/Tix.h"

namespace {

// A temporary folder, or SRW_BENCH_DIR when set (kept afterwards, so that
// the raw-read baseline can be taken with cat on the same file).
class Folder {
public:
    // With SRW_BENCH_DIR set the folder is created if needed and marked to be kept; otherwise a
    // fresh unique folder is made from the mkdtemp template, whose trailing X characters are
    // replaced in place.
    Folder() {
        if (const char* keep = std::getenv("SRW_BENCH_DIR")) {
            path_ = keep;
            keep_ = true;
            std::filesystem::create_directories(path_);
            return;
        }
        std::string tmpl = (std::filesystem::temp_directory_path() / "srw-bench-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    // Runs when the static in Temp is destroyed at exit, so a temporary folder and every table in
    // it live for the whole process.
    ~Folder() {
        std::error_code ec;
        if (!keep_) std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool keep_ = false;
};

// One folder per process, created on first use; every table of these benchmarks goes into it.
Folder& Temp() {
    static Folder folder;
    return folder;
}

// A journal-like table: record length 89 (flag + 88 bytes of data).
void AddJournalFields(srw::Tdbf& t) {
    t.AddField("DAY", 'C', 0, 1);
    t.AddField("DEBIT", 'C', 0, 6);
    t.AddField("CREDIT", 'C', 0, 6);
    t.AddField("AN", 'C', 0, 12);
    t.AddField("NAME", 'C', 0, 32);
    t.AddField("DOC", 'C', 0, 15);
    t.AddField("SUM", 'C', 0, 8);
    t.AddField("QTY", 'C', 0, 8);
}

std::string Key(long n) {
    std::string key(1, 'K');
    key.append(std::to_string(n));
    return key;
}

// The NAME key spreads records over the key space: record 1 gets K7919, record 13 gets 102947 %
// 100003 = 2944, so K2944; SUM is i times 1.25.
void Fill(srw::Tdbf& t, long i) {
    t.ClearBuffer();
    t.SetField("DEBIT", "301");
    t.SetField("CREDIT", "311");
    t.SetField("NAME", Key((i * 7919) % 100003));
    t.SetDouble("SUM", static_cast<double>(i) * 1.25);
}

// An existing file of the same name is used as it is, whatever its record count, so a kept
// SRW_BENCH_DIR saves rebuilding; records are numbered from 1, so no record gets the key of i = 0.
std::string MakeTable(const std::string& name, long records) {
    const std::string path = Temp() / name;
    if (std::filesystem::exists(path)) return path;
    srw::Tdbf t;
    t.SetFileName(path);
    AddJournalFields(t);
    t.CreateFile();
    // One header lock around the whole fill, rather than one per Append.
    t.LockHeader();
    for (long i = 1; i <= records; ++i) {
        Fill(t, i);
        t.Append();
    }
    t.UnlockHeader();
    return path;
}

const std::string& BigTable() {
    static const std::string path = MakeTable("big.dbf", 1000000);
    return path;
}

void BM_RawRead(benchmark::State& state) {
    const std::string& path = BigTable();
    // A 1 MiB buffer; bytes adds up over all iterations, so the total rate reported is the raw
    // read speed to compare the scans against.
    std::vector<char> buf(1 << 20);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        ssize_t n;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0) bytes += n;
        ::close(fd);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

void Scan(benchmark::State& state, bool memory) {
    const std::string& path = BigTable();
    std::int64_t records = 0;
    for (auto _ : state) {
        srw::Tdbf t;
        t.SetFileName(path);
        t.OpenRead();
        // Memory mode loads the whole file first; ReadNext then walks the loaded records, and the
        // same loop serves both modes.
        if (memory && !t.LoadAll()) state.SkipWithError("LoadAll failed");
        double sum = 0;
        while (t.ReadNext()) {
            // The first byte of each record is summed only so the scan loop has a result that
            // cannot be optimized away.
            sum += t.DataPointer()[0];
            ++records;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(records);
    // 89 is the record length given by AddJournalFields: flag plus 88 data bytes.
    state.SetBytesProcessed(records * 89);
}
void BM_ScanFileMode(benchmark::State& state) { Scan(state, false); }
void BM_ScanMemoryMode(benchmark::State& state) { Scan(state, true); }
BENCHMARK(BM_ScanFileMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanMemoryMode)->Unit(benchmark::kMillisecond);

void BM_AppendBatchOf1000(benchmark::State& state) {
    const std::string path = Temp() / "append.dbf";
    {
        srw::Tdbf t;
        t.SetFileName(path);
        AddJournalFields(t);
        t.CreateFile();
    }
    srw::Tdbf t;
    t.SetFileName(path);
    t.OpenWrite();
    // i keeps counting across iterations, so each batch of 1000 gets new keys and the file keeps
    // growing.
    long i = 0;
    for (auto _ : state) {
        t.LockHeader();
        for (int k = 0; k < 1000; ++k) {
            Fill(t, ++i);
            t.Append();
        }
        t.UnlockHeader();
    }
    state.SetItemsProcessed(i);
}
BENCHMARK(BM_AppendBatchOf1000)->Unit(benchmark::kMillisecond);

void BM_IndexBuild65000(benchmark::State& state) {
    const std::string path = MakeTable("dir65k.dbf", 65000);
    // The index file is rebuilt under the same name on each iteration.
    for (auto _ : state) {
        srw::Tix ix;
        ix.SetShowProgress(false);
        ix.Rebuild(path, Temp() / "dir65k4.xsr", 4);
        benchmark::DoNotOptimize(ix.EntryCount());
    }
    state.SetItemsProcessed(state.iterations() * 65000);
}
BENCHMARK(BM_IndexBuild65000)->Unit(benchmark::kMillisecond);

void BM_10000SeeksIn65000(benchmark::State& state) {
    const std::string path = MakeTable("dir65k.dbf", 65000);
    srw::Tix ix;
    ix.SetShowProgress(false);
    ix.OpenWithIndex(path, Temp() / "dir65k4.xsr", 4);
    std::vector<std::string> keys;
    // Keys follow Fill's formula for record numbers spread over 0..64999: for i = 1, 104729 %
    // 65000 = 39729, and 39729 * 7919 % 100003 = 4513, which is record 39729's key K4513.
    for (long i = 0; i < 10000; ++i) keys.push_back(Key((i * 104729 % 65000 * 7919) % 100003));
    long found = 0;
    for (auto _ : state) {
        // found counts seeks that both hit and fetch a record.
        for (const auto& k : keys)
            if (ix.SeekExact(k) && ix.Fetch()) ++found;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_10000SeeksIn65000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
