/*
 * Byte-level and UTF-8 text helpers: case mapping for two single-byte Cyrillic code pages and for
 * code points, trimming, padding and centring in fixed widths, field splitting, replacement, code
 * escapes and Latin/Cyrillic look-alike swaps. The UTF-8 routines decode with NextCodepoint, which
 * advances a byte position, and encode with AppendUtf8, so their widths count code points, not
 * bytes.
 */
#include "storage/common/TextUtil.h"

#include <algorithm>

#include "storage/common/Utf8.h"

namespace srw {
namespace {

// Negative widths clamp to 0, so each padding routine then returns an empty string.
std::size_t Width(int width) { return width > 0 ? static_cast<std::size_t>(width) : 0; }

// Latin look-alikes and their Cyrillic twins, position by position.
constexpr char32_t kLatinTwins[] = U"ETIOPKHAXCBMeyipaxc";
constexpr char32_t kCyrillicTwins[] = U"ЕТІОРКНАХСВМеуірахс";

} // namespace

std::string UpperWin(std::string_view win) {
    std::string out(win);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0xE0 || (b >= 'a' && b <= 'z'))
            ch = static_cast<char>(b - 0x20);
        else if (b == 0xBA)
            ch = static_cast<char>(0xAA);
        else if (b == 0xBF)
            ch = static_cast<char>(0xAF);
        else if (b == 0xB3)
            ch = static_cast<char>(0xB2);
    }
    return out;
}

std::string UpperDos(std::string_view dos) {
    std::string out(dos);
    for (char& ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 0xA0 && b <= 0xAF) || (b >= 'a' && b <= 'z'))
            ch = static_cast<char>(b - 0x20);
        else if (b >= 0xE0 && b <= 0xEF)
            ch = static_cast<char>(b - 0x50);
        else if (b >= 0xF1 && b <= 0xF9 && (b & 1))
            ch = static_cast<char>(b - 1);
    }
    return out;
}

char32_t UpperChar(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0x80) return c;
    // Latin-1 small letters sit 0x20 above their capitals; the division sign 0xF7 is skipped, and
    // 0xFF is left alone since its capital lies outside Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;              // а-я
    // The second Cyrillic block maps 0x50 down onto 0x400-0x40F, for example і 0x456 to І 0x406.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ-џ: ё є і ї ў ...
    if (c == 0x491) return 0x490;                               // ґ
    return c;
}

char32_t LowerChar(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    // Each range here is the image of one in UpperChar, so the two functions undo each other for
    // the letters they cover.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    if (c == 0x490) return 0x491;
    return c;
}

std::string UpperUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf8(out, UpperChar(NextCodepoint(utf8, pos)));
    return out;
}

std::string LowerUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) AppendUtf8(out, LowerChar(NextCodepoint(utf8, pos)));
    return out;
}

