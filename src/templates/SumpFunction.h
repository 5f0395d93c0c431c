#pragma once
// The template function "@SUMP(amount expression;form)": an amount in words.
//
// The form chooses the words: empty for hryvnias in the layout of the
// settings, a digit for that layout (6-8 act as layout 3, without kopecks),
// "M" or "W" for a plain number with masculine or feminine units, a
// three-letter currency code for that currency in the layout of the
// settings. Any other form, and an amount whose expression fails, print the
// amount as a number with two decimals.

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"

namespace srw {

class NumberEvaluator;

struct SumpSettings {
    int style = 0;                   // "сумма прописью: " 0-5
    Lang wordsLang = Lang::Russian;  // "язык:" of the settings (0 Russian, 1 Ukrainian)
    std::filesystem::path valnamesFolder;  // where valnames.txt is read
};

// `expression` is the whole "@SUMP(...)" text of a template cell.
std::string SumpInWords(std::string_view expression, NumberEvaluator& eval, const SumpSettings& settings);

} // namespace srw
