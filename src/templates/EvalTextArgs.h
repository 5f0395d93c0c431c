#pragma once
// Small readers of function arguments shared by the text functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace srw {

// The text between the first "(" and the last character; empty without "(".
std::string_view InsideParens(std::string_view expr);

// Parts separated by `sep` outside parentheses and double quotes; the last
// of `maxParts` keeps the rest, separators included.
std::vector<std::string> SplitTopLevel(std::string_view text, char sep, size_t maxParts);

// A plain integer, blanks around allowed; nullopt when it is none.
std::optional<int> ReadInteger(std::string_view text);

} // namespace srw
