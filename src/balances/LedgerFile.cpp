/*
 * Encodes and decodes the fixed-width records of files A, B, C and the stamp file, reads them
 * through Tdbf, checks file A's blocks against the chart, and hashes blocks and the chart for the
 * stamps. Stamp writers run under the stamp file's writer lock: DropStamps makes months from a
 * given one stale before a recalculation writes, and WriteStamp records a month once its block is
 * written. Record layouts here must match the field tables below byte for byte.
 */
#include "balances/LedgerFile.h"

#include <cstring>

#include "ledger/Chart.h"
#include "storage/PathResolver.h"
#include "storage/common/Dates.h"

namespace srw {

namespace {

void PutCode(std::string& s, std::size_t at, const AccountCode& c) { c.WriteTo(s.data() + at); }
// memcpy copies the bytes as they lie in memory and needs no alignment in the record buffer.
void PutF64(std::string& s, std::size_t at, double v) { std::memcpy(s.data() + at, &v, 8); }
void PutI64(std::string& s, std::size_t at, std::int64_t v) { std::memcpy(s.data() + at, &v, 8); }
double F64(const std::uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
std::int64_t I64(const std::uint8_t* p) {
    std::int64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
AccountCode Code(const std::uint8_t* p) { return AccountCode::FromBytes({reinterpret_cast<const char*>(p), 6}); }

// 64-bit FNV-1a: each byte is XORed in, then the hash is multiplied by the prime.
constexpr std::uint64_t kFnvBasis = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
std::uint64_t Fnv(std::uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * kFnvPrime;
    return h;
}

struct Field {
    const char* name;
    int length;
};
// Field lengths sum to each record's data size: A is 3+3+1+8*4 = 39, B is 1+3*4+8 = 21, C is
// 3+3+1+8 = 15, S is 1+8*4 = 33.
constexpr Field kA[] = {{"SH", 3}, {"SUBSH", 3}, {"MONTH", 1}, {"DEBET", 8}, {"CREDIT", 8}, {"SLDDT", 8}, {"SLDCT", 8}};
constexpr Field kB[] = {{"MONTH", 1}, {"DT_SH", 3}, {"DT_SUB", 3}, {"CT_SH", 3}, {"CT_SUB", 3}, {"SUM", 8}};
constexpr Field kC[] = {{"SH", 3}, {"SUBSH", 3}, {"MONTH", 1}, {"SUM", 8}};
constexpr Field kS[] = {{"MONTH", 1}, {"JSIZE", 8}, {"JTIME", 8}, {"ABLOCK", 8}, {"CHART", 8}};


// Stamps are written by the recalculation only, which already holds the
// run lock; a busy stamp file means another program is at it.
const char* StampRetryText() { return "ошибка блокировки базы Главной книги (S)!\rПродолжить попытки?"; }

} // namespace

std::string mbrec::Encode() const {
    std::string s(kDataSize, ' ');
    PutCode(s, 0, code);
    // The month fits one byte; Decode reads it back unsigned, so 0-12 round-trip.
    s[6] = static_cast<char>(month);
    PutF64(s, 7, debet);
    PutF64(s, 15, credit);
    PutF64(s, 23, slddt);
    PutF64(s, 31, sldct);
    return s;
}

mbrec mbrec::Decode(const std::uint8_t* d) {
    return mbrec{Code(d), d[6], F64(d + 7), F64(d + 15), F64(d + 23), F64(d + 31)};
}

std::string mbkorrec::Encode() const {
    std::string s(kDataSize, ' ');
    EncodeTo(s.data());
    return s;
}

void mbkorrec::EncodeTo(char* data) const {
    data[0] = static_cast<char>(month);
    debit.WriteTo(data + 1);
    credit.WriteTo(data + 7);
    std::memcpy(data + 13, &sum, 8);
}

mbkorrec mbkorrec::Decode(const std::uint8_t* d) { return mbkorrec{d[0], Code(d + 1), Code(d + 7), F64(d + 13)}; }

std::string mbexprec::Encode() const {
    std::string s(kDataSize, ' ');
    PutCode(s, 0, code);
    s[6] = static_cast<char>(month);
    PutF64(s, 7, sum);
    return s;
}

mbexprec mbexprec::Decode(const std::uint8_t* d) { return mbexprec{Code(d), d[6], F64(d + 7)}; }

std::string MonthStamp::Encode() const {
    std::string s(kDataSize, ' ');
    s[0] = static_cast<char>(month);
    PutI64(s, 1, journalSize);
    PutI64(s, 9, journalTime);
    // The hashes go through int64 only to reuse PutI64; Decode casts back, so every bit survives.
    PutI64(s, 17, static_cast<std::int64_t>(blockHash));
    PutI64(s, 25, static_cast<std::int64_t>(chartHash));
    return s;
}

MonthStamp MonthStamp::Decode(const std::uint8_t* d) {
    return MonthStamp{d[0], I64(d + 1), I64(d + 9), static_cast<std::uint64_t>(I64(d + 17)),
                      static_cast<std::uint64_t>(I64(d + 25))};
}

LedgerFile::LedgerFile(std::string folder, int year) : folder_(std::move(folder)), year_(year) {}

std::string LedgerFile::Name(char letter) const { return std::string("m") + letter + YearSuffix(year_) + ".dbf"; }
std::string LedgerFile::Path(char letter) const { return folder_ + Name(letter); }

void LedgerFile::AddFields(Tdbf& table, char letter) {
    auto add = [&](const auto& fields) {
        for (const Field& f : fields) table.AddField(f.name, 'C', 0, f.length);
    };
    switch (letter) {
    case 'A': add(kA); break;
    case 'B': add(kB); break;
    case 'C': add(kC); break;
    // Any letter other than A, B or C gets the stamp file's fields.
    default: add(kS); break;
    }
}

bool LedgerFile::OpenOrCreate(Tdbf& table, char letter) const {
    table.SetFileName(Path(letter));
    if (table.OpenWrite()) return true;
    // Only a missing file is created; any other open problem is a failure, never a new empty file.
    if (table.Problem() != DbfProblem::NotFound) return false;
    AddFields(table, letter);
    // Every creation outcome except Failed is accepted.
    return table.CreateFileExclusive() != Tdbf::CreateOutcome::Failed;
}

template <class Rec>
ReadState LedgerFile::ReadAll(char letter, std::vector<Rec>& out) const {
    out.clear();
    Tdbf t;
    t.SetFileName(Path(letter));
    if (!t.OpenRead()) return t.Problem() == DbfProblem::NotFound ? ReadState::Missing : ReadState::Failed;
    // RecordLength counts the one-byte deletion flag, so file A must report 40; any other layout
    // reads as Failed rather than being decoded at the wrong offsets.
    if (t.RecordLength() - 1 != Rec::kDataSize) return ReadState::Failed;
    t.LoadAll();
    out.reserve(static_cast<std::size_t>(t.RecordCount()));
    while (t.ReadNext())
        if (!t.IsDeleted()) out.push_back(Rec::Decode(t.DataPointer()));
    return t.Error() ? ReadState::Failed : ReadState::Ok;
}

ReadState LedgerFile::ReadA(std::vector<mbrec>& out) const { return ReadAll<mbrec>('A', out); }
ReadState LedgerFile::ReadB(std::vector<mbkorrec>& out) const { return ReadAll<mbkorrec>('B', out); }
ReadState LedgerFile::ReadC(std::vector<mbexprec>& out) const { return ReadAll<mbexprec>('C', out); }
ReadState LedgerFile::ReadStamps(std::vector<MonthStamp>& out) const { return ReadAll<MonthStamp>('S', out); }

ReadState LedgerFile::ReadRawA(std::vector<std::string>& out) const {
    out.clear();
    Tdbf t;
    t.SetFileName(Path('A'));
    if (!t.OpenRead()) return t.Problem() == DbfProblem::NotFound ? ReadState::Missing : ReadState::Failed;
    if (t.RecordLength() - 1 != mbrec::kDataSize) return ReadState::Failed;
    t.LoadAll();
    // Positional file: a deleted record still holds its place.
    while (t.ReadNext()) out.emplace_back(reinterpret_cast<const char*>(t.DataPointer()), mbrec::kDataSize);
    return t.Error() ? ReadState::Failed : ReadState::Ok;
}

int LedgerFile::ValidBlocks(const std::vector<mbrec>& a, const Chart& chart) {
    const int n = chart.AccountCount();
    if (n == 0) return 0;
    // Records past the last whole block are ignored: a chart of 3 rows and 8 records gives 2
    // blocks.
    const int blocks = static_cast<int>(a.size()) / n;
    for (int b = 0; b < blocks; ++b)
        for (int i = 0; i < n; ++i) {
            const mbrec& r = a[static_cast<std::size_t>(b * n + i)];
            // Block b (counted from 0) must hold month b + 1 with every code in chart order; the
            // first mismatching block's index is the count of leading valid blocks.
            if (!(r.code == chart.GetAccount(i).Code()) || r.month != b + 1) return b;
        }
    return blocks;
}

std::uint64_t LedgerFile::BlockHash(const std::vector<std::string>& raw, int block, int rows) {
    std::uint64_t h = kFnvBasis;
    for (int i = 0; i < rows; ++i) {
        // Blocks are counted from 1: block 2 of 3 rows hashes records 3, 4 and 5; records beyond
        // the file are left out.
        const std::size_t at = static_cast<std::size_t>((block - 1) * rows + i);
        if (at < raw.size()) h = Fnv(h, raw[at]);
    }
    return h;
}

// FNV over concatenated records equals FNV fed record by record, so this agrees with the vector
// overload for the same block.
std::uint64_t LedgerFile::BlockHash(std::string_view records) { return Fnv(kFnvBasis, records); }

std::uint64_t LedgerFile::ChartHash(const Chart& chart) {
    std::uint64_t h = kFnvBasis;
    // Only the code, type, flags, letter, opening rests and the kCode2 byte are hashed; edits to
    // other bytes of a chart record leave computed months current.
    for (const ChartRecord& r : chart.Records()) {
        const std::string_view b = r.bytes();
        h = Fnv(h, b.substr(0, 6));                               // code
        h = Fnv(h, b.substr(ChartRecord::kType, 3));              // type, flags, letter
        h = Fnv(h, b.substr(ChartRecord::kDebet, 16));            // opening rests
        h = Fnv(h, b.substr(ChartRecord::kCode2, 1));
    }
    return h;
}

bool LedgerFile::Lock(Tdbf& table, std::string_view tableName, std::string_view retryText, UserPrompt* prompt) {
    ScriptedPrompt batch;
    // A null prompt becomes a scripted batch prompt, so callers without a person still lock.
    UserPrompt& p = prompt ? *prompt : batch;
    if (!p.Interactive()) return table.LockHeaderAsking(tableName, p);
    // The interactive loop has no bound: only a lock or a Cancel ends it.
    for (;;) {
        if (table.LockHeader()) return true;
        if (!p.OkCancel(retryText)) return false;
    }
}

bool LedgerFile::DropStamps(int months, UserPrompt* prompt) const {
    Tdbf t;
    t.SetFileName(Path('S'));
    // No stamp file means no month is current, so there is nothing to drop.
    if (!t.OpenWrite()) return t.Problem() == DbfProblem::NotFound;
    // Nothing to drop: no lock and no write (a run drops before every
    // month, and each write is a flush to disk).
    if (t.RecordCount() <= months) return true;
    if (!Lock(t, Name('S'), StampRetryText(), prompt)) return false;
    // Checked again under the lock: another writer may have cut the file after the first count.
    if (t.RecordCount() > months) t.SetRecordCount(static_cast<std::uint32_t>(months));
    return t.UnlockHeader();
}

bool LedgerFile::WriteStamp(const MonthStamp& stamp, UserPrompt* prompt) const {
    Tdbf t;
    if (!OpenOrCreate(t, 'S') || !Lock(t, Name('S'), StampRetryText(), prompt)) return false;
    const int before = stamp.month - 1;
    // Record k is month k: for month 5 the file is cut to 4 records, so stamps of months 5 and
    // later are gone.
    if (t.RecordCount() > before) t.SetRecordCount(static_cast<std::uint32_t>(before));
    bool ok = true;
    // Months without a stamp of their own read as stale (MONTH 0).
    for (int m = t.RecordCount(); ok && m < before; ++m) ok = t.AppendData(MonthStamp{}.Encode().data());
    ok = ok && t.AppendData(stamp.Encode().data());
    // The header is unlocked even when an append failed.
    return t.UnlockHeader() && ok;
}

std::string OpenErrorText(Lang lang, std::string_view name) {
    // Pick chooses the prefix for `lang`; the name follows unchanged.
    return std::string(Pick(lang, "помилка відкриття ", "ошибка открытия ")) + std::string(name);
}

} // namespace srw
