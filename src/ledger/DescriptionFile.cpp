/*
 * Turns the text of a description file into a DirectoryDescription and a list of issues.
 * ParseDescription splits the text into lines, drops comments and blanks, and hands each line to
 * ParseLine. ParseLine sends "%" lines to ParseKeyword, control lines to the detail helpers, and
 * everything else to ParseDirective, which chooses by the first character. Every parser writes
 * into the one DescriptionParse passed down, so a later line overwrites single-valued fields and
 * appends to list fields. LoadDescriptionFile resolves and reads a file, and ParseDescriptionBytes
 * converts Windows-1251 bytes to UTF-8 before parsing.
 */
#include "ledger/DescriptionFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

#include "ledger/DescriptionParts.h"
#include "storage/PathResolver.h"
#include "storage/common/CodePage.h"
#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"

namespace srw {

using detail::AddIssue;
using detail::DescriptionLine;
using detail::NumberPart;
using detail::SplitTrimmed;

namespace {

enum class Keyword {
    Double, DoublePlus, DoubleMinus, Coding, Classifier, ChildBase, ImportFile, Unique, NumField, Ban,
    SelMode, External, TovCodes, TovLabels, CB, Result, FontSize, Font, FontAuto, MakeTran, MakeTranF,
    AutoTran, AutoSaveTran, Create,
};

struct KeywordDef {
    std::string_view text;
    Keyword keyword;
    // True when the argument begins after exactly one character following the keyword, whatever
    // that character is; ParseKeyword drops it before trimming.
    bool skipsOneCharacter;
};

// Tried longest first (KeywordsLongestFirst), so that a keyword is never
// taken for a shorter one that begins it.
constexpr std::array<KeywordDef, 24> kKeywords = {{
    {"%DOUBLE", Keyword::Double, false},         {"%DOUBLE+", Keyword::DoublePlus, false},
    {"%DOUBLE-", Keyword::DoubleMinus, false},   {"%CODING", Keyword::Coding, false},
    {"%CLASSIFIER", Keyword::Classifier, true},  {"%CHILDBASE", Keyword::ChildBase, true},
    {"%IMPORTFILE", Keyword::ImportFile, false}, {"%UNIQUE", Keyword::Unique, false},
    {"%NUMFIELD", Keyword::NumField, false},     {"%BAN", Keyword::Ban, false},
    {"%SELMODE", Keyword::SelMode, false},       {"%EXTERNAL", Keyword::External, false},
    {"%TOVCODES", Keyword::TovCodes, false},     {"%TOVLABELS", Keyword::TovLabels, true},
    {"%CB", Keyword::CB, false},                 {"%RESULT", Keyword::Result, false},
    {"%FONTSIZE", Keyword::FontSize, false},     {"%FONT", Keyword::Font, false},
    {"%FONTAUTO", Keyword::FontAuto, false},     {"%MAKETRAN", Keyword::MakeTran, true},
    {"%MAKETRANF", Keyword::MakeTranF, false},   {"%AUTOTRAN", Keyword::AutoTran, true},
    {"%AUTOSAVETRAN", Keyword::AutoSaveTran, true}, {"%CREATE", Keyword::Create, false},
}};

// Built once, on the first call. Longer texts come first, so "%FONTSIZE" is tried before "%FONT";
// stable_sort keeps table order among keywords of equal length.
const std::array<KeywordDef, 24>& KeywordsLongestFirst() {
    static const std::array<KeywordDef, 24> sorted = [] {
        auto k = kKeywords;
        std::stable_sort(k.begin(), k.end(),
                         [](const KeywordDef& a, const KeywordDef& b) { return a.text.size() > b.text.size(); });
        return k;
    }();
    return sorted;
}

// An empty part, or TRUE in any case, lets everyone make the change; otherwise only the listed
// comma-separated codes may, with empty codes dropped, so "01, ,02" gives operators {01, 02}.
BanRule ReadBan(std::string_view part) {
    BanRule rule;
    const std::string t = TrimBoth(part);
    if (t.empty() || UpperUtf8(t) == "TRUE") return rule;
    rule.everyone = false;
    for (auto& code : SplitTrimmed(t, ',')) {
        if (!code.empty()) rule.operators.push_back(std::move(code));
    }
    return rule;
}

// Reads "file,field"; with no comma the field is empty.
TableLink ReadLink(std::string_view argument) {
    const auto parts = SplitTrimmed(argument, ',');
    return {parts[0], parts.size() > 1 ? parts[1] : std::string()};
}

void ParseKeyword(const KeywordDef& k, std::string_view rawArgument, const DescriptionLine& line,
                  DescriptionParse& out) {
    // The separator is dropped only when there is a character to drop, so a bare keyword still
    // gets an empty argument.
    if (k.skipsOneCharacter && !rawArgument.empty()) rawArgument.remove_prefix(1);
    const std::string arg = TrimBoth(rawArgument);
    DirectoryDescription& d = out.description;
    switch (k.keyword) {
    case Keyword::Double:
    case Keyword::DoublePlus: d.twoCopies = TwoCopies::Checked; break;
    case Keyword::DoubleMinus: d.twoCopies = TwoCopies::Offered; break;
    case Keyword::Coding: d.coded = true; break;
    case Keyword::Classifier: d.classifier = ReadLink(arg); break;
    case Keyword::ChildBase: d.childBase = ReadLink(arg); break;
    case Keyword::ImportFile: {
        const auto parts = SplitTrimmed(arg, ',');
        d.importFile = parts[0];
        d.importFlags = parts.size() > 1 ? parts[1] : std::string();
        break;
    }
    case Keyword::Unique: {
        const auto parts = SplitTrimmed(arg, ',');
        // The second field falls back to the first when it is absent or empty: "%UNIQUE CODE"
        // gives {CODE, CODE}, while "%UNIQUE A,B" gives {A, B}.
        const std::string second = parts.size() > 1 && !parts[1].empty() ? parts[1] : parts[0];
        d.unique.push_back({parts[0], second});
        break;
    }
    case Keyword::NumField: d.numberField = arg; break;
    case Keyword::Ban: {
        // The three ";" parts are edit, add and delete, in that order. "%BAN TRUE;01,02" lets
        // everyone edit, lets only 01 and 02 add, and lets everyone delete because the third part
        // is empty.
        const auto parts = SplitTrimmed(arg, ';');
        d.banEdit = ReadBan(parts[0]);
        d.banAdd = ReadBan(parts.size() > 1 ? parts[1] : std::string());
        d.banDelete = ReadBan(parts.size() > 2 ? parts[2] : std::string());
        break;
    }
    case Keyword::SelMode:
        // Case-sensitive letters anywhere in the argument: "AE" sets both flags, while "a" sets
        // neither.
        d.selectModeA = arg.find('A') != std::string::npos;
        d.selectModeE = arg.find('E') != std::string::npos;
        break;
    case Keyword::External: {
        auto parts = SplitTrimmed(arg, ',');
        d.externalLibrary = parts[0];
        // Every part after the library name becomes a parameter, in order.
        d.externalParameters.assign(parts.begin() + 1, parts.end());
        break;
    }
    case Keyword::TovCodes: d.goodsCodes = arg; break;
    case Keyword::TovLabels: d.goodsLabels = arg; break;
    case Keyword::CB: d.importRules.push_back(arg); break;
    case Keyword::Result: d.resultExpression = arg; break;
    case Keyword::FontSize: {
        const std::optional<int> size = NumberPart(arg, -1);
        // A zero, negative or unreadable size is an error that the editor shows, and fontSize
        // keeps its previous value.
        if (!size || *size <= 0) {
            AddIssue(out, line, IssueKind::Error);
        } else {
            d.fontSize = *size;
        }
        break;
    }
    case Keyword::Font:
        if (arg.empty()) {
            AddIssue(out, line, IssueKind::Error);
        } else {
            d.fontName = arg;
        }
        break;
    case Keyword::FontAuto: d.fontAuto = true; break;
    case Keyword::MakeTran: d.autoTransactions.push_back({AutoTranKind::MakeTran, arg}); break;
    case Keyword::MakeTranF: d.autoTransactions.push_back({AutoTranKind::MakeTranF, arg}); break;
    case Keyword::AutoTran: d.autoTransactions.push_back({AutoTranKind::AutoTran, arg}); break;
    case Keyword::AutoSaveTran: d.autoTransactions.push_back({AutoTranKind::AutoSaveTran, arg}); break;
    case Keyword::Create: {
        auto parts = SplitTrimmed(arg, ',');
        // Padding to four parts keeps parts[1] to parts[3] readable for short lines such as
        // "%CREATE NAME".
        parts.resize(std::max<std::size_t>(parts.size(), 4));
        const std::optional<int> width = NumberPart(parts[2]);
        const std::optional<int> decimals = NumberPart(parts[3]);
        // A nameless field, or an unreadable width or decimals, drops the whole line as ignored.
        if (parts[0].empty() || !width || !decimals) {
            AddIssue(out, line, IssueKind::Ignored);
            break;
        }
        // The type is the first byte of the upper-cased second part, or 'C' when that part is
        // empty, and the name is stored upper-cased. For example, "qty,n,10,2" gives {QTY, 'N',
        // 10, 2}.
        const char type = parts[1].empty() ? 'C' : UpperUtf8(parts[1])[0];
        d.createFields.push_back({UpperUtf8(parts[0]), type, *width, *decimals});
        break;
    }
    }
}

// Numbers of a directive line; false (with the line noted) when one is bad.
bool ReadNumbers(const std::vector<std::string>& parts, std::size_t count, std::vector<int>& values,
                 const DescriptionLine& line, DescriptionParse& out) {
    // Values start at zero, so parts missing at the end stay zero ("Q 3" gives 3, 0, 0), and parts
    // beyond count are never read. The first unreadable part notes the line and returns false, and
    // callers then assign nothing.
    values.assign(count, 0);
    for (std::size_t i = 0; i < count && i < parts.size(); ++i) {
        const std::optional<int> v = NumberPart(parts[i]);
        if (!v) {
            AddIssue(out, line, IssueKind::Ignored);
            return false;
        }
        values[i] = *v;
    }
    return true;
}

void ParseDirective(const DescriptionLine& line, DescriptionParse& out) {
    const std::string_view text = line.text;
    DirectoryDescription& d = out.description;
    std::vector<int> n;
    const char kind = text[0];
    // WC is tested before the plain 'W' case, which would otherwise read it as a window size.
    if (kind == 'W' && text.substr(0, 2) == "WC") {
        if (ReadNumbers({TrimBoth(text.substr(2))}, 1, n, line, out)) d.classifierWidth = n[0];
        return;
    }
    std::string arg = TrimBoth(text.substr(1));
    switch (kind) {
    case 'R': detail::ParseColumnLine(arg, line, out); break;
    case 'F':
        // The line is written "F,width,height"; removing the leading comma makes the first part
        // the width.
        if (!arg.empty() && arg[0] == ',') arg.erase(0, 1);
        if (ReadNumbers(SplitTrimmed(arg, ','), 2, n, line, out)) {
            d.editorWidth = n[0];
            d.editorHeight = n[1];
        }
        break;
    case 'C': {
        long long colour = 0;
        // The whole argument must be one decimal integer, so "C 255x" or an empty argument is
        // ignored and panelColor stays unset.
        const auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), colour);
        if (arg.empty() || ec != std::errc() || ptr != arg.data() + arg.size()) {
            AddIssue(out, line, IssueKind::Ignored);
        } else {
            d.panelColor = colour;
        }
        break;
    }
    case 'W':
        if (ReadNumbers(SplitTrimmed(arg, ','), 2, n, line, out)) {
            d.windowWidth = n[0];
            d.windowHeight = n[1];
        }
        break;
    case 'M':
        if (ReadNumbers({arg}, 1, n, line, out)) d.maxRecords = n[0];
        break;
    case 'Q':
        if (ReadNumbers(SplitTrimmed(arg, ','), 3, n, line, out)) {
            d.sortColumn = n[0];
            d.secondSortColumn = n[1];
            d.documentColumn = n[2];
        }
        break;
    case 'S': {
        const auto parts = SplitTrimmed(arg, ',');
        // A fifth or later S line is ignored.
        if (d.searchAreas.size() >= 4) {
            AddIssue(out, line, IssueKind::Ignored);
            break;
        }
        // Only parts 1 to 4 after the caption are read as columns, and columns of zero or below
        // are dropped, so "S Name,2,0,3" gives columns {2, 3}.
        const auto end = parts.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(parts.size()), 5);
        const std::vector<std::string> numbers(parts.begin() + 1, end);
        if (!ReadNumbers(numbers, numbers.size(), n, line, out)) break;
        SearchArea area{parts[0], {}};
        for (int c : n) {
            if (c > 0) area.columns.push_back(c);
        }
        d.searchAreas.push_back(std::move(area));
        break;
    }
    case 'G': {
        // caption, field number, decoding; the decoding keeps its commas.
        const std::size_t first = arg.find(',');
        // Only the first two commas separate the parts: "G Kind,4,1=a,2=b" gives caption Kind,
        // field 4 and decoding "1=a,2=b".
        const std::size_t second = first == std::string::npos ? first : arg.find(',', first + 1);
        const std::string_view a(arg);
        const std::string field =
            first == std::string::npos ? std::string() : TrimBoth(a.substr(first + 1, second - first - 1));
        if (!ReadNumbers({field}, 1, n, line, out)) break;
        const std::string decoding = second == std::string::npos ? std::string() : TrimBoth(a.substr(second + 1));
        d.groupings.push_back({TrimBoth(a.substr(0, first)), n[0], decoding});
        break;
    }
    case 'P': d.printForms.push_back(arg); break;
    case 'O':
        // A comma as the third character of the raw line, as in "O*,action", marks a load action
        // that takes everything after it. Otherwise the text before the first comma names the
        // control and the rest is its action.
        if (text.size() > 2 && text[2] == ',') {
            d.loadActions.push_back(TrimBoth(text.substr(3)));
        } else {
            const std::string_view a(arg);
            const std::size_t comma = a.find(',');
            const std::string action = comma == std::string::npos ? std::string() : TrimBoth(a.substr(comma + 1));
            d.leaveActions.push_back({TrimBoth(a.substr(0, comma)), action});
        }
        break;
    case 'T': d.transactionLines.push_back(arg); break;
    case 'H':
        // The first H line fills parts and the second fills second; any further H line is ignored.
        if (!d.exportCommand.Present()) d.exportCommand.parts = SplitTrimmed(arg, ';');
        else if (d.exportCommand.second.empty()) d.exportCommand.second = SplitTrimmed(arg, ';');
        else AddIssue(out, line, IssueKind::Ignored);
        break;
    case 'I': d.importLines.push_back(arg); break;
    // A line whose first character names no directive has no effect beyond the ignored issue.
    default: AddIssue(out, line, IssueKind::Ignored); break;
    }
}

