/*
 * Reads and writes the Windows-1251 session file. Parse turns raw bytes into UTF-8 key/value
 * lines, and Compose turns such lines back into CR LF text. FindFile and Locate work out the
 * file's path inside a folder, ignoring case. Read loads the whole file in binary and parses it,
 * and Write composes the lines and passes the bytes to WriteTextFile.
 */
#include "ledger/SessionFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "storage/common/CodePage.h"
#include "storage/common/TextFile.h"

namespace srw {

namespace fs = std::filesystem;

namespace {

// Case folding covers ASCII only: just A–Z are lowered, so any other bytes must match exactly.
// Names of different length fail at once.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

// Each line is cut at '\n' and loses one trailing '\r', so both CR LF and bare LF work. The key is
// the text before the first '='. A line with no '=' or beginning with '=' is skipped. Duplicates
// are detected on the key after conversion to UTF-8, and only the first is kept. Example:
// "A=1\r\nA=2\nB==x" gives A="1" and B="=x".
std::vector<SessionLine> SessionFile::Parse(std::string_view bytes) {
    std::vector<SessionLine> lines;
    std::set<std::string> seen;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) continue;
        std::string key = Win1251ToUtf8(line.substr(0, eq));
        if (!seen.insert(key).second) continue;
        lines.push_back({std::move(key), Win1251ToUtf8(line.substr(eq + 1))});
    }
    return lines;
}

// Every line, the last one included, ends with CR LF, and an empty list gives empty text. Keys and
// values are written as given; nothing here checks them for '=' or line breaks.
std::string SessionFile::Compose(const std::vector<SessionLine>& lines) {
    std::string out;
    for (const SessionLine& l : lines) {
        out += Utf8ToWin1251(l.key);
        out += '=';
        out += Utf8ToWin1251(l.value);
        out += "\r\n";
    }
    return out;
}

// The exact name is tried first, and the folder is listed only when that file does not exist.
// Errors from exists or from the listing end the search quietly with nullopt. An empty folder
// means the current folder.
std::optional<std::string> SessionFile::FindFile(const std::string& folder, std::string_view name) {
    std::error_code ec;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    if (fs::exists(dir / std::string(name), ec)) return (dir / std::string(name)).string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (SameNameIgnoringCase(it->path().filename().string(), name)) return it->path().string();
    }
    return std::nullopt;
}

// When nothing matches, the upper-case name is returned, so a new file gets that spelling.
std::string SessionFile::Locate(const std::string& folder) {
    if (auto found = FindFile(folder, kName)) return *found;
    const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
    return (dir / std::string(kName)).string();
}

// The file is opened in binary so that CR bytes reach Parse untouched; a file that cannot be
// opened gives nullopt.
std::optional<std::vector<SessionLine>> SessionFile::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // bad() marks a failed read, as distinct from the end of file, which is expected here.
    if (in.bad()) return std::nullopt;
    std::vector<SessionLine> lines = Parse(bytes);
    // Text without a single setting line is not a session file (a binary
    // file or a file cut to garbage); an empty file is an empty session.
    if (lines.empty() && bytes.find_first_not_of(" \r\n\t") != std::string::npos) return std::nullopt;
    return lines;
}

Result SessionFile::Write(const std::string& path, const std::vector<SessionLine>& lines, Lang lang) {
    return WriteTextFile(path, Compose(lines), lang);
}

} // namespace srw
