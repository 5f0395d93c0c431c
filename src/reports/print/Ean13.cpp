/*
 * Builds EAN-13 symbols from text. Ean13Digits validates the input and appends the check digit
 * that Ean13CheckDigit computes. Ean13Modules turns the 13 digits into the 95-module bar pattern:
 * the first digit picks the parity pattern of the left six, and the right six use the C codes.
 * Ean13IsGuardModule tells which of those module indices belong to a guard.
 */
#include "reports/print/Ean13.h"

#include <algorithm>
#include <cctype>

namespace srw {

namespace {

bool AllDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Left-hand odd (A) codes; even (B) codes are the right-hand codes reversed,
// right-hand (C) codes are the A codes inverted.
constexpr const char* kCodeA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of digits 2-7 chosen by the first digit: 'A' odd, 'B' even.
constexpr const char* kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// The C code is the A code with every module flipped: digit 0, "0001101", becomes "1110010".
std::string CodeC(int d) {
    std::string c = kCodeA[d];
    for (char& ch : c) ch = ch == '0' ? '1' : '0';
    return c;
}

// The B code is the C code read backwards, so it needs no table of its own.
std::string CodeB(int d) {
    std::string c = CodeC(d);
    std::reverse(c.begin(), c.end());
    return c;
}

} // namespace

int Ean13CheckDigit(std::string_view digits) {
    if (digits.size() != 12 || !AllDigits(digits)) return -1;
    int sum = 0;
    // Even indices weigh 1 and odd ones weigh 3. For "000000000001" the sum is 3, so the check
    // digit is (10 - 3) % 10 = 7. The outer % 10 turns a sum ending in 0 into 0 rather than 10.
    for (std::size_t i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

std::optional<std::string> Ean13Digits(std::string_view digits) {
    if (!AllDigits(digits)) return std::nullopt;
    // The digits were already checked, so the check digit here is never -1. An empty text passes
    // AllDigits but matches neither length and gives nullopt.
    if (digits.size() == 12) return std::string(digits) + static_cast<char>('0' + Ean13CheckDigit(digits));
    if (digits.size() == 13) return std::string(digits);
    return std::nullopt;
}

std::string Ean13Modules(std::string_view text) {
    const auto digits = Ean13Digits(text);
    if (!digits) return {};
    const std::string& d = *digits;
    // The first digit draws no bars of its own; it only chooses which of digits 2-7 use A or B
    // codes.
    const char* parity = kParity[d[0] - '0'];
    std::string m = "101";
    for (int i = 1; i <= 6; ++i) m += parity[i - 1] == 'A' ? std::string(kCodeA[d[i] - '0']) : CodeB(d[i] - '0');
    m += "01010";
    for (int i = 7; i <= 12; ++i) m += CodeC(d[i] - '0');
    m += "101";
    return m;
}

bool Ean13IsGuardModule(int index) {
    // The start guard takes modules 0-2. Six digits of 7 modules bring the centre guard to 45-49,
    // and six more bring the end guard to 92-94.
    return (index >= 0 && index < 3) || (index >= 45 && index < 50) || (index >= 92 && index < 95);
}

} // namespace srw
