/*
 * Runs the header's generator in place over a byte range; scrambling and unscrambling share one
 * loop and differ only in adding or subtracting each key byte.
 */
#include "storage/RecordScrambler.h"

namespace srw {

void RecordScrambler::Apply(std::uint8_t* data, std::size_t size, std::uint32_t recordNumber, std::uint16_t start,
                            bool forward) {
    std::uint32_t state = (recordNumber + start) & 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        if (state == 0) state = kZeroReplacement;
        state = ((state * kMultiplier) & 0xFFFF) % kModulus;
        const auto k = static_cast<std::uint8_t>(state & 0xFF);
        // uint8_t arithmetic wraps modulo 256, so subtracting undoes adding: 0xF0 + 0x20 gives
        // 0x10, and 0x10 - 0x20 gives 0xF0.
        data[i] = static_cast<std::uint8_t>(forward ? data[i] + k : data[i] - k);
    }
}

} // namespace srw
