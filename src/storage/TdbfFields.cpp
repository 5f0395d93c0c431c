// Field access of Tdbf: text, raw bytes, display values and typed binary
// values inside the record buffer.

#include <cstdio>
#include <cstring>

#include "storage/Tdbf.h"
#include "storage/common/Dates.h"
#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// The general format of a double: up to 15 significant digits, the shortest
// of fixed and exponent forms, a point as decimal separator.
std::string DoubleText(double v) {
    // Up to 15 significant digits with trailing zeros dropped; the exponent form uses an
    // upper-case E (1e20 gives "1E+20", 0.1 gives "0.1"), and 40 bytes hold the longest result
    // with room to spare.
    char text[40];
    std::snprintf(text, sizeof text, "%.15G", v);
    return text;
}

} // namespace

// Empty when the index is outside the fields or no record buffer exists. The +1 skips the deletion
// flag. Text ends at the first zero byte, so the padding SetRaw leaves is not returned; spaces are
// kept, not trimmed.
std::string Tdbf::GetField(int index) const {
    if (index < 0 || index >= FieldCount() || buffer_.empty()) return {};
    const char* p = reinterpret_cast<const char*>(buffer_.data() + 1 + layout_.FieldOffset(index));
    const std::size_t length = static_cast<std::size_t>(layout_.FieldLength(index));
    const void* zero = std::memchr(p, 0, length);
    return std::string(p, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - p) : length);
}

std::string Tdbf::GetRaw(int index) const {
    if (index < 0 || index >= FieldCount() || buffer_.empty()) return {};
    return std::string(reinterpret_cast<const char*>(buffer_.data() + 1 + layout_.FieldOffset(index)),
                       static_cast<std::size_t>(layout_.FieldLength(index)));
}

// Longer input is cut to the field length without an error; shorter input is zero-filled. For
// example, "AB" in a C(5) field becomes A, B, 0, 0, 0, and GetField then returns "AB".
void Tdbf::SetRaw(int index, std::string_view bytes) {
    if (index < 0 || index >= FieldCount() || buffer_.empty()) return;
    const std::size_t length = static_cast<std::size_t>(layout_.FieldLength(index));
    std::uint8_t* p = buffer_.data() + 1 + layout_.FieldOffset(index);
    const std::size_t n = std::min(length, bytes.size());
    std::memcpy(p, bytes.data(), n);
    std::memset(p + n, 0, length - n);
}

void Tdbf::SetField(int index, std::string_view text) {
    if (index < 0 || index >= FieldCount() || buffer_.empty()) return;
    const std::size_t length = static_cast<std::size_t>(layout_.FieldLength(index));
    std::string value;
    switch (layout_.FieldType(index)) {
    case 'D':
        // An empty text and "19000101" both store eight blanks, the empty date.
        value = (text.empty() || text == "19000101") ? std::string(8, ' ') : std::string(text);
        value = PutFixed(value, length);
        break;
    case 'N': {
        std::string number = NormalizeNumber(TrimBoth(text), numberFormat_);
        // A number that normalizes to nothing is stored as zero, not as blanks.
        if (number.empty()) number.push_back('0');
        const int decimals = layout_.FieldDecimals(index);
        // Only the first separator is turned into a point before the decimals are counted.
        if (numberFormat_.decimalSeparator != '.') {
            auto sep = number.find(numberFormat_.decimalSeparator);
            if (sep != std::string::npos) number[sep] = '.';
        }
        // Decimals are only padded, never cut. "12" in N(8,2) becomes "12.00" before PadLeft to 8.
        // "1.234" keeps all three decimals and is checked only against the length.
        if (decimals > 0) {
            auto point = number.find('.');
            if (point == std::string::npos) {
                number.push_back('.');
                point = number.size() - 1;
            }
            while (number.size() - point - 1 < static_cast<std::size_t>(decimals)) number.push_back('0');
        }
        if (number.size() > length) {
            // Cutting would store another number (1234567890 in N(8) would
            // become 12345678): refuse and keep the old value.
            error_ = true;
            return;
        }
        value = PadLeft(number, static_cast<int>(length));
        break;
    }
    default:
        value = PutFixed(text, length);
        break;
    }
    std::memcpy(buffer_.data() + 1 + layout_.FieldOffset(index), value.data(), length);
}

// An unknown name comes back as the name itself, not as an empty string.
std::string Tdbf::GetValue(std::string_view name) const {
    const int index = FieldIndex(name);
    if (index < 0) return std::string(name);
    return GetValue(index);
}

std::string Tdbf::GetValue(int index) const {
    if (index < 0 || index >= FieldCount()) return {};
    // A C(8) field is shown as a double when its name starts with SUM or any of its bytes is below
    // 32, such as a zero byte of a raw double. Eight printable characters such as "12345678" stay
    // text.
    if (layout_.FieldType(index) == 'C' && layout_.FieldLength(index) == 8 && !buffer_.empty()) {
        const std::uint8_t* p = buffer_.data() + 1 + layout_.FieldOffset(index);
        bool binary = layout_.FieldName(index).rfind("SUM", 0) == 0;
        for (int i = 0; i < 8 && !binary; ++i) binary = p[i] < 32;
        if (binary) {
            double v;
            std::memcpy(&v, p, sizeof v);
            return DoubleText(v);
        }
    }
    return GetField(index);
}

DbfLayout::Descriptor Tdbf::GetDescriptor(int index) const {
    if (index < 0 || index >= FieldCount()) return DbfLayout::Descriptor{};
    return layout_.DescriptorAt(index);
}

namespace {
// Returns zero when the name is unknown, when the field length is not sizeof(T) (GetInt32 on a
// C(8) field), or when there is no buffer. The memcpy reads the unaligned bytes in host order.
template <typename T>
T ReadBinary(const Tdbf& t, std::string_view name) {
    const int index = t.FieldIndex(name);
    if (index < 0 || t.Layout().FieldLength(index) != static_cast<int>(sizeof(T)) || t.Buffer().empty()) return T{};
    T v;
    std::memcpy(&v, t.Buffer().data() + 1 + t.Layout().FieldOffset(index), sizeof v);
    return v;
}
// Mismatches are skipped silently, without setting the error flag, unlike an overlong N value in
// SetField.
template <typename T>
void WriteBinary(Tdbf& t, std::string_view name, T v) {
    const int index = t.FieldIndex(name);
    if (index < 0 || t.Layout().FieldLength(index) != static_cast<int>(sizeof(T)) || t.Buffer().empty()) return;
    std::memcpy(t.DataPointer() + t.Layout().FieldOffset(index), &v, sizeof v);
}
} // namespace

double Tdbf::GetDouble(std::string_view name) const { return ReadBinary<double>(*this, name); }
void Tdbf::SetDouble(std::string_view name, double v) { WriteBinary(*this, name, v); }
std::int32_t Tdbf::GetInt32(std::string_view name) const { return ReadBinary<std::int32_t>(*this, name); }
void Tdbf::SetInt32(std::string_view name, std::int32_t v) { WriteBinary(*this, name, v); }
std::uint16_t Tdbf::GetUInt16(std::string_view name) const { return ReadBinary<std::uint16_t>(*this, name); }
void Tdbf::SetUInt16(std::string_view name, std::uint16_t v) { WriteBinary(*this, name, v); }

Date Tdbf::GetDate(std::string_view name) const { return CompactToDate(GetField(name)); }
// Goes through SetField, so a D field gets the same blank-date rule as typed text.
void Tdbf::SetDate(std::string_view name, const Date& d) { SetField(name, DateToCompact(d)); }

} // namespace srw
