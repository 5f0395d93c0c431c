/*
 * Tests the byte-level code page converters between DOS, its plain 866 page, Windows-1251 and
 * UTF-8. A table is written as Row ranges, Expand turns them into a byte-to-byte map, and
 * ExpectTable feeds each of the 256 single bytes to one converter, expecting any byte missing from
 * the map to come back unchanged. Further tests check that letters survive a trip through both
 * directions, that every byte survives a trip through UTF-8, and that characters with no byte in
 * the target page become '?'.
 */
#include "storage/common/CodePage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace srw {
namespace {

// The cast keeps the bit pattern, so Byte(0xF0) compares equal to the converter's output byte 0xF0
// even where char is signed.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

std::string AllBytes() {
    std::string s;
    // The string holds all 256 values in order, including NUL, which std::string keeps as ordinary
    // content.
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
    return s;
}

// Ranges and single bytes of a conversion table: bytes first..last become
// first+delta..last+delta, or all become `to` when it is set.
struct Row {
    // A negative `to` means unset, because Expand tests to >= 0, so a target of byte 0 would be
    // taken literally.
    int first, last, delta, to;
};

std::map<int, int> Expand(std::initializer_list<Row> rows) {
    std::map<int, int> m;
    // A later row overwrites an earlier one for the same byte. For example {0x80, 0xAF, 0x40, -1}
    // maps 0x80 to 0xC0 and 0xAF to 0xEF.
    for (const Row& r : rows)
        for (int b = r.first; b <= r.last; ++b) m[b] = r.to >= 0 ? r.to : b + r.delta;
    return m;
}

// Every byte is checked: listed ones against the table, the rest unchanged.
void ExpectTable(std::string (*convert)(std::string_view), const std::map<int, int>& table) {
    for (int b = 0; b < 256; ++b) {
        const auto it = table.find(b);
        const int expected = it == table.end() ? b : it->second;
        // std::hex affects only this failure message, so the byte is reported in hex.
        EXPECT_EQ(convert(Byte(b)), Byte(expected)) << std::hex << "byte 0x" << b;
    }
}

// WinToDos also accepts a second argument (see the thousands-separator test), so it can't be
// passed directly as the one-parameter function pointer that ExpectTable takes; this wrapper fixes
// the signature.
std::string WinToDosPlain(std::string_view s) { return WinToDos(s); }

TEST(CodePage, DosToWinFollowsTheTableForEveryByte) {
    // The second range takes 0xE0..0xEF to 0xF0..0xFF. Several box bytes collapse onto one target,
    // such as 0xC1, 0xC2 and 0xC4 all onto 0x97, so this direction is not one-to-one.
    ExpectTable(DosToWin, Expand({{0x80, 0xAF, 0x40, -1},
                                  {0xE0, 0xEF, 0x10, -1},
                                  {0xF4, 0xF4, 0, 0xAA}, {0xF5, 0xF5, 0, 0xBA}, {0xF6, 0xF6, 0, 0xB2},
                                  {0xF7, 0xF7, 0, 0xB3}, {0xF8, 0xF8, 0, 0xAF}, {0xF9, 0xF9, 0, 0xBF},
                                  {0xC4, 0xC4, 0, 0x97}, {0xC1, 0xC2, 0, 0x97},
                                  {0xBF, 0xC0, 0, '-'}, {0xD9, 0xDA, 0, '-'},
                                  {0xC5, 0xC5, 0, '+'},
                                  {0xB3, 0xB4, 0, '|'}, {0xC3, 0xC3, 0, '|'},
                                  {0xFE, 0xFE, 0, 0x95}}));
    // DOS Ё ё Ґ ґ have no place in the table and pass unchanged.
    EXPECT_EQ(DosToWin("\xF0\xF1\xF2\xF3"), "\xF0\xF1\xF2\xF3");
}

TEST(CodePage, WinToDosFollowsTheTableForEveryByte) {
    // The two ranges undo the DOS ranges: 0xC0 - 0x40 = 0x80 and 0xF0 - 0x10 = 0xE0. 0x97 comes
    // back only as 0xC4, so 0xC1 and 0xC2 do not survive DosToWin then WinToDos.
    ExpectTable(WinToDosPlain, Expand({{0xC0, 0xEF, -0x40, -1},
                                       {0xF0, 0xFF, -0x10, -1},
                                       {0xAA, 0xAA, 0, 0xF4}, {0xBA, 0xBA, 0, 0xF5}, {0xB2, 0xB2, 0, 0xF6},
                                       {0xB3, 0xB3, 0, 0xF7}, {0xAF, 0xAF, 0, 0xF8}, {0xBF, 0xBF, 0, 0xF9},
                                       {0x97, 0x97, 0, 0xC4}, {0x95, 0x95, 0, 0xFE}}));
}

TEST(CodePage, WinToDosMapsOnlyAHighThousandsSeparator) {
    // The second argument names the thousands separator. A separator at or above 0x80 becomes a
    // backquote, while the later plain space is left alone.
    EXPECT_EQ(WinToDos("1\xA0" "234 5", '\xA0'), "1`234 5");
    EXPECT_EQ(WinToDos("1 234", ' '), "1 234");
    // Without a separator argument, 0xA0 passes through as an ordinary byte.
    EXPECT_EQ(WinToDos("1\xA0" "234"), "1\xA0" "234");

    char record[] = "\xCF\xF0\xE8\xE2\xB3\xF2";  // "Привіт"
    // Only the first 3 bytes are converted: 0xCF - 0x40 = 0x8F, 0xF0 - 0x10 = 0xE0 and 0xE8 - 0x40
    // = 0xA8. The last three bytes keep their Windows values.
    WinToDosInPlace(record, 3);
    EXPECT_EQ(std::string(record), "\x8F\xE0\xA8\xE2\xB3\xF2");
}

TEST(CodePage, PlainDosPageTables) {
    ExpectTable(Dos866ToDos, Expand({{'I', 'I', 0, 0xF6}, {'i', 'i', 0, 0xF7},
                                     {0xF2, 0xF2, 0, 0xF4}, {0xF3, 0xF3, 0, 0xF5},
                                     {0xF4, 0xF4, 0, 0xF8}, {0xF5, 0xF5, 0, 0xF9}}));
    // This table is the exact inverse of the one above; for example 0xF6 goes to 'I' here and 'I'
    // goes to 0xF6 there.
    ExpectTable(DosToDos866, Expand({{0xF4, 0xF4, 0, 0xF2}, {0xF5, 0xF5, 0, 0xF3},
                                     {0xF6, 0xF6, 0, 'I'}, {0xF7, 0xF7, 0, 'i'},
                                     {0xF8, 0xF8, 0, 0xF4}, {0xF9, 0xF9, 0, 0xF5}}));
    // Combined forms: plain-page Є (0xF2) is Windows Є (0xAA); Windows І is Latin I.
    EXPECT_EQ(Dos866ToWin("\xF2I"), "\xAA\xB2");
    EXPECT_EQ(WinToDos866("\xAA\xB2"), "\xF2I");
}

TEST(CodePage, LettersSurviveDosWinDos) {
    std::string letters;
    // Only the letter ranges are used, because box bytes map many-to-one and cannot round-trip.
    for (int b = 0x80; b <= 0xAF; ++b) letters += Byte(b);
    for (int b = 0xE0; b <= 0xEF; ++b) letters += Byte(b);
    for (int b = 0xF4; b <= 0xF9; ++b) letters += Byte(b);
    EXPECT_EQ(WinToDos(DosToWin(letters)), letters);
}

TEST(CodePage, Utf8RoundTripOfEveryByte) {
    const std::string all = AllBytes();
    // Unlike DosToWin, the UTF-8 mapping must be one-to-one over all 256 bytes, control and box
    // bytes included, for these round trips to hold.
    EXPECT_EQ(Utf8ToDos(DosToUtf8(all)), all);
    EXPECT_EQ(Utf8ToWin1251(Win1251ToUtf8(all)), all);
    EXPECT_EQ(Utf8ToDos866(Dos866ToUtf8(all)), all);
}

TEST(CodePage, Utf8MappingOfTheUkrainianLetters) {
    EXPECT_EQ(DosToUtf8("\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9"), "ЁёҐґЄєІіЇї");
    EXPECT_EQ(DosToUtf8("\x8A\xA8\xA2"), "Кив");
    EXPECT_EQ(Win1251ToUtf8("\xA8\xB8\xA5\xB4\xAA\xBA\xB2\xB3\xAF\xBF"), "ЁёҐґЄєІіЇї");
    EXPECT_EQ(Dos866ToUtf8("\xF2\xF3\xF4\xF5"), "ЄєЇї");

    // Every DOS letter the byte-level table maps means the same letter in
    // Windows-1251: the two views of a field agree.
    for (int b = 0x80; b < 0x100; ++b) {
        // These are the same letter ranges as in LettersSurviveDosWinDos.
        if (!(b <= 0xAF || (b >= 0xE0 && b <= 0xEF) || (b >= 0xF4 && b <= 0xF9))) continue;
        EXPECT_EQ(Win1251ToUtf8(DosToWin(Byte(b))), DosToUtf8(Byte(b))) << std::hex << b;
    }
}

TEST(CodePage, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToDos("€ Ω"), "? ?");
    EXPECT_EQ(Utf8ToWin1251("Ω"), "?");
    EXPECT_EQ(Utf8ToDos("a\xFF" "b"), "a?b");      // malformed UTF-8
    EXPECT_EQ(Utf8ToDos("\xE2\x80"), "??");         // cut sequence
    EXPECT_EQ(Utf8ToDos("—•"), "\xC4\xFE");         // as WinToDos maps them
    EXPECT_EQ(Utf8ToDos866("Іі Ґ"), "Ii ?");
}

} // namespace
} // namespace srw
