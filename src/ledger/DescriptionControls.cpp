// Grid columns and record-editor controls of description files.

#include <array>
#include <charconv>
#include <string>

#include "ledger/DescriptionParts.h"
#include "storage/common/TextUtil.h"
#include "storage/common/Utf8.h"

namespace srw::detail {

namespace {

// The first character picks the alignment: '>' is right, '-' is centre, and anything else or an
// empty part is left.
ColumnAlign AlignOf(std::string_view part) {
    if (part.empty()) return ColumnAlign::Left;
    if (part[0] == '>') return ColumnAlign::Right;
    if (part[0] == '-') return ColumnAlign::Centre;
    return ColumnAlign::Left;
}

// Only ASCII a-z are upper-cased, so a lower-case type letter such as 'f' still means a formula.
char TypeLetter(std::string_view part, char whenEmpty) {
    if (part.empty()) return whenEmpty;
    const char c = part[0];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Join(const std::vector<std::string>& parts, std::size_t from, std::size_t to, char separator) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += separator;
        out += parts[i];
    }
    return out;
}

struct Marker {
    std::string_view text;
    AutoFill fill;
};

// Longest first where one marker could hide inside another's text.
constexpr std::array<Marker, 7> kMarkers = {{
    {"AUTODEFAULTVALUE", AutoFill::DefaultValue},
    {"AUTOMONNAME", AutoFill::MonthName},
    {"AUTOMONTH", AutoFill::Month},
    {"AUTONUM", AutoFill::Number},
    {"AUTODATE", AutoFill::Date},
    {"AUTODAY", AutoFill::Day},
    {"AUTOYEAR", AutoFill::Year},
}};

// A part counts as a marker when it starts with one, e.g. "AUTODATE=1", so list items never take
// marker text as an item.
bool IsMarkerPart(std::string_view part) {
    for (const auto& m : kMarkers) {
        if (part.substr(0, m.text.size()) == m.text) return true;
    }
    return false;
}

// The markers may stand anywhere in the line. The default value runs from
// the marker to the next comma; a "=" or ":" right after the marker is
// punctuation, not value.
void ReadMarkers(std::string_view line, ControlDef& control) {
    // The first marker in table order found anywhere in the line wins and the search stops. For
    // example, "E,1,2,30,NAME,C,AUTODEFAULTVALUE=abc,x" gives DefaultValue with the value "abc".
    for (const auto& m : kMarkers) {
        const std::size_t at = line.find(m.text);
        if (at == std::string_view::npos) continue;
        control.autoFill = m.fill;
        if (m.fill == AutoFill::DefaultValue) {
            std::string_view rest = line.substr(at + m.text.size());
            rest = rest.substr(0, rest.find(','));
            std::string value = TrimBoth(rest);
            if (!value.empty() && (value[0] == '=' || value[0] == ':')) value = TrimBoth(value.substr(1));
            control.defaultValue = value;
        }
        return;
    }
}

// A token starting with '@' is a hint and leaves the data type as it was. Any unknown letter reads
// as text, and X also marks the whole description as holding binary numbers.
void ReadDataType(std::string_view token, ControlDef& control, DirectoryDescription& description) {
    if (!token.empty() && token[0] == '@') {
        control.hint = std::string(token.substr(1));
        return;
    }
    const std::string t = UpperUtf8(token);
    if (t == "C") control.dataType = ControlDataType::Text;
    else if (t == "N") control.dataType = ControlDataType::Number;
    else if (t == "D") control.dataType = ControlDataType::Date;
    else if (t == "X") {
        control.dataType = ControlDataType::Binary;
        description.hasBinaryNumbers = true;
    } else if (t == "I") control.dataType = ControlDataType::Integer;
    else control.dataType = ControlDataType::Text;
}

bool IsControlKind(char c) {
    switch (c) {
    case 'A': case 'B': case 'D': case 'E': case 'V': case 'J': case 'L': case 'N': case 'X':
        return true;
    default:
        return false;
    }
}

// Prefix "L" at left 10, top 20 gives "L10_20", so two controls with one prefix at the same
// position get the same name.
std::string PositionName(std::string_view prefix, const ControlDef& c) {
    return std::string(prefix) + std::to_string(c.left) + "_" + std::to_string(c.top);
}

// The name part is "name;caption", and the caption defaults to "...". After a '#', the directory
// code is what NextCodepoint steps over, and the name becomes "A" + code + "_" + position; a lone
// "#" gives an empty code. Other names, including the two import buttons, are kept as written.
void ReadButton(std::string_view namePart, ControlDef& c) {
    const std::size_t semi = namePart.find(';');
    c.name = TrimBoth(namePart.substr(0, semi));
    c.caption = semi == std::string_view::npos ? std::string() : TrimBoth(namePart.substr(semi + 1));
    if (c.caption.empty()) c.caption = "...";
    if (!c.name.empty() && c.name[0] == '#') {
        std::size_t pos = 1;
        if (pos < c.name.size()) NextCodepoint(c.name, pos);
        c.directoryCode = c.name.substr(1, pos - 1);
        c.role = ButtonRole::Directory;
        c.name = PositionName("A" + c.directoryCode + "_", c);
    } else if (c.name == "RUN") {
        c.role = ButtonRole::Run;
        c.name = PositionName("R_", c);
    } else if (c.name == "KORVAIMPORT") {
        c.role = ButtonRole::GoodsImport;
    } else if (c.name == "KORVAIMPORT_NOUPDATE") {
        c.role = ButtonRole::GoodsImportNoUpdate;
    }
}

// Parts starting with '#' become items flagged true, without the '#'. "@" and "!" are switches,
// not items.
void ReadListItems(const std::vector<std::string>& rest, ControlDef& c) {
    for (const auto& part : rest) {
        if (IsMarkerPart(part)) continue;
        if (!part.empty() && part[0] == '#') {
            c.items.push_back({true, part.substr(1)});
        } else if (part == "@") {
            c.distinctValues = true;
        } else if (part == "!") {
            c.oneCharacter = true;
        } else {
            c.items.push_back({false, part});
        }
    }
}

// A first part starting with '%' is a hint, and the letters A and S in the next part, in either
// case, switch on auto-size and stretch. Otherwise the first part is the picture and later parts
// are unused.
void ReadPicture(const std::vector<std::string>& rest, ControlDef& c) {
    if (rest.empty()) return;
    if (!rest[0].empty() && rest[0][0] == '%') {
        c.hint = rest[0].substr(1);
        if (rest.size() > 1) {
            const std::string flags = UpperUtf8(rest[1]);
            c.autoSize = flags.find('A') != std::string::npos;
            c.stretch = flags.find('S') != std::string::npos;
        }
    } else {
        c.picture = rest[0];
    }
}

} // namespace

