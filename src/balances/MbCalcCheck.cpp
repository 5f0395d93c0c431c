// Staleness, the run lock, CheckMB and runs of months.

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <sstream>

#include "balances/MbCalc.h"
#include "balances/MbCalcStamp.h"
#include "ledger/Chart.h"
#include "storage/PathResolver.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

// Tested and set in one compare-exchange by AcquireRun, so two threads of this process cannot both
// start a run; cleared by a failed acquire or by ReleaseRun.
std::atomic<bool> g_running{false};

// Two seconds in nanoseconds: a journal modified more recently than this is stamped with time 0,
// which JournalUnchanged never accepts.
constexpr std::int64_t kSettleNs = 2'000'000'000;

// Fills size and modification time in nanoseconds since the epoch; false when the path does not
// resolve or stat fails.
bool StatJournal(const std::string& path, std::int64_t& size, std::int64_t& mtime) {
    const auto resolved = PathResolver::Resolve(path);
    struct stat st{};
    if (!resolved || ::stat(resolved->c_str(), &st) != 0) return false;
    size = st.st_size;
    mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return true;
}

// Field i of a split log line, or an empty string when the line has fewer fields.
std::string Field(const std::vector<std::string>& f, std::size_t i) { return i < f.size() ? f[i] : std::string(); }

} // namespace

MonthStamp StampJournal(const std::string& journalPath, int month) {
    MonthStamp s;
    s.month = month;
    std::int64_t size = 0, mtime = 0;
    if (!StatJournal(journalPath, size, mtime)) return s;  // no journal: size -1
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    s.journalSize = size;
    // Example: mtime 1.5 s before now gives 1'500'000'000 < 2'000'000'000, so the time is stored
    // as 0 and the month will be seen as stale at the next check.
    s.journalTime = now - mtime < kSettleNs ? 0 : mtime;
    return s;
}

// A missing journal matches only a stamp taken while it was missing too; otherwise size and
// nanosecond mtime must both match, and a zero time never does.
bool JournalUnchanged(const MonthStamp& stamp, const std::string& journalPath) {
    std::int64_t size = 0, mtime = 0;
    if (!StatJournal(journalPath, size, mtime)) return stamp.journalSize == -1;
    return stamp.journalTime != 0 && size == stamp.journalSize && mtime == stamp.journalTime;
}

// The lock that keeps a second run off this year's ledger on every
// workstation: the record lock of record 0 of the stamp file, held by an
// open handle for the whole run.
class MbCalc::RunLock {
public:
    // Open on the stamp file for the whole run; its locked record 0 is what other workstations
    // collide with.
    Tdbf table;
};

MbCalc::MbCalc(MbEnv env) : env_(std::move(env)) {}
MbCalc::~MbCalc() {
    // A run still held at destruction is released, so neither the process flag nor the record lock
    // outlives the object.
    if (lock_) ReleaseRun();
}

bool MbCalc::AcquireRun(std::string& why) {
    const Lang lang = env_.journal.lang;
    bool expected = false;
    if (!g_running.compare_exchange_strong(expected, true)) {
        why = std::string(Pick(lang, "Головна Книга вже перераховується", "Главная Книга уже пересчитывается"));
        return false;
    }
    auto lock = std::make_unique<RunLock>();
    const LedgerFile files = Files();
    // When the stamp file cannot be opened or record 0 is locked elsewhere, the process flag is
    // cleared again so a later attempt here is not refused by it.
    if (!files.OpenOrCreate(lock->table, 'S') || !lock->table.LockRecord(0)) {
        g_running = false;
        why = std::string(Pick(lang, "Головна Книга перераховується на іншому робочому місці",
                               "Главная Книга пересчитывается на другом рабочем месте"));
        return false;
    }
    lock_ = std::move(lock);
    // The file B tail is only valid under the lock, so each run starts without one.
    bTail_ = {};
    return true;
}

void MbCalc::ReleaseRun() {
    DropReadAhead();   // first: it may still be reading and stamping
    // Before the lock goes, so that no other run starts between the last
    // month and what the step kept back for the end of the run.
    if (env_.analytic) env_.analytic->Finish();
    bTail_ = {};   // another run may write files A and B once the lock is gone
    aTail_ = {};
    runTo_ = 0;
    spareEntries_ = {};   // the run's memory goes with it
    postingMemory_ = {};
    spareImages_ = {};
    // Without a held lock only the run's memory and tails are cleared; the process flag is left as
    // it is, and is cleared last, after the record is unlocked.
    if (!lock_) return;
    lock_->table.UnlockRecord(0);
    lock_->table.Close();
    lock_.reset();
    g_running = false;
}

