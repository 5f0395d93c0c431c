#pragma once
// Transactions from text: one transaction per line, fields separated by tabs
// (as copied from a spreadsheet):
//
//   day, document, amount, quantity, debit account, first and second debit
//   analytic object, credit account, first and second credit analytic
//   object, amount-2
//
// Missing fields at the end of a line are empty. An empty day is the
// current day, an empty quantity, object or amount-2 is 0, and an empty
// amount is 0. Numbers are typed as spreadsheets write them (ImportNumber).
// An analytic object takes the letter of the account's directory from the
// chart (first or second level).
//
// The whole text is checked before anything is used: every line that cannot
// be taken exactly is named with its number and the reason, so that a caller
// can refuse the file as a whole instead of posting part of it. Lines the
// older import dropped without a word (an unreadable amount, a day or
// account that is no day or account, an object without a directory letter)
// are such problems here. Blank lines are ignored.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ledger/Tranz.h"
#include "storage/common/Lang.h"

namespace srw {

struct TextImportProblem {
    int line = 0;      // 1-based
    std::string text;  // in the language asked for
};

struct TextImportResult {
    std::vector<tranz> transactions;
    std::vector<int> lines;  // the line of each transaction
    std::vector<TextImportProblem> problems;
};

// The first- and second-level directory letters of an account; nullopt when
// the account is not in the chart.
using AccountLetters = std::function<std::optional<std::pair<std::uint8_t, std::uint8_t>>(const AccountCode&)>;

// A spreadsheet number text made readable: trimmed; "…E-1x" (a tiny
// exponent) becomes "0"; with both "," and "." the commas go; blanks, "`"
// and "'" go; empty becomes "0"; the first "." (or else the first ",") is
// the decimal point. nullopt when what remains is not a number.
std::optional<double> ImportNumber(std::string_view text);

// `text` is UTF-8. `currentDay` fills empty days.
TextImportResult ParseTransactionText(std::string_view text, int currentDay, const AccountLetters& letters,
                                      std::string_view separator, Lang lang);

} // namespace srw
