/*
 * Turns tab-separated text into transactions one line at a time. Each line gets a fresh
 * transaction and a list of reasons, and every field is checked even after one fails, so a line
 * reports all its problems at once. A line with no reason is added with its line number; any other
 * line becomes a problem entry instead. Directory letters for analytic objects come from the
 * caller's AccountLetters function.
 */
#include "ledger/TranTextImport.h"

#include <charconv>

#include "storage/common/CodePage.h"

namespace srw {

namespace {

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// CR, LF and CRLF each end a line, and a CRLF counts once. A last line without an ending is kept,
// and a final ending adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Padding to 11 fields lets the parser index f[0] to f[10] on short lines; extra fields are kept
// but never read.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    while (fields.size() < 11) fields.emplace_back();
    return fields;
}

// A whole non-negative integer within [0, max]; nullopt otherwise.
std::optional<long> Integer(std::string_view s, long max) {
    s = Trim(s);
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Rejects a sign, trailing characters and values above max: "32" with max 31 and "5x" both
    // give nullopt.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > max) return std::nullopt;
    return v;
}

// A letter at or below a space means the account has no directory at that level.
bool IsLetter(std::uint8_t letter) { return letter > ' '; }

} // namespace

std::optional<double> ImportNumber(std::string_view text) {
    std::string s(Trim(text));
    // A text ending in "E-1" and one more character, such as "1.5E-12", is taken as 0; it must be
    // longer than 4 characters.
    if (s.size() > 4 && s.compare(s.size() - 4, 3, "E-1") == 0) return 0.0;
    // "1,234.56" becomes "1234.56".
    if (s.find(',') != std::string::npos && s.find('.') != std::string::npos) std::erase(s, ',');
    std::string cleaned;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ' || c == '`' || c == '\'') continue;
        // The two UTF-8 bytes of a no-break space are skipped together.
        if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA0') {  // no-break space
            ++i;
            continue;
        }
        cleaned.push_back(c);
    }
    if (cleaned.empty()) return 0.0;
    std::size_t point = cleaned.find('.');
    // "12,5" becomes "12.5". "1,234,5" becomes "1.234,5", whose second comma stops the parse and
    // gives nullopt.
    if (point == std::string::npos) point = cleaned.find(',');
    if (point != std::string::npos) cleaned[point] = '.';
    const char* begin = cleaned.data();
    // A leading "+" is stepped over because from_chars refuses it; a leading "-" is parsed as a
    // sign.
    if (*begin == '+') ++begin;
    double v = 0;
    auto [end, ec] = std::from_chars(begin, cleaned.data() + cleaned.size(), v);
    if (ec != std::errc() || end != cleaned.data() + cleaned.size()) return std::nullopt;
    return v;
}

TextImportResult ParseTransactionText(std::string_view text, int currentDay, const AccountLetters& letters,
                                      std::string_view separator, Lang lang) {
    TextImportResult result;
    const auto lines = SplitLines(text);
    // Blank lines still count, so the numbers match the lines of the text.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        if (Trim(lines[n]).empty()) continue;
        const auto f = SplitTabs(lines[n]);
        std::vector<std::string> why;
        auto problem = [&](std::string_view uk, std::string_view ru, std::string_view what) {
            why.push_back(std::string(Pick(lang, uk, ru)) + "\"" + std::string(what) + "\"");
        };
        tranz t;

        // An empty day takes currentDay; otherwise only 1 to 31 is accepted, so "0" and "32" are
        // problems.
        if (Trim(f[0]).empty()) {
            t.SetDay(currentDay);
        } else if (auto day = Integer(f[0], 31); day && *day >= 1) {
            t.SetDay(static_cast<int>(*day));
        } else {
            problem("невірний день ", "неверный день ", f[0]);
        }
        t.SetDoc(Utf8ToDos(Trim(f[1])));
        // A failed number is recorded and 0 is used, so the rest of the line is still checked.
        auto number = [&](std::string_view field, const char* uk, const char* ru) {
            auto v = ImportNumber(field);
            if (!v) problem(uk, ru, field);
            return v.value_or(0.0);
        };
        t.SetSum(number(f[2], "сума не є числом: ", "сумма не является числом: "));
        t.SetQuantity(number(f[3], "кількість не є числом: ", "количество не является числом: "));

        // One side: the account and its two analytic objects.
        auto side = [&](std::string_view accountText, std::string_view first, std::string_view second, bool debit) {
            AccountCode code;
            // A bad account leaves this side unset and its objects unchecked.
            if (!TryParseCode(Trim(accountText), separator, code)) {
                problem("невірний рахунок ", "неверный счет ", accountText);
                return;
            }
            debit ? t.SetDebit(code) : t.SetCredit(code);
            // The blank letter marks the side as having no analytic object until one is set below.
            debit ? t.SetDebitLetter(' ') : t.SetCreditLetter(' ');
            const auto o1 = Trim(first).empty() ? std::optional<long>(0) : Integer(first, 65535);
            const auto o2 = Trim(second).empty() ? std::optional<long>(0) : Integer(second, 65535);
            if (!o1) problem("невірний номер об'єкта ", "неверный номер объекта ", first);
            if (!o2) problem("невірний номер об'єкта ", "неверный номер объекта ", second);
            // A zero or empty first object leaves the side without analytics even when the second
            // is valid.
            if (!o1 || !o2 || *o1 == 0) return;  // a second object without a first is ignored
            // An empty AccountLetters function is treated like an account missing from the chart.
            const auto l = letters ? letters(code) : std::nullopt;
            // The second-level letter is required only when a second object is given.
            if (!l || !IsLetter(l->first) || (*o2 != 0 && !IsLetter(l->second))) {
                problem("немає довідника аналітики для рахунку ", "нет справочника аналитики для счета ",
                        accountText);
                return;
            }
            if (debit) {
                t.SetDebitLetter(l->first);
                t.SetDebitObject(static_cast<std::uint16_t>(*o1));
                if (*o2 != 0) {
                    t.SetDebitLetter2(l->second);
                    t.SetDebitObject2(static_cast<std::uint16_t>(*o2));
                }
            } else {
                t.SetCreditLetter(l->first);
                t.SetCreditObject(static_cast<std::uint16_t>(*o1));
                if (*o2 != 0) {
                    t.SetCreditLetter2(l->second);
                    t.SetCreditObject2(static_cast<std::uint16_t>(*o2));
                }
            }
        };
        side(f[4], f[5], f[6], true);
        side(f[7], f[8], f[9], false);
        t.SetSum2(number(f[10], "сума-2 не є числом: ", "сумма-2 не является числом: "));

        if (why.empty()) {
            result.transactions.push_back(t);
            result.lines.push_back(lineNo);
        } else {
            std::string joined;
            // Reasons are joined with "; " in the order found.
            for (const auto& w : why) joined += (joined.empty() ? "" : "; ") + w;
            result.problems.push_back({lineNo, joined});
        }
    }
    return result;
}

} // namespace srw
