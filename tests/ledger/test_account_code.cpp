/*
 * Checks the account-code value: its chart order, its pattern matching, its text form under a
 * chosen separator, and the code lists built on it. Codes come from ParseCode or straight from six
 * raw bytes, three for the account and three for the sub-account. They are then compared, matched,
 * formatted back and parsed again. Several tests feed in byte patterns ParseCode never makes, so
 * the order and equality must hold for any bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "ledger/AccountCode.h"
#include "ledger/AccountCodeList.h"

namespace srw {
namespace {

// Parses with ParseCode's default separator, which the expectations here write as "/".
AccountCode Code(std::string_view text) { return ParseCode(text); }

TEST(AccountCodeOrder, ChartOrderPutsSyntheticFirstAndShortSubAccountsBeforeLong) {
    // The list is already in the expected chart order. A synthetic account comes before its
    // sub-accounts, "10/2" comes before "10/10", and "100" follows all of 10's sub-accounts.
    const std::vector<std::string> order = {"10", "10/2", "10/10", "100", "20", "20/1", "20/A", "20/01",
                                            "201", "201/1", "3", "9/999", "A", "Ф1", "Ф1/Я"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            // The expected sign comes from list positions: i=1 ("10/2") and j=2 ("10/10") give -1.
            const int expected = i < j ? -1 : (i > j ? 1 : 0);
            EXPECT_EQ(CompareCodes(Code(order[i]), Code(order[j])), expected) << order[i] << " vs " << order[j];
        }
    }
    std::vector<AccountCode> shuffled;
    for (const auto& t : order) shuffled.push_back(Code(t));
    // A fixed seed keeps the shuffle repeatable. std::sort uses operator<, which must agree with
    // CompareCodes for the sorted text to equal the list.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<std::string> sorted;
    for (const auto& c : shuffled) sorted.push_back(FormatCode(c));
    EXPECT_EQ(sorted, order);
}

// Codes read from tables need not be as ParseCode makes them (a sub-account
// with a leading blank, a zero byte); the order must still be a strict weak
// order that agrees with byte equality, or sorted containers break.
TEST(AccountCodeOrder, IsTotalOverArbitraryBytes) {
    // Raw six-byte codes, including a zero byte, a high byte and blanks inside the sub-account,
    // none of which ParseCode would produce.
    const std::vector<AccountCode> codes = {
        AccountCode::FromBytes("10    "), AccountCode::FromBytes("10 1  "), AccountCode::FromBytes("10  1 "),
        AccountCode::FromBytes("10 1 1"), AccountCode::FromBytes("10   1"), AccountCode::FromBytes(std::string("10 \0  ", 6)),
        AccountCode::FromBytes("10 11 "), AccountCode::FromBytes("1     "), AccountCode::FromBytes("\xF6" "1    "),
        AccountCode::FromBytes("*     ")};
    for (const auto& a : codes) {
        EXPECT_EQ(CompareCodes(a, a), 0);
        for (const auto& b : codes) {
            // Antisymmetry: swapping the arguments flips the sign.
            EXPECT_EQ(CompareCodes(a, b), -CompareCodes(b, a));
            EXPECT_EQ(CompareCodes(a, b) == 0, CodeEquals(a, b));
            // Equality is byte equality, so codes that differ only in padding or a zero byte are
            // distinct.
            EXPECT_EQ(CodeEquals(a, b), a.bytes() == b.bytes());
            for (const auto& c : codes) {
                // Transitivity is checked over all 1000 ordered triples of the ten codes.
                if (CompareCodes(a, b) < 0 && CompareCodes(b, c) < 0) {
                    EXPECT_LT(CompareCodes(a, c), 0);
                }
            }
        }
    }
}

struct MatchCase {
    const char* code;
    const char* pattern;
    bool matches;
};

// A "*" in front matches anything, and a pattern without a sub-account covers that account and all
// its sub-accounts. A pattern with a sub-account matches only that exact sub-account. Prefixes
// never match, so "201" is not under "20".
TEST(AccountCodeMatch, PatternRules) {
    const MatchCase cases[] = {
        {"20/1", "*", true},      {"361", "*", true},       {"Ф1/2", "*1", true},  // "*" in front is enough
        {"20", "20", true},       {"20/1", "20", true},     {"20/10", "20", true},
        {"20/1", "20/1", true},   {"20", "20/1", false},    {"20/2", "20/1", false},
        {"20/10", "20/1", false}, {"20/1", "20/10", false}, {"201", "20", false},
        {"201/1", "20", false},   {"20", "201/1", false},   {"2", "20", false},
        {"*", "20", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeMatches(Code(c.code), Code(c.pattern)), c.matches) << c.code << " under " << c.pattern;
    }
    // A pattern's sub-account that begins with a blank covers every
    // sub-account, whatever follows the blank.
    EXPECT_TRUE(CodeMatches(Code("20/7"), AccountCode::FromParts("20", " 1")));
    // The blank-led sub-account still requires the account part to match exactly.
    EXPECT_FALSE(CodeMatches(Code("21/7"), AccountCode::FromParts("20", " 1")));
}

struct ParseCase {
    const char* text;
    const char* separator;
    // Account then sub-account, each cut to three bytes and padded with blanks, so "63/12" becomes
    // "63 12 ".
    const char* bytes;  // the six bytes in the DOS page
    const char* formatted;
};

TEST(AccountCodeText, ParseAndFormat) {
    const ParseCase cases[] = {
        {"301", "/", "301   ", "301"},
        {"301/1", "/", "3011  ", "301/1"},
        {"63/12", "/", "63 12 ", "63/12"},
        {"  63 / 12  ", "/", "63 12 ", "63/12"},
        {"3011/1234", "/", "301123", "301/123"},  // each part cut to three
        {"a1/bc", "/", "A1 BC ", "A1/BC"},
        {"ф1/і", "/", "\x94" "1 \xF6  ", "Ф1/І"},   // DOS page, program upper case
        {"20.1", ".", "20 1  ", "20.1"},
        {"20/1", ".", "20/   ", "20/"},             // only the chosen separator splits
        {"20-1-2", "-", "20 1-2", "20-1-2"},        // the first separator splits
        {"20№1", "№", "20 1  ", "20№1"},            // a separator beyond ASCII
        {"20/", "/", "20    ", "20"},
        {"/5", "/", "   5  ", "/5"},
        {"", "/", "      ", ""},
        {"*", "/", "*     ", "*"},
        {"20/1", "", "20 1  ", "20/1"},             // empty separator counts as "/"
        {"20-1", "-/", "20 1  ", "20-1"},           // only the first character counts
    };
    for (const auto& c : cases) {
        const AccountCode code = ParseCode(c.text, c.separator);
        EXPECT_EQ(code.bytes(), std::string_view(c.bytes)) << c.text;
        EXPECT_EQ(FormatCode(code, c.separator), c.formatted) << c.text;
        // Formatting and parsing again with the same separator must give back the same code.
        EXPECT_EQ(ParseCode(FormatCode(code, c.separator), c.separator), code) << c.text;
    }
}

TEST(AccountCodeText, FormatTrimsPaddedParts) {
    // The padding of each part is trimmed, and a blank sub-account drops the separator, as in
    // "100".
    EXPECT_EQ(FormatCode(AccountCode::FromBytes("10 2  ")), "10/2");
    EXPECT_EQ(FormatCode(AccountCode::FromBytes("100   "), "."), "100");
    // Two bytes are enough: the missing bytes act as blanks.
    EXPECT_EQ(FormatCode(AccountCode::FromBytes("10")), "10");
    // Only trailing blanks are trimmed: the account "1 2" keeps its inner blank, giving "1 2-3".
    EXPECT_EQ(FormatCode(AccountCode::FromBytes("1 23  "), "-"), "1 2-3");
}

TEST(AccountCodeText, SeparatorFromSetting) {
    // An empty setting falls back to "/", and otherwise only the first character is used, even a
    // multibyte one.
    EXPECT_EQ(SeparatorFromSetting(""), "/");
    EXPECT_EQ(SeparatorFromSetting("."), ".");
    EXPECT_EQ(SeparatorFromSetting("-/"), "-");
    EXPECT_EQ(SeparatorFromSetting("№ "), "№");
}

TEST(AccountCodeText, TryParseRefusesWhatIsNotACode) {
    const char* refused[] = {"", "   ", "3011", "20/1234", "2 0", "20/1 1", "20/1/2", "20/", "/1", "€1", "2\t"};
    for (const char* text : refused) {
        // The output starts as "99" so the check can show that a refused text leaves it untouched.
        AccountCode out = Code("99");
        EXPECT_FALSE(TryParseCode(text, "/", out)) << text;
        EXPECT_EQ(out, Code("99")) << text;
    }
    const struct { const char* text; const char* formatted; } accepted[] = {
        {"20", "20"}, {" 20/1 ", "20/1"}, {"*", "*"}, {"фі/1", "ФІ/1"}, {"A?", "A?"}, {"361.12", "361.12"}};
    for (const auto& a : accepted) {
        AccountCode out;
        // A text containing a dot is parsed with "." as separator, and all others with "/".
        const char* separator = std::string_view(a.text).find('.') != std::string_view::npos ? "." : "/";
        ASSERT_TRUE(TryParseCode(a.text, separator, out)) << a.text;
        EXPECT_EQ(FormatCode(out, separator), a.formatted);
    }
}

TEST(AccountCodeValue, PartsSyntheticAndHash) {
    // The account is cut to "361" and the sub-account is padded to "12 ".
    const AccountCode code = AccountCode::FromParts("3611", "12");
    EXPECT_EQ(code.account(), "361");
    EXPECT_EQ(code.subAccount(), "12 ");
    EXPECT_TRUE(code.HasSubAccount());
    EXPECT_EQ(code.Synthetic(), Code("361"));
    EXPECT_FALSE(code.Synthetic().HasSubAccount());
    EXPECT_TRUE(AccountCode().IsBlank());
    // Sentinel 'x' bytes on both sides show that WriteTo writes exactly the six code bytes at the
    // given place.
    std::string record(8, 'x');
    code.WriteTo(record.data() + 1);
    EXPECT_EQ(record, "x36112 x");

    // The duplicate "20/1" collapses, so three codes remain; hashing must follow the byte
    // equality.
    std::unordered_set<AccountCode> set = {Code("20"), Code("20/1"), Code("201"), Code("20/1")};
    EXPECT_EQ(set.size(), 3u);
    // A raw code with the same bytes is found, so the hash depends only on the bytes.
    EXPECT_TRUE(set.count(AccountCode::FromBytes("20 1  ")));
    EXPECT_FALSE(set.count(Code("20/2")));
}

TEST(AccountCodeListTest, ListedSubAccountDoesNotCoverOtherAccounts) {
    // A sub-account entry matches only itself, never its synthetic account or a prefix.
    const AccountCodeList list = AccountCodeList::Parse("201/1");
    EXPECT_FALSE(list.Contains(Code("20")));
    EXPECT_FALSE(list.Contains(Code("201")));
    EXPECT_FALSE(list.Contains(Code("201/2")));
    EXPECT_FALSE(list.Contains(Code("2")));
    EXPECT_TRUE(list.Contains(Code("201/1")));
}

TEST(AccountCodeListTest, ParsesEntriesAndMatchesAsPatterns) {
    const struct {
        const char* text;
        const char* separator;
        std::vector<std::string> patterns;  // formatted with "/"
        std::vector<std::string> rejected;
    } cases[] = {
        {"20, 361/1;  63\r\n70\t90", "/", {"20", "361/1", "63", "70", "90"}, {}},
        {"20,1;30", ",", {"20/1", "30"}, {}},  // the separator is no delimiter
        {"20 ; 4444 ; 30/x1yz", "/", {"20"}, {"4444", "30/x1yz"}},
        {"*", "/", {"*"}, {}},
        {" , ;\n", "/", {}, {}},
    };
    for (const auto& c : cases) {
        const AccountCodeList list = AccountCodeList::Parse(c.text, c.separator);
        std::vector<std::string> patterns;
        for (const auto& p : list.patterns()) patterns.push_back(FormatCode(p));
        EXPECT_EQ(patterns, c.patterns) << c.text;
        EXPECT_EQ(list.rejected(), c.rejected) << c.text;
        EXPECT_EQ(list.empty(), c.patterns.empty() && c.rejected.empty()) << c.text;
    }

    const AccountCodeList list = AccountCodeList::Parse("20;361/1");
    EXPECT_TRUE(list.Contains(Code("20/5")));
    EXPECT_TRUE(list.Contains(Code("361/1")));
    EXPECT_FALSE(list.Contains(Code("361")));
    // "361/1" does not cover "361/10": sub-accounts match exactly.
    EXPECT_FALSE(list.Contains(Code("361/10")));
    EXPECT_TRUE(AccountCodeList::Parse("*").Contains(Code("99/9")));

    // Only typing errors: not empty, and nothing is in it.
    const AccountCodeList typos = AccountCodeList::Parse("4444");
    // A list holding only rejected entries is not empty, yet it contains nothing.
    EXPECT_FALSE(typos.empty());
    EXPECT_FALSE(typos.Contains(Code("444")));
}

} // namespace
} // namespace srw
