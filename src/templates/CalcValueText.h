#pragma once
// How a resolver's value is written back into an expression.
//
// Name substitution works on text, so a value must come back in a form the
// grammar reads as exactly that value: digits only, no exponent (an "E"
// would be taken for a name and substituted again), a negative value
// parenthesised as "(0-x)" because the grammar has no unary minus, and
// values below 1e-11 in magnitude written as 0.
//
// At the top level the decimal separator of the settings is used, since
// the parser reads it and drops the thousands separator wherever it stands.
// Inside an argument list the separator must not be a comma, or "@MAX(X,0)"
// with X = 1.5 would reach the resolver as three arguments; there a point
// is used. When the thousands separator itself is a point, a point would
// be dropped by the nested evaluation, so a fraction is written as an exact
// quotient of integers instead, "(15/10)".

#include <string>

#include "storage/common/NumberFormat.h"

namespace srw {

// Magnitudes at or below this are written as 0.
inline constexpr double kCalcTinyValue = 1e-11;

// The shortest plain decimal text that reads back as x (point separator,
// never exponent form): 1e15 gives "1000000000000000".
std::string ShortestPlain(double x);

// Top level: "(0-12.5000000000)" for -12.5, "0.0050000000" for 0.005,
// "2.5" for 2.5; ten decimals where they reproduce the value exactly, more
// where they would not. x must be finite.
std::string TopLevelValueText(double x, const NumberFormat& fmt);

// Inside an argument list: "1.5", "(0-1.5)", or "(15/10)" under a point
// thousands separator. x must be finite.
std::string ArgumentValueText(double x, const NumberFormat& fmt);

} // namespace srw
