#pragma once
// Pieces shared by the two halves of the description-file parser
// (DescriptionFile.cpp: the loop, directives and keywords;
// DescriptionControls.cpp: grid columns and editor controls). Not for use
// elsewhere.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/DescriptionFile.h"

namespace srw::detail {

struct DescriptionLine {
    int number = 0;
    std::string_view text;
};

// Parts between separators, each trimmed of spaces.
std::vector<std::string> SplitTrimmed(std::string_view text, char separator);

// A whole number: `whenEmpty` for an empty (or blank) part, nullopt when the
// part is not an integer that fits an int.
std::optional<int> NumberPart(std::string_view part, int whenEmpty = 0);

void AddIssue(DescriptionParse& out, const DescriptionLine& line, IssueKind kind);

// "R" line; `argument` is the text after the "R".
void ParseColumnLine(std::string_view argument, const DescriptionLine& line, DescriptionParse& out);
// Whether the first character is a control kind (A B D E V J L N X).
bool IsControlLine(std::string_view line);
// A control line; the whole line.
void ParseControlLine(const DescriptionLine& line, DescriptionParse& out);

inline constexpr std::size_t kMaxColumns = 99;

} // namespace srw::detail
