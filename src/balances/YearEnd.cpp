/*
 * Moves the closing figures of December into the next year. Run checks the rights and settings and
 * asks for confirmation. It then brings December current through the ledger, builds the next
 * year's chart with December's closing rests as its opening balances and saves it. After that it
 * carries the analytic and goods rests, remakes the directory registry and moves the working
 * period. Each refusal or failure returns a Report early, and Finish stores its message and shows
 * it through the prompt. The texts are static so that other callers can show the same wording.
 */
#include "balances/YearEnd.h"

#include <algorithm>
#include <filesystem>

#include "ledger/Chart.h"
#include "ledger/ChartBalance.h"
#include "ledger/ChartFile.h"
#include "ledger/Options.h"
#include "ledger/Tans.h"
#include "storage/Tdbf.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

// Joins the formatted codes with ", "; an empty list gives an empty string.
std::string CodeList(const std::vector<AccountCode>& codes, const std::string& separator) {
    std::string out;
    for (const AccountCode& c : codes) out += (out.empty() ? "" : ", ") + FormatCode(c, separator);
    return out;
}

} // namespace

YearEnd::YearEnd(JournalEnv env, const Options& options, bool adminMode, const Chart& chart, ClsMnthLedger& ledger,
                 UserPrompt& prompt)
    : env_(std::move(env)), options_(options), adminMode_(adminMode), chart_(chart), ledger_(ledger), prompt_(prompt) {}

std::string YearEnd::ForbiddenText(Lang lang) {
    return std::string(Pick(lang, "Конфігурація Вашого АРМу не дозволяє\rперераховувати Головну Книгу!",
                            "Установки Вашего рабочего места не позволяют\rпересчитывать Главную Книгу!"));
}

// Only Lang::Russian gets the Russian text; every other language gets the Ukrainian one.
std::string YearEnd::ConfirmText(Lang lang, int nextYear) {
    const std::string y = std::to_string(nextYear);
    return lang == Lang::Russian ? "Вы действительно хотите перенести\rитоговые данные на " + y + " год?"
                                 : "Ви дійсно бажаєте перенести\rпідсумки на " + y + " рік?";
}

std::string YearEnd::IncompleteText(Lang lang, int nextYear, int firstStale) {
    const std::string y = std::to_string(nextYear);
    const std::string month = MonthName(firstStale, lang, false);
    return lang == Lang::Russian
               ? "Главная Книга не пересчитана до конца года (начиная с месяца \"" + month +
                     "\")!\rИтоги, которые будут перенесены на " + y +
                     " год, могут быть неокончательными.\rВсе равно перенести?"
               : "Головну Книгу не перераховано до кінця року (починаючи з місяця \"" + month +
                     "\")!\rПідсумки, що будуть перенесені на " + y + " рік, можуть бути неостаточними.\rВсе одно перенести?";
}

std::string YearEnd::SuccessText(Lang lang, int newYear) {
    const std::string y = std::to_string(newYear);
    return lang == Lang::Russian ? "Данные на " + y + " год перенесены успешно!"
                                 : "Залишки на " + y + " рік перенесено!\r\nБажаємо приємної роботи!";
}

// The message is stored even when empty, but an empty one is not shown.
YearEnd::Report YearEnd::Finish(Report report, MessageKind kind, std::string text) {
    report.message = std::move(text);
    if (!report.message.empty()) prompt_.Message(kind, report.message);
    return report;
}

