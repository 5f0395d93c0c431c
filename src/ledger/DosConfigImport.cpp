/*
 * Turns the bytes of a DOS configuration file into ordered (setting, value) pairs. Parse cuts the
 * text at each 0xFE mark, takes the key up to the first colon, converts it to UTF-8 and looks it
 * up in kKeys. The matched entry's Take then decides how TakeValue shapes the converted value.
 * Read loads at most kFileLimit bytes and passes the path on as the file name, which decides the
 * cfgRights pair that Parse appends.
 */
#include "ledger/DosConfigImport.h"

#include <filesystem>
#include <fstream>

#include "storage/common/CodePage.h"
#include "storage/common/TextUtil.h"

namespace srw {

namespace {

// Applied twice: as the size of Read's buffer, and again in Parse, so bytes handed to Parse
// directly are cut the same way.
constexpr std::size_t kFileLimit = 256000;
// Counted in bytes of the file's text, taken before DosToUtf8 runs.
constexpr std::size_t kValueLimit = 1024;
constexpr char kEntryMark = '\xFE';

// FirstLine keeps one trimmed line, AllLines keeps every line as it is, AllLinesTrimmed trims each
// line, and SumLang reduces the value to "1" or "0".
enum class Take { FirstLine, AllLines, AllLinesTrimmed, SumLang };

struct KeyMap {
    std::string_view fileKey;  // UTF-8
    std::string_view setting;
    Take take;
};

// Keys are matched whole, up to and including their colon.
constexpr KeyMap kKeys[] = {
    {"База проводок:", "cfgPathTran", Take::FirstLine},
    {"База операций:", "cfgPathOper", Take::FirstLine},
    {"Закрытые справочники:", "cfgClosedAnS", Take::FirstLine},
    {"Номер задачи:", "cfgJurOp", Take::AllLinesTrimmed},
    {"Разделитель:", "cfgShSeprtr", Take::FirstLine},
    {"Разрешенные счета:", "SYesCredit", Take::FirstLine},
    {"Запрещенные счета:", "SNoDebet", Take::FirstLine},
    {"Контрольный счет:", "cfgQuickShSyn", Take::FirstLine},
    {"Аналитика:", "cfgQuickShAn", Take::FirstLine},
    {"Точность (количество):", "cfgViewPrecKol", Take::FirstLine},
    {"Точность:", "cfgViewPrecSum", Take::FirstLine},
    {"Сумма прописью:", "cfgSumPLang", Take::SumLang},
    {"Валютные счета:", "AnValShs", Take::FirstLine},
    {"Шкала подоходного налога:", "cfgTaxes", Take::AllLines},
    {"Константы:", "cfgConst", Take::AllLines},
};

// All-whitespace or empty input gives an empty string, so the find_last_not_of call is reached
// only when a non-space exists.
std::string Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const std::size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    const std::size_t e = s.find_last_not_of(ws);
    return std::string(s.substr(b, e - b + 1));
}

// `pos <= s.size()` always yields at least one element: "" gives {""} and "a\n" gives {"a", ""}.
// TakeValue relies on this when it calls lines.front().
std::vector<std::string> SplitLines(std::string_view s) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= s.size()) {
        std::size_t end = s.find('\n', pos);
        if (end == std::string_view::npos) end = s.size();
        std::string_view line = s.substr(pos, end - pos);
        // Only a CR directly before the LF is dropped; a CR elsewhere stays in the line.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        pos = end + 1;
    }
    return lines;
}

// Puts "\n" between lines with none at the end, so Join(SplitLines("a\nb")) is "a\nb" again.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    return out;
}

std::string TakeValue(std::string_view value, Take take) {
    // Trimming the whole value first drops blank lines before and after the text, so AllLines
    // keeps only inner blank lines.
    const std::string trimmed = Trim(value);
    std::vector<std::string> lines = SplitLines(trimmed);
    switch (take) {
    case Take::FirstLine: return Trim(lines.front());
    case Take::AllLines: return Join(lines);
    case Take::AllLinesTrimmed:
        for (std::string& l : lines) l = Trim(l);
        return Join(lines);
    case Take::SumLang: {
        // Upper-casing lets "u…" and "у…" count too; only a first letter of Latin U or Cyrillic У
        // gives "1", and an empty value gives "0".
        const std::string up = UpperUtf8(trimmed);
        return (up.starts_with("U") || up.starts_with("У")) ? "1" : "0";
    }
    }
    // Reached only when `take` holds a value outside the four enumerators.
    return trimmed;
}

// Only A–Z change, so "SR.CFG" compares equal to "sr.cfg" while other bytes stay as they are.
std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace

DosConfigImport::Settings DosConfigImport::Parse(std::string_view bytes, std::string_view fileName) {
    Settings out;
    bytes = bytes.substr(0, kFileLimit);
    // Bytes before the first mark are ignored.
    std::size_t pos = bytes.find(kEntryMark);
    while (pos != std::string_view::npos) {
        const std::size_t next = bytes.find(kEntryMark, pos + 1);
        std::string_view entry = bytes.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos
                                                                                      : next - pos - 1);
        // `pos` moves to the next mark before any `continue`, so a skipped entry still advances
        // the loop; at the last entry it becomes npos and the loop ends.
        pos = next;
        // Two marks in a row give an empty entry; a mark not followed by a space is skipped.
        if (entry.empty() || entry.front() != ' ') continue;
        entry.remove_prefix(1);
        // The key runs up to its first colon; a value may hold colons
        // ("C:\DATA\").
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        // The key keeps its colon, as every kKeys entry does, and is converted before the compare
        // because kKeys holds UTF-8 text.
        const std::string key = DosToUtf8(entry.substr(0, colon + 1));
        // A key repeated in the file adds one pair per occurrence, in file order.
        for (const KeyMap& k : kKeys) {
            if (key != k.fileKey) continue;
            const std::string value = DosToUtf8(entry.substr(colon + 1, kValueLimit));
            out.emplace_back(std::string(k.setting), TakeValue(value, k.take));
            break;
        }
    }
    // Only the last component of the path counts: "/data/SR.CFG" gives "sr.cfg", so the rights
    // value is "0".
    const std::string name = LowerAscii(std::filesystem::path(std::string(fileName)).filename().string());
    // Added even when no entry matched, so the result is never empty.
    out.emplace_back("cfgRights", name == "sr.cfg" ? "0" : "1");
    return out;
}

std::optional<DosConfigImport::Settings> DosConfigImport::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reading a file shorter than the buffer hits end of file and sets failbit, which is not
    // treated as an error; only bad() is, and gcount() then trims the unused tail.
    std::string bytes(kFileLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return Parse(bytes, path);
}

} // namespace srw
