#pragma once
// FlatCodeMap: a map from 64-bit keys to 32-bit values with open addressing
// (linear probing in one array of key-value slots, no node per entry), for
// the lookups the recalculation makes for every transaction. A month of
// 100 000 transactions makes some half a million of them; a node-based map
// costs an allocation per insert and a pointer chase per probe, which was
// most of the posting time.
//
// Keys are packed account codes (PackCode, the low 48 bits) with a tag in
// the top 16 bits, or the (object, document) keys of the analytic rests.
// The all-ones key marks an empty slot: callers keep their tags below
// 0xFFFF (a chart has at most 2 000 rows) or look that one key up another
// way.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ledger/AccountCode.h"

namespace srw {

class FlatCodeMap {
    // Key and value side by side: a probe reads one cache line, not two.
    struct Entry {
        std::uint64_t key;
        std::uint32_t value;
    };

public:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::size_t kKeepSlots = 1 << 16;

    explicit FlatCodeMap(std::size_t expected = 64) { Rehash(Capacity(expected)); }

    // The value stored for `key`, or null.
    const std::uint32_t* Find(std::uint64_t key) const {
        for (std::size_t i = Slot(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return &slots_[i].value;
            if (slots_[i].key == kEmpty) return nullptr;
        }
    }

    // Stores `value` unless the key is present; returns the stored value.
    std::uint32_t Emplace(std::uint64_t key, std::uint32_t value) {
        if ((size_ + 1) * 2 > slots_.size()) Rehash(slots_.size() * 2);
        std::size_t i = Slot(key);
        for (; slots_[i].key != kEmpty; i = (i + 1) & mask_)
            if (slots_[i].key == key) return slots_[i].value;
        slots_[i] = {key, value};
        ++size_;
        return value;
    }

    std::size_t Size() const { return size_; }

    // Empties the map. The memory stays for the next filling (a table of
    // some hundreds of rests refilled for every account and month) unless
    // it is large and far more than the entries it held needed.
    void Clear() {
        if (slots_.size() > kKeepSlots && slots_.size() > 4 * Capacity(size_)) {
            Reset(Capacity(16));
            return;
        }
        std::fill(slots_.begin(), slots_.end(), Entry{kEmpty, 0});
        size_ = 0;
    }

    // The six bytes of a code in the low 48 bits, byte i at bits 8i..8i+7:
    // the account is the low 24 bits.
    static std::uint64_t PackCode(const AccountCode& code) { return PackBytes(code.bytes().data(), AccountCode::kSize); }
    static std::uint64_t PackBytes(const void* bytes, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
        return v;
    }

private:
    static std::size_t Capacity(std::size_t expected) {
        std::size_t c = 16;
        while (c < expected * 2) c *= 2;
        return c;
    }

    std::size_t Slot(std::uint64_t key) const {
        // Fibonacci hashing: the high bits of the product mix every key bit.
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }

    // Empty, with `capacity` slots; returns the slots held before.
    std::vector<Entry> Reset(std::size_t capacity) {
        std::vector<Entry> old(capacity, Entry{kEmpty, 0});
        old.swap(slots_);
        mask_ = capacity - 1;
        shift_ = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
        size_ = 0;
        return old;
    }

    void Rehash(std::size_t capacity) {
        for (const Entry& e : Reset(capacity))
            if (e.key != kEmpty) Emplace(e.key, e.value);
    }

    std::vector<Entry> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

} // namespace srw
