#pragma once
// Names of currencies for amounts in words.
//
// The file "valnames.txt" (Windows-1251) describes currencies by fields
// separated by ";":
//
//     code;gender;RU abbr;RU hundredth;RU 1;RU 2-4;RU 5+;UK abbr;UK hundredth;UK 1;UK 2-4;UK 5+
//
// gender "W" is feminine, anything else masculine. A code's description
// starts at the code's first occurrence anywhere in the file, as it always
// has; a field ends at ";" or at the end of its line, so a short line never
// borrows the beginning of the next one. Codes the file does not describe
// take the built-in names of USD, EUR, RUR and DEM; other codes have empty
// names and are not `known`. Codes are upper-cased first ("usd" is USD).

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/common/Lang.h"

namespace srw {

struct CurrencyForms {
    std::string abbreviation;  // "дол."
    std::string hundredth;     // "цент."
    std::string one;           // form for 1, 21, 31 ...
    std::string few;           // form for 2-4, 22-24 ...
    std::string many;          // form for 0, 5-20, 25-30 ...
};

struct CurrencyName {
    std::string code;
    bool known = false;  // described by valnames.txt or built in
    bool feminine = false;
    CurrencyForms russian;
    CurrencyForms ukrainian;

    const CurrencyForms& In(Lang lang) const { return lang == Lang::Russian ? russian : ukrainian; }
};

// The built-in names of `code`; empty names for other codes.
CurrencyName BuiltInCurrency(std::string_view code);

// The description of `code` in the text of a valnames file (already UTF-8),
// or the built-in names when the text does not mention the code.
CurrencyName FindCurrency(std::string_view valnamesText, std::string_view code);

// The same, reading "valnames.txt" of `folder` (a missing file gives the
// built-in names).
CurrencyName LoadCurrency(const std::filesystem::path& folder, std::string_view code);

} // namespace srw
