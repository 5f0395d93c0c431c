/*
 * Splits a setting's text into entries at delimiters. Each entry becomes a pattern through
 * TryParseCode, or is kept exactly as typed among the rejected entries. Contains then tries every
 * pattern in typed order.
 */
#include "ledger/AccountCodeList.h"

#include <algorithm>

namespace srw {

namespace {

// A character of the separator is never a delimiter: with the separator ";", the text "20;1, 30"
// gives the entries "20;1" and "30".
bool IsDelimiter(char c, std::string_view separator) {
    switch (c) {
    case ',': case ';': case ' ': case '\t': case '\r': case '\n':
        return separator.find(c) == std::string_view::npos;
    default:
        return false;
    }
}

} // namespace

AccountCodeList AccountCodeList::Parse(std::string_view text, std::string_view separatorSetting) {
    const std::string separator = SeparatorFromSetting(separatorSetting);
    AccountCodeList list;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsDelimiter(text[pos], separator)) ++pos;
        std::size_t end = pos;
        while (end < text.size() && !IsDelimiter(text[end], separator)) ++end;
        // Trailing delimiters leave an empty stretch, which adds nothing. Setting pos to end
        // either moves forward or ends the loop.
        if (end > pos) {
            const std::string_view entry = text.substr(pos, end - pos);
            AccountCode code;
            if (TryParseCode(entry, separator, code)) {
                list.patterns_.push_back(code);
            } else {
                list.rejected_.emplace_back(entry);
            }
        }
        pos = end;
    }
    return list;
}

bool AccountCodeList::Contains(const AccountCode& code) const {
    return std::any_of(patterns_.begin(), patterns_.end(),
                       [&](const AccountCode& pattern) { return CodeMatches(code, pattern); });
}

} // namespace srw
