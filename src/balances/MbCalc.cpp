#include "balances/MbCalc.h"

#include <cmath>
#include <cstring>

#include <algorithm>
#include <utility>

#include "balances/MbCalcStamp.h"
#include "balances/MbPosting.h"
#include "balances/TOborot.h"
#include "ledger/Chart.h"
#include "ledger/TTran.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

constexpr double kEps = 1e-6;

double Zeroed(double v) { return std::fabs(v) < kEps ? 0.0 : v; }

void Net(double& debit, double& credit) {
    if (debit > credit) {
        debit -= credit;
        credit = 0;
    } else {
        credit -= debit;
        debit = 0;
    }
}

// Closing rests of one row from its opening rests and turnovers.
void CloseByType(obitem& it) {
    const double d = it.openDebit - it.openCredit + it.turnDebit - it.turnCredit;
    it.closeDebit = 0;
    it.closeCredit = 0;
    switch (it.type) {
    case 'A': it.closeDebit = d; break;
    case 'P': it.closeCredit = -d; break;
    case 'R':
        if (std::fabs(it.turnDebit) + std::fabs(it.turnCredit) <= kEps) {
            it.closeDebit = it.openDebit;
            it.closeCredit = it.openCredit;
            break;
        }
        [[fallthrough]];
    default:
        if (d > kEps) it.closeDebit = d;
        else it.closeCredit = -d;
    }
}

void ApplyExpansion(std::vector<obitem>& items, const std::vector<mbexprec>& c, int month) {
    for (obitem& it : items) {
        if (static_cast<unsigned char>(it.letter) > ' ' || it.type != 'R' || it.IsSummary()) continue;
        double b = 0;
        for (const mbexprec& r : c)
            if (r.month == month && CodeMatches(r.code, it.code)) {
                b = r.sum;
                break;
            }
        if (std::fabs(b) <= kEps) continue;
        Net(it.closeDebit, it.closeCredit);
        it.closeDebit += b;
        it.closeCredit += b;
    }
}

// One record's data into a batch for Tdbf::AppendRecords, at the file's
// width (a file laid out by another tool gets blanks or a cut, never a read
// past the record).
void AppendRecord(std::string& body, const std::string& rec, std::size_t width) {
    body.append(rec, 0, std::min(rec.size(), width));
    if (rec.size() < width) body.append(width - rec.size(), ' ');
}

void RollUp(std::vector<obitem>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        obitem& s = items[i];
        if (!s.IsSummary()) continue;
        s.turnDebit = s.turnCredit = s.closeDebit = s.closeCredit = 0;
        std::size_t j = i + 1;
        for (; j < items.size() && items[j].code.account() == s.code.account(); ++j) {
            const obitem& sub = items[j];
            if (sub.type == 'F' && s.type != 'F') continue;
            s.turnDebit += sub.turnDebit;
            s.turnCredit += sub.turnCredit;
            s.closeDebit += sub.closeDebit;
            s.closeCredit += sub.closeCredit;
        }
        if (s.type == 'S') Net(s.closeDebit, s.closeCredit);
        i = j - 1;
    }
}

} // namespace

std::string MbCalc::AbortText(Lang lang) {
    return std::string(Pick(lang,
                            "Розрахунок Головної Книги не закінчено!\r\rЗвіт, що буде сформовано, може бути не "
                            "остаточним\rі потребує перерахунку",
                            "Пересчет Главной Книги не был завершен!\r\rПолученные итоги могут быть не "
                            "окончательными\rи нуждаются в пересчете"));
}

LedgerFile MbCalc::Files() const { return LedgerFile(env_.journal.tranFolder, env_.journal.year); }

bool MbCalc::Aborted() const { return env_.journal.status && env_.journal.status->AbortRequested(); }

void MbCalc::Info(const std::string& text) {
    info_ = text;
    if (env_.observer) env_.observer->Info(info_);
    // The status line shows the step alone; the window keeps all the lines.
    const std::size_t cut = text.rfind('\r');
    if (env_.journal.status) env_.journal.status->ShowStatus(cut == std::string::npos ? text : text.substr(cut + 1));
}

void MbCalc::Progress(std::int64_t pos) {
    if (env_.journal.status) env_.journal.status->ProgressStep(pos);
}

