/*
 * Answers, for one template run, the ledger figures that template functions ask for: rests,
 * correspondent and day turnovers, analytic turnovers and rests. Open prepares an MbRun and an
 * AnEnv on the heap. The ledger keeps them, while the raw pointers in parts_ point into them. Each
 * query builds a text key and returns the cached answer when present; otherwise it computes the
 * answer and stores it. Day-level turnovers read a month's journal once into compact lines indexed
 * by debit and credit account.
 */
#include "templates/RepLedger.h"

#include "balances/MbCalc.h"
#include "balances/MbCalcSetup.h"
#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "ledger/TTran.h"

namespace srw {

RepLedger::RepLedger(RepLedgerParts parts) : parts_(std::move(parts)) {}

RepLedger::~RepLedger() = default;

std::unique_ptr<RepLedger> RepLedger::Open(const MbSetup& setup, int year, int month, StatusSink* status, TANS* ans,
                                           Result& why) {
    // Kept on the heap so that the chart and calculator addresses taken below stay valid once the
    // run is moved into the ledger.
    auto run = std::make_unique<MbRun>();
    why = MbRun::Prepare(setup, year, month, status, *run);
    // A failed Prepare leaves its reason in why and returns nullptr.
    if (!why) return nullptr;
    RepLedgerParts parts;
    parts.options = setup.options;
    parts.chart = &run->ChartOf();
    parts.mb = &run->Calc();
    parts.journal = run->Env().journal;
    parts.ans = ans;
    parts.currentFolder = setup.currentFolder;
    // The AnEnv is also on the heap: parts.an points into it and it is owned through ownAn_.
    auto an = std::make_unique<AnEnv>(AnEnv::FromOptions(*setup.options, run->ChartOf(), setup.currentFolder, year, month));
    an->journal.prompt = setup.prompt;
    an->journal.status = status;
    parts.an = an.get();
    auto ledger = std::make_unique<RepLedger>(std::move(parts));
    // Ownership is moved in only after the pointers were taken from these same objects, so the
    // pointers stay valid as long as the ledger.
    ledger->run_ = std::move(run);
    ledger->ownAn_ = std::move(an);
    return ledger;
}

// The key is the kind letter, the codes' bytes, then '|' before each number and '|' before extra.
// Key('R', {3}, {&a}) gives "R" + bytes + "|3|". The kind letter keeps different queries apart in
// the shared numbers_ map.
std::string RepLedger::Key(char kind, std::initializer_list<long> numbers,
                           std::initializer_list<const AccountCode*> codes, const std::string& extra) const {
    std::string key(1, kind);
    for (const AccountCode* c : codes) key.append(c->bytes());
    for (long n : numbers) {
        key.push_back('|');
        key += std::to_string(n);
    }
    key.push_back('|');
    key += extra;
    return key;
}

bool RepLedger::CheckMonth(int month) {
    // Months below 1 pass unchecked and months above 12 are checked as December. Each result is
    // cached, so CheckMB runs once per month. Without a calculator every month passes.
    if (month < 1) return true;
    if (month > 12) month = 12;
    if (!parts_.mb) return true;
    const auto it = checked_.find(month);
    if (it != checked_.end()) return it->second;
    const bool ok = parts_.mb->CheckMB(month);
    checked_[month] = ok;
    return ok;
}

ShRests RepLedger::Rests(int month, const AccountCode& account) {
    // Only months 0 to 12 are served; otherwise, or without a chart, the result is an empty
    // ShRests.
    if (!parts_.chart || month < 0 || month > 12) return {};
    const std::string key = Key('R', {month}, {&account});
    if (const auto it = rests_.find(key); it != rests_.end()) return it->second;
    // The check's result does not stop the read.
    CheckMonth(month);
    const ShRests r = GetShRests(LedgerFile(parts_.journal.tranFolder, parts_.journal.year), *parts_.chart, month, account);
    rests_[key] = r;
    return r;
}

double RepLedger::KorOborot(const AccountCode& debit, const AccountCode& credit, int first, int last) {
    if (!parts_.chart) return 0;
    const std::string key = Key('K', {first, last}, {&debit, &credit});
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    CheckMonth(last);
    const double v =
        GetKorOborot(LedgerFile(parts_.journal.tranFolder, parts_.journal.year), *parts_.chart, debit, credit, first, last);
    numbers_[key] = v;
    return v;
}

const RepLedger::Month& RepLedger::MonthTransactions(int month, int year) {
    const auto k = std::make_pair(year, month);
    if (const auto it = months_.find(k); it != months_.end()) return it->second;
    // The entry is created before the range check and the read, so a bad month or a failed read
    // caches an empty month and is never retried.
    Month& m = months_[k];
    if (month < 1 || month > 12) return m;
    JournalEnv env = parts_.journal;
    env.status = nullptr;   // a template's lookups are no progress to show
    TTran tt(env);
    tt.SetYear(year);
    tt.SetMonth(month);
    ++journalReads_;
    if (!tt.Read()) return m;
    m.lines.reserve(static_cast<std::size_t>(tt.Count()));
    for (const TranEntry& e : tt.Entries()) {
        const tranz& t = e.rec;
        // Lines are indexed by position, and the per-account lists hold these positions.
        const auto at = static_cast<std::uint32_t>(m.lines.size());
        m.lines.push_back(Line{t.Debit(), t.Credit(), t.Sum(), t.Quantity(), t.DebitObject(), t.CreditObject(),
                               static_cast<std::uint8_t>(t.Day()), t.DebitLetter(), t.CreditLetter()});
        m.byDebit[std::string(m.lines.back().debit.account())].push_back(at);
        m.byCredit[std::string(m.lines.back().credit.account())].push_back(at);
    }
    return m;
}

// A fixed debit is preferred as the index, then a fixed credit, else every line is visited. The
// callback must still test CodeMatches on both sides.
template <class F>
void RepLedger::ForCandidates(const Month& m, const AccountCode& debit, const AccountCode& credit, F&& f) const {
    // CodeMatches needs equal account characters unless the pattern is the
    // wildcard, so a fixed account on either side narrows the lines.
    const std::unordered_map<std::string, std::vector<std::uint32_t>>* index = nullptr;
    const AccountCode* pattern = nullptr;
    if (!debit.IsWildcard()) {
        index = &m.byDebit;
        pattern = &debit;
    } else if (!credit.IsWildcard()) {
        index = &m.byCredit;
        pattern = &credit;
    }
    if (!index) {
        for (const Line& line : m.lines) f(line);
        return;
    }
    const auto it = index->find(std::string(pattern->account()));
    // No line has that account, so the callback is never called and the sum stays 0.
    if (it == index->end()) return;
    for (std::uint32_t i : it->second) f(m.lines[i]);
}

double RepLedger::Turnover(const AccountCode& debit, const AccountCode& credit, int firstDay, int lastDay, int month,
                           int year) {
    const std::string key = Key('T', {firstDay, lastDay, month, year}, {&debit, &credit});
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    double sum = 0;
    ForCandidates(MonthTransactions(month, year), debit, credit, [&](const Line& t) {
        // Both day bounds are inclusive.
        if (t.day >= firstDay && t.day <= lastDay && CodeMatches(t.debit, debit) && CodeMatches(t.credit, credit))
            sum += t.sum;
    });
    numbers_[key] = sum;
    return sum;
}

double RepLedger::TurnoverAn(const AccountCode& debit, const AccountCode& credit, int firstDay, int lastDay,
                             int month, int year, std::uint8_t letter, std::uint16_t object, bool quantity) {
    const std::string key =
        Key('N', {firstDay, lastDay, month, year, letter, object, quantity ? 1 : 0}, {&debit, &credit});
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    double sum = 0;
    ForCandidates(MonthTransactions(month, year), debit, credit, [&](const Line& t) {
        if (t.day < firstDay || t.day > lastDay) return;
        // A line counts on its debit side only when the credit pattern is the wildcard, and on its
        // credit side only when it did not count on the debit side. With both sides fixed the sum
        // is 0.
        const bool onDebit = credit.IsWildcard() && CodeMatches(t.debit, debit) && t.debitLetter == letter &&
                             t.debitObject == object;
        const bool onCredit = !onDebit && debit.IsWildcard() && CodeMatches(t.credit, credit) &&
                              t.creditLetter == letter && t.creditObject == object;
        if (onDebit || onCredit) sum += quantity ? t.quantity : t.sum;
    });
    numbers_[key] = sum;
    return sum;
}

double RepLedger::BeforeDay(const AccountCode& account, int day, int month) {
    const std::string key = Key('B', {day, month}, {&account});
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    const Month& m = MonthTransactions(month, parts_.journal.year);
    // The wildcard is the other side, so ForCandidates indexes by the account. With a debit of 100
    // on day 2 and a credit of 30 on day 4, day 5 gives 70. The journal year is always used.
    const AccountCode any = ParseCode("*");
    double sum = 0;
    ForCandidates(m, account, any, [&](const Line& t) {
        if (t.day < day && CodeMatches(t.debit, account)) sum += t.sum;
    });
    ForCandidates(m, any, account, [&](const Line& t) {
        if (t.day < day && CodeMatches(t.credit, account)) sum -= t.sum;
    });
    numbers_[key] = sum;
    return sum;
}

double RepLedger::AnOborot(char kind, const AccountCode& account, int month, std::uint16_t object,
                           std::uint8_t letter) {
    if (!parts_.an) return 0;
    // The kind character is widened to a number of the key.
    const std::string key = Key('O', {kind, month, object, letter}, {&account});
    if (const auto it = numbers_.find(key); it != numbers_.end()) return it->second;
    const double v = GetAnOborot(*parts_.an, kind, account, month, object, letter);
    numbers_[key] = v;
    return v;
}

AnRest RepLedger::AnRestOf(int month, std::uint8_t letter, const AccountCode& account, std::uint16_t object,
                           const std::string& docUtf8) {
    if (!parts_.an) return {};
    const std::string checkKey = Key('C', {month}, {&account});
    // CheckAn runs once per month and account, before the cache lookup. Months below 1 are never
    // checked.
    if (month >= 1 && !anChecked_.count(checkKey)) {
        CheckAn(*parts_.an, month, account);
        anChecked_.insert(checkKey);
    }
    const std::string key = Key('A', {month, letter, object}, {&account}, docUtf8);
    if (const auto it = anRests_.find(key); it != anRests_.end()) return it->second;
    const AnRest r = GetAnRest(*parts_.an, month, letter, account, object, docUtf8);
    anRests_[key] = r;
    return r;
}

} // namespace srw
