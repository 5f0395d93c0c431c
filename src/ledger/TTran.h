#pragma once
// TTran: the transactions of one month journal, read into a list, sorted,
// edited and appended. It is the only way into the journal files.
//
// Use: create for one task, set month, year, journal, keep and filter as
// needed, run one reading, then read the list through Count/GetEntry/Entries,
// sort it, or fill a list and append it with WriteTran. Destroyed after use.
//
// Locks and invariants (the table engine's rules, Tdbf.h, applied here):
//  - readers open the journal shared and take no lock;
//  - WriteTran appends under the journal's writer lock and tests the closed
//    month under that lock (see JournalFiles.h for the closing protocol);
//    a month's first journal is created with O_EXCL, so two workstations
//    posting the first transactions of a month cannot wipe each other;
//  - a batch is whole or nothing: the permissions of every entry are checked
//    before the first append, a write failure in the middle cuts the file
//    back to where the batch began, and the result is true only when every
//    entry that carries an amount or quantity was appended;
//  - in-place writes, deletion marks and restores take no lock, never change
//    the record count or the length of the file, and refuse record numbers
//    outside the file;
//  - nothing changes a closed month (accounting or second journal), except
//    after OverrideClosedMonth, and every such change is written to the log.
//
// Messages (bad lock, write errors, refusals, closed month) go to the prompt
// of the JournalEnv in its language and are kept in LastError().

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/JournalFiles.h"
#include "ledger/Tranz.h"
#include "storage/ImageBuffer.h"

namespace srw {

class Tdbf;

class TTran {
public:
    using CheckProc = std::function<bool(const tranz&)>;
    // The document number of the operation that produced an entry, for
    // SortByDayAndOperDoc; by default the entry's own N_DOK.
    using DocOf = std::function<std::string(const TranEntry&)>;

    enum class BatchPolicy {
        WholeBatch,   // one refused entry: nothing is appended
        SkipRefused,  // the permitted entries are appended; the result is still false
    };

    struct WriteReport {
        int appended = 0;
        int skippedZero = 0;  // no amount and no quantity: never written
        int refused = 0;      // refused by CheckRight
        std::string refusals; // CheckRight's lines
        bool monthClosed = false;
        std::int32_t firstRecord = 0;
    };

    explicit TTran(JournalEnv env);
    ~TTran();
    TTran(const TTran&) = delete;
    TTran& operator=(const TTran&) = delete;

    // --- configuration
    int Month() const { return month_; }
    // 0 and below select January, anything above 12 December.
    void SetMonth(int month);
    int Year() const { return year_; }
    void SetYear(int year) { year_ = year; }
    JournalKind Journal() const { return kind_; }
    void SetJournal(JournalKind kind) { kind_ = kind; }
    bool Keep() const { return keep_; }
    void SetKeep(bool keep) { keep_ = keep; }
    // Used by Read, ReadWithDel and ReadOne; the readings with their own
    // condition (ReadForSheet ...) and OnOper ignore it.
    void SetFilter(CheckProc filter) { filter_ = std::move(filter); }
    bool Busy() const { return busy_; }
    std::int32_t FileCount() const { return fileCount_; }
    std::int64_t Scanned() const { return scanned_; }
    const std::string& LastError() const { return lastError_; }
    const WriteReport& LastWrite() const { return report_; }
    const JournalEnv& Env() const { return env_; }

    // An administrator's explicit permission to change closed months through
    // this handle. Refused (false) without administrator mode or without a
    // work log; every change it allows is logged with the reason.
    bool OverrideClosedMonth(bool administrator, std::string_view reason);

    // --- files
    std::string BKname(int month) const;
    std::optional<std::string> OperName(int month, int year, std::uint8_t letter) const;
    // The month's journal opened for reading; null when there is none or it
    // cannot be opened. The caller closes it.
    std::unique_ptr<Tdbf> Open() const;

    // --- reading (each replaces the list unless keep is set; false on a
    // read error, which has then been reported)
    bool Read();
    bool ReadWithDel();
    // As Read, each transaction handed to `visit` as it is read instead of
    // kept: the list is left empty. For a caller that only sums a month and
    // would otherwise copy it whole first.
    using Visitor = std::function<void(const TranEntry&)>;
    bool ReadEach(const Visitor& visit);
    bool ReadForSheet(const AccountCode& pattern);
    bool ReadTillDay(const AccountCode& pattern, int day);
    bool ReadForSheetKor(const AccountCode& debit, const AccountCode& credit);
    bool ReadForSheetKorDayInterval(const AccountCode& debit, const AccountCode& credit, int first, int last);
    // key: analytic letter in the low byte, object number in the next 16 bits.
    bool ReadForSheetKorDayIntervalAn(const AccountCode& debit, const AccountCode& credit, int first, int last,
                                      std::uint32_t key);
    bool ReadForShCode(const AccountCode& account, std::uint8_t letter, std::uint16_t object);
    bool ReadForShCodeDoc(const AccountCode& account, std::uint8_t letter, std::uint16_t object,
                          std::string_view docDos);
    bool ReadForAnCode(std::uint8_t letter, std::uint16_t object);
    // Transactions that name a document in an extra analytic pair. A key
    // with object number 0 names no document and finds nothing.
    bool ReadTranForDoc(AnalyticPair document);
    bool OnOper(std::uint16_t numOp, std::uint8_t task, std::uint8_t item);
    bool OnOperFromPos(std::uint16_t numOp, std::uint8_t task, std::uint8_t item, std::int32_t fromRecord);
    // Goods: object2 -1 for any; price 0 for any.
    bool CollectForTovar(const AccountCode& pattern, int object, int object2, int excludedOp, double price);
    // side 1 debit (receipts), 2 credit (issues), anything else both; letter
    // 0 for any; object/object2 -1 for any (object2 0 also takes a blank
    // second object); docDos "*" for any.
    bool CollectTovOborot(const AccountCode& pattern, std::uint8_t letter, int object, int object2, int side,
                          std::string_view docDos, double price);
    // As CollectTovOborot, the object and letter taken from the first
    // (variant 1) or second (variant 2) extra analytic pair of the side.
    bool CollectTovOborotDoc(int variant, const AccountCode& pattern, std::uint8_t letter, int object, int object2,
                             int side, std::string_view docDos, double price);
    // One record into the list; false when it is deleted, outside the file
    // or refused by the filter.
    bool ReadOne(std::int32_t recNo);

