#pragma once
// The ledger as the template functions see it during one run.
//
// A form or a user report may ask for the same figure hundreds of times
// (one "S(...)" per line, a "@OD" per object), and each plain query opens a
// file: the ledger file A for the rests, file B for correspondence, the
// month journal for turnovers by day. RepLedger answers them from memory
// after the first time:
//  - CheckMB runs once per month per run; the rests, correspondence sums
//    and analytic figures are kept by their arguments;
//  - a month journal is read once (all live transactions) and every
//    day-interval or analytic turnover is then summed over that list with
//    the same predicates TTran's readings use.
// The run is short (one print), so nothing is invalidated: a figure a
// template reads twice is the same figure both times, which is also what an
// accountant expects of one printed form.
//
// Without a chart (no data folder, the calculator of another year) the
// ledger functions are unknown names, as they always were.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "balances/MbCalcQueries.h"
#include "balances/TAnCalc.h"
#include "ledger/AccountCode.h"
#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/common/Result.h"

namespace srw {

class Chart;
class MbCalc;
class MbRun;
class Options;
class TANS;
struct MbSetup;

struct RepLedgerParts {
    const Options* options = nullptr;   // constants, tax scale, @CALL folder; may be null
    const Chart* chart = nullptr;       // null: no ledger functions
    MbCalc* mb = nullptr;               // null: the files are read as they are
    JournalEnv journal;                 // folders, working year, language, prompt
    const AnEnv* an = nullptr;          // null: analytic functions give 0
    TANS* ans = nullptr;                // null: no currency rates
    std::string currentFolder;          // where BANKS.DBF and seq#.dbf ... are looked for
};

class RepLedger {
public:
    explicit RepLedger(RepLedgerParts parts);
    ~RepLedger();
    RepLedger(const RepLedger&) = delete;
    RepLedger& operator=(const RepLedger&) = delete;

    // Everything from the settings: the chart of `year`, the ledger
    // calculator, the analytic environment. `ans` is the session's
    // registry (may be null). Fails when the chart cannot be loaded.
    static std::unique_ptr<RepLedger> Open(const MbSetup& setup, int year, int month, StatusSink* status, TANS* ans,
                                           Result& why);

    const Options* Settings() const { return parts_.options; }
    const Chart* ChartOf() const { return parts_.chart; }
    bool HasChart() const { return parts_.chart != nullptr; }
    const JournalEnv& Journal() const { return parts_.journal; }
    TANS* Registry() const { return parts_.ans; }
    const std::string& CurrentFolder() const { return parts_.currentFolder; }
    int Year() const { return parts_.journal.year; }

    // CheckMB(n) once per month and run; true when the ledger is current.
    bool CheckMonth(int month);
    // GetShRests after CheckMonth(month) (month 0: the chart's opening rests).
    ShRests Rests(int month, const AccountCode& account);
    // GetKorOborot after CheckMonth(last).
    double KorOborot(const AccountCode& debit, const AccountCode& credit, int first, int last);

    // What the turnover functions look at in a transaction, decoded once
    // when the journal is read.
    struct Line {
        AccountCode debit, credit;
        double sum = 0, quantity = 0;
        std::uint16_t debitObject = 0, creditObject = 0;
        std::uint8_t day = 0, debitLetter = 0, creditLetter = 0;
    };
    // The live transactions of a month journal of a year, read once, with
    // the positions of each account (three characters) on either side.
    struct Month {
        std::vector<Line> lines;
        std::unordered_map<std::string, std::vector<std::uint32_t>> byDebit, byCredit;
    };
    const Month& MonthTransactions(int month, int year);
    // ReadForSheetKorDayInterval + TotalSum.
    double Turnover(const AccountCode& debit, const AccountCode& credit, int firstDay, int lastDay, int month,
                    int year);
    // ReadForSheetKorDayIntervalAn + TotalSum (or TotalQuantity).
    double TurnoverAn(const AccountCode& debit, const AccountCode& credit, int firstDay, int lastDay, int month,
                      int year, std::uint8_t letter, std::uint16_t object, bool quantity);
    // Days before `day` of the month of the working year: the amounts with
    // the account on the debit minus those with it on the credit.
    double BeforeDay(const AccountCode& account, int day, int month);

    // The analytic figures (null AnEnv: zeros).
    double AnOborot(char kind, const AccountCode& account, int month, std::uint16_t object, std::uint8_t letter);
    AnRest AnRestOf(int month, std::uint8_t letter, const AccountCode& account, std::uint16_t object,
                    const std::string& docUtf8);

    // Journals read so far (for the tests of the cache).
    int JournalReads() const { return journalReads_; }

private:
    // Calls f(line) for every line whose debit (or, with a wildcard debit
    // pattern, credit) account can match.
    template <class F>
    void ForCandidates(const Month& m, const AccountCode& debit, const AccountCode& credit, F&& f) const;
    std::string Key(char kind, std::initializer_list<long> numbers, std::initializer_list<const AccountCode*> codes,
                    const std::string& extra = {}) const;

    RepLedgerParts parts_;
    std::unique_ptr<MbRun> run_;
    std::unique_ptr<AnEnv> ownAn_;
    std::map<int, bool> checked_;
    std::set<std::string> anChecked_;
    std::map<std::string, double> numbers_;
    std::map<std::string, ShRests> rests_;
    std::map<std::string, AnRest> anRests_;
    std::map<std::pair<int, int>, Month> months_;
    int journalReads_ = 0;
};

} // namespace srw
