// Queries on the analytic rests (GetAnRest, GetAnDocs, GetAnOborot) and the
// analytic year file (MakeAnYearFile). Readers take no lock (AnRests.h).

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "balances/TAnCalc.h"
#include "ledger/Chart.h"
#include "ledger/TTran.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// Reports an error in the journal's language only when a prompt is attached. With no prompt the
// failure is silent and only the caller's return value carries it.
void Tell(const AnEnv& env, const std::string& uk, const std::string& ru) {
    if (env.journal.prompt) env.journal.prompt->Message(MessageKind::Error, Pick(env.journal.lang, uk, ru));
}

// Calls `take` for every live record of month m with the object, in file
// order. False (reported) when the file exists but cannot be read or its
// name is shared with another account; an absent file has no records.
template <class Take>
bool ScanObject(const AnEnv& env, int month, std::uint8_t letter, const AccountCode& account, std::uint16_t object,
                Take take) {
    const std::string path = AnRestsPath(env, letter, account);
    // No path for this letter and account counts as a file with no records, not as an error.
    if (path.empty()) return true;
    // Reading stops when another account maps to the same rests file under the current key rule,
    // because its records would be mixed in with this account's.
    if (env.chart && !RestKeyClashes(*env.chart, env.keyRule, env.journal.year, letter, account).empty()) {
        Tell(env, "файл " + path + " спільний для кількох рахунків: змініть установку імен файлів залишків",
             "файл " + path + " общий для нескольких счетов: измените установку имен файлов остатков");
        return false;
    }
    Tdbf t(env.io ? *env.io : FileIo::Default());
    t.SetFileName(path);
    if (!t.OpenRead()) {
        // A missing file just means no rests yet. Any other open problem is reported.
        if (t.Problem() == DbfProblem::NotFound) return true;
        Tell(env, "помилка відкриття " + path, "ошибка открытия " + path);
        return false;
    }
    const RestsFields f = RestsFields::Of(t);
    if (!f.Usable()) {
        Tell(env, "помилка відкриття " + path, "ошибка открытия " + path);
        return false;
    }
    // With readBlock set, the whole file is loaded before the scan instead of being read record by
    // record.
    if (env.journal.readBlock) t.LoadAll();
    while (t.ReadNext()) {
        const std::uint8_t* d = t.DataPointer();
        // The scan ends at the first record past the requested month, so it relies on the file
        // being ordered by month. Records of earlier months are skipped without being read
        // further.
        if (d[f.month] > month) break;
        if (t.IsDeleted() || d[f.month] != month || RecU16(d, f.aobj) != object) continue;
        // A false return from take ends the scan early, and the result is still a success.
        if (!take(d, f)) break;
    }
    return true;
}

// The chart rows after a summary account that belong to it, in chart order.
std::vector<AccountCode> SubAccounts(const AnEnv& env, const AccountCode& account) {
    std::vector<AccountCode> out;
    if (!env.chart) return out;
    // Sub-accounts are taken from the rows right after the summary. The first row whose code does
    // not match ends the list, so sub-accounts must follow their summary without a gap.
    const int at = env.chart->IndexOf(account);
    for (int i = at + 1; i < env.chart->AccountCount(); ++i) {
        const AccountCode code = env.chart->GetAccount(i).Code();
        if (!CodeMatches(code, account)) break;
        out.push_back(code);
    }
    return out;
}

bool IsSummary(const AnEnv& env, const AccountCode& account) {
    const ChartRecord* row = env.chart ? env.chart->FindAccount(account) : nullptr;
    return row && row->IsSummary();
}

} // namespace