std::string TrimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimBoth(std::string_view text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    const auto end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

std::string PutFixed(std::string_view text, std::size_t length) {
    std::string out(length, ' ');
    PutFixed(out.data(), length, text);
    return out;
}

// Every byte of the field is written, the cut text first and spaces after; no terminating zero is
// added.
void PutFixed(char* field, std::size_t length, std::string_view text) {
    const std::size_t n = std::min(length, text.size());
    std::copy_n(text.data(), n, field);
    std::fill(field + n, field + length, ' ');
}

std::string PadLeft(std::string_view text, int width) {
    const std::size_t w = Width(width);
    // A text too long for the field keeps its first w bytes: PadLeft("12345", 3) gives "123".
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string PadLeftSigned(std::string_view text, int width) {
    const std::string t = TrimBoth(text);
    const std::size_t w = Width(width);
    // An empty text, one without a leading minus, or one already filling the width is just
    // right-aligned; otherwise "-5" in 4 gives "-", 2 spaces, "5".
    if (t.size() >= w || t.empty() || t[0] != '-') return PadLeft(t, width);
    return "-" + std::string(w - t.size(), ' ') + t.substr(1);
}

std::string PadRight(std::string_view text, int width) {
    const std::size_t w = Width(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(text) + std::string(w - text.size(), ' ');
}

std::string Centre(std::string_view text, int width) {
    const std::size_t w = Width(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    // "ab" in 5: left = 3 / 2 = 1 space, right = 5 - 2 - 1 = 2 spaces, giving " ab  ".
    const std::size_t left = (w - text.size()) / 2;
    return std::string(left, ' ') + std::string(text) + std::string(w - text.size() - left, ' ');
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        NextCodepoint(utf8, pos);
        ++n;
    }
    return n;
}

std::string Utf8Left(std::string_view utf8, std::size_t n) {
    std::size_t pos = 0;
    // Stops at the end of the text, so an n beyond the length returns the whole text.
    for (std::size_t i = 0; i < n && pos < utf8.size(); ++i) NextCodepoint(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

std::string PadLeftUtf8(std::string_view utf8, int width) {
    const std::size_t w = Width(width);
    const std::size_t len = Utf8Length(utf8);
    // Cut by characters through Utf8Left, so a multi-byte letter is never split.
    if (len >= w) return Utf8Left(utf8, w);
    return std::string(w - len, ' ') + std::string(utf8);
}

std::string PadRightUtf8(std::string_view utf8, int width) {
    const std::size_t w = Width(width);
    const std::size_t len = Utf8Length(utf8);
    if (len >= w) return Utf8Left(utf8, w);
    return std::string(utf8) + std::string(w - len, ' ');
}

std::string CentreUtf8(std::string_view utf8, int width) {
    const std::size_t w = Width(width);
    const std::size_t len = Utf8Length(utf8);
    if (len >= w) return Utf8Left(utf8, w);
    const std::size_t left = (w - len) / 2;
    return std::string(left, ' ') + std::string(utf8) + std::string(w - len - left, ' ');
}

std::string Field(std::string_view text, char separator, int n) {
    return Field(text, std::string_view(&separator, 1), n);
}

std::string Field(std::string_view text, std::string_view separator, int n) {
    if (n < 0) return {};
    if (separator.empty()) return n == 0 ? std::string(text) : std::string();
    std::size_t start = 0;
    // Skips n separators: Field("a;b;c", ';', 1) starts after the first ";" at 2 and ends before
    // the next at 3, giving "b"; a text ending in a separator has an empty last field.
    for (int i = 0; i < n; ++i) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) return {};
        start = at + separator.size();
    }
    const auto end = text.find(separator, start);
    return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` would match at every position without advancing, so the text comes back
    // unchanged.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        // Searching resumes after the match, so text inserted by `to` is never searched again:
        // "aa" replaced by "a" in "aaaa" gives "aa".
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string CharsFromCodes(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '#' || i + 1 >= text.size() || text[i + 1] < '0' || text[i + 1] > '9') {
            out.push_back(text[i++]);
            continue;
        }
        ++i;
        long code = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Digits past a code above 255 are still consumed but no longer added, so code stays
            // small: "#300x" gives "?" then "x", while "#2999" stops adding at 299.
            if (code <= 255) code = code * 10 + (text[i] - '0');
            ++i;
        }
        out.push_back(code <= 255 ? static_cast<char>(code) : '?');
    }
    return out;
}

char32_t LookAlikeTwin(char32_t c) {
    for (std::size_t i = 0; kLatinTwins[i]; ++i) {
        if (kLatinTwins[i] == c) return kCyrillicTwins[i];
        if (kCyrillicTwins[i] == c) return kLatinTwins[i];
    }
    return 0;
}

std::string LatinToCyrillic(std::string_view utf8) {
    std::string out;
    // Each swapped ASCII letter becomes a two-byte Cyrillic one, so the output may grow.
    out.reserve(utf8.size() + utf8.size() / 2);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t c = NextCodepoint(utf8, pos);
        // Only ASCII characters are swapped, so a Cyrillic letter already present never turns
        // Latin; every other character is copied as its original bytes.
        if (c < 0x80) {
            const char32_t twin = LookAlikeTwin(c);
            if (twin) {
                AppendUtf8(out, twin);
                continue;
            }
        }
        out.append(utf8.substr(start, pos - start));
    }
    return out;
}

std::string ColumnLetters(int n) {
    // Two letters at most: n = 27 gives (26 / 26) - 1 = 0, "A", then 26 % 26 = 0, "A", so "AA";
    // 702 gives "ZZ".
    if (n < 1 || n > 26 * 27) return {};
    std::string out;
    if (n > 26) out.push_back(static_cast<char>('A' + (n - 1) / 26 - 1));
    out.push_back(static_cast<char>('A' + (n - 1) % 26));
    return out;
}

} // namespace srw
