/*
 * Converts text between the DOS Ukrainian page, the plain 866 page, Windows-1251 and UTF-8.
 * Byte-to-byte conversions use 256-entry maps built at compile time from an identity map, and some
 * go through the DOS Ukrainian page in two steps. For UTF-8, each page's upper half is listed as
 * code points; decoding indexes that list directly. Encoding searches a sorted reverse copy, then
 * an optional fallback, and finally writes '?'.
 */
#include "storage/common/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "storage/common/Utf8.h"

namespace srw {
namespace {

using ByteMap = std::array<unsigned char, 256>;

// Every map starts from this one, so any byte not reassigned maps to itself, including all of
// 0x00-0x7F except where a map sets it.
constexpr ByteMap Identity() {
    ByteMap m{};
    for (int i = 0; i < 256; ++i) m[i] = static_cast<unsigned char>(i);
    return m;
}

// Two blocks move by fixed offsets (0x80-0xAF by +0x40, so 0x80 becomes 0xC0; 0xE0-0xEF by +0x10),
// and single bytes are then assigned. Bytes in 0xB0-0xDF and 0xF0-0xFF that are not listed pass
// through unchanged.
constexpr ByteMap MakeDosToWin() {
    ByteMap m = Identity();
    for (int b = 0x80; b <= 0xAF; ++b) m[b] = static_cast<unsigned char>(b + 0x40);
    for (int b = 0xE0; b <= 0xEF; ++b) m[b] = static_cast<unsigned char>(b + 0x10);
    m[0xF4] = 0xAA; m[0xF5] = 0xBA; m[0xF6] = 0xB2;
    m[0xF7] = 0xB3; m[0xF8] = 0xAF; m[0xF9] = 0xBF;
    m[0xC4] = 0x97; m[0xC1] = 0x97; m[0xC2] = 0x97;
    m[0xBF] = '-'; m[0xC0] = '-'; m[0xD9] = '-'; m[0xDA] = '-';
    m[0xC5] = '+';
    m[0xB3] = '|'; m[0xB4] = '|'; m[0xC3] = '|';
    m[0xFE] = 0x95;
    return m;
}

// The two blocks are reversed (0xC0-0xEF down by 0x40, 0xF0-0xFF down by 0x10). Several DOS bytes
// all map to 0x97 in DosToWin, but 0x97 can only map back to one of them, so a round trip through
// Windows-1251 can change such bytes.
constexpr ByteMap MakeWinToDos() {
    ByteMap m = Identity();
    for (int b = 0xC0; b <= 0xEF; ++b) m[b] = static_cast<unsigned char>(b - 0x40);
    for (int b = 0xF0; b <= 0xFF; ++b) m[b] = static_cast<unsigned char>(b - 0x10);
    m[0xAA] = 0xF4; m[0xBA] = 0xF5; m[0xB2] = 0xF6;
    m[0xB3] = 0xF7; m[0xAF] = 0xF8; m[0xBF] = 0xF9;
    m[0x97] = 0xC4;
    m[0x95] = 0xFE;
    return m;
}

constexpr ByteMap MakeDos866ToDos() {
    ByteMap m = Identity();
    m['I'] = 0xF6; m['i'] = 0xF7;
    m[0xF2] = 0xF4; m[0xF3] = 0xF5; m[0xF4] = 0xF8; m[0xF5] = 0xF9;
    return m;
}

// This is the inverse of the map above: the same six positions are moved back.
constexpr ByteMap MakeDosToDos866() {
    ByteMap m = Identity();
    m[0xF4] = 0xF2; m[0xF5] = 0xF3; m[0xF6] = 'I'; m[0xF7] = 'i';
    m[0xF8] = 0xF4; m[0xF9] = 0xF5;
    return m;
}

// Being constexpr, the maps cost nothing at run time and cannot be changed.
constexpr ByteMap kDosToWin = MakeDosToWin();
constexpr ByteMap kWinToDos = MakeWinToDos();
constexpr ByteMap kDos866ToDos = MakeDos866ToDos();
constexpr ByteMap kDosToDos866 = MakeDosToDos866();

// The output always has the same length as the input, one byte for each byte.
std::string MapBytes(std::string_view in, const ByteMap& m) {
    std::string out(in);
    for (char& c : out) c = static_cast<char>(m[static_cast<unsigned char>(c)]);
    return out;
}

// Upper halves of the pages as Unicode; the lower halves are ASCII.
using UpperHalf = std::array<char16_t, 128>;

// 0x80-0xEF are common to both DOS pages: А-п, box drawing, р-я.
#define SRW_DOS_COMMON                                                                                  \
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,     \
        0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, \
        0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, \
        0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, \
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, \
        0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, \
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, \
        0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, \
        0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, \
        0x044C, 0x044D, 0x044E, 0x044F

constexpr UpperHalf kDosUnicode = {
    SRW_DOS_COMMON,
    // Ё ё Ґ ґ Є є І і Ї ї · √ № ¤ ■ no-break space
    0x0401, 0x0451, 0x0490, 0x0491, 0x0404, 0x0454, 0x0406, 0x0456,
    0x0407, 0x0457, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

constexpr UpperHalf kDos866Unicode = {
    SRW_DOS_COMMON,
    // Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ no-break space
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

#undef SRW_DOS_COMMON

constexpr UpperHalf kWinUnicode = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F};

// The reverse of an upper half, sorted by code point for binary search.
struct Reverse {
    // Each pair holds a code point and the page byte (0x80 and up) that produces it.
    std::array<std::pair<char16_t, unsigned char>, 128> entries;
};

// Sorting pairs by code point allows the lower_bound in FindByte. If a code point appeared twice,
// the pair with the lower byte would sort first and be found.
constexpr Reverse MakeReverse(const UpperHalf& half) {
    Reverse r{};
    for (int i = 0; i < 128; ++i) r.entries[i] = {half[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(r.entries.begin(), r.entries.end());
    return r;
}

constexpr Reverse kDosReverse = MakeReverse(kDosUnicode);
constexpr Reverse kDos866Reverse = MakeReverse(kDos866Unicode);
constexpr Reverse kWinReverse = MakeReverse(kWinUnicode);

std::string PageToUtf8(std::string_view in, const UpperHalf& half) {
    std::string out;
    // The reservation is only a hint: code points from U+0800 up, such as box drawing, take three
    // UTF-8 bytes per input byte.
    out.reserve(in.size() * 2);
    for (char ch : in) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out.push_back(ch);
        else
            AppendUtf8(out, half[b - 0x80]);
    }
    return out;
}

// ASCII maps to itself on every page. A code point above U+FFFF cannot be in a 16-bit table, so it
// fails at once and returns -1.
int FindByte(const Reverse& r, char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    if (c > 0xFFFF) return -1;
    const auto key = static_cast<char16_t>(c);
    auto it = std::lower_bound(r.entries.begin(), r.entries.end(), key,
                               [](const auto& e, char16_t k) { return e.first < k; });
    if (it != r.entries.end() && it->first == key) return it->second;
    return -1;
}

// Substitutes for characters a DOS page lacks, the same ones WinToDos makes.
int DosFallback(char32_t c) {
    switch (c) {
    case 0x2013: // en dash
    case 0x2014: // em dash
        return 0xC4;
    case 0x2022: // bullet
        return 0xFE;
    default:
        return -1;
    }
}

// The fallback is consulted only after the table has no byte for a code point. Windows-1251 passes
// null, so its misses become '?' directly.
std::string Utf8ToPage(std::string_view in, const Reverse& r, int (*fallback)(char32_t)) {
    std::string out;
    out.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        const char32_t c = NextCodepoint(in, pos);
        int b = FindByte(r, c);
        if (b < 0 && fallback) b = fallback(c);
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

// Runs only when the 866 table has no byte for a code point, which is the case for these two
// characters.
int Dos866Fallback(char32_t c) {
    // The plain page writes І і as Latin letters.
    if (c == 0x0406) return 'I';
    if (c == 0x0456) return 'i';
    return DosFallback(c);
}

} // namespace

std::string DosToWin(std::string_view dos) { return MapBytes(dos, kDosToWin); }

std::string WinToDos(std::string_view win, char thousandsSeparator) {
    std::string out(win);
    WinToDosInPlace(out.data(), out.size(), thousandsSeparator);
    return out;
}

// The separator test comes before the map, and only separators from 0x80 up are replaced. With
// separator 0xA0, "1\xA0000" becomes "1`000". A separator below 0x80 goes through the map, which
// leaves that range unchanged.
void WinToDosInPlace(char* p, std::size_t n, char thousandsSeparator) {
    const auto sep = static_cast<unsigned char>(thousandsSeparator);
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        if (sep >= 0x80 && b == sep)
            p[i] = '`';
        else
            p[i] = static_cast<char>(kWinToDos[b]);
    }
}

std::string Dos866ToDos(std::string_view dos866) { return MapBytes(dos866, kDos866ToDos); }
std::string DosToDos866(std::string_view dos) { return MapBytes(dos, kDosToDos866); }
// Goes through the DOS Ukrainian page, so the bytes the 866 map moves are mapped twice, once per
// step.
std::string Dos866ToWin(std::string_view dos866) { return DosToWin(Dos866ToDos(dos866)); }
std::string WinToDos866(std::string_view win) { return DosToDos866(WinToDos(win)); }

std::string DosToUtf8(std::string_view dos) { return PageToUtf8(dos, kDosUnicode); }
std::string Utf8ToDos(std::string_view utf8) { return Utf8ToPage(utf8, kDosReverse, DosFallback); }
std::string Win1251ToUtf8(std::string_view win) { return PageToUtf8(win, kWinUnicode); }
std::string Utf8ToWin1251(std::string_view utf8) { return Utf8ToPage(utf8, kWinReverse, nullptr); }
std::string Dos866ToUtf8(std::string_view dos866) { return PageToUtf8(dos866, kDos866Unicode); }
std::string Utf8ToDos866(std::string_view utf8) { return Utf8ToPage(utf8, kDos866Reverse, Dos866Fallback); }

} // namespace srw
