#pragma once
// The interface language. Every text the user sees exists in Ukrainian and in
// Russian; the setting `RLang` (0 Ukrainian, 1 Russian) chooses at the moment
// a text is shown.

#include <string_view>

namespace srw {

enum class Lang { Ukrainian = 0, Russian = 1 };

inline Lang LangFromFlag(int rlang) { return rlang == 1 ? Lang::Russian : Lang::Ukrainian; }

// The text of the given language from a Ukrainian/Russian pair.
inline std::string_view Pick(Lang lang, std::string_view uk, std::string_view ru) {
    return lang == Lang::Russian ? ru : uk;
}

} // namespace srw
