#pragma once
// A small INI file: the stand-in for the values the program once kept in
// the Windows registry of the current user.
//
// Layout. UTF-8 text; "[section]" lines open sections; "key=value" lines
// belong to the section above them (keys before any section belong to the
// section ""); lines starting with ";" or "#" and blank lines are kept as
// they are. A key may contain "\" to name a value of a subkey, as QSettings
// writes nested groups ("1\UserNick" in section "Saldor" is the value
// UserNick of the group Saldor/1), so the windows may read the same file
// with QSettings(IniFormat). Values are written the way QSettings reads
// them: "\", line ends and tabs escaped with a backslash, and the value put
// in double quotes when it holds a comma, a semicolon, an equals sign, a
// quote or spaces at its ends (unquoted commas would make a list).
//
// Lines are CR LF on writing, either CR LF or LF on reading. The file is
// replaced through a temporary file and a rename.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class IniFile {
public:
    // Reads a file; a missing file is an empty one. False when it exists
    // but cannot be read.
    bool Load(const std::string& path);
    Result Save(const std::string& path, Lang lang = Lang::Ukrainian) const;

    void Parse(std::string_view text);
    std::string Compose() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void Remove(std::string_view section, std::string_view key);

    static std::string Escape(std::string_view value);
    static std::string Unescape(std::string_view raw);

private:
    struct Line {
        std::string section;
        std::string key;    // empty for a section header or a comment line
        std::string value;  // unescaped value, or the raw text of a comment
        bool header = false;
    };
    std::vector<Line> lines_;
};

} // namespace srw
