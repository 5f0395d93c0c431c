/*
 * Implements the two-pass posting. The constructor groups analytic rows by exact code and copies
 * in the pairs the items already hold. Add numbers each entry's codes, records analytic and wrong
 * entries, and counts postings per list. Finish lays out room for those counts, posts turnovers
 * and pairs in journal order, and may rebuild the items' lists. Pairs live in three parallel
 * arrays of mem_, each list a slice at start_[l] of length size_[l]: Layout places the slices, and
 * Append and AddCorrespondent write inside them.
 */
#include "balances/MbPosting.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ledger/Chart.h"

namespace srw {

namespace {

constexpr int kSides = 2;   // 0: the debit list of an item, 1: its credit list
// A key holds the list number in its top 16 bits and a code or account number below them.
constexpr int kListShift = 48;
// Marks an entry with a code outside the chart; Finish skips it.
constexpr std::uint32_t kNotPosted = ~std::uint32_t{0};
// Masks the low 8*kPartSize bits of a packed code, which serve as its account key.
constexpr std::uint64_t kAccountBits = (std::uint64_t{1} << (8 * AccountCode::kPartSize)) - 1;

// A row index (plus one) and an analytic group (plus one) fit the tables
// below, and a list number (item * 2 + side) stays below the empty key's
// top 16 bits; the chart never holds more rows than that allows.
static_assert(Chart::kMaxAccounts * kSides < 0xFFFF);

// Position of the first value equal to `want`, or n. Most searches of a
// busy month are misses that run the whole list: compares go eight at a
// time with one branch.
std::size_t FirstEqual(const std::uint32_t* v, std::size_t n, std::uint32_t want) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Puts `want` into all four 32-bit lanes.
    const __m128i w = _mm_set1_epi32(static_cast<int>(want));
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i)), w);
        const __m128i b = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i + 4)), w);
        // Packing the two 4-lane masks into 16-bit lanes and taking the byte mask gives two bits
        // per value, so a hit at value k sets bit 2k. A single hit at v[i+5] sets bits 10 and 11,
        // and 10 / 2 = 5.
        const int hits = _mm_movemask_epi8(_mm_packs_epi32(a, b));
        if (hits) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(hits))) / 2;
    }
#endif
    while (i < n && v[i] != want) ++i;
    return i;
}

std::uint64_t Key(std::size_t list, std::uint32_t number) {
    return static_cast<std::uint64_t>(list) << kListShift | number;
}

AccountCode CodeOf(const std::uint8_t* bytes) {
    return AccountCode::FromBytes({reinterpret_cast<const char*>(bytes), AccountCode::kSize});
}

} // namespace

// rows_ is the item count and also stands as the row of any code outside the chart. rowGroup_
// starts at -1, meaning no analytic group.
MbPosting::MbPosting(const Chart& chart, std::vector<obitem>& items, Memory* memory)
    : chart_(chart), items_(items), rows_(static_cast<int>(items.size())), numberOf_(items.size()),
      accountNumber_(items.size()), rowGroup_(items.size(), -1), mem_(memory ? *memory : own_),
      start_(items.size() * kSides, 0), size_(items.size() * kSides, 0), postings_(items.size() * kSides, 0) {
    // A month names about as many codes as the chart has rows: sized for
    // that at once rather than grown and rehashed step by step.
    codes_.reserve(items.size());
    // Only rows flagged kRecalcWithLedger get a group. Rows with the same exact code share one,
    // because Emplace returns the number already stored and only a new number (g == next) adds an
    // entry list.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!(items_[i].flags & ChartRecord::kRecalcWithLedger)) continue;
        const auto next = static_cast<std::uint32_t>(groupEntries_.size());
        const std::uint32_t g = groupOfCode_.Emplace(FlatCodeMap::PackCode(items_[i].code), next);
        if (g == next) groupEntries_.emplace_back();
        rowGroup_[i] = static_cast<int>(g);
    }
    // Pairs already in the lists (a table posted before) stay first.
    std::vector<std::uint32_t> held(size_.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        held[i * kSides] = static_cast<std::uint32_t>(items_[i].debitCorr.size());
        held[i * kSides + 1] = static_cast<std::uint32_t>(items_[i].creditCorr.size());
        any = any || held[i * kSides] + held[i * kSides + 1] > 0;
    }
    if (!any) return;
    // With nothing posted yet, Layout only places the slices. The Appends then copy each held pair
    // into its slice in list order, numbering its code.
    Layout(held);
    for (std::size_t i = 0; i < items_.size(); ++i)
        for (int side = 0; side < kSides; ++side)
            for (const Correspondent& p : side == 0 ? items_[i].debitCorr : items_[i].creditCorr)
                Append(i * kSides + static_cast<std::size_t>(side),
                       Number(reinterpret_cast<const std::uint8_t*>(p.code.bytes().data())), p.sum);
}