// Returns 1 when there is no chart, the chart is empty or file A cannot be read, so everything is
// recomputed from the first month.
int MbCalc::FirstMonthToCalc() {
    if (!env_.chart || env_.chart->AccountCount() == 0) return 1;
    const LedgerFile files = Files();
    std::vector<std::string> raw;
    if (files.ReadRawA(raw) != ReadState::Ok) return 1;
    std::vector<mbrec> a;
    a.reserve(raw.size());
    for (const std::string& r : raw) a.push_back(mbrec::Decode(reinterpret_cast<const std::uint8_t*>(r.data())));
    const int n = env_.chart->AccountCount();
    const int valid = std::min(LedgerFile::ValidBlocks(a, *env_.chart), 12);
    std::vector<MonthStamp> stamps;
    files.ReadStamps(stamps);
    const std::uint64_t chartHash = LedgerFile::ChartHash(*env_.chart);
    // The earliest stale month: every month after it was computed from it.
    for (int c = 1; c <= valid; ++c) {
        // A month without a stamp counts as stale.
        if (c > static_cast<int>(stamps.size())) return c;
        const MonthStamp& s = stamps[static_cast<std::size_t>(c - 1)];
        const std::string journal = JournalFileName(env_.journal, JournalKind::Accounting, env_.journal.year, c);
        // A stamp is accepted only when month, chart hash, hash of that month's block of file A
        // and the journal's size and time all match.
        if (s.month != c || s.chartHash != chartHash || s.blockHash != LedgerFile::BlockHash(raw, c, n) ||
            !JournalUnchanged(s, journal))
            return c;
    }
    // Example: three valid blocks whose stamps all match give 4; if only two stamps exist, month 3
    // is returned above.
    return valid + 1;
}

Result MbCalc::Refusal() const {
    const Lang lang = env_.journal.lang;
    // An administrator passes this check, but not the workstation setting below.
    if (!env_.mayRecalc && !env_.administrator)
        return Result::Fail(std::string(Pick(lang, "Ваші права не дозволяють перераховувати Головну Книгу",
                                             "Ваши права не позволяют пересчитывать Главную Книгу")));
    if (!env_.canRecalc)
        return Result::Fail(std::string(Pick(lang, "Конфігурація Вашого АРМу не дозволяє\rперераховувати Головну Книгу!",
                                             "Установки Вашего рабочего места не позволяют\rпересчитывать Главную Книгу!")));
    return Result::Ok();
}

void MbCalc::LogLine(const std::string& text) {
    if (env_.writeLog && env_.log) env_.log(text);
}

// The start and end lines are written in Russian whatever the language, because WhoCalcsMB looks
// for those literal prefixes; a refused lock writes neither.
Result MbCalc::Chain(int from, int to) {
    std::string why;
    if (!AcquireRun(why)) return Result::Fail(why);
    runTo_ = to;
    LogLine("с " + MonthName(from, Lang::Russian, true) + " " + env_.userName);
    Result result;
    for (int k = from; k <= to; ++k) {
        const CalcOutcome out = CalcMonth(k);
        if (!out.ok()) {
            result = Result::Fail(out.message);
            break;
        }
    }
    // Written even after a failed month, so the run does not look unfinished to WhoCalcsMB.
    LogLine("расчет закончен " + env_.userName);
    ReleaseRun();
    return result;
}

Result MbCalc::RecalcMonths(int from, int to) {
    // Rights are checked before the range; from > to then succeeds without taking the lock.
    if (Result r = Refusal(); !r) return r;
    if (from < 1 || to > 12) return Result::Fail(std::string(Pick(env_.journal.lang, "Неправильний місяць перерахунку",
                                                                  "Неверный месяц пересчета")));
    if (from > to) return Result::Ok();
    return Chain(from, to);
}

bool MbCalc::CheckMB(int n) {
    // Out of range or already current counts as current without asking anyone; a refused or
    // declined plan returns false and runs nothing.
    if (n < 1 || n > 12) return true;
    const int first = FirstMonthToCalc();
    if (n < first) return true;
    const int a = PlanCheckMB(n, first);
    if (a == 0) return false;
    Result r = Chain(a, n);
    if (!r && env_.journal.prompt) env_.journal.prompt->Message(MessageKind::Error, r.message());
    return r.ok();
}

