#pragma once
// Tolerant search in directory texts (UTF-8).
//
// A pattern character matches the same letter in the other case and its
// look-alike twin in the other alphabet (Latin "C" for Cyrillic "С" and so
// on, see LookAlikeTwin). Escapes stand for classes of characters:
//   "&&_" any character      "&&N" a decimal digit
//   "&&A" a letter           "&&." a punctuation mark (not letter, digit,
//                                  space or control character)
//   "&&S" a space (space, tab, no-break space)
// The escape letter may be in either case.

#include <string>
#include <string_view>

namespace srw {

// The text is tried from each character position where the whole pattern
// fits; a position matches when at most `tolerance` pattern elements fail
// (a negative tolerance is that percentage of the pattern's length, rounded
// down). Returns the text matched (as many characters as the pattern has
// elements) at the first matching position; empty when none or when the
// pattern is empty.
std::string FuzzyFind(std::string_view text, std::string_view pattern, int tolerance);

} // namespace srw
