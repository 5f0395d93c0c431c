// A form of 300 lines with five ledger functions per line over a month of
// 20,000 transactions: one template run, from a fresh RepLedger to the last
// value. The run must stay well under a second; the journal is read once
// and each day-interval query is summed over the lines of its account.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "balances/MbCalc.h"
#include "ledger/Chart.h"
#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/Tdbf.h"
#include "storage/common/UserPrompt.h"
#include "templates/NumberEvaluator.h"
#include "templates/RepEnv.h"
#include "templates/RepLedger.h"
#include "templates/RepResolver.h"

namespace {

using namespace srw;

// The interpreter's part, reduced to what the ledger functions ask.
class Env final : public RepEnv {
public:
    // eval_ is built from fmt_.Numbers(), so fmt_ must be declared before eval_ (as it is below),
    // because members are initialised in declaration order.
    Env() : eval_(fmt_.Numbers(), Lang::Ukrainian, nullptr) {}
    // The run below passes the RepResolver that was itself built on this Env, so the two refer to
    // each other; ledger names only resolve after this call.
    void Use(NameResolver* names) { eval_.SetResolver(names); }
    // The fixed date, 15 February 2024, matches the year and month set in the journal settings of
    // Books.
    int Year() const override { return 2024; }
    int Month() const override { return 2; }
    int Day() const override { return 15; }
    RepFormat& Format() override { return fmt_; }
    std::string EvalText(std::string_view text) override { return std::string(text); }
    double EvalNumber(std::string_view text) override { return eval_.EvalNumber(text); }
    // Any nonzero value of the condition counts as true.
    bool EvalCondition(std::string_view text) override { return EvalNumber(text) != 0; }
    bool HasRecords() const override { return false; }
    std::optional<std::string> GetVar(std::string_view) override { return std::nullopt; }
    void ClearVar(std::string_view) override {}
    std::optional<double> OnValue(std::string_view, std::string_view) override { return std::nullopt; }
    std::optional<std::string> OnText(std::string_view) override { return std::nullopt; }
    int LoopCounter() const override { return 0; }
    RepUser User() const override { return {}; }
    std::string AnSelResult() const override { return {}; }
    std::optional<ProductionDayCounts> ProductionDays(int, int) override { return std::nullopt; }
    const RepCalendar& WorkCalendar() const override { return calendar_; }
    UserPrompt* Prompt() override { return nullptr; }
    Lang Language() const override { return Lang::Ukrainian; }

private:
    RepFormat fmt_;
    RepCalendar calendar_;
    NumberEvaluator eval_;
};

// Builds a chart row for an account code with an empty sub-account part.
ChartRecord Row(const char* account, char type) {
    ChartRecord r;
    r.SetCode(AccountCode::FromParts(account, ""));
    r.SetType(type);
    return r;
}

struct Books {
    Books() {
        // The process id in the folder name keeps concurrent runs from sharing files.
        dir = std::filesystem::temp_directory_path() / ("srw_bench_fn_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The folder is given with its trailing separator; transactions and operations share it.
        env.journal.tranFolder = dir.string() + "/";
        env.journal.operFolder = env.journal.tranFolder;
        env.journal.year = 2024;
        env.journal.month = 2;
        env.journal.version = 2;
        env.journal.prompt = &prompt;
        const char* accounts[] = {"301", "311", "361", "631", "201", "281", "641", "701"};
        std::vector<ChartRecord> rows;
        for (const char* a : accounts) rows.push_back(Row(a, 'S'));
        chart.Assign(rows);
        env.chart = &chart;
        Tdbf t;
        // The file name comes from the same journal settings the ledger later reads.
        t.SetFileName(JournalFileName(env.journal, JournalKind::Accounting, 2024, 1));
        AddJournalFields(t, 2);
        t.CreateFile();
        // Example: i = 9 gives day 10, debit "311", credit accounts[(1+3)%8] = "201", debit object
        // 9 and sum 9.5; days cycle through 1 to 28.
        for (int i = 0; i < 20000; ++i) {
            tranz r;
            // Blank-filling the whole record leaves every field not set below as spaces.
            std::memset(r.bytes.data(), ' ', tranz::kSize);
            r.SetDay(i % 28 + 1);
            r.SetDebit(AccountCode::FromParts(accounts[i % 8], ""));
            r.SetCredit(AccountCode::FromParts(accounts[(i / 8 + 3) % 8], ""));
            r.SetDebitLetter('K');
            r.SetDebitObject(static_cast<std::uint16_t>(i % 50));
            r.SetCreditObject(0);
            r.SetNumOp(0);
            r.SetSum(i % 1000 + 0.5);
            r.SetQuantity(1);
            r.SetQuantity2(0);
            r.SetSum2(0);
            t.AppendData(r.data());
        }
        t.Close();
    }
    // Removes the folder together with the journal written into it.
    ~Books() { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    ScriptedPrompt prompt{true};
    Chart chart;
    MbEnv env;
};

void BM_TemplateRunOfLedgerFunctions(benchmark::State& state) {
    Books books;
    MbCalc calc(books.env);
    calc.CheckMB(1);   // the ledger itself is current before the runs
    for (auto _ : state) {
        // Each timed iteration starts from a new RepLedger, Env and resolver wired to the shared
        // MbCalc.
        RepLedgerParts parts;
        parts.chart = &books.chart;
        parts.mb = &calc;
        parts.journal = books.env.journal;
        RepLedger ledger(parts);
        Env env;
        RepResolver names(env, &ledger);
        env.Use(&names);
        double total = 0;
        // Example: pass 30 gives object "30", first day "3" (30%28+1) and last day "5" (30%27+2);
        // first ranges over 1 to 28, last over 2 to 28.
        for (int pass = 1; pass <= 300; ++pass) {
            const std::string object = std::to_string(pass % 50);
            const std::string first = std::to_string(pass % 28 + 1);
            const std::string last = std::to_string(pass % 27 + 2);
            // One expression holds five ledger functions whose values the evaluator adds, which is
            // where the factor 5 in the item count comes from.
            total += env.EvalNumber("@OD(301," + first + "," + last + ",1,2024)+@OC(311,1," + first +
                                    ",1,2024)+@SRD(361," + first + ",1)+S(301,1)+@AOD(201,K," + object + ",1," +
                                    last + ",1,2024)");
        }
        // Keeps the sum observable so the evaluations cannot be optimised away.
        benchmark::DoNotOptimize(total);
    }
    // Items are iterations × 300 passes × 5 functions per pass.
    state.SetItemsProcessed(state.iterations() * 300 * 5);
}
BENCHMARK(BM_TemplateRunOfLedgerFunctions)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
