/*
 * Tests the text helpers for the single-byte Windows and DOS pages and for UTF-8. They cover case
 * mapping, trimming and fixed-width fields, alignment counted in bytes or in UTF-8 characters,
 * field splitting, replacement, #code escapes, look-alike Latin and Cyrillic letters, and
 * spreadsheet column letters.
 */
#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace srw {
namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(TextUtil, UpperWin) {
    struct Case { int in, out; };
    // Most letters move down by 0x20, as 0xE0 to 0xC0 shows. The bytes listed as unchanged, and
    // 0xC0, which is already upper case, come back as given.
    const Case cases[] = {{'a', 'A'}, {'z', 'Z'}, {'1', '1'}, {0xE0, 0xC0}, {0xFF, 0xDF},
                          {0xB3, 0xB2},  // і -> І
                          {0xBA, 0xAA}, {0xBF, 0xAF},
                          {0xB4, 0xB4},  // ґ unchanged
                          {0xB8, 0xB8},  // ё unchanged
                          {0xC0, 0xC0}};
    for (const Case& c : cases) EXPECT_EQ(UpperWin(Byte(c.in)), Byte(c.out)) << std::hex << c.in;
}

TEST(TextUtil, UpperDos) {
    struct Case { int in, out; };
    const Case cases[] = {{'q', 'Q'}, {0xA0, 0x80}, {0xAF, 0x8F}, {0xE0, 0x90}, {0xEF, 0x9F},
                          {0xF1, 0xF0}, {0xF3, 0xF2}, {0xF5, 0xF4}, {0xF7, 0xF6}, {0xF9, 0xF8},
                          {0xF0, 0xF0}, {0xF6, 0xF6}, {0xFB, 0xFB}, {0xB0, 0xB0}, {0x80, 0x80}};
    for (const Case& c : cases) EXPECT_EQ(UpperDos(Byte(c.in)), Byte(c.out)) << std::hex << c.in;

    // Upper case commutes with the page conversion for the letters both pages share.
    for (int b = 0x80; b < 0x100; ++b) {
        if (!(b <= 0xAF || (b >= 0xE0 && b <= 0xEF) || (b >= 0xF4 && b <= 0xF9))) continue;
        EXPECT_EQ(DosToWin(UpperDos(Byte(b))), UpperWin(DosToWin(Byte(b)))) << std::hex << b;
    }
}

TEST(TextUtil, UpperAndLowerUtf8) {
    // "ß" has no single upper-case letter, so it stays.
    EXPECT_EQ(UpperUtf8("ґанок, їжак, ёлка, ємність, ірис, straße"), "ҐАНОК, ЇЖАК, ЁЛКА, ЄМНІСТЬ, ІРИС, STRAßE");
    EXPECT_EQ(LowerUtf8("ҐАНОК ЇЖАК ЁЛКА ЄІ QWERTY"), "ґанок їжак ёлка єі qwerty");
}

TEST(TextUtil, TrimAndFixedFields) {
    EXPECT_EQ(TrimRight("  ab  "), "  ab");
    // TrimBoth removes spaces only; the tab at the end survives.
    EXPECT_EQ(TrimBoth("  a b \t"), "a b \t");
    EXPECT_EQ(TrimBoth("    "), "");
    EXPECT_EQ(PutFixed("abc", 5), "abc  ");
    EXPECT_EQ(PutFixed("abcdef", 4), "abcd");
    char field[6] = "xxxxx";
    // The buffer form writes exactly 4 bytes, padded with spaces and with no terminator, so the
    // fifth 'x' is left in place.
    PutFixed(field, 4, "ab");
    EXPECT_EQ(std::string(field), "ab  x");
}

TEST(TextUtil, Alignment) {
    struct Case { std::string (*f)(std::string_view, int); const char* in; int width; const char* out; };
    const Case cases[] = {
        {PadLeft, "12345", 3, "123"},       {PadLeft, "12", 5, "   12"},     {PadLeft, "x", -1, ""},
        {PadLeftSigned, " -12 ", 6, "-   12"}, {PadLeftSigned, "12", 4, "  12"}, {PadLeftSigned, "-1234", 3, "-12"},
        {PadRight, "ab", 4, "ab  "},        {PadRight, "abcdef", 3, "abc"},
        {Centre, "ab", 5, " ab  "},         {Centre, "ab", 6, "  ab  "},    {Centre, "abcdef", 4, "abcd"},
        {PadLeftUtf8, "Київ", 6, "  Київ"}, {PadLeftUtf8, "Київ", 2, "Ки"},
        {PadRightUtf8, "Львів", 7, "Львів  "}, {CentreUtf8, "їж", 5, " їж  "},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.in, c.width), c.out) << c.in << " / " << c.width;
    // The count is in characters, not in the bytes of the UTF-8 text.
    EXPECT_EQ(Utf8Length("Ґанок"), 5u);
}

TEST(TextUtil, FieldReplaceAndCodes) {
    EXPECT_EQ(Field("a;b;;d", ';', 0), "a");
    // An empty field between two separators gives an empty string, and so does an index past the
    // last field.
    EXPECT_EQ(Field("a;b;;d", ';', 2), "");
    EXPECT_EQ(Field("a;b;;d", ';', 3), "d");
    EXPECT_EQ(Field("a;b;;d", ';', 4), "");
    EXPECT_EQ(Field("a<>bc<>d", "<>", 1), "bc");

    // Matches are replaced left to right without overlapping, so "aaa" gives "ba". An empty search
    // string leaves the text unchanged.
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("a.b.c", ".", "\\."), "a\\.b\\.c");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");

    EXPECT_EQ(CharsFromCodes("#65#66"), "AB");
    EXPECT_EQ(CharsFromCodes("x#13#10y#"), "x\r\ny#");
    // A code above 255 becomes '?', a '#' not followed by digits stays literal, and "#0" yields a
    // NUL byte.
    EXPECT_EQ(CharsFromCodes("#300#z"), "?#z");
    EXPECT_EQ(CharsFromCodes("#0"), std::string(1, '\0'));
}

TEST(TextUtil, LookAlikeLetters) {
    EXPECT_EQ(LatinToCyrillic("ETIOPKHAXCBMeyipaxc"), "ЕТІОРКНАХСВМеуірахс");
    // Characters with no look-alike, whatever script they are in, pass through unchanged.
    EXPECT_EQ(LatinToCyrillic("Dz Ї 7"), "Dz Ї 7");
    EXPECT_EQ(LookAlikeTwin(U'С'), U'C');
    // 0 means the character has no look-alike twin.
    EXPECT_EQ(LookAlikeTwin(U'z'), 0u);
}

TEST(TextUtil, ColumnLetters) {
    struct Case { int n; const char* out; };
    // Letters count in base 26 with no zero digit: 27 is "AA", 52 is 26 + 26 giving "AZ", and 702
    // is 26 × 27 giving "ZZ", the largest supported. 0 and 703 give an empty string.
    const Case cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {0, ""}, {703, ""}};
    for (const Case& c : cases) EXPECT_EQ(ColumnLetters(c.n), c.out) << c.n;
}

} // namespace
} // namespace srw
