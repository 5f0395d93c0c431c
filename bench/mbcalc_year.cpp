// The General Ledger at full size: a company of 2 000 chart rows (400
// synthetic accounts of the four balance types, each a summary row over
// four sub-accounts), 50 of them with analytic rests recalculated with the
// ledger, and 100 000 transactions a month, 1.2 million in the year.
//
// The company is generated once per process into a temporary folder. The
// benchmarks run in the order they are registered:
//   BM_RecalcYearCold   the first recalculation of the year in this process,
//                       on the files just written (the page cache cannot be
//                       dropped here; "cold" means no earlier run warmed the
//                       program's own state), with the resident memory after
//                       months 1, 6 and 12 and the peak (maxrss);
//   BM_ReadYearJournals reading the twelve journals as the calculator does
//                       (TTran::Read, whole file in one read);
//   BM_RecalcYearWarm   the same recalculation repeated;
//   BM_RecalcYearLedgerOnly the same without the analytic step;
//   BM_CheckMBCurrentYear CheckMB(12) on the year once it is current.
//
// The recalculations read the next month on a second thread while they
// finish the current one: their CPU column is the whole process's (both
// threads), their time column the wall clock.
//
// Environment: SRW_BENCH_SCALE=k divides the transactions of a month by k
// (a quick run); SRW_BENCH_DIR=folder generates into that folder and keeps
// it (for scripts/bench/to-ledger.py), reusing a company already there.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "BenchFiles.h"
#include "balances/MbCalc.h"
#include "balances/MbCalcAnalytic.h"
#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/TTran.h"
#include "ledger/Tranz.h"
#include "storage/Tdbf.h"

namespace {

constexpr int kYear = 2005;
constexpr int kAccounts = 400;          // each a summary row over four sub-accounts
constexpr int kAnalyticEvery = 8;       // sub-account 1 of every 8th account: 50 analytic accounts
constexpr int kObjects = 500;           // objects of the analytic directory
constexpr std::uint8_t kLetter = 'K';

int PerMonth() {
    static const int n = [] {
        const char* s = std::getenv("SRW_BENCH_SCALE");
        const int scale = s ? std::max(1, std::atoi(s)) : 1;
        return 100000 / scale;
    }();
    return n;
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

long MaxRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

long RssKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Company {
    std::string folder;
    bool keep = false;
    srw::Chart chart;
    std::vector<srw::AccountCode> leaves, analytic;
    srw::ScriptedPrompt prompt{true};
    srw::MbEnv env;
    srw::AnEnv an;
    double generationSeconds = 0;
};

std::string MakeFolder(bool& keep) {
    if (const char* dir = std::getenv("SRW_BENCH_DIR")) {
        keep = true;
        std::filesystem::create_directories(dir);
        return std::string(dir) + "/";
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "srw-mbcalc-year-XXXXXX").string();
    return std::string(::mkdtemp(tmpl.data())) + "/";
}

void BuildChart(Company& c) {
    std::vector<srw::ChartRecord> rows;
    const char types[] = {'A', 'P', 'S', 'R'};
    for (int a = 0; a < kAccounts; ++a) {
        const std::string sh = std::to_string(100 + a);
        srw::ChartRecord s;
        s.SetCode(srw::AccountCode::FromParts(sh, ""));
        s.SetType(types[a % 4]);
        s.SetFlags(srw::ChartRecord::kHasSubAccounts);
        rows.push_back(s);
        for (int k = 1; k <= 4; ++k) {
            srw::ChartRecord r = s;
            r.SetFlags(0);
            r.SetCode(srw::AccountCode::FromParts(sh, std::to_string(k)));
            if (k == 1 && a % kAnalyticEvery == 0) {
                r.SetDirectory(static_cast<char>(kLetter));
                r.SetFlags(srw::ChartRecord::kRecalcWithLedger);
                c.analytic.push_back(r.Code());
            }
            rows.push_back(r);
            c.leaves.push_back(r.Code());
        }
    }
    c.chart.Assign(rows);
}

// One journal: transactions between random sub-accounts, one in ten on an
// analytic account with an object.
void WriteMonth(Company& c, int month, std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, c.leaves.size() - 1);
    std::uniform_int_distribution<std::size_t> pickAn(0, c.analytic.size() - 1);
    std::uniform_int_distribution<int> object(1, kObjects);
    std::uniform_real_distribution<double> amount(1, 10000);
    srw::Tdbf t;
    const std::string name = srw::JournalFileName(c.env.journal, srw::JournalKind::Accounting, kYear, month);
    t.SetFileName(name);
    srw::AddJournalFields(t, 2);
    t.CreateFile();
    t.LockHeader();
    srw::tranz r;
    for (int i = 0; i < PerMonth(); ++i) {
        std::memset(r.bytes.data(), ' ', srw::tranz::kSize);
        r.SetDay(1 + i % 28);
        srw::AccountCode dt = c.leaves[pick(rng)], ct = c.leaves[pick(rng)];
        if (i % 10 == 0) {
            (i % 20 == 0 ? dt : ct) = c.analytic[pickAn(rng)];
            r.SetDebitLetter(kLetter);
            r.SetCreditLetter(kLetter);
        }
        r.SetDebit(dt);
        r.SetCredit(ct);
        r.SetDebitObject(static_cast<std::uint16_t>(object(rng)));
        r.SetCreditObject(static_cast<std::uint16_t>(object(rng)));
        r.SetSum(std::round(amount(rng) * 100) / 100);
        r.SetQuantity(0);
        r.SetQuantity2(0);
        r.SetSum2(0);
        t.AppendData(r.data());
    }
    t.UnlockHeader();
    t.Close();
    srw::bench::SettleFileTime(name);
}

Company& Make() {
    static Company* co = [] {
        auto* c = new Company;
        c->folder = MakeFolder(c->keep);
        if (!c->keep) {
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(Make().folder, ec);
            });
        }
        BuildChart(*c);
        srw::JournalEnv& j = c->env.journal;
        j.tranFolder = c->folder;
        j.operFolder = c->folder;
        j.year = kYear;
        j.month = 12;
        j.version = 2;
        j.prompt = &c->prompt;
        c->env.chart = &c->chart;
        c->an.journal = j;
        c->an.chart = &c->chart;
        c->an.keyRule = srw::RestKeyRule::ThreeThree;

