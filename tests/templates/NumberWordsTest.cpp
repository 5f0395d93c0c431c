// Amounts in words exactly as the payment forms print them. The Ukrainian
// number words keep their Latin "i" and the "`" apostrophe; "мінус",
// "гривні" and the currency names are Cyrillic.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "templates/NumberEvaluator.h"
#include "templates/NumberWords.h"
#include "templates/SumpFunction.h"

namespace srw {
namespace {

constexpr Lang UK = Lang::Ukrainian;
constexpr Lang RU = Lang::Russian;

// One row per NumberInWords call. The amount is text, `feminine` picks the gender of the trailing
// units, `lang` picks the language, and `words` is the exact expected `.words`.
struct WordsCase {
    const char* amount;
    bool feminine;
    Lang lang;
    const char* words;
};

// Thousands groups may be spaced and the fraction follows a comma. Only the integer part is
// spelled: "719,99" gives "семьсот девятнадцать". Gender touches only the final units; 1 001 000
// reads the same either way. A negative keeps its minus word even at "-0,5", unless it rounds to
// zero at four decimals. Integer parts past the billions come back as digits, and text that is not
// a number reads as zero.
const WordsCase kNumbers[] = {
    {"1", false, UK, "один"},
    {"1", true, UK, "одна"},
    {"1", false, RU, "один"},
    {"1", true, RU, "одна"},
    {"2", false, UK, "два"},
    {"2", true, UK, "двi"},
    {"2", false, RU, "два"},
    {"2", true, RU, "две"},
    {"5", false, UK, "п`ять"},
    {"5", true, UK, "п`ять"},
    {"5", false, RU, "пять"},
    {"5", true, RU, "пять"},
    {"11", false, UK, "одинадцять"},
    {"11", true, UK, "одинадцять"},
    {"11", false, RU, "одиннадцать"},
    {"11", true, RU, "одиннадцать"},
    {"21", false, UK, "двадцять один"},
    {"21", true, UK, "двадцять одна"},
    {"21", false, RU, "двадцать один"},
    {"21", true, RU, "двадцать одна"},
    {"1 001 000", false, UK, "один мiльйон одна тисяча"},
    {"1 001 000", true, UK, "один мiльйон одна тисяча"},
    {"1001000", false, RU, "один миллион одна тысяча"},
    {"1001000", true, RU, "один миллион одна тысяча"},
    {"11000", false, UK, "одинадцять тисяч"},
    {"11000", false, RU, "одиннадцать тысяч"},
    {"22 000", false, UK, "двадцять двi тисячi"},
    {"2 000 000 000", false, UK, "два мiльярди"},
    {"2000000005", false, RU, "два миллиарда пять"},
    {"999999999999", false, UK,
     "дев`ятсот дев`яносто дев`ять мiльярдiв дев`ятсот дев`яносто дев`ять мiльйонiв "
     "дев`ятсот дев`яносто дев`ять тисяч дев`ятсот дев`яносто дев`ять"},
    {"719,99", false, RU, "семьсот девятнадцать"},
    {"0", false, UK, "ноль"},
    {"-5", false, UK, "мінус п`ять"},
    {"-5", false, RU, "минус пять"},
    {"-0,5", false, RU, "минус ноль"},
    {"-0,00001", false, RU, "ноль"},  // rounds to zero at four decimals
    // beyond the billions: digits, every one of them
    {"1234567890123,45", false, UK, "1234567890123"},
    {"-98765432109876543210", false, RU, "минус 98765432109876543210"},
    {"abc", false, UK, "ноль"},
};

class Numbers : public ::testing::TestWithParam<WordsCase> {};

// Each kNumbers row runs as its own instance; the amount is streamed on failure to name the row.
TEST_P(Numbers, Words) {
    const WordsCase& c = GetParam();
    EXPECT_EQ(NumberInWords(c.amount, c.feminine, c.lang).words, c.words) << c.amount;
}

INSTANTIATE_TEST_SUITE_P(Table, Numbers, ::testing::ValuesIn(kNumbers));

// `lastTwo` is the last two digits of the rounded integer part, zero-padded: 7 gives "07".
// `hundredths` is the fraction rounded half away from zero: 1 234,567 gives 57 and 7,5 gives 50.
// Rounding can carry, so 19,995 becomes 20,00 with `lastTwo` 20 and `hundredths` 00, and 0,99999
// speaks as "один".
TEST(NumberInWords, ByProductsAreTheLastTwoDigitsAndTheRoundedHundredths) {
    auto r = NumberInWords("1 234,567", false, UK);
    EXPECT_EQ(r.lastTwo, "34");
    EXPECT_EQ(r.hundredths, "57");  // to the kopeck, half away from zero
    EXPECT_EQ(NumberInWords("7,5", false, UK).hundredths, "50");
    EXPECT_EQ(NumberInWords("7", false, UK).lastTwo, "07");
    EXPECT_EQ(NumberInWords("0,99999", false, UK).words, "один");
    auto carried = NumberInWords("19,995", false, UK);  // the kopeck carries into the hryvnias
    EXPECT_EQ(carried.lastTwo, "20");
    EXPECT_EQ(carried.hundredths, "00");
}

// The words of an amount and "@SUMP" of the same amount say the same
// kopecks: one rounding rule, to the kopeck, halves away from zero, for a
// half written exactly (0.995) and for one a double cannot hold (2.675).
TEST(NumberInWords, WordsAndSumpRoundTheSameWay) {
    struct Case {
        const char* amount;
        const char* text;
    };
    // Traced: 0.995 carries into one hryvnia, 0.994 stays at 99 kopecks, 2.675 must give 68, 1.005
    // gives 01, and -0.005 rounds away from zero to one kopeck while keeping "Мінус".
    const Case cases[] = {
        {"0.995", "Одна гривня 00 коп."},
        {"0.994", "Ноль гривень 99 коп."},
        {"2.675", "Двi гривні 68 коп."},
        {"1.005", "Одна гривня 01 коп."},
        {"-0.005", "Мінус ноль гривень 01 коп."},
        {"0.004", "Ноль гривень 00 коп."},
    };
    SumpSettings settings;
    settings.wordsLang = UK;
    // The evaluator reads '.' as the decimal point, matching these amounts. The same text must
    // come from HryvniaInWords with style 0 and from @SUMP with format 0.
    NumberEvaluator eval(NumberFormat{'.', ' ', 2, 3, false}, Lang::Ukrainian, nullptr);
    for (const Case& c : cases) {
        EXPECT_EQ(HryvniaInWords(c.amount, 0, UK), c.text) << c.amount;
        EXPECT_EQ(SumpInWords(std::string("@SUMP(") + c.amount + ";0)", eval, settings), c.text) << c.amount;
    }
}

// `style` picks the layout, as the rows show: 0 words with kopecks, 1 currency name first and
// kopeck digits last, 2 abbreviations, 3 words only, 4 abbreviation only, 5 abbreviation first.
struct AmountCase {
    const char* amount;
    int style;
    Lang lang;
    const char* currency;  // nullptr for hryvnias
    const char* text;
};

// For 100 the Ukrainian and Russian rows match, while other amounts follow `lang` ("Две гривни" in
// Russian). Past the billions, digits replace words. An unknown code such as XYZ leaves the
// currency names empty, so style 4 ends in a bare space.
const AmountCase kAmounts[] = {
    {"100,00", 0, UK, nullptr, "Сто гривень 00 коп."},
    {"100,00", 1, UK, nullptr, "Гривень Сто  коп.00"},
    {"100,00", 2, UK, nullptr, "Сто грн. 00 коп."},
    {"100,00", 3, UK, nullptr, "Сто гривень"},
    {"100,00", 4, UK, nullptr, "Сто грн."},
    {"100,00", 5, UK, nullptr, "Грн. Сто"},
    {"100,00", 0, RU, nullptr, "Сто гривень 00 коп."},
    {"100,00", 1, RU, nullptr, "Гривень Сто  коп.00"},
    {"100,00", 2, RU, nullptr, "Сто грн. 00 коп."},
    {"100,00", 3, RU, nullptr, "Сто гривень"},
    {"100,00", 4, RU, nullptr, "Сто грн."},
    {"100,00", 5, RU, nullptr, "Грн. Сто"},
    {"100,00", 9, RU, nullptr, "Сто гривень"},  // beyond the list: as style 3
    {"1", 3, UK, nullptr, "Одна гривня"},
    {"2", 3, UK, nullptr, "Двi гривні"},
    {"2", 3, RU, nullptr, "Две гривни"},
    {"5", 3, RU, nullptr, "Пять гривень"},
    {"11", 0, UK, nullptr, "Одинадцять гривень 00 коп."},
    {"21", 3, RU, nullptr, "Двадцать одна гривня"},
    {"21000", 3, UK, nullptr, "Двадцять одна тисяча гривень"},
    {"1001000,10", 0, RU, nullptr, "Один миллион одна тысяча гривень 10 коп."},
    {"0,50", 0, UK, nullptr, "Ноль гривень 50 коп."},
    {"0,50", 0, RU, nullptr, "Ноль гривень 50 коп."},
    {"-21,30", 0, UK, nullptr, "Мінус двадцять одна гривня 30 коп."},
    {"-3", 5, RU, nullptr, "Грн. Минус три"},
    {"1234567890123", 3, UK, nullptr, "1234567890123 гривні"},
    // built-in currencies
    {"1 234,5", 0, RU, "USD", "Одна тысяча двести тридцать четыре доллара США 50 цент."},
    {"1 234,5", 0, UK, "USD", "Одна тисяча двiстi тридцять чотири долари США 50 цент."},
    {"5", 1, RU, "USD", "Долларов США Пять цент.00"},
    {"3", 5, UK, "EUR", "Є. Три"},
    {"21,07", 2, RU, "EUR", "Двадцать один е. 07 ц."},
    {"2", 3, RU, "DEM", "Две марки"},
    {"1", 3, UK, "RUR", "Один рубль"},
    {"5", 3, UK, "RUR", "П`ять рублів"},
    {"5", 4, UK, "XYZ", "П`ять "},  // no names known
};

class Amounts : public ::testing::TestWithParam<AmountCase> {};

// A null currency goes to HryvniaInWords. Otherwise BuiltInCurrency supplies the names, and
// CurrencyInWords takes `lang` before `style`, the reverse of HryvniaInWords' order.
TEST_P(Amounts, Text) {
    const AmountCase& c = GetParam();
    std::string text = c.currency ? CurrencyInWords(c.amount, BuiltInCurrency(c.currency), c.lang, c.style)
                                  : HryvniaInWords(c.amount, c.style, c.lang);
    EXPECT_EQ(text, c.text) << c.amount << " style " << c.style;
}

INSTANTIATE_TEST_SUITE_P(Table, Amounts, ::testing::ValuesIn(kAmounts));

// LoadCurrency reads valnames.txt from the test data's templates folder. GBP is known only through
// that file (it is unknown without it), and the file's USD replaces the Russian words with "у.е.".
// A folder without the file falls back to the built-in USD. A line lacking Ukrainian names leaves
// them empty rather than taking the next line's values.
TEST(CurrencyNames, ValnamesOverridesBuiltInsAndShortLinesBorrowNothing) {
    const std::filesystem::path folder = std::filesystem::path(SRW_TEST_DATA_DIR) / "templates";

    CurrencyName gbp = LoadCurrency(folder, "GBP");
    EXPECT_FALSE(gbp.feminine);
    EXPECT_EQ(CurrencyInWords("21,05", gbp, UK, 0), "Двадцять один фунт стерлінгів 05 пенс.");
    EXPECT_EQ(CurrencyInWords("3", gbp, RU, 4), "Три ф.ст.");

    CurrencyName pln = LoadCurrency(folder, "PLN");
    EXPECT_TRUE(pln.feminine);
    EXPECT_EQ(CurrencyInWords("2", pln, RU, 3), "Две злотых");
    EXPECT_EQ(pln.ukrainian.abbreviation, "");  // not "USD" of the next line
    EXPECT_EQ(pln.ukrainian.many, "");

    EXPECT_EQ(CurrencyInWords("2", LoadCurrency(folder, "USD"), RU, 2), "Два у.е. 00 ц.");
    EXPECT_EQ(CurrencyInWords("2", LoadCurrency(folder, "EUR"), UK, 3), "Два євро");
    EXPECT_EQ(CurrencyInWords("2", LoadCurrency(folder / "missing", "USD"), UK, 3), "Два долари США");
}

// Codes match in any letter case. A code found neither in the file nor among built-ins, the empty
// one included, is not known and adds no currency word, so 2 in style 3 gives "Два " with a
// trailing space. Without the file, rur stays known and gbp does not.
TEST(CurrencyNames, CodesInEitherCaseAndUnknownOnesSaidSo) {
    const std::filesystem::path folder = std::filesystem::path(SRW_TEST_DATA_DIR) / "templates";
    struct Case {
        const char* code;
        bool known;
        const char* words;  // 2, Ukrainian, style 3
    };
    const Case cases[] = {
        {"gbp", true, "Два фунти стерлінгів"},  // valnames.txt
        {"usd", true, "Два долари"},
        {"Eur", true, "Два євро"},              // built in
        {"xyz", false, "Два "},
        {"", false, "Два "},
    };
    for (const Case& c : cases) {
        const CurrencyName currency = LoadCurrency(folder, c.code);
        EXPECT_EQ(currency.known, c.known) << c.code;
        EXPECT_EQ(CurrencyInWords("2", currency, UK, 3), c.words) << c.code;
    }
    EXPECT_TRUE(LoadCurrency(folder / "missing", "rur").known);
    EXPECT_FALSE(LoadCurrency(folder / "missing", "gbp").known);
}

} // namespace
} // namespace srw

