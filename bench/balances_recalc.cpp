// The General Ledger calculator's speed: recalculating a whole year of a
// company of 500 chart rows and 20 000 transactions a month (240 000 in the
// year), and CheckMB's staleness test on a year that is up to date.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "BenchFiles.h"
#include "balances/MbCalc.h"
#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/Tdbf.h"

namespace {

// 100 accounts, each with four sub-accounts, give 500 chart rows, of which 400 leaves take the
// postings.
constexpr int kAccounts = 100;       // synthetic accounts, each with four sub-accounts
constexpr int kPerMonth = 20000;

// Made once with mkdtemp under the temp directory and removed by an atexit handler; the path comes
// back with a trailing slash.
std::string Folder() {
    static const std::string path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "srw-mbcalc-bench-XXXXXX").string();
        std::string made = ::mkdtemp(tmpl.data());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Folder(), ec);
        });
        return made + "/";
    }();
    return path;
}

// The environment points at this struct's own chart and prompt, so a Company must stay where it
// was built.
struct Company {
    srw::Chart chart;
    std::vector<srw::AccountCode> leaves;
    srw::MbEnv env;
    srw::ScriptedPrompt prompt{true};
};

Company& Make() {
    // Built on first use and never deleted, so the environment's pointers stay valid while every
    // benchmark runs.
    static Company* co = [] {
        auto* c = new Company;
        std::vector<srw::ChartRecord> rows;
        // Account types cycle by index: 100 is A, 101 is P, 102 is S, 103 is R, 104 is A again.
        // Top-level rows get flag 1 and sub-accounts get flag 0.
        const char types[] = {'A', 'P', 'S', 'R'};
        for (int a = 0; a < kAccounts; ++a) {
            const std::string sh = std::to_string(100 + a);
            srw::ChartRecord s;
            s.SetCode(srw::AccountCode::FromParts(sh, ""));
            s.SetType(types[a % 4]);
            s.SetFlags(1);
            rows.push_back(s);
            for (int k = 1; k <= 4; ++k) {
                srw::ChartRecord r = s;
                r.SetFlags(0);
                r.SetCode(srw::AccountCode::FromParts(sh, std::to_string(k)));
                rows.push_back(r);
                c->leaves.push_back(r.Code());
            }
        }
        c->chart.Assign(rows);
        c->env.journal.tranFolder = Folder();
        c->env.journal.operFolder = Folder();
        c->env.journal.year = 2005;
        c->env.journal.version = 2;
        c->env.journal.prompt = &c->prompt;
        c->env.chart = &c->chart;
        // A fixed seed writes the same journals on every run, so timings can be compared.
        std::mt19937 rng(7);
        std::uniform_int_distribution<std::size_t> pick(0, c->leaves.size() - 1);
        std::uniform_real_distribution<double> amount(1, 10000);
        for (int m = 1; m <= 12; ++m) {
            srw::Tdbf t;
            const std::string name = srw::JournalFileName(c->env.journal, srw::JournalKind::Accounting, 2005, m);
            t.SetFileName(name);
            srw::AddJournalFields(t, 2);
            t.CreateFile();
            t.LockHeader();
            // Days cycle from 1 to 28, which exist in every month.
            for (int i = 0; i < kPerMonth; ++i) {
                srw::tranz r;
                std::memset(r.bytes.data(), ' ', srw::tranz::kSize);
                r.SetDay(1 + i % 28);
                r.SetDebit(c->leaves[pick(rng)]);
                r.SetCredit(c->leaves[pick(rng)]);
                r.SetSum(amount(rng));
                r.SetQuantity(0);
                t.AppendData(r.data());
            }
            t.UnlockHeader();
            t.Close();
            srw::bench::SettleFileTime(name);
        }
        return c;
    }();
    return *co;
}

void BM_RecalculateYear(benchmark::State& state) {
    Company& co = Make();
    for (auto _ : state) {
        srw::MbCalc calc(co.env);
        // Each iteration uses a fresh calculator over all twelve months: 12 × 20 000 = 240 000
        // transactions.
        if (!calc.RecalcMonths(1, 12)) state.SkipWithError("recalculation failed");
    }
    state.SetItemsProcessed(state.iterations() * 12 * kPerMonth);
}
BENCHMARK(BM_RecalculateYear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_CheckMBCurrentYear(benchmark::State& state) {
    Company& co = Make();
    srw::MbCalc calc(co.env);
    // Unless FirstMonthToCalc reports 13, the year is recalculated once before timing, so the loop
    // measures CheckMB on an up-to-date year.
    if (calc.FirstMonthToCalc() != 13 && !calc.RecalcMonths(1, 12)) state.SkipWithError("recalculation failed");
    for (auto _ : state) {
        if (!calc.CheckMB(12)) state.SkipWithError("not current");
    }
}
BENCHMARK(BM_CheckMBCurrentYear)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