        const std::string last = srw::JournalFileName(j, srw::JournalKind::Accounting, kYear, 12);
        if (!std::filesystem::exists(last)) {
            const auto start = std::chrono::steady_clock::now();
            std::mt19937 rng(7);
            for (int m = 1; m <= 12; ++m) WriteMonth(*c, m, rng);
            c->generationSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "generated %d transactions in %.1f s into %s\n", 12 * PerMonth(),
                         c->generationSeconds, c->folder.c_str());
        }
        return c;
    }();
    return *co;
}

// The ledger files of the year are removed so that the run computes all
// twelve months (the analytic rests files are rewritten month by month).
void ForgetLedger(const Company& c) {
    const srw::LedgerFile files(c.folder, kYear);
    for (char letter : {'A', 'B', 'C', 'S'}) {
        std::error_code ec;
        std::filesystem::remove(files.Path(letter), ec);
    }
}

void BM_RecalcYearCold(benchmark::State& state) {
    Company& co = Make();
    const long before = RssKiB();
    long afterFirst = 0, afterHalf = 0, afterLast = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLedger(co);
        state.ResumeTiming();
        srw::MbCalcAnalytic analytic(co.an);
        srw::MbEnv env = co.env;
        env.analytic = &analytic;
        srw::MbCalc calc(env);
        if (!calc.RecalcMonths(1, 1)) state.SkipWithError("month 1 failed");
        afterFirst = RssKiB();
        if (!calc.RecalcMonths(2, 6)) state.SkipWithError("months 2-6 failed");
        afterHalf = RssKiB();
        if (!calc.RecalcMonths(7, 12)) state.SkipWithError("months 7-12 failed");
        afterLast = RssKiB();
    }
    state.SetItemsProcessed(state.iterations() * 12 * PerMonth());
    state.counters["rss_before_MiB"] = MiB(before);
    state.counters["rss_month1_MiB"] = MiB(afterFirst);
    state.counters["rss_month6_MiB"] = MiB(afterHalf);
    state.counters["rss_month12_MiB"] = MiB(afterLast);
    state.counters["maxrss_MiB"] = MiB(MaxRssKiB());
    state.counters["generation_s"] = co.generationSeconds;
}
BENCHMARK(BM_RecalcYearCold)->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadYearJournals(benchmark::State& state) {
    Company& co = Make();
    std::int64_t read = 0;
    for (auto _ : state) {
        for (int m = 1; m <= 12; ++m) {
            srw::JournalEnv j = co.env.journal;
            j.month = m;
            srw::TTran tran(j);
            tran.SetYear(kYear);
            tran.SetMonth(m);
            if (!tran.Read()) state.SkipWithError("read failed");
            read += tran.Count();
        }
    }
    state.SetItemsProcessed(read);
    state.counters["maxrss_MiB"] = MiB(MaxRssKiB());
}
BENCHMARK(BM_ReadYearJournals)->Unit(benchmark::kMillisecond);

void BM_RecalcYearWarm(benchmark::State& state) {
    Company& co = Make();
    for (auto _ : state) {
        srw::MbCalcAnalytic analytic(co.an);
        srw::MbEnv env = co.env;
        env.analytic = &analytic;
        srw::MbCalc calc(env);
        if (!calc.RecalcMonths(1, 12)) state.SkipWithError("recalculation failed");
    }
    state.SetItemsProcessed(state.iterations() * 12 * PerMonth());
    state.counters["maxrss_MiB"] = MiB(MaxRssKiB());
}
BENCHMARK(BM_RecalcYearWarm)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

// The ledger alone: the same year without the analytic step, which writes
// 50 rests files a month.
void BM_RecalcYearLedgerOnly(benchmark::State& state) {
    Company& co = Make();
    for (auto _ : state) {
        srw::MbCalc calc(co.env);
        if (!calc.RecalcMonths(1, 12)) state.SkipWithError("recalculation failed");
    }
    state.SetItemsProcessed(state.iterations() * 12 * PerMonth());
}
BENCHMARK(BM_RecalcYearLedgerOnly)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime()->UseRealTime();

void BM_CheckMBCurrentYear(benchmark::State& state) {
    Company& co = Make();
    srw::MbCalcAnalytic analytic(co.an);
    srw::MbEnv env = co.env;
    env.analytic = &analytic;
    srw::MbCalc calc(env);
    if (calc.FirstMonthToCalc() != 13 && !calc.RecalcMonths(1, 12)) state.SkipWithError("recalculation failed");
    for (auto _ : state) {
        if (!calc.CheckMB(12)) state.SkipWithError("not current");
    }
}
BENCHMARK(BM_CheckMBCurrentYear)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
