// TTran: configuration, the list and the readings. Writers are in
// TTranWrite.cpp, sorts and operation look-ups in TTranSort.cpp.

#include "ledger/TTran.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "storage/Tdbf.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

// Scans of files with fewer records than this show no progress, unless the scan kind forces it.
constexpr std::int64_t kProgressFrom = 1000;

// Compares the record's fixed-width document field with the wanted text padded with spaces to
// kDocSize. Text longer than the field is cut, so only its first kDocSize bytes count. Example:
// "12" matches a field holding "12" followed by spaces.
bool SameDoc(const tranz& t, std::string_view docDos) {
    char padded[tranz::kDocSize];
    for (std::size_t i = 0; i < tranz::kDocSize; ++i) padded[i] = i < docDos.size() ? docDos[i] : ' ';
    return std::memcmp(t.Doc().data(), padded, tranz::kDocSize) == 0;
}

// A price of 0 (within 1e-7) matches every record. Otherwise the unit price Sum/Quantity must
// equal the price within 1e-7, and a record with zero quantity never matches.
bool PriceMatches(const tranz& t, double price) {
    if (std::fabs(price) <= 0.0000001) return true;
    const double nn = t.Quantity();
    return nn != 0.0 && std::fabs(t.Sum() / nn - price) < 0.0000001;
}

// A second object of 0 in a condition also takes a blank one (spaces, as
// some producers leave the field).
bool SecondObjectMatches(std::uint16_t stored, int wanted) {
    // A negative wanted value accepts any stored second object.
    if (wanted < 0) return true;
    if (wanted == 0) return stored == 0 || stored == 0x2020;
    return stored == wanted;
}

} // namespace

// month_ starts at 1, and SetMonth then clamps env_.month into 1..12, so 0 becomes 1 and 13
// becomes 12. The year is taken as given.
TTran::TTran(JournalEnv env) : env_(std::move(env)), month_(1), year_(env_.year) { SetMonth(env_.month); }

TTran::~TTran() = default;

void TTran::SetMonth(int month) { month_ = std::clamp(month, 1, 12); }

// Only an administrator, and only when the environment has a log, may override. Otherwise nothing
// changes and false is returned. Once set, the flag stays on for this object.
bool TTran::OverrideClosedMonth(bool administrator, std::string_view reason) {
    if (!administrator || !env_.log) return false;
    override_ = true;
    overrideReason_ = std::string(reason);
    return true;
}

std::string TTran::BKname(int month) const { return JournalFileName(env_, kind_, year_, month); }
std::string TTran::FileOf(int month) const { return BKname(month); }

// Falls back to the default file I/O when the environment supplies none.
FileIo& TTran::Io() const { return env_.io ? *env_.io : FileIo::Default(); }

std::optional<std::string> TTran::OperName(int month, int year, std::uint8_t letter) const {
    return OperFileName(env_, letter, month, year);
}

// Opens the current month's journal for reading; the caller owns the table. Returns nullptr when
// it cannot be opened.
std::unique_ptr<Tdbf> TTran::Open() const {
    auto t = std::make_unique<Tdbf>(Io());
    t->SetFileName(BKname(month_));
    if (!t->OpenRead()) return nullptr;
    return t;
}

// Picks the text for the environment's language, then records it and shows it.
void TTran::Report(std::string_view uk, std::string_view ru) { ReportText(std::string(Pick(env_.lang, uk, ru))); }

// The text is kept as the last error even when no prompt is present to show it.
void TTran::ReportText(const std::string& text) {
    lastError_ = text;
    if (env_.prompt) env_.prompt->Message(MessageKind::Error, text);
}

// --- the list -------------------------------------------------------------

void TTran::FreeTT() { entries_.clear(); }

// A month of 0 or above 12 is replaced by the current month. The call always succeeds.
bool TTran::Add(const TranEntry& entry) {
    TranEntry e = entry;
    if (e.month == 0 || e.month > 12) e.month = static_cast<std::uint8_t>(month_);
    entries_.push_back(e);
    return true;
}

// An index that is negative or past the end returns false and changes nothing. Erasing shifts
// later entries down by one.
bool TTran::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

