/*
 * Runs the whole year end from settings. RunYearEnd checks the rights, prepares the General Ledger
 * run of the working year up to December and, on request, recalculates stale months. It then
 * builds the analytic ledger, the directory registry and YearEnd, and returns YearEnd::Run's
 * report. Each early stop goes through fail, which sets the outcome and message and shows them as
 * an error.
 */
#include "balances/YearEndRun.h"

#include "balances/ClsMnthLedgerMb.h"
#include "balances/TAnCalc.h"
#include "ledger/Options.h"
#include "ledger/Tans.h"

namespace srw {

std::string ChiefOnlyText(Lang lang) {
    return std::string(Pick(lang, "Ця дія доступна лише з правами \"Сальдор\" (головний бухгалтер)",
                            "Это действие доступно только с правами \"Сальдор\" (главный бухгалтер)"));
}

YearEnd::Report RunYearEnd(const YearEndRequest& request) {
    const MbSetup& setup = request.setup;
    YearEnd::Report report;
    ScriptedPrompt quiet;
    // With no prompt in the setup, a ScriptedPrompt stands in, and every message and question goes
    // to it.
    UserPrompt& prompt = setup.prompt ? *setup.prompt : quiet;
    const auto fail = [&](YearEnd::Outcome outcome, std::string text) {
        report.outcome = outcome;
        report.message = std::move(text);
        prompt.Message(MessageKind::Error, report.message);
        return report;
    };
    // Without settings there is no language yet, so this message is not translated.
    if (!setup.options) return fail(YearEnd::Outcome::Failed, "no settings");
    const Options& options = *setup.options;
    const Lang lang = options.Language();
    if (!setup.mayRecalc && !setup.administrator) return fail(YearEnd::Outcome::NotAllowed, ChiefOnlyText(lang));
    if (!options.CanRecalcLedger()) return fail(YearEnd::Outcome::NotAllowed, YearEnd::ForbiddenText(lang));

    MbRun run;
    // A failed preparation is reported as NothingToDo with the preparation's own message.
    if (Result r = MbRun::Prepare(setup, request.year, 12, request.status, run); !r)
        return fail(YearEnd::Outcome::NothingToDo, r.message());
    run.Env().observer = request.observer;
    if (request.recalcWithoutAsking) {
        // FirstMonthToCalc above 12 means nothing is stale. For example, 10 recalculates October
        // to December before the transfer.
        if (const int first = run.Calc().FirstMonthToCalc(); first <= 12) {
            if (Result r = run.Calc().RecalcMonths(first, 12); !r) return fail(YearEnd::Outcome::Failed, r.message());
        }
    }
    AnEnv an = AnEnv::FromOptions(options, run.ChartOf(), setup.currentFolder, request.year, 12);
    an.journal.prompt = &prompt;
    ClsMnthLedgerMb ledger(run.Calc(), an);

    JournalEnv env = run.Env().journal;
    env.prompt = &prompt;
    TansSettings ts;
    ts.currentFolder = setup.currentFolder;
    ts.dataFolder = env.tranFolder;
    ts.descriptorFolder = Options::ResolveFolder(options.DefFolder(), setup.currentFolder);
    ts.lang = lang;
    ts.year = request.year;
    ts.month = 12;
    TANS tans(ts, prompt);
    // The registry is loaded for December of the working year; YearEnd later moves it to January
    // of the next year.
    tans.LoadRegistry();

    // setup.administrator is passed as the admin mode that YearEnd checks the rights against
    // again.
    YearEnd yearEnd(env, options, setup.administrator, run.ChartOf(), ledger, prompt);
    yearEnd.SetDirectories(&tans);
    if (request.selectPeriod) yearEnd.SetSelectPeriod(request.selectPeriod);
    return yearEnd.Run();
}

} // namespace srw
