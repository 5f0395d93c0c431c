// Reading the printing settings: defaults, fallbacks of unreadable values,
// line widths of text output and the escape code.

#include <gtest/gtest.h>

#include "ledger/Options.h"
#include "reports/print/Ean13.h"
#include "reports/print/PrintSettings.h"

namespace srw {
namespace {

TEST(PrintSettings, DefaultsOfTheSettingsDialog) {
    Options o;
    // An empty Options gives every value its default from the settings dialog.
    const PrintSettings s = LoadPrintSettings(o);
    EXPECT_EQ(s.output, PrintOutput::Graphic);
    EXPECT_TRUE(s.preview);
    EXPECT_EQ(s.linesPerSheet, 60);
    EXPECT_EQ(s.textLeftMargin, 4);
    EXPECT_EQ(s.numberCellWidth, 12);
    EXPECT_DOUBLE_EQ(s.topMarginMm, 5);
    EXPECT_DOUBLE_EQ(s.leftMarginMm, 10);
    EXPECT_EQ(s.escapeCode, "#27#15");
    EXPECT_EQ(s.deviceName, "PRN");
    EXPECT_EQ(s.scalePercent, 100);
    EXPECT_DOUBLE_EQ(s.FontPoints(), 8);
    EXPECT_EQ(s.codePage, TextCodePage::Dos);
    EXPECT_EQ(s.wide, WideReport::Landscape);  // a wide report turns the sheet
    // PrWide "2" selects FitWidth and "0" selects Continue. When the key is unset, the default is
    // Landscape.
    o.Set("PrWide", "2");
    EXPECT_EQ(LoadPrintSettings(o).wide, WideReport::FitWidth);
    o.Set("PrWide", "0");
    EXPECT_EQ(LoadPrintSettings(o).wide, WideReport::Continue);
}

TEST(PrintSettings, UnreadableValuesTakeTheFallbacks) {
    Options o;
    for (const char* key : {"PrLeftWin", "PrTopShft", "PrNumColWidht", "PrnDosPaperWidthA4", "PrnDosPaperWidthA3",
                            "PrShftLeft", "PrDosNPage", "PrDosShiftTop", "PrScale", "PrFontCharset", "PrWide"})
        o.Set(key, "abc");
    const PrintSettings s = LoadPrintSettings(o);
    EXPECT_DOUBLE_EQ(s.leftMarginMm, 10);
    // Some fallbacks differ from the defaults of the previous test: the top margin is 10 mm here,
    // not 5, and the text left margin is 0, not 4.
    EXPECT_DOUBLE_EQ(s.topMarginMm, 10);
    EXPECT_EQ(s.numberCellWidth, 12);
    EXPECT_EQ(s.paperWidthA4, 80);
    EXPECT_EQ(s.paperWidthA3, 112);
    EXPECT_EQ(s.textLeftMargin, 0);
    // When the lines-per-sheet value cannot be read, the sheet holds ten million lines, so text
    // output never breaks the page in practice.
    EXPECT_EQ(s.TextLinesPerSheet(), 10'000'000);
    EXPECT_EQ(s.textTopMargin, 0);
    EXPECT_EQ(s.scalePercent, 100);
    EXPECT_EQ(s.fontCharset, 1);
    EXPECT_EQ(s.wide, WideReport::Landscape);
}

TEST(PrintSettings, ScaleIsTheIndexOfItsList) {
    Options o;
    // PrScale is an index: 0, 1, 3 and 4 give 50, 75, 125 and 150, and -1 falls back to 100. A
    // value that is itself a listed percent, such as 75, is taken as that percent.
    const std::pair<const char*, int> cases[] = {{"0", 50}, {"1", 75}, {"3", 125}, {"4", 150}, {"-1", 100}, {"75", 75}};
    for (const auto& [value, percent] : cases) {
        o.Set("PrScale", value);
        EXPECT_EQ(LoadPrintSettings(o).scalePercent, percent) << value;
    }
}

TEST(PrintSettings, TextLineWidths) {
    struct Case {
        bool a3, landscape, compressed;
        int width;
    };
    // An A4 portrait line is 80 characters. A3 or landscape gives 112, and A3 in landscape gives
    // 156. Compressed print widens 80 to 144 and 156 to 280.
    const Case cases[] = {{false, false, false, 80}, {false, true, false, 112}, {true, false, false, 112},
                          {true, true, false, 156},  {true, true, true, 280},   {false, false, true, 144}};
    for (const Case& c : cases) {
        PrintSettings s;
        s.a3 = c.a3;
        s.landscape = c.landscape;
        s.compressed = c.compressed;
        EXPECT_EQ(s.TextLineWidth(), c.width) << c.a3 << c.landscape << c.compressed;
    }
}

TEST(PrintSettings, EscapeCodeDecoding) {
    // Each "#n" is a decimal byte code, so "#27#15" becomes the two bytes ESC and 0x0F.
    EXPECT_EQ(DecodeEscapeCode("#27#15"), std::string("\x1b\x0f"));
    // "#0" gives a real NUL byte, so the expected string is built with an explicit length of 3.
    EXPECT_EQ(DecodeEscapeCode("#27#64#0"), std::string("\x1b@\0", 3));
    EXPECT_EQ(DecodeEscapeCode(""), "");
    // 300 does not fit a byte and "#x" has no digits, so both are dropped. Only "#12", a form
    // feed, remains.
    EXPECT_EQ(DecodeEscapeCode("#300#x#12"), "\f");  // out of range and empty codes skipped
}

TEST(Ean13, CheckDigitAndModules) {
    EXPECT_EQ(Ean13CheckDigit("400638133393"), 1);
    EXPECT_EQ(Ean13CheckDigit("590123412345"), 7);
    EXPECT_EQ(Ean13CheckDigit("111111111111"), 6);
    // The check digit is computed only for a 12-digit body. Any other length gives -1.
    EXPECT_EQ(Ean13CheckDigit("12345"), -1);
    // Ean13Digits appends the check digit, here 1, to form the 13-digit code. It gives no value
    // when any character is not a digit.
    EXPECT_EQ(Ean13Digits("400638133393").value_or(""), "4006381333931");
    EXPECT_FALSE(Ean13Digits("40063813339a").has_value());
    EXPECT_TRUE(Ean13Modules("123").empty());

    // First digit 0: all left digits in odd parity (A).
    std::string zeros = "101";
    // Digit 0 is 0001101 in the left A set and 1110010 in the right set. The guards are 101 at
    // each end and 01010 in the centre.
    for (int i = 0; i < 6; ++i) zeros += "0001101";
    zeros += "01010";
    for (int i = 0; i < 6; ++i) zeros += "1110010";
    zeros += "101";
    EXPECT_EQ(Ean13Modules("000000000000"), zeros);

    // First digit 1: parity AABABB.
    const std::string a1 = "0011001", b1 = "0110011", c1 = "1100110", c6 = "1010000";
    // The last right digit, c6, is the check digit 6 computed for "111111111111" above.
    const std::string ones = "101" + a1 + a1 + b1 + a1 + b1 + b1 + "01010" + c1 + c1 + c1 + c1 + c1 + c6 + "101";
    EXPECT_EQ(Ean13Modules("111111111111"), ones);
    // The total is 3 + 6x7 + 5 + 6x7 + 3 = 95 modules.
    EXPECT_EQ(ones.size(), 95u);
}

} // namespace
} // namespace srw
