/*
 * Converts between UTF-8 bytes and UTF-32 code points. NextCodepoint decodes one character at a
 * position the caller keeps and advances it, and Utf8ToCodepoints calls it until the text is used
 * up. AppendUtf8 encodes one code point, and CodepointsToUtf8 calls it for each element.
 * Surrogates and values past U+10FFFF are written as U+FFFD, and a rejected sequence consumes only
 * its first byte.
 */
#include "storage/common/Utf8.h"

namespace srw {

// Precondition: pos < text.size(), because the first byte is read without a bounds check.
char32_t NextCodepoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra;
    char32_t c;
    char32_t minimum;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms, and leads
    // from 0xF5 up would give values above U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // The bytes left, counting the lead, must exceed extra. For example, a trailing E2 82 leaves 2
    // bytes with extra = 2, so it is rejected as truncated.
    if (text.size() - pos <= static_cast<std::size_t>(extra)) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the offending byte is decoded next on its own:
            // ASCII comes out intact, and a stray continuation byte gives one more U+FFFD.
            ++pos;
            return kReplacementChar;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++pos;
        return kReplacementChar;
    }
    pos += extra + 1;
    return c;
}

std::u32string Utf8ToCodepoints(std::string_view text) {
    std::u32string out;
    // Each code point takes at least one byte, so the output never holds more elements than the
    // input has bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(NextCodepoint(text, pos));
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c >= 0xD800 && c <= 0xDFFF) c = kReplacementChar;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // This recursion ends at once, because U+FFFD falls in the three-byte branch.
        AppendUtf8(out, kReplacementChar);
    }
}

std::string CodepointsToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

} // namespace srw
