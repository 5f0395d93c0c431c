#pragma once
// Number texts: normalisation of typed and copied numbers, parsing that does
// not depend on the C locale, and the display of amounts and quantities.

#include <optional>
#include <string>
#include <string_view>

#include "storage/common/NumberFormat.h"

namespace srw {

// Prepares a typed or formatted number for conversion:
//  1. leading and trailing spaces removed;
//  2. a text longer than 4 characters whose first "E-1" is followed by
//     exactly one more character (an exponent -10..-19 at the end) is "0";
//  3. when it holds both a comma and a point, every comma is removed;
//  4. the thousands separator, spaces, apostrophes and backquotes removed;
//  5. an empty text becomes "0";
//  6. the first point, or else the first comma, becomes fmt.decimalSeparator.
std::string NormalizeNumber(std::string_view text, const NumberFormat& fmt);

// NormalizeNumber, then a locale-independent conversion of the whole text
// (an optional leading sign, digits, the decimal separator, an exponent).
// nullopt when the text is not a number or not finite.
std::optional<double> ParseNumber(std::string_view text, const NumberFormat& fmt);

// Display of a number: rounded to 16 significant digits, then to the given
// decimals (halves away from zero), grouped by fmt.thousandsSeparator, with
// fmt.decimalSeparator; empty for |x| < 1e-8 when fmt.zeroAsBlank; "?" when
// x is not finite.
std::string AmountText(double x, const NumberFormat& fmt);    // fmt.amountDecimals
std::string QuantityText(double x, const NumberFormat& fmt);  // fmt.quantityDecimals
std::string NumberText(double x, int decimals, const NumberFormat& fmt);

// NormalizeNumber and parse, then the number with `decimals` decimals, no
// grouping and a point as decimal separator; "?" when the text is no number.
std::string PlainNumber(std::string_view text, int decimals, const NumberFormat& fmt);

// Trailing zeros after fmt.decimalSeparator removed, and the separator too
// when nothing is left after it. Texts without the separator are unchanged.
std::string StripZeros(std::string_view text, const NumberFormat& fmt);

// x with at most maxDecimals decimals, trailing zeros dropped, a point as
// separator, never in exponent form ("1234.5", "-0.001", "0").
std::string FormatPlain(double x, int maxDecimals);

} // namespace srw
