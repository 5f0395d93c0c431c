#pragma once
// TAnCalc: the analytic rests of one account and level, in memory, and the
// operations that keep the rests files (AnRests.h) up to date.
//
// A TAnCalc lives for one task: created per operation, or owned by the
// General Ledger's TOborot for one recalculation. Set the account, read the
// rests of the month before, add the month's transactions, write the month,
// clear.
//
// Items are kept in insertion order (the order the file is written in) and
// found through a hash of (object, document), so a month with many objects
// costs no more per transaction than one with few. There is no item limit:
// every (object, document) pair keeps an item of its own.
//
// Staleness is judged from stamps (AnRests.h), never from file times alone.
// A month whose rests could not be written is left stale, and the chain of
// months stops there.
//
// Run state. A run that computes month after month of the same accounts
// (the General Ledger's analytic step, CheckAn's chain) switches on
// KeepRunState: after each write the table remembers, per rests file, the
// month's records and the file's identity (RestsCarry.h). Reading that
// month back then takes the records from memory when a stat() of the file
// still shows the identity, and the next write finds where its month
// starts without reading the earlier months, when the file, under the
// writer lock, shows the identity and the record count it was left with.
// Anything else (a write by another workstation, a file replaced, a failed
// write) falls back to reading the file.
//
// In the same run the stamp file is not rewritten after every month. The
// first write of a file in the run drops its stamps of that month and
// later from the stamp file before the rests file is touched, as a single
// write does; later months keep their stamps in memory, written by
// FlushStamps when the run ends (and by the destructor, so a failure or an
// abort still writes them). Until then the stamp file vouches for nothing
// the run has written: its rests size and time are those of the file
// before the run. Flushed stamps name the rests file as this table last
// left it; if another workstation wrote it since, or a later write of ours
// failed half way, the file no longer matches and its months read as stale
// and are recomputed. A crash before the flush leaves the same: stale
// months, never months taken as current that were not.
//
// Messages and questions go through env.journal.prompt in
// env.journal.lang; the status line and the abort flag through
// env.journal.status. Either may be null.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <tuple>
#include <vector>

#include "balances/AnRests.h"
#include "balances/FlatCodeMap.h"
#include "balances/RestsCarry.h"
#include "ledger/AccountCode.h"
#include "ledger/JournalFiles.h"

namespace srw {

class Chart;
class FileIo;
class Options;
class TTran;
struct tranz;

// Everything the analytic rests need from the session, taken once.
struct AnEnv {
    JournalEnv journal;                   // folders, year, working month, readBlock, lang, status, prompt
    const Chart* chart = nullptr;         // required by every operation
    RestKeyRule keyRule = RestKeyRule::TwoTwo;
    bool secondAmount = false;            // cfgVersion on "2 аналит.": SUM2 in new files
    bool askRecalc = false;               // AskRecalcAn
    std::string localFolder;              // cfgLocalPath resolved; empty: the transactions folder
    // The goods recalculation of an account with a level-2 directory for a
    // month (RecalcAnList). Unset: such accounts are reported as not done.
    std::function<bool(const AccountCode&, int month)> goodsRecalc;
    FileIo* io = nullptr;                 // file access of the rests and year files; null: the default
    int lockWaitMs = 30000;               // how long a batch run waits for a rests file's writer lock

    static AnEnv FromOptions(const Options& options, const Chart& chart, const std::string& currentFolder,
                             int year, int month);
};

// The rests file of an account for a directory letter (name as the program
// spells it, in the transactions folder); empty when the letter is none or
// cannot be part of a file name.
std::string AnRestsPath(const AnEnv& env, std::uint8_t letter, const AccountCode& account);

// One rest: (object, document) and its amount, quantity and second amount.
struct anitem {
    std::uint16_t object = 0;
    std::array<char, 6> doc{' ', ' ', ' ', ' ', ' ', ' '};   // DOS page, blank-padded
    double sum = 0;
    double nn = 0;
    double sum2 = 0;
};

struct AnRest {
    double sum = 0;
    double nn = 0;
    double sum2 = 0;
};

class TAnCalc {
public:
    explicit TAnCalc(const AnEnv& env);   // env must outlive the table
    ~TAnCalc();                           // FlushStamps
    TAnCalc(const TAnCalc&) = delete;
    TAnCalc& operator=(const TAnCalc&) = delete;

    // Switches the run state on (see above) or off; off flushes first.
    void KeepRunState(bool on);
    // Writes the stamps the run has kept in memory and forgets the run's
    // files. False when a stamp file could not be written (its months then
    // read as stale).
    bool FlushStamps();

    // Clear, then take the account with its level-1 (Code) or level-2
    // (Code2) letter and its flag bits 2 and 3 from the chart. False when
    // the account is not in the chart (the table then has no letter).
    bool SetAccount(const AccountCode& account);
    bool SetAccount2(const AccountCode& account);