bool MbCalc::ATailCurrent(int month) const {
    return month >= 1 && aTail_.month == month && aTail_.identity &&
           FileIdentity::Of(Files().Path('A')) == aTail_.identity;
}

CalcOutcome MbCalc::CalcMonth(int month) {
    if (month < 1 || month > 12 || !env_.chart || env_.chart->AccountCount() == 0)
        return {CalcStatus::Failed, std::string(Pick(env_.journal.lang, "Неправильний місяць або порожній План рахунків",
                                                     "Неверный месяц или пустой План счетов"))};
    std::string why;
    const bool own = !lock_;
    if (own && !AcquireRun(why)) return {CalcStatus::Failed, why};
    runTo_ = std::max(runTo_, month);
    CalcOutcome out;
    // Months missing before M are computed first: a block is never written
    // after a gap, and never from rests of a month that does not exist.
    // Right after this run wrote the month before (file A as it left it),
    // the file holds exactly the blocks up to that month, all matching.
    int valid = month - 1;
    if (!ATailCurrent(month - 1)) {
        TOborot probe(*env_.chart, Files(), env_.journal.prompt, env_.journal.lang);
        valid = probe.ValidMonths();
    }
    if (valid < 0) out = {CalcStatus::Failed, OpenErrorText(env_.journal.lang, Files().Name('A'))};
    for (int k = std::max(valid, 0) + 1; out.ok() && k < month; ++k) out = CalcOne(k);
    if (out.ok()) out = CalcOne(month);
    if (own) ReleaseRun();
    return out;
}

// Reading ahead. The month's transactions do not depend on the months
// before: only its opening rests do, and they are set after. So while month
// M is written out and its analytic rests computed, the next month of the
// run is read and posted on a second thread: its journal stamped (ledger
// and analytic stamps, before the read, as always), its transactions read
// into a table of its own, posted into an item table of its own. Nothing it
// touches is shared with month M but the chart, read only, and the path
// cache, which locks. Messages and progress stay with the run's own thread:
// a read that fails ahead is reported when its month comes. A run that
// stops waits for the read under way and drops it. Two months' postings
// (and the analytic rows' transactions) are then in memory at once, not one.
struct MbCalc::MonthInput {
    std::unique_ptr<TOborot> ob;
    std::unique_ptr<TTran> tran;
    std::unique_ptr<MbPosting> posting;
    MonthStamp stamp;
    bool read = false;   // false: tran->LastError() says why
    int count = 0;       // transactions of the month (tran may hold only some)
};

std::unique_ptr<MbCalc::MonthInput> MbCalc::ReadMonth(int M, bool ahead) {
    auto in = std::make_unique<MonthInput>();
    const std::size_t parity = static_cast<std::size_t>(M % 2);
    in->ob = std::make_unique<TOborot>(*env_.chart, Files(), env_.journal.prompt, env_.journal.lang);
    JournalEnv jenv = env_.journal;
    jenv.month = M;
    jenv.status = nullptr;   // the window shows its own progress
    if (ahead) jenv.prompt = nullptr;   // reported when the month comes
    in->tran = std::make_unique<TTran>(jenv);
    in->tran->SetYear(jenv.year);
    in->tran->SetMonth(M);
    in->tran->ReuseEntries(std::move(spareEntries_[parity]));
    in->tran->ReuseReadMemory(std::move(spareImages_[parity]));
    in->stamp = StampJournal(JournalFileName(env_.journal, JournalKind::Accounting, jenv.year, M), M);
    if (env_.analytic) env_.analytic->BeforeRead(M);
    in->posting = std::make_unique<MbPosting>(*env_.chart, in->ob->Items(), &postingMemory_[parity]);
    in->posting->LeaveLists();
    if (env_.analytic && !env_.analytic->EntriesSuffice()) {
        in->read = in->tran->Read();
        if (!in->read) return in;
        in->posting->Post(in->tran->Entries());
        in->count = in->tran->Count();
        return in;
    }
    // Posted as read: the month is never kept whole (a copy of some ten
    // megabytes on a busy month, written and read again), only the
    // transactions of the analytic rows.
    std::vector<TranEntry> analytic = in->tran->TakeEntries();
    in->posting->CollectAnalytic(&analytic);
    MbPosting& posting = *in->posting;
    in->read = in->tran->ReadEach([&posting](const TranEntry& e) { posting.Add(e); });
    in->tran->AdoptEntries(std::move(analytic));
    if (!in->read) return in;
    in->posting->Finish();
    in->count = static_cast<int>(in->posting->Count());
    return in;
}

