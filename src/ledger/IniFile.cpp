/*
 * Keeps an INI file as a list of Line records in file order, so comments, blank lines and key
 * order survive a load and save. Parse fills lines_ from text; Get, Set and Remove work on that
 * list; Compose writes it back, escaping each value. Each key line carries its section name, and
 * every lookup scans the whole list.
 */
#include "ledger/IniFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "storage/common/TextFile.h"
#include "storage/common/TextUtil.h"

namespace srw {

bool IniFile::Load(const std::string& path) {
    lines_.clear();
    std::error_code ec;
    // lines_ is cleared first, so a missing file leaves the object empty and counts as success.
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Read in binary mode; the CR of each CR LF is removed later by Parse.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    Parse(text);
    return true;
}

Result IniFile::Save(const std::string& path, Lang lang) const {
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // A failure to create the folder is ignored here and shows up as WriteTextFile's failure.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return WriteTextFile(path, Compose(), lang);
}

void IniFile::Parse(std::string_view text) {
    lines_.clear();
    std::string section;
    std::size_t pos = 0;
    // A newline at the end of the text adds no empty line, so load and save do not grow the file.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string line = TrimBoth(raw);
        // The name between the brackets is not trimmed: "[ a ]" opens section " a ".
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            lines_.push_back({section, {}, {}, true});
            continue;
        }
        const std::size_t eq = line.find('=');
        // Comments, blank lines, lines without "=" and lines starting with "=" keep their raw text
        // with an empty key, so Compose writes them back unchanged.
        if (line.empty() || line[0] == ';' || line[0] == '#' || eq == std::string::npos || eq == 0) {
            lines_.push_back({section, {}, std::string(raw), false});
            continue;
        }
        const std::string key = TrimBoth(line.substr(0, eq));
        // A later duplicate is dropped from lines_, so it disappears from the file on the next
        // Save.
        if (Get(section, key)) continue;  // the first of duplicates wins
        // The value is trimmed before Unescape, so spaces around "=" do not count.
        lines_.push_back({section, key, Unescape(TrimBoth(line.substr(eq + 1))), false});
    }
}

std::string IniFile::Compose() const {
    std::string out;
    for (const Line& l : lines_) {
        // Every line, the last one included, is followed by CR LF.
        if (l.header)
            out += "[" + l.section + "]";
        else if (l.key.empty())
            out += l.value;
        else
            out += l.key + "=" + Escape(l.value);
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    // Headers and comment lines never match, even when `key` is empty.
    for (const Line& l : lines_)
        if (!l.header && !l.key.empty() && l.section == section && l.key == key) return l.value;
    return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
    // An existing key is changed in place. A new key goes after the last line of its section,
    // including comment lines of that section, or at the end under a new header.
    std::size_t insertAt = lines_.size();
    bool sectionSeen = section.empty();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        if (l.section != section) continue;
        if (!l.header && l.key == key) {
            l.value = std::string(value);
            return;
        }
        sectionSeen = true;
        insertAt = i + 1;
    }
    if (!sectionSeen) {
        lines_.push_back({std::string(section), {}, {}, true});
        insertAt = lines_.size();
    } else if (section.empty() && insertAt == lines_.size()) {
        // Keys without a section go before the first header.
        insertAt = 0;
        while (insertAt < lines_.size() && lines_[insertAt].section.empty() && !lines_[insertAt].header) ++insertAt;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt),
                  Line{std::string(section), std::string(key), std::string(value), false});
}

void IniFile::Remove(std::string_view section, std::string_view key) {
    // Section headers stay even when their last key is removed.
    std::erase_if(lines_, [&](const Line& l) { return !l.header && l.section == section && l.key == key; });
}

// Example: "a;b" becomes "\"a;b\"", and "C:\x" becomes "C:\\x" without quotes.
std::string IniFile::Escape(std::string_view value) {
    std::string body;
    bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ');
    for (char c : value) {
        switch (c) {
        case '\\': body += "\\\\"; break;
        case '\n': body += "\\n"; break;
        case '\r': body += "\\r"; break;
        case '\t': body += "\\t"; break;
        case '"': body += "\\\""; quote = true; break;
        case ',':
        case ';':
        case '=': quote = true; body += c; break;
        default: body += c;
        }
    }
    return quote ? "\"" + body + "\"" : body;
}

std::string IniFile::Unescape(std::string_view raw) {
    std::string out;
    bool inQuotes = false;
    const bool quoted = !raw.empty() && raw.front() == '"';
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // Quote marks toggle quoting wherever they appear and are never copied into the value.
        if (c == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        // An unknown escape gives its character ("\\\"" gives a quote); a backslash at the very
        // end is kept as it is.
        if (c == '\\' && i + 1 < raw.size()) {
            const char n = raw[++i];
            switch (n) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += n; break;
            }
            continue;
        }
        if (c == ';' && !inQuotes) break;  // a comment after the value
        out += c;
    }
    // Whether the value is quoted depends only on its first character. For example, "abc ; note"
    // loses the comment and then its trailing space, giving "abc".
    if (!quoted) {
        // Unquoted text loses its spaces at the ends, as QSettings reads it.
        const std::size_t b = out.find_first_not_of(' ');
        out = b == std::string::npos ? std::string() : out.substr(b, out.find_last_not_of(' ') - b + 1);
    }
    return out;
}

} // namespace srw