// Each distinct code is resolved once: its row, group, account number and flags are cached in
// codes_ under a dense number.
std::uint32_t MbPosting::Number(const std::uint8_t* codeBytes) {
    const std::uint64_t key = FlatCodeMap::PackBytes(codeBytes, AccountCode::kSize);
    if (const std::uint32_t* known = numberOf_.Find(key)) return *known;
    CodeInfo info;
    info.code = CodeOf(codeBytes);
    // The clamp gives every code outside the chart the single row value rows_, which Add tests
    // for.
    info.row = std::min(chart_.IndexOf(info.code), rows_);
    const std::uint32_t* g = groupOfCode_.Find(key);
    info.group = g ? static_cast<int>(*g) : -1;
    // Codes with the same account bits get one account number, since Emplace keeps the first
    // number given.
    info.account = accountNumber_.Emplace(key & kAccountBits, static_cast<std::uint32_t>(accountNumber_.Size()));
    info.wildcard = codeBytes[0] == '*';
    info.whole = codeBytes[AccountCode::kPartSize] == ' ';
    const auto number = static_cast<std::uint32_t>(codes_.size());
    codes_.push_back(info);
    numberOf_.Emplace(key, number);
    return number;
}

void MbPosting::Layout(const std::vector<std::uint32_t>& extra) {
    // The arrays only grow: what is beyond the lists' sizes is never read.
    const auto atLeast = [](auto& v, std::size_t n) {
        if (v.size() < n) v.resize(n);
    };
    // total is the room needed: what each list holds plus what it may still get.
    std::size_t total = 0;
    for (std::size_t l = 0; l < size_.size(); ++l) total += size_[l] + extra[l];
    std::size_t held = 0;
    for (const std::uint32_t n : size_) held += n;
    // On a first layout the slices are placed back to back. Reused arrays are only grown, so pages
    // from an earlier month stay mapped.
    if (held == 0) {
        atLeast(mem_.pairCode, total);
        atLeast(mem_.pairAccount, total);
        atLeast(mem_.pairSum, total);
        std::size_t at = 0;
        for (std::size_t l = 0; l < size_.size(); ++l) {
            start_[l] = at;
            at += extra[l];
        }
        return;
    }
    // Pairs held already move to their new places, list by list.
    Memory moved;
    moved.pairCode.resize(total);
    moved.pairAccount.resize(total);
    moved.pairSum.resize(total);
    std::size_t at = 0;
    for (std::size_t l = 0; l < size_.size(); ++l) {
        for (std::size_t i = 0; i < size_[l]; ++i) {
            moved.pairCode[at + i] = mem_.pairCode[start_[l] + i];
            moved.pairAccount[at + i] = mem_.pairAccount[start_[l] + i];
            moved.pairSum[at + i] = mem_.pairSum[start_[l] + i];
        }
        start_[l] = at;
        at += size_[l] + extra[l];
    }
    // mem_ ends up with arrays of exactly `total` entries; the old ones leave with `moved`.
    mem_.pairCode.swap(moved.pairCode);
    mem_.pairAccount.swap(moved.pairAccount);
    mem_.pairSum.swap(moved.pairSum);
}