// Never returns an empty vector: empty text gives one empty part and "a,,b" gives three, so
// parts[0] in ParseControlLine always exists.
std::vector<std::string> SplitTrimmed(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = text.find(separator, pos);
        parts.push_back(TrimBoth(text.substr(pos, end - pos)));  // npos - pos still reaches the end
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return parts;
}

// An empty part gives `whenEmpty`. A leading '+' is skipped and a '-' is read by from_chars.
// Trailing text ("12x"), a lone sign or a value out of int range gives nullopt.
std::optional<int> NumberPart(std::string_view part, int whenEmpty) {
    const std::string t = TrimBoth(part);
    if (t.empty()) return whenEmpty;
    const char* begin = t.data();
    const char* end = t.data() + t.size();
    if (*begin == '+') ++begin;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

void AddIssue(DescriptionParse& out, const DescriptionLine& line, IssueKind kind) {
    out.issues.push_back({line.number, std::string(line.text), kind});
}

// A column line is caption, width, alignment, field and type. Lines beyond kMaxColumns, and lines
// whose width is not a number, are recorded as ignored.
void ParseColumnLine(std::string_view argument, const DescriptionLine& line, DescriptionParse& out) {
    auto& columns = out.description.columns;
    if (columns.size() >= kMaxColumns) {
        AddIssue(out, line, IssueKind::Ignored);
        return;
    }
    std::vector<std::string> parts = SplitTrimmed(TrimBoth(argument), ',');
    // A formula may hold commas of its own: its type stands last.
    if (parts.size() > 5 && TypeLetter(parts.back(), 'C') == 'F') {
        // "Total,12,>,IIF(A>0,A,0),F" splits into seven parts, and parts 3 to 5 are joined back
        // into "IIF(A>0,A,0)". Only the spaces SplitTrimmed cut beside those commas are lost.
        parts[3] = Join(parts, 3, parts.size() - 1, ',');
        parts[4] = parts.back();
        parts.resize(5);
    }
    // Missing trailing parts become empty, so alignment falls back to left and type to 'C'.
    parts.resize(std::max<std::size_t>(parts.size(), 5));
    const std::optional<int> width = NumberPart(parts[1]);
    if (!width) {
        AddIssue(out, line, IssueKind::Ignored);
        return;
    }
    ColDef col;
    col.caption = parts[0];
    col.width = *width;
    col.align = AlignOf(parts[2]);
    col.type = TypeLetter(parts[4], 'C');
    // Upper-casing a formula would change the texts quoted in it.
    col.field = col.type == 'F' ? parts[3] : UpperUtf8(parts[3]);
    columns.push_back(std::move(col));
}

void ParseControlLine(const DescriptionLine& line, DescriptionParse& out) {
    const std::vector<std::string> parts = SplitTrimmed(line.text, ',');
    ControlDef c;
    const std::string& token = parts[0];
    c.kind = static_cast<ControlKind>(token[0]);
    for (std::size_t i = 1; i < token.size(); ++i) {
        if (token[i] == 'B') c.bold = true;
        if (token[i] == 'I') c.italic = true;
        if (token[i] == 'U') c.underline = true;
    }
    const bool hasHeight = c.kind == ControlKind::Picture || c.kind == ControlKind::Memo ||
                           c.kind == ControlKind::EmbeddedList;
    const bool hasType = c.kind != ControlKind::Button && c.kind != ControlKind::List &&
                         c.kind != ControlKind::Check && c.kind != ControlKind::EmbeddedList;
    std::size_t next = 1;
    // namePos is 4, or 5 with a height. A line with no part there is ignored, as is one with a
    // non-numeric position or size.
    const std::size_t namePos = next + 3 + (hasHeight ? 1 : 0);
    if (parts.size() <= namePos) {
        AddIssue(out, line, IssueKind::Ignored);
        return;
    }
    std::optional<int> numbers[4] = {NumberPart(parts[1]), NumberPart(parts[2]), NumberPart(parts[3]),
                                     hasHeight ? NumberPart(parts[4]) : std::optional<int>(0)};
    for (const auto& n : numbers) {
        if (!n) {
            AddIssue(out, line, IssueKind::Ignored);
            return;
        }
    }
    c.left = *numbers[0];
    c.top = *numbers[1];
    c.width = *numbers[2];
    c.height = *numbers[3];
    next = namePos + 1;
    const std::string& namePart = parts[namePos];
    // The type is taken only when a part follows the name. The rest starts after the type, or
    // right after the name for kinds without a type.
    if (hasType && next < parts.size()) ReadDataType(parts[next++], c, out.description);
    // Markers are read from the whole raw line, so they apply wherever they stand, even inside the
    // name part.
    ReadMarkers(line.text, c);
    const std::vector<std::string> rest(parts.begin() + static_cast<std::ptrdiff_t>(std::min(next, parts.size())),
                                        parts.end());
    const auto restAt = [&](std::size_t i) { return i < rest.size() ? rest[i] : std::string(); };

    switch (c.kind) {
    case ControlKind::Button:
        ReadButton(namePart, c);
        break;
    case ControlKind::List:
        c.name = namePart;
        ReadListItems(rest, c);
        break;
    case ControlKind::Picture:
        c.name = namePart;
        ReadPicture(rest, c);
        break;
    // A check box has its caption in the name position; its field name and hint follow in the
    // rest.
    case ControlKind::Check:
        c.caption = namePart;
        c.name = restAt(0);
        c.hint = restAt(1);
        break;
    case ControlKind::Label:
        c.caption = namePart;
        c.name = PositionName("L", c);
        break;
    case ControlKind::EmbeddedList:
        c.name = namePart;
        c.descriptionFile = restAt(0);
        c.tableFile = restAt(1);
        break;
    default:  // Edit, HintEdit, Memo
        c.name = namePart;
        break;
    }
    out.description.controls.push_back(std::move(c));
}

// Only the first byte is tested, and only upper-case kind letters count.
bool IsControlLine(std::string_view line) { return !line.empty() && IsControlKind(line[0]); }

} // namespace srw::detail
