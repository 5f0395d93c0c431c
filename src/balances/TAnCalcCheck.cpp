// Keeping analytic rests current: the staleness test, CheckAn / CheckAn2,
// the analytic step of the General Ledger recalculation and RecalcAnList.
//
// Staleness is read from the stamps (AnRests.h). The first stale month is
// the EARLIEST month whose journal no longer shows what its computation
// used: recomputing a month drops every later one, so starting at a later
// changed month would write over the evidence that an earlier one changed.

#include <sys/stat.h>

#include "balances/TAnCalc.h"
#include "ledger/Chart.h"
#include "ledger/TTran.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/Dates.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

bool SameJournal(const JournalStamp& a, const JournalStamp& b) {
    return a.exists == b.exists && a.size == b.size && a.mtimeNs == b.mtimeNs && a.ctimeNs == b.ctimeNs &&
           a.inode == b.inode;
}

std::uint8_t LetterOf(const AnEnv& env, const AccountCode& account, int level) {
    const ChartRecord* row = env.chart ? env.chart->FindAccount(account) : nullptr;
    if (!row) return ' ';
    return static_cast<std::uint8_t>(level == 1 ? row->Directory() : row->Directory2());
}

bool Aborted(const AnEnv& env) { return env.journal.status && env.journal.status->AbortRequested(); }

bool CheckLevel(const AnEnv& env, int n, const AccountCode& account, int level) {
    if (n < 1 || n > 12) return true;
    const int b = FirstStaleAnMonth(env, n, account, level);
    if (b == 0 || n < b) return true;
    if (env.askRecalc) {
        const std::string code = FormatCode(account, env.journal.separator);
        const std::string month = MonthName(b, env.journal.lang, false);
        const std::string text(Pick(env.journal.lang,
                                    "Аналітичні залишки по рахунку " + code + " необхідно перерахувати за " + month,
                                    "Аналитические остатки по счету " + code + " необходимо пересчитать за " + month));
        if (!env.journal.prompt || !env.journal.prompt->YesNo(text)) return false;
    }
    NullStatusSink silent;
    StatusSink& sink = env.journal.status ? *env.journal.status : silent;
    ProgressScope progress(sink,
                           Pick(env.journal.lang, "перерахунок аналітичних залишків", "пересчет аналитических остатков"),
                           n - b + 1);
    // One month after another of one file: each starts from what the month
    // before left in memory; the stamps are written when calc goes.
    TAnCalc calc(env);
    calc.KeepRunState(true);
    for (int k = b; k <= n; ++k) {
        if (Aborted(env)) return false;
        progress.Step(k - b);
        if (level == 1) calc.SetAccount(account);
        else calc.SetAccount2(account);
        // A month that cannot be computed ends the chain: the months after it
        // would be built on rests that are not there.
        if (!calc.ReadRests(k - 1)) return false;
        const JournalStamp used = TakeJournalStamp(env.journal, k);
        TTran tr(env.journal);
        tr.SetYear(env.journal.year);
        tr.SetMonth(k);
        if (!tr.ReadForSheet(account)) return false;
        calc.AddTrans(tr);
        if (!calc.WriteRests(k, &used)) return false;
        calc.Clear();
    }
    return true;
}

} // namespace

int FirstStaleAnMonth(const AnEnv& env, int n, const AccountCode& account, int level) {
    const std::uint8_t letter = LetterOf(env, account, level);
    if (letter <= ' ') return 0;
    n = std::clamp(n, 1, 12);
    const std::string path = AnRestsPath(env, letter, account);
    if (path.empty()) return 1;
    Tdbf t(env.io ? *env.io : FileIo::Default());
    t.SetFileName(path);
    if (!t.OpenRead()) return 1;
    const auto reserved = t.ReadReserved();
    const std::string resolved = t.Path();
    t.Close();
    if (!reserved) return 1;
    const int c = std::min(static_cast<int>((*reserved)[0]) + 1, n + 1);
    if (c <= 1) return 1;

    const auto stamps = ReadStamps(resolved);
    struct stat st {};
    if (!stamps || ::stat(resolved.c_str(), &st) != 0) return 1;
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    // The rests file is not the one the stamps describe: someone else wrote it.
    if (stamps->restsSize != st.st_size || stamps->restsMtimeNs != mtime) return 1;
    for (int k = 1; k < c; ++k) {
        const auto& s = stamps->months[static_cast<std::size_t>(k)];
        if (!s || !s->settled || !SameJournal(*s, TakeJournalStamp(env.journal, k))) return k;
    }
    return c;
}

bool CheckAn(const AnEnv& env, int n, const AccountCode& account) { return CheckLevel(env, n, account, 1); }
bool CheckAn2(const AnEnv& env, int n, const AccountCode& account) { return CheckLevel(env, n, account, 2); }

bool GetAnSplit(const AnEnv& env, int month, const AccountCode& account, double& debit, double& credit) {
    debit = credit = 0;
    if (LetterOf(env, account, 1) <= ' ') return true;
    if (month >= 1) CheckAn(env, month, account);
    TAnCalc calc(env);
    calc.SetAccount(account);
    if (!calc.ReadRests(month)) return false;
    calc.Split(debit, credit);
    return true;
}

bool CalcAnStep(const AccountCode& account, char type, std::uint8_t flags, int month, const TTran& trans,
                const JournalStamp& used, TAnCalc& calc, double& closeDebit, double& closeCredit,
                const std::vector<std::uint32_t>* entries) {
    const auto add = [&] {
        if (entries) calc.AddTrans(trans, *entries);
        else calc.AddTrans(trans);
    };
    if ((flags & ChartRecord::kRecalcWithLedger) == 0) return true;
    const AnEnv& env = calc.Env();
    if (env.journal.status) env.journal.status->ShowStatus(FormatCode(account, env.journal.separator) + "    ");

    calc.SetAccount(account);
    if (calc.Letter() > ' ') {
        if (!calc.ReadRests(month - 1)) return false;
        add();
        // A month whose rests were not written stays stale, and so must the
        // ledger's figures built on it: the caller stops here.
        if (!calc.WriteRests(month, &used)) {
            calc.Clear();
            return false;
        }
        double d = 0, c = 0;
        calc.Split(d, c);
        calc.Clear();
        if (type != 'R') {
            const double x = d - c;
            d = x > 0 ? x : 0;
            c = x > 0 ? 0 : -x;
        }
        closeDebit = d;
        closeCredit = c;
    }

    calc.SetAccount2(account);
    if (calc.Letter() > ' ' && calc.ReadRests(month - 1)) {
        add();
        calc.WriteRests(month, &used);
    }
    calc.Clear();
    return true;
}

bool RecalcAnList(const AnEnv& env, std::string_view text) {
    bool ok = true;
    const int month = env.journal.month;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        const std::string part = TrimBoth(text.substr(start, end - start));
        start = end + 1;
        AccountCode code;
        if (part.empty() || !TryParseCode(part, env.journal.separator, code)) continue;
        const ChartRecord* row = env.chart ? env.chart->FindAccount(code) : nullptr;
        if (!row || row->Code() != code) continue;
        if (Aborted(env)) return false;
        if (static_cast<unsigned char>(row->Directory2()) > ' ') {
            ok = (env.goodsRecalc && env.goodsRecalc(code, month)) && ok;
        } else if (row->HasAnalytics()) {
            ok = CheckAn(env, month, code) && ok;
        }
    }
    return ok;
}

} // namespace srw