std::optional<TranEntry> TTran::GetEntry(int index) const {
    if (index < 0 || index >= Count()) return std::nullopt;
    return entries_[static_cast<std::size_t>(index)];
}

bool TTran::PutEntry(int index, const TranEntry& entry) {
    if (index < 0 || index >= Count()) return false;
    entries_[static_cast<std::size_t>(index)] = entry;
    return true;
}

// Sums the list as loaded, so entries read by ReadWithDel include deleted records.
double TTran::TotalSum() const {
    double s = 0;
    for (const auto& e : entries_) s += e.rec.Sum();
    return s;
}

double TTran::TotalQuantity() const {
    double s = 0;
    for (const auto& e : entries_) s += e.rec.Quantity();
    return s;
}

// --- reading --------------------------------------------------------------

bool TTran::Scan(const CheckProc& accept, ScanKind kind, const Visitor* visit) {
    // Shared reader behind every Read and Collect call. Unless keep_ is set, the list is emptied
    // first; with keep_, successive reads add to it.
    if (!keep_) FreeTT();
    busy_ = true;
    scanned_ = 0;
    fileCount_ = 0;
    Tdbf t(Io());
    t.SetFileName(BKname(month_));
    if (!t.OpenRead()) {
        busy_ = false;
        // Any open failure other than a missing file is reported with the table's own problem text
        // and fails.
        if (t.Problem() == DbfProblem::NotFound) return true;  // no journal yet: an empty month
        ReportText(std::string(Pick(env_.lang, "помилка при зчитуванні!", "ошибка при чтении!")) + "\r" +
                   t.ProblemText(env_.lang));
        return false;
    }
    fileCount_ = t.RecordCount();
    // With block reading the whole file is loaded. When keepReadMemory_ is set, the buffer from
    // the previous scan is reused, and it is taken back after the loop for the next scan.
    if (env_.readBlock) {
        if (keepReadMemory_) t.AdoptImageMemory(std::move(readMemory_));
        t.LoadAll();  // file mode stays when memory is short
    }

    std::string caption;
    // Progress steps every 200 records by default, and every 100 for WithDeleted and Document.
    // WithDeleted always shows progress. Example: a Live scan of 1500 records shows steps at 200,
    // 400 … 1400.
    std::int64_t every = 200;
    bool show = fileCount_ >= kProgressFrom;
    const std::string month = MonthName(month_, env_.lang, false);
    switch (kind) {
    case ScanKind::Live:
        caption = std::string(Pick(env_.lang, "читаємо проводки за ", "читаем проводки за ")) + month + "...";
        break;
    case ScanKind::WithDeleted:
        caption = std::string(Pick(env_.lang, "читаємо проводки за ", "читаем проводки за ")) + month + "...";
        every = 100;
        show = true;
        break;
    case ScanKind::Document:
        caption = std::string(Pick(env_.lang, "пошук за ", "поиск за ")) + month + "...";
        every = 100;
        break;
    case ScanKind::Operation:
        caption = std::string(Pick(env_.lang, "розшифровка операції...", "расшифровка операции..."));
        break;
    }
    NullStatusSink silent;
    // Without a status sink, or when progress is not shown, steps go to a local sink that drops
    // them.
    StatusSink& sink = env_.status && show ? *env_.status : silent;
    ProgressScope progress(sink, caption, fileCount_);

    // Growing the list step by step costs more than the reading itself on a
    // month of 100 000 records (every step copies and touches fresh pages).
    if (!accept && !visit) entries_.reserve(entries_.size() + static_cast<std::size_t>(fileCount_));
    const int dataLength = t.RecordLength() - 1;
    // One entry is reused for every record; push_back stores a copy of it.
    TranEntry e;
    while (t.ReadNext()) {
        ++scanned_;
        // scanned_ counts deleted records too, so progress follows the position in the file.
        if (scanned_ % every == 0) progress.Step(scanned_);
        const bool deleted = t.IsDeleted();
        // Only the WithDeleted kind keeps deleted records.
        if (deleted && kind != ScanKind::WithDeleted) continue;
        e.rec = tranz::FromData(t.DataPointer(), dataLength);
        // The filter sees only the record. Month, record number and the deleted flag are set after
        // it accepts.
        if (accept && !accept(e.rec)) continue;
        e.month = static_cast<std::uint8_t>(month_);
        e.recNo = t.RecordNumber();
        e.deleted = deleted;
        if (visit) (*visit)(e);
        else entries_.push_back(e);
    }
    // The error is checked only after the loop. Records already taken stay in the list, or were
    // already visited, even when false is returned.
    const bool failed = t.Error();
    // The image buffer is taken back before Close so the next scan can reuse it.
    if (keepReadMemory_) readMemory_ = t.TakeImageMemory();
    t.Close();
    busy_ = false;
    if (failed) {
        Report("помилка при зчитуванні!", "ошибка при чтении!");
        return false;
    }
    return true;
}

