// Object names of an analytic directory, as reports ask for them: one
// lookup per printed line, many lines naming the same objects.
//
// A directory of 1 000 objects (record length 141) and a registry naming it
// are made in a temporary folder. BM_ObjectName10000 asks TANS::ObjectName
// 10 000 times for objects spread over the whole table; BM_OpenReadClose10000
// does what the lookup once did for every call (open the table, position,
// read one record, close) as the yardstick.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ledger/Tans.h"
#include "storage/Tdbf.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kLookups = 10000;

struct Folder {
    std::filesystem::path path;
    Folder() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("srw_bench_ans_" + std::to_string(rd()));
        std::filesystem::create_directories(path);
        srw::Tdbf t;
        t.SetFileName((path / "org.dbf").string());
        t.AddField("NAME", 'C', 0, 40);
        t.AddField("CITY", 'C', 0, 20);
        t.AddField("CODE", 'C', 0, 80);
        t.CreateFile();
        t.LockHeader();
        for (int i = 1; i <= kObjects; ++i) {
            t.ClearBuffer();
            t.SetField("NAME", "Organisation " + std::to_string(i));
            t.SetField("CITY", "City");
            t.Append();
        }
        t.UnlockHeader();
        t.Close();

        srw::Tdbf reg;
        reg.SetFileName((path / "answ04.dbf").string());
        for (auto [name, len] : {std::pair{"CODE", 1}, {"NAME", 30}, {"PATH", 64}, {"TYPE", 1}, {"FNUM", 1},
                                 {"DEFS", 32}, {"FNMS", 8}})
            reg.AddField(name, 'C', 0, len);
        reg.CreateFile();
        const auto e = srw::DirectoryEntry::Make("O", "org", srw::DirectoryType::Simple, "org", "", {1, 2});
        reg.PutData(e.bytes().data(), e.bytes().size());
        reg.Append();
        reg.Close();
        // A table changed long ago, as most directories are while reports run.
        std::filesystem::last_write_time(path / "org.dbf",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

std::vector<long> Numbers() {
    std::mt19937 gen(7);
    std::uniform_int_distribution<long> pick(1, kObjects);
    std::vector<long> out(kLookups);
    for (auto& n : out) n = pick(gen);
    return out;
}

void BM_ObjectName10000(benchmark::State& state) {
    Folder& f = TheFolder();
    srw::ScriptedPrompt prompt;
    srw::TansSettings s;
    s.currentFolder = s.dataFolder = f.path.string();
    s.year = 2004;
    srw::TANS ans(s, prompt);
    ans.LoadRegistry();
    const auto numbers = Numbers();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (long n : numbers) bytes += ans.ObjectName('O', n).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(kLookups), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ObjectName10000)->Unit(benchmark::kMillisecond);

void BM_ObjectName10000Cold(benchmark::State& state) {
    Folder& f = TheFolder();
    srw::ScriptedPrompt prompt;
    srw::TansSettings s;
    s.currentFolder = s.dataFolder = f.path.string();
    s.year = 2004;
    srw::TANS ans(s, prompt);
    ans.LoadRegistry();
    const auto numbers = Numbers();
    std::size_t bytes = 0;
    for (auto _ : state) {
        ans.ForgetCaches();  // the first lookup reads the table again
        for (long n : numbers) bytes += ans.ObjectName('O', n).size();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(kLookups), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ObjectName10000Cold)->Unit(benchmark::kMillisecond);

void BM_OpenReadClose10000(benchmark::State& state) {
    Folder& f = TheFolder();
    const std::string table = (f.path / "org.dbf").string();
    const auto numbers = Numbers();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (long n : numbers) {
            srw::Tdbf t;
            t.SetFileName(table);
            if (t.OpenRead() && t.Go(n) && t.ReadNext()) bytes += t.GetField("NAME").size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(kLookups), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_OpenReadClose10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
