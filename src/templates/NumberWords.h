#pragma once
// Amounts in words, as payment documents print them.
//
// The Ukrainian words are spelled as the forms have always printed them:
// with the Latin letter "i" for the Cyrillic "і" and the grave accent "`"
// for the apostrophe ("п`ять", "шiсть", "двiстi"), while "мінус",
// "гривні" and the currency names use the Cyrillic letter. Russian words are
// ordinary Cyrillic. All output is UTF-8.
//
// The word tables reach the billions (twelve digits). A larger amount is
// written with its integer digits instead of words, rather than silently
// dropping the leading digits.

#include <string>
#include <string_view>

#include "storage/common/Lang.h"
#include "templates/CurrencyNames.h"

namespace srw {

struct NumberWordsResult {
    std::string words;       // "двадцять одна тисяча"
    std::string lastTwo;     // last two digits of the integer part, "00".."99"
    std::string hundredths;  // two digits of the hundredths, "00".."99"
};

// Layouts of an amount, index 0-5 as the settings list them:
// 0 "Сто гривень 00 коп.", 1 "Гривень Сто  коп.00", 2 "Сто грн. 00 коп.",
// 3 "Сто гривень", 4 "Сто грн.", 5 "Грн. Сто". Other numbers act as 3.
inline constexpr int kAmountStyles = 6;

// `amount` is a number text ("1 234,5", "100.00", "-3"); it is rounded to
// the kopeck, halves away from zero (0.995 is one hryvnia 00 kopecks), the
// one rule of every amount in words, "@SUMP" included. An unreadable text
// counts as 0.
NumberWordsResult NumberInWords(std::string_view amount, bool feminine, Lang lang);

// The same with the first letter upper-cased ("M" and "W" forms of @SUMP).
std::string NumberInWordsCapitalised(std::string_view amount, bool feminine, Lang lang);

std::string HryvniaInWords(std::string_view amount, int style, Lang lang);

std::string CurrencyInWords(std::string_view amount, const CurrencyName& currency, Lang lang, int style);

// The first character upper-cased (Cyrillic included).
std::string CapitaliseFirst(std::string_view utf8);

} // namespace srw
