#include "balances/MbPosting.h"

#include <algorithm>

#include "ledger/Chart.h"

namespace srw {

namespace {

constexpr int kSides = 2;   // 0: the debit list of an item, 1: its credit list

// A row index (plus one) and an analytic group (plus one) share a 32-bit
// value, and a list tag (item * 2 + side) must stay below the empty key's
// top 16 bits; the chart never holds more rows than that allows.
static_assert(Chart::kMaxAccounts * kSides < 0xFFFF);

// Position of the first code equal to `want` under `mask`, or the size. Four
// codes are compared per step with one branch: most lookups of a busy month
// are misses that run the whole list, and a branch per code cost more than
// the compares.
std::size_t FirstMatch(const std::vector<std::uint64_t>& codes, std::uint64_t want, std::uint64_t mask) {
    const std::uint64_t* c = codes.data();
    const std::size_t n = codes.size();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const bool hit = ((c[i] & mask) == want) | ((c[i + 1] & mask) == want) | ((c[i + 2] & mask) == want) |
                         ((c[i + 3] & mask) == want);
        if (hit) break;
    }
    while (i < n && (c[i] & mask) != want) ++i;
    return i;
}

std::uint64_t Tag(std::size_t item, int side) { return static_cast<std::uint64_t>(item * kSides + side) << 48; }

AccountCode CodeOf(const std::uint8_t* bytes) {
    return AccountCode::FromBytes({reinterpret_cast<const char*>(bytes), AccountCode::kSize});
}

} // namespace

MbPosting::MbPosting(const Chart& chart, std::vector<obitem>& items)
    : chart_(chart), items_(items), rows_(static_cast<int>(items.size())),
      rowGroup_(items.size(), -1), packed_(items.size() * kSides) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!(items_[i].flags & ChartRecord::kRecalcWithLedger)) continue;
        const auto next = static_cast<std::uint32_t>(groupEntries_.size());
        const std::uint32_t g = groupOfCode_.Emplace(FlatCodeMap::PackCode(items_[i].code), next);
        if (g == next) groupEntries_.emplace_back();
        rowGroup_[i] = static_cast<int>(g);
    }
}

MbPosting::CodeInfo MbPosting::Lookup(const std::uint8_t* codeBytes) {
    const std::uint64_t key = FlatCodeMap::PackBytes(codeBytes, AccountCode::kSize);
    std::uint32_t packed;
    if (const std::uint32_t* known = codes_.Find(key)) {
        packed = *known;
    } else {
        const int row = std::min(chart_.IndexOf(CodeOf(codeBytes)), rows_);
        const std::uint32_t* g = groupOfCode_.Find(key);
        packed = static_cast<std::uint32_t>(row + 1) | ((g ? *g + 1 : 0u) << 16);
        codes_.Emplace(key, packed);
    }
    return {static_cast<int>(packed & 0xFFFF) - 1, static_cast<int>(packed >> 16) - 1};
}

void MbPosting::AddCorrespondent(std::size_t item, int side, const std::uint8_t* codeBytes, double sum) {
    std::vector<Correspondent>& list = side == 0 ? items_[item].debitCorr : items_[item].creditCorr;
    std::vector<std::uint64_t>& codes = packed_[item * kSides + static_cast<std::size_t>(side)];
    const std::uint64_t tag = Tag(item, side);
    const std::uint64_t code = FlatCodeMap::PackBytes(codeBytes, AccountCode::kSize);
    constexpr std::uint64_t kAccountBits = (std::uint64_t{1} << (8 * AccountCode::kPartSize)) - 1;
    const std::uint64_t account = code & kAccountBits;
    const bool wholeAccount = codeBytes[AccountCode::kPartSize] == ' ';
    std::size_t at = list.size();
    if (codeBytes[0] == '*') {
        at = 0;
    } else if (codes.size() <= kScanLimit) {
        const std::uint64_t want = wholeAccount ? account : code;
        const std::uint64_t mask = wholeAccount ? kAccountBits : ~std::uint64_t{0};
        at = FirstMatch(codes, want, mask);
    } else if (const std::uint32_t* first = wholeAccount ? firstOfAccount_.Find(tag | account)
                                                          : firstOfCode_.Find(tag | code)) {
        at = *first;
    }
    if (at < list.size()) {
        list[at].sum += sum;
        return;
    }
    list.push_back(Correspondent{CodeOf(codeBytes), sum});
    codes.push_back(code);
    if (codes.size() == kScanLimit + 1) {
        // The list stops being scanned: index what it holds.
        for (std::size_t i = 0; i < codes.size(); ++i) {
            firstOfCode_.Emplace(tag | codes[i], static_cast<std::uint32_t>(i));
            firstOfAccount_.Emplace(tag | (codes[i] & kAccountBits), static_cast<std::uint32_t>(i));
        }
    } else if (codes.size() > kScanLimit + 1) {
        firstOfCode_.Emplace(tag | code, static_cast<std::uint32_t>(codes.size() - 1));
        firstOfAccount_.Emplace(tag | account, static_cast<std::uint32_t>(codes.size() - 1));
    }
}

void MbPosting::Post(const std::vector<TranEntry>& entries, const std::function<void(int)>& progress) {
    const std::size_t count = entries.size();
    int shown = -1;
    for (std::size_t i = 0; i < count; ++i) {
        if (progress && static_cast<int>(i * 100 / count) != shown) {
            shown = static_cast<int>(i * 100 / count);
            progress(shown);
        }
        const tranz& t = entries[i].rec;
        const std::uint8_t* dt = t.data() + tranz::kDtSh;
        const std::uint8_t* ct = t.data() + tranz::kKtSh;
        const CodeInfo d = Lookup(dt), c = Lookup(ct);
        if (d.group >= 0) groupEntries_[static_cast<std::size_t>(d.group)].push_back(static_cast<std::uint32_t>(i));
        if (c.group >= 0 && c.group != d.group)
            groupEntries_[static_cast<std::size_t>(c.group)].push_back(static_cast<std::uint32_t>(i));
        if (d.row >= rows_ || c.row >= rows_) {
            for (const CodeInfo* side : {&d, &c}) {
                const AccountCode code = CodeOf(side == &d ? dt : ct);
                if (side->row >= rows_ && std::find(wrong_.begin(), wrong_.end(), code) == wrong_.end())
                    wrong_.push_back(code);
            }
            wrongEntries_.push_back(entries[i]);
            continue;
        }
        const double sum = t.Sum();
        const auto di = static_cast<std::size_t>(d.row), ci = static_cast<std::size_t>(c.row);
        items_[di].turnDebit += sum;
        items_[ci].turnCredit += sum;
        AddCorrespondent(di, 0, ct, sum);
        AddCorrespondent(ci, 1, dt, sum);
    }
}

const std::vector<std::uint32_t>* MbPosting::AnalyticEntries(int row) const {
    if (row < 0 || row >= rows_ || rowGroup_[static_cast<std::size_t>(row)] < 0) return nullptr;
    return &groupEntries_[static_cast<std::size_t>(rowGroup_[static_cast<std::size_t>(row)])];
}

} // namespace srw
