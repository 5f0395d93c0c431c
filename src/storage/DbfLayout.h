#pragma once
// The header and field descriptors of one dBASE III table, as a value.
//
// Byte layout (little-endian):
//
//   0      version 0x03
//   1..3   date of last update: year - 1900 (mod 256), month, day
//   4..7   record count (uint32)
//   8..9   header length = 32 * (fields + 1) + 1 (uint16)
//   10..11 record length = 1 + sum of field lengths (uint16)
//   12..31 reserved: zero when created, never interpreted here. Some tables
//          keep their own data there (closed months of ledger file A, goods
//          period, last month written); only their owners write them, and
//          only under the writer lock (Tdbf::PatchReserved).
//   32..   one 32-byte descriptor per field:
//            0..10 name, upper case, zero padded
//            11    type C, N or D
//            12..13 offset of the field in the record data (after the flag)
//            16    length (1..255), 17 decimals
//   then   0x0D; records start at the header length.
//
// In memory bytes 12..13 of a descriptor always hold the offset computed
// from the lengths of the fields before it; what a file stores there is
// ignored. Parsing refuses a layout whose records could not be read
// sensibly: no 0x0D after the descriptors, a field of length 0, or a record
// length that is not 1 + the field lengths (other tools' garbage would then
// be handed out as field values).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace srw {

enum class DbfDefect {
    None,
    HeaderTooShort,       // fewer than 32 bytes, or shorter than its header length
    BadHeaderLength,      // header length below 33
    NoTerminator,         // descriptors do not end with 0x0D
    BadField,             // a field of length 0
    RecordLengthMismatch, // record length is not 1 + sum of field lengths
};

class DbfLayout {
public:
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kDescriptorSize = 32;
    static constexpr int kMaxFields = 2047;
    using Descriptor = std::array<std::uint8_t, kDescriptorSize>;

    // An empty table: version 3, header length 33, record length 1.
    DbfLayout();
    void Reset();

    // Appends a field to a layout being built. False when the length is not
    // 1..255, the record would outgrow 65 535 bytes or there are too many fields.
    bool AddField(std::string_view name, char type, int decimals, int length);

    // Reads the 32 header bytes and the bytes that follow them up to the
    // header length.
    DbfDefect Parse(const std::uint8_t* header, const std::uint8_t* descriptors, std::size_t descriptorBytes);

    // Header image + descriptors + 0x0D, as a new file starts.
    std::vector<std::uint8_t> Serialize() const;

    std::uint8_t* Header() { return header_.data(); }
    const std::uint8_t* Header() const { return header_.data(); }

    std::uint32_t RecordCount() const;
    void SetRecordCount(std::uint32_t n);
    std::uint16_t HeaderLength() const;
    std::uint16_t RecordLength() const;
    void StampDate(int year, int month, int day);
    // The local date of today.
    void StampToday();

    int FieldCount() const { return static_cast<int>(descriptors_.size()); }
    // 0-based index of a field, or -1. The name is trimmed and upper-cased
    // with the DOS rule; the first match wins.
    int FindField(std::string_view name) const;
    const Descriptor& DescriptorAt(int index) const { return descriptors_[static_cast<std::size_t>(index)]; }
    const std::string& FieldName(int index) const { return names_[static_cast<std::size_t>(index)]; }
    char FieldType(int index) const { return static_cast<char>(DescriptorAt(index)[11]); }
    int FieldLength(int index) const { return DescriptorAt(index)[16]; }
    int FieldDecimals(int index) const { return DescriptorAt(index)[17]; }
    // Offset within the record data (the deletion flag not counted).
    int FieldOffset(int index) const { return DescriptorAt(index)[12] | (DescriptorAt(index)[13] << 8); }

private:
    void PutU16(std::size_t at, std::uint16_t v);
    std::array<std::uint8_t, kHeaderSize> header_{};
    std::vector<Descriptor> descriptors_;
    std::vector<std::string> names_;  // upper case, up to the first zero byte
};

} // namespace srw
