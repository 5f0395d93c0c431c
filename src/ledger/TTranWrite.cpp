// TTran: appending batches, overwriting, deleting and restoring records.
// The rules they keep are listed at the top of TTran.h.

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ledger/TTran.h"
#include "ledger/TranRights.h"
#include "storage/Tdbf.h"

namespace srw {

namespace {

bool CarriesNothing(const tranz& t) { return std::fabs(t.Sum()) <= 0.0001 && std::fabs(t.Quantity()) <= 0.000001; }

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

// The first record length - 1 bytes of the record (zeros past the 88).
std::vector<std::uint8_t> DataFor(const tranz& t, int recordLength) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(recordLength - 1, 0)), 0);
    std::memcpy(out.data(), t.data(), std::min(out.size(), tranz::kSize));
    return out;
}

} // namespace

bool TTran::MonthWritable(int month, std::string_view action, const std::string& file) {
    if (MonthIsOpen(env_, year_, month)) return true;
    if (override_ && env_.log) {
        const std::string line = std::string(Pick(env_.lang, "зміна у закритому місяці ", "изменение в закрытом месяце ")) +
                                 TwoDigits(month) + "." + std::to_string(year_) + ": " + std::string(action) + " " +
                                 file + " (" + overrideReason_ + ")";
        if (env_.log(line)) return true;
    }
    Report("місяць закритий для ввода проводок!", "месяц закрыт для ввода проводок!");
    return false;
}

// Under the writer lock, asking the person while another workstation holds
// it; a batch run waits for the table's lock wait and gives up.
bool TTran::LockForAppend(Tdbf& t, const std::string& file) {
    if (env_.prompt && env_.prompt->Interactive()) {
        for (;;) {
            if (t.LockHeader()) return true;
            if (t.Problem() != DbfProblem::None) return false;  // damaged, not busy: asking will not help
            if (!env_.prompt->OkCancel(Pick(env_.lang,
                                            "помилка блокування бази проводок!\rПродовжити спроби додати проводки?",
                                            "ошибка блокировки базы проводок!\rПродолжить попытки добавить проводки?")))
                return false;
        }
    }
    ScriptedPrompt batch;
    return t.LockHeaderAsking(file, env_.prompt ? *env_.prompt : batch);
}

bool TTran::WriteTran(std::int32_t* firstRecord, BatchPolicy policy) {
    report_ = WriteReport{};
    lastError_.clear();
    if (firstRecord) *firstRecord = 0;
    if (entries_.empty()) return false;

    // Everything that could refuse the batch is decided before a byte is written.
    std::vector<const TranEntry*> toWrite;
    for (const auto& e : entries_) {
        if (CarriesNothing(e.rec)) {
            ++report_.skippedZero;
            continue;
        }
        if (!CheckRight(e.rec, env_, report_.refusals)) {
            ++report_.refused;
            continue;
        }
        toWrite.push_back(&e);
    }
    if (report_.refused > 0) {
        ReportText(report_.refusals);
        if (policy == BatchPolicy::WholeBatch) return false;
    }
    if (toWrite.empty()) return report_.refused == 0;

    const std::string file = BKname(month_);
    // An early word for the usual case; the test that counts comes under the lock.
    if (!override_ && !MonthIsOpen(env_, year_, month_)) {
        report_.monthClosed = true;
        Report("місяць закритий для ввода проводок!", "месяц закрыт для ввода проводок!");
        return false;
    }

    auto handle = std::make_unique<Tdbf>(Io());
    handle->SetFileName(file);
    bool opened = handle->OpenWrite();
    if (!opened && (handle->Problem() == DbfProblem::NotFound || handle->Problem() == DbfProblem::Damaged)) {
        // No journal yet, or one that another workstation is creating this
        // very moment (its header not yet written): create it only if it is
        // still missing, else wait for the rival's header.
        handle = std::make_unique<Tdbf>(Io());
        handle->SetFileName(file);
        AddJournalFields(*handle, env_.version);
        opened = handle->CreateFileExclusive() != Tdbf::CreateOutcome::Failed;
    }
    Tdbf& t = *handle;
    if (!opened) {
        std::string text =
            std::string(Pick(env_.lang, "помилка відкриття бази проводок ", "ошибка открытия базы проводок ")) + file;
        if (t.Problem() != DbfProblem::None) text += "\r" + t.ProblemText(env_.lang);
        ReportText(text);
        return false;
    }
    busy_ = true;
    if (!LockForAppend(t, file)) {
        busy_ = false;
        if (lastError_.empty()) lastError_ = t.ProblemText(env_.lang);
        return false;
    }
    // The month may have been closed while this workstation waited: the
    // test that counts is the one under the lock.
    if (!MonthWritable(month_, "WriteTran", file)) {
        report_.monthClosed = true;
        t.Close();
        busy_ = false;
        return false;
    }

    const std::uint32_t before = static_cast<std::uint32_t>(t.RecordCount());
    const int recordLength = t.RecordLength();
    bool ok = true;
    for (const TranEntry* e : toWrite) {
        const auto data = DataFor(e->rec, recordLength);
        if (!t.AppendData(data.data())) {
            ok = false;
            break;
        }
        if (report_.appended++ == 0) report_.firstRecord = t.RecordNumber();
    }
    if (!ok) {
        // Whole or nothing: the records of this batch go again.
        t.SetRecordCount(before);
        report_.appended = 0;
        report_.firstRecord = 0;
    }
    if (!t.UnlockHeader()) ok = false;
    t.Close();
    busy_ = false;
    if (!ok) {
        Report("помилка запису в базу проводок!", "ошибка записи в базу проводок!");
        return false;
    }
    if (firstRecord) *firstRecord = report_.firstRecord;
    return report_.refused == 0;
}