// These three readers use the filter stored on the object. ReadWithDel marks deleted records
// through entry.deleted, and ReadEach hands records to the visitor instead of the list.
bool TTran::Read() { return Scan(filter_, ScanKind::Live); }
bool TTran::ReadWithDel() { return Scan(filter_, ScanKind::WithDeleted); }
bool TTran::ReadEach(const Visitor& visit) { return Scan(filter_, ScanKind::Live, &visit); }

// Takes records whose debit or credit account matches the code under CodeMatches.
bool TTran::ReadForSheet(const AccountCode& a) {
    return Scan([&](const tranz& t) { return CodeMatches(t.Debit(), a) || CodeMatches(t.Credit(), a); },
                ScanKind::Live);
}

// The same test as ReadForSheet, limited to days strictly before day; day itself is left out.
bool TTran::ReadTillDay(const AccountCode& a, int day) {
    return Scan(
        [&](const tranz& t) { return t.Day() < day && (CodeMatches(t.Debit(), a) || CodeMatches(t.Credit(), a)); },
        ScanKind::Live);
}

// Both sides must match: the debit against dt and the credit against kt.
bool TTran::ReadForSheetKor(const AccountCode& dt, const AccountCode& kt) {
    return Scan([&](const tranz& t) { return CodeMatches(t.Debit(), dt) && CodeMatches(t.Credit(), kt); },
                ScanKind::Live);
}

// The day range includes both first and last.
bool TTran::ReadForSheetKorDayInterval(const AccountCode& dt, const AccountCode& kt, int first, int last) {
    return Scan(
        [&](const tranz& t) {
            return t.Day() >= first && t.Day() <= last && CodeMatches(t.Debit(), dt) && CodeMatches(t.Credit(), kt);
        },
        ScanKind::Live);
}

bool TTran::ReadForSheetKorDayIntervalAn(const AccountCode& dt, const AccountCode& kt, int first, int last,
                                         std::uint32_t key) {
    // key packs the letter in its low byte and the object in the next 16 bits; higher bits are
    // ignored. Example: 0x01234B gives letter 0x4B and object 0x0123.
    const std::uint8_t letter = static_cast<std::uint8_t>(key & 0xFF);
    const std::uint16_t object = static_cast<std::uint16_t>((key >> 8) & 0xFFFF);
    return Scan(
        [&](const tranz& t) {
            // The debit side is tested only when kt is a wildcard, and the credit side only when
            // dt is one. If neither is a wildcard, nothing matches.
            if (t.Day() < first || t.Day() > last) return false;
            if (kt.IsWildcard() && CodeMatches(t.Debit(), dt) && t.DebitLetter() == letter &&
                t.DebitObject() == object)
                return true;
            return dt.IsWildcard() && CodeMatches(t.Credit(), kt) && t.CreditLetter() == letter &&
                   t.CreditObject() == object;
        },
        ScanKind::Live);
}

bool TTran::ReadForShCode(const AccountCode& a, std::uint8_t letter, std::uint16_t object) {
    return Scan(
        [&](const tranz& t) {
            // Account, letter and object must all match on the same side.
            return (CodeMatches(t.Debit(), a) && t.DebitLetter() == letter && t.DebitObject() == object) ||
                   (CodeMatches(t.Credit(), a) && t.CreditLetter() == letter && t.CreditObject() == object);
        },
        ScanKind::Live);
}

