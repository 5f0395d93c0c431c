#include "balances/ClosedMonths.h"

namespace srw {

void ClosedMonths::SetClosed(int month, bool closed) {
    if (month < 1 || month > 12) return;
    const auto bit = static_cast<std::uint16_t>(1u << month);
    bits_ = static_cast<std::uint16_t>(closed ? (bits_ | bit) : (bits_ & ~bit));
}

ClosedMonths ClosedMonths::Merge(ClosedMonths current, ClosedMonths shown, ClosedMonths wanted) {
    const std::uint16_t changed = shown.bits_ ^ wanted.bits_;
    return ClosedMonths(static_cast<std::uint16_t>((current.bits_ & ~changed) | (wanted.bits_ & changed)));
}

} // namespace srw