AnRest GetAnRest(const AnEnv& env, int month, std::uint8_t letter, const AccountCode& account, std::uint16_t object,
                 std::string_view docUtf8) {
    AnRest r;
    // Month 0 of a summary account is the sum of its sub-accounts' month-0 rests, by recursion.
    // Other months read the summary's own file.
    if (month == 0 && IsSummary(env, account)) {
        for (const AccountCode& sub : SubAccounts(env, account)) {
            const AnRest s = GetAnRest(env, 0, letter, sub, object, docUtf8);
            r.sum += s.sum;
            r.nn += s.nn;
            r.sum2 += s.sum2;
        }
        return r;
    }
    // The document number is converted to the DOS code page and fitted to the six bytes of NDOK by
    // PutFixed, then compared byte for byte. An empty docUtf8 sums every record of the object for
    // the month.
    const std::string doc = docUtf8.empty() ? std::string() : PutFixed(Utf8ToDos(docUtf8), 6);
    bool found = false;
    const bool ok = ScanObject(env, month, letter, account, object, [&](const std::uint8_t* d, const RestsFields& f) {
        if (!doc.empty()) {
            // A rests file without an NDOK field never matches a requested document.
            if (f.ndok < 0 || std::memcmp(d + f.ndok, doc.data(), 6) != 0) return true;
            found = true;
        }
        r.sum += RecF64(d, f.sum);
        r.nn += RecF64(d, f.nn);
        r.sum2 += RecF64(d, f.sum2);
        return !found;   // with a document the first match is the answer
    });
    // A failed scan yields a zero rest, which callers cannot tell apart from an object with no
    // records.
    return ok ? r : AnRest{};
}

std::string GetAnDocs(const AnEnv& env, int month, std::uint8_t letter, const AccountCode& account,
                      std::uint16_t object) {
    std::string out;
    if (month == 0 && IsSummary(env, account)) {
        // Each sub-account's lines are followed by one extra CRLF, which marks where one
        // sub-account's block ends.
        for (const AccountCode& sub : SubAccounts(env, account)) out += GetAnDocs(env, 0, letter, sub, object) + "\r\n";
        return out;
    }
    ScanObject(env, month, letter, account, object, [&](const std::uint8_t* d, const RestsFields& f) {
        // Every matching record adds exactly one line, an empty one when there is no NDOK field.
        // This keeps the line count equal to the record count.
        if (f.ndok >= 0) out += DosToUtf8(TrimBoth({reinterpret_cast<const char*>(d + f.ndok), 6}));
        out += "\r\n";
        return true;
    });
    return out;
}

double GetAnOborot(const AnEnv& env, char kind, const AccountCode& pattern, int month, std::uint16_t object,
                   std::uint8_t letter) {
    if (month < 1 || month > 12) return 0;
    TTran tr(env.journal);
    tr.SetYear(env.journal.year);
    tr.SetMonth(month);
    // Only the entries posted to this letter and object pair are read. The pattern then picks the
    // accounts on the chosen side.
    if (!tr.ReadForAnCode(letter, object)) return 0;
    double total = 0;
    for (const TranEntry& e : tr.Entries()) {
        const tranz& r = e.rec;
        switch (kind) {
        case 'D': if (CodeMatches(r.Debit(), pattern)) total += r.Sum(); break;
        case 'C': if (CodeMatches(r.Credit(), pattern)) total += r.Sum(); break;
        case 'I': if (CodeMatches(r.Debit(), pattern)) total += r.Quantity(); break;
        case 'O': if (CodeMatches(r.Credit(), pattern)) total += r.Quantity(); break;
        default: break;
        }
    }
    return total;
}