    // Rests at the end of month m (0: opening rests). True when the file is
    // absent or was read; false (message shown) when it exists but cannot
    // be opened, or when its name is shared with another analytic account.
    bool ReadRests(int month);
    // The transactions of the current account: debit +, credit -.
    void AddTrans(const TTran& trans);
    // Only the listed entries (indices into trans.Entries(), ascending); the
    // rest are known not to name the account.
    void AddTrans(const TTran& trans, const std::vector<std::uint32_t>& entries);
    void Add(bool debit, std::string_view docDos, double sum, double nn, double sum2, std::uint8_t letter,
             std::uint16_t object);
    void AddItem(std::uint8_t letter, std::uint16_t object, std::string_view docDos, double sum, double nn,
                 double sum2);
    // Replaces month m and every later month of the file by the table and
    // records `used` as what month m was computed from (null: nothing is
    // recorded and the month stays stale for CheckAn). False, with the file's
    // months from m on not trusted, when anything fails or is cancelled.
    bool WriteRests(int month, const JournalStamp* used);
    void Split(double& debit, double& credit) const;
    void Clear();

    int Count() const { return static_cast<int>(items_.size()); }
    const std::vector<anitem>& Items() const { return items_; }
    const AccountCode& Account() const { return account_; }
    std::uint8_t Letter() const { return letter_; }
    bool PerDocument() const { return perDocument_; }
    bool Quantities() const { return quantities_; }
    int Level() const { return level_; }
    // Platform path of the current rests file; empty without a letter.
    std::string RestsPath() const;
    const AnEnv& Env() const { return env_; }

private:
    bool Take(const AccountCode& account, int level);
    // One record of a rests file into the table, as ReadRests takes it.
    void TakeRecord(const std::uint8_t* data, const RestsFields& f);
    // ReadRests(month) from the run state; false when it has nothing sure.
    bool ReadCarried(int month);
    void AddEntry(const tranz& r);
    anitem& Find(std::uint16_t object, const std::array<char, 6>& doc);
    bool Refused();   // the file name is shared: message, true
    void Say(std::string_view uk, std::string_view ru) const;

    const AnEnv& env_;
    std::vector<anitem> items_;
    FlatCodeMap index_;   // ItemKey -> position in items_
    // RestKeyClashes per (letter, account) asked so far, under clashesFor_.
    std::unordered_map<std::uint64_t, std::vector<AccountCode>> clashes_;
    using ClashScope = std::tuple<const Chart*, RestKeyRule, int>;
    ClashScope clashesFor_{nullptr, RestKeyRule::TwoTwo, -1};
    AccountCode account_;
    std::uint8_t letter_ = ' ';
    bool perDocument_ = false;
    bool quantities_ = false;
    int level_ = 1;
    std::unique_ptr<RestsCarry> carry_;   // null: no run state
};

// Bring the level-1 (CheckAn) / level-2 (CheckAn2) rests of the account up
// to date through month n (1-12). True when current afterwards (or nothing
// to do); false when the user declined, a step failed or was aborted.
bool CheckAn(const AnEnv& env, int n, const AccountCode& account);
bool CheckAn2(const AnEnv& env, int n, const AccountCode& account);
// First month of the account's rests (level 1 or 2) that is not current,
// 1-12, or 13 when all of 1..n are; 0 when the account has no directory of
// that level.
int FirstStaleAnMonth(const AnEnv& env, int n, const AccountCode& account, int level);

// CheckAn, then the level-1 rests at the end of month m split into debit
// (sum of positive rests) and credit (sum of magnitudes of negative ones).
bool GetAnSplit(const AnEnv& env, int month, const AccountCode& account, double& debit, double& credit);

// The analytic step of the General Ledger recalculation of `month` for one
// chart row. `used` is the journal stamp taken before `trans` was read.
// closeDebit/closeCredit are replaced by the analytic figures when level 1
// succeeds. False when level 1 failed (read or write): the caller stops
// the analytic step for the rest of its run.
// `entries`, when given, are the indices of the transactions that name the
// account (MbPosting::AnalyticEntries); the others are not looked at.
bool CalcAnStep(const AccountCode& account, char type, std::uint8_t flags, int month, const TTran& trans,
                const JournalStamp& used, TAnCalc& calc, double& closeDebit, double& closeCredit,
                const std::vector<std::uint32_t>* entries = nullptr);

// Rests of one object at the end of month m; `docUtf8` empty: all documents
// totalled. Reports a file that cannot be opened and returns zeros.
AnRest GetAnRest(const AnEnv& env, int month, std::uint8_t letter, const AccountCode& account,
                 std::uint16_t object, std::string_view docUtf8 = {});
// The documents (UTF-8, trimmed) with a rest for the object at the end of
// month m, each followed by CR LF.
std::string GetAnDocs(const AnEnv& env, int month, std::uint8_t letter, const AccountCode& account,
                      std::uint16_t object);
// Movement of an object in month m: kind 'D' debit amount, 'C' credit
// amount, 'I' debit quantity, 'O' credit quantity of the accounts matching
// `pattern`.
double GetAnOborot(const AnEnv& env, char kind, const AccountCode& pattern, int month, std::uint16_t object,
                   std::uint8_t letter);

// Builds the analytic year file of the account.
bool MakeAnYearFile(const AnEnv& env, const AccountCode& account);

// "361/1;631" ...: brings each listed account up to date for the working
// month. False when any of them failed.
bool RecalcAnList(const AnEnv& env, std::string_view text);

} // namespace srw