void MbCalc::DropReadAhead() {
    if (ahead_.valid()) ahead_.wait();
    ahead_ = {};
    aheadMonth_ = 0;
}

CalcOutcome MbCalc::CalcOne(int M) {
    const Lang lang = env_.journal.lang;
    const LedgerFile files = Files();
    StatusSink* status = env_.journal.status;
    NullStatusSink silent;
    StatusSink& sink = status ? *status : silent;
    const CalcOutcome aborted{CalcStatus::Aborted, AbortText(lang)};

    // 1. The labels; the month read ahead, or the next one set reading.
    Info(std::string(Pick(lang, "розраховуємо Головну книгу за ", "считаем Главную книгу за ")) +
         MonthName(M, lang, false));
    if (env_.observer) {
        env_.observer->Account("");
        env_.observer->TransactionsRead(0);
    }
    sink.ProgressStart(info_, 100);
    struct EndProgress {
        StatusSink& s;
        ~EndProgress() { s.ProgressEnd(); }
    } endProgress{sink};
    std::unique_ptr<MonthInput> in;
    const bool wasAhead = aheadMonth_ == M && ahead_.valid();
    if (wasAhead) {
        in = ahead_.get();
        aheadMonth_ = 0;
    } else {
        DropReadAhead();
    }
    if (M < runTo_ && (!env_.analytic || env_.analytic->StampsAhead())) {
        aheadMonth_ = M + 1;
        ahead_ = std::async(std::launch::async, [this, M] { return ReadMonth(M + 1, true); });
    }
    Info(info_ + "\r" + std::string(Pick(lang, "читаємо проводки...", "читаем проводки...")));
    if (!in) in = ReadMonth(M, false);
    // The month's memory goes back for the month after next.
    struct KeepMemory {
        TTran& t;
        std::vector<TranEntry>& spare;
        ImageBuffer& image;
        ~KeepMemory() {
            spare = t.TakeEntries();
            image = t.TakeReadMemory();
        }
    } keepMemory{*in->tran, spareEntries_[static_cast<std::size_t>(M % 2)], spareImages_[static_cast<std::size_t>(M % 2)]};
    if (!in->read) {
        if (wasAhead && env_.journal.prompt) env_.journal.prompt->Message(MessageKind::Error, in->tran->LastError());
        return {CalcStatus::Failed, in->tran->LastError()};
    }
    Progress(100);
    if (env_.observer) env_.observer->TransactionsRead(in->count);
    TOborot& ob = *in->ob;
    TTran& tran = *in->tran;
    const MbPosting& posting = *in->posting;
    MonthStamp stamp = in->stamp;

    // 2. Opening rests: from what this run wrote for the month before while
    // file A is still as it left it, else from the file.
    if (Aborted()) return aborted;
    std::vector<obitem>& items = ob.Items();
    const bool fromTail = ATailCurrent(M - 1) && aTail_.block.size() == items.size();
    const FileATail carried = std::exchange(aTail_, {});
    bool ownBlock = false;
    if (fromTail) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i].openDebit = carried.block[i].slddt;
            items[i].openCredit = carried.block[i].sldct;
        }
        ownBlock = true;
    } else {
        if (!ob.LoadRests(M - 1)) return {CalcStatus::Failed, OpenErrorText(lang, files.Name('A'))};
        ownBlock = ob.RestsFromOwnBlock();
    }

    // 3-4. The transactions were stamped before they were read, and posted.
    Info(info_ + "\r" + std::string(Pick(lang, "рахуємо та записуємо підсумки...", "считаем и пишем итоги...")));
    const std::vector<AccountCode>& wrong = posting.Wrong();

    // 5. File B, after the stamps of M and later months are gone: from here
    // on the month reads as stale until its own stamp is written.
    if (Aborted()) return aborted;
    if (!files.DropStamps(M - 1, env_.journal.prompt))
        return {CalcStatus::Failed, OpenErrorText(lang, files.Name('S'))};
    // Opened here, where the person may be asked about a lock; filled on a
    // thread of its own while the analytic step runs (neither reads what the
    // other writes: B takes the rows' codes and pairs, the step their
    // closing rests and its own files), waited for before file A. Where no
    // thread can be had, it is filled when waited for.
    Tdbf fileB;
    if (Result r = OpenFileB(files, fileB, env_.journal.prompt, lang); !r) return {CalcStatus::Failed, r.message()};
    std::future<Result> bWritten = std::async(std::launch::async | std::launch::deferred, [&] {
        return FillFileB(fileB, files, items, posting, M, lang, &bTail_);
    });
    struct WaitForB {
        std::future<Result>& f;
        ~WaitForB() {
            if (f.valid()) f.wait();
        }
    } waitForB{bWritten};

    // 6. Closing rests and the analytic step.
    if (Aborted()) return aborted;
    Info(info_ + "\r" + std::string(Pick(lang, "рахуємо аналітичні рахунки...", "считаем аналитические счета...")));
    bool analyticOk = env_.analytic != nullptr;
    for (int i = 0; i < ob.Count(); ++i) {
        if (i % 10 == 0) Progress(static_cast<std::int64_t>(i) * 100 / ob.Count());
        obitem& it = items[static_cast<std::size_t>(i)];
        CloseByType(it);
        if (Aborted()) return aborted;
        if (analyticOk && (it.flags & ChartRecord::kRecalcWithLedger)) {
            if (env_.observer) env_.observer->Account(FormatCode(it.code, env_.journal.separator) + "    ");
            analyticOk = env_.analytic->StepOn(M, env_.chart->GetAccount(i), tran, posting.AnalyticEntries(i),
                                               it.closeDebit, it.closeCredit);
        }
    }

    if (Result r = bWritten.get(); !r) return {CalcStatus::Failed, r.message()};

    // 7. Expansion amounts and summary rows.
    if (env_.observer) env_.observer->Account("");
    std::vector<mbexprec> c;
    if (files.ReadC(c) == ReadState::Failed) return {CalcStatus::Failed, OpenErrorText(lang, files.Name('C'))};
    ApplyExpansion(items, c, M);
    RollUp(items);

    // 8. File A, then the stamp.
    if (Aborted()) return aborted;
    std::uint64_t blockHash = 0;
    FileATail written;
    if (Result r = WriteFileA(files, items, M, env_.journal.prompt, lang, blockHash, &written.block); !r)
        return {CalcStatus::Failed, r.message()};
    written.identity = FileIdentity::Of(files.Path('A'));
    stamp.blockHash = blockHash;
    stamp.chartHash = LedgerFile::ChartHash(*env_.chart);
    if (!files.WriteStamp(stamp, env_.journal.prompt))
        return {CalcStatus::Failed, OpenErrorText(lang, files.Name('S'))};
    // Blocks 1 .. M now all match the chart when the rests came from block
    // M - 1 with every block before it matching.
    if (ownBlock) {
        written.month = M;
        aTail_ = std::move(written);
    }

    // 9. Wrong accounts.
    if (!wrong.empty()) {
        if (env_.observer) env_.observer->WrongAccounts(M, wrong, posting.WrongEntries());
        std::string text = std::string(Pick(lang, "Головна книга за ", "Главная книга за ")) +
                           MonthName(M, lang, false) + ": " +
                           std::string(Pick(lang, "знайдено проводки по рахунках, які не описані у Плані Рахунків:",
                                            "Обнаружены проводки по счетам, не описанным в Плане Счетов:"));
        for (const AccountCode& w : wrong) text += " " + FormatCode(w, env_.journal.separator);
        return {CalcStatus::WrongAccounts, text};
    }
    return {};
}

