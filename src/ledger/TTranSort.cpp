// TTran: the three orders of a list, the operation behind an entry and the
// substitution of transit accounts.
//
// Every sort compares keys that are each a total order (doubles by IEEE
// totalOrder, so a NaN amount cannot break the sort; document numbers
// numbers-before-texts) and, last, the place in the list, so that equal
// entries keep the order in which they were read (the order of the file).

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstring>
#include <memory>

#include "ledger/TTran.h"
#include "storage/Tdbf.h"

namespace srw {

namespace {

// 0 when the debit matches the pattern (those come first), then 0 when the
// credit does not (those with the credit on the pattern come last).
int SideRank(const tranz& t, const AccountCode& pattern) {
    return (CodeMatches(t.Debit(), pattern) ? 0 : 2) + (CodeMatches(t.Credit(), pattern) ? 1 : 0);
}

// A document number as a sort key: numbers (digits with optional blanks
// around them) before texts; numbers by value, compared on their digits
// without leading zeros so that no length overflows; texts by their bytes.
struct DocKey {
    bool number = false;
    std::string text;  // digits without leading zeros, or the whole text

    static DocKey Of(std::string_view s) {
        std::size_t b = 0, e = s.size();
        while (b < e && s[b] == ' ') ++b;
        while (e > b && s[e - 1] == ' ') --e;
        const std::string_view core = s.substr(b, e - b);
        const bool digits = !core.empty() && std::all_of(core.begin(), core.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        DocKey k;
        if (!digits) {
            k.text = std::string(s);
            return k;
        }
        std::size_t z = 0;
        while (z + 1 < core.size() && core[z] == '0') ++z;
        k.number = true;
        k.text = std::string(core.substr(z));
        return k;
    }

    friend bool operator==(const DocKey& a, const DocKey& b) { return a.number == b.number && a.text == b.text; }
    friend std::strong_ordering operator<=>(const DocKey& a, const DocKey& b) {
        if (a.number != b.number) return a.number ? std::strong_ordering::less : std::strong_ordering::greater;
        if (a.number && a.text.size() != b.text.size()) return a.text.size() <=> b.text.size();
        const int c = a.text.compare(b.text);
        return c <=> 0;
    }
};

// A double as an unsigned key in IEEE totalOrder: negative values flipped
// whole, positive ones with the sign bit set.
std::uint64_t OrderedBits(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// The fixed part of every order: month, day, side rank, then a sort's own
// number (amount bits), the six document bytes and the operation number.
struct FixedKey {
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t side = 0;
    std::uint64_t number = 0;
    std::array<std::uint8_t, tranz::kDocSize> doc{};
    std::uint16_t numOp = 0;
    auto operator<=>(const FixedKey&) const = default;
};

FixedKey KeyOf(const TranEntry& e) {
    FixedKey k;
    k.month = e.month;
    k.day = static_cast<std::uint8_t>(e.rec.Day());
    k.numOp = e.rec.NumOp();
    std::memcpy(k.doc.data(), e.rec.Doc().data(), tranz::kDocSize);
    return k;
}

// Sorts the entries by their keys; equal keys keep their places relative to
// each other (the index is the last key), so the order is total and stable.
// Only keys and indexes move during the sort; each entry is moved once.
template <typename Key>
void SortEntries(std::vector<TranEntry>& entries, std::vector<Key> keys) {
    std::vector<std::uint32_t> order(entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (auto c = keys[a] <=> keys[b]; c != 0) return c < 0;
        return a < b;
    });
    std::vector<TranEntry> sorted;
    sorted.reserve(entries.size());
    for (std::uint32_t i : order) sorted.push_back(entries[i]);
    entries.swap(sorted);
}

} // namespace

void TTran::SortByDay() {
    std::vector<FixedKey> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) keys.push_back(KeyOf(e));
    SortEntries(entries_, std::move(keys));
}

void TTran::SortByDaySum(const AccountCode& pattern) {
    std::vector<FixedKey> keys;
    keys.reserve(entries_.size());
    for (const auto& e : entries_) {
        FixedKey k = KeyOf(e);
        k.side = static_cast<std::uint8_t>(SideRank(e.rec, pattern));
        k.number = OrderedBits(e.rec.Sum());
        keys.push_back(k);
    }
    SortEntries(entries_, std::move(keys));
}

void TTran::SortByDayAndOperDoc(const AccountCode& pattern, const DocOf& docOf) {
    if (!docOf) {
        // The entries' own six-byte documents fit one integer each: numbers
        // by value, then texts by their bytes, as DocKey orders them.
        std::vector<FixedKey> keys;
        keys.reserve(entries_.size());
        for (const auto& e : entries_) {
            FixedKey k = KeyOf(e);
            k.side = static_cast<std::uint8_t>(SideRank(e.rec, pattern));
            const DocKey d = DocKey::Of(e.rec.Doc());
            if (d.number) {
                k.number = std::stoull(d.text);
            } else {
                k.number = std::uint64_t{1} << 62;
                for (std::size_t i = 0; i < tranz::kDocSize; ++i)
                    k.number |= std::uint64_t{k.doc[i]} << (8 * (tranz::kDocSize - 1 - i));
            }
            k.doc = {};
            keys.push_back(k);
        }
        SortEntries(entries_, std::move(keys));
        return;
    }
    // The document keys are worked out once per entry (a look-up may read a
    // file) and replaced by their rank among themselves, so that the sort
    // itself compares fixed keys only.
    std::vector<std::pair<DocKey, std::uint32_t>> docs;
    docs.reserve(entries_.size());
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const TranEntry& e = entries_[i];
        docs.emplace_back(DocKey::Of(docOf ? docOf(e) : std::string(e.rec.Doc())), i);
    }
    std::sort(docs.begin(), docs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FixedKey> keys(entries_.size());
    std::uint64_t rank = 0;
    for (std::size_t j = 0; j < docs.size(); ++j) {
        if (j > 0 && docs[j - 1].first != docs[j].first) ++rank;
        const std::uint32_t i = docs[j].second;
        FixedKey& k = keys[i];
        k.month = entries_[i].month;
        k.day = static_cast<std::uint8_t>(entries_[i].rec.Day());
        k.side = static_cast<std::uint8_t>(SideRank(entries_[i].rec, pattern));
        k.number = rank;  // the document bytes stay blank: the rank is the document's place
        k.numOp = entries_[i].rec.NumOp();
    }
    SortEntries(entries_, std::move(keys));
}

bool TTran::GetSROper(int index, std::array<std::uint8_t, 92>& buffer) const {
    buffer.fill(0);
    const auto e = GetEntry(index);
    if (!e || (e->rec.Task() != '0' && e->rec.Task() != '1')) return false;
    const auto name = OperName(e->month, year_, e->rec.Item());
    if (!name) return false;
    Tdbf t(Io());
    t.SetFileName(*name);
    t.SetScrambled(env_.operationCoding);
    const std::int32_t n = e->rec.NumOp();
    if (!t.OpenRead() || n < 1 || n > t.RecordCount() || !t.Go(n) || !t.ReadNext()) return false;
    const std::size_t length = std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(t.RecordLength() - 1));
    std::memcpy(buffer.data(), t.DataPointer(), length);
    return true;
}

