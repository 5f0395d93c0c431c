/*
 * Formats and reads numbers under a NumberFormat. Output goes through DecimalDigits, which rounds
 * on decimal digits, and Format, which adds the sign, grouping and decimal mark. Input goes
 * through NormalizeNumber, which strips group marks and spaces and leaves one decimal mark, and
 * ParseNumber reads the result with a point.
 */
#include "storage/common/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "storage/common/CodePage.h"

namespace srw {
namespace {

constexpr int kMaxDecimals = 18;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A separator byte from 0x80 up is a Windows-1251 character of the settings
// (0xA0, the no-break space, in most Ukrainian and Russian locales); in the
// program's text it appears as UTF-8.
std::string SeparatorText(char sep) {
    if (sep == '\0') return {};
    const std::string byte(1, sep);
    // Bytes from 0x80 up are converted so that the separator matches the UTF-8 text it is inserted
    // into or removed from.
    return static_cast<unsigned char>(sep) >= 0x80 ? Win1251ToUtf8(byte) : byte;
}

void EraseAll(std::string& s, std::string_view what) {
    if (what.empty()) return;
    // The search resumes at the erase point, so adjacent occurrences all go; an empty pattern
    // would never advance, so it is refused.
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

// |x| rounded to 16 significant digits and then to `decimals` decimals,
// halves away from zero, as decimal digits: integer part and fraction.
// Working on the decimal digits (rather than on the binary value) makes
// 1.005 round to 1.01, as an accountant expects.
void DecimalDigits(double x, int decimals, std::string& integer, std::string& fraction) {
    char buf[64];
    // Scientific form with 15 digits after the point gives 16 significant digits; 1.005 becomes
    // "1.005000000000000e+00", so rounding to 2 decimals below sees a 5 and gives 1.01.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 15);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    // "d.ddddddddddddddde+XX"
    std::string digits;
    digits.push_back(sci[0]);
    const auto e = sci.find('e');
    digits.append(sci.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);

    long point = exponent + 1;  // digits before the decimal point
    if (point < 0) {
        // A negative point means leading zeros: 0.004 has exponent -3, so two zeros go in front,
        // the point moves to 0, and the result is "0" and "00".
        digits.insert(0, static_cast<std::size_t>(-point), '0');
        point = 0;
    }
    if (static_cast<long>(digits.size()) < point) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');

    const std::size_t keep = static_cast<std::size_t>(point + decimals);
    if (digits.size() > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            std::size_t i = keep;
            while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
            // A carry through all nines adds a digit: 9.996 to 2 decimals gives "999", then "000"
            // with a leading 1, so 10.00.
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[i - 1];
            }
        }
    } else {
        digits.append(keep - digits.size(), '0');
    }
    integer = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
}

std::string Format(double x, int decimals, char decimalSeparator, const std::string& groupSeparator) {
    if (!std::isfinite(x)) return "?";
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    std::string integer, fraction;
    DecimalDigits(x, decimals, integer, fraction);

    std::string out;
    const bool nonZero = integer != "0" || fraction.find_first_not_of('0') != std::string::npos;
    // The sign is dropped when the rounded value is zero, so -0.001 at 2 decimals shows "0.00".
    if (x < 0 && nonZero) out.push_back('-');
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A mark goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" becomes "1 234 567".
        if (i > 0 && (integer.size() - i) % 3 == 0) out += groupSeparator;
        out.push_back(integer[i]);
    }
    if (decimals > 0) {
        out.push_back(decimalSeparator);
        out += fraction;
    }
    return out;
}

} // namespace

std::string NormalizeNumber(std::string_view text, const NumberFormat& fmt) {
    // 1.
    const auto begin = text.find_first_not_of(' ');
    std::string s = begin == std::string_view::npos ? std::string()
                                                    : std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
    // 2. Float noise such as 1.2E-15 is zero.
    if (s.size() > 4) {
        const auto e = s.find("E-1");
        // Only an upper-case E followed by -1 and exactly one more character counts, as in
        // "1.2E-15".
        if (e != std::string::npos && e + 4 == s.size()) return "0";
    }
    // 3.
    if (s.find(',') != std::string::npos && s.find('.') != std::string::npos) EraseAll(s, ",");
    // 4. A thousands separator that is a point or a comma is a decimal mark in
    // typed numbers ("1.5" must not become 15), so only other ones are removed.
    if (fmt.thousandsSeparator != '.' && fmt.thousandsSeparator != ',') {
        EraseAll(s, SeparatorText(fmt.thousandsSeparator));
        if (static_cast<unsigned char>(fmt.thousandsSeparator) >= 0x80) EraseAll(s, std::string(1, fmt.thousandsSeparator));
    }
    EraseAll(s, " ");
    EraseAll(s, "'");
    EraseAll(s, "`");
    EraseAll(s, "\xC2\xA0");      // no-break space
    EraseAll(s, "\xE2\x80\xAF");  // narrow no-break space
    // 5.
    if (s.empty()) return "0";
    // 6.
    auto at = s.find('.');
    if (at == std::string::npos) at = s.find(',');
    // Only the first point, or failing that the first comma, is changed: "1 234,56" becomes
    // "1234.56" when the mark is a point.
    if (at != std::string::npos) s[at] = fmt.decimalSeparator;
    return s;
}

std::optional<double> ParseNumber(std::string_view text, const NumberFormat& fmt) {
    NumberFormat pointFmt = fmt;
    pointFmt.decimalSeparator = '.';
    const std::string s = NormalizeNumber(text, pointFmt);
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    // This check keeps out "inf" and "nan", which from_chars would accept; blank text reaches here
    // as "0" and reads as zero.
    if (first == last || (!IsDigit(*first) && *first != '-' && *first != '.')) return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string NumberText(double x, int decimals, const NumberFormat& fmt) {
    if (fmt.zeroAsBlank && std::fabs(x) < 1e-8) return {};
    return Format(x, decimals, fmt.decimalSeparator, SeparatorText(fmt.thousandsSeparator));
}

std::string AmountText(double x, const NumberFormat& fmt) { return NumberText(x, fmt.amountDecimals, fmt); }

std::string QuantityText(double x, const NumberFormat& fmt) { return NumberText(x, fmt.quantityDecimals, fmt); }

std::string PlainNumber(std::string_view text, int decimals, const NumberFormat& fmt) {
    const auto value = ParseNumber(text, fmt);
    if (!value) return "?";
    // Unreadable text gives "?"; otherwise the text has a point and no grouping, so "1 234,5" at 2
    // decimals gives "1234.50".
    return Format(*value, decimals, '.', {});
}

std::string StripZeros(std::string_view text, const NumberFormat& fmt) {
    std::string s(text);
    const auto sep = s.find(fmt.decimalSeparator);
    if (sep == std::string::npos) return s;
    // Zeros are stripped only when everything after the mark is digits, so "1.50 kg" stays;
    // "12.500" gives "12.5" and "12.000" gives "12".
    if (!std::all_of(s.begin() + static_cast<long>(sep) + 1, s.end(), IsDigit)) return s;
    while (s.size() > sep + 1 && s.back() == '0') s.pop_back();
    if (s.size() == sep + 1) s.pop_back();
    return s;
}

std::string FormatPlain(double x, int maxDecimals) {
    NumberFormat plain;
    plain.decimalSeparator = '.';
    return StripZeros(Format(x, maxDecimals, '.', {}), plain);
}

} // namespace srw
