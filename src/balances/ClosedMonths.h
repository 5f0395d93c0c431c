#pragma once
// The set of months closed for entry: bit m (1 = January ... 12 = December)
// of a 16-bit word. Bit 0 and bits 13-15 mean nothing; this type never sets
// them and drops them when it reads a word.

#include <cstdint>

namespace srw {

class ClosedMonths {
public:
    ClosedMonths() = default;
    // Only bits 1-12 of `bits` are taken.
    static ClosedMonths FromBits(std::uint16_t bits) { return ClosedMonths(bits & kMonthBits); }

    std::uint16_t Bits() const { return bits_; }
    // Months outside 1-12 are never closed.
    bool IsClosed(int month) const { return month >= 1 && month <= 12 && (bits_ & (1u << month)) != 0; }
    // Months outside 1-12 are ignored.
    void SetClosed(int month, bool closed);
    bool Empty() const { return bits_ == 0; }

    // `current` with every month that differs between `shown` and `wanted`
    // changed as in `wanted`; the other months keep what `current` says. So
    // a person's ticks land on the set as another workstation left it.
    static ClosedMonths Merge(ClosedMonths current, ClosedMonths shown, ClosedMonths wanted);

    friend bool operator==(const ClosedMonths&, const ClosedMonths&) = default;

private:
    static constexpr std::uint16_t kMonthBits = 0x1FFE;
    explicit ClosedMonths(std::uint16_t bits) : bits_(bits) {}
    std::uint16_t bits_ = 0;
};

} // namespace srw