void MbPosting::AddCorrespondent(std::size_t list, std::uint32_t number, double sum) {
    const CodeInfo& info = codes_[number];
    const std::size_t base = start_[list];
    const std::size_t n = size_[list];
    std::size_t at = n;
    // A wildcard adds to the first pair, or starts the list when it is empty (at = 0 = n).
    if (info.wildcard) {
        at = 0;
    } else if (n <= kScanLimit) {
        at = info.whole ? FirstEqual(mem_.pairAccount.data() + base, n, info.account)
                        : FirstEqual(mem_.pairCode.data() + base, n, number);
    } else if (const std::uint32_t* first = info.whole ? firstOfAccount_.Find(Key(list, info.account))
                                                        : firstOfCode_.Find(Key(list, number))) {
        at = *first;
    }
    // The sum either joins the matched pair or becomes a new pair after the last.
    if (at < n) mem_.pairSum[base + at] += sum;
    else Append(list, number, sum);
}

void MbPosting::Append(std::size_t list, std::uint32_t number, double sum) {
    const CodeInfo& info = codes_[number];
    const std::size_t base = start_[list];
    const std::size_t n = size_[list];
    // Writes at base + n, inside the slice that Layout sized for this month's postings.
    mem_.pairCode[base + n] = number;
    mem_.pairAccount[base + n] = info.account;
    mem_.pairSum[base + n] = sum;
    size_[list] = static_cast<std::uint32_t>(n + 1);
    // At the 257th pair every pair held so far is indexed at once. For a repeated account, Emplace
    // keeps the first position, which is what the scan would have found.
    if (n + 1 == kScanLimit + 1) {
        // The list stops being scanned: index what it holds.
        for (std::size_t i = 0; i <= n; ++i) {
            firstOfCode_.Emplace(Key(list, mem_.pairCode[base + i]), static_cast<std::uint32_t>(i));
            firstOfAccount_.Emplace(Key(list, mem_.pairAccount[base + i]), static_cast<std::uint32_t>(i));
        }
    } else if (n + 1 > kScanLimit + 1) {
        firstOfCode_.Emplace(Key(list, number), static_cast<std::uint32_t>(n));
        firstOfAccount_.Emplace(Key(list, info.account), static_cast<std::uint32_t>(n));
    }
}

// Replaces each item's lists with its slice, which already starts with the pairs the list held
// before.
void MbPosting::BuildLists() {
    for (std::size_t i = 0; i < items_.size(); ++i)
        for (int side = 0; side < kSides; ++side) {
            const std::size_t l = i * kSides + static_cast<std::size_t>(side);
            std::vector<Correspondent>& list = side == 0 ? items_[i].debitCorr : items_[i].creditCorr;
            list.clear();
            list.reserve(size_[l]);
            for (std::size_t p = start_[l]; p < start_[l] + size_[l]; ++p)
                list.push_back({codes_[mem_.pairCode[p]].code, mem_.pairSum[p]});
        }
}

// numbers holds two values per entry (debit, credit) and sums one, so the size of sums alone
// decides whether to grow.
void MbPosting::Room(std::size_t entries) {
    if (mem_.sums.size() >= entries) return;
    mem_.numbers.resize(2 * entries);
    mem_.sums.resize(entries);
}

void MbPosting::Post(const std::vector<TranEntry>& entries, const std::function<void(int)>& progress) {
    Room(entries.size());
    for (const TranEntry& e : entries) Add(e);
    Finish(progress);
}

