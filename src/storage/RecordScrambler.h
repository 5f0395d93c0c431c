#pragma once
// The light scrambling of record data in some tables (users, directories
// that ask for it, their documents; operation records with another start).
//
// It is not encryption: it only keeps names and passwords from being read
// with a plain viewer. Every data byte of a record (never the deletion flag)
// is shifted by one output of a 16-bit multiplicative generator whose state
// starts at the record's 1-based number plus a start offset:
//
//   state := (n + start) mod 2^16
//   for each data byte, in order:
//     if state == 0: state := kZeroReplacement
//     state := (state * kMultiplier mod 2^16) mod kModulus
//     byte := byte + (state & 0xFF)      (writing; reading subtracts)
//
// The constants are shared by every scrambled table; changing them makes
// every existing scrambled file unreadable.

#include <cstddef>
#include <cstdint>

namespace srw {

class RecordScrambler {
public:
    static constexpr std::uint16_t kTableStart = 0x1D3F;
    static constexpr std::uint16_t kMultiplier = 0x6255;
    static constexpr std::uint16_t kModulus = 0xFFF1;
    static constexpr std::uint16_t kZeroReplacement = 0x3A7B;

    // Shifts `size` bytes of record `recordNumber` forward (scramble) or
    // backward (unscramble).
    static void Apply(std::uint8_t* data, std::size_t size, std::uint32_t recordNumber, std::uint16_t start,
                      bool forward);
    static void Scramble(std::uint8_t* data, std::size_t size, std::uint32_t recordNumber) {
        Apply(data, size, recordNumber, kTableStart, true);
    }
    static void Unscramble(std::uint8_t* data, std::size_t size, std::uint32_t recordNumber) {
        Apply(data, size, recordNumber, kTableStart, false);
    }
};

} // namespace srw
