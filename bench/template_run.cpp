// A template run against a large month: 300 loop passes, each computing
// five ledger functions (closing rest, debit and credit turnovers of the
// month, debit and credit turnovers of one day), over the demo company with
// about 20 000 transactions a month. Each iteration is one print as a
// window makes it: open the ledger of the run, load, prepare, print.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "balances/MbCalcSetup.h"
#include "ledger/Options.h"
#include "shell/DemoCompany.h"
#include "storage/common/StatusSink.h"
#include "storage/common/PrintSink.h"
#include "templates/RepLedger.h"
#include "templates/RepResolver.h"
#include "templates/TRep.h"
#include "templates/TRepSetup.h"

namespace {

constexpr int kPasses = 300;
constexpr int kYear = 2025;
constexpr int kMonth = 3;

const char* const kTemplate =
    "$PAGE 100000\n"
    "$LOOP\n"
    "1\t1\t30\t=S(311/1,@M)\n"
    "31\t1\t30\t=D(311/1,@M)\n"
    "61\t1\t30\t=C(311/1,@M)\n"
    "91\t1\t30\t=@OD(311/1,@NUMP,@NUMP,@M,@YEAR)\n"
    "121\t1\t30\t=@OC(311/1,@NUMP,@NUMP,0,0)\n"
    "$WRLN 5\n"
    "$END\n";

// Only TextAt is counted; the other sink calls do nothing, so the cell count is the one result
// checked after printing.
class CountingSink final : public srw::PrintSink {
public:
    long cells = 0;
    bool BeginJob(std::string_view) override { return true; }
    void AddCell(std::string_view, int, bool, srw::CellAlign) override {}
    void NewLine() override {}
    void NewPage() override {}
    bool EndJob() override { return true; }
    void TextAt(double, double, srw::CellAlign, std::string_view, double) override { ++cells; }
};

struct Books {
    std::string folder;
    srw::Options options;
};

// Built once per process; the folder name carries the process id, and the Books object lives until
// exit, when the atexit handler removes the folder.
Books& Company() {
    static Books* books = [] {
        auto* b = new Books;
        b->folder = (std::filesystem::temp_directory_path() / ("srw-template-bench-" + std::to_string(::getpid()))).string();
        srw::DemoSettings s;
        s.folder = b->folder;
        s.year = kYear;
        s.transactions = 240000;  // about 20 000 a month
        srw::ScriptedPrompt prompt(true);
        srw::NullStatusSink status;
        // A failed company creation aborts the run, since no benchmark can go on without it.
        if (!srw::DemoCompany(s).Create(prompt, status)) std::abort();
        b->options.Load(b->folder);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Company().folder, ec);
        });
        return b;
    }();
    return *books;
}

void BM_TemplateLoopWithLedgerFunctions(benchmark::State& state) {
    Books& b = Company();
    srw::ScriptedPrompt prompt(true);
    srw::MbSetup setup;
    setup.options = &b.options;
    setup.currentFolder = b.folder;
    setup.mayRecalc = true;
    setup.prompt = &prompt;
    long cells = 0;
    // Each iteration repeats the whole print: a ledger is opened, and a report is built, loaded,
    // prepared and printed, so all of it is timed.
    for (auto _ : state) {
        srw::Result why;
        auto ledger = srw::RepLedger::Open(setup, kYear, kMonth, nullptr, nullptr, why);
        // When the ledger cannot be opened, the reason from why is reported and the benchmark
        // stops.
        if (!ledger) {
            state.SkipWithError(why.message().c_str());
            return;
        }
        srw::TRep rep(srw::MakeRepContext(b.options, b.folder, kYear, kMonth, 15, &prompt));
        srw::RepResolver names(rep, ledger.get());
        rep.SetResolver(&names);
        // pos starts at 0 in each iteration, so each print runs the same number of passes.
        int pos = 0;
        // Any argument other than NEXT resets pos and answers 0; NEXT answers -1 while ++pos stays
        // within kPasses, so calls 1 to 300 give -1 and call 301 gives 0.
        rep.SetOnValue([&pos](std::string_view name, std::string_view args) -> double {
            if (name != "LOOP") return 0;
            if (args != "NEXT") return pos = 0;
            return ++pos <= kPasses ? -1 : 0;
        });
        rep.LoadTemplateText(kTemplate);
        rep.Prepare();
        CountingSink sink;
        rep.Print(sink);
        cells = sink.cells;
    }
    // Five formula cells a pass give 5 * 300 = 1500 cells; any other count from the last iteration
    // marks the run as wrong.
    if (cells != 5L * kPasses) state.SkipWithError("wrong number of cells printed");
    state.counters["passes"] = kPasses;
}
BENCHMARK(BM_TemplateLoopWithLedgerFunctions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
