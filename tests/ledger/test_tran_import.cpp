// Transactions from tab-separated text: numbers as spreadsheets type them,
// the fields of a line, and lines refused with their numbers.

#include <gtest/gtest.h>

#include <cmath>

#include "ledger/TranTextImport.h"
#include "test_tran_fixture.h"

namespace srw::test {
namespace {

// Each pair is a text and the value expected from it. Commas, apostrophes, backquotes, spaces and
// other separators between digit groups are all accepted, and a single comma followed by two
// digits is read as the decimal point, so "1234,56" gives 1234.56.
TEST(ImportNumber, SpreadsheetTexts) {
    const std::pair<const char*, double> cases[] = {
        {"1,234.56", 1234.56}, {"1'234.56", 1234.56}, {"1234,56", 1234.56}, {"1234.56", 1234.56},
        {"1`234,56", 1234.56}, {" 1 234,56 ", 1234.56}, {"1\xC2\xA0" "234,56", 1234.56},
        {"3.5E-15", 0.0},      {"", 0.0},              {"-7", -7.0},        {"2.5E+3", 2500.0},
    };
    // An empty text gives 0 rather than no value. 3.5E-15 must compare equal to 0 under
    // EXPECT_DOUBLE_EQ, which allows only a few units in the last place, so such tiny results are
    // expected to come back as exactly zero.
    for (const auto& [text, value] : cases) {
        const auto v = ImportNumber(text);
        // ASSERT ends the test before *v is read when ImportNumber returned no value.
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_DOUBLE_EQ(*v, value) << text;
    }
    // Letters, a second decimal point, a doubled sign or several commas must give no value at all,
    // not the leading part of a number.
    for (const char* bad : {"abc", "12a", "1.2.3", "--1", "1,2,3"}) EXPECT_FALSE(ImportNumber(bad).has_value()) << bad;
}

// Letters for the parser's account look-up. Codes matching 631 get 'O' at the first level and 'D'
// at the second, and codes matching 301 get blanks. Any other code gives nullopt, which the parser
// reports as an account missing from the chart.
AccountLetters Chart631() {
    return [](const AccountCode& code) -> std::optional<std::pair<std::uint8_t, std::uint8_t>> {
        if (CodeMatches(code, ParseCode("631"))) return std::make_pair(std::uint8_t{'O'}, std::uint8_t{'D'});
        if (CodeMatches(code, ParseCode("301"))) return std::make_pair(std::uint8_t{' '}, std::uint8_t{' '});
        return std::nullopt;
    };
}

TEST(ParseTransactionText, FieldsOfALine) {
    // Fields run as day, document, amount, quantity, debit and its two following fields, credit,
    // object, second object and second amount. The empty line between the two lines still counts
    // in the numbering, so the kept lines are 1 and 3. The 17 fills in an empty day.
    const auto r = ParseTransactionText("5\t12\t100\t\t301\t\t\t631\t7\r\n\r\n\t\xD0\x94\t1,5\t2\t301\t\t\t631\t7\t9\t0,25",
                                        17, Chart631(), "/", Lang::Ukrainian);
    ASSERT_TRUE(r.problems.empty()) << r.problems[0].text;
    ASSERT_EQ(r.transactions.size(), 2u);
    EXPECT_EQ(r.lines, (std::vector<int>{1, 3}));
    const tranz& a = r.transactions[0];
    EXPECT_EQ(a.Day(), 5);
    // The document comes back padded with spaces to six characters.
    EXPECT_EQ(a.Doc(), "12    ");
    EXPECT_EQ(a.Sum(), 100);
    EXPECT_EQ(a.Quantity(), 0);
    EXPECT_EQ(a.Debit(), ParseCode("301"));
    EXPECT_EQ(a.Credit(), ParseCode("631"));
    EXPECT_EQ(a.CreditLetter(), 'O');
    EXPECT_EQ(a.CreditObject(), 7);
    EXPECT_EQ(a.CreditLetter2(), 0);
    EXPECT_EQ(a.Task(), 0);
    const tranz& b = r.transactions[1];
    EXPECT_EQ(b.Day(), 17) << "an empty day is the current day";
    EXPECT_EQ(b.Doc(), std::string("\x84     ", 6)) << "DOS page";
    EXPECT_EQ(b.Sum(), 1.5);
    EXPECT_EQ(b.CreditLetter2(), 'D');
    EXPECT_EQ(b.CreditObject2(), 9);
    EXPECT_EQ(b.Sum2(), 0.25);
}

TEST(ParseTransactionText, EveryBadLineIsNamed) {
    const char* text =
        "5\t1\tabc\t\t301\t\t\t70\n"    // amount
        "0\t1\t1\t\t301\t\t\t70\n"      // day
        "5\t1\t1\t\t3011\t\t\t70\n"     // account
        "5\t1\t1\t\t301\t\t\t\n"        // no credit account
        "5\t1\t1\t\t301\t4\t\t70\n"     // 301 has no directory
        "5\t1\t1\t\t301\t\t\t99\t3\n"   // 99 is not in the chart
        "5\t1\t1\t\t301\t\t\t631\t70000\n"  // object beyond 16 bits
        "5\t1\t1\tx\t301\t\t\t631\n"    // quantity
        "5\t1\t1\t\t301\t\t\t70\n";     // good
    const auto r = ParseTransactionText(text, 1, Chart631(), "/", Lang::Russian);
    ASSERT_EQ(r.problems.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.problems[static_cast<std::size_t>(i)].line, i + 1);
    EXPECT_EQ(r.problems[0].text, "сумма не является числом: \"abc\"");
    EXPECT_EQ(r.transactions.size(), 1u);
    EXPECT_EQ(r.lines, (std::vector<int>{9}));
}

} // namespace
} // namespace srw::test