namespace {

// One analytic line of the year file. deb/cred and pr/rs are the current month's amount and
// quantity turnovers; sum and kol are the running balances of amount and quantity.
struct YearItem {
    std::uint16_t object = 0;
    std::array<char, 6> doc{};
    double deb = 0, cred = 0, sum = 0, pr = 0, rs = 0, kol = 0;
};

class YearTable {
public:
    // The key packs the object into bits 0..15 and the six document bytes into bits 16..63. A
    // short document is padded with spaces first, so "12" and "12    " are the same item. For
    // object 5 and doc "12" the key is 0x2020202032310005.
    YearItem& Find(std::uint16_t object, std::string_view doc) {
        YearItem key;
        key.object = object;
        for (std::size_t i = 0; i < 6; ++i) key.doc[i] = i < doc.size() ? doc[i] : ' ';
        std::uint64_t k = object;
        for (std::size_t i = 0; i < 6; ++i) k |= static_cast<std::uint64_t>(static_cast<unsigned char>(key.doc[i])) << (16 + 8 * i);
        // Returns a reference into items, and a later Find that adds an item can reallocate the
        // vector. So each reference is used before the next call.
        const auto [it, added] = index_.try_emplace(k, items.size());
        if (added) items.push_back(key);
        return items[it->second];
    }
    // Carries into the next month only items whose amount balance, or quantity balance when
    // quantities are kept, is non-zero. Their monthly turnovers are zeroed, and the index is
    // rebuilt because positions shift.
    void Keep(bool quantities) {
        std::vector<YearItem> kept;
        for (YearItem& it : items) {
            // The 1e-7 threshold treats floating residue such as 1e-12 as zero, so settled lines
            // are dropped.
            if (!(std::fabs(it.sum) > 1e-7 || (quantities && std::fabs(it.kol) > 1e-7))) continue;
            it.deb = it.cred = it.pr = it.rs = 0;
            kept.push_back(it);
        }
        items.swap(kept);
        index_.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            std::uint64_t k = items[i].object;
            for (std::size_t j = 0; j < 6; ++j)
                k |= static_cast<std::uint64_t>(static_cast<unsigned char>(items[i].doc[j])) << (16 + 8 * j);
            index_[k] = i;
        }
    }
    std::vector<YearItem> items;

private:
    std::unordered_map<std::uint64_t, std::size_t> index_;
};

// Writes one row per item, stamped with the month byte. Writing stops at the first failed append.
bool WriteYearRows(Tdbf& t, const YearTable& table, int month) {
    static const char* kNames[] = {"DEB", "CRED", "SUM", "PR", "RS", "KOL"};
    for (const YearItem& it : table.items) {
        t.ClearBuffer();
        t.SetUInt16("AOBJ", it.object);
        t.SetRaw("NDOK", std::string_view(it.doc.data(), 6));
        t.SetRaw("MONTH", std::string(1, static_cast<char>(month)));
        const double v[] = {it.deb, it.cred, it.sum, it.pr, it.rs, it.kol};
        for (int i = 0; i < 6; ++i) t.SetDouble(kNames[i], v[i]);
        if (!t.Append()) return false;
    }
    return true;
}

} // namespace