bool TTran::Overwrite(const TranEntry& entry, int month) {
    lastError_.clear();
    const std::string file = BKname(month);
    if (!MonthWritable(month, "WriteOne", file)) return false;
    Tdbf t(Io());
    t.SetFileName(file);
    if (!t.OpenWrite()) return false;
    if (entry.recNo < 1 || entry.recNo > t.RecordCount()) {
        lastError_ = std::string(Pick(env_.lang, "немає такого запису: ", "нет такой записи: ")) + std::to_string(entry.recNo);
        return false;
    }
    // Moving a transaction onto other accounts is a new posting for them.
    if (!t.Go(entry.recNo) || !t.ReadNext()) {
        Report("помилка при зчитуванні!", "ошибка при чтении!");
        return false;
    }
    const tranz stored = tranz::FromData(t.DataPointer(), t.RecordLength() - 1);
    if (stored.Debit() != entry.rec.Debit() || stored.Credit() != entry.rec.Credit()) {
        std::string why;
        if (!CheckRight(entry.rec, env_, why)) {
            ReportText(why);
            return false;
        }
    }
    const auto data = DataFor(entry.rec, t.RecordLength());
    bool ok = t.Go(entry.recNo) && t.WriteData(data.data());
    ok = t.RereadHeader() && ok;
    t.Close();
    if (!ok) Report("помилка запису в базу проводок!", "ошибка записи в базу проводок!");
    return ok;
}

bool TTran::WriteOne(const TranEntry& entry) { return Overwrite(entry, month_); }

// The entry's own month, which is checked as every other change is: editing
// a closed month needs the administrator's override.
bool TTran::SaveEditedTran(const TranEntry& entry) {
    const int month = entry.month >= 1 && entry.month <= 12 ? entry.month : month_;
    return Overwrite(entry, month);
}

bool TTran::MarkRecord(std::int32_t recNo, bool deleted) {
    lastError_.clear();
    const std::string file = BKname(month_);
    if (!MonthWritable(month_, deleted ? "DelTranByNum" : "RestoreTranByNum", file)) return false;
    Tdbf t(Io());
    t.SetFileName(file);
    if (!t.OpenWrite()) return false;
    if (recNo < 1 || recNo > t.RecordCount()) {
        lastError_ = std::string(Pick(env_.lang, "немає такого запису: ", "нет такой записи: ")) + std::to_string(recNo);
        return false;
    }
    bool ok = deleted ? t.DeleteRecord(recNo) : t.RecallRecord(recNo);
    ok = t.RereadHeader() && ok;
    t.Close();
    if (!ok) Report("помилка запису в базу проводок!", "ошибка записи в базу проводок!");
    return ok;
}

bool TTran::DelTranByNum(std::int32_t recNo) { return MarkRecord(recNo, true); }
bool TTran::RestoreTranByNum(std::int32_t recNo) { return MarkRecord(recNo, false); }

bool TTran::MarkWhere(const CheckProc& match) {
    lastError_.clear();
    const std::string file = BKname(month_);
    Tdbf t(Io());
    t.SetFileName(file);
    if (!t.OpenWrite()) return t.Problem() == DbfProblem::NotFound;  // nothing to delete
    if (!MonthWritable(month_, "DelTranOnOper", file)) return false;
    std::vector<std::int32_t> hits;
    const int dataLength = t.RecordLength() - 1;
    while (t.ReadNext()) {
        if (!t.IsDeleted() && match(tranz::FromData(t.DataPointer(), dataLength))) hits.push_back(t.RecordNumber());
    }
    bool ok = !t.Error();
    for (std::int32_t n : hits) ok = t.DeleteRecord(n) && ok;
    ok = t.RereadHeader() && ok;
    t.Close();
    if (!ok) Report("помилка запису в базу проводок!", "ошибка записи в базу проводок!");
    return ok;
}

bool TTran::DelTranOnOper(std::uint16_t numOp, std::uint8_t task, std::uint8_t item) {
    return MarkWhere([&](const tranz& r) { return r.NumOp() == numOp && r.Task() == task && r.Item() == item; });
}

bool TTran::DelTranOnTask(std::uint8_t task, std::uint8_t item) {
    return MarkWhere([&](const tranz& r) { return r.Task() == task && r.Item() == item; });
}

} // namespace srw