    // --- the list
    void FreeTT();
    // A copy appended; a month of 0 or above 12 becomes the handle's month.
    bool Add(const TranEntry& entry);
    bool Add(const tranz& rec) { return Add(TranEntry{rec, 0, 0, false}); }
    bool Delete(int index);
    int Count() const { return static_cast<int>(entries_.size()); }
    // nullopt for an index outside the list.
    std::optional<TranEntry> GetEntry(int index) const;
    bool PutEntry(int index, const TranEntry& entry);
    const std::vector<TranEntry>& Entries() const { return entries_; }
    // The list's memory handed from one read to the next: a caller that reads
    // month after month keeps the pages of the first month instead of having
    // fresh ones faulted in and zeroed every month.
    std::vector<TranEntry> TakeEntries() { return std::exchange(entries_, {}); }
    void ReuseEntries(std::vector<TranEntry> spare) {
        spare.clear();
        entries_ = std::move(spare);
    }
    // The memory the journal is read into, handed on the same way: a handle
    // given it keeps it after each read until it is taken back.
    void ReuseReadMemory(ImageBuffer memory) {
        readMemory_ = std::move(memory);
        keepReadMemory_ = true;
    }
    ImageBuffer TakeReadMemory() {
        keepReadMemory_ = false;
        return std::move(readMemory_);
    }
    // The list replaced by `entries` (collected elsewhere).
    void AdoptEntries(std::vector<TranEntry> entries) { entries_ = std::move(entries); }
    double TotalSum() const;
    double TotalQuantity() const;

    // --- sorting (stable; every key a total order)
    void SortByDay();
    void SortByDaySum(const AccountCode& pattern);
    void SortByDayAndOperDoc(const AccountCode& pattern, const DocOf& docOf = {});

    // --- operations
    // The operation record behind an entry of TASK "0"/"1", zero-filled
    // first and unscrambled when the settings say so.
    bool GetSROper(int index, std::array<std::uint8_t, 92>& buffer) const;
    void SubstTransInOper(const AccountCode& transit);

    // --- writing
    bool WriteTran(std::int32_t* firstRecord = nullptr, BatchPolicy policy = BatchPolicy::WholeBatch);
    bool WriteOne(const TranEntry& entry);
    bool SaveEditedTran(const TranEntry& entry);
    bool DelTranByNum(std::int32_t recNo);
    bool RestoreTranByNum(std::int32_t recNo);
    bool DelTranOnOper(std::uint16_t numOp, std::uint8_t task, std::uint8_t item);
    bool DelTranOnTask(std::uint8_t task, std::uint8_t item);

private:
    enum class ScanKind { Live, WithDeleted, Document, Operation };
    // `visit` (may be null) takes each accepted entry instead of the list.
    bool Scan(const CheckProc& accept, ScanKind kind, const Visitor* visit = nullptr);
    std::string FileOf(int month) const;
    FileIo& Io() const;
    void Report(std::string_view uk, std::string_view ru);
    void ReportText(const std::string& text);
    // The month may be changed: open, or closed with the override logged.
    bool MonthWritable(int month, std::string_view action, const std::string& file);
    bool Overwrite(const TranEntry& entry, int month);
    bool MarkRecord(std::int32_t recNo, bool deleted);
    bool MarkWhere(const CheckProc& match);
    bool LockForAppend(Tdbf& table, const std::string& file);

    JournalEnv env_;
    std::vector<TranEntry> entries_;
    ImageBuffer readMemory_;
    bool keepReadMemory_ = false;
    int month_;
    int year_;
    JournalKind kind_ = JournalKind::Accounting;
    bool keep_ = false;
    CheckProc filter_;
    bool busy_ = false;
    std::int32_t fileCount_ = 0;
    std::int64_t scanned_ = 0;
    std::string lastError_;
    WriteReport report_;
    bool override_ = false;
    std::string overrideReason_;
};

} // namespace srw
