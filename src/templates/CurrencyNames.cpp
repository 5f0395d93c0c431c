/*
 * Builds Russian and Ukrainian currency names for a code, either from the text of a valnames file
 * or from four built-in codes. LoadCurrency reads the file, converts it from Windows-1251 and
 * hands the text to FindCurrency. FindCurrency cuts up to twelve fields starting where the
 * upper-cased code first appears and falls back to BuiltInCurrency when the code is empty or
 * absent.
 */
#include "templates/CurrencyNames.h"

#include <vector>

#include "storage/common/CodePage.h"
#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

CurrencyForms Same(std::string abbreviation, std::string hundredth, std::string one, std::string few,
                   std::string many) {
    return CurrencyForms{std::move(abbreviation), std::move(hundredth), std::move(one), std::move(few),
                         std::move(many)};
}

} // namespace

CurrencyName BuiltInCurrency(std::string_view codeText) {
    CurrencyName c;
    c.code = UpperUtf8(codeText);
    const std::string_view code = c.code;
    // Only these four codes are known; any other code gets empty names.
    c.known = code == "USD" || code == "EUR" || code == "RUR" || code == "DEM";
    if (code == "USD") {
        c.russian = Same("дол.", "цент.", "доллар США", "доллара США", "долларов США");
        c.ukrainian = Same("дол.", "цент.", "долар США", "долари США", "доларів США");
    } else if (code == "EUR") {
        c.russian = Same("е.", "ц.", "евро", "евро", "евро");
        c.ukrainian = Same("є.", "ц.", "євро", "євро", "євро");
    } else if (code == "RUR") {
        c.russian = Same("руб.", "коп.", "рубль", "рубля", "рублей");
        c.ukrainian = Same("руб.", "коп.", "рубль", "рубля", "рублів");
    } else if (code == "DEM") {
        c.feminine = true;
        c.russian = Same("м.", "пф.", "марка", "марки", "марок");
        // The Ukrainian forms of DEM are a copy of the Russian ones.
        c.ukrainian = c.russian;
    }
    return c;
}

CurrencyName FindCurrency(std::string_view text, std::string_view codeText) {
    const std::string code = UpperUtf8(TrimBoth(codeText));
    // An empty code would match at position 0, so it goes straight to the built-ins. A match may
    // also sit inside longer text.
    std::size_t at = code.empty() ? std::string_view::npos : text.find(code);
    if (at == std::string_view::npos) return BuiltInCurrency(code);

    std::vector<std::string> fields;
    std::size_t pos = at;
    while (fields.size() < 12) {
        std::size_t end = text.find_first_of(";\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        fields.push_back(TrimBoth(text.substr(pos, end - pos)));
        // Stopping at a line end keeps the next line's fields out.
        if (end >= text.size() || text[end] != ';') break;
        pos = end + 1;
    }
    // Missing fields become empty, so "GBP;W" yields a known, feminine currency with empty names.
    fields.resize(12);

    CurrencyName c;
    c.code = code;
    c.known = true;
    c.feminine = !fields[1].empty() && fields[1][0] == 'W';
    c.russian = Same(fields[2], fields[3], fields[4], fields[5], fields[6]);
    c.ukrainian = Same(fields[7], fields[8], fields[9], fields[10], fields[11]);
    return c;
}

CurrencyName LoadCurrency(const std::filesystem::path& folder, std::string_view code) {
    std::string raw = ReadTextFile((folder / "valnames.txt").string());
    return FindCurrency(Win1251ToUtf8(raw), code);
}

} // namespace srw
