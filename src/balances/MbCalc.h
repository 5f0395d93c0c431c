#pragma once
// The General Ledger recalculation: CalcMonth, the staleness check
// (FirstMonthToCalc, CheckMB) and the recalculation of a run of months that
// the menu command, "/R" and `srwcli recalc` share.
//
// Everything here is core: the window (TFMBCalc) runs it on a worker thread
// and follows it through MbCalcObserver and the StatusSink of the journal
// environment, whose abort flag the run polls before every step and for
// every account.
//
// One run at a time. A process-wide flag refuses a second run in this
// process, and a lock on the stamp file of the year (the record lock of
// record 0, a byte no record uses) refuses it on another workstation; both
// are held from the first month of a run to the last.
//
// Outcomes. A month is written whole or not at all as far as readers can
// tell: stamps of the month and later ones are dropped before file B is
// touched, file A is written only after file B succeeded, and the month's
// stamp only after file A. An abort, a refused lock or a write error leaves
// the month stale and is returned as a failure, never as success.

#include <array>
#include <cstdint>
#include <ctime>
#include <future>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "balances/LedgerFile.h"
#include "balances/MbCalcStamp.h"
#include "balances/MbPosting.h"
#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/common/Result.h"

namespace srw {

class Chart;
class ChartRecord;
class TTran;

// The analytic step run for every chart row after its closing rests are
// computed (`CalcAnStep` of the analytic rests); may replace the rests.
// False when the step could not run: it is then skipped for later rows.
class MbAnalyticStep {
public:
    virtual ~MbAnalyticStep() = default;
    // Called just before the month's transactions are read.
    virtual void BeforeRead(int month) = 0;
    // True when BeforeRead(M + 1) may be called from another thread while
    // the steps of month M run (the recalculation then reads the next month
    // ahead). A step that keeps one stamp, or acts on files in BeforeRead,
    // says no.
    virtual bool StampsAhead() const { return false; }
    virtual bool Step(int month, const ChartRecord& row, const TTran& transactions, double& closeDebit,
                      double& closeCredit) = 0;
    // The same, told which transactions name the row's code as debit or
    // credit (indices into transactions.Entries(), in journal order; null:
    // unknown). A step that can use them need not scan the whole month.
    virtual bool StepOn(int month, const ChartRecord& row, const TTran& transactions,
                        const std::vector<std::uint32_t>* entries, double& closeDebit, double& closeCredit) {
        (void)entries;
        return Step(month, row, transactions, closeDebit, closeCredit);
    }
    // True when StepOn reads only the transactions `entries` names. The
    // recalculation then keeps just the transactions of the analytic rows
    // (`transactions` holds those, `entries` index them) instead of the
    // whole month.
    virtual bool EntriesSuffice() const { return false; }
    // The run of months is over (done, failed or aborted): whatever the
    // step kept for the run is to be written now.
    virtual void Finish() {}
};

// The labels of the recalculation window.
class MbCalcObserver {
public:
    virtual ~MbCalcObserver() = default;
    virtual void Info(std::string_view text) = 0;          // the whole status text
    virtual void TransactionsRead(int count) = 0;
    virtual void Account(std::string_view code) = 0;        // empty: cleared
    // Transactions with accounts missing from the chart were met in `month`:
    // the codes (each once, in the order met) and the transactions, which
    // the month was written without.
    virtual void WrongAccounts(int month, const std::vector<AccountCode>& codes,
                               const std::vector<TranEntry>& transactions) = 0;
};

struct MbEnv {
    JournalEnv journal;            // folder, year, layout, language, status, prompt
    const Chart* chart = nullptr;
    bool canRecalc = true;         // setting "разрешить пересчет Главной Книги"
    bool mayRecalc = true;         // the session's rights allow a recalculation
    bool administrator = false;
    bool writeLog = false;         // setting "записывать в протокол"
    std::function<bool(std::string_view)> log;  // appends one action to the work log
    std::function<std::string()> logTail;       // the last bytes of the work log, UTF-8
    std::string userName;
    MbAnalyticStep* analytic = nullptr;
    MbCalcObserver* observer = nullptr;
    std::function<std::time_t()> clock;         // now; the system clock when empty
};

enum class CalcStatus { Ok, WrongAccounts, Aborted, Failed };

struct CalcOutcome {
    CalcStatus status = CalcStatus::Ok;
    std::string message;
    bool ok() const { return status == CalcStatus::Ok; }
};

struct WhoCalcs {
    bool busy = false;
    std::string text;
};

// Whether another user is recalculating, judged from the tail of the work
// log: the last start record "с ..." of today younger than an hour and not
// followed by "расчет закончен".
WhoCalcs WhoCalcsMB(std::string_view logTail, std::time_t now);

class MbCalc {
public:
    explicit MbCalc(MbEnv env);
    ~MbCalc();
    MbCalc(const MbCalc&) = delete;
    MbCalc& operator=(const MbCalc&) = delete;

    const MbEnv& Env() const { return env_; }
    LedgerFile Files() const;

    // Recalculates month M; earlier months missing from file A are computed
    // first. Takes the run lock for its duration unless a run holds it.
    CalcOutcome CalcMonth(int month);
    // The first month whose figures are missing or stale (13 when all twelve
    // are current).
    int FirstMonthToCalc();
    // Makes file A current up to month n, asking first (see MbCalc.cpp).
    // True when it is current afterwards.
    bool CheckMB(int n);
    // The questions of CheckMB alone: the first month to recalculate, or 0
    // when nothing is to be done (current, forbidden, busy elsewhere or
    // declined). A window asks on its thread and runs RecalcMonths(from, n)
    // on a worker.
    // `first`: FirstMonthToCalc when the caller has it already.
    int PlanCheckMB(int n, int first = 0);
    // Months from..to in order, stopping at the first that fails; rights and
    // the setting are checked here. Logged like CheckMB.
    Result RecalcMonths(int from, int to);

    // Texts of the run, for the windows and the tests.
    static std::string AbortText(Lang lang);

private:
    class RunLock;
    CalcOutcome CalcOne(int month);
    bool Aborted() const;
    void Info(const std::string& text);
    void Progress(std::int64_t pos);
    Result Refusal() const;
    Result Chain(int from, int to);
    void LogLine(const std::string& text);
    bool AcquireRun(std::string& why);
    // File A is as this run left it after writing `month` (aTail_).
    bool ATailCurrent(int month) const;
    void ReleaseRun();

    MbEnv env_;
    std::unique_ptr<RunLock> lock_;
    FileBTail bTail_;   // valid while lock_ is held
    FileATail aTail_;   // likewise
    // The month read ahead while the one before is finished (see MbCalc.cpp).
    struct MonthInput;
    std::unique_ptr<MonthInput> ReadMonth(int month, bool ahead);
    void DropReadAhead();
    int runTo_ = 0;   // the last month of the run under way
    // The memory of a month's journal image, transaction list (the whole
    // month, or only the analytic rows' transactions when the step asks no
    // more) and posting,
    // one set for odd and one for even months: the next month but one uses
    // it rather than fresh pages. Freed when the run ends.
    std::array<std::vector<TranEntry>, 2> spareEntries_;
    std::array<MbPosting::Memory, 2> postingMemory_;
    std::array<ImageBuffer, 2> spareImages_;   // what the journals are read into
    // Declared after the memory it uses, so that it is waited for first.
    std::future<std::unique_ptr<MonthInput>> ahead_;
    int aheadMonth_ = 0;
    std::string info_;
};

} // namespace srw
