#pragma once
// Import of the configuration files of the DOS program, "sr.cfg" and
// "b.cfg", for a workstation that has no session file yet.
//
// Layout. Text in the DOS Ukrainian code page, at most 256 000 bytes read.
// An entry is the byte 0xFE, a space, a key such as "База проводок:", and
// the value that follows up to the next 0xFE byte; only the first 1 024
// characters of a value count. Values are trimmed (spaces, tabs and line
// ends); keys that hold one line take the value's first line, the lists
// (operations journals, tax scale, constants) take all its lines.
// Unknown keys are skipped.
//
// The rights level comes from the file's name: "Сальдор" for "sr.cfg",
// "Бухгалтер" for any other.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace srw {

class DosConfigImport {
public:
    // (setting key, value) pairs in the settings model's form (a memo's
    // lines joined by "\n"), UTF-8, in file order, `cfgRights` last.
    using Settings = std::vector<std::pair<std::string, std::string>>;

    // The settings of a file's bytes; `fileName` decides the rights.
    static Settings Parse(std::string_view bytes, std::string_view fileName);
    // The settings of a file; nullopt when it cannot be read.
    static std::optional<Settings> Read(const std::string& path);
};

} // namespace srw
