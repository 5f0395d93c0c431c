#include "templates/CalcValueText.h"

#include <charconv>
#include <cmath>

namespace srw {

namespace {

// The largest double is 309 digits long before the point; fractions are at
// most a few dozen digits once values below 1e-11 are zeroed.
constexpr int kBufferSize = 400;

std::string Fixed(double x, int decimals) {
    char buf[kBufferSize];
    auto [end, ec] = std::to_chars(buf, buf + kBufferSize, x, std::chars_format::fixed, decimals);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool ReadsBackAs(const std::string& text, double x) {
    double y = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), y, std::chars_format::fixed);
    return ec == std::errc() && end == text.data() + text.size() && y == x;
}

// Ten decimals, the form templates have always produced, unless they lose
// part of the value.
std::string TenDecimalsOrExact(double x) {
    std::string text = Fixed(x, 10);
    return ReadsBackAs(text, x) ? text : ShortestPlain(x);
}

void UseSeparator(std::string& text, char decimalSeparator) {
    if (decimalSeparator == '.' || decimalSeparator == '\0') return;
    auto point = text.find('.');
    if (point != std::string::npos) text[point] = decimalSeparator;
}

// "12.5" as "(125/10)": both integers are read exactly by any separator
// setting, and their quotient is the correctly rounded value of the text.
std::string AsQuotient(const std::string& plain) {
    auto point = plain.find('.');
    if (point == std::string::npos) return plain;
    std::string digits = plain.substr(0, point) + plain.substr(point + 1);
    auto first = digits.find_first_not_of('0');
    digits = first == std::string::npos ? "0" : digits.substr(first);
    return "(" + digits + "/1" + std::string(plain.size() - point - 1, '0') + ")";
}

} // namespace

std::string ShortestPlain(double x) {
    char buf[kBufferSize];
    auto [end, ec] = std::to_chars(buf, buf + kBufferSize, x, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string TopLevelValueText(double x, const NumberFormat& fmt) {
    if (!(std::fabs(x) > kCalcTinyValue)) return "0";
    std::string text;
    if (x < 0) {
        text = TenDecimalsOrExact(-x);
        UseSeparator(text, fmt.decimalSeparator);
        return "(0-" + text + ")";
    }
    text = x < 0.01 ? TenDecimalsOrExact(x) : ShortestPlain(x);
    UseSeparator(text, fmt.decimalSeparator);
    return text;
}

std::string ArgumentValueText(double x, const NumberFormat& fmt) {
    if (!(std::fabs(x) > kCalcTinyValue)) return "0";
    std::string text = ShortestPlain(std::fabs(x));
    if (fmt.thousandsSeparator == '.' && fmt.decimalSeparator != '.') text = AsQuotient(text);
    return x < 0 ? "(0-" + text + ")" : text;
}

} // namespace srw
