/*
 * Turns an amount text into Ukrainian or Russian words, optionally with a currency name.
 * ReadAmount first reduces the text to integer digits and two kopeck digits, rounding on the
 * written digits where it can; NumberInWords cuts the integer into four three-digit groups, writes
 * each with AppendGroup and picks the form of each scale word by FormIndex. Compose then places
 * those words, the currency unit and the kopecks in one of six layouts. Thousands are always
 * feminine; the units group only when the caller asks.
 */
#include "templates/NumberWords.h"

#include <array>
#include <cmath>
#include <vector>

#include "storage/common/NumberText.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw {

namespace {

// One language's words indexed by digit; the scale and currency arrays hold the forms for 1, for
// 2-4 and for the rest, in the order FormIndex returns.
struct WordTable {
    std::array<const char*, 10> units;  // masculine, [0] unused
    const char* oneFeminine;
    const char* twoFeminine;
    std::array<const char*, 10> teens;  // 10..19
    std::array<const char*, 10> tens;   // [2..9] 20..90
    std::array<const char*, 10> hundreds;
    std::array<const char*, 3> thousand;  // 1 / 2-4 / other
    std::array<const char*, 3> million;
    std::array<const char*, 3> billion;
    std::array<const char*, 3> hryvnia;
    const char* zero;
    const char* minus;
};

const WordTable kUkrainian{
    {"", "один", "два", "три", "чотири", "п`ять", "шiсть", "сiм", "вiсiм", "дев`ять"},
    "одна",
    "двi",
    {"десять", "одинадцять", "дванадцять", "тринадцять", "чотирнадцять", "п`ятнадцять", "шiстнадцять",
     "сiмнадцять", "вiсiмнадцять", "дев`ятнадцять"},
    {"", "", "двадцять", "тридцять", "сорок", "п`ятдесят", "шiстдесят", "сiмдесят", "вiсiмдесят", "дев`яносто"},
    {"", "сто", "двiстi", "триста", "чотириста", "п`ятсот", "шiстсот", "сiмсот", "вiсiмсот", "дев`ятсот"},
    {"тисяча", "тисячi", "тисяч"},
    {"мiльйон", "мiльйони", "мiльйонiв"},
    {"мiльярд", "мiльярди", "мiльярдiв"},
    {"гривня", "гривні", "гривень"},
    "ноль",
    "мінус ",
};

const WordTable kRussian{
    {"", "один", "два", "три", "четыре", "пять", "шесть", "семь", "восемь", "девять"},
    "одна",
    "две",
    {"десять", "одиннадцать", "двенадцать", "тринадцать", "четырнадцать", "пятнадцать", "шестнадцать",
     "семнадцать", "восемнадцать", "девятнадцать"},
    {"", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"},
    {"", "сто", "двести", "триста", "четыреста", "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"},
    {"тысяча", "тысячи", "тысяч"},
    {"миллион", "миллиона", "миллионов"},
    {"миллиард", "миллиарда", "миллиардов"},
    {"гривня", "гривни", "гривень"},
    "ноль",
    "минус ",
};

// Any language other than Russian gets the Ukrainian table.
const WordTable& Table(Lang lang) { return lang == Lang::Russian ? kRussian : kUkrainian; }

// Four groups of three digits, up to the billions; a longer integer is written as digits.
constexpr std::size_t kWordDigits = 12;

// 0 for the form of 1, 1 for 2-4, 2 for the rest, by the last two digits.
int FormIndex(int lastTwo) {
    int tens = lastTwo / 10 % 10;
    int units = lastTwo % 10;
    // 11-14 give 2, 21 gives 0, 23 gives 1, 25 gives 2.
    if (tens == 1) return 2;
    if (units == 1) return 0;
    if (units >= 2 && units <= 4) return 1;
    return 2;
}

void AppendWord(std::string& out, std::string_view word) {
    if (word.empty()) return;
    // Empty words add nothing, so a zero hundreds or tens digit leaves no double blank.
    if (!out.empty()) out += ' ';
    out += word;
}

void AppendGroup(std::string& out, int group, bool feminine, const WordTable& t) {
    // group is 0-999: 312 gives hundreds[3] then teens[2] and stops, since a teen replaces the
    // units word; 305 gives hundreds[3] then units[5].
    int h = group / 100, d = group / 10 % 10, u = group % 10;
    if (h > 0) AppendWord(out, t.hundreds[h]);
    if (d == 1) {
        AppendWord(out, t.teens[u]);
        return;
    }
    if (d > 1) AppendWord(out, t.tens[d]);
    if (u == 0) return;
    // Feminine changes only a final 1 or 2, never 11 or 12.
    if (feminine && u == 1) AppendWord(out, t.oneFeminine);
    else if (feminine && u == 2) AppendWord(out, t.twoFeminine);
    else AppendWord(out, t.units[u]);
}

struct Amount {
    bool negative = false;
    std::string integer = "0";    // no leading zeros
    std::string fraction = "00";  // the kopecks, two digits
};

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Adds one to a string of digits, growing it when it carries out.
void Increment(std::string& digits) {
    // "199" becomes "200", "99" becomes "100".
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The amount rounded to the kopeck, halves away from zero: from the digits
// as written when the text is a plain decimal (so that long amounts keep
// every digit and 0.995 is the half it says), else from the number's 16
// significant digits, as every amount of the program is shown. @SUMP hands
// over its amount already written that way, so the words and the form
// agree on every kopeck.
Amount ReadAmount(std::string_view text) {
    const NumberFormat point{'.', '\0', 2, 3, false};
    std::string n = NormalizeNumber(text, point);
    Amount a;
    std::string_view s = n;
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    auto dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    std::string plain;
    // Falls back to the parsed double when the normalised text is not digits around at most one
    // point; an unreadable text leaves the default amount 0.00.
    if (!(AllDigits(ip) && AllDigits(fp) && !(ip.empty() && fp.empty()))) {
        std::optional<double> v = ParseNumber(n, point);
        if (!v) return a;
        negative = *v < 0;
        plain = NumberText(std::fabs(*v), 2, point);
        dot = plain.find('.');
        ip = std::string_view(plain).substr(0, dot);
        fp = dot == std::string::npos ? std::string_view() : std::string_view(plain).substr(dot + 1);
    }
    // Integer digits plus exactly two fraction digits, zero-padded: "5.5" gives "550"; the third
    // fraction digit decides rounding, so "0.995" gives "099", then "100", one hryvnia 00 kopecks.
    std::string digits =
        std::string(ip) + std::string(fp.substr(0, 2)) + std::string(2 - std::min<std::size_t>(2, fp.size()), '0');
    if (fp.size() > 2 && fp[2] >= '5') Increment(digits);
    a.integer = digits.substr(0, digits.size() - 2);
    a.fraction = digits.substr(digits.size() - 2);
    auto first = a.integer.find_first_not_of('0');
    a.integer = first == std::string::npos ? "0" : a.integer.substr(first);
    // A value that rounds to zero loses its minus sign: "-0.004" gives 0.00.
    a.negative = negative && !(a.integer == "0" && a.fraction == "00");
    return a;
}

int LastTwo(const std::string& integer) {
    // integer is never empty, ReadAmount leaves at least "0": "1234" gives 34, "7" gives 7.
    int v = integer.back() - '0';
    if (integer.size() > 1) v += (integer[integer.size() - 2] - '0') * 10;
    return v;
}

int Group(const std::string& padded, int index) {
    // padded has twelve digits: "000001234567" gives 0, 1, 234 and 567 for indexes 0 to 3.
    return std::stoi(padded.substr(static_cast<std::size_t>(index) * 3, 3));
}

int NormalStyle(int style) { return style < 0 || style >= kAmountStyles ? 3 : style; }

// Layout 1 puts `style1Gap` before the hundredth abbreviation: the hryvnia
// layout has always had two blanks there ("Гривень Сто  коп.00"), the
// other currencies one.
std::string Compose(std::string_view amount, bool feminine, const CurrencyForms& f, Lang lang, int style,
                    std::string_view style1Gap) {
    style = NormalStyle(style);
    NumberWordsResult n = NumberInWords(amount, feminine, lang);
    const std::string words = CapitaliseFirst(n.words);
    // The unit's form follows the last two integer digits, so 21 takes the singular and 11 the
    // many form.
    const int form = FormIndex(std::stoi(n.lastTwo));
    const bool abbreviated = style == 2 || style == 4 || style == 5;
    const std::string& unit = abbreviated ? f.abbreviation : form == 0 ? f.one : form == 1 ? f.few : f.many;

    // Styles 1 and 5 put the unit first; only styles 0, 1 and 2 add the kopecks.
    std::string text = style == 1 || style == 5 ? unit + " " + words : words + " " + unit;
    if (style == 0 || style == 2) text += " " + n.hundredths + " " + f.hundredth;
    if (style == 1) text += std::string(style1Gap) + f.hundredth + n.hundredths;
    // Capitalised again because in styles 1 and 5 the text starts with the unit.
    return CapitaliseFirst(text);
}

} // namespace

std::string CapitaliseFirst(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::size_t pos = 0;
    // Only the first code point changes; the rest is copied byte for byte.
    char32_t c = NextCodepoint(utf8, pos);
    std::string out;
    AppendUtf8(out, UpperChar(c));
    out.append(utf8.substr(pos));
    return out;
}

NumberWordsResult NumberInWords(std::string_view amountText, bool feminine, Lang lang) {
    const WordTable& t = Table(lang);
    Amount a = ReadAmount(amountText);
    NumberWordsResult r;
    int lastTwo = LastTwo(a.integer);
    r.lastTwo = {static_cast<char>('0' + lastTwo / 10), static_cast<char>('0' + lastTwo % 10)};
    r.hundredths = a.fraction;

    std::string words;
    const std::size_t n = a.integer.size();
    if (a.integer == "0") {
        words = t.zero;
    } else if (n > kWordDigits) {
        words = a.integer;
    } else {
        const std::string padded = std::string(kWordDigits - n, '0') + a.integer;
        const int billions = Group(padded, 0), millions = Group(padded, 1), thousands = Group(padded, 2),
                  units = Group(padded, 3);
        // A zero million or thousand group is skipped with its scale word; the billions group is
        // nonzero whenever n > 9, since leading zeros were removed.
        if (n > 9) {
            AppendGroup(words, billions, false, t);
            AppendWord(words, t.billion[FormIndex(billions % 100)]);
        }
        if (n > 6 && millions != 0) {
            AppendGroup(words, millions, false, t);
            AppendWord(words, t.million[FormIndex(millions % 100)]);
        }
        if (n > 3 && thousands != 0) {
            AppendGroup(words, thousands, true, t);
            AppendWord(words, t.thousand[FormIndex(thousands % 100)]);
        }
        AppendGroup(words, units, feminine, t);
    }
    // The minus prefix already ends in a blank, so it is joined directly.
    r.words = a.negative ? std::string(t.minus) + words : words;
    return r;
}

std::string NumberInWordsCapitalised(std::string_view amount, bool feminine, Lang lang) {
    return CapitaliseFirst(TrimBoth(NumberInWords(amount, feminine, lang).words));
}

std::string HryvniaInWords(std::string_view amount, int style, Lang lang) {
    const WordTable& t = Table(lang);
    const CurrencyForms forms{"грн.", "коп.", t.hryvnia[0], t.hryvnia[1], t.hryvnia[2]};
    return Compose(amount, true, forms, lang, style, "  ");
}

std::string CurrencyInWords(std::string_view amount, const CurrencyName& currency, Lang lang, int style) {
    // The currency gives its own gender; layout 1 gets one blank.
    return Compose(amount, currency.feminine, currency.In(lang), lang, style, " ");
}

} // namespace srw
