#pragma once
// The per-user values that once lived in the registry key
// HKEY_CURRENT_USER\Software\Tarvel\Saldor, kept in an INI file instead:
// $XDG_CONFIG_HOME/srw/saldor.ini, or ~/.config/srw/saldor.ini.
//
// The key Software\Tarvel\Saldor is the section [Saldor]; its subkey n is
// the prefix "n\" of a key inside it (QSettings' nested groups), so
// Software\Tarvel\Saldor\1 value UserNick is "1\UserNick" in [Saldor]:
//   Counter            number of program starts
//   1\UserNick         last login name; 1\UserNick1 ... 1\UserNick10 the
//                      names offered at login
//   n\CfgPathMB ...    the export of "прописать настройки в Windows",
//                      n = 1..5
//
// Every operation reads the file, changes it and writes it back at once; a
// failure to write is returned, the caller decides whether anyone cares.

#include <string>
#include <vector>

#include "storage/common/Lang.h"
#include "storage/common/Result.h"

namespace srw {

class Options;

class UserRegistry {
public:
    // The file in the user's configuration folder.
    UserRegistry();
    // A given file (tests, portable installs).
    explicit UserRegistry(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    static std::string DefaultPath();

    // Counts one more start: 1 when none was counted. Returns the new count
    // (also when it could not be written).
    int CountStart();

    std::string LastNick() const;
    // The names offered at login: the non-empty ones of the ten, trimmed.
    std::vector<std::string> KnownNicks() const;
    // Stores the name as the last one and, when it is not among the ten,
    // in the first empty place (nothing when all ten are used).
    Result RememberNick(const std::string& nick);

    // Writes the settings the older tools read, under subkey n (1..5);
    // folders as absolute paths, relative ones taken from `currentFolder`.
    Result ExportSettings(int n, const Options& options, const std::string& currentFolder, Lang lang);

private:
    std::string path_;
};

} // namespace srw
