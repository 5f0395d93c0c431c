// The transaction journal's speed: reading a month of 100 000 transactions
// (memory mode and file mode), the three sorts of such a month, and
// appending 10 000 transactions in one WriteTran.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "ledger/TTran.h"

namespace {

constexpr int kMonthSize = 100000;

std::string Folder() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "srw-journal-bench-XXXXXX").string();
        std::string made = ::mkdtemp(tmpl.data());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return made + "/";
    }();
    return path;
}

srw::JournalEnv Env(int month, bool readBlock = true) {
    srw::JournalEnv env;
    env.tranFolder = Folder();
    env.operFolder = Folder();
    env.year = 2005;
    env.month = month;
    env.version = 2;
    env.readBlock = readBlock;
    return env;
}

// A month like a busy one: random days, a few dozen accounts, documents
// that are numbers and texts, operations of a few transactions each.
std::vector<srw::tranz> MakeTransactions(int n, unsigned seed) {
    static const char* kAccounts[] = {"301", "311", "361/1", "361/2", "631", "70", "701", "20/1", "201", "281",
                                      "641/1", "642", "651", "661", "685", "91", "92", "93", "23", "26"};
    std::mt19937 rng(seed);
    std::vector<srw::tranz> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        srw::tranz t;
        t.SetDay(1 + static_cast<int>(rng() % 31));
        t.SetDebit(srw::ParseCode(kAccounts[rng() % 20]));
        t.SetCredit(srw::ParseCode(kAccounts[rng() % 20]));
        t.SetDebitLetter(' ');
        t.SetCreditLetter(' ');
        t.SetSum(static_cast<double>(rng() % 1000000) / 100.0);
        t.SetQuantity(static_cast<double>(rng() % 100));
        t.SetDoc(rng() % 4 == 0 ? "\x8D-" + std::to_string(rng() % 1000) : std::to_string(rng() % 100000));
        t.SetTask('0');
        t.SetItem('A');
        t.SetNumOp(static_cast<std::uint16_t>(i / 3 + 1));
        out.push_back(t);
    }
    return out;
}

// March holds the 100 000 transactions; written once.
void EnsureMonth() {
    static bool made = false;
    if (made) return;
    srw::TTran tt(Env(3));
    for (const auto& t : MakeTransactions(kMonthSize, 1)) tt.Add(t);
    if (!tt.WriteTran()) std::abort();
    made = true;
}

void BM_ReadMonth(benchmark::State& state) {
    EnsureMonth();
    for (auto _ : state) {
        srw::TTran tt(Env(3, state.range(0) != 0));
        tt.Read();
        benchmark::DoNotOptimize(tt.Count());
    }
    state.SetItemsProcessed(state.iterations() * kMonthSize);
}
BENCHMARK(BM_ReadMonth)->Arg(1)->Arg(0)->ArgNames({"block"})->Unit(benchmark::kMillisecond);

void BM_ReadForSheet(benchmark::State& state) {
    EnsureMonth();
    for (auto _ : state) {
        srw::TTran tt(Env(3));
        tt.ReadForSheet(srw::ParseCode("361"));
        benchmark::DoNotOptimize(tt.Count());
    }
    state.SetItemsProcessed(state.iterations() * kMonthSize);
}
BENCHMARK(BM_ReadForSheet)->Unit(benchmark::kMillisecond);

// Reading plus one of the three sorts, as a report does it.
void BM_ReadAndSort(benchmark::State& state) {
    EnsureMonth();
    const srw::AccountCode account = srw::ParseCode("361");
    for (auto _ : state) {
        srw::TTran tt(Env(3));
        tt.Read();
        switch (state.range(0)) {
        case 0: tt.SortByDay(); break;
        case 1: tt.SortByDaySum(account); break;
        default: tt.SortByDayAndOperDoc(account); break;
        }
        benchmark::DoNotOptimize(tt.Entries().data());
    }
    state.SetItemsProcessed(state.iterations() * kMonthSize);
}
BENCHMARK(BM_ReadAndSort)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"sort"})->Unit(benchmark::kMillisecond);

// 10 000 transactions in one batch into a month without a journal: the
// file is created, locked once, appended to and flushed once.
void BM_WriteTran10000(benchmark::State& state) {
    const auto batch = MakeTransactions(10000, 2);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(Folder() + "bk_05_05.dbf");
        srw::TTran tt(Env(5));
        for (const auto& t : batch) tt.Add(t);
        state.ResumeTiming();
        if (!tt.WriteTran()) state.SkipWithError("WriteTran failed");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WriteTran10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