void ParseLine(const DescriptionLine& line, DescriptionParse& out) {
    const std::string_view text = line.text;
    // text is never empty here, because ParseDescription skips empty lines. A "%" line takes the
    // first keyword that begins it, longest first, and an unknown keyword is noted as ignored.
    if (text[0] == '%') {
        for (const auto& k : KeywordsLongestFirst()) {
            if (text.substr(0, k.text.size()) == k.text) {
                ParseKeyword(k, text.substr(k.text.size()), line, out);
                return;
            }
        }
        AddIssue(out, line, IssueKind::Ignored);
    } else if (detail::IsControlLine(text)) {
        detail::ParseControlLine(line, out);
    } else {
        // Any line that is neither a keyword nor a control line falls to ParseDirective, including
        // lines with unknown first letters.
        ParseDirective(line, out);
    }
}

} // namespace

bool BanRule::Allows(std::string_view operatorCode) const {
    if (everyone) return true;
    // The code is trimmed and then compared exactly and case-sensitively with the stored codes,
    // which SplitTrimmed has already trimmed.
    return std::find(operators.begin(), operators.end(), TrimBoth(operatorCode)) != operators.end();
}

std::vector<std::string> DirectoryDescription::TransactionParts(std::string_view line) {
    return SplitTrimmed(line, ',');
}

