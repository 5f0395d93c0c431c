#pragma once
// Decoding and encoding of UTF-8, the program's own text. Malformed input
// never stops a conversion: each bad byte decodes as U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace srw {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one character at text[pos] and advances pos past it.
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

std::u32string Utf8ToCodepoints(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
std::string CodepointsToUtf8(std::u32string_view text);

} // namespace srw