bool TTran::ReadForShCodeDoc(const AccountCode& a, std::uint8_t letter, std::uint16_t object,
                             std::string_view docDos) {
    return Scan(
        [&](const tranz& t) {
            // The document is checked first; after it comes the same test as ReadForShCode.
            if (!SameDoc(t, docDos)) return false;
            return (CodeMatches(t.Debit(), a) && t.DebitLetter() == letter && t.DebitObject() == object) ||
                   (CodeMatches(t.Credit(), a) && t.CreditLetter() == letter && t.CreditObject() == object);
        },
        ScanKind::Live);
}

bool TTran::ReadForAnCode(std::uint8_t letter, std::uint16_t object) {
    return Scan(
        [&](const tranz& t) {
            // Any of the four analytic pairs may match: the first and second pair on each side. No
            // account is checked.
            return (t.DebitLetter() == letter && t.DebitObject() == object) ||
                   (t.CreditLetter() == letter && t.CreditObject() == object) ||
                   (t.DebitLetter2() == letter && t.DebitObject2() == object) ||
                   (t.CreditLetter2() == letter && t.CreditObject2() == object);
        },
        ScanKind::Live);
}

bool TTran::ReadTranForDoc(AnalyticPair doc) {
    // A document whose object is 0 matches nothing. The list is only cleared (unless keep_) and
    // true is returned without reading the file.
    if (doc.object == 0) {
        if (!keep_) FreeTT();
        return true;
    }
    return Scan(
        [&](const tranz& t) {
            // A record matches when any of its four extra pairs equals the document.
            return t.Extra(tranz::kDd1) == doc || t.Extra(tranz::kDd2) == doc || t.Extra(tranz::kDc1) == doc ||
                   t.Extra(tranz::kDc2) == doc;
        },
        ScanKind::Document);
}

bool TTran::OnOper(std::uint16_t numOp, std::uint8_t task, std::uint8_t item) {
    // Matches on operation number, task and item together.
    return Scan([&](const tranz& t) { return t.NumOp() == numOp && t.Task() == task && t.Item() == item; },
                ScanKind::Operation);
}

// Fast path for an operation whose records lie together. A start below 1 goes straight to the full
// scan.
bool TTran::OnOperFromPos(std::uint16_t numOp, std::uint8_t task, std::uint8_t item, std::int32_t fromRecord) {
    if (fromRecord < 1) return OnOper(numOp, task, item);
    if (!keep_) FreeTT();
    Tdbf t(Io());
    t.SetFileName(BKname(month_));
    bool found = false;
    // Reading starts at fromRecord, which must lie inside the file.
    if (t.OpenRead() && fromRecord <= t.RecordCount() && t.Go(fromRecord)) {
        busy_ = true;
        const int dataLength = t.RecordLength() - 1;
        int misses = 0;
        TranEntry e;
        while (t.ReadNext()) {
            e.rec = tranz::FromData(t.DataPointer(), dataLength);
            const bool match = !t.IsDeleted() && e.rec.NumOp() == numOp && e.rec.Task() == task &&
                               e.rec.Item() == item;
            // Before the run starts, up to 50 other records are skipped, and deleted records of
            // the operation do not count toward that limit. Once the run has started, the first
            // record that does not match ends it.
            if (!match) {
                if (found) break;
                if (t.IsDeleted() && e.rec.NumOp() == numOp && e.rec.Task() == task && e.rec.Item() == item)
                    continue;  // a deleted one of the operation does not end the run
                if (++misses > 50) break;
                continue;
            }
            found = true;
            e.month = static_cast<std::uint8_t>(month_);
            e.recNo = t.RecordNumber();
            e.deleted = false;
            entries_.push_back(e);
        }
        busy_ = false;
    }
    t.Close();
    // When nothing was found, or the file could not be opened, or the start was outside the file,
    // a full OnOper scan runs instead.
    return found || OnOper(numOp, task, item);
}