namespace srw {
namespace {

struct SumpCase {
    const char* expression;
    Lang lang;
    const char* text;
};

// The part after ';' selects the output. Empty means settings.style, a leading '=' and inner
// spaces are accepted, and 4 gives "Сто грн.". 7 drops the kopecks, while 9, X and a failed
// expression print the amount as a number with two decimals. M gives bare words, W bare feminine
// words, and a currency code takes its names from valnames.txt.
const SumpCase kSump[] = {
    {"@SUMP(=100;)", Lang::Ukrainian, "Сто гривень 00 коп."},      // layout of the settings (0)
    {"@SUMP( 20*5 )", Lang::Russian, "Сто гривень 00 коп."},
    {"@SUMP(100;4)", Lang::Ukrainian, "Сто грн."},
    {"@SUMP(100,5;7)", Lang::Ukrainian, "Сто гривень"},            // above 5: no kopecks
    {"@SUMP(1001000;M)", Lang::Russian, "Один миллион одна тысяча"},
    {"@SUMP(2;W)", Lang::Ukrainian, "Двi"},
    {"@SUMP(1234.5;USD)", Lang::Russian, "Одна тысяча двести тридцать четыре доллара 50 ц."},  // valnames.txt
    {"@SUMP(21.05;GBP)", Lang::Ukrainian, "Двадцять один фунт стерлінгів 05 пенс."},
    {"@SUMP(5;X)", Lang::Russian, "5.00"},
    {"@SUMP(5;9)", Lang::Russian, "5.00"},
    {"@SUMP(7+10/0;)", Lang::Russian, "0.00"},  // a failed amount prints as a number
};

// One settings object serves every row and only wordsLang changes per row. The evaluator parses
// with '.' decimals and blank thousands groups.
TEST(Sump, FormsChooseTheWords) {
    SumpSettings settings;
    settings.style = 0;
    settings.valnamesFolder = std::filesystem::path(SRW_TEST_DATA_DIR) / "templates";
    NumberEvaluator eval(NumberFormat{'.', ' ', 2, 3, false}, Lang::Ukrainian, nullptr);
    for (const SumpCase& c : kSump) {
        settings.wordsLang = c.lang;
        EXPECT_EQ(SumpInWords(c.expression, eval, settings), c.text) << c.expression;
    }
}

} // namespace
} // namespace srw
