// TAnCalc: the in-memory table and the read and write of one rests file.
// Layout, locks and stamps: AnRests.h; the run state: TAnCalc.h and
// RestsCarry.h.

#include "balances/TAnCalc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "balances/FlatCodeMap.h"
#include "ledger/Chart.h"
#include "ledger/Options.h"
#include "ledger/TTran.h"
#include "storage/FileIo.h"
#include "storage/PathResolver.h"
#include "storage/Tdbf.h"

namespace srw {

namespace {

std::uint64_t ItemKey(std::uint16_t object, const std::array<char, 6>& doc) {
    std::uint64_t key = object;
    for (std::size_t i = 0; i < doc.size(); ++i)
        key |= static_cast<std::uint64_t>(static_cast<unsigned char>(doc[i])) << (16 + 8 * i);
    return key;
}

std::array<char, 6> DocBytes(std::string_view dos) {
    std::array<char, 6> d{' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < d.size() && i < dos.size(); ++i) d[i] = dos[i];
    return d;
}

constexpr std::array<char, 6> kBlankDoc{' ', ' ', ' ', ' ', ' ', ' '};

// Months from `month` on stop being trusted before the rests file is
// touched: whatever happens next, they are recomputed unless the write
// finishes. `stamps` gets what is left. A recalculation of the year finds
// nothing to drop from the second month on (the month before dropped them):
// the stamp file is then left as it is. Inside a run (`whole`) the stamp
// file goes altogether and the months kept wait in memory for the run's
// end: a file removed now and created then costs the file system much less
// than one replaced twice, and a run cut short only leaves a few more
// months to recompute. False when the stamps could be neither rewritten
// nor removed.
bool DropStampsFrom(const std::string& resolved, int month, RestsStamps& stamps, bool whole) {
    stamps = ReadStamps(resolved).value_or(RestsStamps{});
    bool vouches = false;
    for (int k = std::max(month, 1); k <= 12; ++k) {
        vouches = vouches || stamps.months[static_cast<std::size_t>(k)].has_value();
        stamps.months[static_cast<std::size_t>(k)].reset();
    }
    if (vouches && (whole || !WriteStamps(resolved, stamps)) && std::remove(StampFilePath(resolved).c_str()) != 0) {
        struct stat st {};
        if (::stat(StampFilePath(resolved).c_str(), &st) == 0) return false;
    }
    return true;
}

void DropStampsInMemory(RestsStamps& stamps, int month) {
    for (int k = std::max(month, 1); k <= 12; ++k) stamps.months[static_cast<std::size_t>(k)].reset();
}

} // namespace

AnEnv AnEnv::FromOptions(const Options& options, const Chart& chart, const std::string& currentFolder, int year,
                         int month) {
    AnEnv env;
    env.journal = JournalEnv::FromOptions(options, currentFolder, year, month);
    env.chart = &chart;
    env.keyRule = RestKeyRuleFromOptions(options);
    env.secondAmount = options.Version() == 2;
    env.askRecalc = options.GetBool("AskRecalcAn");
    const std::string local = options.LocalTotalsFolder();
    if (!local.empty()) {
        env.localFolder = Options::ResolveFolder(local, currentFolder);
        if (!env.localFolder.empty() && env.localFolder.back() != '/') env.localFolder += '/';
    }
    return env;
}

std::string AnRestsPath(const AnEnv& env, std::uint8_t letter, const AccountCode& account) {
    if (letter <= ' ') return {};
    const std::string base = RestsFileBaseName(letter, account, env.keyRule, env.journal.year);
    if (!PathResolver::IsPlainName(base)) return {};
    return env.journal.tranFolder + base;
}

TAnCalc::TAnCalc(const AnEnv& env) : env_(env) {}

TAnCalc::~TAnCalc() { FlushStamps(); }

void TAnCalc::KeepRunState(bool on) {
    if (on && !carry_) carry_ = std::make_unique<RestsCarry>();
    if (!on && carry_) {
        FlushStamps();
        carry_.reset();
    }
}

bool TAnCalc::FlushStamps() { return carry_ ? carry_->Flush() : true; }

bool TAnCalc::SetAccount(const AccountCode& account) { return Take(account, 1); }
bool TAnCalc::SetAccount2(const AccountCode& account) { return Take(account, 2); }

bool TAnCalc::Take(const AccountCode& account, int level) {
    Clear();
    account_ = account;
    level_ = level;
    letter_ = ' ';
    perDocument_ = quantities_ = false;
    const ChartRecord* row = env_.chart ? env_.chart->FindAccount(account) : nullptr;
    if (!row) return false;
    letter_ = static_cast<std::uint8_t>(level == 1 ? row->Directory() : row->Directory2());
    perDocument_ = row->Has(ChartRecord::kPerDocument);
    quantities_ = row->Has(ChartRecord::kQuantities);
    return true;
}

std::string TAnCalc::RestsPath() const { return AnRestsPath(env_, letter_, account_); }

void TAnCalc::Say(std::string_view uk, std::string_view ru) const {
    if (env_.journal.prompt) env_.journal.prompt->Message(MessageKind::Error, Pick(env_.journal.lang, uk, ru));
}

bool TAnCalc::Refused() {
    if (!env_.chart) return false;
    // Asked before every read and write of a file, a few times per account
    // and month of a recalculation. The answer depends on the chart, which
    // does not change during the task a TAnCalc lives for, and on the naming
    // rule and the year, which may: the answers are kept for those.
    const ClashScope scope{env_.chart, env_.keyRule, env_.journal.year};
    if (clashesFor_ != scope) {
        clashes_.clear();
        clashesFor_ = scope;
    }
    const std::uint64_t key = static_cast<std::uint64_t>(letter_) << 48 | FlatCodeMap::PackCode(account_);
    auto known = clashes_.find(key);
    if (known == clashes_.end())
        known = clashes_.emplace(key, RestKeyClashes(*env_.chart, env_.keyRule, env_.journal.year, letter_, account_))
                    .first;
    const std::vector<AccountCode>& clashes = known->second;
    if (clashes.empty()) return false;
    const std::string& sep = env_.journal.separator;
    const std::string name = RestsFileBaseName(letter_, account_, env_.keyRule, env_.journal.year);
    const std::string mine = FormatCode(account_, sep), other = FormatCode(clashes.front(), sep);
    Say("Рахунки " + mine + " і " + other + " мають один файл аналітичних залишків " + name +
            "!\rЗмініть установку імен файлів залишків.",
        "Счета " + mine + " и " + other + " имеют один файл аналитических остатков " + name +
            "!\rИзмените установку имен файлов остатков.");
    return true;
}

anitem& TAnCalc::Find(std::uint16_t object, const std::array<char, 6>& doc) {
    // The one key the map cannot hold (object 65535, a document of six 0xFF
    // bytes) is looked for among the items themselves.
    const std::uint64_t key = ItemKey(object, doc);
    const auto next = static_cast<std::uint32_t>(items_.size());
    std::uint32_t at = next;
    if (key != FlatCodeMap::kEmpty) {
        at = index_.Emplace(key, next);
    } else {
        for (std::uint32_t i = 0; i < next && at == next; ++i)
            if (items_[i].object == object && items_[i].doc == doc) at = i;
    }
    if (at == next) {
        anitem item;
        item.object = object;
        item.doc = doc;
        items_.push_back(item);
    }
    return items_[at];
}

void TAnCalc::Clear() {
    items_.clear();
    index_.Clear();
}

void TAnCalc::TakeRecord(const std::uint8_t* d, const RestsFields& f) {
    const std::array<char, 6> doc =
        perDocument_ && f.ndok >= 0 ? DocBytes({reinterpret_cast<const char*>(d + f.ndok), 6}) : kBlankDoc;
    anitem& item = Find(RecU16(d, f.aobj), doc);
    item.sum += RecF64(d, f.sum);
    item.nn += RecF64(d, f.nn);
    if (env_.secondAmount) item.sum2 += RecF64(d, f.sum2);
}

bool TAnCalc::ReadCarried(int month) {
    if (!carry_ || carry_->Empty()) return false;
    const auto resolved = PathResolver::Resolve(RestsPath());
    RestsCarry::Entry* e = resolved ? carry_->Find(*resolved) : nullptr;
    if (!e || !e->identity || e->month != month || e->perDocument != perDocument_ || e->width == 0) return false;
    if (FileIdentity::Of(*resolved) != e->identity) return false;
    for (std::size_t at = 0; at + e->width <= e->body.size(); at += e->width)
        TakeRecord(e->body.data() + at, e->fields);
    return true;
}

bool TAnCalc::ReadRests(int month) {
    if (letter_ <= ' ') return true;
    const std::string path = RestsPath();
    if (path.empty() || Refused()) return false;
    if (ReadCarried(month)) return true;
    Tdbf t(env_.io ? *env_.io : FileIo::Default());
    t.SetFileName(path);
    if (!t.OpenRead()) {
        if (t.Problem() == DbfProblem::NotFound) return true;
        Say("помилка відкриття файла аналітичних залишків!", "ошибка открытия файла аналитических остатков!");
        return false;
    }
    const RestsFields f = RestsFields::Of(t);
    if (!f.Usable()) {
        Say("помилка відкриття файла аналітичних залишків!", "ошибка открытия файла аналитических остатков!");
        return false;
    }
    if (env_.journal.readBlock) t.LoadAll();
    while (t.ReadNext()) {
        if (t.IsDeleted()) continue;
        const std::uint8_t* d = t.DataPointer();
        const int m = d[f.month];
        if (m > month) break;
        if (m == month) TakeRecord(d, f);
    }
    return true;
}

void TAnCalc::Add(bool debit, std::string_view docDos, double sum, double nn, double sum2, std::uint8_t letter,
                  std::uint16_t object) {
    if (letter != letter_) object = 0;
    anitem& item = Find(object, perDocument_ ? DocBytes(docDos) : kBlankDoc);
    const double sign = debit ? 1.0 : -1.0;
    item.sum += sign * sum;
    item.nn += sign * nn;
    item.sum2 += sign * sum2;
}

void TAnCalc::AddItem(std::uint8_t letter, std::uint16_t object, std::string_view docDos, double sum, double nn,
                      double sum2) {
    Add(true, docDos, sum, nn, sum2, letter, object);
}

void TAnCalc::AddEntry(const tranz& r) {
    // Compared in place: this runs for every transaction of an account.
    const auto names = [&](std::size_t at) {
        return std::memcmp(r.data() + at, account_.bytes().data(), AccountCode::kSize) == 0;
    };
    if (names(tranz::kDtSh)) {
        Add(true, r.Doc(), r.Sum(), r.Quantity(), r.Sum2(), level_ == 1 ? r.DebitLetter() : r.DebitLetter2(),
            level_ == 1 ? r.DebitObject() : r.DebitObject2());
    }
    if (names(tranz::kKtSh)) {
        Add(false, r.Doc(), r.Sum(), r.Quantity(), r.Sum2(), level_ == 1 ? r.CreditLetter() : r.CreditLetter2(),
            level_ == 1 ? r.CreditObject() : r.CreditObject2());
    }
}

void TAnCalc::AddTrans(const TTran& trans) {
    for (const TranEntry& e : trans.Entries()) AddEntry(e.rec);
}

void TAnCalc::AddTrans(const TTran& trans, const std::vector<std::uint32_t>& entries) {
    const std::vector<TranEntry>& all = trans.Entries();
    for (const std::uint32_t i : entries)
        if (i < all.size()) AddEntry(all[i].rec);
}

void TAnCalc::Split(double& debit, double& credit) const {
    debit = credit = 0;
    for (const anitem& item : items_) {
        if (item.sum > 0) debit += item.sum;
        else credit -= item.sum;
    }
}

bool TAnCalc::WriteRests(int month, const JournalStamp* used) {
    const std::string path = RestsPath();
    if (path.empty() || month < 0 || month > 12 || Refused()) return false;
    const auto fail = [&] {
        Say("помилка запису файла аналітичних залишків " + path + "!",
            "ошибка записи файла аналитических остатков " + path + "!");
        return false;
    };
    const auto resolved = PathResolver::Resolve(path, PathResolver::Purpose::Create);
    if (!resolved) return fail();

    // Inside a run only the first write of a file drops its stamps on disk
    // (see TAnCalc.h); later ones keep them in memory.
    RestsCarry::Entry* carried = carry_ ? carry_->Find(*resolved) : nullptr;
    RestsStamps stamps;
    if (!carried && !DropStampsFrom(*resolved, month, stamps, carry_ != nullptr)) return fail();
    // Whatever fails below, the month this run remembers of the file is no
    // longer sure.
    struct ForgetUnlessDone {
        RestsCarry* carry;
        const std::string& path;
        bool done = false;
        ~ForgetUnlessDone() {
            if (!done && carry) carry->Forget(path);
        }
    } forget{carry_.get(), *resolved};

    Tdbf t(env_.io ? *env_.io : FileIo::Default());
    t.SetFileName(path);
    t.SetLockWaitMs(env_.lockWaitMs);
    if (!t.OpenWrite()) {
        if (t.Problem() != DbfProblem::NotFound) {
            Say("помилка відкриття файла аналітичних залишків!", "ошибка открытия файла аналитических остатков!");
            return false;
        }
        AddRestsFields(t, env_.secondAmount);
        if (t.CreateFileExclusive() == Tdbf::CreateOutcome::Failed) return fail();
    }
    const RestsFields f = RestsFields::Of(t);
    if (!f.Usable()) return fail();

    UserPrompt* prompt = env_.journal.prompt;
    if (prompt && prompt->Interactive()) {
        while (!t.LockHeader()) {
            const bool layoutBroken = t.Problem() == DbfProblem::ChangedLayout || t.Problem() == DbfProblem::ShortFile;
            if (layoutBroken || !prompt->OkCancel(Pick(env_.journal.lang,
                                                       "помилка блокування бази аналітичних залишків!\r"
                                                       "Спробувати ще додати запис?",
                                                       "ошибка блокировки базы аналитических остатков!\r"
                                                       "Продолжить попытки добавить записи?")))
                return false;
        }
    } else {
        ScriptedPrompt batch;
        if (!t.LockHeaderAsking(path, prompt ? *prompt : batch)) return false;
    }

    // Months below `month` stay; `month` and the later ones go. A file this
    // run left with month-1 last, untouched since, ends where it was left.
    std::uint32_t keep = 0;
    bool counted = false;
    if (carried) {
        if (carried->identity && FileIdentity::Of(*resolved) == carried->identity) {
            // Dropped where they are kept, before the file is touched: a
            // failure below must not leave them vouching for month `month`.
            DropStampsInMemory(carried->stamps, month);
            stamps = carried->stamps;
            if (carried->month == month - 1 && static_cast<std::uint32_t>(t.RecordCount()) == carried->records) {
                keep = carried->records;
                counted = true;
            }
        } else {
            // Written by someone else since (or our last write failed): the
            // stamp file is theirs, and goes as for a first write; nothing is
            // touched yet, the lock is still ours.
            if (!DropStampsFrom(*resolved, month, stamps, true)) return fail();
            carried->stamps = stamps;
        }
    }
    if (!counted) {
        t.Go(1);
        while (t.ReadNext()) {
            if (t.DataPointer()[f.month] >= month) break;
            ++keep;
        }
    }
    t.SetRecordCount(keep);

    // The month's rests go out in one write, not one per record.
    const std::size_t width = static_cast<std::size_t>(t.RecordLength() - 1);
    std::vector<std::uint8_t> body;
    body.reserve(items_.size() * width);
    for (const anitem& item : items_) {
        if (!(std::fabs(item.sum) > 0.001 || (quantities_ && std::fabs(item.nn) > 1e-6))) continue;
        body.resize(body.size() + width, ' ');
        std::uint8_t* rec = body.data() + body.size() - width;
        PutU16(rec, f.aobj, item.object);
        if (f.ndok >= 0) std::memcpy(rec + f.ndok, item.doc.data(), 6);
        rec[static_cast<std::size_t>(f.month)] = static_cast<std::uint8_t>(month);
        PutF64(rec, f.sum, item.sum);
        PutF64(rec, f.nn, item.nn);
        PutF64(rec, f.sum2, item.sum2);
    }
    bool ok = t.AppendRecords(body.data(), body.size() / width);
    const std::uint8_t last = static_cast<std::uint8_t>(month);
    ok = ok && t.PatchReserved(0, std::span<const std::uint8_t>(&last, 1));
    // Rests are figures computed from the journals, vouched for by the stamp
    // file written below: they are not flushed to disk one table at a time.
    ok = t.UnlockHeaderUnsynced() && ok;
    const std::uint32_t records = static_cast<std::uint32_t>(t.RecordCount());
    const auto after = ok ? FileIdentity::Of(*resolved) : std::nullopt;
    t.Close();
    // A failed write keeps the run's pending stamps of the file: they name
    // the file as it was before, so once written they read as stale if the
    // failure changed it.
    if (!ok) return fail();
    if (!after) return true;   // unstamped: the month stays stale

    stamps.restsSize = after->size;
    stamps.restsMtimeNs = after->mtimeNs;
    if (used && month >= 1) stamps.months[static_cast<std::size_t>(month)] = *used;
    if (!carry_) {
        WriteStamps(*resolved, stamps);   // a failure only costs a recomputation
        return true;
    }
    RestsCarry::Entry& e = carried ? *carried : carry_->Open(*resolved);
    e.stamps = stamps;
    e.pending = true;
    e.identity = after;
    e.month = month;
    e.records = records;
    e.perDocument = perDocument_;
    carry_->KeepBody(e, f, width, std::move(body));
    forget.done = true;
    return true;
}

} // namespace srw