YearEnd::Report YearEnd::Run() {
    const Lang lang = env_.lang;
    const int nextYear = env_.year + 1;
    Report report;

    // 1. Who may, and whether the settings let this workstation recalculate.
    if (!options_.Allows(Right::Chief, adminMode_)) {
        // The chief accountant's right or administrator mode is needed before the settings are
        // even looked at.
        report.outcome = Outcome::NotAllowed;
        return Finish(report, MessageKind::Error,
                      std::string(Pick(lang, "Ця дія доступна лише з правами \"Сальдор\" (головний бухгалтер)",
                                       "Это действие доступно только с правами \"Сальдор\" (главный бухгалтер)")));
    }
    if (!options_.CanRecalcLedger()) {
        report.outcome = Outcome::NotAllowed;
        return Finish(report, MessageKind::Error, ForbiddenText(lang));
    }
    // An empty chart ends the run quietly, before the person is asked anything.
    if (chart_.AccountCount() == 0) {
        report.outcome = Outcome::NothingToDo;
        return report;
    }

    // 2.
    if (!prompt_.OkCancel(ConfirmText(lang, nextYear))) {
        report.outcome = Outcome::Cancelled;
        return report;
    }

    // 3. December must be current, or the person must accept figures that
    // may not be final: carrying stale rests silently would open the next
    // year with wrong balances and call it a success.
    ledger_.CheckMB(12);
    // A value above 12 means every month up to December is computed. For example, 13 sets
    // decemberCurrent, while 9 asks the question naming September. std::max keeps the month passed
    // to MonthName at 1 or above.
    const int firstStale = ledger_.FirstMonthToCalc();
    report.decemberCurrent = firstStale > 12;
    if (!report.decemberCurrent && !prompt_.OkCancel(IncompleteText(lang, nextYear, std::max(firstStale, 1)))) {
        report.outcome = Outcome::Cancelled;
        return report;
    }
    // The rests are paired with chart rows by index in the next step, so any count other than one
    // per chart account stops the run as Failed.
    const std::vector<RowRests> rests = ledger_.ClosingRests(12);
    if (static_cast<int>(rests.size()) != chart_.AccountCount()) {
        report.outcome = Outcome::Failed;
        return Finish(report, MessageKind::Error,
                      std::string(Pick(lang, "Не вдалося прочитати залишки Головної Книги на кінець грудня",
                                       "Не удалось прочитать остатки Главной Книги на конец декабря")));
    }

    // 4. The next year's chart: the same rows with December's closing rests
    // as opening balances.
    std::vector<ChartRecord> rows = chart_.Records();
    // Row i of the chart takes rests[i].
    for (std::size_t i = 0; i < rows.size(); ++i) ApplyOpening(rows[i], rests[i].credit, rests[i].debit);
    Chart next;
    next.Assign(std::move(rows));
    CheckBalance(next, prompt_, lang, options_.Numbers());
    // If the chart cannot be saved, no rests are carried and the period is not moved.
    if (Result r = SaveNextChart(next); !r) {
        report.outcome = Outcome::Failed;
        return Finish(report, MessageKind::Error, r.message());
    }

    // 5. Analytic rests of level 1; goods rests where a level-2 directory
    // is attached to an account that has a level-1 one.
    for (const ChartRecord& row : chart_.Records()) {
        if (!row.HasAnalytics()) continue;
        if (!ledger_.CarryAnalyticRests(row.Code())) report.analyticFailed.push_back(row.Code());
        // A level-2 directory counts as attached only when its character is above a space. The
        // goods rests are tried even when the analytic carry for that row failed, and each failure
        // is listed on its own.
        if (static_cast<unsigned char>(row.Directory2()) > ' ' && !ledger_.CarryGoodsRests(row.Code()))
            report.goodsNotCarried.push_back(row.Code());
    }

    // 6, 7.
    RemakeDirectories(nextYear);
    // Without a callback, the working period is left where it is.
    if (selectPeriod_) selectPeriod_(nextYear, 1);

    // 8.
    const bool complete = report.decemberCurrent && report.analyticFailed.empty() && report.goodsNotCarried.empty();
    report.outcome = complete ? Outcome::Done : Outcome::DoneIncomplete;
    if (complete) return Finish(report, MessageKind::Info, SuccessText(lang, nextYear));

    const std::string y = std::to_string(nextYear);
    std::string text = lang == Lang::Russian ? "Данные на " + y + " год перенесены не полностью:"
                                             : "Залишки на " + y + " рік перенесено не повністю:";
    if (!report.decemberCurrent)
        text += std::string(Pick(lang, "\rГоловна Книга не була перерахована до кінця грудня;",
                                 "\rГлавная Книга не была пересчитана до конца декабря;"));
    if (!report.analyticFailed.empty())
        text += std::string(Pick(lang, "\rне перенесено аналітичні залишки рахунків ",
                                 "\rне перенесены аналитические остатки счетов ")) +
                CodeList(report.analyticFailed, env_.separator) + ";";
    if (!report.goodsNotCarried.empty())
        text += std::string(Pick(lang, "\rне перенесено товарні залишки рахунків ",
                                 "\rне перенесены товарные остатки счетов ")) +
                CodeList(report.goodsNotCarried, env_.separator) + ";";
    text += std::string(Pick(lang, "\rПеревірте та повторіть перенесення.", "\rПроверьте и повторите перенос."));
    return Finish(report, MessageKind::Warning, text);
}

Result YearEnd::SaveNextChart(Chart& next) {
    ChartFile file(env_.tranFolder, env_.year + 1);
    // Save compares the file with what the chart last read from it: read
    // the next year's chart as it is now (only when the new-format file
    // exists, so that loading cannot convert anything behind our back).
    Tdbf probe;
    probe.SetFileName(env_.tranFolder + file.ChartName());
    if (probe.OpenRead()) {
        probe.Close();
        Chart onDisk;
        // The silent prompt lets the existing file be read without asking the person anything.
        ScriptedPrompt silent;
        file.Load(onDisk, false, silent, env_.lang);
        next.SetFileImage(onDisk.FileImage());
    } else {
        next.SetFileImage({});
    }
    return file.Save(next, prompt_, env_.lang);
}

void YearEnd::RemakeDirectories(int nextYear) {
    // Without a directory registry, the step is skipped.
    if (!tans_) return;
    // The period is moved first so that RegistryFile and LoadRegistry refer to January of the next
    // year.
    tans_->SetPeriod(nextYear, 1);
    if (const auto path = tans_->RegistryFile()) {
        std::error_code ec;
        // Removal errors are kept in ec and ignored, so a missing registry file does not stop the
        // step.
        std::filesystem::remove(*path, ec);
    }
    tans_->LoadRegistry();
}

} // namespace srw