// Files B and A of one month.
Result OpenFileB(const LedgerFile& files, Tdbf& b, UserPrompt* prompt, Lang lang) {
    if (!files.OpenOrCreate(b, 'B')) return Result::Fail(OpenErrorText(lang, files.Name('B')));
    if (!LedgerFile::Lock(b, files.Name('B'),
                          Pick(lang, "помилка блокуваня бази Головної книги (B)!\rПродовжити спроби?",
                               "ошибка блокировки базы Главной книги (B)!\rПродолжить попытки?"),
                          prompt))
        return Result::Fail(b.ProblemText(lang).empty() ? files.Name('B') : b.ProblemText(lang));
    return Result::Ok();
}

Result FillFileB(Tdbf& b, const LedgerFile& files, const std::vector<obitem>& items, const MbPosting& posting, int M,
                 Lang lang, FileBTail* tail) {
    const FileBTail known = tail ? *tail : FileBTail{};
    if (tail) *tail = {};
    std::uint32_t keep = 0;
    if (known.month == M - 1 && known.month > 0 && static_cast<std::uint32_t>(b.RecordCount()) == known.records)
        keep = known.records;
    else
        while (b.ReadNext() && b.DataPointer()[0] < M) ++keep;
    b.SetRecordCount(keep);
    // Pairs go out in batches of a few thousand, each encoded in place: a
    // write and a string per pair made most of the recalculation's time (a
    // busy month has about as many pairs as transactions), and a batch
    // bounds the buffer where the whole month would cost megabytes.
    constexpr std::size_t kBatch = 4096;
    const std::size_t width = static_cast<std::size_t>(b.RecordLength() - 1);
    std::string batch(kBatch * width, ' ');
    std::size_t inBatch = 0, pairs = 0;
    bool ok = true;
    char rec[mbkorrec::kDataSize];
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MbPosting::Pairs list = posting.DebitPairs(i);
        for (std::size_t k = 0; k < list.Size(); ++k) {
            const double sum = std::fabs(list.Sum(k)) < kEps ? kEps : list.Sum(k);
            mbkorrec{M, items[i].code, list.Code(k), sum}.EncodeTo(rec);
            std::memcpy(batch.data() + inBatch * width, rec, std::min(width, sizeof rec));
            ++pairs;
            if (++inBatch == kBatch) {
                ok = ok && b.AppendRecords(batch.data(), inBatch);
                inBatch = 0;
            }
        }
    }
    ok = ok && b.AppendRecords(batch.data(), inBatch);
    ok = b.UnlockHeader() && ok;
    if (!ok) return Result::Fail(OpenErrorText(lang, files.Name('B')));
    if (tail) *tail = {M, keep + static_cast<std::uint32_t>(pairs)};
    return Result::Ok();
}

