/*
 * Turns command-line words into a CommandLine: year, month, recalculation with an optional start
 * month, and quit. A bad or unknown word is stored as a fault and parsing goes on; FaultText gives
 * one line per fault in the chosen language.
 */
#include "shell/CommandLine.h"

#include <cctype>

#include "shell/WorkingPeriod.h"

namespace srw {

namespace {

// Accepts only 1 to 6 digits after trimming spaces, so there is no sign and no int overflow: " 07
// " gives 7, while "1e3" and "1234567" give nullopt.
std::optional<int> Number(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    if (b == e || e - b > 6) return std::nullopt;
    int value = 0;
    for (size_t i = b; i < e; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A switch is '/' or '-' plus at least one character; a lone "-" is reported as an unknown word.
bool IsSwitch(const std::string& word) { return word.size() >= 2 && (word[0] == '/' || word[0] == '-'); }

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // An empty word ends parsing; any words after it are ignored.
        if (word.empty()) break;
        if (!IsSwitch(word)) {
            cl.faults.push_back({CommandLine::Problem::Unknown, word});
            continue;
        }
        // The letter is case-insensitive and the value is whatever follows it, so "/y2024" gives Y
        // with "2024".
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
        std::string value = word.substr(2);
        std::string shown = word;
        const bool takesValue = letter == 'Y' || letter == 'M' || letter == 'R';
        // For Y, M and R a missing value is taken from the next word if that is non-empty and not
        // a switch: "/M 3" reads 3 and the fault text would show "/M 3".
        if (takesValue && value.empty() && i + 1 < args.size() && !args[i + 1].empty() && !IsSwitch(args[i + 1])) {
            value = args[++i];
            shown += " " + value;
        }
        switch (letter) {
        case 'Y': {
            auto n = Number(value);
            if (n && WorkingPeriod::ValidYear(*n)) cl.year = *n;
            else cl.faults.push_back({CommandLine::Problem::BadYear, shown});
            break;
        }
        case 'M': {
            auto n = Number(value);
            if (n && WorkingPeriod::ValidMonth(*n)) cl.month = *n;
            else cl.faults.push_back({CommandLine::Problem::BadMonth, shown});
            break;
        }
        case 'R': {
            // Each /R resets the start month, so the last /R wins, and a bare /R means
            // recalculation with no start month.
            cl.recalc = true;
            cl.recalcFrom.reset();
            if (value.empty()) break;
            auto n = Number(value);
            if (n && WorkingPeriod::ValidMonth(*n)) cl.recalcFrom = *n;
            else cl.faults.push_back({CommandLine::Problem::BadRecalcMonth, shown});
            break;
        }
        // /Q takes no value, so "/Qx" is reported as unknown.
        case 'Q':
            if (value.empty()) cl.quit = true;
            else cl.faults.push_back({CommandLine::Problem::Unknown, shown});
            break;
        default:
            cl.faults.push_back({CommandLine::Problem::Unknown, shown});
            break;
        }
    }
    return cl;
}

// Faults are joined by newlines, each message followed by the word as it was typed.
std::string CommandLine::FaultText(Lang lang) const {
    std::string text;
    for (const Fault& f : faults) {
        if (!text.empty()) text += "\n";
        switch (f.problem) {
        case Problem::BadYear:
            text += Pick(lang, "Неправильний рік у командному рядку (1900-2099): ",
                         "Неверный год в командной строке (1900-2099): ");
            break;
        case Problem::BadMonth:
            text += Pick(lang, "Неправильний місяць у командному рядку (1-12): ",
                         "Неверный месяц в командной строке (1-12): ");
            break;
        case Problem::BadRecalcMonth:
            text += Pick(lang, "Неправильний місяць перерахунку у командному рядку (1-12): ",
                         "Неверный месяц пересчета в командной строке (1-12): ");
            break;
        case Problem::Unknown:
            text += Pick(lang, "Невідомий параметр командного рядка: ", "Неизвестный параметр командной строки: ");
            break;
        }
        text += f.word;
    }
    return text;
}

} // namespace srw
