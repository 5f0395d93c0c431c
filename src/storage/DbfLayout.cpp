/*
 * Keeps a dBASE III header image and its field descriptors in memory, with the names cached in
 * names_ alongside descriptors_. A layout is either built with AddField, which keeps the header
 * and record lengths in header bytes 8..11 in step with each field, or read with Parse, which
 * recomputes the offsets and checks the lengths. Serialize writes the image back in file order.
 * Multi-byte header values are little-endian and go through PutU16 and the getters.
 */
#include "storage/DbfLayout.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "storage/common/TextUtil.h"

namespace srw {

namespace {
// Takes name bytes 0..10 up to the first zero; an 11-character name has no terminator and is taken
// whole.
std::string NameOf(const DbfLayout::Descriptor& d) {
    std::size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(d.data()), n);
}
} // namespace

DbfLayout::DbfLayout() { Reset(); }

void DbfLayout::Reset() {
    header_.fill(0);
    // Version 0x03, header length 33 (32 header bytes plus the 0x0D) and record length 1 (the
    // deletion flag). Date and record count are zero.
    header_[0] = 0x03;
    PutU16(8, 33);
    PutU16(10, 1);
    descriptors_.clear();
    names_.clear();
}

void DbfLayout::PutU16(std::size_t at, std::uint16_t v) {
    header_[at] = static_cast<std::uint8_t>(v & 0xFF);
    header_[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint32_t DbfLayout::RecordCount() const {
    return static_cast<std::uint32_t>(header_[4]) | (static_cast<std::uint32_t>(header_[5]) << 8) |
           (static_cast<std::uint32_t>(header_[6]) << 16) | (static_cast<std::uint32_t>(header_[7]) << 24);
}

void DbfLayout::SetRecordCount(std::uint32_t n) {
    for (int i = 0; i < 4; ++i) header_[4 + i] = static_cast<std::uint8_t>(n >> (8 * i));
}

std::uint16_t DbfLayout::HeaderLength() const { return static_cast<std::uint16_t>(header_[8] | (header_[9] << 8)); }
std::uint16_t DbfLayout::RecordLength() const { return static_cast<std::uint16_t>(header_[10] | (header_[11] << 8)); }

void DbfLayout::StampDate(int year, int month, int day) {
    // The year is kept mod 256 from 1900; 2024 is stored as 124.
    header_[1] = static_cast<std::uint8_t>((year - 1900) & 0xFF);
    header_[2] = static_cast<std::uint8_t>(month);
    header_[3] = static_cast<std::uint8_t>(day);
}

void DbfLayout::StampToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    StampDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool DbfLayout::AddField(std::string_view name, char type, int decimals, int length) {
    if (length < 1 || length > 255 || decimals < 0 || decimals > 255) return false;
    if (FieldCount() >= kMaxFields) return false;
    // The first field starts from a fresh header, which drops any date or record count set before.
    if (descriptors_.empty()) Reset();
    const int recordLength = RecordLength();
    // The record length already counts the flag byte, so the fields may total at most 65 534
    // bytes.
    if (recordLength + length > 65535) return false;

    Descriptor d{};
    std::string upper = UpperDos(TrimBoth(name));
    // Names longer than 11 bytes are cut to 11; the unused descriptor bytes stay zero.
    std::memcpy(d.data(), upper.data(), std::min<std::size_t>(upper.size(), 11));
    d[11] = static_cast<std::uint8_t>(type);
    // The offset excludes the flag. With fields of length 10 and 5, the record length goes 1, 11,
    // 16 and the offsets are 0 and 10.
    const int offset = recordLength - 1;
    d[12] = static_cast<std::uint8_t>(offset & 0xFF);
    d[13] = static_cast<std::uint8_t>(offset >> 8);
    d[16] = static_cast<std::uint8_t>(length);
    d[17] = static_cast<std::uint8_t>(decimals);
    descriptors_.push_back(d);
    names_.push_back(NameOf(d));
    // Each field adds 32 bytes: two fields give 33 + 64 = 97.
    PutU16(8, static_cast<std::uint16_t>(HeaderLength() + kDescriptorSize));
    PutU16(10, static_cast<std::uint16_t>(recordLength + length));
    return true;
}

DbfDefect DbfLayout::Parse(const std::uint8_t* header, const std::uint8_t* bytes, std::size_t size) {
    std::memcpy(header_.data(), header, kHeaderSize);
    descriptors_.clear();
    names_.clear();
    // The header image is replaced even when a defect is returned, and the field lists start
    // empty.
    if (HeaderLength() < kHeaderSize + 1) return DbfDefect::BadHeaderLength;
    // size counts the bytes after the 32-byte header, so it must cover HeaderLength - 32 of them.
    if (size + kHeaderSize < HeaderLength()) return DbfDefect::HeaderTooShort;

    std::size_t at = 0;
    int offset = 0;
    for (;;) {
        // The terminator is looked for only at a descriptor boundary.
        if (at < size && bytes[at] == 0x0D) break;
        // A descriptor that would run past size, or one more field beyond kMaxFields, means no
        // 0x0D ended the list.
        if (at + kDescriptorSize > size || FieldCount() >= kMaxFields) return DbfDefect::NoTerminator;
        Descriptor d;
        std::memcpy(d.data(), bytes + at, kDescriptorSize);
        if (d[16] == 0) return DbfDefect::BadField;
        // The stored offset is replaced with the running sum of the earlier lengths.
        d[12] = static_cast<std::uint8_t>(offset & 0xFF);
        d[13] = static_cast<std::uint8_t>((offset >> 8) & 0xFF);
        offset += d[16];
        descriptors_.push_back(d);
        names_.push_back(NameOf(d));
        at += kDescriptorSize;
    }
    // Lengths 10 and 5 require record length 16. On a mismatch, the fields read so far remain in
    // the lists.
    if (offset + 1 != RecordLength()) return DbfDefect::RecordLengthMismatch;
    return DbfDefect::None;
}

std::vector<std::uint8_t> DbfLayout::Serialize() const {
    // The record count and date go out exactly as they stand in header_.
    std::vector<std::uint8_t> out(header_.begin(), header_.end());
    for (const auto& d : descriptors_) out.insert(out.end(), d.begin(), d.end());
    out.push_back(0x0D);
    return out;
}

int DbfLayout::FindField(std::string_view name) const {
    // Normalised as in AddField, so case and surrounding spaces do not matter. A key longer than
    // 11 bytes never matches, because stored names are at most 11.
    std::string key = UpperDos(TrimBoth(name));
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == key) return static_cast<int>(i);
    return -1;
}

} // namespace srw