// excludedOp is compared with the operation number. An object2 of -1 accepts any second object,
// and the letter is not checked.
bool TTran::CollectForTovar(const AccountCode& a, int object, int object2, int excludedOp, double price) {
    return Scan(
        [&, object, object2](const tranz& t) {
            const bool debit = CodeMatches(t.Debit(), a) && t.DebitObject() == object &&
                               (object2 == -1 || t.DebitObject2() == object2);
            const bool credit = CodeMatches(t.Credit(), a) && t.CreditObject() == object &&
                                (object2 == -1 || t.CreditObject2() == object2);
            return (debit || credit) && t.NumOp() != excludedOp && PriceMatches(t, price);
        },
        ScanKind::Live);
}

bool TTran::CollectTovOborot(const AccountCode& a, std::uint8_t letter, int object, int object2, int side,
                             std::string_view docDos, double price) {
    // The lambda captures this local copy by reference, which is valid because Scan finishes
    // before the function returns.
    const std::string doc(docDos);
    return Scan(
        [&, letter, object, object2, side](const tranz& t) {
            // A document of "*" accepts any document.
            if (doc != "*" && !SameDoc(t, doc)) return false;
            if (!PriceMatches(t, price)) return false;
            // side 1 tests only the debit, side 2 only the credit, and any other value both. A
            // letter of 0 or a negative object accepts any value.
            const bool debit = side != 2 && CodeMatches(t.Debit(), a) && (letter == 0 || t.DebitLetter() == letter) &&
                               (object < 0 || t.DebitObject() == object) &&
                               SecondObjectMatches(t.DebitObject2(), object2);
            const bool credit = side != 1 && CodeMatches(t.Credit(), a) &&
                                (letter == 0 || t.CreditLetter() == letter) &&
                                (object < 0 || t.CreditObject() == object) &&
                                SecondObjectMatches(t.CreditObject2(), object2);
            return debit || credit;
        },
        ScanKind::Live);
}

bool TTran::CollectTovOborotDoc(int variant, const AccountCode& a, std::uint8_t letter, int object, int object2,
                                int side, std::string_view docDos, double price) {
    const std::string doc(docDos);
    // Variant 2 takes the letter and object from the second extra pair of each side; any other
    // variant takes the first.
    const tranz::Offset debitPair = variant == 2 ? tranz::kDd2 : tranz::kDd1;
    const tranz::Offset creditPair = variant == 2 ? tranz::kDc2 : tranz::kDc1;
    auto pairMatches = [letter, object](AnalyticPair p) {
        // The wanted object is compared as an unsigned 32-bit value, and a negative object accepts
        // any.
        return (letter == 0 || p.letter == letter) && (object < 0 || p.object == static_cast<std::uint32_t>(object));
    };
    return Scan(
        [&, object2, side](const tranz& t) {
            if (doc != "*" && !SameDoc(t, doc)) return false;
            if (!PriceMatches(t, price)) return false;
            const bool debit = side != 2 && CodeMatches(t.Debit(), a) && pairMatches(t.Extra(debitPair)) &&
                               SecondObjectMatches(t.DebitObject2(), object2);
            const bool credit = side != 1 && CodeMatches(t.Credit(), a) && pairMatches(t.Extra(creditPair)) &&
                                SecondObjectMatches(t.CreditObject2(), object2);
            return debit || credit;
        },
        ScanKind::Live);
}

// Reads one live record by its number, counted from 1. Failure to open, range, seek, read or
// deleted-record failures all return false with the list already cleared (unless keep_), and
// unlike Scan no error is reported.
bool TTran::ReadOne(std::int32_t recNo) {
    if (!keep_) FreeTT();
    Tdbf t(Io());
    t.SetFileName(BKname(month_));
    if (!t.OpenRead()) return false;
    if (recNo < 1 || recNo > t.RecordCount() || !t.Go(recNo) || !t.ReadNext() || t.IsDeleted()) return false;
    TranEntry e;
    e.rec = tranz::FromData(t.DataPointer(), t.RecordLength() - 1);
    // The object's filter applies here as in Read.
    if (filter_ && !filter_(e.rec)) return false;
    e.month = static_cast<std::uint8_t>(month_);
    e.recNo = recNo;
    entries_.push_back(e);
    return true;
}

} // namespace srw