int MbCalc::PlanCheckMB(int n, int first) {
    if (n < 1 || n > 12) return 0;
    // A caller's `first` of 0 or less means it is computed here.
    const int a = first > 0 ? first : FirstMonthToCalc();
    if (n < a) return 0;
    const Lang lang = env_.journal.lang;
    UserPrompt* prompt = env_.journal.prompt;
    auto say = [&](MessageKind kind, const std::string& text) {
        if (prompt) prompt->Message(kind, text);
    };
    if (Result r = Refusal(); !r) {
        say(MessageKind::Warning,
            std::string(Pick(lang, "Головна Книга потребує перерахунку!\rне розраховані залишки на кінець ",
                             "Главная Книга нуждается в пересчете!\rне рассчитаны или устарели остатки на конец ")) +
                MonthName(a, lang, true));
        return 0;
    }
    // Administrators skip the busy check, as does an environment with no log tail.
    if (!env_.administrator && env_.logTail) {
        const std::time_t now = env_.clock ? env_.clock() : std::time(nullptr);
        const WhoCalcs who = WhoCalcsMB(env_.logTail(), now);
        if (who.busy) {
            say(MessageKind::Warning,
                std::string(Pick(lang, "У цей момент Головна Книга перераховується!\r\r",
                                 "В данный момент Главная Книга пересчитывается!\r\r")) +
                    who.text + "\r\r" +
                    std::string(Pick(lang, "Зараз Вам пропонуються неостаточні підсумки.\rДочекайтесь завершення "
                                           "розрахунку і ще раз сформуйте звіт",
                                     "Сейчас Вам будут показаны неокончательные итоги.\rДождитесь окончания расчета и "
                                     "еще раз сформируйте отчет")));
            return 0;
        }
    }
    // With no prompt there is no one to consent, so nothing is planned.
    if (!prompt || !prompt->YesNo(std::string(Pick(lang, "Головну Книгу необхідно перерахувати за ",
                                                    "Главную Книгу необходимо пересчитать за ")) +
                                  MonthName(a, lang, false)))
        return 0;
    return a;
}

// Lines are split on '\n' with a trailing '\r' dropped, then read from the newest; each line is
// tab-separated and field 4 is the action.
WhoCalcs WhoCalcsMB(std::string_view tail, std::time_t now) {
    std::vector<std::string> lines;
    {
        std::string line;
        for (char ch : tail) {
            if (ch == '\n') {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
                line.clear();
            } else {
                line += ch;
            }
        }
        // A final line without a newline still counts.
        if (!line.empty()) lines.push_back(line);
    }
    std::tm local{};
    localtime_r(&now, &local);
    char today[48];
    std::snprintf(today, sizeof today, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    const int nowSec = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->empty()) continue;
        // The first non-blank line from the end not dated today ends the search: not busy.
        if (it->rfind(today, 0) != 0) return {};
        std::vector<std::string> f;
        std::stringstream ss(*it);
        for (std::string part; std::getline(ss, part, '\t');) f.push_back(part);
        const std::string action = Field(f, 4);
        if (action.rfind("расчет закончен", 0) == 0) return {};
        // Any action other than a start or an end is skipped.
        if (action.rfind("с ", 0) != 0) continue;
        const std::string stamp = Field(f, 0);
        const std::size_t sp = stamp.find(' ');
        int h = 0, m = 0, s = 0;
        // The time follows the first space of field 0; hours and minutes suffice. Example: now
        // 14:30:00 is 52200 s, a start at 13:20:00 is 48000 s, 4200 > 3600, so not busy; a start
        // at 13:45 gives 2700 and is busy.
        const bool parsed = sp != std::string::npos && std::sscanf(stamp.c_str() + sp + 1, "%d:%d:%d", &h, &m, &s) >= 2;
        if (parsed && nowSec - (h * 3600 + m * 60 + s) > 3600) return {};
        // A start whose time could not be parsed is reported as busy too.
        return {true, "пользователь " + Field(f, 2) + "." + Field(f, 1) + " " + Field(f, 3) + "\r" + "расчет начат " +
                          stamp + "\r" + action};
    }
    return {};
}

} // namespace srw
