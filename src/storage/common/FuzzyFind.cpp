/*
 * Finds the first window of a UTF-8 text that matches a pattern with at most a given number of
 * failing elements. The pattern is parsed once into elements, each either a literal in canonical
 * form or a character class. The text is decoded into code points with their byte offsets, and
 * each window of the pattern's length is scored element by element. The result is cut from the
 * original bytes, not from the canonical forms.
 */
#include "storage/common/FuzzyFind.h"

#include <vector>

#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw {
namespace {

enum class Kind { Literal, Any, Digit, Letter, Punctuation, Space };

struct Element {
    Kind kind;
    char32_t c;  // Literal only: its canonical form
};

bool IsLetter(char32_t c) {
    // ASCII letters, Latin letters from 0xC0 to 0x24F without the multiplication and division
    // signs, and Cyrillic with its supplement.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) ||
           (c >= 0x400 && c <= 0x52F);
}
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0xA0; }
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// One representative for a letter, its other case and its look-alike twin,
// so that "C", "c", "С" and "с" all compare equal. Upper-case Latin twins
// are tried first; "y" has only a lower-case twin ("у").
char32_t Canonical(char32_t c) {
    const char32_t upper = UpperChar(c);
    // Only ASCII letters are looked up for a twin, so a Latin letter that has one takes the twin's
    // upper case, while Cyrillic and other letters keep their own upper case.
    if (upper < 0x80) {
        if (const char32_t twin = LookAlikeTwin(upper)) return UpperChar(twin);
        if (const char32_t twin = LookAlikeTwin(LowerChar(c))) return UpperChar(twin);
    }
    return upper;
}

std::vector<Element> ParsePattern(const std::u32string& pattern) {
    std::vector<Element> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // An escape needs both ampersands and a known third character; otherwise, or when "&&"
        // ends the pattern, the ampersand is an ordinary literal and the loop goes on with the
        // next character.
        if (pattern[i] == '&' && i + 2 < pattern.size() && pattern[i + 1] == '&') {
            Kind kind = Kind::Literal;
            switch (pattern[i + 2]) {
            case '_': kind = Kind::Any; break;
            case 'N': case 'n': kind = Kind::Digit; break;
            case 'A': case 'a': kind = Kind::Letter; break;
            case '.': kind = Kind::Punctuation; break;
            case 'S': case 's': kind = Kind::Space; break;
            default: break;
            }
            if (kind != Kind::Literal) {
                out.push_back({kind, 0});
                i += 2;
                continue;
            }
        }
        out.push_back({Kind::Literal, Canonical(pattern[i])});
    }
    return out;
}

bool Matches(const Element& e, char32_t c) {
    switch (e.kind) {
    case Kind::Literal: return Canonical(c) == e.c;
    case Kind::Any: return true;
    case Kind::Digit: return IsDigit(c);
    case Kind::Letter: return IsLetter(c);
    case Kind::Punctuation: return !IsLetter(c) && !IsDigit(c) && !IsSpace(c) && !IsControl(c);
    case Kind::Space: return IsSpace(c);
    }
    return false;
}

} // namespace

std::string FuzzyFind(std::string_view text, std::string_view pattern, int tolerance) {
    const std::vector<Element> elements = ParsePattern(Utf8ToCodepoints(pattern));
    if (elements.empty()) return {};
    const long long len = static_cast<long long>(elements.size());
    // A negative tolerance is a percentage: -20 with 12 elements allows 240 / 100 = 2 misses; 0
    // demands that every element match.
    const long long allowed = tolerance >= 0 ? tolerance : (-static_cast<long long>(tolerance)) * len / 100;

    std::vector<char32_t> chars;
    std::vector<std::size_t> offsets;  // byte offset of each character, and the end
    for (std::size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        chars.push_back(NextCodepoint(text, pos));
    }
    offsets.push_back(text.size());

    const std::size_t n = elements.size();
    for (std::size_t start = 0; start + n <= chars.size(); ++start) {
        long long misses = 0;
        // Counting stops as soon as the window has more misses than allowed; a text shorter than
        // the pattern is never tried and gives the empty result.
        for (std::size_t k = 0; k < n && misses <= allowed; ++k)
            if (!Matches(elements[k], chars[start + k])) ++misses;
        if (misses <= allowed) return std::string(text.substr(offsets[start], offsets[start + n] - offsets[start]));
    }
    return {};
}

} // namespace srw