bool MakeAnYearFile(const AnEnv& env, const AccountCode& account) {
    const ChartRecord* row = env.chart ? env.chart->FindAccount(account) : nullptr;
    const std::string code = FormatCode(account, env.journal.separator);
    if (!row || !row->HasAnalytics()) {
        Tell(env, "рахунок " + code + " не аналітичний", "счет " + code + " не аналитический");
        return false;
    }
    const auto letter = static_cast<std::uint8_t>(row->Directory());
    // Lines are split by document only when the chart row has kPerDocument. Quantity balances keep
    // a line alive only with kQuantities.
    const bool perDoc = row->Has(ChartRecord::kPerDocument), quantities = row->Has(ChartRecord::kQuantities);
    const std::string base = YearFileBaseName(letter, account, env.journal.year);
    // The file goes to localFolder when it is set, otherwise to the journal's transaction folder.
    const std::string path = (env.localFolder.empty() ? env.journal.tranFolder : env.localFolder) + base;

    Tdbf t(env.io ? *env.io : FileIo::Default());
    t.SetFileName(path);
    t.SetLockWaitMs(env.lockWaitMs);
    // Only a plain base name is opened or created. When the file cannot be opened, it is created
    // with nine character fields: AOBJ 2 bytes, NDOK 6, MONTH 1 and the six amounts 8 bytes each.
    bool open = PathResolver::IsPlainName(base) && t.OpenWrite();
    if (!open && PathResolver::IsPlainName(base)) {
        for (const char* name : {"AOBJ", "NDOK", "MONTH", "DEB", "CRED", "SUM", "PR", "RS", "KOL"}) {
            const int width = std::string_view(name) == "AOBJ" ? 2 : std::string_view(name) == "NDOK" ? 6
                            : std::string_view(name) == "MONTH" ? 1 : 8;
            t.AddField(name, 'C', 0, width);
        }
        open = t.CreateFile();
    }
    // An opened file that lacks KOL has the wrong layout and is rejected like an open failure.
    if (!open || !t.FieldExists("KOL")) {
        Tell(env, "помилка відкриття рахунку залишків: " + path, "ошибка открытия счета остатков: " + path);
        return false;
    }
    ScriptedPrompt batch;
    // When the journal has no prompt, a ScriptedPrompt answers the lock question. A refused lock
    // returns false without a message.
    if (!t.LockHeaderAsking(path, env.journal.prompt ? *env.journal.prompt : batch)) return false;
    // The record count is reset, so every call rebuilds the whole file.
    t.SetRecordCount(0);

    YearTable table;
    // Opening rows: the month-0 records at the head of the rests file.
    const std::string restsPath = AnRestsPath(env, letter, account);
    if (!restsPath.empty()) {
        Tdbf r(env.io ? *env.io : FileIo::Default());
        r.SetFileName(restsPath);
        if (r.OpenRead()) {
            const RestsFields f = RestsFields::Of(r);
            while (f.Usable() && r.ReadNext()) {
                const std::uint8_t* d = r.DataPointer();
                // Opening rows must come first in the rests file. The first record with a non-zero
                // month ends them.
                if (d[f.month] != 0) break;
                if (r.IsDeleted()) continue;
                const std::string_view doc =
                    perDoc && f.ndok >= 0 ? std::string_view(reinterpret_cast<const char*>(d + f.ndok), 6) : "";
                YearItem& it = table.Find(RecU16(d, f.aobj), doc);
                it.sum += RecF64(d, f.sum);
                it.kol += RecF64(d, f.nn);
            }
        }
    }
    // Month-0 rows are written before any month, so the file starts with the opening balances.
    bool ok = WriteYearRows(t, table, 0);

    NullStatusSink silent;
    StatusSink& sink = env.journal.status ? *env.journal.status : silent;
    ProgressScope progress(sink, Pick(env.journal.lang, "розрахунок аналітичних підсумків", "расчет аналитических итогов"), 12);
    for (int month = 1; ok && month <= 12; ++month) {
        if (sink.AbortRequested()) {
            ok = false;
            break;
        }
        progress.Step(month);
        TTran tr(env.journal);
        tr.SetYear(env.journal.year);
        tr.SetMonth(month);
        if (!tr.ReadForSheet(account)) {
            ok = false;
            break;
        }
        for (const TranEntry& e : tr.Entries()) {
            const tranz& r = e.rec;
            // Entries with neither an amount nor a quantity are skipped, so they create no empty
            // lines.
            if (r.Sum() == 0 && r.Quantity() == 0) continue;
            const std::string_view doc = perDoc ? r.Doc() : "";
            if (CodeMatches(account, r.Debit())) {
                YearItem& it = table.Find(r.DebitLetter() == letter ? r.DebitObject() : 0, doc);
                it.deb += r.Sum();
                it.pr += r.Quantity();
            }
            if (CodeMatches(account, r.Credit())) {
                YearItem& it = table.Find(r.CreditLetter() == letter ? r.CreditObject() : 0, doc);
                it.cred += r.Sum();
                it.rs += r.Quantity();
            }
        }
        for (YearItem& it : table.items) {
            // For example, an opening sum of 100 with deb 30 and cred 50 gives a balance of 80
            // after the month.
            it.sum += it.deb - it.cred;
            it.kol += it.pr - it.rs;
        }
        ok = WriteYearRows(t, table, month);
        // Pruning after writing means the next month lists only lines with a carried balance, plus
        // those its own entries add.
        table.Keep(quantities);
    }
    // The header is unlocked even after a failure, and a failed unlock also makes the result
    // false.
    ok = t.UnlockHeader() && ok;
    t.Close();
    // An abort requested by the user is not reported as a write error.
    if (!ok && !sink.AbortRequested())
        Tell(env, "помилка запису " + path, "ошибка записи " + path);
    return ok;
}

} // namespace srw
