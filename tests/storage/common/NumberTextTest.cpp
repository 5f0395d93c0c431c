/*
 * Tests number parsing and formatting under a NumberFormat, which carries the decimal separator,
 * the thousands separator and the zero-as-blank flag. NormalizeNumber cleans typed text into plain
 * digits with the configured decimal separator. ParseNumber reads a double whatever separators the
 * text uses. AmountText, QuantityText and NumberText round and group the digits. PlainNumber,
 * StripZeros and FormatPlain give ungrouped text with a point.
 */
#include "storage/common/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace srw {
namespace {

// The defaults are a point for decimals, a space for thousands, and zero printed as digits.
NumberFormat Fmt(char dec = '.', char thou = ' ', bool blank = false) {
    NumberFormat f;
    f.decimalSeparator = dec;
    f.thousandsSeparator = thou;
    f.zeroAsBlank = blank;
    return f;
}

TEST(NumberText, NormalizeNumber) {
    struct Case { const char* in; char dec; char thou; const char* out; };
    // "3,5,6" shows that only the first comma becomes the decimal separator. In the last case the
    // point stays as the decimal part even though the thousands separator is also '.', which is
    // why it becomes "1,5".
    const Case cases[] = {
        {"  12.5  ", '.', ' ', "12.5"},           // 1. trimmed
        {"1.2E-15", '.', ' ', "0"},               // 2. float noise
        {"1E-10", '.', ' ', "0"},
        {"E-12", '.', ' ', "E-12"},               //    only texts longer than 4
        {"1.5E-100", '.', ' ', "1.5E-100"},       //    exponent with more digits stays
        {"1.2E-5", '.', ' ', "1.2E-5"},
        {"1,234.56", '.', ' ', "1234.56"},        // 3. commas go when a point is there
        {"1,234,567.5", ',', ' ', "1234567,5"},
        {"1 234 567,25", '.', ' ', "1234567.25"}, // 4. spaces, apostrophes, backquotes
        {"1'234`567", '.', ' ', "1234567"},
        {"1\xC2\xA0" "234,5", '.', ' ', "1234.5"},  //    no-break space of copied text
        {"1\xC2\xA0" "234,5", '.', '\xA0', "1234.5"},
        {"1_234", '.', '_', "1234"},              //    the configured separator
        {"", '.', ' ', "0"},                      // 5. empty
        {"   ", '.', ' ', "0"},
        {"3,5", '.', ' ', "3.5"},                 // 6. first point, else first comma
        {"3.5", ',', ' ', "3,5"},
        {"3,5,6", '.', ' ', "3.5,6"},
        {"1.5", ',', '.', "1,5"},                 // a point never vanishes as a separator
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizeNumber(c.in, Fmt(c.dec, c.thou)), c.out) << '"' << c.in << '"';
}

TEST(NumberText, ParseNumberIgnoresTheLocale) {
    struct Case { const char* in; char dec; double value; };
    // "1,234.56" with ',' as the decimal separator still reads 1234.56, because the format's
    // separators do not steer parsing.
    const Case cases[] = {{"1 234,56", '.', 1234.56}, {"1,234.56", ',', 1234.56}, {"-0.5", '.', -0.5},
                          {"+5", '.', 5},             {"1e3", '.', 1000},        {"", '.', 0},
                          {"1.2E-15", '.', 0},        {".25", ',', 0.25}};
    for (const Case& c : cases) {
        const auto v = ParseNumber(c.in, Fmt(c.dec));
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.in;
    }
    // Trailing junk, a second point, non-finite words and a value overflowing a double (1e999) are
    // all rejected.
    for (const char* bad : {"abc", "12abc", "1.2.3", "inf", "nan", "--1", "1e999"})
        EXPECT_FALSE(ParseNumber(bad, Fmt()).has_value()) << bad;
}

TEST(NumberText, AmountText) {
    struct Case { double x; char dec; char thou; bool blank; const char* out; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1234567.891, '.', ' ', false, "1 234 567.89"},
        {-1234.5, '.', ' ', false, "-1 234.50"},
        {1.005, '.', ' ', false, "1.01"},     // decimal halves round up, not the binary value
        {0.125, '.', ' ', false, "0.13"},
        {999.995, '.', ' ', false, "1 000.00"},
        {123456789012.345, '.', ' ', false, "123 456 789 012.35"},
        {-0.001, '.', ' ', false, "0.00"},
        {0, '.', ' ', false, "0.00"},
        {0, '.', ' ', true, ""},
        {-5e-9, '.', ' ', true, ""},
        {2e-8, '.', ' ', true, "0.00"},
        {1234.5, ',', '\0', false, "1234,50"},
        {1234.5, ',', '\xA0', false, "1\xC2\xA0" "234,50"},
        {nan, '.', ' ', false, "?"},
        {std::numeric_limits<double>::infinity(), '.', ' ', false, "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(AmountText(c.x, Fmt(c.dec, c.thou, c.blank)), c.out) << c.x;

    NumberFormat f = Fmt();
    EXPECT_EQ(QuantityText(2.5, f), "2.500");
    // Halves round away from zero in both directions: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(NumberText(2.5, 0, f), "3");
    EXPECT_EQ(NumberText(-2.5, 0, f), "-3");
    // Very large values are grouped in full rather than printed with an exponent.
    EXPECT_EQ(NumberText(1e20, 1, f), "100 000 000 000 000 000 000.0");
}

TEST(NumberText, PlainNumberStripZerosFormatPlain) {
    // The output always uses a point and no grouping, whatever the format's decimal separator is;
    // unreadable input gives "?".
    EXPECT_EQ(PlainNumber("1 234,5", 2, Fmt(',')), "1234.50");
    EXPECT_EQ(PlainNumber("", 1, Fmt()), "0.0");
    EXPECT_EQ(PlainNumber("x", 2, Fmt()), "?");

    EXPECT_EQ(StripZeros("1.500", Fmt()), "1.5");
    EXPECT_EQ(StripZeros("2.000", Fmt()), "2");
    EXPECT_EQ(StripZeros("100", Fmt()), "100");
    EXPECT_EQ(StripZeros("1,50", Fmt(',')), "1,5");
    // Text in exponent form is left as it is.
    EXPECT_EQ(StripZeros("1.5E+10", Fmt()), "1.5E+10");

    // The second argument caps the number of decimals and trailing zeros are dropped: the sum 0.1
    // + 0.2 prints as 0.3, -1.25 rounds away from zero to -1.3, and 1e-7 at 6 places is 0.
    EXPECT_EQ(FormatPlain(0.1 + 0.2, 10), "0.3");
    EXPECT_EQ(FormatPlain(1e20, 2), "100000000000000000000");
    EXPECT_EQ(FormatPlain(-1.25, 1), "-1.3");
    EXPECT_EQ(FormatPlain(1e-7, 6), "0");
    EXPECT_EQ(FormatPlain(123.456, 2), "123.46");
    EXPECT_EQ(FormatPlain(0.000015, 8), "0.000015");
}

} // namespace
} // namespace srw