// Pass 1: codes to numbers and rows, the analytic entries, the wrong ones,
// and how many postings each list may get.
void MbPosting::Add(const TranEntry& entry) {
    // On growth the arrays at least double, starting from 1024 entries.
    const std::size_t i = count_++;
    if (mem_.sums.size() < count_) Room(std::max<std::size_t>(1024, 2 * mem_.sums.size()));
    const tranz& t = entry.rec;
    const std::uint32_t dn = Number(t.data() + tranz::kDtSh), cn = Number(t.data() + tranz::kKtSh);
    const CodeInfo& d = codes_[dn];
    const CodeInfo& c = codes_[cn];
    // An entry naming an analytic code is recorded before the chart test, so wrong entries count
    // too. Its index points into the collected copy when CollectAnalytic was set, otherwise into
    // the entries added.
    if (d.group >= 0 || c.group >= 0) {
        std::uint32_t at = static_cast<std::uint32_t>(i);
        if (analyticInto_) {
            at = static_cast<std::uint32_t>(analyticInto_->size());
            analyticInto_->push_back(entry);
        }
        if (d.group >= 0) groupEntries_[static_cast<std::size_t>(d.group)].push_back(at);
        // An entry whose debit and credit fall in the same group is listed once.
        if (c.group >= 0 && c.group != d.group) groupEntries_[static_cast<std::size_t>(c.group)].push_back(at);
    }
    // Each unknown code is reported once and the entry is kept as wrong. Only kNotPosted is stored
    // for it, so its sum is never read.
    if (d.row >= rows_ || c.row >= rows_) {
        for (const CodeInfo* side : {&d, &c})
            if (side->row >= rows_ && std::find(wrong_.begin(), wrong_.end(), side->code) == wrong_.end())
                wrong_.push_back(side->code);
        wrongEntries_.push_back(entry);
        mem_.numbers[2 * i] = kNotPosted;
        return;
    }
    mem_.numbers[2 * i] = dn;
    mem_.numbers[2 * i + 1] = cn;
    mem_.sums[i] = t.Sum();
    // These counts size each list's slice in Finish. Credit lists are counted only when the lists
    // will be built.
    ++postings_[static_cast<std::size_t>(d.row) * kSides];
    if (lists_) ++postings_[static_cast<std::size_t>(c.row) * kSides + 1];
}

void MbPosting::Finish(const std::function<void(int)>& progress) {
    // Each posting adds at most one pair to a list, so no list can outgrow the room made here.
    Layout(postings_);

    // Pass 2: turnovers and pairs, in journal order (the sums of a pair are
    // added in the order the plain loop adds them).
    const std::size_t count = count_;
    const std::uint32_t* numbers = mem_.numbers.data();
    const double* sums = mem_.sums.data();
    int shown = -1;
    for (std::size_t i = 0; i < count; ++i) {
        // The percentage is i*100/count, so it never reaches 100 and is passed on only when it
        // changes. With 200 entries, progress is called at i = 0, 2, 4 … 198.
        if (progress && static_cast<int>(i * 100 / count) != shown) {
            shown = static_cast<int>(i * 100 / count);
            progress(shown);
        }
        const std::uint32_t dn = numbers[2 * i], cn = numbers[2 * i + 1];
        if (dn == kNotPosted) continue;
        const double sum = sums[i];
        // The row numbers come from the cached code info. Turnovers go to both rows, and the pair
        // goes to the debit row's list under the credit code.
        const auto di = static_cast<std::size_t>(codes_[dn].row), ci = static_cast<std::size_t>(codes_[cn].row);
        items_[di].turnDebit += sum;
        items_[ci].turnCredit += sum;
        AddCorrespondent(di * kSides, cn, sum);
        // The credit row's list gets the debit code only when lists are built.
        if (lists_) AddCorrespondent(ci * kSides + 1, dn, sum);
    }
    if (lists_) BuildLists();
}

MbPosting::Pairs MbPosting::DebitPairs(std::size_t row) const {
    const std::size_t l = row * kSides;
    return Pairs(this, start_[l], size_[l]);
}

// A row out of range or without a group gives null. Rows sharing a code share one index list.
const std::vector<std::uint32_t>* MbPosting::AnalyticEntries(int row) const {
    if (row < 0 || row >= rows_ || rowGroup_[static_cast<std::size_t>(row)] < 0) return nullptr;
    return &groupEntries_[static_cast<std::size_t>(rowGroup_[static_cast<std::size_t>(row)])];
}

} // namespace srw
