/*
 * Prepare fills an MbRun from a setup. It builds the journal environment from the options, loads
 * the year's chart (the old one when OldPlan is set) from the transaction folder, then builds the
 * analytic step over that chart and the MbEnv that points into both. Calc builds the calculator
 * lazily from that environment. Prepare must therefore run first, and the run must outlive any use
 * of the calculator.
 */
#include "balances/MbCalcSetup.h"

#include <filesystem>

#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "storage/PathResolver.h"

namespace srw {

Result MbRun::Prepare(const MbSetup& setup, int year, int month, StatusSink* status, MbRun& out) {
    if (!setup.options) return Result::Fail("no settings");
    const Options& options = *setup.options;
    const Lang lang = options.Language();
    JournalEnv journal = JournalEnv::FromOptions(options, setup.currentFolder, year, month);
    journal.status = status;
    journal.prompt = setup.prompt;
    journal.log = setup.log;

    out.chart_ = std::make_unique<Chart>();
    ChartFile charts(journal.tranFolder, year);
    const bool old = options.GetBool("OldPlan");
    const auto path = PathResolver::Resolve(journal.tranFolder + (old ? charts.OldChartName() : charts.ChartName()));
    std::error_code ec;
    ScriptedPrompt quiet;
    // A path that does not resolve, or a file that is absent, leaves the chart empty, and the
    // check below reports it as not found.
    if (path && std::filesystem::exists(*path, ec)) charts.Load(*out.chart_, old, quiet, lang);
    if (out.chart_->AccountCount() == 0)
        return Result::Fail(std::string(Pick(lang, "не знайдено План рахунків!", "не найден План счетов!")));

    AnEnv an = AnEnv::FromOptions(options, *out.chart_, setup.currentFolder, year, month);
    // The analytic step gets no status sink, so only the journal's own progress reaches `status`.
    an.journal.status = nullptr;
    an.journal.prompt = setup.prompt;
    out.analytic_ = std::make_unique<MbCalcAnalytic>(an);

    MbEnv& env = out.env_;
    env.journal = journal;
    env.chart = out.chart_.get();
    env.canRecalc = options.CanRecalcLedger();
    env.mayRecalc = setup.mayRecalc;
    env.administrator = setup.administrator;
    env.writeLog = options.WriteWorkLog();
    env.log = setup.log;
    env.logTail = setup.logTail;
    env.userName = setup.userName;
    env.analytic = out.analytic_.get();
    // A calculator left by an earlier Prepare on the same run is dropped, so Calc builds a new one
    // over the new environment.
    out.calc_.reset();
    return Result::Ok();
}

MbCalc& MbRun::Calc() {
    if (!calc_) calc_ = std::make_unique<MbCalc>(env_);
    return *calc_;
}

} // namespace srw