Result WriteFileA(const LedgerFile& files, const std::vector<obitem>& items, int M, UserPrompt* prompt, Lang lang,
                  std::uint64_t& blockHash, std::vector<mbrec>* written) {
    Tdbf a;
    if (!files.OpenOrCreate(a, 'A')) return Result::Fail(OpenErrorText(lang, files.Name('A')));
    if (!LedgerFile::Lock(a, files.Name('A'),
                          Pick(lang, "помилка блокування бази Головної книги (A)!\rПродовжити спроби?",
                               "ошибка блокировки базы Главной книги (A)!\rПродолжить попытки?"),
                          prompt))
        return Result::Fail(files.Name('A'));
    const std::uint32_t n = static_cast<std::uint32_t>(items.size());
    const std::uint32_t before = n * static_cast<std::uint32_t>(M - 1);
    if (static_cast<std::uint32_t>(a.RecordCount()) < before) {
        // Emptied under us (the chart was saved): never count missing blocks.
        a.UnlockHeader();
        return Result::Fail(std::string(Pick(lang, "Файл Головної книги змінено під час розрахунку: ",
                                             "Файл Главной книги изменен во время расчета: ")) +
                            files.Name('A'));
    }
    a.SetRecordCount(before);
    // The block as encoded (what is hashed and read back) and as the file
    // lays it out.
    const std::size_t width = static_cast<std::size_t>(a.RecordLength() - 1);
    std::string block, body;
    block.reserve(static_cast<std::size_t>(n) * mbrec::kDataSize);
    body.reserve(static_cast<std::size_t>(n) * width);
    for (const obitem& it : items) {
        const std::string rec =
            mbrec{it.code, M, it.turnDebit, it.turnCredit, Zeroed(it.closeDebit), Zeroed(it.closeCredit)}.Encode();
        block += rec;
        AppendRecord(body, rec, width);
    }
    bool ok = a.AppendRecords(body.data(), body.size() / width);
    ok = a.UnlockHeader() && ok;
    if (!ok) return Result::Fail(OpenErrorText(lang, files.Name('A')));
    blockHash = LedgerFile::BlockHash(block);
    if (written) {
        written->clear();
        written->reserve(n);
        for (std::size_t at = 0; at < block.size(); at += mbrec::kDataSize)
            written->push_back(mbrec::Decode(reinterpret_cast<const std::uint8_t*>(block.data() + at)));
    }
    return Result::Ok();
}

} // namespace srw