std::string DirectoryDescription::TransactionDateField(std::string_view line) {
    const auto parts = TransactionParts(line);
    // Index 5 is the sixth comma part; a line with fewer parts gives an empty string.
    return parts.size() > 5 ? parts[5] : std::string();
}

std::string DescriptionIssue::Message(Lang lang) const {
    return std::string(Pick(lang, "помилкова строка: ", "ошибка в строке: ")) + text;
}

bool DescriptionParse::HasErrors() const {
    // Only Error issues count, so ignored lines never make a parse report errors.
    return std::any_of(issues.begin(), issues.end(),
                       [](const DescriptionIssue& i) { return i.kind == IssueKind::Error; });
}

DescriptionParse ParseDescription(std::string_view utf8) {
    DescriptionParse out;
    std::size_t pos = 0;
    int number = 0;
    // Line numbers count every physical line, comments and blanks included, so issue numbers match
    // the file. A final newline ends the loop without producing an extra empty line.
    while (pos < utf8.size()) {
        std::size_t end = utf8.find('\n', pos);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view text = utf8.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        while (!text.empty() && (text.back() == '\r' || text.back() == '\x1A')) text.remove_suffix(1);
        // Empty, "/" comment and whitespace-only lines are skipped, which also keeps text[0] valid
        // in ParseLine and ParseDirective.
        if (text.empty() || text[0] == '/' || TrimBoth(text).empty()) continue;
        ParseLine({number, text}, out);
    }
    return out;
}