void TTran::SubstTransInOper(const AccountCode& transit) {
    std::unique_ptr<Tdbf> t;
    int openMonth = 0;
    for (auto& e : entries_) {
        const bool debitSide = CodeMatches(e.rec.Debit(), transit);
        const bool creditSide = CodeMatches(e.rec.Credit(), transit);
        if (!debitSide && !creditSide) continue;
        if (!t || openMonth != e.month) {
            t = std::make_unique<Tdbf>(Io());
            t->SetFileName(BKname(e.month));
            openMonth = e.month;
            if (!t->OpenRead()) continue;
            if (env_.readBlock) t->LoadAll();
        }
        if (!t->IsOpen() || e.recNo < 1 || e.recNo >= t->RecordCount() || !t->Go(e.recNo + 1)) continue;
        const int dataLength = t->RecordLength() - 1;
        while (t->ReadNext()) {
            const tranz r = tranz::FromData(t->DataPointer(), dataLength);
            if (r.Task() != e.rec.Task() || r.Item() != e.rec.Item() || r.NumOp() != e.rec.NumOp()) break;
            if (t->IsDeleted()) continue;
            if (debitSide && CodeMatches(r.Credit(), transit)) {
                e.rec.SetDebit(r.Debit());
                e.rec.SetDebitLetter(r.DebitLetter());
                e.rec.SetDebitObject(r.DebitObject());
                break;
            }
            if (creditSide && CodeMatches(r.Debit(), transit)) {
                e.rec.SetCredit(r.Credit());
                e.rec.SetCreditLetter(r.CreditLetter());
                e.rec.SetCreditObject(r.CreditObject());
                break;
            }
        }
    }
}

} // namespace srw
