#pragma once
// Small text routines: upper case that knows the Ukrainian letters, trimming,
// alignment in fixed fields, splitting and replacing.
//
// The plain versions work on bytes (single-byte code-page text, as record
// fields and print columns of the data files); the *Utf8 versions work on
// the program's UTF-8 text and count characters, not bytes. Widths below
// zero count as zero.

#include <cstddef>
#include <string>
#include <string_view>

namespace srw {

// Windows-1251 upper case: a-z and 0xE0-0xFF less 0x20, є ї і to Є Ї І;
// ґ (0xB4) stays as it is.
std::string UpperWin(std::string_view win);
// DOS Ukrainian page upper case: 0xA0-0xAF less 0x20, 0xE0-0xEF less 0x50,
// odd bytes 0xF1-0xF9 less one (ё є і ї and ґ), a-z less 0x20.
std::string UpperDos(std::string_view dos);
// Upper and lower case of program text: ASCII, Cyrillic (Russian and
// Ukrainian letters, ґ included) and Latin-1 letters; others unchanged.
std::string UpperUtf8(std::string_view utf8);
std::string LowerUtf8(std::string_view utf8);
char32_t UpperChar(char32_t c);
char32_t LowerChar(char32_t c);

// Spaces only (not tabs or line ends).
std::string TrimRight(std::string_view text);
std::string TrimBoth(std::string_view text);

// The text in a field of `length` bytes: padded with spaces, cut when longer.
std::string PutFixed(std::string_view text, std::size_t length);
// The same, written into a record buffer.
void PutFixed(char* field, std::size_t length, std::string_view text);

// Right-align in `width`: a longer text keeps its first `width` bytes.
std::string PadLeft(std::string_view text, int width);
// As PadLeft for a number text (trimmed first); a leading minus stays in
// front of the padding: "-12" in 6 gives "-   12".
std::string PadLeftSigned(std::string_view text, int width);
// Left-align with trailing spaces, cut to width.
std::string PadRight(std::string_view text, int width);
// Centre with spaces, the odd space going to the right; cut to width.
std::string Centre(std::string_view text, int width);

// Characters (code points) in UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);
// The first n characters of UTF-8 text.
std::string Utf8Left(std::string_view utf8, std::size_t n);
std::string PadLeftUtf8(std::string_view utf8, int width);
std::string PadRightUtf8(std::string_view utf8, int width);
std::string CentreUtf8(std::string_view utf8, int width);

// The n-th (0-based) part between separators; empty when there are fewer.
std::string Field(std::string_view text, char separator, int n);
std::string Field(std::string_view text, std::string_view separator, int n);

// Every occurrence of `from` replaced by `to` (no change when `from` is empty).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// "#" + decimal code becomes that byte: "#65#66" gives "AB". Other text is
// copied; a "#" without digits stays; a code above 255 gives "?".
std::string CharsFromCodes(std::string_view text);

// Latin letters that look like Cyrillic ones ("ETIOPKHAXCBMeyipaxc")
// replaced by their Cyrillic twins ("ЕТІОРКНАХСВМеуірахс"); UTF-8.
std::string LatinToCyrillic(std::string_view utf8);
// The twin of a look-alike letter in the other alphabet, or 0 when none.
char32_t LookAlikeTwin(char32_t c);

// Spreadsheet column name: 1 "A", 26 "Z", 27 "AA", 702 "ZZ"; empty outside 1-702.
std::string ColumnLetters(int n);

} // namespace srw
