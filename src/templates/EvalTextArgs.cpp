/*
 * Three small argument readers: the text inside a call's parentheses, a split on a separator that
 * skips nested parentheses and quoted runs, and a strict integer read.
 */
#include "templates/EvalTextArgs.h"

#include <charconv>

#include "storage/common/TextUtil.h"

namespace srw {

std::string_view InsideParens(std::string_view expr) {
    const size_t open = expr.find('(');
    if (open == std::string_view::npos || expr.size() < open + 2) return {};
    // The last character is dropped whatever it is, so "@F(a,b)" gives "a,b".
    return expr.substr(open + 1, expr.size() - open - 2);
}

std::vector<std::string> SplitTopLevel(std::string_view text, char sep, size_t maxParts) {
    std::vector<std::string> out;
    int depth = 0;
    bool quoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An unmatched quote hides every later separator.
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '(') ++depth;
        else if (!quoted && c == ')' && depth > 0) --depth;
        else if (!quoted && depth == 0 && c == sep && out.size() + 1 < maxParts) {
            out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // At least one part is always returned; empty text gives one empty string.
    out.emplace_back(text.substr(start));
    return out;
}

std::optional<int> ReadInteger(std::string_view text) {
    const std::string t = TrimBoth(text);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Trailing text rejects the value, so "12a" gives nullopt.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return v;
}

} // namespace srw
