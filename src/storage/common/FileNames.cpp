/*
 * Builds file names: folder and extension helpers that look only at the part after the last
 * separator, and ExpandName, which turns a table-name template into a file name. ExpandName fills
 * the month and year markers first and then each "|S" counter part. For each counter part it asks
 * the SequenceSource for an existing matching file before drawing a new counter value.
 */
#include "storage/common/FileNames.h"

#include <charconv>
#include <cstdio>

#include "storage/common/Dates.h"
#include "storage/common/TextUtil.h"

namespace srw {
namespace {

std::size_t NameStart(std::string_view fileName) {
    const auto sep = fileName.find_last_of("\\/:");
    return sep == std::string_view::npos ? 0 : sep + 1;
}

// Position of the point that starts the extension, or npos.
std::size_t ExtensionPoint(std::string_view fileName) {
    const std::size_t start = NameStart(fileName);
    const std::string_view name = fileName.substr(start);
    // Searching only the name part keeps a point in a folder name, as in "OLD.V\DOCS", from being
    // taken for an extension.
    if (name == "." || name == "..") return std::string_view::npos;
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? dot : start + dot;
}

template <typename T>
std::optional<T> ReadInteger(std::string_view text) {
    // The min turns npos into the size, so an all-blank text ends up empty and is rejected below;
    // from_chars takes a leading minus but not a plus.
    text = text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    T value{};
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

SequenceSource::~SequenceSource() = default;

std::string WithBackslash(std::string_view path) {
    std::string p = TrimBoth(path);
    if (!p.empty() && p.back() != '\\' && p.back() != '/') p.push_back('\\');
    return p;
}

std::string FolderOf(std::string_view fileName) { return std::string(fileName.substr(0, NameStart(fileName))); }

std::string ChangeExt(std::string_view fileName, std::string_view ext) {
    if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
    const auto dot = ExtensionPoint(fileName);
    std::string out(fileName.substr(0, dot));
    out.push_back('.');
    out.append(ext);
    return out;
}

std::optional<std::string> ExpandName(std::string_view nameTemplate, int year, int month, SequenceSource* seq) {
    // 1.
    std::string name = UpperUtf8(TrimBoth(nameTemplate));
    const auto dot = ExtensionPoint(name);
    // The extension length is counted in characters, not bytes: "NAME." becomes "NAME.DBF" and
    // "NAME.TX" becomes "NAME.TX.DBF".
    if (dot == std::string::npos || Utf8Length(std::string_view(name).substr(dot + 1)) != 3)
        name += (!name.empty() && name.back() == '.') ? "DBF" : ".DBF";

    // 2.
    char monthText[16];
    std::snprintf(monthText, sizeof monthText, "%02d", month);
    name = ReplaceAll(name, "|M", monthText);
    name = ReplaceAll(name, "|Y", YearSuffix(year));

    // 3. "|S" name;initial;width "."
    for (auto at = name.find("|S"); at != std::string::npos; at = name.find("|S", at)) {
        const auto end = name.find('.', at + 2);
        // The counter part runs to the first point after "|S", usually the extension's; a null
        // SequenceSource fails only when a "|S" is present, and the upper-casing above already
        // made "|s" into "|S".
        if (end == std::string::npos || !seq) return std::nullopt;
        const std::string counterPart = name.substr(at + 2, end - at - 2);
        const std::string counter = TrimBoth(Field(counterPart, ';', 0));
        const std::string initialText = Field(counterPart, ';', 1);
        const std::string widthText = Field(counterPart, ';', 2);
        const auto initial = TrimBoth(initialText).empty() ? std::optional<long long>(1) : ReadInteger<long long>(initialText);
        const auto width = TrimBoth(widthText).empty() ? std::optional<int>(0) : ReadInteger<int>(widthText);
        if (counter.empty() || !initial || !width || *width < 0 || *width > 64) return std::nullopt;

        const std::string pattern = name.substr(0, at) + "*" + name.substr(end);
        const std::string folder = FolderOf(pattern);
        // With C:\DATA\D|SDOC;1;4.DBF the search is for "D*.DBF" in "C:\DATA\", and a match ends
        // the expansion at once without drawing a counter value.
        if (auto existing = seq->FindExisting(folder, pattern.substr(folder.size()))) return folder + *existing;

        const auto value = seq->NextValue(counter, *initial);
        if (!value) return std::nullopt;
        std::string digits = std::to_string(*value);
        // Negative values are not padded, since their text starts with a minus; value 7 with width
        // 4 gives "0007".
        if (*value >= 0 && digits.size() < static_cast<std::size_t>(*width))
            digits.insert(0, static_cast<std::size_t>(*width) - digits.size(), '0');
        name.replace(at, end - at, digits);
        at += digits.size();
    }
    return name;
}

} // namespace srw
