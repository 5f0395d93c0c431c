#pragma once
// EAN-13 bar codes: the check digit and the module pattern.

#include <optional>
#include <string>
#include <string_view>

namespace srw {

// Check digit of 12 digits (weights 1 and 3 from the first digit);
// -1 when the text is not 12 digits.
int Ean13CheckDigit(std::string_view twelveDigits);

// The 13 digits of a 12-digit text (check digit appended) or of a 13-digit
// text as it is; nullopt for anything else.
std::optional<std::string> Ean13Digits(std::string_view digits);

// The 95 modules of the symbol, '1' for a bar: start guard 101, six left
// digits (parity chosen by the first digit), centre guard 01010, six right
// digits, end guard 101. Empty when `digits` is not a valid 12/13-digit text.
std::string Ean13Modules(std::string_view digits);

// True for a module index (0..94) inside the start, centre or end guard:
// those bars are drawn longer.
bool Ean13IsGuardModule(int index);

} // namespace srw
