#include "storage/common/FuzzyFind.h"

#include <gtest/gtest.h>

namespace srw {
namespace {

TEST(FuzzyFind, Cases) {
    struct Case { const char* text; const char* pattern; int tolerance; const char* found; };
    const Case cases[] = {
        {"ТОВ Світанок", "світанок", 0, "Світанок"},   // other case
        {"СОК", "COK", 0, "СОК"},                       // Latin pattern, Cyrillic text
        {"Pak", "рак", 0, "Pak"},                       // Cyrillic pattern, Latin text
        {"УРА", "ypa", 0, "УРА"},                       // lower-case-only twin y/у
        {"Київ", "Кеїв", 0, ""},
        {"Київ", "Кеїв", 1, "Київ"},
        {"Київ", "Кеїв", -25, "Київ"},                  // 25% of 4 letters: one miss
        {"Київ", "Кеїв", -24, ""},
        {"Рахунок № 125/7", "&&N&&N&&N", 0, "125"},
        {"abc 12", "&&A&&S&&N", 0, "c 1"},
        {"x-y", "x&&.y", 0, "x-y"},
        {"x y", "x&&.y", 0, ""},
        {"x y", "x&&sy", 0, "x y"},
        {"aXbXc", "&&_x", 0, "aX"},                     // first matching position
        {"a&&b", "a&&b", 0, "a&&b"},                    // "&&" before another letter is literal
        {"ab", "abc", 3, ""},                           // pattern longer than the text
        {"ab", "", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuzzyFind(c.text, c.pattern, c.tolerance), c.found) << c.text << " / " << c.pattern;
}

} // namespace
} // namespace srw