DescriptionParse ParseDescriptionBytes(std::string_view win1251) {
    return ParseDescription(Win1251ToUtf8(win1251));
}

DescriptionParse LoadDescriptionFile(const std::string& fileName) {
    // The exact name "autoedit" is answered before any path lookup, and found stays true.
    if (fileName == "autoedit") {
        DescriptionParse out;
        out.description.autoEdit = true;
        return out;
    }
    const std::optional<std::string> path = PathResolver::Resolve(fileName);
    std::error_code ec;
    // The error_code overload keeps a failed check from throwing. An unresolved name, or a path
    // that is not a regular file, gives found false with an empty description.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        DescriptionParse out;
        out.found = false;
        return out;
    }
    return ParseDescriptionBytes(ReadTextFile(*path));
}

std::string_view MissingDescriptionText(Lang lang) {
    return Pick(lang, "Відсутній файл з описом довідника!", "Отсутствует описатель справочника!");
}

ColDef DefaultColumn(Lang lang) {
    ColDef col;
    col.field = "NAME";
    col.caption = std::string(Pick(lang, "найменування", "наименование"));
    col.width = 160;
    return col;
}

std::vector<ColDef> GridColumns(const DirectoryDescription& description, Lang lang) {
    // Returns a copy of the described columns, or only the default one when no R line was read.
    if (!description.columns.empty()) return description.columns;
    return {DefaultColumn(lang)};
}

} // namespace srw
